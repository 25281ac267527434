// Time per run of each insertion heuristic completing a two-facility tour of n random
// facilities.
#include "runs/InsertionRuns.h"
#include "TestHost.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The rule arrives through BENCHMARK_CAPTURE, so each registration below shares this body and
// shows up under its own name, such as BM_Insertion/Nearest/2000. The fixed seed gives all rules
// the same facilities.
void BM_Insertion(benchmark::State& state, EInsertionRule rule) {
    const int n = static_cast<int>(state.range(0));
    STestProject t(CLonLatRect(0, 0, 100000, 100000));
    std::mt19937 random(4711);
    for (int i = 0; i < n; ++i)
        t.Add(static_cast<int32_t>(random() % 100000), static_cast<int32_t>(random() % 100000));
    t.ComputeDistances();
    t.project.SetReportLevel(CReportLevel::kSummary);
    // The limit is raised to the largest value the parameter admits, so that a slow rule is timed
    // to its end as far as possible and not cut off by a shorter setting.
    t.project.timeLimitParam.Set(t.project.timeLimitParam.GetUpperBound());
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the tour of facilities 0 and 1, so that each run has the remaining n - 2 to
        // insert, 1998 for n = 2000.
        t.MakeTour({0, 1});
        t.project.algoStats.clear();
        state.ResumeTiming();
        RunInsertion(t.project, rule);
        benchmark::DoNotOptimize(t.project.currentRun.distance);
    }
    state.counters["n"] = n;
}

BENCHMARK_CAPTURE(BM_Insertion, Nearest, EInsertionRule::kNearest)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Insertion, Farthest, EInsertionRule::kFarthest)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Insertion, Cheapest, EInsertionRule::kCheapest)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Insertion, Priciest, EInsertionRule::kPriciest)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Insertion, MinimumRatio, EInsertionRule::kMinimumRatio)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

} // namespace
