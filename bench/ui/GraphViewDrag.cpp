// A scripted drag of one facility across the graph view of a project of 5,000 facilities
// with a closed tour through them, offscreen: each frame is one mouse move and the paint
// it causes. The drag shows its copy over the kept picture, so a frame repaints only the
// copy's old and new rectangles; BM_FullRepaintPerMove repaints the whole window at each
// move for comparison. Frames per second are the "fps" counter.
#include "QtBenchmarkMain.h"
#include "TestHost.h"
#include "model/baselib/Random.h"
#include "ui/GraphView.h"
#include "ui/GraphViewTool.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>

#include <benchmark/benchmark.h>

namespace {
constexpr int kFacilities = 5000;
constexpr int kWorld = 10000;
constexpr int kSteps = 200; // moves of one drag, back and forth

struct SLargeProject {
    SLargeProject() : test(CLonLatRect(0, 0, kWorld, kWorld)) {
        for (int i = 0; i < kFacilities; ++i)
            test.Add(static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)),
                     static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)));
        test.ComputeDistances();
        std::vector<int> order(kFacilities);
        for (int i = 0; i < kFacilities; ++i)
            order[static_cast<size_t>(i)] = i;
        test.MakeTour(order, true);
    }
    STestProject test;
};

void Send(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Arguments: labels shown (1) or not (0).
void Drag(benchmark::State& state, bool fullRepaint) {
    static SLargeProject large;
    CRovanDoc& project = large.test.project;
    CGraphView view(&project);
    view.resize(1000, 800);
    if (state.range(0) != 0)
        view.ToggleLabels();
    view.show();
    QApplication::processEvents();
    // The facility nearest the middle, drawn on top of the others there (the first found
    // under the pointer is the first in project order).
    CNode* dragged = project.facilities[0];
    for (CNode* node : project.facilities) {
        auto away = [](const CNode* n) {
            return std::abs(n->location.x - kWorld / 2) + std::abs(n->location.y - kWorld / 2);
        };
        if (view.FindFacilityAt(node->viewPoint) == node &&
            (view.FindFacilityAt(dragged->viewPoint) != dragged || away(node) < away(dragged)))
            dragged = node;
    }
    const CLonLatPoint home = dragged->location;
    const QPointF start = view.GetMapping().ToDevice(dragged->viewPoint);
    const int64_t paintsBefore = view.GetPaintCount();
    int64_t frames = 0;
    int64_t pixels = 0;
    int64_t paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Send(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        view.RepaintPending();
        const auto* drag = dynamic_cast<const CDragFacilityTool*>(&view.GetTool());
        if (drag == nullptr || &drag->GetFacility() != dragged) {
            state.SkipWithError("the press started no drag");
            break;
        }
        state.ResumeTiming();
        for (int step = 1; step <= kSteps; ++step) {
            const int offset = step <= kSteps / 2 ? step : kSteps - step;
            Send(view, QEvent::MouseMove, start + QPointF(2 * offset, offset), Qt::LeftButton);
            if (fullRepaint)
                view.Redraw();
            else
                view.RepaintPending();
            paints = view.GetPaintCount();
            for (const QRect& rect : view.GetLastDrawnRegion())
                pixels += static_cast<int64_t>(rect.width()) * rect.height();
            ++frames;
        }
        state.PauseTiming();
        // Escape ends the drag where it started, so every round is the same.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &escape);
        Send(view, QEvent::MouseButtonRelease, start, Qt::NoButton);
        view.RepaintPending();
        state.ResumeTiming();
    }
    if (dragged->location != home)
        state.SkipWithError("the drag moved the facility");
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["paintsPerFrame"] =
        frames > 0 ? static_cast<double>(paints - paintsBefore) / static_cast<double>(frames) : 0.0;
    state.counters["drawnPixelsPerFrame"] =
        frames > 0 ? static_cast<double>(pixels) / static_cast<double>(frames) : 0.0;
}

void BM_DragFacility(benchmark::State& state) {
    Drag(state, false);
}
BENCHMARK(BM_DragFacility)
    ->ArgName("labels")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FullRepaintPerMove(benchmark::State& state) {
    Drag(state, true);
}
BENCHMARK(BM_FullRepaintPerMove)
    ->ArgName("labels")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
