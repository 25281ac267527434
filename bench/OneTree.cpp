// The 1-tree bound on random planar projects: one tree (an iteration's work), the same
// with a copy of the penalised matrix as a matrix-forming iteration would make, and the
// whole command with its default 20 iterations.
#include "bounds/OneTree.h"
#include "TestHost.h"

#include <benchmark/benchmark.h>

namespace {

// The base class has already built the project when this body runs. With the seed fixed at 7, the
// benchmarks below get the same instance for the same n, so the time for a tree alone can be set
// against the time with the matrix copy.
struct SBenchProject : STestProject {
    explicit SBenchProject(int n) {
        project.SetReportLevel(CReportLevel::kSummary);
        project.AddRandomFacilities(n, 7);
    }
};

void BM_OneTreeIteration(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SBenchProject t(n);
    SOneTreeArrays arrays(n);
    // The penalties cycle through -3 to 3: facility 0 gets -3, facility 6 gets 3 and facility 7
    // starts again at -3. The tree is therefore built with uneven weights of both signs.
    for (int i = 0; i < n; ++i)
        arrays.penalty[static_cast<size_t>(i)] = (i % 7) - 3.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildOneTree(t.project, arrays));
    t.project.DeleteAllTours();
}

void BM_OneTreeIterationWithMatrixCopy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SBenchProject t(n);
    SOneTreeArrays arrays(n);
    for (auto _ : state) {
        // The assignment copies the whole matrix, and the loops then rewrite both halves from one
        // calculation per pair, 1,999,000 pairs for n = 2000. Only the diagonal keeps its copied
        // values. All of this lies inside the timed loop together with the tree.
        arrays.adjusted = t.project.distances;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                arrays.adjusted[i][j] = arrays.adjusted[j][i] =
                    (arrays.penalty[static_cast<size_t>(i)] +
                     arrays.penalty[static_cast<size_t>(j)]) +
                    t.project.distances[i][j];
        benchmark::DoNotOptimize(BuildOneTree(t.project, arrays));
    }
    t.project.DeleteAllTours();
}

void BM_OneTreeCommand(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SBenchProject t(n);
    for (auto _ : state) {
        // Tours are removed before each command so that it does not start with those of the
        // previous iteration; clearing the rows afterwards stops them from piling up over many
        // iterations.
        t.project.DeleteAllTours();
        t.project.OnOneTree();
        t.project.algoStats.clear();
    }
}

BENCHMARK(BM_OneTreeIteration)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTreeIterationWithMatrixCopy)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTreeCommand)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
