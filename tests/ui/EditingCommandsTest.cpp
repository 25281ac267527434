// The editing commands in the main window: their menu entries are enabled by their rules,
// they put the graph view into its mouse mode, the pop-up menus' commands go through the
// command router to the real dialogs, "&Edges" answers Ctrl+Shift+E, and the manual build
// runs from the menu to its statistics row or its Abort.
#include "UiFixture.h"

#include "ui/DistanceDialogs.h"
#include "ui/FacilityDialogs.h"
#include "ui/GraphView.h"
#include "ui/GraphViewTool.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace CommandId;

namespace {
// Both events go through sendEvent, so the view's handlers have run by the time this returns. If
// the click opens a modal dialog, the call does not return until that dialog closes.
void Click(QWidget& widget, const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    // The last button argument is the state after the event: the press lists its button as held,
    // the release lists none.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The graph child is dereferenced unchecked, so MakeProject must have run on the fixture first.
CGraphView& Graph(SUiFixture& f) {
    return *f.Child(EViewKind::kGraph)->GetGraphView();
}

// The window point of a facility that is the first under its own centre.
QPointF PointOf(CGraphView& view, const CNode& node) {
    return view.GetMapping().ToDevice(node.viewPoint);
}

// Facilities that a click on their centre picks (no earlier one covers it).
std::vector<CNode*> Clickable(CGraphView& view, const CRovanDoc& project) {
    // The result keeps project order, so the tests can index it. The first facility has no earlier
    // one to cover it.
    std::vector<CNode*> nodes;
    for (CNode* node : project.facilities)
        if (view.FindFacilityAt(node->viewPoint) == node)
            nodes.push_back(node);
    return nodes;
}

// Wide enough for the title bar to write its caption whole: the title in the bold face of
// title bars, beside the icon and three buttons.
bool ShowsWholeCaption(const QWidget& dialog) {
    QFont bold = dialog.font();
    bold.setBold(true);
    // The icon and the three buttons are each taken to be as wide as the bar is high: with a 24
    // pixel bar, 96 pixels are added to the caption's width.
    const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    return dialog.width() >= QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * bar;
}

// Runs body on the modal dialog that the next step opens.
void OnModalDialog(std::function<void(QDialog&)> body, bool& seen) {
    // Call this before the step that opens the dialog. That step blocks in the dialog's own event
    // loop, and the zero timer fires there. The body is copied but seen is held by reference, so
    // seen must outlive the timer. The body has to close the dialog, or the opening step never
    // returns.
    QTimer::singleShot(0, [body, &seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Set before the body runs, because a failed QCOMPARE inside the body returns from it
        // early. With no modal dialog seen stays false, and the caller's QVERIFY reports it.
        seen = true;
        body(*dialog);
    });
}
} // namespace

// Every slot builds its own SUiFixture, so no project, view or mouse mode carries over from one
// test to the next.
class EditingCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void editingCommandsFollowTheirRules();
    void addFacilityFromTheMenuAddsWhereTheUserClicks();
    void facilityMenuEditGoesThroughTheRouterToTheDialog();
    void byLabelCommandsOpenTheSelectDialog();
    void edgesAnswersItsShortcut();
    void manualBuildFromTheMenu();
    void smallDialogsShowTheirWholeCaption();
};

