// What the user configures for route planning, and the planner it makes: nothing (the
// service is not available), the offline road database, or a routing server; a geocoding
// server beside either. Nothing is built in: every folder and URL comes from the user.
#pragma once

#include "model/RoutePlanner.h"

#include <memory>
#include <string>

enum class ERoutingEngine { kNone = 0, kOffline = 1, kServer = 2 };

// The User-Agent sent when the user gives none: it names this program, never a library.
inline constexpr const char* kDefaultUserAgent = "Rovan/0.1 (travelling salesman workbench)";

struct SRoutingSettings {
    ERoutingEngine engine = ERoutingEngine::kNone;
    std::string databaseFolder;
    std::string offlineProfile = "motorcar";
    std::string routingUrl;
    std::string serverProfile = "driving";
    std::string geocoderUrl;
    std::string userAgent = kDefaultUserAgent;
    double timeoutSeconds = 10;
};

// The planner the settings describe; null when nothing is configured. CRoutePlannerError
// when a URL is malformed.
std::unique_ptr<IRoutePlanner> MakeRoutePlanner(const SRoutingSettings& settings);
