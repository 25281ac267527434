// Undo and redo in the program: the Edit menu's entries name the step, Ctrl+Z and Ctrl+Y
// take it back and do it again, and the saved state is the clean one.
#include "UiFixture.h"
#include "model/ChangeJournal.h"
#include "ui/GraphView.h"
#include "ui/ProjectHistory.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace CommandId;

namespace {
// Drives the main window by commands, keys and mouse, then checks which steps the undo history
// keeps, how they are named and when undoing is refused. Tours are reduced to lists of node
// indices, so the state after an undo can be compared by value with one noted earlier. Each test
// builds its own fixture and so starts with its own window and project. Menu texts and enabled
// flags are read only after UpdateCommandStates has refreshed them, which the key helper does
// itself.
QString Example(const char* name) {
    return QStringLiteral(ROVAN_EXAMPLES_DIR "/") + QString::fromUtf8(name);
}

// Copies indices rather than node pointers, so a snapshot keeps its value while later commands
// change the project's tours. A tour without nodes still gives an empty entry, so the number of
// tours is compared too.
std::vector<std::vector<int>> Tours(const CRovanDoc& project) {
    std::vector<std::vector<int>> tours;
    for (const auto& tour : project.tours) {
        std::vector<int> order;
        for (const CNode* node : tour->ToVector())
            order.push_back(node->index);
        tours.push_back(order);
    }
    return tours;
}

// The files these tests open and save go into a recent-file list of their own: the other
// test programs, running beside them, read theirs.
struct SUndoFixture : SUiFixture {
    // The base constructor has already set its own application name and shown the window; this
    // name replaces it from here on, before a test opens or saves a file.
    SUndoFixture() { QApplication::setApplicationName(QStringLiteral("RovanUndoTests")); }
    // Runs before the base destructor, while the application name is still this program's, so the
    // default QSettings object removes this list and no other.
    ~SUndoFixture() { QSettings().remove(QStringLiteral("RecentFiles")); }
};

// The key goes where the user's would: to the focused widget of the active main window.
void Press(SUndoFixture& f, Qt::Key key) {
    // With no focused widget the frame itself gets the key.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : f.frame.get(), key, Qt::ControlModifier);
    f.frame->UpdateCommandStates();
}
} // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void runThenUndoGivesBackTheToursAndTheMenuNamesTheStep();
    void savedStateIsTheCleanOne();
    void parameterEditedAfterSavingKeepsTheModifiedMark();
    void changeWithoutCommandIsOneStepAfterItsEvent();
    void moveAfterMoveOfOneDragIsOneStep();
    void noUndoWhileAnAlgorithmRuns();
    void noUndoWhileAFacilityIsDragged();
    void openedProjectStartsWithAnEmptyHistory();
};

void UndoTest::runThenUndoGivesBackTheToursAndTheMenuNamesTheStep() {
    SUndoFixture f;
    CRovanDoc* project = f.MakeProject(12);
    f.frame->activateWindow();
    // Shortcuts are matched against the active window, so the key presses below need the
    // activation to have finished.
    QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
    f.frame->UpdateCommandStates();
    QCOMPARE(f.Action(kUndo)->text(), QStringLiteral("&Undo"));
    QVERIFY(!f.Action(kUndo)->isEnabled());
    f.frame->GetCommands().ExecuteCommand(kSweep);
    const auto sweep = Tours(*project);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    const auto nearest = Tours(*project);
    // If both algorithms gave the same tours, the comparisons below could not tell one step from
    // the other.
    QVERIFY(sweep != nearest);
    f.frame->UpdateCommandStates();
    QCOMPARE(f.Action(kUndo)->text(), QStringLiteral("&Undo Nearest Neighbor"));
    QVERIFY(f.Action(kUndo)->isEnabled());
    QVERIFY(!f.Action(kRedo)->isEnabled());

    Press(f, Qt::Key_Z);
    QVERIFY(Tours(*project) == sweep);
    QCOMPARE(f.Action(kUndo)->text(), QStringLiteral("&Undo Sweep"));
    QCOMPARE(f.Action(kRedo)->text(), QStringLiteral("&Redo Nearest Neighbor"));
    Press(f, Qt::Key_Z);
    // The second undo goes back before the first run, when the project had no tour at all.
    QVERIFY(project->tours.empty());
    QVERIFY(!f.Action(kUndo)->isEnabled());
    Press(f, Qt::Key_Y);
    Press(f, Qt::Key_Y);
    QVERIFY(Tours(*project) == nearest);
    // The statistics rows stay a log of every run.
    QCOMPARE(project->algoStats.size(), size_t(2));
}

// Three states are walked through: as opened, after Random (saved) and after Sweep. Undo from
// Sweep reaches the saved state and is clean; a further undo reaches the opened state, which was
// clean once but now differs from the file.
void UndoTest::savedStateIsTheCleanOne() {
    SUndoFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    CRovanDoc* project = f.frame->GetProject();
    QVERIFY(!project->IsModified());
    f.frame->GetCommands().ExecuteCommand(kRandom);
    QVERIFY(project->IsModified());
    QTemporaryDir folder;
    QVERIFY(f.frame->SaveProjectAs(folder.filePath(QStringLiteral("saved.rovan"))));
    QVERIFY(!project->IsModified());
    f.frame->GetCommands().ExecuteCommand(kSweep);
    QVERIFY(project->IsModified());

    CProjectHistory& history = *f.frame->GetHistory();
    QVERIFY(history.Undo());
    QVERIFY2(!project->IsModified(), "back at the saved state");
    QVERIFY(history.Undo());
    QVERIFY(project->IsModified());
    QVERIFY(history.Redo());
    QVERIFY(!project->IsModified());
    f.frame->UpdateCommandStates();
    QVERIFY(!f.frame->isWindowModified());
}