void EditingCommandsTest::editingCommandsFollowTheirRules() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(6);
    // The actions' enabled states are refreshed by this call, so it is repeated after the running
    // flag changes and before the actions are read again.
    f.frame->UpdateCommandStates();
    const int commands[] = {kAddFacility,    kEditFacility,          kEditFacilityByLabel,
                            kDeleteFacility, kDeleteFacilityByLabel, kDistance,
                            kManual,         kAddRandomFacilities,   kEdges};
    for (int id : commands)
        QVERIFY2(f.Action(id)->isEnabled(), FindCommand(id)->text);
    // Only the flag is raised; no algorithm has to run for the rules to see a busy project.
    project->SetIsAlgorithmRunning(true);
    f.frame->UpdateCommandStates();
    for (int id : commands)
        if (id != kEdges)
            QVERIFY2(!f.Action(id)->isEnabled(), FindCommand(id)->text);
    // The pop-up commands differ while an algorithm runs: a facility can still be opened for
    // editing, but not deleted, and a link cannot be edited.
    QVERIFY(f.Action(kEditFacilityPopup)->isEnabled());
    QVERIFY(!f.Action(kDeleteFacilityPopup)->isEnabled());
    QVERIFY(!f.Action(kEditLinkPopup)->isEnabled());
    project->SetIsAlgorithmRunning(false);
}

void EditingCommandsTest::addFacilityFromTheMenuAddsWhereTheUserClicks() {
    SUiFixture f;
    // An empty project makes the defaults predictable: the first facility gets label "1" and name
    // "N1".
    CRovanDoc* project = f.MakeProject(0);
    CGraphView& view = Graph(f);
    // The command only switches the view's tool and cursor. The dialog comes later, from the
    // click, so the dialog handler is set up after this line.
    f.frame->GetCommands().ExecuteCommand(kAddFacility);
    QCOMPARE(view.GetTool().GetKind(), CGraphViewTool::EKind::kAdd);
    QCOMPARE(view.cursor().shape(), Qt::CrossCursor);
    bool seen = false;
    OnModalDialog(
        [](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Facility"));
            dialog.accept();
        },
        seen);
    const SRect& limits = project->GetLogicalViewLimits();
    // The centre of the logical limits is inside them whichever way the axes run; the mapping then
    // turns it into a window point for the click.
    const SPoint middle{(limits.left + limits.right) / 2, (limits.top + limits.bottom) / 2};
    Click(view, view.GetMapping().ToDevice(middle));
    QVERIFY(seen);
    QCOMPARE(project->GetFacilityCount(), 1);
    QCOMPARE(project->facilities[0]->label, std::string("1"));
    QCOMPARE(project->facilities[0]->name, std::string("N1"));
    // Add mode lasts for one facility: once the dialog is accepted, the flag is down and the
    // pointer tool is back.
    QVERIFY(!project->IsAdding());
    QCOMPARE(view.GetTool().GetKind(), CGraphViewTool::EKind::kPointer);
}

void EditingCommandsTest::facilityMenuEditGoesThroughTheRouterToTheDialog() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CGraphView& view = Graph(f);
    CNode* node = Clickable(view, *project).front();
    Click(view, PointOf(view, *node), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The right click has returned with the menu still open, so the menu does not block and can be
    // compared and closed here.
    QCOMPARE(menu, view.GetFacilityMenu());
    menu->close();
    bool seen = false;
    bool editing = false;
    OnModalDialog(
        [&editing, project](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Node"));
            // The editing flag is up only while the dialog is open, so it is copied out here and
            // checked after the dialog has closed.
            editing = project->IsEditing();
            dialog.findChild<QLineEdit*>(QStringLiteral("name"))->setText("Renamed");
            dialog.accept();
        },
        seen);
    // The entry is taken by position, so the edit command has to stay first in the facility menu.
    menu->actions()[0]->trigger();
    QVERIFY(seen);
    QVERIFY(editing);
    QVERIFY(!project->IsEditing());
    QCOMPARE(node->name, std::string("Renamed"));
}

void EditingCommandsTest::byLabelCommandsOpenTheSelectDialog() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    for (auto [id, caption] : {std::pair{kEditFacilityByLabel, "Select a Facility to Edit"},
                               std::pair{kDeleteFacilityByLabel, "Select a Facility to Delete"}}) {
        bool seen = false;
        QString title;
        OnModalDialog(
            [&title](QDialog& dialog) {
                title = dialog.windowTitle();
                dialog.reject();
            },
            seen);
        f.frame->GetCommands().ExecuteCommand(id);
        QVERIFY(seen);
        QCOMPARE(title, QString::fromLatin1(caption));
        // Cancelling must clear both flags, since the select dialog takes its caption from them; a
        // leftover one could give the second pass the wrong caption.
        QVERIFY(!project->IsEditing() && !project->IsDeleting());
    }
}

