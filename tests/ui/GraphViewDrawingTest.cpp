// The graph view's picture: shapes, labels, tours, link distances, grid and view limits,
// rendered to images and checked at chosen pixels or against a reference picture.
#include "GraphViewTestFixture.h"

#include "model/baselib/Shape.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
const QColor kWhite = Qt::white;
const QColor kCyan(0, 255, 255);
const QColor kBlack = Qt::black;

// The pixel box where the text of a link distance or label starting at a view point goes.
QRect TextBox(const SGraphViewFixture& fixture, double viewX, double viewY) {
    const QPoint start = fixture.Pixel(viewX, viewY);
    return QRect(start + QPoint(1, 2), QSize(24, 11));
}
} // namespace

class CGraphViewDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void DrawsEachShape_data();
    void DrawsEachShape();
    void LabelStartsAtSymbolCorner_data();
    void LabelStartsAtSymbolCorner();
    void DrawsTourLinksAndDistances_data();
    void DrawsTourLinksAndDistances();
    void LinkDistanceReadsRowFromColumnToRounded();
    void EmptyTourDrawsNothing();
    void GridLinesLieStrictlyInsideTheLimits();
    void GridLineOnTheEdgeOfARepaintIsDrawn_data();
    void GridLineOnTheEdgeOfARepaintIsDrawn();
    void WideOutlineReachingARepaintIsDrawn();
    void LinkToAFarOffFacilityKeepsItsDirection();
    void ZoomEnlargesThePicture();
    void LinesAreOneViewUnitWide_data();
    void LinesAreOneViewUnitWide();
    void RenderKeepsToTheTarget();
    void MatchesReferencePicture();
};

void CGraphViewDrawingTest::DrawsEachShape_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("rgb");
    // Whether the symbol covers, in units of the symbol size from its centre: the centre,
    // the top-left corner, the bottom-left corner, the left middle, the hexagon's top
    // edge and the ellipse's diagonal.
    QTest::addColumn<QList<bool>>("covered");
    QTest::newRow("ellipse") << 0 << false << QList<bool>{1, 0, 0, 1, 0, 1};
    QTest::newRow("rectangle") << 1 << false << QList<bool>{1, 1, 1, 1, 1, 1};
    QTest::newRow("triangle") << 2 << false << QList<bool>{1, 0, 1, 0, 0, 0};
    QTest::newRow("diamond") << 3 << false << QList<bool>{1, 0, 0, 1, 0, 0};
    QTest::newRow("hexagon") << 4 << false << QList<bool>{1, 0, 0, 1, 1, 1};
    QTest::newRow("hexagon in RGB") << 4 << true << QList<bool>{1, 0, 0, 1, 1, 1};
    QTest::newRow("unknown shape") << 7 << false << QList<bool>{0, 0, 0, 0, 0, 0};
}

void CGraphViewDrawingTest::DrawsEachShape() {
    QFETCH(int, shape);
    QFETCH(bool, rgb);
    QFETCH(QList<bool>, covered);
    SGraphViewFixture fixture;
    const CPRGB color = rgb ? CPRGB::FromRgb(200, 50, 100) : CPRGB::FromPaletteIndex(2);
    const long s = 80;
    fixture.Add(500, 500, shape, color, s);
    const QImage image = fixture.Render();
    const QPointF probes[] = {{0, 0},    {-0.9, -0.9},   {-0.9, 0.9},
                              {-0.9, 0}, {-0.45, -0.95}, {-0.6, -0.6}};
    for (int i = 0; i < 6; ++i) {
        const QPoint pixel = fixture.Pixel(500 + probes[i].x() * s, -500 + probes[i].y() * s);
        const QColor expected = covered[i] ? ToColor(color.GetRgb()) : kWhite;
        QVERIFY2(image.pixelColor(pixel) == expected, qPrintable(QString("probe %1").arg(i)));
    }
}

void CGraphViewDrawingTest::LabelStartsAtSymbolCorner_data() {
    QTest::addColumn<bool>("labelsOn");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("labels on") << true << false << true;
    QTest::newRow("labels off") << false << false << false;
    QTest::newRow("labels on while dragging") << true << true << false;
}

