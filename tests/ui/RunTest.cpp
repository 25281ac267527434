// Algorithm runs inside the program: progress report windows, the Abort button while a
// run works on the user-interface thread, the pause of the debug level.
#include "UiFixture.h"
#include "framework/Exceptions.h"
#include "model/ProgressReportText.h"
#include "ui/ElapsedTimeLabel.h"
#include "ui/ProgressReportWindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <thread>

using namespace CommandId;

namespace {
// Reads the expected text from the model at the moment of the call, so a test has to call it again
// after changing the project; a list kept from before a change would compare stale values.
QStringList ModelLines(EProgressReport kind, const CRovanDoc& project) {
    QStringList lines;
    for (const std::string& line : GetProgressReportText(kind, project).lines)
        lines << QString::fromStdString(line);
    return lines;
}
// Gives one data row for each report kind, named after its caption so that a failure shows which
// window is meant. The kind travels as an int, which spares the enum a registration with Qt's meta
// types.
void AddReportKindRows() {
    QTest::addColumn<int>("kind");
    // The cast relies on the kinds being numbered from 0 to kProgressReportCount - 1 without gaps.
    for (int kind = 0; kind < kProgressReportCount; ++kind)
        QTest::newRow(GetProgressReportLayout(static_cast<EProgressReport>(kind)).caption.c_str())
            << kind;
}

// A project of six facilities with the report of one kind shown on it.
struct SShownReport {
    // The project has to exist before the report is requested: without a project window the
    // request ends in an error and no window opens. In that case window stays null, which is why
    // the tests check it before using it.
    explicit SShownReport(int kind) : report(static_cast<EProgressReport>(kind)) {
        project = f.MakeProject(6);
        f.host.ShowProgressReport(report);
        window = f.frame->GetReportWindows().GetReport(report);
    }
    // The tests unpack this struct with a structured binding, which goes by the order of
    // declaration, so a member added or moved here has to be matched there. The two pointers own
    // nothing and lean on the fixture, which is declared first and therefore destroyed last.
    SUiFixture f;
    EProgressReport report;
    CRovanDoc* project = nullptr;
    CProgressReportWindow* window = nullptr;
};

// The window's rectangle on the screen, with its title bar.
QRect ScreenRect(const QWidget& window) {
    // Global coordinates put a report window and a view inside the frame on one scale; positions
    // relative to their parents could not be tested for overlap.
    return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
}

// A run that goes on until it is stopped, with a tour of one facility and one report open.
void RunEndlessly(SUiFixture& f, CRovanDoc& project, EProgressReport report) {
    // Guard catches the exception that ends the run, so the call returns normally to the test. The
    // loop has no exit of its own: it is left when CheckAlgorithmContinuation throws, after an
    // abort or at the time limit. A caller therefore has to arrange one of the two beforehand.
    f.frame->GetCommands().Guard([&] {
        project.RunAlgorithm("Endless Test Loop", {report}, [&](CRunContext&) -> SRunResult {
            auto tour = std::make_unique<CTour>();
            tour->Append(project.facilities[0], true);
            project.AddTour(std::move(tour));
            for (;;) {
                // The short sleep keeps the loop from using up the processor, while the check
                // still comes round about every millisecond, so timers and clicks are served
                // promptly.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                project.CheckAlgorithmContinuation();
            }
        });
    });
}
} // namespace

// Each test builds its own SUiFixture, directly or through SShownReport, so no project, window or
// recorded message carries over to the next. Qt Test calls the slot ending in _data first and then
// runs the slot of the same name once for each row.
class RunTest : public QObject {
    Q_OBJECT
private slots:
    void reportWindowsShowTheModelLines_data();
    void reportWindowsShowTheModelLines();
    void reportWindowsFitTheirCaptionAndLines_data();
    void reportWindowsFitTheirCaptionAndLines();
    void reportsLeaveTheGraphAndTheStatisticsInView_data();
    void reportsLeaveTheGraphAndTheStatisticsInView();
    void reportsCloseBeforeTheTimeLimitMessage();
    void noReportStaysOpenAfterAnyRun();
    void statusBarShowsTheElapsedTimeWhileARunGoesOn();
    void reportWithoutProjectWindowFails();
    void runAtStandardLevelClosesItsReport();
    void abortButtonStopsARunningAlgorithm();
    void debugLevelPausesAtEachStep();
    void abortAtThePauseEndsTheRun();
    void pauseEndsOnContinueAndOnAbortFromAnywhere_data();
    void pauseEndsOnContinueAndOnAbortFromAnywhere();
    void exceptionsInCommandsBecomeMessages();
};

