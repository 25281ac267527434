// The main window: its two menu bars built from the command table, the toolbar, the
// enabling rules on real menus and toolbar buttons, windows and recent files.
#include "UiFixture.h"
#include "ui/GraphView.h"
#include "ui/NotesView.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace CommandId;

namespace {
// Gives the titles as stored, with the & that marks the access key, so expected lists must contain
// it too.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

// Walks down one menu level for each part of the path: "&Algorithms/&Build" finds "&Algorithms" on
// the bar and then "&Build" among its entries. The parts must match the stored texts, & included.
// The result is null as soon as one part is missing; an entry without a submenu doesn't count as a
// match.
QMenu* FindMenu(QMenuBar* bar, const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    QList<QAction*> level = bar->actions();
    QMenu* menu = nullptr;
    for (const QString& part : parts) {
        // Cleared at each level, so that a missing part gives null and not the menu of the level
        // above.
        menu = nullptr;
        for (QAction* action : level)
            if (action->text() == part && action->menu() != nullptr)
                menu = action->menu();
        if (menu == nullptr)
            return nullptr;
        level = menu->actions();
    }
    return menu;
}

// The visible entries of a menu, a separator as "-".
QStringList EntryTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The enabled state as a user meets it: the menu is about to drop down and the toolbar
// button, where there is one, shows the same.
bool EnabledInMenu(SUiFixture& f, int id) {
    // The id must be one from the command table, as the result is used without a check.
    const SCommandInfo* command = FindCommand(id);
    QMenu* menu = FindMenu(f.frame->menuBar(), QString::fromUtf8(command->menu));
    if (menu == nullptr)
        return false;
    // The signal is what Qt sends just before a menu drops down. Emitting it brings the entries up
    // to date without opening a popup, which would need a user to close it.
    emit menu->aboutToShow();
    QAction* action = f.Action(id);
    // An entry that is missing from the menu its table row names counts as not enabled.
    if (!menu->actions().contains(action))
        return false;
    // widgetForAction gives null for a command without a toolbar button; the menu entry alone
    // decides then.
    if (QWidget* button = f.frame->GetCommands().GetToolBar()->widgetForAction(action))
        if (button->isEnabled() != action->isEnabled())
            return !action->isEnabled(); // a disagreement fails the comparison either way
    return action->isEnabled();
}
} // namespace

// Each test builds its own SUiFixture, so windows, project and scripted answers don't carry over
// from one to the next. Command states are not read straight after a change: a test first lets
// them be updated, through UpdateCommandStates or through a menu's aboutToShow, and then looks at
// the actions.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheNoProjectMenu();
    void noProjectWindowAndHelpMenusLeaveOutContextHelpAndTheWindowCommands();
    void projectMenusCarryTheTableTexts();
    void toolBarFollowsTheOrderWithToolTips();
    void enablingRules_data();
    void enablingRules();
    void whileRunningOnlyAbortAmongRunCommands();
    void zoomIsGreyedInNotesAndStatisticsViews();
    void windowCommandsOpenViewsOfTheSameProject();
    void tilingSharesTheAreaBetweenWindowsNotMinimised_data();
    void tilingSharesTheAreaBetweenWindowsNotMinimised();
    void closingTheLastWindowClosesTheProject();
    void closingTheLastWindowOfAModifiedProjectAsks();
    void modifiedProjectAsksBeforeClosing();
    void recentFilesKeepEightNewestFirst();
    void idleTextAndIndicatorsInTheStatusBar();
};

