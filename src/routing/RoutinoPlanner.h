// The offline route planner: road lengths over a database prepared with planetsplitter,
// routed by the Routino library with one of its profiles (motorcar, bicycle, foot, ...).
#pragma once

#include "model/RoutePlanner.h"

#include <routino.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SOfflineRouting {
    std::string databaseFolder;
    std::string profile = "motorcar";
};

class CRoutinoPlanner final : public IRoutePlanner {
public:
    explicit CRoutinoPlanner(SOfflineRouting settings);
    ~CRoutinoPlanner() override;
    CRoutinoPlanner(const CRoutinoPlanner&) = delete;
    CRoutinoPlanner& operator=(const CRoutinoPlanner&) = delete;

    // The profile names of the library's profiles file (of the database folder when it
    // has one, else the installed one); empty when it cannot be read. The library's
    // loaded profiles stay as they are.
    static std::vector<std::string> ProfileNames(const std::string& databaseFolder = "");

    std::string Describe() const override;
    bool Probe(std::string& reason) override;
    bool CanRoute() const override { return true; }
    bool CanOrderTrip() const override { return false; }
    bool CanGeocode() const override { return false; }
    void RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                      const std::vector<int>& destinations, const SRoutePreferences& preferences,
                      const FStoreLength& store, const FKeepGoing& keepGoing) override;
    double RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                        const FKeepGoing& keepGoing) override;
    STripResult OrderTrip(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                          const FKeepGoing& keepGoing) override;
    std::optional<SGeocodeResult> Geocode(const SAddress& address, const FKeepGoing& keepGoing) override;

private:
    struct SLibrary;
    // Loads the database, the profiles and the translation once; CRoutePlannerError when
    // one of them is missing or damaged.
    SLibrary& Library();
    // The library's profile with the road preferences applied, validated against the
    // database; made once per set of preferences.
    Routino_Profile* ProfileFor(const SRoutePreferences& preferences);
    // The waypoint of each stop, nearest the road network; CRoutePlannerError naming the
    // first stop that lies off it.
    std::vector<Routino_Waypoint*> FindWaypoints(Routino_Profile* profile, const std::vector<SRoutePoint>& stops);
    // Metres along the route through the waypoints in order; labels name them in messages.
    double Route(Routino_Profile* profile, Routino_Waypoint** waypoints, int count, int objective,
                 const std::vector<std::string>& labels, const FKeepGoing& keepGoing);

    SOfflineRouting settings;
    std::unique_ptr<SLibrary> library;
};
