/*
 * Answers routing and address questions by HTTP, with the request forms of OSRM for roads and of
 * Nominatim for addresses. The constructor checks and parses the settings; after that each request
 * takes the same path: check the stops, build the URL, fetch with HttpGet, pass the answer through
 * ParseAnswer, then look at its contents. Routing answers also go through CheckRoutingCode, which
 * needs the points in the order they had in the URL. The contents are checked for form and range
 * before use, and what does not fit is raised as CRoutePlannerError. The road preferences play no
 * part here; the profile in the settings decides.
 */
#include "routing/ServerPlanner.h"

#include "framework/Format.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

using nlohmann::json;

namespace {
constexpr const char* kRouting = "routing server";
constexpr const char* kGeocoding = "geocoding server";

std::string Fixed6(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

// Keeps bad coordinates from being sent at all, with the facility's name in the message. NaN needs
// the finite test, since it compares false with both limits.
void CheckStop(const SRoutePoint& stop) {
    if (!std::isfinite(stop.longitude) || !std::isfinite(stop.latitude) || std::fabs(stop.longitude) > 180 ||
        std::fabs(stop.latitude) > 90)
        throw CRoutePlannerError(Format("Facility %s has no valid longitude and latitude.", stop.label.c_str()));
}

// A body of at most this many characters is shown in a message.
std::string Excerpt(const std::string& text) {
    std::string shown;
    // Control characters, line breaks among them, become spaces so that the excerpt stays on one
    // line. The cast matters where char is signed: bytes from 0x80 up would count as negative and
    // be blanked, too.
    for (char c : text.substr(0, 120))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    return shown;
}

// The JSON of an answer, or CRoutePlannerError for an HTTP failure or a body that is no
// JSON. A 400 answer carries the server's code and message, which the caller explains.
json ParseAnswer(const SHttpAnswer& answer, const SServerAddress& server, const char* what) {
    // Tested before the general refusal below, which would otherwise hide that waiting helps.
    if (answer.status == 429)
        throw CRoutePlannerError(Format("The %s at %s refuses more requests for now (HTTP 429, too many "
                                        "requests); try again later.",
                                        what, server.Shown().c_str()));
    if (answer.status >= 500)
        throw CRoutePlannerError(Format("The %s at %s failed (HTTP %d).", what, server.Shown().c_str(), answer.status));
    // 400 is let through because its body says why the request was refused; other codes, such as
    // 404, end here.
    if (answer.status != 200 && answer.status != 400)
        throw CRoutePlannerError(Format("The %s at %s answered with HTTP %d.", what, server.Shown().c_str(),
                                        answer.status));
    // With exceptions turned off, a body that is not JSON gives a discarded value, which is turned
    // into an error that quotes the start of the body.
    json parsed = json::parse(answer.body, nullptr, false);
    if (parsed.is_discarded())
        throw CRoutePlannerError(Format("The %s at %s sent an answer that is not JSON (HTTP %d): \"%s\".", what,
                                        server.Shown().c_str(), answer.status, Excerpt(answer.body).c_str()));
    return parsed;
}

// A missing key and a value of another type both give the empty string, so callers need a single
// test.
std::string StringOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Raises the routing server's refusal in the user's terms: the facility it names, the
// route it found none for.
void CheckRoutingCode(const json& body, const SServerAddress& server, const std::vector<const SRoutePoint*>& stops) {
    if (!body.is_object())
        throw CRoutePlannerError(Format("The routing server at %s sent an answer of an unknown form.",
                                        server.Shown().c_str()));
    // An answer without a code gives an empty string, matches none of the cases and ends in the
    // last error as "no reason given".
    const std::string code = StringOf(body, "code");
    if (code == "Ok")
        return;
    const std::string message = StringOf(body, "message");
    if (code == "NoSegment") {
        // "Could not find a matching segment for coordinate N"
        const size_t digits = message.find_last_not_of("0123456789");
        size_t index = 0;
        const char* first = message.c_str() + (digits == std::string::npos ? 0 : digits + 1);
        const auto parsed = std::from_chars(first, message.c_str() + message.size(), index);
        // The number counts the coordinates of the request, so stops must be in the order of the
        // URL. A message that does not end in digits, or a number beyond the list, falls back to
        // the error without a name.
        if (parsed.ec == std::errc() && first != message.c_str() + message.size() && index < stops.size())
            throw CRoutePlannerError(Format("Facility %s lies off the road network: the routing server found no "
                                            "road near it.",
                                            stops[index]->label.c_str()));
        throw CRoutePlannerError("A facility lies off the road network: the routing server found no road near it.");
    }
    if (code == "NoRoute" || code == "NoTable" || code == "NoTrips")
        throw CRoutePlannerError(Format("The routing server found no road route between the facilities (%s: %s).",
                                        code.c_str(), message.c_str()));
    if (code == "TooBig")
        throw CRoutePlannerError(Format("The routing server at %s refuses a request this large (%s); lower the "
                                        "table size in the route planning settings.",
                                        server.Shown().c_str(), message.c_str()));
    throw CRoutePlannerError(Format("The routing server at %s refused the request: %s%s%s", server.Shown().c_str(),
                                    code.empty() ? "no reason given" : code.c_str(), message.empty() ? "" : ": ",
                                    message.c_str()));
}

// Accepts finite numbers from 0 up. The type is tested first because reading a non-number as a
// double would raise the JSON library's own exception. A JSON null is no number and is refused as
// well.
double MetresOf(const json& value, const char* what) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
        throw CRoutePlannerError(Format("The routing server sent no valid %s.", what));
    return value.get<double>();
}
} // namespace

