// The background map in the graph view: the bundled example in each map style against its
// reference picture, the map beneath the facilities, the switch, the picture drawn on a
// device without the map's layer (as a printer is), and the map style dialog.
#include "GraphViewTestFixture.h"

#include "maps/GeoMap.h"
#include "ui/MapStyleDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

namespace {
// The bundled example opened in a view of its own.
struct SExampleView {
    SExampleView() : view(&test.project) {
        const std::string path = ROVAN_EXAMPLES_DIR "/island.dat";
        opened = test.project.OnOpenDocument(path);
        view.resize(300, 220);
    }
    QImage Render() const {
        return view.RenderImage(view.size()).convertToFormat(QImage::Format_RGB32);
    }
    STestProject test;
    CGraphView view;
    bool opened = false;
};

// A planar map of one square polygon from (100, 100) to (900, 900) and a road across it.
std::shared_ptr<const CGeoMap> SquareMap(const CRovanDoc& project) {
    auto map = std::make_shared<CGeoMap>();
    auto add = [&](int32_t x, int32_t y) {
        map->AddVertex(CLonLatPoint(x, y), project.WorldToView(CLonLatPoint(x, y)));
    };
    map->BeginShape(EMapShapeKind::kPolygon);
    map->BeginRing();
    for (const auto& [x, y] : {std::pair{100, 100}, {900, 100}, {900, 900}, {100, 900}})
        add(x, y);
    map->BeginShape(EMapShapeKind::kLine);
    map->BeginRing();
    add(0, 300);
    add(1000, 300);
    map->EndShape();
    return map;
}
} // namespace

class CGraphViewMapTest : public QObject {
    Q_OBJECT
private slots:
    void ExampleMatchesItsReferencePictureInEachStyle_data();
    void ExampleMatchesItsReferencePictureInEachStyle();
    void MapLiesBeneathFacilitiesAndShowsOnlyWhenSwitchedOn();
    void PictureWithoutTheLayerIsTheSame();
    void DeepZoomKeepsFarOffShapesWhole();
    void StyleDialogKeepsTheColoursOfEachStyle();
};

void CGraphViewMapTest::ExampleMatchesItsReferencePictureInEachStyle_data() {
    QTest::addColumn<int>("style");
    for (int style = 0; style < kMapStyleCount; ++style)
        QTest::newRow(GetMapStyleName(style)) << style;
}

void CGraphViewMapTest::ExampleMatchesItsReferencePictureInEachStyle() {
    QFETCH(int, style);
    SExampleView example;
    QVERIFY(example.opened);
    QVERIFY(example.test.project.GetMap() != nullptr);
    example.view.ToggleMap();
    example.view.SetMapStyle(style);
    const QImage image = example.Render();
    const QString name = QStringLiteral("island_map_style_%1.png").arg(style);
    const QString path = QStringLiteral(ROVAN_UI_TEST_DATA_DIR "/") + name;
    if (qEnvironmentVariableIsSet("ROVAN_WRITE_REFERENCE_IMAGES"))
        QVERIFY(image.save(path));
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), qPrintable(path));
    if (image != reference)
        image.save(QDir::temp().filePath(name));
    QCOMPARE(image, reference);
}

void CGraphViewMapTest::MapLiesBeneathFacilitiesAndShowsOnlyWhenSwitchedOn() {
    SGraphViewFixture fixture;
    fixture.test.project.backgroundMap = SquareMap(fixture.test.project);
    fixture.Add(500, 500, 1, CPRGB::FromPaletteIndex(2), 40);
    fixture.view.SetMapStyle(kMapStyleFilledLand);
    const TMapColors& colors = fixture.view.GetMapAppearance().GetColors();
    const QImage off = fixture.Render();
    QCOMPARE(off.pixelColor(fixture.Pixel(200, -700)), QColor(Qt::white));
    fixture.view.ToggleMap();
    const QImage on = fixture.Render();
    QCOMPARE(on.pixelColor(fixture.Pixel(200, -700)), colors[kMapLand]);
    QCOMPARE(on.pixelColor(fixture.Pixel(50, -950)), colors[kMapWater]);
    QVERIFY(HasColorNear(on, fixture.Pixel(700, -300), colors[kMapRoads]));
    // The facility and the limits' outline are drawn over the map.
    QCOMPARE(on.pixelColor(fixture.Pixel(500, -500)), ToColor(GetPaletteRgb(2)));
    QVERIFY(HasColorNear(on, fixture.Pixel(500, 0), Qt::black));
    fixture.view.ToggleMap();
    QCOMPARE(fixture.Render(), off);
}

