// The route-planning service behind the network norm, the service-ordered tour and
// address geocoding. The default implementation reports the service as unavailable; a
// client of a real routing service implements the same interface.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CNode;
class COrvDocument;

struct SGeocodeResult {
    double longitude = 0;
    double latitude = 0;
};

struct SAddress {
    std::string street, city, region, postalCode, country;
};

class IRoutePlanner {
public:
    virtual ~IRoutePlanner() = default;
    // Opens a connection; false (after a message) when the service cannot be reached.
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    // Road-network route length from a to b; raises CUserException after a message when
    // the service fails.
    virtual double RouteLength(const CNode& from, const CNode& to) = 0;
    // The service's visiting order of the facilities (indices into the given list).
    virtual std::vector<int> OrderTour(const std::vector<const CNode*>& facilities) = 0;
    virtual std::optional<SGeocodeResult> Geocode(const SAddress& address) = 0;
};

// "The route-planning service is not available."
inline constexpr const char* kRoutePlannerUnavailableMessage =
    "The route-planning service is not available.";

// The service of a document whose host has none: every request shows
// kRoutePlannerUnavailableMessage through the document's host and raises CUserException.
std::unique_ptr<IRoutePlanner> MakeUnavailableRoutePlanner(const COrvDocument& document);