// Longitude comes before latitude, as the routing protocol wants it: two points give
// "13.388860,52.517037;13.397634,52.529407". The stops must have passed the range check already.
std::string FormatCoordinates(const std::vector<const SRoutePoint*>& stops) {
    std::string text;
    for (const SRoutePoint* stop : stops) {
        if (!text.empty())
            text += ';';
        text += Fixed6(stop->longitude) + "," + Fixed6(stop->latitude);
    }
    return text;
}

CServerPlanner::CServerPlanner(SServerRouting newSettings) : settings(std::move(newSettings)) {
    // Parsed at construction, so a malformed URL is reported when the planner is made and not at
    // the first request. A URL left empty leaves the member unset, which the methods test for.
    if (!settings.routingUrl.empty())
        routing = ParseServerUrl(settings.routingUrl, kRouting);
    if (!settings.geocoderUrl.empty())
        geocoder = ParseServerUrl(settings.geocoderUrl, kGeocoding);
    // The profile is put into the request path without encoding, so a slash, a space or a question
    // mark in it would change what is asked for.
    static const std::regex kProfile("^[A-Za-z0-9_-]{1,40}$");
    if (!std::regex_match(settings.routingProfile, kProfile))
        throw CRoutePlannerError("The routing server profile must be a single word of letters, digits, _ or -.");
    // Two is the smallest table that still holds one source and one destination.
    settings.maxTableSize = std::clamp(settings.maxTableSize, 2, 1000);
}

std::string CServerPlanner::Describe() const {
    std::string text;
    if (routing)
        text = "the routing server at " + routing->Shown();
    // With both servers the texts are joined by " and "; with one, its text stands alone.
    if (geocoder)
        text += (text.empty() ? "" : " and ") + std::string("the geocoding server at ") + geocoder->Shown();
    return text.empty() ? "no server" : text;
}

SHttpRequestOptions CServerPlanner::RequestOptions() const {
    // The values are matched by position, so their order must follow the fields of
    // SHttpRequestOptions.
    return {settings.userAgent, settings.timeoutSeconds, settings.maxResponseBytes};
}

// For the methods that need roads: a planner set up with just a geocoder raises here, before a
// request is built.
SServerAddress& CServerPlanner::Router() {
    if (!routing)
        throw CRoutePlannerError("No routing server is set.");
    return *routing;
}