void RunTest::reportWindowsShowTheModelLines_data() {
    AddReportKindRows();
}

// Compares the window with the model twice, for a fresh project and after its report values have
// changed, and then checks that closing removes the window from the lookup.
void RunTest::reportWindowsShowTheModelLines() {
    QFETCH(int, kind);
    SShownReport shown(kind);
    auto& [f, report, project, window] = shown;
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(),
             QString::fromStdString(GetProgressReportLayout(report).caption));
    // The lines are compared in order and in number, not just for their presence.
    QCOMPARE(window->GetLineTexts(), ModelLines(report, *project));
    // No run has filled in any facility yet, so the text is expected to say None somewhere; the
    // three kinds named here are exempt from that.
    QVERIFY(window->GetLineTexts().join(QString()).contains(QStringLiteral("None")) ||
            report == kReportTourBuild || report == kReportOneTreeBound ||
            report == kReportExactSearch);
    // A refresh shows the values of that moment.
    project->reportFacilityA = project->facilities[1];
    project->reportFacilityB = project->facilities[2];
    // Two of the four entries stay null, so one refresh covers both a field that is set and one
    // that is not.
    project->reportFields = {project->facilities[3], project->facilities[4], nullptr, nullptr};
    project->currentRun.distance = 4321.125;
    f.host.RefreshProgressReport(report);
    QCOMPARE(window->GetLineTexts(), ModelLines(report, *project));
    f.host.CloseProgressReport(report);
    QVERIFY(f.frame->GetReportWindows().GetReport(report) == nullptr);
}

void RunTest::reportWindowsFitTheirCaptionAndLines_data() {
    AddReportKindRows();
}

// Measures the text with the fonts in use and compares it with the room the window gives, first
// for the caption and then for each line, with short and with long values.
void RunTest::reportWindowsFitTheirCaptionAndLines() {
    QFETCH(int, kind);
    SShownReport shown(kind);
    auto& [f, report, project, window] = shown;
    QVERIFY(window != nullptr);
    // The caption in the bold face window managers use, beside an icon and three buttons
    // as high as a title bar.
    QFont bold = window->font();
    // The title bar is not drawn with the window's own font settings, so a bold copy of the font
    // is measured instead.
    bold.setBold(true);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int caption = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    // The icon and the three buttons count as four squares of the title bar's height. With a
    // caption of 150 pixels and a title bar of 30, the window has to be at least 150 + 4 * 30 =
    // 270 pixels wide.
    QVERIFY2(window->width() >= caption + 4 * titleBar,
             qPrintable(
                 QStringLiteral("%1 wide for a caption of %2").arg(window->width()).arg(caption)));
    // Every line is whole, before and after the values grow long.
    const auto checkLines = [&] {
        // A failing check macro returns from this lambda alone: the test is marked as failed, but
        // the code after checkLines() still runs.
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        // The window may hold one label per line and no other; a further label, even a decorative
        // one, would break this count.
        QCOMPARE(labels.size(),
                 static_cast<qsizetype>(GetProgressReportText(report, *project).lines.size()));
        for (const QLabel* label : labels) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(label->width() >= needed, qPrintable(label->text()));
            // QRect::right() is the last pixel inside, x + width - 1, so the strict comparison is
            // exact: a label from 0 with a width of 100 ends at 99 and still fits a window 100
            // wide.
            QVERIFY2(label->geometry().right() < window->width() &&
                         label->geometry().bottom() < window->height() && label->height() > 0,
                     qPrintable(label->text()));
        }
    };
    checkLines();
    for (CNode* node : project->facilities)
        node->label = "LONGLABEL";
    project->reportFacilityA = project->facilities[0];
    project->reportFacilityB = project->facilities[1];
    // With all four fields and both facilities set, the long labels reach the places that showed
    // None before. This uses facilities 0 to 5, the whole of the six that SShownReport makes.
    project->reportFields = {project->facilities[2], project->facilities[3], project->facilities[4],
                             project->facilities[5]};
    project->currentRun.distance = 123456789.25;
    project->currentRun.stepDistance = 98765432.5;
    project->currentRun.exchangeCount = project->currentRun.moveCount = 1234567;
    // The refresh has to come before the second check, since it brings the long values into the
    // labels that are measured.
    f.host.RefreshProgressReport(report);
    checkLines();
}

