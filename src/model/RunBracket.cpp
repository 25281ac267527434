// The run bracket every algorithm command goes through, the end-of-run bookkeeping, the
// tour check, Evaluate and Abort, and the output log record.
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ChangeJournal.h"
#include "model/ConstructionStep.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Clock.h"

#include <cmath>
#include <new>

CRunContext::CRunContext(CRovanDoc& project) : project(project), host(project.Host()) {}

const std::vector<CNode*>& CRunContext::Facilities() const {
    return project.facilities;
}
int CRunContext::GetFacilityCount() const {
    return project.GetFacilityCount();
}
const CDoubleMatrix& CRunContext::Distances() const {
    return project.distances;
}
int32_t CRunContext::Parameter(int32_t CRovanDoc::*member) const {
    return project.*member;
}
double CRunContext::GetTimeLimit() const {
    return project.GetTimeLimit();
}
double CRunContext::GetTolerance() const {
    return project.GetTolerance();
}
long CRunContext::GetMaxIterations() const {
    return project.GetMaxIterations();
}
bool CRunContext::IsReporting() const {
    return project.IsReporting();
}
bool CRunContext::IsDebugReporting() const {
    return project.IsDebugReporting();
}
CConstructionStep CRunContext::StepDisplay() const {
    return CConstructionStep(project);
}
void CRunContext::RefreshReport(EProgressReport kind) const {
    project.RefreshReport(kind);
}
void CRunContext::CheckContinuation() const {
    project.CheckAlgorithmContinuation();
}
void CRunContext::Pause() const {
    project.PauseAlgorithm();
}

namespace {
constexpr int kRunNameFieldWidth = 63;

// Run end, whichever way the run leaves its body.
class CRunEndGuard {
public:
    CRunEndGuard(CRovanDoc& document, COrvWinApp& app) : document(document), app(app) {
        document.SetIsAlgorithmRunning(true);
        document.EnableAbortAlgorithm();
        app.BeginWaitCursor();
    }
    ~CRunEndGuard() {
        document.DisableAbortAlgorithm();
        app.EndWaitCursor();
        document.SetIsAlgorithmRunning(false);
    }
    CRunEndGuard(const CRunEndGuard&) = delete;
    CRunEndGuard& operator=(const CRunEndGuard&) = delete;

private:
    CRovanDoc& document;
    COrvWinApp& app;
};
} // namespace

bool CRovanDoc::IsLogging() const {
    return Host().HasOutputLogFile();
}

void CRovanDoc::WriteToLog(const std::string& text) const {
    Host().AppendToOutputLog(text);
}

void CRovanDoc::WriteLogHeader() const {
    if (IsReporting() && IsLogging())
        WriteToLog(Format("\n\n%s\n\n", currentRun.name.c_str()));
}

void CRovanDoc::RefreshReport(EProgressReport kind) const {
    if (IsReporting())
        Host().RefreshProgressReport(kind);
}

void CRovanDoc::ResetReportValues() {
    currentRun.distance = 0;
    currentRun.runTime = 0;
    currentRun.stepDistance = 0;
    reportFacilityA = reportFacilityB = nullptr;
    reportFields.fill(nullptr);
}

void CRovanDoc::RunAlgorithm(const char* name, const std::vector<EProgressReport>& reports,
                             const std::function<SRunResult(CRunContext&)>& body,
                             const SRunOptions& options) {
    // One step for the run, however it ends: undo brings back the tours from before it.
    const CChangeStepScope step(*this, name);
    COrvWinApp& app = Host();
    // Once per run, in O(n): what a stopped run puts back.
    STourState before;
    SaveTourState(before);
    CRunEndGuard runEnd(*this, app);
    RunStoppable(
        [&] {
            currentRun.runStatus = 0;
            runStartSeconds = GetClockSeconds();
            SetStopTime(runStartSeconds + GetTimeLimit());
            if (options.beforeName)
                options.beforeName();
            currentRun.name = name;
            if (options.announce)
                app.WriteExecutionMessage(Format("Executing %s algorithm\n", name));
            if (options.logHeader)
                WriteLogHeader();
            // Only reports that were opened are closed at run finish.
            runReports.clear();
            if (IsReporting()) {
                runReports.assign(reports.begin(), reports.end());
                for (EProgressReport kind : runReports)
                    app.ShowProgressReport(kind);
                ResetReportValues();
            }
            CRunContext context(*this);
            // A run that runs other commands (all algorithms) keeps its own start: theirs
            // overwrote it.
            const double startSeconds = runStartSeconds;
            const SRunResult result = body(context);
            runStartSeconds = startSeconds;
            TakeRunResult(result);
            FinishRun();
        },
        [&](bool putBack) {
            if (putBack)
                PutBackTours(before);
        });
}

