/*
 * Turns the user's routing settings into one IRoutePlanner, or null when the chosen engine has
 * nothing to work with. MakeRoutePlanner first fills the server settings that the engines share,
 * then picks the planner by engine. When the offline database and a geocoding server are both
 * wanted, CPlannerPair puts them behind the one interface and passes each call to the half that
 * answers it. Errors and cancellations raised by either half pass through the pair unchanged.
 */
#include "routing/RoutingSettings.h"

#include "routing/RoutinoPlanner.h"
#include "routing/ServerPlanner.h"

namespace {
// Routes with one planner and finds addresses with another (the offline database beside a
// geocoding server).
class CPlannerPair final : public IRoutePlanner {
public:
    CPlannerPair(std::unique_ptr<IRoutePlanner> router, std::unique_ptr<IRoutePlanner> geocoder)
        : router(std::move(router)), geocoder(std::move(geocoder)) {}
    std::string Describe() const override { return router->Describe() + " and " + geocoder->Describe(); }
    // Road distances and the tour depend on the router alone; a geocoder that does not
    // answer shows its message when GeoCode is pressed.
    bool Probe(std::string& reason) override { return router->Probe(reason); }
    bool CanRoute() const override { return router->CanRoute(); }
    bool CanOrderTrip() const override { return router->CanOrderTrip(); }
    bool CanGeocode() const override { return geocoder->CanGeocode(); }
    void RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                      const std::vector<int>& destinations, const SRoutePreferences& preferences,
                      const FStoreLength& store, const FKeepGoing& keepGoing) override {
        router->RouteLengths(stops, sources, destinations, preferences, store, keepGoing);
    }
    double RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                        const FKeepGoing& keepGoing) override {
        return router->RouteThrough(stops, preferences, keepGoing);
    }
    STripResult OrderTrip(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                          const FKeepGoing& keepGoing) override {
        return router->OrderTrip(stops, preferences, keepGoing);
    }
    std::optional<SGeocodeResult> Geocode(const SAddress& address, const FKeepGoing& keepGoing) override {
        return geocoder->Geocode(address, keepGoing);
    }

private:
    // Both are called without a null test, so the pair must be built from two real planners, which
    // it then owns.
    std::unique_ptr<IRoutePlanner> router, geocoder;
};
} // namespace

std::unique_ptr<IRoutePlanner> MakeRoutePlanner(const SRoutingSettings& settings) {
    SServerRouting server;
    server.userAgent = settings.userAgent.empty() ? kDefaultUserAgent : settings.userAgent;
    server.timeoutSeconds = settings.timeoutSeconds;
    server.routingProfile = settings.serverProfile.empty() ? "driving" : settings.serverProfile;
    // Set for all engines, while routingUrl is filled in for kServer alone: with kNone or kOffline
    // a routing URL left in the settings has no effect.
    server.geocoderUrl = settings.geocoderUrl;
    switch (settings.engine) {
    case ERoutingEngine::kServer:
        server.routingUrl = settings.routingUrl;
        // One of the two URLs is enough. With just a geocoder, CServerPlanner still finds
        // addresses and raises an error when asked for a route.
        if (server.routingUrl.empty() && server.geocoderUrl.empty())
            return nullptr;
        return std::make_unique<CServerPlanner>(server);
    case ERoutingEngine::kOffline: {
        auto offline = std::make_unique<CRoutinoPlanner>(
            SOfflineRouting{settings.databaseFolder, settings.offlineProfile.empty() ? "motorcar" : settings.offlineProfile});
        if (server.geocoderUrl.empty())
            return offline;
        // The CServerPlanner made here has no routing URL and serves purely as the geocoder; its
        // constructor raises CRoutePlannerError when the geocoder URL is malformed.
        return std::make_unique<CPlannerPair>(std::move(offline), std::make_unique<CServerPlanner>(server));
    }
    case ERoutingEngine::kNone:
        if (server.geocoderUrl.empty())
            return nullptr;
        return std::make_unique<CServerPlanner>(server);
    }
    // Reached just when engine holds a number outside the enumeration.
    return nullptr;
}
