// Editing the project with the mouse in the graph view, through simulated mouse and key
// events: the right button's link rule and menus, Ctrl+right-click link picking, dragging
// a facility with its edge clamping, adding by a click, picking a facility, and the manual
// build by clicks. The dialogs the tools open are replaced by recorders.
#include "GraphViewTestFixture.h"

#include "runs/CommandTable.h"
#include "ui/FacilityDialogs.h"
#include "ui/GraphViewTool.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {
// Builds one event at a position in the widget's own coordinates and delivers it at once, so its
// handler has finished when this returns and a test can check the result on the next line.
void Mouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The buttons still held after the event: a release leaves none, a move with Qt::NoButton is a
    // plain hover, and a press, or a move given a button, holds that button. The drag tests
    // therefore pass Qt::LeftButton with their moves.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                     : type == QEvent::MouseMove && button == Qt::NoButton
                                         ? Qt::NoButton
                                         : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    // Sent straight to the widget, not through the window system, so a position outside the
    // drawing area or a still open pop-up does not redirect it.
    QApplication::sendEvent(&widget, &event);
}

// Press and release at the same point with no move between, so a click on a facility never carries
// it anywhere.
void Click(QWidget& widget, const QPointF& at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(widget, QEvent::MouseButtonPress, at, button, modifiers);
    Mouse(widget, QEvent::MouseButtonRelease, at, button, modifiers);
}

// The pop-up menu that is open now (closed on the way), or null.
QMenu* TakeOpenMenu() {
    // The cast gives null both when no pop-up is open and when the open one is not a menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != nullptr)
        menu->close();
    // The pointer is still used after the close: tests compare it with the view's own menus to
    // tell which one opened, and read its actions.
    return menu;
}

// What the replaced dialogs were asked.
struct SDialogCalls {
    // One call of the facility dialog. The mode is kept as an int, so tests compare it with
    // int(kFacilityAdd), int(kFacilityEdit) or int(kFacilityDelete).
    struct SFacilityCall {
        CNode* facility;
        int mode;
    };
    std::vector<SFacilityCall> facility;
    std::vector<std::pair<CNode*, CNode*>> distance;
    // What the facility recorder returns: true stands for an accepted dialog, false for a
    // cancelled one. The distance recorder does not use it.
    bool answer = true;
};

// The recorders hold a reference to calls, so it must live for as long as the view may still open
// a dialog. The answer is read when the dialog is called, not when the recorders are set.
void RecordDialogs(CGraphView& view, SDialogCalls& calls) {
    view.SetDialogs({[&calls](QWidget*, CRovanDoc&, CNode& node, int mode) {
                         calls.facility.push_back({&node, mode});
                         return calls.answer;
                     },
                     [&calls](QWidget*, CRovanDoc&, CNode& from, CNode& to) {
                         calls.distance.push_back({&from, &to});
                         // The distance dialog always counts as not accepted, so tests that use it
                         // check which pair was picked and never a changed distance.
                         return false;
                     }});
}

// A facility at a view point (view y is minus the world y).
CNode* AddAtView(SGraphViewFixture& f, int32_t viewX, int32_t viewY) {
    // View y grows downwards and world y upwards: view (300, -400) is world (300, 400), so points
    // inside the test world have a view y of zero or less.
    return f.Add(viewX, -viewY);
}

// The device position is worked out from the view's mapping at the time of the call. Fractions are
// kept, which the link tests need to tell 25 from 25.5.
QPointF At(const SGraphViewFixture& f, double viewX, double viewY) {
    return f.view.GetMapping().ToDevice(viewX, viewY);
}
} // namespace

// Qt Test runs the private slots in the order declared and calls the test of the same name once
// for each row of a _data slot. Each test builds its own fixture, so nothing carries over from one
// test or row to the next.
class GraphViewEditingTest : public QObject {
    Q_OBJECT
private slots:
    void rightClickNearALinkOpensTheLinkMenu_data();
    void rightClickNearALinkOpensTheLinkMenu();
    void rightClickOnAFacilityOpensTheFacilityMenu();
    void rightClickOnEmptySpaceWithoutTourOpensTheViewMenu();
    void ctrlRightClickPicksTheTwoEndsOfALink();
    void dragClampsTheCopyAtEachEdge_data();
    void dragClampsTheCopyAtEachEdge();
    void dragMovesTheFacilityAndRepaintsOnlyTheCopy();
    void dragReleasedOutsideOrEscapedMovesNothing();
    void moveOutsideTheWorldIsRefusedAndTheFacilityStays();
    void addingPlacesAFacilityWhereTheUserClicks();
    void addingCancelledLeavesTheProjectAlone();
    void editFacilityPicksAFacilityForTheDialog();
    void distancePicksTwoFacilitiesWithTheLeftButton();
    void manualBuildByClicks_data();
    void manualBuildByClicks();
    void manualBuildPausesAtTheDetailedLevel();
};

