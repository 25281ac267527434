// Reach of the exact searches: branch-and-cut on the TSPLIB files it is meant to prove
// (asymmetric up to 100 nodes, symmetric up to 150 facilities) and on random planar
// projects of 100 facilities; the assignment branch-and-bounds on random asymmetric
// projects of 200 facilities and on symmetric ones of growing size. Every run has a
// 30-second budget; the counters say whether it proved its tour and the gap it left.
// The TSPLIB files are read from ../shared/tsplib beside the source tree.
#include "TestHost.h"
#include "runs/ExactRuns.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr double kBudgetSeconds = 30;

// Runs the command from an empty project state in each iteration and then reports the figures of
// the last one. The command has to append at least one row to algoStats, because back() on an
// empty list is undefined. Clearing rows and tours is part of the measured time.
void RunAndCount(benchmark::State& state, CRovanDoc& project, void (*command)(CRovanDoc&)) {
    project.SetReportLevel(CReportLevel::kSummary);
    project.timeLimitParam.Set(kBudgetSeconds);
    for (auto _ : state) {
        // Dropping the old rows and tours keeps an iteration from starting with the tour its
        // predecessor found, and makes the last row after the loop belong to the last run.
        project.algoStats.clear();
        project.DeleteAllTours();
        command(project);
    }
    const CAlgoStat& row = *project.algoStats.back();
    // The gap is a floating-point value, so a tiny remainder below 1e-9 still counts as proven
    // instead of demanding an exact zero.
    state.counters["proven"] = row.gap < 1e-9 ? 1 : 0;
    state.counters["gap%"] = row.gap;
    state.counters["nodes"] = row.iterations;
    state.counters["cuts"] = row.count;
    state.counters["seconds"] = row.runTime;
}

// The file is looked up when the benchmark runs, not when it is registered, so a missing file
// appears in the results as an error entry rather than vanishing from the list. The path is built
// from a macro fixed at build time and does not depend on the working directory.
void BM_BranchAndCutTsplib(benchmark::State& state, const std::string& file) {
    const std::string path = std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/" + file;
    if (!std::filesystem::exists(path)) {
        // SkipWithError only marks the benchmark as failed and does not leave the function, so the
        // return is needed to keep the code below from working on an absent file.
        state.SkipWithError("the TSPLIB file is not available");
        return;
    }
    STestProject t;
    if (!t.project.OnOpenDocument(path)) {
        state.SkipWithError("the TSPLIB file did not open");
        return;
    }
    RunAndCount(state, t.project, &OnBranchAndCut);
}

// Uniform random costs 1..1000 in both directions.
void MakeRandomAsymmetric(CRovanDoc& project, int n, unsigned seed) {
    // The random facilities only supply the nodes; the loops then overwrite each entry off the
    // diagonal. Both directions get their own draw, so i to j and j to i usually differ. The draws
    // are taken row by row, so another loop order would give a different instance for the same
    // seed.
    project.AddRandomFacilities(n, seed);
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> cost(1, 1000);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j)
                project.SetDistance(i, j, cost(generator));
}

void BM_BranchAndCutRandomPlanar(benchmark::State& state) {
    STestProject t;
    t.project.AddRandomFacilities(static_cast<long>(state.range(0)), state.range(1));
    RunAndCount(state, t.project, &OnBranchAndCut);
}

// The third argument selects the command: 0 runs OnAssignmentBranchAndBound, 1 runs
// OnTransformedBranchAndBound. Both get the same cost matrix for a given n and seed, so their
// counters can be compared directly.
void BM_AssignmentRandomAsymmetric(benchmark::State& state) {
    STestProject t;
    MakeRandomAsymmetric(t.project, static_cast<int>(state.range(0)),
                         static_cast<unsigned>(state.range(1)));
    RunAndCount(state, t.project,
                state.range(2) ? &OnTransformedBranchAndBound : &OnAssignmentBranchAndBound);
}

// Differs from the asymmetric variant in keeping the distances that come with the random
// facilities, so the costs are not redrawn.
void BM_AssignmentRandomPlanar(benchmark::State& state) {
    STestProject t;
    t.project.AddRandomFacilities(static_cast<long>(state.range(0)), state.range(1));
    RunAndCount(state, t.project,
                state.range(2) ? &OnTransformedBranchAndBound : &OnAssignmentBranchAndBound);
}

// Paths are relative to the TSPLIB folder. The stem becomes the benchmark's name, so
// "atsp/br17.atsp" is listed as BM_BranchAndCutTsplib/br17; two entries with the same stem would
// be indistinguishable in a filter or in the results.
const char* const kTsplibFiles[] = {
    "atsp/br17.atsp",  "atsp/ftv33.atsp",   "atsp/ftv35.atsp",   "atsp/ftv38.atsp",
    "atsp/p43.atsp",   "atsp/ftv44.atsp",   "atsp/ftv47.atsp",   "atsp/ry48p.atsp",
    "atsp/ft53.atsp",  "atsp/ftv55.atsp",   "atsp/ftv64.atsp",   "atsp/ft70.atsp",
    "atsp/ftv70.atsp", "atsp/kro124p.atsp", "tsp/burma14.tsp",   "tsp/ulysses16.tsp",
    "tsp/gr17.tsp",    "tsp/gr21.tsp",      "tsp/ulysses22.tsp", "tsp/gr24.tsp",
    "tsp/fri26.tsp",   "tsp/bayg29.tsp",    "tsp/bays29.tsp",    "tsp/dantzig42.tsp",
    "tsp/swiss42.tsp", "tsp/att48.tsp",     "tsp/gr48.tsp",      "tsp/hk48.tsp",
    "tsp/eil51.tsp",   "tsp/berlin52.tsp",  "tsp/brazil58.tsp",  "tsp/st70.tsp",
    "tsp/eil76.tsp",   "tsp/pr76.tsp",      "tsp/gr96.tsp",      "tsp/rat99.tsp",
    "tsp/kroA100.tsp", "tsp/kroB100.tsp",   "tsp/kroC100.tsp",   "tsp/kroD100.tsp",
    "tsp/kroE100.tsp", "tsp/rd100.tsp",     "tsp/eil101.tsp",    "tsp/lin105.tsp",
    "tsp/gr120.tsp",   "tsp/ch130.tsp",     "tsp/ch150.tsp",
};

// Initializing this constant runs the lambda before main, which is when the benchmarks must be
// known to the library. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistered = [] {
    for (const char* file : kTsplibFiles)
        benchmark::RegisterBenchmark(
            ("BM_BranchAndCutTsplib/" + std::filesystem::path(file).stem().string()).c_str(),
            BM_BranchAndCutTsplib, std::string(file))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

BENCHMARK(BM_BranchAndCutRandomPlanar)
    ->ArgsProduct({{100}, {1, 2, 3}})
    ->ArgNames({"n", "seed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The product of the lists gives 1 x 3 x 2 = 6 benchmarks. A single iteration each keeps the
// library from repeating a search that may use its whole budget.
BENCHMARK(BM_AssignmentRandomAsymmetric)
    ->ArgsProduct({{200}, {1, 2, 3}, {0, 1}})
    ->ArgNames({"n", "seed", "transformed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignmentRandomPlanar)
    ->ArgsProduct({{15, 20, 25, 30, 40}, {1}, {0, 1}})
    ->ArgNames({"n", "seed", "transformed"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