void CGraphViewDrawingTest::LabelStartsAtSymbolCorner() {
    QFETCH(bool, labelsOn);
    QFETCH(bool, dragging);
    QFETCH(bool, drawn);
    SGraphViewFixture fixture;
    const CPRGB red = CPRGB::FromPaletteIndex(4);
    // A triangle leaves the corner clear, so the text's first pixels show.
    fixture.Add(500, 500, kShapeTriangle, red, 20, "A88");
    if (labelsOn)
        fixture.view.ToggleLabels();
    fixture.view.SetDragging(dragging);
    const QImage image = fixture.Render();
    // The text's cell starts at the symbol's top-right corner (x + s, y - s): the glyphs
    // begin a little right of and below that corner (by their bearing and the space above
    // the capitals), nothing lies above or left of it, and the text is in the facility's
    // colour.
    const QPoint corner = fixture.Pixel(520, -520);
    const QColor labelColor = ToColor(red.GetRgb());
    int top = INT_MAX, left = INT_MAX;
    bool inLabelColor = false;
    for (int y = corner.y() - 12; y <= corner.y() + 12; ++y)
        for (int x = corner.x() - 2; x <= corner.x() + 32; ++x)
            if (image.pixelColor(x, y) != kWhite) {
                top = std::min(top, y);
                left = std::min(left, x);
                inLabelColor = inLabelColor || image.pixelColor(x, y) == labelColor;
            }
    QCOMPARE(top != INT_MAX, drawn);
    QCOMPARE(inLabelColor, drawn);
    if (drawn) {
        // The capitals start below the cell's top by the ascent less the capital height
        // (the label font is label size 25 view units high, 12.5 pixels).
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(25);
        const QFontMetricsF metrics(font);
        const double gap = (metrics.ascent() - metrics.capHeight()) / 2;
        QVERIFY2(std::abs(top - corner.y() - gap) <= 1.5,
                 qPrintable(QString("%1 against %2").arg(top - corner.y()).arg(gap)));
        QVERIFY2(left >= corner.x() - 1 && left <= corner.x() + 1,
                 qPrintable(QString::number(left - corner.x())));
    }
}

void CGraphViewDrawingTest::DrawsTourLinksAndDistances_data() {
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("distances");
    QTest::addColumn<bool>("rgb");
    QTest::addColumn<int>("numbers");
    QTest::newRow("open, two lines") << false << false << false << 0;
    QTest::newRow("closed, three lines") << true << false << false << 0;
    QTest::newRow("open with distances: two numbers") << false << true << false << 2;
    QTest::newRow("closed with distances: three numbers") << true << true << false << 3;
    QTest::newRow("closed RGB tour with distances") << true << true << true << 3;
}

void CGraphViewDrawingTest::DrawsTourLinksAndDistances() {
    QFETCH(bool, closed);
    QFETCH(bool, distances);
    QFETCH(bool, rgb);
    QFETCH(int, numbers);
    SGraphViewFixture fixture;
    fixture.Add(200, 200);
    fixture.Add(800, 200);
    fixture.Add(500, 800);
    fixture.test.ComputeDistances();
    CTour* tour = fixture.test.MakeTour({0, 1, 2}, closed);
    if (rgb)
        tour->color = CPRGB::FromRgb(10, 150, 10);
    const QImage withoutDistances = fixture.Render();
    if (distances)
        fixture.view.ToggleLinkDistances();
    const QColor tourColor = ToColor(tour->color.GetRgb());
    const QImage image = fixture.Render();

    // A quarter of the way along each link: A to B, B to C, C back to A.
    QVERIFY(HasColorNear(image, fixture.Pixel(350, -200), tourColor));
    QVERIFY(HasColorNear(image, fixture.Pixel(725, -350), tourColor));
    QCOMPARE(HasColorNear(image, fixture.Pixel(425, -650), tourColor, 2), closed);

    // Each number starts at its link's midpoint, in the tour's colour.
    const QRect boxes[] = {TextBox(fixture, 500, -200), TextBox(fixture, 650, -500),
                           TextBox(fixture, 350, -500)};
    int drawn = 0;
    for (const QRect& box : boxes) {
        bool changed = false, inTourColor = false;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixelColor(x, y) != withoutDistances.pixelColor(x, y)) {
                    changed = true;
                    inTourColor = inTourColor || image.pixelColor(x, y) == tourColor;
                }
        drawn += changed ? 1 : 0;
        QCOMPARE(inTourColor, changed);
    }
    QCOMPARE(drawn, numbers);
}