void MainFrameTest::startsWithTheNoProjectMenu() {
    SUiFixture f;
    QCOMPARE(
        MenuTitles(f.frame->menuBar()),
        QStringList({QStringLiteral("&File"), QStringLiteral("&Window"), QStringLiteral("&Help")}));
    QVERIFY(f.frame->GetChildren().empty());
    QMenu* file = FindMenu(f.frame->menuBar(), QStringLiteral("&File"));
    QStringList texts;
    // Hidden entries are left out, so the list below is what a user would see in the menu.
    for (QAction* action : file->actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts,
             QStringList({"&New", "&Open...", "-", "&Import...", "-", "Output &Log...",
                          "Clo&se Log", "-", "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
    // The states below are read after this, as they are refreshed when the menu is about to show.
    emit file->aboutToShow();
    QVERIFY(f.Action(kNew)->isEnabled());
    QVERIFY(f.Action(kOpen)->isEnabled());
    QVERIFY(!f.Action(kCloseLog)->isEnabled()); // no log open
    // Save and Nearest Neighbor are not in the menus shown here, but their actions exist all the
    // same and must be disabled, or their shortcuts could still reach them.
    QVERIFY(!f.Action(kSave)->isEnabled());
    QVERIFY(!f.Action(kNearestNeighbor)->isEnabled());
}

// Context-sensitive help works without a project (toolbar, Shift+F1) but is not on the
// short Help menu; the Window menu there has only the two bars.
void MainFrameTest::noProjectWindowAndHelpMenusLeaveOutContextHelpAndTheWindowCommands() {
    SUiFixture f;
    QCOMPARE(EntryTexts(FindMenu(f.frame->menuBar(), QStringLiteral("&Window"))),
             QStringList({"&Toolbar", "&Status Bar"}));
    QCOMPARE(EntryTexts(FindMenu(f.frame->menuBar(), QStringLiteral("&Help"))),
             QStringList({"&Help Topics", "-", "&About Rovan..."}));
    // Neither command is in a menu here, so no aboutToShow would refresh them; the update is
    // called directly.
    f.frame->GetCommands().UpdateCommandStates();
    QVERIFY(f.Action(kContextHelp)->isEnabled());
    QVERIFY(!f.Action(kNewTourWindow)->isEnabled());
}

// Goes through the command table and checks that each command with a menu path, other than the
// recent file one, stands in that menu with the text, shortcut and status text of its row. A row
// added to the table is therefore checked without a change here.
void MainFrameTest::projectMenusCarryTheTableTexts() {
    SUiFixture f;
    f.MakeProject(5);
    QVERIFY(f.frame->GetCommands().IsProjectMenuShown());
    QCOMPARE(MenuTitles(f.frame->menuBar()),
             QStringList({"&File", "&Edit", "&Algorithms", "&View", "&Window", "&Help"}));
    for (const SCommandInfo& command : GetCommandTable()) {
        // A command with an empty menu path has no menu to be looked up in. Recent file entries
        // can show a file name, such as "&1 p5.rovan", in place of a table text.
        if (*command.menu == '\0' || command.id == kRecentFile)
            continue;
        QMenu* menu = FindMenu(f.frame->menuBar(), QString::fromUtf8(command.menu));
        QVERIFY2(menu != nullptr, command.menu);
        QAction* action = f.Action(command.id);
        QVERIFY2(menu->actions().contains(action), command.text);
        QCOMPARE(action->text(), QString::fromUtf8(command.text));
        // Entries without a table shortcut may have one of the accelerator table (Shift+F1).
        if (*command.shortcut != '\0')
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromUtf8(command.shortcut)));
        // A prompt can hold a second part after a line break. Only the part before the break
        // belongs in the status bar; a prompt without a break is taken whole.
        const QString prompt = QString::fromUtf8(command.prompt);
        QCOMPARE(action->statusTip(), prompt.section(QLatin1Char('\n'), 0, 0));
    }
    // Quad and Convex Hull stand in both Build and Lower Bounds.
    QVERIFY(FindMenu(f.frame->menuBar(), "&Algorithms/&Lower Bounds")
                ->actions()
                .contains(f.Action(kQuad)));
    // The same action object stands in both menus, so its enabled state can't differ between them.
    QVERIFY(
        FindMenu(f.frame->menuBar(), "&Algorithms/&Build")->actions().contains(f.Action(kQuad)));
}

void MainFrameTest::toolBarFollowsTheOrderWithToolTips() {
    SUiFixture f;
    QStringList tips;
    // A separator becomes "|", and the joined string lets one comparison cover order, grouping and
    // tool tips together.
    for (QAction* action : f.frame->GetCommands().GetToolBar()->actions())
        tips << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    QCOMPARE(tips.join(QLatin1Char(',')),
             QStringLiteral("New,Open,Save,Properties,|,Copy,Print Preview,Print,|,Labels,"
                            "Link Distances,Grid,Map,|,Report Level Database,Report Level Summary,"
                            "Report Level Standard,Report Level Detailed,Report Level Debug,|,"
                            "Evaluate,Optimal Insertion,Neighbour Lists,Lin-Kernighan,Annealing,|,"
                            "Redraw,|,Abort,|,Zoom,Zoom Previous,Zoom Original,|,"
                            "Tile Vertically,Tile Horizontally,|,About,Help Topics,Help"));
}

// Each row gives a number of facilities, the facilities on the current tour, a command and whether
// it should be enabled. The tour holds indices into the project's facilities, so each index must
// be below the row's number of facilities.
void MainFrameTest::enablingRules_data() {
    QTest::addColumn<int>("facilities");
    QTest::addColumn<QList<int>>("tour"); // facility indices of the current tour
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("enabled");
    // An empty list means that the project gets no tour at all, not a tour without facilities.
    const QList<int> none;
    const QList<int> two{0, 1};
    const QList<int> four{0, 1, 2, 3};
    const QList<int> all{0, 1, 2, 3, 4, 5};
    QTest::newRow("nearest neighbor, one facility") << 1 << none << int(kNearestNeighbor) << false;
    QTest::newRow("nearest neighbor, two facilities") << 2 << none << int(kNearestNeighbor) << true;
    QTest::newRow("edit facility, none") << 0 << none << int(kEditFacilityByLabel) << false;
    QTest::newRow("delete all, some") << 3 << none << int(kDeleteAllFacilities) << true;
    QTest::newRow("delete tour without tour") << 6 << none << int(kDeleteTour) << false;
    QTest::newRow("delete tour with tour") << 6 << two << int(kDeleteTour) << true;
    // Insertion needs a tour and something left to insert. Of six facilities, a tour of two leaves
    // four, so it is enabled; a tour of all six leaves none, and without a tour there is nothing
    // to insert into.
    QTest::newRow("insertion, partial tour") << 6 << two << int(kCheapestInsertion) << true;
    QTest::newRow("insertion, full tour") << 6 << all << int(kCheapestInsertion) << false;
    QTest::newRow("insertion, no tour") << 6 << none << int(kFarthestInsertion) << false;
    // A tour alone is not enough for the exchange commands: with the same six facilities, four on
    // the tour enable 2-opt and two don't.
    QTest::newRow("2-opt, four on tour") << 6 << four << int(kTwoExchange) << true;
    QTest::newRow("2-opt, two on tour") << 6 << two << int(kTwoExchange) << false;
    QTest::newRow("chain-opt, four on tour") << 6 << four << int(kChainExchange) << true;
    QTest::newRow("penalties, two on tour") << 6 << two << int(kDisplayInsertionPenalties) << false;
    QTest::newRow("evaluate with tour") << 6 << all << int(kEvaluate) << true;
    QTest::newRow("evaluate without tour") << 6 << none << int(kEvaluate) << false;
    QTest::newRow("optimal insertion on a partial tour")
        << 6 << two << int(kOptimalInsertion) << true;
    QTest::newRow("branch and bound with facilities")
        << 6 << none << int(kAssignmentBranchAndBound) << true;
    QTest::newRow("send without a mail composer") << 6 << none << int(kSend) << false;
    QTest::newRow("mappoint without service") << 6 << none << int(kMapPointTour) << false;
    QTest::newRow("abort while idle") << 6 << none << int(kAbort) << false;
    QTest::newRow("add random while idle") << 0 << none << int(kAddRandomFacilities) << true;
    QTest::newRow("manual build, six facilities") << 6 << none << int(kManual) << true;
    QTest::newRow("all distances opens its grid") << 6 << none << int(kAllDistances) << true;
    QTest::newRow("save") << 2 << none << int(kSave) << true;
    QTest::newRow("new stats window") << 2 << none << int(kNewStatisticsWindow) << true;
}

void MainFrameTest::enablingRules() {
    QFETCH(int, facilities);
    QFETCH(QList<int>, tour);
    QFETCH(int, command);
    QFETCH(bool, enabled);
    // Send follows the desktop's mail composer: the row above is the desktop without one.
    const QByteArray path = qgetenv("PATH");
    // PATH is changed before the fixture is built and put back right after, so the program's start
    // finds no mail composer while the rest of the test, and the rows that follow, run with the
    // real value.
    if (command == kSend)
        qputenv("PATH", QByteArray("/nonexistent"));
    SUiFixture f;
    qputenv("PATH", path);
    CRovanDoc* project = f.MakeProject(facilities);
    if (!tour.isEmpty()) {
        // Builds the tour by hand in the order of the row's indices and closes it after the last
        // one. The indices refer to the facilities MakeProject has just made, so the project must
        // come first.
        auto made = std::make_unique<CTour>();
        for (int i : tour)
            made->Append(project->facilities[static_cast<size_t>(i)], true);
        made->Close();
        // The project takes over the tour and made is empty afterwards; the returned pointer is
        // the one to use from here on.
        CTour* t = project->AddTour(std::move(made));
        // No algorithm has run, so the count in the current run is set from the tour by hand to
        // make the two agree.
        project->currentRun.tourFacilityCount = t->facilityCount;
    }
    const SCommandInfo* info = FindCommand(command);
    // For a command without a menu path EnabledInMenu would find no menu and return false whatever
    // the state, so such a command is updated and read directly.
    if (*info->menu != '\0') {
        QCOMPARE(EnabledInMenu(f, command), enabled);
    } else {
        f.frame->UpdateCommandStates();
        QCOMPARE(f.Action(command)->isEnabled(), enabled);
    }
}

void MainFrameTest::whileRunningOnlyAbortAmongRunCommands() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(8);
    // Only the flag is set and no algorithm works in the background, so the states stay put while
    // they are checked.
    project->SetIsAlgorithmRunning(true);
    f.frame->UpdateCommandStates();
    for (const SCommandInfo& command : GetCommandTable()) {
        const QString menu = QString::fromUtf8(command.menu);
        // The prefix also takes in the submenus, such as "&Algorithms/&Build", while the Edit menu
        // is compared as a whole. Copy is left out because it only reads the project, and it is
        // expected to be enabled further down.
        const bool runOrEdit = menu.startsWith(QStringLiteral("&Algorithms")) ||
                               (menu == QStringLiteral("&Edit") && command.id != kCopy);
        if (runOrEdit)
            QVERIFY2(!f.Action(command.id)->isEnabled(), command.text);
    }
    QVERIFY(f.Action(kAbort)->isEnabled());
    // The button is used without a null check; Abort has one on the toolbar, as the tool bar test
    // confirms.
    QVERIFY(f.frame->GetCommands().GetToolBar()->widgetForAction(f.Action(kAbort))->isEnabled());
    // The project must stay while the algorithm works on it.
    for (int id : {kNew, kOpen, kClose, kSave, kImport, kExit, kReportLevelDebug})
        QVERIFY(!f.Action(id)->isEnabled());
    // Looking at the project stays possible.
    for (int id : {kCopy, kRedraw, kNewStatisticsWindow, kTileVertically})
        QVERIFY(f.Action(id)->isEnabled());
    // Clearing the flag must turn the rules round again: Abort goes off, and Nearest Neighbor
    // comes back because eight facilities are more than the two it needs.
    project->SetIsAlgorithmRunning(false);
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kAbort)->isEnabled());
    QVERIFY(f.Action(kNearestNeighbor)->isEnabled());
}

