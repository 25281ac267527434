// The client of a routing server (route, table and trip services over HTTP, JSON answers)
// and of a geocoding server (structured address search). Either URL may be empty: the
// planner then cannot route, or cannot geocode.
#pragma once

#include "model/RoutePlanner.h"
#include "routing/HttpFetch.h"

#include <optional>
#include <string>

struct SServerRouting {
    std::string routingUrl;        // base URL of the routing server, or empty
    std::string routingProfile = "driving";
    std::string geocoderUrl;       // base URL of the geocoding server, or empty
    std::string userAgent;
    double timeoutSeconds = 10;
    int maxTableSize = 100;        // coordinates in one table request
    size_t maxResponseBytes = 32u << 20;
};

class CServerPlanner final : public IRoutePlanner {
public:
    // CRoutePlannerError when a URL is malformed.
    explicit CServerPlanner(SServerRouting settings);

    std::string Describe() const override;
    bool Probe(std::string& reason) override;
    bool CanRoute() const override { return routing.has_value(); }
    bool CanOrderTrip() const override { return routing.has_value(); }
    bool CanGeocode() const override { return geocoder.has_value(); }
    void RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                      const std::vector<int>& destinations, const SRoutePreferences& preferences,
                      const FStoreLength& store, const FKeepGoing& keepGoing) override;
    double RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                        const FKeepGoing& keepGoing) override;
    STripResult OrderTrip(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                          const FKeepGoing& keepGoing) override;
    std::optional<SGeocodeResult> Geocode(const SAddress& address, const FKeepGoing& keepGoing) override;

private:
    SServerAddress& Router();
    SHttpRequestOptions RequestOptions() const;

    SServerRouting settings;
    std::optional<SServerAddress> routing;
    std::optional<SServerAddress> geocoder;
};

// Six decimals with a dot, whatever the locale: "lon,lat;lon,lat".
std::string FormatCoordinates(const std::vector<const SRoutePoint*>& stops);
