// The route-planning seam behind the network norm, the service-ordered tour and address
// geocoding. A planner works on points in fractional degrees and lengths in metres; the
// project turns them into its own units. The default planner has nothing configured and
// refuses; the engines behind the seam live in their own layer (src/routing).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SGeocodeResult {
    double longitude = 0;
    double latitude = 0;
};

struct SAddress {
    std::string street, city, region, postalCode, country;
};

// A stop handed to a planner: fractional degrees and the facility's label, which the
// planner's messages name.
struct SRoutePoint {
    double longitude = 0;
    double latitude = 0;
    std::string label;
};

// What the route objective and the four road preferences of a project ask of a route.
// The objective is quickest or shortest; each preference (0 to 1, 0.5 neutral) weighs a
// group of road types: motorways and trunk roads, primary roads, secondary and tertiary
// roads, local streets.
inline constexpr int kRouteObjectiveQuickest = 0;
inline constexpr int kRouteObjectiveShortest = 1;
struct SRoutePreferences {
    int objective = kRouteObjectiveQuickest;
    double roads[4] = {0.5, 0.5, 0.5, 0.5};
};

// The service tour: the visiting order (indices into the stops, starting with 0) and the
// length of the whole round trip in metres.
struct STripResult {
    std::vector<int> order;
    double metres = 0;
};

// A planner's failure; what() is the message for the user.
class CRoutePlannerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The user stopped the work (Abort); no message is due.
class CRoutePlannerCancelled : public std::runtime_error {
public:
    CRoutePlannerCancelled() : std::runtime_error("cancelled") {}
};

// Called by a planner while it works, at least every few tens of milliseconds of waiting;
// false when the user asked to stop (the planner then raises CRoutePlannerCancelled).
using FKeepGoing = std::function<bool()>;
// Receives one computed length: from stop s to stop d, in metres.
using FStoreLength = std::function<void(int s, int d, double metres)>;

class IRoutePlanner {
public:
    virtual ~IRoutePlanner() = default;
    // What is configured, for messages ("the offline road database /data/roads").
    virtual std::string Describe() const = 0;
    // A quick check that what is configured answers; the reason when it does not.
    virtual bool Probe(std::string& reason) = 0;
    virtual bool CanRoute() const = 0;
    virtual bool CanOrderTrip() const = 0;
    virtual bool CanGeocode() const = 0;

    // Road lengths from stops[s] to stops[d] for every s in sources and d in destinations,
    // s != d, each handed to store as soon as it is known, so that a failure keeps what
    // came before it. Raises CRoutePlannerError or CRoutePlannerCancelled.
    virtual void RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                              const std::vector<int>& destinations, const SRoutePreferences& preferences,
                              const FStoreLength& store, const FKeepGoing& keepGoing) = 0;
    // The length of one route through the stops in the order given.
    virtual double RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                                const FKeepGoing& keepGoing) = 0;
    // The service's round trip through all stops, starting and ending at stop 0.
    virtual STripResult OrderTrip(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                                  const FKeepGoing& keepGoing) = 0;
    // The location of an address; empty when nothing was found.
    virtual std::optional<SGeocodeResult> Geocode(const SAddress& address, const FKeepGoing& keepGoing) = 0;
};

// "The route-planning service is not available."
inline constexpr const char* kRoutePlannerUnavailableMessage =
    "The route-planning service is not available.";

// The planner with nothing configured: every call raises CRoutePlannerError with
// kRoutePlannerUnavailableMessage, which the caller shows through its host.
IRoutePlanner& GetUnavailableRoutePlanner();

class CNode;
class COrvDocument;

// "Using the route service to calculate all link distances over the transportation network"
inline constexpr const char* kRouteProgressTitle =
    "Using the route service to calculate all link distances over the transportation network";

// A facility as a stop: its packed coordinates in fractional degrees and its label.
SRoutePoint RoutePointOf(const CNode& facility);
// The project's route objective and road preferences.
SRoutePreferences RoutePreferencesOf(const COrvDocument& document);
// A road length in the units of the project's world radius (kilometres for the default
// radius of 6371), so that road and great-circle distances compare.
double MetresToWorldUnits(double metres, double worldRadius);

class COrvWinApp;
class CLonLatPoint;

inline constexpr const char* kGeocodeNeedsCityMessage = "Geocoding requires a valid city";
inline constexpr const char* kGeocodeNeedsRegionMessage = "Geocoding requires a valid state or region";
inline constexpr const char* kGeocodeNothingFoundMessage = "No location found for this address";

// The GeoCode button of the address facility dialog: checks that the address has a city
// and a state or region, asks the host's planner for its location and gives it packed as
// degrees, minutes and seconds (x longitude, y latitude). Empty after the message that
// says why (no city, no region, nothing found, the planner's failure), shown by the host.
std::optional<CLonLatPoint> GeocodeAddress(COrvWinApp& host, const SAddress& address);