// Each row lists the reports that are open together, in the order they are opened. The order
// matters, because a later window has to find room beside the earlier ones.
void RunTest::reportsLeaveTheGraphAndTheStatisticsInView_data() {
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("2-Opt") << QList<int>{kReportTwoExchange};
    QTest::newRow("3-Opt") << QList<int>{kReportThreeExchange, kReportTwoExchange};
    QTest::newRow("1-Tree") << QList<int>{kReportAddNode, kReportOneTreeBound};
    QTest::newRow("Convex Hull") << QList<int>{kReportAddNode, kReportInsertNode,
                                               kReportRemoveNode};
}

// Opens the reports of a row one after another, notes where each one lands, and then tests the
// rectangles against the two views and against each other.
void RunTest::reportsLeaveTheGraphAndTheStatisticsInView() {
    QFETCH(QList<int>, kinds);
    SUiFixture f;
    f.frame->setGeometry(0, 0, 800, 800); // the whole of the test screen
    f.MakeProject(6);
    // Pending resize and layout events have to be handled first; otherwise the views would be
    // measured before they take up their places in the resized frame.
    QCoreApplication::processEvents();
    std::vector<QRect> shown;
    for (int kind : kinds) {
        f.host.ShowProgressReport(static_cast<EProgressReport>(kind));
        shown.push_back(
            ScreenRect(*f.frame->GetReportWindows().GetReport(static_cast<EProgressReport>(kind))));
    }
    // Just these two views have to stay uncovered; a report may lie over the others.
    for (EViewKind kept : {EViewKind::kGraph, EViewKind::kStatistics}) {
        const QRect view = ScreenRect(*f.Child(kept));
        // Touching is allowed: a report whose last column is 399 does not intersect a view that
        // starts at 400.
        for (const QRect& report : shown)
            QVERIFY2(!report.intersects(view),
                     qPrintable(QStringLiteral("report at %1,%2 %3x%4 over %5")
                                    .arg(report.x())
                                    .arg(report.y())
                                    .arg(report.width())
                                    .arg(report.height())
                                    .arg(f.Child(kept)->windowTitle())));
    }
    // Starting at i + 1 takes each pair once: three reports give 0-1, 0-2 and 1-2, and a single
    // report gives none.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            QVERIFY(!shown[i].intersects(shown[j]));
}

void RunTest::reportsCloseBeforeTheTimeLimitMessage() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(10);
    project->SetReportLevel(CReportLevel::kStandard);
    // The time limit, and not a press of Abort, has to end this run, so it is set low. The result
    // of Set is checked because a refused value would leave the longer limit in force.
    QVERIFY(project->timeLimitParam.Set(1.0));
    // The real message box, answered by the user once it shows.
    f.host.SetScript(nullptr);
    QString message;
    // Starts as true so that the test also fails if the message box does not appear.
    bool reportOpenAtMessage = true;
    QTimer watch;
    // RunEndlessly does not return while the box is open, so the box has to be answered from a
    // timer, which goes on firing inside the box's own event loop.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            // The state of the report is read while the box is still open; after accept() it would
            // no longer tell which of the two went first.
            reportOpenAtMessage = f.frame->GetReportWindows().GetReport(kReportAddNode) != nullptr;
            box->accept();
        }
    });
    // The timer repeats because the moment of the message is not known; ticks without a message
    // box do nothing.
    watch.start(20);
    RunEndlessly(f, *project, kReportAddNode);
    watch.stop();
    QVERIFY2(message.contains(QStringLiteral("time limit")), qPrintable(message));
    QVERIFY(!reportOpenAtMessage);
    QVERIFY(f.frame->GetReportWindows().GetReport(kReportAddNode) == nullptr);
}