void CGraphViewDrawingTest::LinkDistanceReadsRowFromColumnToRounded() {
    SGraphViewFixture fixture;
    fixture.Add(200, 200);
    fixture.Add(800, 200);
    fixture.test.ComputeDistances();
    fixture.test.MakeTour({0, 1}, false);
    fixture.view.ToggleLinkDistances();
    const QRect box = TextBox(fixture, 500, -200);
    auto numberWith = [&](double fromTo, double toFrom) {
        fixture.test.project.distances.At(0, 1) = fromTo;
        fixture.test.project.distances.At(1, 0) = toFrom;
        return fixture.Render().copy(box);
    };
    const QImage reference = numberWith(600, 600);
    QVERIFY(CountPixelsOtherThan(reference, reference.rect(), kWhite) > 0);
    // "%.0lf" rounds to whole units, and the link A to B reads row A, column B.
    QCOMPARE(numberWith(600.4, 600), reference);
    QCOMPARE(numberWith(599.6, 600), reference);
    QCOMPARE(numberWith(600, 999), reference);
    QVERIFY(numberWith(601, 600) != reference);
}

void CGraphViewDrawingTest::EmptyTourDrawsNothing() {
    SGraphViewFixture fixture;
    const QImage empty = fixture.Render();
    fixture.test.project.AddNewTour();
    fixture.view.ToggleLinkDistances();
    QCOMPARE(fixture.Render(), empty);
}

void CGraphViewDrawingTest::GridLinesLieStrictlyInsideTheLimits() {
    SGraphViewFixture fixture;
    fixture.test.project.gridSizeParam.Set(250);
    const int middle = fixture.Pixel(500, -500).y() + 7; // between horizontal lines
    auto isCyan = [&](const QImage& image, double viewX) {
        return image.pixelColor(fixture.Pixel(viewX, 0).x(), middle) == kCyan;
    };
    QVERIFY(!isCyan(fixture.Render(), 250));
    fixture.view.ToggleGrid();
    const QImage image = fixture.Render();
    for (double x : {250.0, 500.0, 750.0})
        QVERIFY(isCyan(image, x));
    QVERIFY(!isCyan(image, 375));
    // The limits themselves carry the black outline, not a grid line.
    QCOMPARE(image.pixelColor(fixture.Pixel(0, 0).x(), middle), kBlack);
    QCOMPARE(image.pixelColor(fixture.Pixel(1000, 0).x(), middle), kBlack);
    // Horizontal lines at -750, -500 and -250, from the left limit to the right one.
    const int column = fixture.Pixel(100, 0).x();
    for (double y : {-750.0, -500.0, -250.0})
        QCOMPARE(image.pixelColor(column, fixture.Pixel(0, y).y()), kCyan);
    QCOMPARE(image.pixelColor(fixture.Pixel(-10, 0).x(), fixture.Pixel(0, -500).y()), kWhite);

    // A grid finer than a pixel covers the whole inside of the limits.
    fixture.test.project.gridSizeParam.Set(1);
    const QImage fine = fixture.Render();
    const QRect inside(fixture.Pixel(0, -1000) + QPoint(1, 1),
                       fixture.Pixel(1000, 0) - QPoint(1, 1));
    QCOMPARE(CountPixelsOtherThan(fine, inside, kCyan), 0);
    QCOMPARE(fine.pixelColor(fixture.Pixel(-10, -500)), kWhite);
}

void CGraphViewDrawingTest::GridLineOnTheEdgeOfARepaintIsDrawn_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("firstEdge");
    QTest::newRow("line in the first column") << true << true;
    QTest::newRow("line in the last column") << true << false;
    QTest::newRow("line in the first row") << false << true;
    QTest::newRow("line in the last row") << false << false;
}