// A slanted, a horizontal and a vertical link, clicked at exactly 25 view units and at 25.5
// from its line, inside its box (or the box widened by 25).
void GraphViewEditingTest::rightClickNearALinkOpensTheLinkMenu_data() {
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<bool>("linkMenu");
    // (100, -100) to (700, -900): length 1000, unit normal (0.8, 0.6); midpoint (400, -500).
    QTest::newRow("slanted at 25")
        << QPoint(100, -100) << QPoint(700, -900) << QPointF(420, -485) << true;
    // Half a unit further along the normal: (400, -500) + 25.5 * (0.8, 0.6) = (420.4, -484.7).
    // With the row before, this fixes the limit: exactly 25 still hits, anything clearly above it
    // does not.
    QTest::newRow("slanted at 25.5")
        << QPoint(100, -100) << QPoint(700, -900) << QPointF(420.4, -484.7) << false;
    // The box of a level link has no height, so this click can only hit because the box is
    // widened: -500 + 25 = -475 lies just on its edge.
    QTest::newRow("horizontal at 25")
        << QPoint(100, -500) << QPoint(700, -500) << QPointF(400, -475) << true;
    QTest::newRow("horizontal at 25.5")
        << QPoint(100, -500) << QPoint(700, -500) << QPointF(400, -474.5) << false;
    QTest::newRow("vertical at 25")
        << QPoint(500, -100) << QPoint(500, -900) << QPointF(525, -500) << true;
    QTest::newRow("vertical at 25.5")
        << QPoint(500, -100) << QPoint(500, -900) << QPointF(525.5, -500) << false;
    // Only 10 units from the endless line through the link, but 50 past its end at y -900 and so
    // outside the widened box, which stops at -925. Distance to the line alone would wrongly give
    // a hit.
    QTest::newRow("vertical beyond its end")
        << QPoint(500, -100) << QPoint(500, -900) << QPointF(510, -950) << false;
}

void GraphViewEditingTest::rightClickNearALinkOpensTheLinkMenu() {
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QPointF, click);
    QFETCH(bool, linkMenu);
    SGraphViewFixture f;
    f.view.show();
    CNode* from = AddAtView(f, a.x(), a.y());
    CNode* to = AddAtView(f, b.x(), b.y());
    f.test.ComputeDistances();
    // The numbers are facility indices in the order of adding, so the tour has a link between from
    // and to.
    f.test.MakeTour({0, 1});
    // The rule itself, unrounded.
    QCOMPARE(CGraphView::IsLinkHit(from->viewPoint, to->viewPoint, click), linkMenu);
    // The same point now takes the whole way through the view as a device position, so the half
    // unit between hit and miss has to survive the mapping.
    Click(f.view, At(f, click.x(), click.y()), Qt::RightButton);
    QMenu* menu = TakeOpenMenu();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu == f.view.GetLinkMenu(), linkMenu);
    // A miss must open the view menu, not merely some menu other than the link's.
    QCOMPARE(menu == f.view.GetViewMenu(), !linkMenu);
    if (linkMenu) {
        // The click also leaves the two ends of the link in the project, in tour order.
        QCOMPARE(f.test.project.linkFromObject, static_cast<CObject*>(from));
        QCOMPARE(f.test.project.linkToObject, static_cast<CObject*>(to));
    }
}