void EditingCommandsTest::edgesAnswersItsShortcut() {
    SUiFixture f;
    f.MakeProject(4);
    CGraphView& view = Graph(f);
    QVERIFY(view.EdgesShown());
    QApplication::setActiveWindow(f.frame.get());
    // Qt matches a shortcut only in the active window, so the key is not sent until the frame is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!view.EdgesShown());
    // The check mark follows the view only after the states are refreshed.
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kEdges)->isChecked());
    // The view menu's entry toggles the same switch.
    QMenu* menu = view.GetViewMenu();
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Edges"))
            action->trigger();
    QVERIFY(view.EdgesShown());
}

void EditingCommandsTest::manualBuildFromTheMenu() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    CGraphView& view = Graph(f);
    const std::vector<CNode*> nodes = Clickable(view, *project);
    // The clicks below use indexes 0 to 2, so fewer than three pickable facilities must stop the
    // test here.
    QVERIFY(nodes.size() >= 3);
    f.frame->GetCommands().ExecuteCommand(kManual);
    QVERIFY(project->isBuildingManually);
    QCOMPARE(view.GetTool().GetKind(), CGraphViewTool::EKind::kManualBuild);
    // Clicking the first facility again closes the tour and ends the build: 0, 1, 2, 0 gives three
    // facilities, not four, and one statistics row.
    for (int i : {0, 1, 2, 0})
        Click(view, PointOf(view, *nodes[static_cast<size_t>(i)]));
    QVERIFY(!project->isBuildingManually);
    QCOMPARE(project->GetCurrentTour()->facilityCount, 3);
    QVERIFY(project->GetCurrentTour()->closed);
    QCOMPARE(project->algoStats.size(), size_t(1));
    // Again, and Abort after two clicks.
    f.frame->GetCommands().ExecuteCommand(kManual);
    Click(view, PointOf(view, *nodes[0]));
    Click(view, PointOf(view, *nodes[1]));
    f.frame->GetCommands().ExecuteCommand(kAbort);
    QVERIFY(!project->isBuildingManually);
    QVERIFY(!project->IsAlgorithmRunning());
    // Still the single row of the finished build: an aborted one adds none.
    QCOMPARE(project->algoStats.size(), size_t(1));
    Click(view, PointOf(view, *nodes[2])); // a plain click again: a drag that ends at once
    QVERIFY(!project->isBuildingManually);
}

// The add-random dialog's caption is longer than its fields, and the edit-distance
// dialog's grows with the labels of the link's ends.
void EditingCommandsTest::smallDialogsShowTheirWholeCaption() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(2);
    bool seen = false;
    QString title;
    bool whole = false;
    OnModalDialog(
        [&title, &whole](QDialog& dialog) {
            title = dialog.windowTitle();
            // Measured inside the handler, while the dialog is on screen with its final width.
            whole = ShowsWholeCaption(dialog);
            dialog.reject();
        },
        seen);
    f.frame->GetCommands().ExecuteCommand(kAddRandomFacilities);
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Add Randomly Located Facilities"));
    QVERIFY(whole);
    // The labels are set before the dialog is built, because its caption is made from them.
    project->facilities[0]->label = "Harbour12";
    project->facilities[1]->label = "Station34";
    CEditDistance distance(*project, 0, 1, 5.0, f.frame.get());
    distance.show();
    // This dialog is shown without blocking, so the test waits until it is exposed before reading
    // its width.
    QVERIFY(QTest::qWaitForWindowExposed(&distance));
    QVERIFY(ShowsWholeCaption(distance));
}

QTEST_MAIN(EditingCommandsTest)
#include "EditingCommandsTest.moc"
