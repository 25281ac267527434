// The exchange descents on random Euclidean instances, from a greedy nearest-neighbour
// tour: whole 2-opt, 3-opt and chain runs (time per run) and single passes
// (time per examined pair or triple). Run with --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true for medians.
#include "TestHost.h"
#include "construct/NearestNeighbor.h"
#include "improve/ChainExchange.h"
#include "improve/ThreeExchange.h"
#include "improve/TwoExchange.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <random>

namespace {

// n random points in 0..100000 squared, Euclidean distances, report level 1.
std::unique_ptr<STestProject> MakeInstance(int n) {
    // The seed is fixed, so benchmarks that ask for the same n work on the same points and their
    // times can be compared.
    auto t = std::make_unique<STestProject>(CLonLatRect(0, 0, 100000, 100000));
    std::mt19937 engine(20240);
    for (int i = 0; i < n; ++i)
        t->Add(static_cast<int32_t>(engine() % 100000), static_cast<int32_t>(engine() % 100000));
    t->project.SetDistanceNorm(kNormEuclidean);
    t->ComputeDistances();
    t->project.SetReportLevel(1);
    return t;
}

// Puts the project into the state of a running algorithm without going through a command. With the
// largest double as stop time the clock does not cut a descent short, so the whole descent is
// measured.
void StartRun(CRovanDoc& project) {
    project.SetIsAlgorithmRunning(true);
    project.SetStopTime(std::numeric_limits<double>::max());
}

// Greedy start: the project's nearest neighbor tour from facility 0.
std::vector<int> NearestNeighbourOrder(STestProject& t) {
    // The tour is returned as a plain order of facilities, so a benchmark can rebuild the same
    // start with MakeTour as often as it needs.
    StartRun(t.project);
    t.project.DeleteAllTours();
    BuildNearestNeighborTour(t.project, 0);
    return t.TourOrder();
}

// Pairs one symmetric two-exchange pass examines (each unordered pair once).
double TwoExchangePairs(int m) {
    // For link i the partner runs from i + 2 to m - 1, but only to m - 2 for i = 0, since the last
    // link touches the first one. With m = 5 the terms are 2, 2, 1 and 0, together 5, which equals
    // m (m - 3) / 2. The max guards the last term, where the range is empty.
    double pairs = 0;
    for (int i = 0; i <= m - 2; ++i)
        pairs += std::max(0, (i == 0 ? m - 2 : m - 1) - (i + 2) + 1);
    return pairs;
}

// Triples one three-exchange pass examines (each with two kinds).
double ThreeExchangeTriples(int m) {
    // For m = 5 this is 5 * (3 + 6) = 45, and for m = 200 it is 3,979,800. The product (m - 2) *
    // (m - 1) is still formed in int before the division by 2.0, which limits m to about 46,000.
    return static_cast<double>(m) * ((m - 2) + (m - 2) * (m - 1) / 2.0);
}

// Reports time per item as the inverse of a rate. Unlike an iteration-invariant counter, this one
// is not multiplied by the iteration count, so items must be the total over all iterations:
// callers either add up inside the loop or multiply by state.iterations().
void SetPerItem(benchmark::State& state, const char* name, double items) {
    state.counters[name] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TwoOptRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto t = MakeInstance(n);
    const std::vector<int> start = NearestNeighbourOrder(*t);
    double pairs = 0;
    int exchanges = 0;
    for (auto _ : state) {
        // The start tour is restored with the clock stopped. Without this, a second iteration
        // would begin at the tour the first had already improved and would measure little more
        // than the final search.
        state.PauseTiming();
        t->MakeTour(start);
        StartRun(t->project);
        state.ResumeTiming();
        ImproveByTwoExchange(t->project);
        exchanges = t->project.currentRun.exchangeCount;
        // Counts one full pass per exchange plus a last pass that finds nothing. With n = 1000 a
        // pass has 498,500 pairs, so a run of 3 exchanges adds 4 * 498,500 = 1,994,000.
        pairs += (exchanges + 1) * TwoExchangePairs(n);
    }
    state.counters["exchanges"] = exchanges;
    SetPerItem(state, "per_pair", pairs);
}
BENCHMARK(BM_TwoOptRun)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One two-exchange pass from the nearest-neighbour tour: each unordered pair once
// (arg 1) against every ordered pair (arg 0).
void BM_TwoExchangePass(benchmark::State& state) {
    // The view is filled once before the loop, and the loop applies no exchange, so each iteration
    // searches the same tour.
    const int n = static_cast<int>(state.range(0));
    const auto enumeration = state.range(1) ? EPairEnumeration::kAuto : EPairEnumeration::kFull;
    auto t = MakeInstance(n);
    t->MakeTour(NearestNeighbourOrder(*t));
    StartRun(t->project);
    CTourView view;
    view.Fill(*t->project.GetCurrentTour(), t->project.distances, true);
    STwoExchange best;
    for (auto _ : state) {
        SearchTwoExchange(t->project, view, 0.001, best, enumeration);
        benchmark::DoNotOptimize(best);
    }
    // Counting ordered pairs doubles the work: for n = 2000 the full enumeration has 1999 * 1997 =
    // 3,992,003 pairs against 1,997,000 unordered ones. Each variant is divided by its own count,
    // so per_pair compares the cost of a single examination.
    const double pairsPerPass = enumeration == EPairEnumeration::kAuto
                                    ? TwoExchangePairs(n)
                                    : static_cast<double>(n - 1) * (n - 3);
    SetPerItem(state, "per_pair", pairsPerPass * state.iterations());
}
BENCHMARK(BM_TwoExchangePass)->Args({2000, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);

void BM_ThreeOptRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto t = MakeInstance(n);
    const std::vector<int> start = NearestNeighbourOrder(*t);
    // Both counters are overwritten in each iteration and not summed. Since the start tour is the
    // same each time, the last run stands for the others.
    int moves = 0, exchanges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t->MakeTour(start);
        StartRun(t->project);
        state.ResumeTiming();
        ImproveByThreeExchange(t->project);
        moves = t->project.currentRun.moveCount;
        exchanges = t->project.currentRun.exchangeCount;
    }
    state.counters["moves"] = moves;
    state.counters["exchanges"] = exchanges;
}
BENCHMARK(BM_ThreeOptRun)->Arg(200)->Unit(benchmark::kMillisecond);