// Every algorithm command without a dialog runs, the insertions from the quad tour; only
// the commands named here are left out, so a refused command fails.
void RunTest::noReportStaysOpenAfterAnyRun() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(12);
    project->SetReportLevel(CReportLevel::kStandard);
    // The all-algorithms run and the manual build have tests of their own; the route
    // planner's tour is never enabled here.
    const std::set<int> leftOut = {kAllAlgorithms, kManual, kMapPointTour};
    for (const SCommandInfo& command : GetCommandTable()) {
        // rfind with position 0 tests for a prefix, so submenus count as well:
        // "&Algorithms/&Insert" passes just like "&Algorithms".
        const bool algorithm = std::string(command.menu).rfind("&Algorithms", 0) == 0;
        // Table entries without a function to run are passed over, as are the commands left out
        // above.
        if (!algorithm || command.run == nullptr || leftOut.count(command.id) == 1)
            continue;
        // The quad tour is built again before each insertion, because the command before it has
        // left a tour of its own.
        if (std::string(command.menu) == "&Algorithms/&Insert")
            f.frame->GetCommands().ExecuteCommand(kQuad);
        // The check stands directly before the call because a command's state depends on the
        // project as the earlier commands left it. The order of the table is thus part of what is
        // tested.
        QVERIFY2(IsCommandEnabled(command, *project), command.text);
        f.frame->GetCommands().ExecuteCommand(command.id);
        // Looks for all kinds, not just the one the command is known to show, so a stray second
        // report is found too.
        for (int kind = 0; kind < kProgressReportCount; ++kind)
            QVERIFY2(f.frame->GetReportWindows().GetReport(static_cast<EProgressReport>(kind)) ==
                         nullptr,
                     command.text);
    }
}

void RunTest::statusBarShowsTheElapsedTimeWhileARunGoesOn() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(10);
    // The label is found by its object name, so renaming it in the program makes the next check
    // fail.
    auto* elapsed = f.frame->statusBar()->findChild<QLabel*>(QStringLiteral("ElapsedTime"));
    QVERIFY(elapsed != nullptr);
    QVERIFY(!elapsed->isVisible());
    // The values are noted during the run and compared afterwards, because the label disappears
    // once the run is over.
    QString during;
    bool shownDuring = false;
    // At 1300 ms the run is more than one and less than two seconds old, which leaves room for
    // delays on both sides of the expected 0:01.
    QTimer::singleShot(1300, this, [&] {
        shownDuring = elapsed->isVisible();
        during = elapsed->text();
        f.frame->GetCommands().ExecuteCommand(kAbort);
    });
    RunEndlessly(f, *project, kReportAddNode);
    QVERIFY(shownDuring);
    QCOMPARE(during, QStringLiteral("Elapsed 0:01"));
    // The clock goes at its next tick after the run.
    QTRY_VERIFY_WITH_TIMEOUT(!elapsed->isVisible(), 1000);
    // 3 * 3600 + 4 * 60 + 5.9 is 11045.9 seconds. The fraction is dropped, not rounded up to 06,
    // and minutes after an hour are padded to two digits, while the hours are left out of a
    // shorter time such as 0:01.
    QCOMPARE(CElapsedTimeLabel::FormatElapsed(3 * 3600 + 4 * 60 + 5.9),
             QStringLiteral("Elapsed 3:04:05"));
}

// No project is made here, so the report has nothing to belong to. The request must not throw into
// the caller; it ends as an error message and opens no window.
void RunTest::reportWithoutProjectWindowFails() {
    SUiFixture f;
    f.host.ShowProgressReport(kReportAddNode);
    QVERIFY(f.frame->GetReportWindows().GetReport(kReportAddNode) == nullptr);
    QCOMPARE(f.script.errors.back(), std::string("Command failed."));
}