// One right click has three effects here: it ends the adding mode, selects the facility under the
// mouse and opens that facility's menu. The commands of the menu then work on the selected
// facility.
void GraphViewEditingTest::rightClickOnAFacilityOpensTheFacilityMenu() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    RecordDialogs(f.view, calls);
    CNode* a = AddAtView(f, 300, -300);
    AddAtView(f, 600, -600);
    f.test.project.OnAddFacility(); // a mode the right button ends
    Click(f.view, At(f, 300, -300), Qt::RightButton);
    QMenu* menu = TakeOpenMenu();
    QCOMPARE(menu, f.view.GetFacilityMenu());
    QCOMPARE(f.test.project.selectedObject, static_cast<CObject*>(a));
    QVERIFY(!f.test.project.IsAdding());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"Edit", "Delete"}));
    // The menu's Delete opens the dialog in delete mode on the picked facility.
    f.view.RunPopupCommand(CommandId::kDeleteFacilityPopup);
    // The menu was closed without a choice, so the command was run directly. The recorded facility
    // has to be the one the earlier click selected.
    QCOMPARE(calls.facility.size(), size_t(1));
    QCOMPARE(calls.facility[0].facility, a);
    QCOMPARE(calls.facility[0].mode, int(kFacilityDelete));
    // The command must not leave the delete mode on, or a later click on a facility could be taken
    // as another deletion.
    QVERIFY(!f.test.project.IsDeleting());
    // While an algorithm runs the menu offers Edit only.
    f.test.project.SetIsAlgorithmRunning(true);
    Click(f.view, At(f, 300, -300), Qt::RightButton);
    menu = TakeOpenMenu();
    QCOMPARE(menu, f.view.GetFacilityMenu());
    // The texts compared above fix the order, so action 0 is Edit and action 1 is Delete. The same
    // menu object opens each time, so its actions have to be enabled anew for the state of the
    // project.
    QVERIFY(menu->actions()[0]->isEnabled());
    QVERIFY(!menu->actions()[1]->isEnabled());
    f.test.project.SetIsAlgorithmRunning(false);
}

void GraphViewEditingTest::rightClickOnEmptySpaceWithoutTourOpensTheViewMenu() {
    SGraphViewFixture f;
    f.view.show();
    AddAtView(f, 100, -500);
    AddAtView(f, 700, -500);
    f.test.ComputeDistances();
    f.test.MakeTour({0}, false); // one facility: no link
    // The point halfway between the two facilities, where a link would run if both were in the
    // tour. With only one of them in it there is nothing to hit.
    Click(f.view, At(f, 400, -500), Qt::RightButton);
    QCOMPARE(TakeOpenMenu(), f.view.GetViewMenu());
    // Outside the drawing area, even on a link's line, the view menu too.
    f.test.MakeTour({0, 1});
    // The drawing area ends at view y 0, so y 10 lies in the margin.
    Click(f.view, At(f, 400, 10), Qt::RightButton);
    QCOMPARE(TakeOpenMenu(), f.view.GetViewMenu());
}

// The first Ctrl+right-click stores the from end and waits for the other one. A click on the same
// facility keeps waiting, and a click on a different one opens the dialog and ends the pick. No
// menu opens on the way.
void GraphViewEditingTest::ctrlRightClickPicksTheTwoEndsOfALink() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    RecordDialogs(f.view, calls);
    CNode* a = AddAtView(f, 200, -200);
    CNode* b = AddAtView(f, 800, -800);
    f.test.ComputeDistances();
    Click(f.view, At(f, 200, -200), Qt::RightButton, Qt::ControlModifier);
    QVERIFY(TakeOpenMenu() == nullptr);
    QVERIFY(f.test.project.IsFindingLinkToObject());
    QCOMPARE(f.test.project.linkFromObject, static_cast<CObject*>(a));
    // The same facility again: nothing.
    Click(f.view, At(f, 200, -200), Qt::RightButton, Qt::ControlModifier);
    QVERIFY(calls.distance.empty());
    QVERIFY(f.test.project.IsFindingLinkToObject());
    // Another one: the distance dialog for the pair.
    Click(f.view, At(f, 800, -800), Qt::RightButton, Qt::ControlModifier);
    QCOMPARE(calls.distance.size(), size_t(1));
    QCOMPARE(calls.distance[0].first, a);
    QCOMPARE(calls.distance[0].second, b);
    // The pick is over although the recorder answered false, so it does not depend on the dialog
    // being accepted.
    QVERIFY(!f.test.project.IsFindingLink());
    QVERIFY(TakeOpenMenu() == nullptr);
}

