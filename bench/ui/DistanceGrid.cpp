// The distance grid over a project of 1,000 facilities (a million cells), offscreen: opening
// the dialog until its first picture is painted, and scrolling through every row of the
// grid a page at a time with a repaint of each page, then through every column. The grid is
// a model over the matrix, so neither should grow with the number of cells off the screen.
#include "ui/DistanceGrid.h"
#include "QtBenchmarkMain.h"
#include "TestHost.h"
#include "model/baselib/Random.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {
constexpr int kFacilities = 1000;
constexpr int kWorld = 100000;

CRovanDoc& GetProject() {
    static STestProject* test = [] {
        auto* made = new STestProject(CLonLatRect(0, 0, kWorld, kWorld));
        for (int i = 0; i < kFacilities; ++i)
            made->Add(static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)),
                      static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)));
        made->ComputeDistances();
        return made;
    }();
    return test->project;
}

void BM_OpenGrid(benchmark::State& state) {
    CRovanDoc& project = GetProject();
    for (auto _ : state) {
        CDistanceGrid grid(project);
        grid.show();
        grid.Grid()->viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.Grid()->model()->rowCount());
    }
}
BENCHMARK(BM_OpenGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass down all rows and one across all columns, a page per step, each page painted.
void BM_ScrollWholeGrid(benchmark::State& state) {
    CRovanDoc& project = GetProject();
    CDistanceGrid grid(project);
    grid.show();
    QApplication::processEvents();
    QTableView* view = grid.Grid();
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
            for (int value = bar->minimum(); value <= bar->maximum(); value += bar->pageStep()) {
                bar->setValue(value);
                view->viewport()->repaint();
                ++pages;
            }
            bar->setValue(bar->minimum());
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ScrollWholeGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