bool CServerPlanner::Probe(std::string& reason) {
    // HttpGet wants a keep-going test; this one lets the probe run until its answer or its
    // timeout.
    const auto quick = [] { return true; };
    // A quick check: a few seconds at most, whatever the requests' timeout.
    SHttpRequestOptions options = RequestOptions();
    // The limit can just be lowered: a setting of 10 seconds becomes 3, a setting of 2 stays 2.
    options.timeoutSeconds = std::min(options.timeoutSeconds, 3.0);
    try {
        if (routing) {
            // A route of one point to itself: any answer in the protocol's form will do.
            const SRoutePoint here{13.388860, 52.517037, "probe"};
            const auto answer = HttpGet(*routing,
                                        "/route/v1/" + settings.routingProfile + "/" + FormatCoordinates({&here, &here}) +
                                            "?overview=false&steps=false&alternatives=false&generate_hints=false",
                                        options, quick, kRouting);
            const json body = ParseAnswer(answer, *routing, kRouting);
            // Any code will do, a refusal included: a server whose map lacks the probe's point
            // still shows that it speaks the protocol. CheckRoutingCode would be too strict here.
            if (!body.is_object() || !body.contains("code"))
                throw CRoutePlannerError(Format("The routing server at %s does not speak the routing protocol.",
                                                routing->Shown().c_str()));
        }
        // With both servers set, both have to answer; the routing server is asked first, and its
        // failure ends the probe.
        if (geocoder) {
            const auto answer = HttpGet(*geocoder, "/status?format=json", options, quick, kGeocoding);
            const json body = ParseAnswer(answer, *geocoder, kGeocoding);
            // The geocoder reports 0 when it is ready; another status is shown with the start of
            // its answer.
            if (!body.is_object() || !body.contains("status") || body["status"] != 0)
                throw CRoutePlannerError(Format("The geocoding server at %s is not ready: %s", geocoder->Shown().c_str(),
                                                Excerpt(answer.body).c_str()));
        }
        return routing || geocoder;
    } catch (const CRoutePlannerError& error) {
        reason = error.what();
        return false;
    }
}

void CServerPlanner::RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                                  const std::vector<int>& destinations, const SRoutePreferences&,
                                  const FStoreLength& store, const FKeepGoing& keepGoing) {
    SServerAddress& server = Router();
    // Checks the whole list, including stops that neither sources nor destinations name, before
    // the first request goes out.
    for (const SRoutePoint& stop : stops)
        CheckStop(stop);
    // Blocks of sources and of destinations small enough that one table request takes
    // both: every source block against every destination block.
    const size_t block = static_cast<size_t>(std::max(1, settings.maxTableSize / 2));
    const bool oneRequest = sources.size() + destinations.size() <= static_cast<size_t>(settings.maxTableSize);
    // In the single-request case the block is the whole list, but at least 1, so that the loop
    // step is not zero for an empty list. Without sources or without destinations no request is
    // sent.
    const size_t sourceBlock = oneRequest ? std::max<size_t>(sources.size(), 1) : block;
    const size_t destinationBlock = oneRequest ? std::max<size_t>(destinations.size(), 1) : block;
    for (size_t s0 = 0; s0 < sources.size(); s0 += sourceBlock)
        for (size_t d0 = 0; d0 < destinations.size(); d0 += destinationBlock) {
            // The last block of each side is cut at the end of its list and may be shorter.
            const std::vector<int> from(sources.begin() + static_cast<long>(s0),
                                        sources.begin() + static_cast<long>(std::min(sources.size(), s0 + sourceBlock)));
            const std::vector<int> to(destinations.begin() + static_cast<long>(d0),
                                      destinations.begin() +
                                          static_cast<long>(std::min(destinations.size(), d0 + destinationBlock)));
            std::vector<const SRoutePoint*> points;
            std::string sourceList, destinationList;
            // The lists in the URL hold positions in this request, not stop numbers. Sources {4,
            // 7} and destinations {7, 9} give the points 4, 7, 7, 9 with sources "0;1" and
            // destinations "2;3"; a stop on both sides is simply sent twice.
            for (int s : from) {
                sourceList += (sourceList.empty() ? "" : ";") + std::to_string(points.size());
                points.push_back(&stops.at(static_cast<size_t>(s)));
            }
            for (int d : to) {
                destinationList += (destinationList.empty() ? "" : ";") + std::to_string(points.size());
                points.push_back(&stops.at(static_cast<size_t>(d)));
            }
            const auto answer = HttpGet(server,
                                        "/table/v1/" + settings.routingProfile + "/" + FormatCoordinates(points) +
                                            "?sources=" + sourceList + "&destinations=" + destinationList +
                                            "&annotations=distance&generate_hints=false",
                                        RequestOptions(), keepGoing, kRouting);
            const json body = ParseAnswer(answer, server, kRouting);
            CheckRoutingCode(body, server, points);
            const auto distances = body.find("distances");
            // The number of rows, and of columns below, is checked before indexing, since the
            // loops run over the request's sizes and not the answer's.
            if (distances == body.end() || !distances->is_array() || distances->size() != from.size())
                throw CRoutePlannerError("The routing server's table has not one row for each facility.");
            // Every cell the server computed is kept; the first without a route is reported.
            std::optional<std::pair<int, int>> missing;
            for (size_t i = 0; i < from.size(); ++i) {
                const json& row = (*distances)[i];
                if (!row.is_array() || row.size() != to.size())
                    throw CRoutePlannerError("The routing server's table has not one column for each facility.");
                for (size_t j = 0; j < to.size(); ++j) {
                    // The distance from a stop to itself is not passed on, as in the offline
                    // planner.
                    if (from[i] == to[j])
                        continue;
                    // Null is the server's way of saying that there is no route for this pair. The
                    // loop goes on, so the rest of the block is still stored.
                    if (row[j].is_null()) {
                        if (!missing)
                            missing = std::pair(from[i], to[j]);
                        continue;
                    }
                    // from and to lead back from the table's positions to the caller's stop
                    // numbers.
                    store(from[i], to[j], MetresOf(row[j], "table distance"));
                }
            }
            // Raised once the block is finished: its other distances are kept, but the blocks
            // after it are not requested.
            if (missing)
                throw CRoutePlannerError(Format("The routing server found no road route from facility %s to facility "
                                                "%s.",
                                                stops[static_cast<size_t>(missing->first)].label.c_str(),
                                                stops[static_cast<size_t>(missing->second)].label.c_str()));
        }
}

