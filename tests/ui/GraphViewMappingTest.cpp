// The graph view's world-to-screen mapping and its zoom history.
#include "TestHost.h"
#include "ui/GraphView.h"
#include "ui/GraphViewDrawing.h"
#include "ui/ViewMapping.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

// Checks the arithmetic of CViewMapping by itself, then the zooming and scrolling of a CGraphView,
// whose results are read back through GetMapping(). Table-driven tests take their rows from the
// slot of the same name ending in _data. The view tests each build a fresh SViewFixture, so the
// zoom history starts empty, and the order of calls within one test matters because every zoom
// adds to that history. SRect is declared a metatype here, ahead of its use as a test column,
// because addColumn and QFETCH pass values through Qt's type system.
Q_DECLARE_METATYPE(SRect)

class CGraphViewMappingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run a slot ending in _data as a test. It calls it once to fill the table,
    // then runs the slot without the suffix for each row, so the two names must stay in step.
    void FitsIsotropicallyAndCentred_data();
    void FitsIsotropicallyAndCentred();
    void RoundTripsViewPoints();
    void DeviceRectCoversViewRect();
    void EmptyVisibleRectKeepsScaleOne();
    void ClipsLinesToThePixelRange_data();
    void ClipsLinesToThePixelRange();
    void FirstMultipleAbove_data();
    void FirstMultipleAbove();
    void ZoomPreviousAndOriginalWalkTheHistory();
    void ZoomToEmptyRectIsIgnored();
    void DraggedRectangleZooms();
    void SmallDragKeepsZoomingAndEscGivesUp();
    void ScrollingStaysInsideTheUnzoomedView();
};

void CGraphViewMappingTest::FitsIsotropicallyAndCentred_data() {
    QTest::addColumn<SRect>("visible");
    QTest::addColumn<QRect>("device");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<QPointF>("bottomRight");
    // The narrower fit wins; the other axis is centred.
    QTest::newRow("square in square") << SRect{0, 0, 100, 100} << QRect(0, 0, 200, 200) << 2.0
                                      << QPointF(0, 0) << QPointF(200, 200);
    // The width would allow a scale of 4 and the height 2, so 2 wins. The picture is then 200
    // pixels wide in a window of 400, which leaves 100 on each side.
    QTest::newRow("square in wide window") << SRect{0, 0, 100, 100} << QRect(0, 0, 400, 200) << 2.0
                                           << QPointF(100, 0) << QPointF(300, 200);
    // Here the width limits: 100 / 200 gives 0.5. The 100 units of height take 50 pixels, and half
    // of the remaining 50 puts the top at 25.
    QTest::newRow("wide rect in square") << SRect{0, -50, 200, 50} << QRect(0, 0, 100, 100) << 0.5
                                         << QPointF(0, 25) << QPointF(100, 75);
    // The right edge lands on 10 + 100 = 110, one past the 109 that QRect::right() would give, so
    // edges are computed from the width and not from the last pixel.
    QTest::newRow("negative units, offset device")
        << SRect{-1000, -1000, 0, 0} << QRect(10, 20, 100, 100) << 0.1 << QPointF(10, 20)
        << QPointF(110, 120);
}

void CGraphViewMappingTest::FitsIsotropicallyAndCentred() {
    QFETCH(SRect, visible);
    QFETCH(QRect, device);
    QFETCH(double, scale);
    QFETCH(QPointF, topLeft);
    QFETCH(QPointF, bottomRight);
    const CViewMapping mapping(visible, device);
    QCOMPARE(mapping.GetScale(), scale);
    QCOMPARE(mapping.ToDevice(visible.left, visible.top), topLeft);
    QCOMPARE(mapping.ToDevice(visible.right, visible.bottom), bottomRight);
    // The painter transform agrees with the point mapping.
    QCOMPARE(mapping.GetTransform().map(QPointF(visible.right, visible.bottom)), bottomRight);
}

void CGraphViewMappingTest::RoundTripsViewPoints() {
    // The 1040 x 1040 units are limited by the 333 pixels of width, about 0.32 pixels a unit. A
    // pixel thus covers some three view units, and a point survives the round trip only because
    // ToDevice keeps the fraction of a pixel.
    const CViewMapping mapping(SRect{-20, -1020, 1020, 20}, QRect(0, 0, 333, 517));
    for (const SPoint point :
         {SPoint{0, 0}, SPoint{1000, -1000}, SPoint{517, -3}, SPoint{-20, 20}}) {
        const SPoint back = mapping.ToView(mapping.ToDevice(point));
        QCOMPARE(back.x, point.x);
        QCOMPARE(back.y, point.y);
    }
}

void CGraphViewMappingTest::DeviceRectCoversViewRect() {
    const CViewMapping mapping(SRect{0, 0, 1000, 1000}, QRect(0, 0, 300, 300));
    // At 0.3 pixels a unit the symbol spans 148.5 to 151.8, so neither edge falls on a whole pixel
    // and the rounding has to go outwards, to 148 and 152.
    const SRect symbol{495, 495, 506, 506};
    const QRect device = mapping.ToDevice(symbol);
    const QRectF exact(mapping.ToDevice(symbol.left, symbol.top),
                       mapping.ToDevice(symbol.right, symbol.bottom));
    QVERIFY(QRectF(device).contains(exact));
    // Rounding outwards may add less than a pixel on each side. Without this bound a far too large
    // rectangle would pass the check above.
    QVERIFY(device.width() <= exact.width() + 2);
    // The view rectangle of a device rectangle maps back onto it.
    QCOMPARE(mapping.ToDevice(mapping.ToView(QRect(30, 60, 90, 120))), QRect(30, 60, 90, 120));
}

void CGraphViewMappingTest::EmptyVisibleRectKeepsScaleOne() {
    // A rectangle without width or height would have the scale divide by zero, so the mapping
    // falls back to 1.
    const CViewMapping mapping(SRect{5, 5, 5, 5}, QRect(0, 0, 100, 100));
    QCOMPARE(mapping.GetScale(), 1.0);
    // A default QRect has no width or height. A scale of 0 worked out from it could not be
    // inverted by ToView.
    const CViewMapping noWindow(SRect{0, 0, 10, 10}, QRect());
    QCOMPARE(noWindow.GetScale(), 1.0);
}

void CGraphViewMappingTest::ClipsLinesToThePixelRange_data() {
    constexpr double L = CViewMapping::kPixelLimit;
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QPointF>("clippedFrom");
    QTest::addColumn<QPointF>("clippedTo");
    QTest::newRow("inside stays") << QPointF(0, 0) << QPointF(100, 50) << true << QPointF(0, 0)
                                  << QPointF(100, 50);
    // The line falls one unit for every four across, so cutting it at x = L leaves y = L / 4. The
    // end already in range must not move.
    QTest::newRow("far end cut on the right side")
        << QPointF(0, 0) << QPointF(4 * L, L) << true << QPointF(0, 0) << QPointF(L, L / 4);
    QTest::newRow("both ends out, crossing")
        << QPointF(-3 * L, 0) << QPointF(3 * L, 0) << true << QPointF(-L, 0) << QPointF(L, 0);
    QTest::newRow("wholly beyond one side")
        << QPointF(2 * L, 0) << QPointF(3 * L, 5) << false << QPointF() << QPointF();
    // The line x + y = 2L meets the square only in its corner. That still counts as visible, with
    // both ends moved to the same point, so the limit itself belongs to the range.
    QTest::newRow("beyond a corner")
        << QPointF(2 * L, 0) << QPointF(0, 2 * L) << true << QPointF(L, L) << QPointF(L, L);
}

void CGraphViewMappingTest::ClipsLinesToThePixelRange() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, visible);
    QFETCH(QPointF, clippedFrom);
    QFETCH(QPointF, clippedTo);
    // The call shortens the line in place, in the local copies that QFETCH made, so the ends can
    // be compared only after it.
    QCOMPARE(CViewMapping::ClipToPixelRange(from, to), visible);
    // For a rejected line the ends are left unchecked, and the empty points in those rows are mere
    // fillers.
    if (visible) {
        QCOMPARE(from, clippedFrom);
        QCOMPARE(to, clippedTo);
    }
}

// The result must be strictly above the value, so a value on a multiple moves on by a whole step,
// as from 500 to 750.
void CGraphViewMappingTest::FirstMultipleAbove_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("zero") << qint64(0) << qint64(250) << qint64(250);
    QTest::newRow("on a multiple") << qint64(500) << qint64(250) << qint64(750);
    QTest::newRow("between") << qint64(7) << qint64(5) << qint64(10);
    QTest::newRow("negative on a multiple") << qint64(-1000) << qint64(250) << qint64(-750);
    // Integer division in C++ truncates towards zero: -1001 / 250 gives -4, and one step on from
    // that would be -750. The right answer, -1000, needs rounding down first.
    QTest::newRow("negative between") << qint64(-1001) << qint64(250) << qint64(-1000);
    QTest::newRow("just below zero") << qint64(-1) << qint64(5) << qint64(0);
}

void CGraphViewMappingTest::FirstMultipleAbove() {
    QFETCH(qint64, value);
    QFETCH(qint64, step);
    QFETCH(qint64, expected);
    QCOMPARE(CGraphPictureDrawer::FirstMultipleAbove(value, step), expected);
}

namespace {
// The project is declared before the view, so it exists when the view takes its address and is
// destroyed after it.
struct SViewFixture {
    SViewFixture() : view(&test.project) { view.resize(400, 400); }
    STestProject test;
    CGraphView view;
};
} // namespace

