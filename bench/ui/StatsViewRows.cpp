// The list of run records with many rows, offscreen: the list made for N records (as when
// a project is opened), and one more record appended to N (as each run ends).
#include "QtBenchmarkMain.h"
#include "TestHost.h"
#include "ui/StatsView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
std::unique_ptr<CAlgoStat> MakeRecord(int k) {
    auto row = std::make_unique<CAlgoStat>();
    row->number = k + 1;
    row->name = k % 2 ? "Nearest Neighbor" : "2-Opt Exchange";
    row->distance = 1000 + k % 97;
    row->hasBestDistance = true;
    row->bestDistance = 1000;
    row->bestBound = 800;
    return row;
}

void FillRecords(CRovanDoc& project, int rows) {
    project.algoStats.clear();
    for (int k = 0; k < rows; ++k)
        project.algoStats.push_back(MakeRecord(k));
}

// Argument: the number of records.
void BM_OpenWithRows(benchmark::State& state) {
    STestProject test;
    FillRecords(test.project, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CRovanStatsView view(&test.project);
        benchmark::DoNotOptimize(view.topLevelItemCount());
    }
}
BENCHMARK(BM_OpenWithRows)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_AppendRow(benchmark::State& state) {
    STestProject test;
    FillRecords(test.project, static_cast<int>(state.range(0)));
    CRovanStatsView view(&test.project);
    view.resize(900, 500);
    view.show();
    for (auto _ : state) {
        test.project.algoStats.push_back(
            MakeRecord(static_cast<int>(test.project.algoStats.size())));
        view.OnUpdate(nullptr, EViewHint::kStatisticsRow, nullptr);
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.topLevelItemCount());
    }
}
BENCHMARK(BM_AppendRow)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