void GraphViewEditingTest::dragClampsTheCopyAtEachEdge_data() {
    QTest::addColumn<QPoint>("target");  // view point dragged to, inside the area
    QTest::addColumn<QPoint>("clamped"); // where the copy stands
    // The drawing area is (0, -1000) to (1000, 0); the symbol size 10.
    QTest::newRow("right") << QPoint(999, -500) << QPoint(989, -500);
    // The copy's centre is held 11 units inside each edge, one more than the symbol size: 0 + 11 =
    // 11 here, 1000 - 11 = 989 on the right, -1000 + 11 = -989 at the top and 0 - 11 = -11 at the
    // bottom.
    QTest::newRow("left") << QPoint(2, -500) << QPoint(11, -500);
    QTest::newRow("top") << QPoint(500, -998) << QPoint(500, -989);
    QTest::newRow("bottom") << QPoint(500, 0) << QPoint(500, -11);
    QTest::newRow("inside") << QPoint(400, -400) << QPoint(400, -400);
}

// The press starts the drag, the moves shift a copy only, and the release writes the new location.
// Clamping concerns the copy alone: in the "right" row it stands at x 989, yet the facility lands
// at 999.
void GraphViewEditingTest::dragClampsTheCopyAtEachEdge() {
    QFETCH(QPoint, target);
    QFETCH(QPoint, clamped);
    SGraphViewFixture f;
    f.view.show();
    CNode* node = AddAtView(f, 500, -500);
    Mouse(f.view, QEvent::MouseButtonPress, At(f, 500, -500), Qt::LeftButton);
    // The cast gives null if the press chose another tool. The pointer is used only up to the
    // release, which ends the drag.
    auto* drag = dynamic_cast<CDragFacilityTool*>(&f.view.GetTool());
    QVERIFY(drag != nullptr);
    QVERIFY(f.view.IsDragging());
    // With the mouse grabbed, moves and the release still reach the view when the pointer has left
    // it.
    QCOMPARE(QWidget::mouseGrabber(), &f.view);
    QCOMPARE(f.view.cursor().shape(), Qt::BlankCursor);
    Mouse(f.view, QEvent::MouseMove, At(f, target.x(), target.y()), Qt::LeftButton);
    QCOMPARE(drag->GetCopy().viewPoint, (SPoint{clamped.x(), clamped.y()}));
    const SRect& box = drag->GetCopy().symbolRect;
    // The left and top sides must lie strictly inside the area, while the right and bottom sides
    // may touch its edge.
    QVERIFY(box.left > 0 && box.right <= 1000 && box.top > -1000 && box.bottom <= 0);
    // The facility itself has not moved yet.
    QCOMPARE(node->viewPoint, (SPoint{500, -500}));
    Mouse(f.view, QEvent::MouseButtonRelease, At(f, target.x(), target.y()), Qt::LeftButton);
    QVERIFY(!f.view.IsDragging());
    // The grab has to be given back, or the view would go on taking mouse input meant for other
    // widgets.
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
    // Moved to the release point.
    QCOMPARE(node->location, CLonLatPoint(target.x(), -target.y()));
    QVERIFY(f.test.project.IsModified());
}

void GraphViewEditingTest::dragMovesTheFacilityAndRepaintsOnlyTheCopy() {
    SGraphViewFixture f;
    f.view.show();
    f.view.ToggleLabels();
    // The fifty run down a diagonal from (20, -20) to (951, -951), since 20 + 19 * 49 = 951. The
    // dragged facility's path at y -300 from x 500 to 700 stays clear of them, so no neighbour's
    // symbol disturbs the colour checks at its ends.
    for (int i = 0; i < 50; ++i)
        AddAtView(f, 20 + 19 * i, -20 - 19 * i);
    CNode* node = AddAtView(f, 500, -300);
    f.test.ComputeDistances();
    const CDoubleMatrix before = f.test.project.distances;
    // Paints the whole view at once, so that there is a finished picture before the drag begins.
    f.view.repaint();
    Mouse(f.view, QEvent::MouseButtonPress, At(f, 500, -300), Qt::LeftButton);
    // Deals with the repaint the press may have asked for. Without this the first step of the loop
    // would also measure that one.
    f.view.RepaintPending();
    for (int step = 1; step <= 10; ++step) {
        Mouse(f.view, QEvent::MouseMove, At(f, 500 + 20 * step, -300), Qt::LeftButton);
        // Painting after each move makes the drawn region checked next belong to this move alone.
        f.view.RepaintPending();
        // Shown again from the kept picture: nothing is drawn anew.
        QVERIFY(f.view.GetLastDrawnRegion().isEmpty());
    }
    Mouse(f.view, QEvent::MouseButtonRelease, At(f, 700, -300), Qt::LeftButton);
    QCOMPARE(node->location, CLonLatPoint(700, 300));
    QCOMPARE(node->viewPoint, (SPoint{700, -300}));
    // The distances stay as they were.
    for (int i = 0; i < f.test.project.GetFacilityCount(); ++i)
        for (int j = 0; j < f.test.project.GetFacilityCount(); ++j)
            QCOMPARE(f.test.project.distances.At(i, j), before.At(i, j));
    // The picture shows the facility at its new place, and none at the old one.
    const QImage image = f.Render();
    const QColor symbol = ToColor(node->color.GetRgb());
    QVERIFY(HasColorNear(image, f.Pixel(700, -300), symbol));
    QVERIFY(!HasColorNear(image, f.Pixel(500, -300), symbol));
}

