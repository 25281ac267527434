// The full distance computation: n (n - 1) / 2 pairs, each computed once and mirrored.
#include "TestHost.h"

#include <benchmark/benchmark.h>

namespace {

// The greatCircle flag sets the world rectangle, the constructor's second argument and the
// distance norm together, so the facilities are drawn in a world that belongs to the norm being
// timed. Placing the facilities happens before the loop and is not timed.
void ComputeAll(benchmark::State& state, bool greatCircle) {
    const int n = static_cast<int>(state.range(0));
    const CLonLatRect world = greatCircle ? CLonLatRect(-1800000, -800000, 1800000, 800000)
                                          : CLonLatRect(0, 0, 1000000, 1000000);
    STestProject t(world, greatCircle ? 1 : 0);
    t.project.AddRandomFacilities(n, 1);
    t.project.SetDistanceNorm(greatCircle ? kNormGreatCircle : kNormEuclidean);
    for (auto _ : state) {
        t.project.ComputeAllDistances();
        benchmark::DoNotOptimize(t.project.distances[0]);
    }
    // The cast comes first, so the product is formed in double. For n = 1000 this is 499,500 pairs
    // per iteration; the rate flag scales it by the iteration count, and the inversion turns pairs
    // per second into time per pair, so an iteration of 5 ms shows about 10.
    const double pairs = static_cast<double>(n) * (n - 1) / 2;
    // Seconds per pair, shown in nanoseconds.
    state.counters["ns_per_pair"] = benchmark::Counter(
        pairs * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EuclideanDistances(benchmark::State& state) { ComputeAll(state, false); }
void BM_GreatCircleDistances(benchmark::State& state) { ComputeAll(state, true); }

BENCHMARK(BM_EuclideanDistances)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreatCircleDistances)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