void RunTest::runAtStandardLevelClosesItsReport() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(30);
    project->SetReportLevel(CReportLevel::kStandard);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    // A missing report alone would also fit a command that was refused. The recorded statistics
    // and the tour of 30 facilities show that the run went through.
    QCOMPARE(project->algoStats.size(), size_t(1));
    QVERIFY(f.frame->GetReportWindows().GetReport(kReportAddNode) == nullptr);
    QCOMPARE(project->currentRun.tourFacilityCount, 30);
}

void RunTest::abortButtonStopsARunningAlgorithm() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(10);
    project->SetReportLevel(CReportLevel::kStandard);
    // The three flags start with the opposite of what is expected, so the test also fails if the
    // timer does not fire during the run.
    bool abortWasEnabled = false;
    bool nearestNeighborWasEnabled = true;
    bool reportWasShown = false;
    // The user presses the Abort button on the toolbar while the run is busy.
    QTimer::singleShot(60, this, [&] {
        abortWasEnabled = f.Action(kAbort)->isEnabled();
        nearestNeighborWasEnabled = f.Action(kNearestNeighbor)->isEnabled();
        reportWasShown = f.frame->GetReportWindows().GetReport(kReportAddNode) != nullptr;
        // The click goes to the button the toolbar made for the action, so the path from the mouse
        // to the command is tested as well, which a call of ExecuteCommand would leave out.
        auto* button = qobject_cast<QToolButton*>(
            f.frame->GetCommands().GetToolBar()->widgetForAction(f.Action(kAbort)));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    // Guard returns false when an exception ended the command, so finished would be true if the
    // loop ran to its end without being aborted.
    const bool finished = f.frame->GetCommands().Guard([&] {
        project->RunAlgorithm("Endless Test Loop", {kReportAddNode},
                              [&](CRunContext&) -> SRunResult {
                                  // The unfinished tour is added before the loop so that the check
                                  // for an empty tour list shows that an aborted run takes its
                                  // partial result back.
                                  auto tour = std::make_unique<CTour>();
                                  tour->Append(project->facilities[0], true);
                                  project->AddTour(std::move(tour));
                                  // The loop is limited to ten seconds, unlike RunEndlessly: if
                                  // Abort does not work, the run ends by itself and the checks
                                  // below fail instead of the test hanging.
                                  while (clock.elapsed() < 10000) {
                                      ++steps;
                                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      project->CheckAlgorithmContinuation();
                                  }
                                  return {};
                              });
    });
    QVERIFY(!finished);
    // Five seconds lies well between the click at 60 ms and the loop's own end at ten seconds, so
    // a slow machine still passes while an ignored click does not.
    QVERIFY(clock.elapsed() < 5000);
    // Several steps have to be done before the click arrives, which shows that the loop was really
    // working when it was stopped.
    QVERIFY(steps > 5);
    QVERIFY(abortWasEnabled);
    QVERIFY(!nearestNeighborWasEnabled);
    QVERIFY(reportWasShown);
    QCOMPARE(f.script.errors.back(), std::string("The algorithm was aborted by the user."));
    QVERIFY(!project->IsAlgorithmRunning());
    // An aborted run is marked by the status -1 and leaves neither statistics nor a tour behind.
    QCOMPARE(project->currentRun.runStatus, -1);
    QVERIFY(project->algoStats.empty());
    QVERIFY(project->tours.empty());
    QVERIFY(f.frame->GetReportWindows().GetReport(kReportAddNode) == nullptr);
    // The actions are brought up to date by hand, so the two checks below see the state after the
    // run: Abort off, algorithms on again.
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kAbort)->isEnabled());
    QVERIFY(f.Action(kNearestNeighbor)->isEnabled());
}

void RunTest::debugLevelPausesAtEachStep() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetReportLevel(CReportLevel::kDebug);
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    QCOMPARE(f.script.pauses, 5); // four appended links and the closing one
    QCOMPARE(project->algoStats.size(), size_t(1));
    QCOMPARE(project->tours.size(), size_t(1)); // the step links are gone
}