void MainFrameTest::zoomIsGreyedInNotesAndStatisticsViews() {
    SUiFixture f;
    f.MakeProject(4);
    // The graph view comes last on purpose of the check after the loop: it is still the active
    // view when the labels command is executed there.
    for (EViewKind kind : {EViewKind::kNotes, EViewKind::kStatistics, EViewKind::kGraph}) {
        f.frame->GetMdiArea()->setActiveSubWindow(f.Child(kind));
        // The expected value is worked out from the kind: false for notes and statistics, true for
        // the graph. Redraw and Copy must be enabled for all three.
        QCOMPARE(EnabledInMenu(f, kZoom), kind == EViewKind::kGraph);
        QCOMPARE(EnabledInMenu(f, kFacilityLabels), kind == EViewKind::kGraph);
        QVERIFY(EnabledInMenu(f, kRedraw));
        QVERIFY(EnabledInMenu(f, kCopy));
    }
    // The checked state follows the active graph view's switch.
    f.frame->GetCommands().ExecuteCommand(kFacilityLabels);
    QVERIFY(f.Child(EViewKind::kGraph)->GetGraphView()->LabelsShown());
    QVERIFY(f.Action(kFacilityLabels)->isChecked());
}

void MainFrameTest::windowCommandsOpenViewsOfTheSameProject() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(4);
    // A new project opens with three windows: tour, statistics and notes.
    QCOMPARE(f.frame->GetChildren().size(), size_t(3));
    // With the notes window active, a tour window can only come from the command itself and not
    // from the kind of the active view.
    f.frame->GetMdiArea()->setActiveSubWindow(f.Child(EViewKind::kNotes));
    f.frame->GetCommands().ExecuteCommand(kNewTourWindow);
    QCOMPARE(f.frame->GetChildren().size(), size_t(4));
    // New windows are added at the end of the list, so back() is the one just opened.
    CChildFrame* opened = f.frame->GetChildren().back();
    QCOMPARE(opened->GetKind(), EViewKind::kGraph);
    QCOMPARE(opened->GetProject(), project);
    QCOMPARE(opened->windowTitle(), QStringLiteral("Tour"));
    f.frame->GetCommands().ExecuteCommand(kNewStatisticsWindow);
    QCOMPARE(f.frame->GetChildren().back()->windowTitle(), QStringLiteral("Algorithm Statistics"));
    f.frame->GetCommands().ExecuteCommand(kNewNotesWindow);
    QCOMPARE(f.frame->GetChildren().back()->windowTitle(), QStringLiteral("Project Notes"));
    // windowTitle() returns the "[*]" placeholder as it was set, whether or not the project is
    // modified; Qt replaces it only in the caption on screen.
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Rovan - Test Project[*]"));
}

