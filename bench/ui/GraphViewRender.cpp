// Repainting the graph view of a project of 5,000 facilities with a closed tour through
// all of them, offscreen: the picture into an image, and the whole window's repaint.
// The tour visits the facilities in one of two orders: by strips (boustrophedon), like
// the short links of a constructed tour, or in their random order, the worst case of
// 5,000 links across the whole window. Over a background map of 100,000 vertices the
// picture is drawn in each map style, with the map's simplification kept from the last
// picture (a repaint) and made anew (a picture of another size).
#include "QtBenchmarkMain.h"
#include "TestHost.h"
#include "maps/GeoMap.h"
#include "model/baselib/Random.h"
#include "ui/GraphView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {
constexpr int kFacilities = 5000;
constexpr int kWorld = 10000;

constexpr int kStrips = 50;

struct SLargeProject {
    explicit SLargeProject(bool strips) : test(CLonLatRect(0, 0, kWorld, kWorld)) {
        for (int i = 0; i < kFacilities; ++i)
            test.Add(static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)),
                     static_cast<int32_t>(GetUniformInteger(0, kWorld, 0)));
        test.ComputeDistances();
        std::vector<int> order(kFacilities);
        for (int i = 0; i < kFacilities; ++i)
            order[static_cast<size_t>(i)] = i;
        if (strips)
            std::sort(order.begin(), order.end(), [this](int a, int b) {
                const CLonLatPoint& p = test.project.facilities[static_cast<size_t>(a)]->location;
                const CLonLatPoint& q = test.project.facilities[static_cast<size_t>(b)]->location;
                const int stripP = p.y * kStrips / (kWorld + 1),
                          stripQ = q.y * kStrips / (kWorld + 1);
                if (stripP != stripQ)
                    return stripP < stripQ;
                return stripP % 2 == 0 ? p.x < q.x : p.x > q.x;
            });
        test.MakeTour(order, true);
    }
    STestProject test;
};

CRovanDoc& GetProject(bool strips) {
    static SLargeProject stripProject(true);
    static SLargeProject randomProject(false);
    return strips ? stripProject.test.project : randomProject.test.project;
}

// Arguments: the tour order (1 strips, 0 random) and the options (bit 0 labels, bit 1
// link distances).
CRovanDoc& SetUp(benchmark::State& state, CGraphView*& view) {
    CRovanDoc& project = GetProject(state.range(0) == 1);
    view = new CGraphView(&project);
    view->resize(1000, 800);
    if ((state.range(1) & 1) != 0)
        view->ToggleLabels();
    if ((state.range(1) & 2) != 0)
        view->ToggleLinkDistances();
    return project;
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"strips", "options"});
    for (int strips : {1, 0})
        for (int options : {0, 1, 3})
            benchmark->Args({strips, options});
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

constexpr int kMapPolygons = 800;
constexpr int kMapVerticesPerPolygon = 100;
constexpr int kMapRoads = 200;
constexpr int kMapVerticesPerRoad = 100;

// Wobbly islands all over the world and winding roads between them: 100,000 vertices.
std::shared_ptr<const CGeoMap> MakeLargeMap(const CRovanDoc& project) {
    auto map = std::make_shared<CGeoMap>();
    auto add = [&](double x, double y) {
        const CLonLatPoint world(static_cast<int32_t>(std::lround(x)),
                                 static_cast<int32_t>(std::lround(y)));
        map->AddVertex(world, project.WorldToView(world));
    };
    for (int p = 0; p < kMapPolygons; ++p) {
        const double cx = GetUniformInteger(0, kWorld, 0), cy = GetUniformInteger(0, kWorld, 0);
        const double radius = GetUniformInteger(50, 400, 0);
        map->BeginShape(EMapShapeKind::kPolygon);
        map->BeginRing();
        for (int i = 0; i < kMapVerticesPerPolygon; ++i) {
            const double angle = 2 * std::numbers::pi * i / kMapVerticesPerPolygon;
            const double r = radius * (1 + 0.2 * std::sin(5 * angle + p));
            add(cx + r * std::cos(angle), cy + r * std::sin(angle));
        }
        map->EndShape();
    }
    for (int road = 0; road < kMapRoads; ++road) {
        double x = GetUniformInteger(0, kWorld, 0), y = GetUniformInteger(0, kWorld, 0);
        map->BeginShape(EMapShapeKind::kLine);
        map->BeginRing();
        for (int i = 0; i < kMapVerticesPerRoad; ++i) {
            add(x, y);
            x = std::clamp(x + GetUniformInteger(-60, 60, 0), 0.0, double{kWorld});
            y = std::clamp(y + GetUniformInteger(-60, 60, 0), 0.0, double{kWorld});
        }
        map->EndShape();
    }
    return map;
}

// Argument: the map style.
CGraphView* SetUpOverMap(benchmark::State& state) {
    CRovanDoc& project = GetProject(true);
    static const std::shared_ptr<const CGeoMap> map = MakeLargeMap(project);
    project.backgroundMap = map;
    auto* view = new CGraphView(&project);
    view->resize(1000, 800);
    view->ToggleMap();
    view->SetMapStyle(static_cast<int>(state.range(0)));
    state.counters["vertices"] = static_cast<double>(map->GetVertexCount());
    return view;
}

void MapArguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"style"})->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The window's repaint over the map: the simplified map is kept from the last paint.
void BM_RepaintWindowOverMap(benchmark::State& state) {
    CGraphView* view = SetUpOverMap(state);
    view->show();
    QApplication::processEvents();
    for (auto _ : state)
        view->Redraw();
    delete view;
    GetProject(true).backgroundMap.reset();
}
BENCHMARK(BM_RepaintWindowOverMap)->Apply(MapArguments);

// The picture over the map at a new size every time: the map is simplified anew.
void BM_RenderPictureOverNewMapping(benchmark::State& state) {
    CGraphView* view = SetUpOverMap(state);
    QImage images[2] = {QImage(QSize(1000, 800), QImage::Format_ARGB32_Premultiplied),
                        QImage(QSize(1001, 800), QImage::Format_ARGB32_Premultiplied)};
    int k = 0;
    for (auto _ : state) {
        QImage& image = images[k++ % 2];
        QPainter painter(&image);
        view->Render(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    delete view;
    GetProject(true).backgroundMap.reset();
}
BENCHMARK(BM_RenderPictureOverNewMapping)->Apply(MapArguments);

void BM_RenderPicture(benchmark::State& state) {
    CGraphView* view = nullptr;
    SetUp(state, view);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view->Render(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    delete view;
}
BENCHMARK(BM_RenderPicture)->Apply(Arguments);

void BM_RepaintWindow(benchmark::State& state) {
    CGraphView* view = nullptr;
    SetUp(state, view);
    view->show();
    QApplication::processEvents();
    for (auto _ : state)
        view->Redraw(); // invalidates everything and paints at once
    delete view;
}
BENCHMARK(BM_RepaintWindow)->Apply(Arguments);
} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
