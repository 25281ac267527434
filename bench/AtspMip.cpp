// The exact tour by the MIP solver on random planar projects (LP writing, reading and
// solving included), at the sizes it is meant for.
#include "TestHost.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AtspMip(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    STestProject t;
    t.project.SetReportLevel(CReportLevel::kSummary);
    t.project.AddRandomFacilities(n, static_cast<long>(state.range(1)));
    for (auto _ : state) {
        t.project.DeleteAllTours();
        t.project.OnAtspMip();
        t.project.algoStats.clear();
    }
}

BENCHMARK(BM_AtspMip)
    ->ArgsProduct({{8, 10, 12}, {1, 2, 3}})
    ->ArgNames({"n", "seed"})
    ->Unit(benchmark::kMillisecond);

} // namespace