void MainFrameTest::tilingSharesTheAreaBetweenWindowsNotMinimised_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("Tile Vertically") << int(kTileVertically) << true;
    QTest::newRow("Tile Horizontally") << int(kTileHorizontally) << false;
}

// One of the three windows is minimised, so the area is shared by the other two: the tour window
// gets the left or upper half, the statistics window the right or lower one.
void MainFrameTest::tilingSharesTheAreaBetweenWindowsNotMinimised() {
    QFETCH(int, command);
    QFETCH(bool, sideBySide);
    SUiFixture f;
    f.MakeProject(4);
    f.Child(EViewKind::kNotes)->showMinimized();
    f.frame->GetCommands().ExecuteCommand(command);
    // The viewport is measured after the command, so the expected halves come from the area as it
    // is once the windows are tiled.
    const QSize area = f.frame->GetMdiArea()->viewport()->size();
    // The division rounds down. For an area of 801 by 600, tiling side by side gives two windows
    // 400 wide, at x = 0 and x = 400, and one column of pixels stays free; tiling one above the
    // other gives two of 801 by 300.
    const int half = (sideBySide ? area.width() : area.height()) / 2;
    const QRect first =
        sideBySide ? QRect(0, 0, half, area.height()) : QRect(0, 0, area.width(), half);
    const QRect second =
        sideBySide ? QRect(half, 0, half, area.height()) : QRect(0, half, area.width(), half);
    QCOMPARE(f.Child(EViewKind::kGraph)->geometry(), first);
    QCOMPARE(f.Child(EViewKind::kStatistics)->geometry(), second);
    // Tiling must leave the minimised window as it is and not restore it to give it a share.
    QVERIFY(f.Child(EViewKind::kNotes)->isMinimized());
}