void UndoTest::parameterEditedAfterSavingKeepsTheModifiedMark() {
    SUndoFixture f;
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    CRovanDoc* project = f.frame->GetProject();
    // Gives the history one step, so that the test can later leave the saved position and come
    // back to it.
    f.frame->GetCommands().ExecuteCommand(kRandom);
    QTemporaryDir folder;
    QVERIFY(f.frame->SaveProjectAs(folder.filePath(QStringLiteral("saved.rovan"))));
    // The report level is no step of the history: no state of it is the saved one now.
    f.frame->GetCommands().ExecuteCommand(kReportLevelDetailed);
    QVERIFY(project->IsModified());
    CProjectHistory& history = *f.frame->GetHistory();
    QVERIFY(history.Undo());
    // The history stands again where the file was saved, but the report level still differs from
    // the file, so the position alone must not clear the mark.
    QVERIFY(history.Redo());
    QVERIFY(project->IsModified());
}

void UndoTest::changeWithoutCommandIsOneStepAfterItsEvent() {
    SUndoFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CNode* third = project->facilities[2];
    const CLonLatPoint was = third->location;
    // As a drag does: the move, then the event loop.
    third->SetLocation(*project, 10, 20);
    // The move was made outside any command, so its step is expected only once the pending events
    // have been handled.
    QCoreApplication::processEvents();
    f.frame->UpdateCommandStates();
    QCOMPARE(f.Action(kUndo)->text(),
             QStringLiteral("&Undo Move Facility ") + QString::fromStdString(third->label));
    f.frame->GetCommands().ExecuteCommand(kUndo);
    // The same node pointer is read after the undo: the move is taken back on the existing
    // facility.
    QCOMPARE(third->location, was);
}

void UndoTest::moveAfterMoveOfOneDragIsOneStep() {
    SUndoFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CNode* first = project->facilities[0];
    const CLonLatPoint was = first->location;
    QWidget* window = f.frame.get();
    // The press only holds the button down, as in a drag; the facility itself is moved by the
    // direct calls below.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(400, 300));
    for (int x : {100, 120, 140}) {
        first->SetLocation(*project, x, 50);
        // Lets the event loop run between the moves, so three separate steps would show up if they
        // were not joined.
        QTest::qWait(60);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(440, 300));
    QTest::qWait(120);
    QCOMPARE(f.frame->GetHistory()->GetStack().count(), 1);
    QVERIFY(f.frame->GetHistory()->Undo());
    // One undo goes back to the place before the first move, not to the one before the last at x =
    // 120.
    QCOMPARE(first->location, was);
}

void UndoTest::noUndoWhileAnAlgorithmRuns() {
    SUndoFixture f;
    CRovanDoc* project = f.MakeProject(8);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    // The command above has returned, so the flag is set by hand to imitate a run in progress.
    project->SetIsAlgorithmRunning(true);
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kUndo)->isEnabled());
    // The history refuses by itself too, not just through the greyed menu entry; the tour checked
    // next shows that nothing was taken back.
    QVERIFY(!f.frame->GetHistory()->Undo());
    QVERIFY(project->HasTour());
    project->SetIsAlgorithmRunning(false);
    f.frame->UpdateCommandStates();
    QVERIFY(f.Action(kUndo)->isEnabled());
}

// Undo in the middle of a drag (Ctrl+Z) would take the dragged facility's addition back, and the
// release would then move a facility outside the project behind the history's back.
void UndoTest::noUndoWhileAFacilityIsDragged() {
    SUndoFixture f;
    CRovanDoc* project = f.MakeProject(5);
    CChildFrame* tour = f.Child(EViewKind::kGraph);
    QVERIFY(tour != nullptr);
    CGraphView* view = tour->GetGraphView();
    {
        // The scope names the step and ends with the block, so the addition is a step of its own
        // before the drag begins.
        const CChangeStepScope step(*project, "Add Facility");
        project->AddRandomFacilities(1, 9);
    }
    CNode* added = project->facilities.back();
    // The facility's view position is mapped to widget pixels so that the press lands on it.
    const QPoint at = view->GetMapping().ToDevice(added->viewPoint).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(20, 10));
    QVERIFY(!f.frame->GetHistory()->Undo());
    // Five made by the fixture and the added one: the refused undo left it in place.
    QCOMPARE(project->GetFacilityCount(), 6);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(20, 10));
    QTest::qWait(120);
    QCOMPARE(f.frame->GetHistory()->UndoName(),
             QStringLiteral("Move Facility ") + QString::fromStdString(added->label));
    // The first undo takes back the move, the second the addition, which brings the count from 6
    // to 5.
    QVERIFY(f.frame->GetHistory()->Undo());
    QVERIFY(f.frame->GetHistory()->Undo());
    QCOMPARE(project->GetFacilityCount(), 5);
}

void UndoTest::openedProjectStartsWithAnEmptyHistory() {
    SUndoFixture f;
    f.MakeProject(8);
    // Puts a step into the history of the first project, so an empty history after opening shows
    // that the old steps did not carry over.
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    f.script.defaultAnswer = 0; // do not save the test project
    QVERIFY(f.frame->OpenProject(Example("planar.rovan")));
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kUndo)->isEnabled());
    QVERIFY(!f.frame->GetHistory()->CanUndo());
    QVERIFY(!f.frame->GetProject()->IsModified());
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