void CGraphViewMapTest::PictureWithoutTheLayerIsTheSame() {
    // A picture drawn straight onto its device (a pixmap here, a printer's page when
    // printing) shows what the window's image shows through the map's layer.
    for (int style = 0; style < kMapStyleCount; ++style) {
        SExampleView example;
        QVERIFY(example.opened);
        example.view.ToggleMap();
        example.view.SetMapStyle(style);
        const QImage layered = example.Render();
        QPixmap pixmap(example.view.size());
        pixmap.fill(Qt::white);
        {
            QPainter painter(&pixmap);
            example.view.Render(painter, pixmap.rect());
        }
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB32), layered);
    }
}

void CGraphViewMapTest::DeepZoomKeepsFarOffShapesWhole() {
    // Zoomed in far, the shapes' vertices lie beyond the painter's range: a polygon around
    // the view still fills it, and a slanted road keeps its direction.
    SGraphViewFixture fixture;
    CRovanDoc& project = fixture.test.project;
    project.SetWorld(0, CLonLatRect(-1000000000, -1000000000, 1000000000, 1000000000));
    auto map = std::make_shared<CGeoMap>();
    auto add = [&](int32_t x, int32_t y) {
        map->AddVertex(CLonLatPoint(x, y), project.WorldToView(CLonLatPoint(x, y)));
    };
    map->BeginShape(EMapShapeKind::kPolygon);
    map->BeginRing();
    add(-1000000000, -1000000000);
    add(1000000000, -1000000000);
    add(1000000000, 1000000000);
    add(-1000000000, 1000000000);
    map->BeginShape(EMapShapeKind::kLine);
    map->BeginRing();
    add(-1000000000, -200000000); // rises one unit for every five to the right
    add(1000000000, 200000000);
    map->EndShape();
    project.backgroundMap = map;
    fixture.view.ToggleMap();
    fixture.view.SetMapStyle(kMapStyleFilledLand);
    fixture.view.ZoomTo(SRect{-50, -50, 50, 50});
    const QImage image = fixture.Render();
    const TMapColors& colors = fixture.view.GetMapAppearance().GetColors();
    // The polygon's edges lie far away: all land.
    QCOMPARE(image.pixelColor(fixture.Pixel(-40, -40)), colors[kMapLand]);
    QCOMPARE(image.pixelColor(fixture.Pixel(40, 40)), colors[kMapLand]);
    // The road passes through the origin and through (40, -8).
    QVERIFY(HasColorNear(image, fixture.Pixel(0, 0), colors[kMapRoads], 2));
    QVERIFY(HasColorNear(image, fixture.Pixel(40, -8), colors[kMapRoads], 2));
    QVERIFY(!HasColorNear(image, fixture.Pixel(40, 8), colors[kMapRoads], 2));
}

void CGraphViewMapTest::StyleDialogKeepsTheColoursOfEachStyle() {
    SMapAppearance appearance;
    QCOMPARE(appearance.style, int(kMapStyleOutline));
    CMapStyleDialog dialog(appearance);
    QVERIFY(dialog.GetStyleButton(kMapStyleOutline)->isChecked());
    QVERIFY(!dialog.GetColorButton(kMapLand)->isEnabled());
    dialog.GetStyleButton(kMapStyleFilledLand)->click();
    QVERIFY(dialog.GetColorButton(kMapLand)->isEnabled());
    dialog.SetColor(kMapLand, QColor(1, 2, 3));
    dialog.GetStyleButton(kMapStyleThin)->click();
    dialog.SetColor(kMapRoads, QColor(4, 5, 6));
    dialog.GetStyleButton(kMapStyleFilledLand)->click();
    const SMapAppearance& chosen = dialog.GetAppearance();
    QCOMPARE(chosen.style, int(kMapStyleFilledLand));
    QCOMPARE(chosen.colors[kMapStyleFilledLand][kMapLand], QColor(1, 2, 3));
    QCOMPARE(chosen.colors[kMapStyleThin][kMapRoads], QColor(4, 5, 6));
    QCOMPARE(chosen.colors[kMapStyleOutline], GetDefaultMapColors(kMapStyleOutline));
}

QTEST_MAIN(CGraphViewMapTest)
#include "GraphViewMapTest.moc"
