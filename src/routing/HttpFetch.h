// One GET request to a routing or geocoding server, the way every request of this program
// is made: a base URL from the settings (http or https, host, port, path prefix), the
// settings' User-Agent, a timeout for connecting, for each read and for the whole answer,
// a response size limit checked before anything is parsed, and the keep-going test polled
// while the request waits on its own thread, so that Abort takes effect at once.
#pragma once

#include "model/RoutePlanner.h"

#include <cstddef>
#include <string>

struct SServerAddress {
    std::string scheme;     // "http" or "https"
    std::string host;       // host name or address
    int port = 0;
    std::string pathPrefix; // "" or "/routed-car", without the trailing slash
    // scheme://host:port, without any user name or password, for messages.
    std::string Shown() const;
};

// The address of a base URL; CRoutePlannerError (naming what is wrong) for anything but
// http(s)://host[:port][/prefix]. A URL with a user name or password is refused, so that
// no secret is ever kept in the settings or shown in a message.
SServerAddress ParseServerUrl(const std::string& url, const char* what);

struct SHttpRequestOptions {
    std::string userAgent;
    double timeoutSeconds = 10;
    size_t maxResponseBytes = 32u << 20;
};

struct SHttpAnswer {
    int status = 0;
    std::string body;
};

// Fetches path (with its encoded query) from the server. Raises CRoutePlannerError when the
// server cannot be reached, does not answer in time, closes the connection or sends more
// than the limit; CRoutePlannerCancelled when keepGoing turns false. Any HTTP status is an
// answer.
SHttpAnswer HttpGet(const SServerAddress& server, const std::string& path, const SHttpRequestOptions& options,
                    const FKeepGoing& keepGoing, const char* what);
