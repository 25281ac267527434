/*
 * Connects the project with whatever route planner the host supplies. It provides the planner that
 * refuses all work, converts facilities, preferences and lengths between the project's form and
 * the planner's, and carries out the geocoding command. Coordinates are unpacked from degrees,
 * minutes and seconds into fractional degrees on the way to a planner and packed again on the way
 * back. Planner failures travel as exceptions, which GeocodeAddress turns into a host message and
 * an empty result.
 */
#include "model/RoutePlanner.h"

#include "model/Node.h"
#include "model/baselib/LonLat.h"
#include "model/baselib/OrvDocument.h"
#include "model/baselib/OrvWinApp.h"

#include <algorithm>

namespace {
class CUnavailableRoutePlanner final : public IRoutePlanner {
public:
    std::string Describe() const override { return "no route-planning service"; }
    bool Probe(std::string& reason) override {
        reason = kRoutePlannerUnavailableMessage;
        return false;
    }
    bool CanRoute() const override { return false; }
    bool CanOrderTrip() const override { return false; }
    bool CanGeocode() const override { return false; }
    void RouteLengths(const std::vector<SRoutePoint>&, const std::vector<int>&, const std::vector<int>&,
                      const SRoutePreferences&, const FStoreLength&, const FKeepGoing&) override {
        Refuse();
    }
    double RouteThrough(const std::vector<SRoutePoint>&, const SRoutePreferences&,
                        const FKeepGoing&) override {
        Refuse();
    }
    STripResult OrderTrip(const std::vector<SRoutePoint>&, const SRoutePreferences&,
                          const FKeepGoing&) override {
        Refuse();
    }
    std::optional<SGeocodeResult> Geocode(const SAddress&, const FKeepGoing&) override { Refuse(); }

private:
    // Being noreturn, it lets the overrides that promise a value end without a return statement.
    [[noreturn]] static void Refuse() { throw CRoutePlannerError(kRoutePlannerUnavailableMessage); }
};
} // namespace

IRoutePlanner& GetUnavailableRoutePlanner() {
    static CUnavailableRoutePlanner planner;
    return planner;
}

SRoutePoint RoutePointOf(const CNode& facility) {
    return {CLonLatPoint::DegMinSecToFracDeg(facility.location.x),
            CLonLatPoint::DegMinSecToFracDeg(facility.location.y), facility.label};
}

SRoutePreferences RoutePreferencesOf(const COrvDocument& document) {
    SRoutePreferences preferences;
    // Any stored value other than shortest counts as quickest, so an unknown code does not reach
    // the planner.
    preferences.objective = document.routeObjective == kRouteObjectiveShortest ? kRouteObjectiveShortest
                                                                               : kRouteObjectiveQuickest;
    // A stored preference of 1.7 becomes 1 and one of -0.2 becomes 0.
    for (size_t k = 0; k < 4; ++k)
        preferences.roads[k] = std::clamp(document.roadPreferences[k], 0.0, 1.0);
    return preferences;
}

double MetresToWorldUnits(double metres, double worldRadius) {
    // At the default radius the second factor is 1, so 2500 metres give 2.5; at twice that radius
    // they give 5.
    return metres / 1000.0 * (worldRadius / kDefaultWorldRadius);
}

std::optional<CLonLatPoint> GeocodeAddress(COrvWinApp& host, const SAddress& address) {
    // An empty text counts as blank too, because the search finds no character in it.
    auto blank = [](const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; };
    if (blank(address.city)) {
        host.DisplayErrorMessage(kGeocodeNeedsCityMessage);
        return std::nullopt;
    }
    if (blank(address.region)) {
        host.DisplayErrorMessage(kGeocodeNeedsRegionMessage);
        return std::nullopt;
    }
    // With no planner in the host the refusing one steps in; its CanGeocode is false, so the user
    // reads the message thrown below.
    IRoutePlanner& planner =
        host.GetRoutePlanner() != nullptr ? *host.GetRoutePlanner() : GetUnavailableRoutePlanner();
    std::optional<SGeocodeResult> found;
    try {
        if (!planner.CanGeocode())
            throw CRoutePlannerError("No geocoding server is set (Route Planning).");
        // The callback lets the host handle its events during the wait and returns true each time,
        // so it does not itself ask the planner to stop.
        found = planner.Geocode(address, [&host] {
            host.ProcessPendingEvents();
            return true;
        });
    } catch (const CRoutePlannerError& error) {
        host.DisplayErrorMessage(error.what());
        return std::nullopt;
    } catch (const CRoutePlannerCancelled&) {
        return std::nullopt;
    }
    if (!found) {
        host.DisplayErrorMessage(kGeocodeNothingFoundMessage);
        return std::nullopt;
    }
    return CLonLatPoint(CLonLatPoint::FracDegToDegMinSec(found->longitude),
                        CLonLatPoint::FracDegToDegMinSec(found->latitude));
}