void MainFrameTest::closingTheLastWindowClosesTheProject() {
    SUiFixture f;
    // A project without changes can close without a question, so no answer has to be scripted.
    f.MakeProject(4)->SetModifiedFlag(false);
    // Closing a window takes it out of the list, so the front is fetched anew on each turn. A
    // window that refuses to close ends the test here and doesn't keep the loop going.
    while (!f.frame->GetChildren().empty())
        QVERIFY(f.frame->GetChildren().front()->close());
    QVERIFY(f.frame->GetProject() == nullptr);
    // The project must be gone from the application object as well as from the main window.
    QVERIFY(f.host.GetDocument() == nullptr);
    QVERIFY(!f.frame->GetCommands().IsProjectMenuShown());
    // Three titles are left: File, Window and Help, the bar the program starts with.
    QCOMPARE(MenuTitles(f.frame->menuBar()).size(), 3);
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("Rovan"));
}

void MainFrameTest::closingTheLastWindowOfAModifiedProjectAsks() {
    SUiFixture f;
    f.MakeProject(4); // modified by the random facilities
    // Only the last window asks.
    QVERIFY(f.frame->GetChildren().front()->close());
    // Two of the three windows are closed now, and no question may have been asked, since one
    // window still shows the project.
    QVERIFY(f.frame->GetChildren().front()->close());
    QVERIFY(f.script.questions.empty());
    CChildFrame* last = f.frame->GetChildren().front();
    f.script.answers = {-1}; // Cancel keeps the window and the project
    // close() returns false when the window refuses. The window then still exists, so last can be
    // used again for the second try.
    QVERIFY(!last->close());
    QCOMPARE(f.script.questions.back(), std::string("Save changes to Test Project?"));
    QCOMPARE(f.frame->GetChildren().size(), size_t(1));
    QVERIFY(f.frame->GetProject() != nullptr);
    QVERIFY(f.frame->GetCommands().IsProjectMenuShown());
    f.script.answers = {0}; // No closes without saving
    // From here on last is not used any more, as the closed window may be deleted.
    QVERIFY(last->close());
    QVERIFY(f.frame->GetProject() == nullptr);
    QVERIFY(f.frame->GetChildren().empty());
}