void GraphViewEditingTest::dragReleasedOutsideOrEscapedMovesNothing() {
    SGraphViewFixture f;
    f.view.show();
    CNode* node = AddAtView(f, 500, -500);
    Mouse(f.view, QEvent::MouseButtonPress, At(f, 500, -500), Qt::LeftButton);
    Mouse(f.view, QEvent::MouseMove, At(f, 600, -500), Qt::LeftButton);
    // The release point decides, not the last move: (600, -500) was inside, but x 1010 is past the
    // right edge at 1000.
    Mouse(f.view, QEvent::MouseButtonRelease, At(f, 1010, -500), Qt::LeftButton);
    QVERIFY(!f.view.IsDragging());
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    QCOMPARE(node->location, CLonLatPoint(500, 500));
    QVERIFY(!f.test.project.IsModified());
    Mouse(f.view, QEvent::MouseButtonPress, At(f, 500, -500), Qt::LeftButton);
    Mouse(f.view, QEvent::MouseMove, At(f, 600, -500), Qt::LeftButton);
    QTest::keyClick(&f.view, Qt::Key_Escape);
    QVERIFY(!f.view.IsDragging());
    // Escape has already ended the drag, so this release, though inside the area, has nothing to
    // put down.
    Mouse(f.view, QEvent::MouseButtonRelease, At(f, 600, -500), Qt::LeftButton);
    QCOMPARE(node->location, CLonLatPoint(500, 500));
    QVERIFY(!f.test.project.IsModified());
}

// Goes to the project directly, without the mouse. x 1001 is one past the world's limit of 1000.
// The refusal shows in two ways, one message to the host and a CUserException, and must leave
// location, symbol box and modified flag as they were.
void GraphViewEditingTest::moveOutsideTheWorldIsRefusedAndTheFacilityStays() {
    SGraphViewFixture f;
    CNode* node = AddAtView(f, 500, -500);
    const SRect rect = node->symbolRect;
    bool refused = false;
    try {
        f.test.project.MoveFacility(*node, CLonLatPoint(1001, 500));
    } catch (const CUserException&) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(f.test.host.errors.size(), size_t(1));
    QVERIFY(QString::fromStdString(f.test.host.errors[0]).contains("outside the world limits"));
    QCOMPARE(node->location, CLonLatPoint(500, 500));
    QCOMPARE(node->symbolRect, rect);
    QVERIFY(!f.test.project.IsModified());
}

void GraphViewEditingTest::addingPlacesAFacilityWhereTheUserClicks() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    RecordDialogs(f.view, calls);
    AddAtView(f, 100, -100);
    f.test.ComputeDistances();
    f.test.project.OnAddFacility();
    // In the margin outside the drawing area: nothing, adding goes on.
    Click(f.view, At(f, 500, 10));
    QVERIFY(calls.facility.empty());
    QVERIFY(f.test.project.IsAdding());
    Click(f.view, At(f, 300, -400));
    QCOMPARE(calls.facility.size(), size_t(1));
    QCOMPARE(calls.facility[0].mode, int(kFacilityAdd));
    QVERIFY(!f.test.project.IsAdding());
    QCOMPARE(f.test.project.GetFacilityCount(), 2);
    const CNode* added = f.test.project.facilities[1];
    QCOMPARE(added->location, CLonLatPoint(300, 400));
    // The recorder changes nothing on the node, so label, colour and shape are those the project
    // gave the new facility by itself.
    QCOMPARE(added->label, std::string("2"));
    QCOMPARE(added->color, CPRGB::FromPaletteIndex(4));
    QCOMPARE(added->shape, 0);
    QCOMPARE(f.test.project.FindFacility("2"), added);
    // Its distances are there.
    QCOMPARE(f.test.project.distances.GetRows(), 2);
    // ComputeDistances ran when there was one facility only, so this entry comes from the adding
    // itself.
    QVERIFY(f.test.project.distances.At(0, 1) > 0);
    QVERIFY(f.test.project.IsModified());
    // Adding has ended: a further click drags nothing and adds nothing.
    Click(f.view, At(f, 600, -600));
    QCOMPARE(f.test.project.GetFacilityCount(), 2);
}