void CRovanDoc::RunManualBuildStep(const std::function<void(CRunContext&)>& step) {
    if (!isBuildingManually)
        throw CInvalidArgException("a manual build step outside a manual build");
    RunStoppable(
        [&] {
            CRunContext context(*this);
            step(context);
        },
        [&](bool putBack) { StopManualBuild(putBack); });
}

void CRovanDoc::TakeRunResult(const SRunResult& result) {
    if (result.deltaObjective)
        currentRun.deltaObjective = *result.deltaObjective;
    if (result.lowerBound)
        currentRun.lowerBound = *result.lowerBound;
    if (result.iterations)
        currentRun.iterations = *result.iterations;
    if (result.count)
        currentRun.count = *result.count;
    if (result.parameter)
        currentRun.parameter = *result.parameter;
}

void CRovanDoc::RunStoppable(const std::function<void()>& body,
                             const std::function<void(bool putBack)>& stop) {
    COrvWinApp& app = Host();
    auto stopRun = [&](bool putBack) {
        app.CloseAllProgressReports();
        stop(putBack);
    };
    try {
        body();
    } catch (const CUserException&) {
        stopRun(true);
        throw;
    } catch (const std::bad_alloc&) {
        // Out of memory ends the run as a user exception would, after saying why.
        stopRun(true);
        app.DisplayErrorMessage(kNotEnoughMemoryMessage);
        throw CUserException();
    } catch (const CFileException& error) {
        // The output log can fail after RecordRun has added the run's row: the row keeps
        // the tour it describes.
        stopRun(currentRun.runStatus != 1);
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        throw CUserException();
    } catch (...) {
        // An internal error: the run still leaves no half-built tour or open report behind
        // before the front end reports it.
        stopRun(true);
        throw;
    }
}

void CRovanDoc::PutBackTours(STourState& before) {
    currentRun.runStatus = -1;
    RestoreTourState(std::move(before));
    UpdateAllViews(nullptr, EViewHint::kEverything);
}

void CRovanDoc::FinishRun() {
    currentRun.runTime = GetClockSeconds() - runStartSeconds;
    for (EProgressReport kind : runReports)
        Host().CloseProgressReport(kind);
    runReports.clear();
    RecordRun();
}

void CRovanDoc::RecordRun() {
    CAlgoStat& run = currentRun;
    run.runStatus = 1;
    if (run.bestBound < run.lowerBound)
        run.bestBound = run.lowerBound;
    if (HasTour()) {
        if (run.tourFacilityCount == GetFacilityCount()) {
            if (!run.hasBestDistance || run.bestDistance > run.distance) {
                run.bestDistance = run.distance;
                run.hasBestDistance = true;
            }
            // A best length of 0 (every facility on one point) leaves nothing to divide by:
            // the penalty is 0 for a tour as short as the best.
            run.penalty = run.bestDistance > 0 ? (run.distance - run.bestDistance) * 100 / run.bestDistance
                          : run.distance > run.bestDistance ? 100.0
                                                            : 0.0;
        }
        // A tour of length 0 cannot exceed any bound.
        run.gap = run.distance > 0 ? 100 * (run.distance - run.bestBound) / run.distance : 0.0;
    } else {
        run.gap = 100;
    }
    auto row = std::make_unique<CAlgoStat>(run);
    row->number = static_cast<int32_t>(algoStats.size() + 1);
    algoStats.push_back(std::move(row));
    UpdateAllViews(nullptr, EViewHint::kEverything);
    if (IsLogging() && IsReporting())
        WriteRunRecordToLog();
    SetModifiedFlag();
}

