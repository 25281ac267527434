// Time per run of every construction command on random uniform planar projects at the
// database report level, and nearest neighbor traced at the standard level against it.
#include "TestHost.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One project per size, built once: facilities drawn uniformly over the planar world
// 0..1000 x 0..1000 from a fixed seed, with the Euclidean distances.
STestProject& ProjectOf(int n) {
    static std::map<int, std::unique_ptr<STestProject>> projects;
    auto& slot = projects[n];
    if (!slot) {
        slot = std::make_unique<STestProject>();
        slot->project.AddRandomFacilities(n, 4242);
        slot->ComputeDistances();
        slot->project.timeLimitParam.Set(360000);
    }
    slot->host.SetDocument(&slot->project);
    return *slot;
}

void RunCommand(benchmark::State& state, void (CRovanDoc::*command)(), int reportLevel) {
    STestProject& t = ProjectOf(static_cast<int>(state.range(0)));
    t.project.SetReportLevel(reportLevel);
    for (auto _ : state) {
        (t.project.*command)();
        state.PauseTiming();
        t.project.algoStats.clear();
        t.host.reportCalls.clear();
        state.ResumeTiming();
    }
    state.counters["length"] = t.project.currentRun.distance;
}

#define CONSTRUCTION_BENCHMARK(Name, Method)                                                       \
    void BM_##Name(benchmark::State& state) {                                                      \
        RunCommand(state, &CRovanDoc::Method, 1);                                                  \
    }                                                                                              \
    BENCHMARK(BM_##Name)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)

CONSTRUCTION_BENCHMARK(NearestNeighbor, OnNearestNeighbor);
CONSTRUCTION_BENCHMARK(Sweep, OnSweep);
CONSTRUCTION_BENCHMARK(Savings, OnSavings);
CONSTRUCTION_BENCHMARK(Random, OnRandom);
CONSTRUCTION_BENCHMARK(SpacefillingCurve, OnSpacefillingCurve);
CONSTRUCTION_BENCHMARK(Band, OnBand);
CONSTRUCTION_BENCHMARK(Quad, OnQuad);
CONSTRUCTION_BENCHMARK(ConvexHull, OnConvexHull);

// Tracing at the standard level: the Add Node report's values and a refresh per link.
void BM_NearestNeighborLevel3(benchmark::State& state) {
    RunCommand(state, &CRovanDoc::OnNearestNeighbor, 3);
}
BENCHMARK(BM_NearestNeighborLevel3)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