void GraphViewEditingTest::addingCancelledLeavesTheProjectAlone() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    calls.answer = false;
    RecordDialogs(f.view, calls);
    AddAtView(f, 100, -100);
    f.test.ComputeDistances();
    // Cleared after the setup, so that the flag at the end tells only what the cancelled click
    // did.
    f.test.project.SetModifiedFlag(false);
    f.test.project.OnAddFacility();
    Click(f.view, At(f, 300, -400));
    // The dialog did open and was refused. The new facility must then leave no trace in the list,
    // the label map or the distance matrix.
    QCOMPARE(calls.facility.size(), size_t(1));
    QCOMPARE(f.test.project.GetFacilityCount(), 1);
    QCOMPARE(f.test.project.labelMap.size(), size_t(1));
    QCOMPARE(f.test.project.distances.GetRows(), 1);
    QVERIFY(!f.test.project.IsAdding());
    QVERIFY(!f.test.project.IsModified());
}

void GraphViewEditingTest::editFacilityPicksAFacilityForTheDialog() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    RecordDialogs(f.view, calls);
    AddAtView(f, 200, -200);
    CNode* b = AddAtView(f, 600, -600);
    f.test.project.OnEditFacility();
    Click(f.view, At(f, 400, -400)); // no facility: nothing
    QVERIFY(calls.facility.empty());
    // Three units off the centre in both directions, which still counts as on the symbol.
    Click(f.view, At(f, 603, -597));
    QCOMPARE(calls.facility.size(), size_t(1));
    QCOMPARE(calls.facility[0].facility, b);
    QCOMPARE(calls.facility[0].mode, int(kFacilityEdit));
    QVERIFY(!f.test.project.IsFindingNode());
    QVERIFY(!f.test.project.IsEditing());
    // Delete after it opens in delete mode, Esc gives a pick up.
    f.test.project.OnDeleteFacility();
    Click(f.view, At(f, 600, -600));
    QCOMPARE(calls.facility.back().mode, int(kFacilityDelete));
    f.test.project.OnEditFacility();
    QTest::keyClick(&f.view, Qt::Key_Escape);
    QVERIFY(!f.test.project.IsFindingNode());
    Click(f.view, At(f, 600, -600));
    // Still two calls, the edit and the delete: the click after Escape opened nothing.
    QCOMPARE(calls.facility.size(), size_t(2));
}

void GraphViewEditingTest::distancePicksTwoFacilitiesWithTheLeftButton() {
    SGraphViewFixture f;
    f.view.show();
    SDialogCalls calls;
    RecordDialogs(f.view, calls);
    CNode* a = AddAtView(f, 200, -200);
    CNode* b = AddAtView(f, 600, -600);
    f.test.ComputeDistances();
    // Starts the same pick of two ends that Ctrl+right-click starts, but with left clicks and
    // before either end is known.
    f.test.project.OnDistance();
    Click(f.view, At(f, 200, -200));
    Click(f.view, At(f, 200, -200)); // the first end again is passed over
    QVERIFY(calls.distance.empty());
    Click(f.view, At(f, 600, -600));
    QCOMPARE(calls.distance.size(), size_t(1));
    QCOMPARE(calls.distance[0].first, a);
    QCOMPARE(calls.distance[0].second, b);
    QVERIFY(!f.test.project.IsFindingLink());
}