// A repaint of part of a zoomed-in view (a facility's rectangle, say) erases it and draws
// it again: a grid line in the first or last column or row of that part must be drawn
// again too.
void CGraphViewDrawingTest::GridLineOnTheEdgeOfARepaintIsDrawn() {
    QFETCH(bool, vertical);
    QFETCH(bool, firstEdge);
    SGraphViewFixture fixture;
    fixture.test.project.gridSizeParam.Set(100);
    fixture.view.ToggleGrid();
    fixture.view.ZoomTo(SRect{450, -550, 550, -450}); // a view unit is 5.2 pixels
    const CViewMapping mapping = fixture.view.GetMapping();
    // The line at 500 (x or y), probed at 480 along it, clear of the lines across.
    const QPoint line = mapping.ToDevicePixel(500, -500);
    const QPoint along = mapping.ToDevicePixel(480, -480);
    const int size = fixture.kImageSize;
    const int start = (vertical ? line.x() : line.y()) - (firstEdge ? 0 : 39);
    const QRect area = vertical ? QRect(start, 0, 40, size) : QRect(0, start, size, 40);
    const QPoint probe = vertical ? QPoint(line.x(), along.y()) : QPoint(along.x(), line.y());
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    {
        QPainter painter(&image);
        painter.setClipRect(area);
        SGraphPictureOptions options;
        options.grid = true;
        CGraphPictureDrawer drawer;
        drawer.Draw(painter, fixture.test.project, options, mapping, area);
    }
    QCOMPARE(image.pixelColor(probe), kCyan);
}

