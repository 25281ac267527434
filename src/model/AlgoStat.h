// CAlgoStat: the statistics of one algorithm run. The project keeps one record for the
// run under way (currentRun) and a copy of it for every finished run.
#pragma once

#include "framework/Object.h"

#include <cstdint>
#include <string>

// The best distance shown before any complete tour. It is a display value only: whether a
// best exists is hasBestDistance, since a tour may well be longer than this.
constexpr double kNoBestDistance = 9999999999.99;

class CAlgoStat : public CObject {
public:
    const char* GetRuntimeClassName() const override { return "CAlgoStat"; }
    bool operator==(const CAlgoStat&) const = default;

    std::string name;
    int32_t number = 0;
    int32_t parameter = 0;
    int32_t iterations = 0;
    int32_t count = 0;
    int32_t tourFacilityCount = 0;
    int32_t exchangeCount = 0;
    int32_t moveCount = 0;
    uint32_t seed = 0;
    int32_t runStatus = 0;
    double stepDistance = 0;
    double exchangeSavings = 0;
    double moveSavings = 0;
    double distance = 0;
    double bestDistance = 0;
    double penalty = 0;
    double lowerBound = 0;
    double bestBound = 0;
    double gap = 0;
    double deltaObjective = 0;
    double runTime = 0;
    // False until the project's first complete tour sets bestDistance.
    bool hasBestDistance = false;
};

// Run names of the string table.
namespace RunName {
inline constexpr const char* kInitialLoad = "Initial Load";
inline constexpr const char* kEvaluate = "Evaluate";
inline constexpr const char* kSelect = "Select Algorithm, Set Parameters, and Execute";
inline constexpr const char* kNearestNeighbor = "Nearest Neighbor";
inline constexpr const char* kSweep = "Sweep";
inline constexpr const char* kSavings = "Savings";
inline constexpr const char* kRandom = "Random";
inline constexpr const char* kSpacefillingCurve = "Spacefilling Curve";
inline constexpr const char* kBand = "Band";
inline constexpr const char* kQuad = "Quad";
inline constexpr const char* kConvexHull = "Convex Hull";
inline constexpr const char* kManualBuild = "Manual Build";
inline constexpr const char* kFarthestInsertion = "Farthest Insertion";
inline constexpr const char* kPriciestInsertion = "Priciest Insertion";
inline constexpr const char* kCheapestInsertion = "Cheapest Insertion";
inline constexpr const char* kNearestInsertion = "Nearest Insertion";
inline constexpr const char* kMinimumRatioInsertion = "Minimum Ratio Insertion";
inline constexpr const char* kAllAlgorithms = "All Algorithms";
inline constexpr const char* kTwoExchange = "Two Exchange";
inline constexpr const char* kChainExchange = "Chain Exchange";
inline constexpr const char* kThreeExchange = "Three Exchange";
inline constexpr const char* kAnnealingExchange = "Simulated Annealing Exchange";
inline constexpr const char* kNeighbourExchange = "Neighbour List Exchange";
inline constexpr const char* kLinKernighan = "Lin-Kernighan";
inline constexpr const char* kOptimalInsertion = "Optimal Insertion";
inline constexpr const char* kOneTree = "One Tree Lower Bound";
inline constexpr const char* kOptimalAtspMip = "Optimal ATSP MIP";
inline constexpr const char* kBranchAndCut = "Branch-and-Cut";
inline constexpr const char* kAssignmentBranchAndBound = "Assignment Branch-and-Bound";
inline constexpr const char* kTransformedBranchAndBound = "Transformed Branch-and-Bound";
inline constexpr const char* kMapPointTour = "Route Service Generated Tour";
inline constexpr const char* kConcordeTour = "Concorde Generated Tour";
inline constexpr const char* kTspsolTour = "tspsol Generated Tour";
inline constexpr const char* kTsplibTour = "TSPLIB Tour";
} // namespace RunName