// The same run pauses five times when it is left alone, so a count of one shows that no further
// step followed the abort.
void RunTest::abortAtThePauseEndsTheRun() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetReportLevel(CReportLevel::kDebug);
    f.script.abortAtPause = true;
    f.frame->GetCommands().ExecuteCommand(kNearestNeighbor);
    QCOMPARE(f.script.pauses, 1);
    QVERIFY(project->algoStats.empty());
    QVERIFY(project->tours.empty());
    QVERIFY(!project->IsAlgorithmRunning());
}

// The button texts include the ampersand of the shortcut, because they are compared with
// QPushButton::text() as it stands.
void RunTest::pauseEndsOnContinueAndOnAbortFromAnywhere_data() {
    QTest::addColumn<QString>("button"); // empty: the toolbar's Abort
    QTest::addColumn<bool>("aborts");
    QTest::newRow("Continue") << QStringLiteral("&Continue") << false;
    QTest::newRow("Abort in the pause window") << QStringLiteral("&Abort") << true;
    QTest::newRow("Abort on the toolbar") << QString() << true;
}

// Calls Pause() directly, without an algorithm, and looks at the running flag afterwards: Continue
// leaves it set, while either Abort clears it.
void RunTest::pauseEndsOnContinueAndOnAbortFromAnywhere() {
    QFETCH(QString, button);
    QFETCH(bool, aborts);
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    // The flag is set by hand to stand in for a run; without it, the abort would have nothing to
    // clear and the final comparison would say nothing.
    project->SetIsAlgorithmRunning(true);
    // A timer of 0 ms fires once events are handled, which happens inside Pause(), so the click
    // finds the pause window already open.
    QTimer::singleShot(0, this, [&] {
        // The toolbar's button is the target unless a button of the pause window has the wanted
        // text. If "&Continue" were renamed, the click would go to Abort and its row would fail.
        QWidget* pressed = f.frame->GetCommands().GetToolBar()->widgetForAction(f.Action(kAbort));
        if (!button.isEmpty())
            for (QDialog* pause : f.frame->findChildren<QDialog*>())
                for (QPushButton* candidate : pause->findChildren<QPushButton*>())
                    if (candidate->text() == button)
                        pressed = candidate;
        QTest::mouseClick(pressed, Qt::LeftButton);
    });
    // A pause that misses its ending is closed after a while: the test fails, never hangs.
    bool missed = false;
    QTimer::singleShot(5000, this, [&] {
        missed = true;
        for (QDialog* pause : f.frame->findChildren<QDialog*>())
            pause->reject();
    });
    // Blocks until the pause has ended, so both timers have to be set up before this call.
    f.frame->GetReportWindows().Pause();
    QVERIFY(!missed);
    QCOMPARE(project->IsAlgorithmRunning(), !aborts);
    // After Continue the flag is still set, and no run is there to clear it before the fixture is
    // taken down.
    project->SetIsAlgorithmRunning(false);
}

// Throws one exception of each sort through Guard. The result is false for all four, but the
// message differs: none for CUserException, an information for CNotBuiltException, an error with
// the path for CFileException, and an error with a prefix for other standard exceptions.
void RunTest::exceptionsInCommandsBecomeMessages() {
    SUiFixture f;
    f.MakeProject(3);
    // This case has to come first, since it checks that both message lists are still empty and the
    // later cases add to them.
    QVERIFY(!f.frame->GetCommands().Guard([] { throw CUserException(); }));
    QVERIFY(f.script.errors.empty() && f.script.informations.empty());
    QVERIFY(!f.frame->GetCommands().Guard([] { throw CNotBuiltException("OnSomething"); }));
    QVERIFY(f.script.informations.back().find("OnSomething") != std::string::npos);
    QVERIFY(!f.frame->GetCommands().Guard(
        [] { throw CFileException("/x/y.log", "No space left on device"); }));
    QVERIFY(f.script.errors.back().find("/x/y.log") != std::string::npos);
    QVERIFY(!f.frame->GetCommands().Guard([] { throw std::runtime_error("boom"); }));
    QCOMPARE(f.script.errors.back(), std::string("The command failed: boom"));
}

// The macro creates the QApplication that the widgets need before any test starts. The moc file is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(RunTest)
#include "RunTest.moc"