void MainFrameTest::modifiedProjectAsksBeforeClosing() {
    SUiFixture f;
    f.MakeProject(4);        // modified by the random facilities
    f.script.answers = {-1}; // Cancel keeps it
    // The command returns normally even when the user cancels, so the refusal shows only in the
    // project still being there.
    f.frame->GetCommands().ExecuteCommand(kClose);
    QVERIFY(f.frame->GetProject() != nullptr);
    QCOMPARE(f.script.questions.back(), std::string("Save changes to Test Project?"));
    // Exit asks the same way; Cancel keeps the program open.
    f.script.answers = {-1};
    // Closing the main window is how the program is left; false means that the close was turned
    // down.
    QVERIFY(!f.frame->close());
    QVERIFY(f.frame->isVisible());
    // One question came from Close and one from Exit. A count of two also shows that neither of
    // them asked twice.
    QCOMPARE(f.script.questions.size(), size_t(2));
    f.script.answers = {0}; // No closes without saving
    f.frame->GetCommands().ExecuteCommand(kClose);
    QVERIFY(f.frame->GetProject() == nullptr);
}

void MainFrameTest::recentFilesKeepEightNewestFirst() {
    SUiFixture f;
    // The key is removed before the files are added, so that a list stored earlier has no part in
    // the result.
    QSettings().remove(QStringLiteral("RecentFiles"));
    for (int i = 1; i <= 10; ++i)
        f.frame->GetRecentFileList().Add(QStringLiteral("/data/p%1.rovan").arg(i));
    // Adding p1 to p10 leaves the eight newest, p10 down to p3. Adding p5 once more moves it to
    // the front and must not list it twice or push another file out: p5, p10, p9, p8, p7, p6, p4,
    // p3.
    f.frame->GetRecentFileList().Add(QStringLiteral("/data/p5.rovan"));
    const QStringList files = f.frame->GetRecentFileList().GetFiles();
    QCOMPARE(files.size(), 8);
    QCOMPARE(files.front(), QStringLiteral("/data/p5.rovan"));
    QCOMPARE(files.at(1), QStringLiteral("/data/p10.rovan"));
    QCOMPARE(files.count(QStringLiteral("/data/p5.rovan")), 1);
    QMenu* file = FindMenu(f.frame->menuBar(), QStringLiteral("&File"));
    QStringList shown;
    // An entry for a recent file carries the full path as its data, which tells it apart from the
    // other entries of the menu; its text has only the number and the file name.
    for (QAction* action : file->actions())
        if (action->isVisible() && action->data().toString().startsWith(QStringLiteral("/data/")))
            shown << action->text();
    QCOMPARE(shown.size(), 8);
    QCOMPARE(shown.front(), QStringLiteral("&1 p5.rovan"));
    // Removes the made-up paths again, so that they don't turn up in the list of a later test.
    QSettings().remove(QStringLiteral("RecentFiles"));
}

void MainFrameTest::idleTextAndIndicatorsInTheStatusBar() {
    SUiFixture f;
    // The label is looked up by its object name, which must therefore stay "IdleText"; the
    // indicators below are found by name in the same way.
    auto* idle = f.frame->statusBar()->findChild<QLabel*>(QStringLiteral("IdleText"));
    QVERIFY(idle != nullptr);
    QCOMPARE(idle->text(), QStringLiteral("For Help, press F1"));
    for (const char* name : {"CAP", "NUM", "SCRL"})
        QVERIFY(f.frame->statusBar()->findChild<QLabel*>(QString::fromLatin1(name)) != nullptr);
    // The message ends in a line break, as written for the log, and the status bar must show it
    // without one.
    f.host.WriteExecutionMessage("Executing Nearest Neighbor algorithm\n");
    QCOMPARE(f.frame->statusBar()->currentMessage(),
             QStringLiteral("Executing Nearest Neighbor algorithm"));
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