// Zoomed in, a symbol's outline is many pixels wide and reaches past the symbol's square;
// a repaint of a part that only the outline reaches must draw it.
void CGraphViewDrawingTest::WideOutlineReachingARepaintIsDrawn() {
    SGraphViewFixture fixture;
    const CPRGB color = CPRGB::FromPaletteIndex(2);
    fixture.Add(500, 500, kShapeRectangle, color, 10);
    fixture.view.ZoomTo(SRect{487, -513, 513, -487}); // a view unit is 20 pixels
    const CViewMapping mapping = fixture.view.GetMapping();
    const QPoint centre = mapping.ToDevicePixel(500, -500);
    // The square's edge lies 200 pixels right of the centre, its outline 10 beyond.
    const QRect area(centre.x() + 205, 0, 40, fixture.kImageSize);
    QImage image(fixture.kImageSize, fixture.kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(kWhite);
    {
        QPainter painter(&image);
        painter.setClipRect(area);
        CGraphPictureDrawer drawer;
        drawer.Draw(painter, fixture.test.project, SGraphPictureOptions(), mapping, area);
    }
    QCOMPARE(image.pixelColor(centre.x() + 206, centre.y()), ToColor(color.GetRgb()));
}

// Zoomed in far, the other end of a link lies hundreds of millions of pixels away, beyond
// what the painter takes: the link must still leave its facility in its own direction.
void CGraphViewDrawingTest::LinkToAFarOffFacilityKeepsItsDirection() {
    SGraphViewFixture fixture;
    fixture.test.project.SetWorld(0, CLonLatRect(0, 0, 100000000, 100000000));
    fixture.Add(50000000, 50000000);
    fixture.Add(100000000, 60000000); // rises one unit for every five to the right
    fixture.test.ComputeDistances();
    const CTour* tour = fixture.test.MakeTour({0, 1}, false);
    fixture.view.ZoomTo(SRect{49999950, -50000050, 50000050, -49999950}); // 5.2 pixels a unit
    const QImage image = fixture.Render();
    const QColor tourColor = ToColor(tour->color.GetRgb());
    const QPoint onLink = fixture.Pixel(50000040, -50000008);
    QVERIFY(HasColorNear(image, onLink, tourColor, 3));
    // Not the diagonal that clamping both coordinates of the far end gives.
    QVERIFY(!HasColorNear(image, fixture.Pixel(50000040, -50000040), tourColor, 3));
}

void CGraphViewDrawingTest::ZoomEnlargesThePicture() {
    SGraphViewFixture fixture;
    fixture.Add(500, 500, kShapeEllipse, CPRGB::FromPaletteIndex(2), 10);
    const QColor green = ToColor(GetPaletteRgb(2));
    const QPoint probe(260 + 40, 260);
    QCOMPARE(fixture.Render().pixelColor(probe), kWhite);
    fixture.view.ZoomTo(SRect{450, -550, 550, -450});
    // Now a view unit is 5.2 pixels and the symbol's radius 52 pixels.
    QCOMPARE(fixture.Render().pixelColor(probe), green);
    fixture.view.ZoomPrevious();
    QCOMPARE(fixture.Render().pixelColor(probe), kWhite);
}

void CGraphViewDrawingTest::LinesAreOneViewUnitWide_data() {
    QTest::addColumn<int>("zoomSize"); // view units shown across the picture; 0 unzoomed
    QTest::addColumn<int>("width");    // pixels
    QTest::newRow("unzoomed: one pixel") << 0 << 1;
    QTest::newRow("one view unit in 5.2 pixels") << 100 << 5;
    QTest::newRow("one view unit in 2.08 pixels") << 250 << 2;
}

void CGraphViewDrawingTest::LinesAreOneViewUnitWide() {
    QFETCH(int, zoomSize);
    QFETCH(int, width);
    SGraphViewFixture fixture;
    fixture.Add(100, 500);
    fixture.Add(900, 500);
    fixture.test.ComputeDistances();
    CTour* tour = fixture.test.MakeTour({0, 1}, false);
    if (zoomSize > 0)
        fixture.view.ZoomTo(SRect{500 - zoomSize / 2, -500 - zoomSize / 2, 500 + zoomSize / 2,
                                  -500 + zoomSize / 2});
    const QImage image = fixture.Render();
    const QColor tourColor = ToColor(tour->color.GetRgb());
    const int column = fixture.Pixel(480, -500).x();
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        covered += image.pixelColor(column, y) == tourColor ? 1 : 0;
    QCOMPARE(covered, width);
}

void CGraphViewDrawingTest::RenderKeepsToTheTarget() {
    SGraphViewFixture fixture;
    fixture.Add(0, 0, kShapeRectangle, CPRGB::FromPaletteIndex(2), 100);
    QImage page(400, 300, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::gray);
    const QRect target(100, 50, 200, 200);
    {
        QPainter painter(&page);
        fixture.view.Render(painter, target);
    }
    QCOMPARE(CountPixelsOtherThan(page, QRect(0, 0, 100, 300), Qt::gray), 0);
    QCOMPARE(CountPixelsOtherThan(page, QRect(300, 0, 100, 300), Qt::gray), 0);
    QCOMPARE(CountPixelsOtherThan(page, QRect(100, 0, 200, 50), Qt::gray), 0);
    QCOMPARE(CountPixelsOtherThan(page, QRect(100, 250, 200, 50), Qt::gray), 0);
    // Inside: the background, the outline and the symbol on the limits' corner.
    QCOMPARE(page.pixelColor(target.center()), kWhite);
    const CViewMapping mapping(fixture.view.GetMapping().GetVisibleRect(), target);
    QCOMPARE(page.pixelColor(mapping.ToDevice(500, 0).toPoint()), kBlack);
    QCOMPARE(page.pixelColor(mapping.ToDevice(-10, 10).toPoint()), ToColor(GetPaletteRgb(2)));
}

void CGraphViewDrawingTest::MatchesReferencePicture() {
    SGraphViewFixture fixture;
    fixture.test.project.gridSizeParam.Set(200);
    for (int shape = 0; shape < kShapeCount; ++shape)
        fixture.Add(100 + 200 * shape, 850, shape, CPRGB::FromPaletteIndex(2 + 2 * shape), 60);
    fixture.Add(150, 150);
    fixture.Add(850, 250, kShapeDiamond, CPRGB::FromRgb(200, 50, 100), 30);
    fixture.Add(450, 550, kShapeHexagon, CPRGB::FromPaletteIndex(12), 30);
    fixture.test.ComputeDistances();
    fixture.test.MakeTour({5, 6, 7});
    fixture.view.ToggleGrid();
    const QImage image =
        fixture.view.RenderImage(QSize(130, 130)).convertToFormat(QImage::Format_RGB32);
    const QString path = QStringLiteral(ROVAN_UI_TEST_DATA_DIR "/graph_reference.png");
    if (qEnvironmentVariableIsSet("ROVAN_WRITE_REFERENCE_IMAGES"))
        QVERIFY(image.save(path));
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), qPrintable(path));
    if (image != reference)
        image.save(QDir::temp().filePath(QStringLiteral("graph_reference_actual.png")));
    QCOMPARE(image, reference);
}

QTEST_MAIN(CGraphViewDrawingTest)
#include "GraphViewDrawingTest.moc"