double CServerPlanner::RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences&,
                                    const FKeepGoing& keepGoing) {
    SServerAddress& server = Router();
    // Comes after Router, so a missing routing server is reported even for a single stop. The
    // stops are taken in the order given, and no leg back to the start is added.
    if (stops.size() < 2)
        return 0;
    std::vector<const SRoutePoint*> points;
    for (const SRoutePoint& stop : stops) {
        CheckStop(stop);
        points.push_back(&stop);
    }
    const auto answer = HttpGet(server,
                                "/route/v1/" + settings.routingProfile + "/" + FormatCoordinates(points) +
                                    "?overview=false&steps=false&alternatives=false&generate_hints=false",
                                RequestOptions(), keepGoing, kRouting);
    const json body = ParseAnswer(answer, server, kRouting);
    CheckRoutingCode(body, server, points);
    const auto routes = body.find("routes");
    // The tests build on each other from left to right: the first route is looked at after the
    // list is known to have one, and its distance after it is known to be an object.
    if (routes == body.end() || !routes->is_array() || routes->empty() || !(*routes)[0].is_object() ||
        !(*routes)[0].contains("distance"))
        throw CRoutePlannerError("The routing server sent no route.");
    return MetresOf((*routes)[0]["distance"], "route distance");
}

STripResult CServerPlanner::OrderTrip(const std::vector<SRoutePoint>& stops, const SRoutePreferences&,
                                      const FKeepGoing& keepGoing) {
    SServerAddress& server = Router();
    std::vector<const SRoutePoint*> points;
    for (const SRoutePoint& stop : stops) {
        CheckStop(stop);
        points.push_back(&stop);
    }
    const auto answer = HttpGet(server,
                                "/trip/v1/" + settings.routingProfile + "/" + FormatCoordinates(points) +
                                    "?roundtrip=true&source=first&overview=false&steps=false&generate_hints=false",
                                RequestOptions(), keepGoing, kRouting);
    const json body = ParseAnswer(answer, server, kRouting);
    CheckRoutingCode(body, server, points);
    const auto trips = body.find("trips");
    const auto waypoints = body.find("waypoints");
    // The server may split facilities without a connection into several trips; such an answer is
    // no single tour and is refused.
    if (trips == body.end() || !trips->is_array() || trips->size() != 1 || !(*trips)[0].is_object())
        throw CRoutePlannerError("The routing server found no single round trip through all facilities.");
    if (waypoints == body.end() || !waypoints->is_array() || waypoints->size() != stops.size())
        throw CRoutePlannerError("The routing server's trip does not list every facility once.");
    // waypoints[i].waypoint_index is the place of stop i in the trip: the visiting order is
    // its inverse, and must be a permutation that starts with stop 0.
    STripResult trip;
    // -1 marks places not yet taken, which the loop uses to notice a place given twice.
    trip.order.assign(stops.size(), -1);
    for (size_t i = 0; i < waypoints->size(); ++i) {
        const json& waypoint = (*waypoints)[i];
        if (!waypoint.is_object() || !waypoint.contains("waypoint_index") || !waypoint["waypoint_index"].is_number_integer())
            throw CRoutePlannerError("The routing server's trip does not list every facility once.");
        // Read as a 64-bit number and narrowed after the range check, so that a huge value cannot
        // wrap into a valid place.
        const auto place = waypoint["waypoint_index"].get<long long>();
        // As many waypoints as stops, each with a different place in range, fill every place, so
        // no -1 is left afterwards.
        if (place < 0 || place >= static_cast<long long>(stops.size()) || trip.order[static_cast<size_t>(place)] != -1)
            throw CRoutePlannerError("The routing server's trip does not list every facility once.");
        // Places 0, 2, 3, 1 for the stops 0 to 3 give the order 0, 3, 1, 2: stop 3 has place 1 and
        // is visited second.
        trip.order[static_cast<size_t>(place)] = static_cast<int>(i);
    }
    if (trip.order.front() != 0)
        throw CRoutePlannerError("The routing server's trip does not start at the first facility.");
    // A missing distance becomes a JSON null, which MetresOf refuses with its usual message.
    trip.metres = MetresOf((*trips)[0].value("distance", json()), "trip distance");
    return trip;
}

