// Road distances under the network norm with the offline planner: the whole matrix of 200
// facilities (both directions of every pair, 39,800 routes) on a synthetic town of 30 x 30
// crossings, prepared by planetsplitter once. Reports the time of the whole matrix and
// routes per second; run with --benchmark_repetitions to get medians.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "routing/RoutinoPlanner.h"
#include "support/RoadNetwork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {
SRoadNetwork LargeTown() {
    SRoadNetwork town;
    town.size = 30;
    town.riverBelowRow = 14;
    town.bridgeColumns[0] = 5;
    town.bridgeColumns[1] = 24;
    town.eastboundRow = 3;
    town.northboundColumn = 10;
    return town;
}

void BM_RoadDistanceMatrix(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const SRoadNetwork town = LargeTown();
    const CTempFolder folder;
    if (!BuildRoadDatabase(town, folder.path.string())) {
        state.SkipWithError("planetsplitter failed");
        return;
    }
    CRoutinoPlanner planner(SOfflineRouting{folder.path.string(), "motorcar"});
    STestProject t(CLonLatRect(95000, 495000, 101000, 501000), 1);
    t.host.SetRoutePlanner(&planner);
    t.project.SetHost(t.host);
    // n distinct crossings, the same ones every run.
    std::vector<int> crossings(static_cast<size_t>(town.size * town.size));
    for (size_t i = 0; i < crossings.size(); ++i)
        crossings[i] = static_cast<int>(i);
    std::shuffle(crossings.begin(), crossings.end(), std::mt19937(7));
    for (int k = 0; k < n; ++k)
        t.Add(town.PackedLongitude(crossings[k] % town.size), town.PackedLatitude(crossings[k] / town.size));
    t.project.SetDistanceNorm(kNormNetwork);
    for (auto _ : state) {
        t.project.ComputeAllDistances();
        benchmark::DoNotOptimize(t.project.distances[0]);
    }
    t.host.SetRoutePlanner(nullptr);
    const double routes = static_cast<double>(n) * (n - 1);
    state.counters["routes"] = routes;
    state.counters["routes_per_s"] = benchmark::Counter(routes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RoadDistanceMatrix)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace
