// Moving about the graph view with the mouse: the wheel with Ctrl zooms about the pointer,
// the middle button drags the picture, and the status bar shows the world coordinates
// under the pointer.
#include "GraphViewTestFixture.h"
#include "UiFixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

namespace {
void Wheel(QWidget& widget, const QPointF& at, int notches, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

void Mouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}
} // namespace

class GraphViewNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlWheelZoomsAboutThePointer_data();
    void ctrlWheelZoomsAboutThePointer();
    void ctrlWheelOutStopsAtTheUnzoomedView();
    void middleButtonDragsThePicture();
    void statusBarShowsTheWorldCoordinatesUnderThePointer();
};

void GraphViewNavigationTest::ctrlWheelZoomsAboutThePointer_data() {
    QTest::addColumn<QPointF>("pointer");
    QTest::newRow("centre") << QPointF(260, 260);
    QTest::newRow("top left") << QPointF(40, 70);
    QTest::newRow("bottom right") << QPointF(500, 450);
}

void GraphViewNavigationTest::ctrlWheelZoomsAboutThePointer() {
    QFETCH(QPointF, pointer);
    SGraphViewFixture f;
    f.Add(500, 500);
    const CViewMapping before = f.view.GetMapping();
    const SPoint under = before.ToView(pointer);
    Wheel(f.view, pointer, 2, Qt::ControlModifier);
    QVERIFY(f.view.IsZoomed());
    const CViewMapping after = f.view.GetMapping();
    QVERIFY2(after.GetScale() > before.GetScale() * 1.4,
             qPrintable(QString::number(after.GetScale() / before.GetScale())));
    // The view point under the pointer stays there, to a view unit's rounding.
    const QPointF moved = after.ToDevice(under) - pointer;
    QVERIFY2(std::abs(moved.x()) <= after.GetScale() && std::abs(moved.y()) <= after.GetScale(),
             qPrintable(QStringLiteral("%1, %2").arg(moved.x()).arg(moved.y())));
    // Nothing new in the zoom history: Zoom Previous is for the dragged rectangles.
    QVERIFY(!f.view.CanZoomPrevious());
}

void GraphViewNavigationTest::ctrlWheelOutStopsAtTheUnzoomedView() {
    SGraphViewFixture f;
    f.Add(500, 500);
    const CViewMapping original = f.view.GetMapping();
    Wheel(f.view, QPointF(100, 100), 3, Qt::ControlModifier);
    QVERIFY(f.view.IsZoomed());
    Wheel(f.view, QPointF(400, 300), -10, Qt::ControlModifier);
    QVERIFY(!f.view.IsZoomed());
    QVERIFY(f.view.GetMapping() == original);
    // The wheel without Ctrl still scrolls, and scrolls nothing unzoomed.
    Wheel(f.view, QPointF(100, 100), 1, Qt::NoModifier);
    QVERIFY(!f.view.IsZoomed());
}

void GraphViewNavigationTest::middleButtonDragsThePicture() {
    SGraphViewFixture f;
    f.Add(500, 500);
    f.view.ZoomTo({300, -700, 700, -300});
    const CViewMapping before = f.view.GetMapping();
    const QPointF start(200, 200), end(260, 170);
    const SPoint under = before.ToView(start);
    Mouse(f.view, QEvent::MouseButtonPress, start, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(f.view, QEvent::MouseMove, QPointF(230, 190), Qt::NoButton, Qt::MiddleButton);
    Mouse(f.view, QEvent::MouseMove, end, Qt::NoButton, Qt::MiddleButton);
    Mouse(f.view, QEvent::MouseButtonRelease, end, Qt::MiddleButton, Qt::NoButton);
    // The view point that was under the pointer went with it.
    const CViewMapping after = f.view.GetMapping();
    QCOMPARE(after.GetScale(), before.GetScale());
    const QPointF now = after.ToDevice(under);
    QVERIFY2(std::abs(now.x() - end.x()) <= after.GetScale() &&
                 std::abs(now.y() - end.y()) <= after.GetScale(),
             qPrintable(QStringLiteral("%1, %2").arg(now.x()).arg(now.y())));
}

void GraphViewNavigationTest::statusBarShowsTheWorldCoordinatesUnderThePointer() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(3);
    CGraphView* view = f.Child(EViewKind::kGraph)->GetGraphView();
    QVERIFY(view->hasMouseTracking());
    const CNode* facility = project->facilities[1];
    // Zoomed in so far that a pixel is less than a world unit.
    const SPoint centre = facility->viewPoint;
    view->ZoomTo({centre.x - 20, centre.y - 20, centre.x + 20, centre.y + 20});
    const QPointF at = view->GetMapping().ToDevice(centre);
    Mouse(*view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    auto* position = f.frame->statusBar()->findChild<QLabel*>(QStringLiteral("PointerPosition"));
    QVERIFY(position != nullptr);
    QCOMPARE(position->text(),
             QStringLiteral("X %1, Y %2").arg(facility->location.x).arg(facility->location.y));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    QCOMPARE(position->text(), QString());
}

QTEST_MAIN(GraphViewNavigationTest)
#include "GraphViewNavigationTest.moc"
