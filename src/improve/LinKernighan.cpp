#include "improve/LinKernighan.h"

#include "framework/Exceptions.h"
#include "improve/ArrayTourRun.h"
#include "model/baselib/Clock.h"

#include <limits>

namespace {
// How often a reported run brings the views back to the search's tour.
constexpr double kRedrawSeconds = 0.25;

// Gives the run its stop time back however the run ends.
class CStopTimeBudget {
public:
    explicit CStopTimeBudget(CRovanDoc& project) : project(project), stop(project.GetStopTime()) {
        // The continuation check then stops the run only for Abort.
        project.SetStopTime(std::numeric_limits<double>::max());
    }
    ~CStopTimeBudget() { project.SetStopTime(stop); }
    bool Spent() const { return GetClockSeconds() > stop; }

private:
    CRovanDoc& project;
    const double stop;
};
} // namespace

void ImproveByLinKernighan(CRovanDoc& project) {
    const CTour* tour = &StartArrayRun(project, "a Lin-Kernighan run");
    CAlgoStat& run = project.currentRun;
    const double startDistance = run.distance;
    const bool symmetric = IsSymmetricOnTour(*tour, project.distances);
    long kicksMade = 0;
    std::vector<int> order;
    {
        CStopTimeBudget budget(project);
        CLocalSearch search(project.distances, project.GetFacilityCount(),
                            CurrentTourOrder(project), symmetric, project.linKernighanCandidates,
                            project.GetTolerance());
        double nextRedraw = 0;
        search.onCheck = [&] {
            // A kick and its descent show as moves; a kick undone does not, so the views
            // and the report are brought back to the search's tour now and then.
            if (project.IsReporting() && GetClockSeconds() >= nextRedraw) {
                nextRedraw = GetClockSeconds() + kRedrawSeconds;
                WriteTourOrder(project, search.Tour().Order());
                run.distance = search.TrackedLength();
                project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph);
                project.RefreshReport(kReportThreeExchange);
            }
            project.CheckAlgorithmContinuation();
        };
        search.timeUp = [&] { return budget.Spent(); };
        search.onMove = [&](const SLocalMove& move) {
            RecordLocalMove(project, search.Tour(), move, search.TrackedLength());
        };
        search.Iterate(project.linKernighanDepth, project.linKernighanKicks,
                       static_cast<uint32_t>(project.linKernighanSeed), kicksMade);
        project.CheckAlgorithmContinuation();
        order = search.Tour().Order();
    }
    const bool changed = FinishArrayRun(project, order, startDistance);
    CheckTourAfterChanges(project, changed);
    run.count = run.exchangeCount + run.moveCount;
    run.iterations = static_cast<int32_t>(kicksMade);
    run.parameter = project.linKernighanDepth;
    CloseReports(project, {kReportThreeExchange});
}