void CRovanDoc::WriteRunRecordToLog() const {
    const CAlgoStat& row = *algoStats.back();
    std::string text;
    text += Format("Algo. No. = %9d   Algorithm = %-*s\n", row.number, kRunNameFieldWidth,
                   row.name.c_str());
    text += Format("Distance  = %9.2lf   Best Distance = %9.2lf   Penalty (%%) = %6.2lf\n",
                   row.distance, row.bestDistance, row.penalty);
    text += Format("Low Bound = %9.2lf   Best Bound    = %9.2lf   Gap (%%)     = %6.2lf\n",
                   row.lowerBound, row.bestBound, row.gap);
    text += Format("Run Time  = %9.2lf   Replications  = %9d   Count      = %6d\n", row.runTime,
                   row.iterations, row.count);
    text += Format("Delta Obj = %9.2lf   Parameter     = %9d   Seed       = %6u\n\n",
                   row.deltaObjective, row.parameter, row.seed);
    text += "\n";
    WriteToLog(text);
}

void CRovanDoc::CheckTour() {
    const int n = GetFacilityCount();
    std::vector<long> counts(static_cast<size_t>(n), 0);
    const CTour* tour = GetCurrentTour();
    double length = 0;
    if (tour != nullptr) {
        for (POSITION position = tour->GetHeadPosition(); position != nullptr;
             position = CTour::NextPosition(position)) {
            const int index = CTour::GetAt(position)->index;
            if (index < 0 || index >= n)
                throw CInvalidArgException("a tour holds a facility outside the project");
            ++counts[static_cast<size_t>(index)];
        }
        length = tour->Length(distances);
    }
    COrvWinApp& app = Host();
    for (const CNode* node : facilities) {
        const long c = counts[static_cast<size_t>(node->index)];
        const long r = node->tourVisits > 0 ? 1 : 0;
        const bool consistent = (c == 0 && node->tourVisits <= 0) || (c == 1 && node->tourVisits > 0);
        if (!consistent) {
            app.DisplayErrorMessage(
                Format("Computed number of times on tour %ld different from recorded number "
                       "%ld for facility %s",
                       c, r, node->label.c_str()));
            throw CUserException();
        }
    }
    const double recorded = currentRun.distance;
    const bool agree = recorded > 0.000001 ? std::fabs(length - recorded) <= 0.000001 * recorded
                                           : length <= 0.000001;
    if (!agree) {
        app.DisplayErrorMessage(Format(
            "Computed tour length %.2lf different from recorded length %.2lf", length, recorded));
        throw CUserException();
    }
}

void CRovanDoc::OnEvaluate() {
    // The tour measured anew (after a distance edit, say) is a step: undo gives back the
    // length it had before.
    const CChangeStepScope step(*this, RunName::kEvaluate);
    COrvWinApp& app = Host();
    try {
        const double t0 = GetClockSeconds();
        currentRun.runStatus = 0;
        UpdateTourLength();
        CheckTour();
        currentRun.name = RunName::kEvaluate;
        app.WriteExecutionMessage(Format("Executing %s algorithm\n", RunName::kEvaluate));
        currentRun.deltaObjective = 0;
        currentRun.lowerBound = 0;
        currentRun.iterations = 0;
        currentRun.count = 0;
        currentRun.runTime = GetClockSeconds() - t0;
        RecordRun();
        app.DisplayInformationMessage(
            Format("Tour Length = %.2lf\r\nNumber of facilities on tour = %d\r\n\r\n",
                   currentRun.distance, currentRun.tourFacilityCount));
    } catch (const CUserException&) {
        UpdateAllViews(nullptr, EViewHint::kEverything);
        currentRun.runStatus = -1;
        throw;
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        throw CUserException();
    }
}

void CRovanDoc::OnAbort() {
    COrvWinApp& app = Host();
    app.CloseAllProgressReports();
    app.DisplayErrorMessage(kAlgorithmAbortedMessage);
    SetIsAlgorithmRunning(false);
    // A running algorithm puts its tours back as it leaves its loop at the next
    // continuation check; a manual build waits for clicks, so it puts them back here.
    if (isBuildingManually)
        StopManualBuild(true);
    SetManualBuild(false);
    currentRun.runStatus = -1;
    UpdateAllViews(nullptr, EViewHint::kEverything);
}

// The project's side of the manual build (the abort above ends it too); the build's
// steps are in src/runs/ManualBuild.cpp.
void CRovanDoc::StopManualBuild(bool putBack) {
    // Tours the build leaves in place are its step; put back, they are no change.
    const CChangeStepScope step(*this, RunName::kManualBuild);
    if (putBack && isBuildingManually)
        PutBackTours(toursBeforeManualBuild);
    toursBeforeManualBuild = {};
    SetIsAlgorithmRunning(false);
    SetManualBuild(false);
}
