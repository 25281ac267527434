// The chart of the runs with many records, offscreen: one update that brings N new rows
// (drawn once at the next pass of the event loop), and the picture of the whole chart.
#include "QtBenchmarkMain.h"
#include "TestHost.h"
#include "ui/ChartView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
void FillRecords(CRovanDoc& project, int rows) {
    project.algoStats.clear();
    for (int k = 0; k < rows; ++k) {
        auto row = std::make_unique<CAlgoStat>();
        row->number = k + 1;
        row->name = "Random";
        row->distance = 1000 + k % 97;
        row->hasBestDistance = true;
        row->bestDistance = 1000;
        row->bestBound = 800;
        project.algoStats.push_back(std::move(row));
    }
}

// Argument: the number of records.
void BM_UpdateWithNewRows(benchmark::State& state) {
    STestProject test;
    CRovanChartView view(&test.project);
    view.resize(1000, 700);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        FillRecords(test.project, 0);
        view.OnUpdate(nullptr, EViewHint::kEverything, nullptr);
        view.GetRunCount();
        FillRecords(test.project, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        view.OnUpdate(nullptr, EViewHint::kStatisticsRow, nullptr);
        QApplication::processEvents();
        view.repaint();
        benchmark::DoNotOptimize(view.GetRunCount());
    }
}
BENCHMARK(BM_UpdateWithNewRows)->Arg(40)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RenderPicture(benchmark::State& state) {
    STestProject test;
    FillRecords(test.project, static_cast<int>(state.range(0)));
    CRovanChartView view(&test.project);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.RenderImage(QSize(1200, 750)));
}
BENCHMARK(BM_RenderPicture)->Arg(40)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