void GraphViewEditingTest::manualBuildByClicks_data() {
    QTest::addColumn<QList<int>>("clicks"); // facility indices; -1 is Esc
    QTest::addColumn<QList<int>>("tour");   // the current tour afterwards
    QTest::addColumn<bool>("finished");
    QTest::newRow("A-B-C-A") << QList<int>{0, 1, 2, 0} << QList<int>{0, 1, 2} << true;
    // Escape closes the tour just as a click on the first facility does.
    QTest::newRow("A-B-C-Esc") << QList<int>{0, 1, 2, -1} << QList<int>{0, 1, 2} << true;
    // A click on the facility added last takes it back. Here it is the first one too, and taking
    // back wins over closing, so the tour is empty and the build goes on.
    QTest::newRow("A-A") << QList<int>{0, 0} << QList<int>{} << false;
    // After the start is taken back, the next click sets a new one, so the tour begins with B.
    QTest::newRow("A-A-B-C") << QList<int>{0, 0, 1, 2} << QList<int>{1, 2} << false;
    QTest::newRow("A-B-B") << QList<int>{0, 1, 1} << QList<int>{0} << false;
    // B is neither the first nor the last of A-B-C, so clicking it neither closes the tour nor
    // takes anything back.
    QTest::newRow("A-B-C-B passes over B")
        << QList<int>{0, 1, 2, 1} << QList<int>{0, 1, 2} << false;
}

void GraphViewEditingTest::manualBuildByClicks() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, tour);
    QFETCH(bool, finished);
    SGraphViewFixture f;
    f.view.show();
    const QPoint places[] = {{200, -200}, {800, -200}, {500, -800}};
    for (const QPoint& place : places)
        AddAtView(f, place.x(), place.y());
    f.test.ComputeDistances();
    // At the detailed level the build pauses at every step, which the next test covers.
    f.test.project.SetReportLevel(CReportLevel::kSummary);
    f.test.project.OnManualBuild();
    // Called by hand because the cursor is checked before any mouse event has reached the view.
    f.view.SyncToolWithProject();
    QCOMPARE(f.view.cursor().shape(), Qt::UpArrowCursor);
    for (int click : clicks) {
        if (click < 0)
            QTest::keyClick(&f.view, Qt::Key_Escape);
        else
            Click(f.view, At(f, places[click].x(), places[click].y()));
    }
    const std::vector<int> order(tour.begin(), tour.end());
    QCOMPARE(f.test.TourOrder(), order);
    QCOMPARE(f.test.project.isBuildingManually, !finished);
    QCOMPARE(f.test.project.IsAlgorithmRunning(), !finished);
    const CDoubleMatrix& d = f.test.project.distances;
    if (finished) {
        QVERIFY(f.test.project.GetCurrentTour()->closed);
        QCOMPARE(f.test.project.currentRun.tourFacilityCount, 3);
        // The length includes the way back from the last facility to the first, d(2, 0), as the
        // tour is closed.
        QCOMPARE(f.test.project.currentRun.distance, d.At(0, 1) + d.At(1, 2) + d.At(2, 0));
        QCOMPARE(f.test.project.algoStats.size(), size_t(1));
        QCOMPARE(f.test.project.algoStats[0]->iterations, 1L);
        QCOMPARE(f.test.project.algoStats[0]->count, 0L);
        QCOMPARE(f.view.cursor().shape(), Qt::ArrowCursor);
    } else {
        QVERIFY(f.test.project.algoStats.empty());
        // Abort ends the build from here, with a tour or without one.
        f.test.project.OnAbort();
        QVERIFY(!f.test.project.isBuildingManually);
        QVERIFY(!f.test.project.HasTour());
        // With the build aborted, a click on a facility must not start a new tour.
        Click(f.view, At(f, 200, -200));
        QVERIFY(!f.test.project.HasTour());
    }
}

void GraphViewEditingTest::manualBuildPausesAtTheDetailedLevel() {
    SGraphViewFixture f;
    f.view.show();
    AddAtView(f, 200, -200);
    AddAtView(f, 800, -200);
    f.test.ComputeDistances();
    f.test.project.SetReportLevel(CReportLevel::kDetailed);
    f.test.project.OnManualBuild();
    Click(f.view, At(f, 200, -200));
    Click(f.view, At(f, 800, -200));
    Click(f.view, At(f, 200, -200));
    // One pause per step: start, append, finish.
    QCOMPARE(f.test.host.pauses, 3);
    // A-B-A is enough to finish: a click on the first facility closes the tour as soon as one
    // other follows it.
    QVERIFY(!f.test.project.isBuildingManually);
    QCOMPARE(f.test.project.algoStats.size(), size_t(1));
}

// Makes the main function, with the application object that widgets and pop-ups need. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GraphViewEditingTest)
#include "GraphViewEditingTest.moc"
