// Algorithm runs inside the program: progress report windows, the Abort button while a
// run works on the user-interface thread, the pause of the debug level.
#include "UiFixture.h"
#include "framework/Exceptions.h"
#include "model/ProgressReportText.h"
#include "ui/ProgressReportWindow.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <thread>

using namespace CommandId;

namespace {
QStringList ModelLines(EProgressReport kind, const CRovanDoc& project) {
    QStringList lines;
    for (const std::string& line : GetProgressReportText(kind, project).lines)
        lines << QString::fromStdString(line);
    return lines;
}
} // namespace

class RunTest : public QObject {
    Q_OBJECT
private slots:
    void reportWindowsShowTheModelLines_data();
    void reportWindowsShowTheModelLines();
    void reportWithoutProjectWindowFails();
    void runAtStandardLevelClosesItsReport();
    void abortButtonStopsARunningAlgorithm();
    void debugLevelPausesAtEachStep();
    void abortAtThePauseEndsTheRun();
    void exceptionsInCommandsBecomeMessages();
};

void RunTest::reportWindowsShowTheModelLines_data() {
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < kProgressReportCount; ++kind)
        QTest::newRow(GetProgressReportLayout(static_cast<EProgressReport>(kind)).caption.c_str())
            << kind;
}

void RunTest::reportWindowsShowTheModelLines() {
    QFETCH(int, kind);
    const auto report = static_cast<EProgressReport>(kind);
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(6);
    f.host.ShowProgressReport(report);
    CProgressReportWindow* window = f.frame->GetReport(report);
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(),
             QString::fromStdString(GetProgressReportLayout(report).caption));
    QCOMPARE(window->GetLineTexts(), ModelLines(report, *project));
    QVERIFY(window->GetLineTexts().join(QString()).contains(QStringLiteral("None")) ||
            report == kReportTourBuild || report == kReportOneTreeBound);
    // A refresh shows the values of that moment.
    project->reportFacilityA = project->facilities[1];
    project->reportFacilityB = project->facilities[2];
    project->reportFields = {project->facilities[3], project->facilities[4], nullptr, nullptr};
    project->currentRun.distance = 4321.125;
    f.host.RefreshProgressReport(report);
    QCOMPARE(window->GetLineTexts(), ModelLines(report, *project));
    f.host.CloseProgressReport(report);
    QVERIFY(f.frame->GetReport(report) == nullptr);
}

void RunTest::reportWithoutProjectWindowFails() {
    SUiFixture f;
    f.host.ShowProgressReport(kReportAddNode);
    QVERIFY(f.frame->GetReport(kReportAddNode) == nullptr);
    QCOMPARE(f.script.errors.back(), std::string("Command failed."));
}

void RunTest::runAtStandardLevelClosesItsReport() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(30);
    project->SetReportLevel(CReportLevel::kStandard);
    f.frame->ExecuteCommand(kNearestNeighbor);
    QCOMPARE(project->algoStats.size(), size_t(1));
    QVERIFY(f.frame->GetReport(kReportAddNode) == nullptr);
    QCOMPARE(project->currentRun.tourFacilityCount, 30);
}

void RunTest::abortButtonStopsARunningAlgorithm() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(10);
    project->SetReportLevel(CReportLevel::kStandard);
    bool abortWasEnabled = false;
    bool nearestNeighborWasEnabled = true;
    bool reportWasShown = false;
    // The user presses the Abort button on the toolbar while the run is busy.
    QTimer::singleShot(60, this, [&] {
        abortWasEnabled = f.Action(kAbort)->isEnabled();
        nearestNeighborWasEnabled = f.Action(kNearestNeighbor)->isEnabled();
        reportWasShown = f.frame->GetReport(kReportAddNode) != nullptr;
        auto* button =
            qobject_cast<QToolButton*>(f.frame->GetToolBar()->widgetForAction(f.Action(kAbort)));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    const bool finished = f.frame->Guard([&] {
        project->RunAlgorithm("Endless Test Loop", {kReportAddNode}, [&] {
            auto* tour = new CTour();
            tour->Append(project->facilities[0], true);
            project->AddTour(tour);
            while (clock.elapsed() < 10000) {
                ++steps;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                project->CheckAlgorithmContinuation();
            }
            project->FinishRun();
        });
    });
    QVERIFY(!finished);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(steps > 5);
    QVERIFY(abortWasEnabled);
    QVERIFY(!nearestNeighborWasEnabled);
    QVERIFY(reportWasShown);
    QCOMPARE(f.script.errors.back(), std::string("The algorithm was aborted by the user."));
    QVERIFY(!project->IsAlgorithmRunning());
    QCOMPARE(project->currentRun.runStatus, -1);
    QVERIFY(project->algoStats.empty());
    QVERIFY(project->tours.empty());
    QVERIFY(f.frame->GetReport(kReportAddNode) == nullptr);
    f.frame->UpdateCommandStates();
    QVERIFY(!f.Action(kAbort)->isEnabled());
    QVERIFY(f.Action(kNearestNeighbor)->isEnabled());
}

void RunTest::debugLevelPausesAtEachStep() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetReportLevel(CReportLevel::kDebug);
    f.frame->ExecuteCommand(kNearestNeighbor);
    QCOMPARE(f.script.pauses, 5); // four appended links and the closing one
    QCOMPARE(project->algoStats.size(), size_t(1));
    QCOMPARE(project->tours.size(), size_t(1)); // the step links are gone
}

void RunTest::abortAtThePauseEndsTheRun() {
    SUiFixture f;
    CRovanDoc* project = f.MakeProject(5);
    project->SetReportLevel(CReportLevel::kDebug);
    f.script.abortAtPause = true;
    f.frame->ExecuteCommand(kNearestNeighbor);
    QCOMPARE(f.script.pauses, 1);
    QVERIFY(project->algoStats.empty());
    QVERIFY(project->tours.empty());
    QVERIFY(!project->IsAlgorithmRunning());
}

void RunTest::exceptionsInCommandsBecomeMessages() {
    SUiFixture f;
    f.MakeProject(3);
    QVERIFY(!f.frame->Guard([] { throw CUserException(); }));
    QVERIFY(f.script.errors.empty() && f.script.informations.empty());
    QVERIFY(!f.frame->Guard([] { throw CNotBuiltException("OnSomething"); }));
    QVERIFY(f.script.informations.back().find("OnSomething") != std::string::npos);
    QVERIFY(!f.frame->Guard([] { throw CFileException("/x/y.log", "No space left on device"); }));
    QVERIFY(f.script.errors.back().find("/x/y.log") != std::string::npos);
    QVERIFY(!f.frame->Guard([] { throw std::runtime_error("boom"); }));
    QCOMPARE(f.script.errors.back(), std::string("The command failed: boom"));
}

QTEST_MAIN(RunTest)
#include "RunTest.moc"