std::optional<SGeocodeResult> CServerPlanner::Geocode(const SAddress& address, const FKeepGoing& keepGoing) {
    if (!geocoder)
        throw CRoutePlannerError("No geocoding server is set.");
    httplib::Params params;
    // Parts of the address the user left empty are not sent, so the search is not narrowed by a
    // blank field.
    auto add = [&params](const char* key, const std::string& value) {
        if (!value.empty())
            params.emplace(key, value);
    };
    add("street", address.street);
    add("city", address.city);
    add("state", address.region);
    add("postalcode", address.postalCode);
    add("country", address.country);
    params.emplace("format", "jsonv2");
    // One result is enough, since just the first is read below.
    params.emplace("limit", "1");
    // The raw values go into params, and append_query_params encodes them, so that spaces, accents
    // and & in an address survive the URL.
    const auto answer = HttpGet(*geocoder, httplib::append_query_params("/search", params), RequestOptions(),
                                keepGoing, kGeocoding);
    const json body = ParseAnswer(answer, *geocoder, kGeocoding);
    // A search answers with an array, so an object is a refusal even when the HTTP status is 200.
    if (answer.status == 400 || body.is_object()) {
        std::string message;
        if (body.is_object() && body.contains("error") && body["error"].is_object())
            message = StringOf(body["error"], "message");
        throw CRoutePlannerError(Format("The geocoding server at %s refused the request: %s", geocoder->Shown().c_str(),
                                        message.empty() ? "no reason given" : message.c_str()));
    }
    if (!body.is_array())
        throw CRoutePlannerError("The geocoding server sent an answer of an unknown form.");
    // An empty array means the address was not found, an ordinary result that the caller can tell
    // from the errors raised elsewhere.
    if (body.empty())
        return std::nullopt;
    const json& first = body[0];
    // Reads a coordinate sent either as a string or as a number. What is missing or of another
    // type gives NaN, which the finite test below refuses.
    auto number = [&first](const char* key) {
        double value = NAN;
        if (first.is_object() && first.contains(key)) {
            const json& field = first[key];
            if (field.is_string()) {
                const std::string text = field.get<std::string>();
                const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
                // The whole text has to be a number: "52.5x" stops parsing at the x and is refused
                // instead of being read as 52.5.
                if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
                    value = NAN;
            } else if (field.is_number()) {
                value = field.get<double>();
            }
        }
        return value;
    };
    const double longitude = number("lon"), latitude = number("lat");
    if (!std::isfinite(longitude) || !std::isfinite(latitude) || std::fabs(longitude) > 180 || std::fabs(latitude) > 90)
        throw CRoutePlannerError("The geocoding server sent no valid longitude and latitude.");
    // Longitude first, in the order of the result's fields.
    return SGeocodeResult{longitude, latitude};
}