void CGraphViewMappingTest::ZoomPreviousAndOriginalWalkTheHistory() {
    SViewFixture fixture;
    CGraphView& view = fixture.view;
    const SRect original = view.GetMapping().GetVisibleRect();
    // The unzoomed view holds the limits (0, -1000) to (1000, 0) with a margin.
    QVERIFY(original.left < 0 && original.right > 1000 && original.top < -1000 &&
            original.bottom > 0);
    QVERIFY(!view.CanZoomPrevious());

    // The second rectangle lies within the first. Both are square like the 400 x 400 window, so
    // they fill it without a margin on either axis.
    const SRect first{100, -900, 300, -700}, second{150, -850, 200, -800};
    view.ZoomTo(first);
    view.ZoomTo(second);
    QCOMPARE(view.GetMapping().GetVisibleRect(), second);
    // 50 view units across 400 pixels make 8 pixels a unit.
    QCOMPARE(view.GetMapping().GetScale(), 400.0 / 50);

    view.ZoomOriginal();
    QCOMPARE(view.GetMapping().GetVisibleRect(), original);
    QVERIFY(!view.IsZoomed());
    // Zoom Previous undoes Zoom Original too, then steps back through the zooms.
    view.ZoomPrevious();
    QCOMPARE(view.GetMapping().GetVisibleRect(), second);
    view.ZoomPrevious();
    QCOMPARE(view.GetMapping().GetVisibleRect(), first);
    view.ZoomPrevious();
    QCOMPARE(view.GetMapping().GetVisibleRect(), original);
    QVERIFY(!view.CanZoomPrevious());
    view.ZoomPrevious(); // nothing left: stays unzoomed
    QCOMPARE(view.GetMapping().GetVisibleRect(), original);
}

void CGraphViewMappingTest::ZoomToEmptyRectIsIgnored() {
    SViewFixture fixture;
    // The rectangle is 40 units high but has no width. It must neither change the view nor leave
    // an entry in the history.
    fixture.view.ZoomTo(SRect{10, 10, 10, 50});
    QVERIFY(!fixture.view.IsZoomed());
    QVERIFY(!fixture.view.CanZoomPrevious());
}

void CGraphViewMappingTest::DraggedRectangleZooms() {
    SViewFixture fixture;
    CGraphView& view = fixture.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Copied before the drag, because the pixels of the drag have to be translated with the
    // mapping that was in force while it was made.
    const CViewMapping before = view.GetMapping();
    view.StartZoom();
    QVERIFY(view.IsZooming());
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 120));
    QTest::mouseMove(&view, QPoint(150, 160));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 220));
    QVERIFY(!view.IsZooming());
    QVERIFY(view.IsZoomed());
    // A QRect built from two corner points includes both, so this one is 101 x 101 pixels.
    const SRect expected = before.ToView(QRect(QPoint(100, 120), QPoint(200, 220)));
    QCOMPARE(view.GetMapping().GetVisibleRect(), expected);
    QVERIFY(view.CanZoomPrevious());
}

void CGraphViewMappingTest::SmallDragKeepsZoomingAndEscGivesUp() {
    SViewFixture fixture;
    CGraphView& view = fixture.view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.StartZoom();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A drag of 2 by 1 pixels is taken for a slip of the hand: no zoom happens, and the view goes
    // on waiting for a rectangle until Esc.
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(102, 101));
    QVERIFY(view.IsZooming());
    QVERIFY(!view.IsZoomed());
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.IsZooming());
    QVERIFY(!view.IsZoomed());
}

void CGraphViewMappingTest::ScrollingStaysInsideTheUnzoomedView() {
    SViewFixture fixture;
    CGraphView& view = fixture.view;
    const SRect original = view.GetMapping().GetVisibleRect();
    view.ScrollBy(0, 0.5); // unzoomed: nothing to scroll
    QCOMPARE(view.GetMapping().GetVisibleRect(), original);

    view.ZoomTo(SRect{400, -600, 600, -400});
    // The amounts are fractions of the visible size, here 200 units: 0.25 moves right by 50 and
    // -0.5 moves up by 100.
    view.ScrollBy(0.25, -0.5);
    QCOMPARE(view.GetMapping().GetVisibleRect(), (SRect{450, -700, 650, -500}));
    // Far beyond the edge: the visible rectangle stops at the unzoomed view's edge.
    view.ScrollBy(-100, 100);
    QCOMPARE(view.GetMapping().GetVisibleRect(),
             (SRect{original.left, original.bottom - 200, original.left + 200, original.bottom}));
    // The wheel scrolls a tenth per notch, away from the user scrolling down.
    view.ScrollBy(0, -1);
    // The view was just moved up by its full height from the bottom edge, which leaves the wheel
    // room to scroll down without being stopped.
    const SRect before = view.GetMapping().GetVisibleRect();
    QWheelEvent wheel(QPointF(200, 200), QPointF(200, 200), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    // One notch is 120 in angle delta, and a tenth of the visible 200 units is 20.
    QCOMPARE(view.GetMapping().GetVisibleRect().top, before.top + 20);
    // Scrolling is no zoom: Zoom Previous goes back to the unzoomed view.
    view.ZoomPrevious();
    QCOMPARE(view.GetMapping().GetVisibleRect(), original);
}

QTEST_MAIN(CGraphViewMappingTest)
#include "GraphViewMappingTest.moc"
