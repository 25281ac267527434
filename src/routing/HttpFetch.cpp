/*
 * Fetches one HTTP or HTTPS resource while the caller stays able to cancel. ParseServerUrl turns a
 * URL into an address; HttpGet sends the request on a worker thread and polls about every 10 ms
 * for completion, cancellation or the deadline. Both threads share one state object, whose done
 * flag tells the caller when the results may be read. Transport failures are thrown as
 * CRoutePlannerError, but an HTTP error status is returned for the caller to judge.
 */
#include "routing/HttpFetch.h"

#include "framework/Format.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <regex>
#include <thread>

std::string SServerAddress::Shown() const { return scheme + "://" + host + ":" + std::to_string(port); }

SServerAddress ParseServerUrl(const std::string& url, const char* what) {
    static const std::regex kUrl(R"(^(https?)://([^/?#@\s:]+|\[[0-9A-Fa-f:.]+\])(:([0-9]{1,5}))?(/[^?#\s]*)?$)");
    std::smatch match;
    // Tested before the pattern, whose message quotes the URL and would show the password.
    if (url.find('@') != std::string::npos)
        throw CRoutePlannerError(Format("The %s URL must not hold a user name or password.", what));
    if (!std::regex_match(url, match, kUrl))
        throw CRoutePlannerError(Format("The %s URL \"%s\" is not of the form http://host:port or "
                                        "https://host/path.",
                                        what, url.c_str()));
    SServerAddress address;
    address.scheme = match[1];
    address.host = match[2];
    // The pattern allows at most five digits, so stoi cannot overflow; 0 and 99999 get this far
    // and fail the range check below.
    address.port = match[4].matched ? std::stoi(match[4]) : (address.scheme == "https" ? 443 : 80);
    if (address.port < 1 || address.port > 65535)
        throw CRoutePlannerError(Format("The %s URL \"%s\" has no valid port.", what, url.c_str()));
    address.pathPrefix = match[5].matched ? std::string(match[5]) : std::string();
    // HttpGet appends its path directly, so a slash kept here would double the one that starts the
    // path.
    while (!address.pathPrefix.empty() && address.pathPrefix.back() == '/')
        address.pathPrefix.pop_back();
    return address;
}

namespace {
// What the request thread hands back; shared, so that an abandoned thread still owns it.
struct SRequestState {
    std::unique_ptr<httplib::Client> client;
    std::string body;
    int status = 0;
    bool tooLarge = false;
    httplib::Error error = httplib::Error::Success;
    // Set last by the worker: a thread that reads true also sees the finished body, status and
    // error.
    std::atomic<bool> done{false};
};
} // namespace

SHttpAnswer HttpGet(const SServerAddress& server, const std::string& path, const SHttpRequestOptions& options,
                    const FKeepGoing& keepGoing, const char* what) {
    auto state = std::make_shared<SRequestState>();
    state->client = std::make_unique<httplib::Client>(server.scheme + "://" + server.host + ":" +
                                                      std::to_string(server.port));
    // At least 0.1 seconds; 2.5 splits into 2 seconds and 500000 microseconds.
    const double timeout = std::max(0.1, options.timeoutSeconds);
    const auto seconds = static_cast<time_t>(timeout);
    const auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
    state->client->set_connection_timeout(seconds, micros);
    state->client->set_read_timeout(seconds, micros);
    state->client->set_write_timeout(seconds, micros);
    state->client->set_keep_alive(false);
    state->client->set_follow_location(false);
    const httplib::Headers headers = {{"User-Agent", options.userAgent}, {"Accept", "application/json"}};
    const std::string target = server.pathPrefix + path;
    const size_t limit = options.maxResponseBytes;

    // Everything is captured by value, because a detached worker can outlive this call and its
    // locals.
    std::thread worker([state, headers, target, limit] {
        auto result = state->client->Get(
            target, headers,
            [state, limit](const httplib::Response& response) {
                state->status = response.status;
                if (response.has_header("Content-Length")) {
                    const std::string length = response.get_header_value("Content-Length");
                    // Refuses by the announced length before any body arrives; more than 12 digits
                    // count as too large without being converted.
                    if (length.size() > 12 || std::strtoull(length.c_str(), nullptr, 10) > limit) {
                        state->tooLarge = true;
                        return false;
                    }
                }
                return true;
            },
            [state, limit](const char* data, size_t length) {
                // The announced length may be absent, so the running total is checked before each
                // append and the body never exceeds the limit.
                if (state->body.size() + length > limit) {
                    state->tooLarge = true;
                    return false;
                }
                state->body.append(data, length);
                return true;
            });
        state->error = result.error();
        state->done = true;
    });

    // The whole answer has a deadline too: a server that trickles bytes is as slow as one
    // that sends nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout + 0.5);
    // Stopping the client shuts its socket, so the request ends at once; one still
    // connecting after a second is left to finish on its own (it owns what it uses).
    auto stopWorker = [&state, &worker] {
        state->client->stop();
        for (int i = 0; i < 100 && !state->done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The thread must be joined or detached before the caller throws, since destroying a
        // joinable std::thread ends the process.
        if (state->done)
            worker.join();
        else
            worker.detach();
    };
    while (!state->done) {
        if (!keepGoing()) {
            stopWorker();
            throw CRoutePlannerCancelled();
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stopWorker();
            throw CRoutePlannerError(Format("The %s at %s did not answer within %g seconds.", what,
                                            server.Shown().c_str(), timeout));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    // Comes before the error switch: a handler that returned false also makes httplib report an
    // error, which would hide the real cause.
    if (state->tooLarge)
        throw CRoutePlannerError(Format("The %s at %s sent an answer larger than %zu bytes.", what,
                                        server.Shown().c_str(), limit));
    switch (state->error) {
    case httplib::Error::Success: break;
    case httplib::Error::Connection:
        throw CRoutePlannerError(Format("The %s at %s cannot be reached: the connection was refused or the host "
                                        "is unknown.",
                                        what, server.Shown().c_str()));
    case httplib::Error::ConnectionTimeout:
        throw CRoutePlannerError(Format("The %s at %s cannot be reached: no connection within %g seconds.", what,
                                        server.Shown().c_str(), timeout));
    case httplib::Error::Read:
    case httplib::Error::Write:
        throw CRoutePlannerError(Format("The %s at %s did not answer within %g seconds or closed the connection.",
                                        what, server.Shown().c_str(), timeout));
    default:
        throw CRoutePlannerError(Format("The request to the %s at %s failed: %s.", what, server.Shown().c_str(),
                                        httplib::to_string(state->error).c_str()));
    }
    return {state->status, std::move(state->body)};
}