// One three-exchange pass over the 2-optimal tour.
void BM_ThreeExchangePass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto t = MakeInstance(n);
    t->MakeTour(NearestNeighbourOrder(*t));
    StartRun(t->project);
    CTourView view;
    // The descent takes the view that the search below reads, so it has to come before the loop.
    // Its own time is not measured.
    DescendByTwoExchanges(t->project, true, view);
    SThreeExchange best;
    for (auto _ : state) {
        SearchThreeExchange(t->project, view, best);
        benchmark::DoNotOptimize(best);
    }
    SetPerItem(state, "per_triple", ThreeExchangeTriples(n) * state.iterations());
}
BENCHMARK(BM_ThreeExchangePass)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ChainRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int chainLength = static_cast<int>(state.range(1));
    auto t = MakeInstance(n);
    t->project.chainExchangeParameter = chainLength;
    const std::vector<int> start = NearestNeighbourOrder(*t);
    double pairs = 0;
    int moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t->MakeTour(start);
        StartRun(t->project);
        state.ResumeTiming();
        ImproveByChainExchange(t->project);
        moves = t->project.currentRun.moveCount;
        // One pass is counted as n * (n - chainLength - 1) pairs, again with a closing pass after
        // the last move. For n = 1000 that is 998,000 pairs at chain length 1 and 996,000 at
        // length 3. The cast keeps the product out of int range limits.
        pairs += (moves + 1) * static_cast<double>(n) * (n - chainLength - 1);
    }
    state.counters["moves"] = moves;
    SetPerItem(state, "per_pair", pairs);
}
BENCHMARK(BM_ChainRun)->Args({1000, 1})->Args({1000, 3})->Unit(benchmark::kMillisecond);

} // namespace
