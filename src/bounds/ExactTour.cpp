#include "bounds/ExactTour.h"

#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {
// Seconds between two refreshes of the progress report.
constexpr double kProgressInterval = 0.25;
// How long past its budget a search may take to end before the run stops it as overdue.
constexpr double kBudgetGraceSeconds = 1.0;
} // namespace

SExactProblem CopyDistances(const CRovanDoc& project) {
    SExactProblem problem;
    problem.n = project.GetFacilityCount();
    problem.cost.resize(static_cast<size_t>(problem.n) * static_cast<size_t>(problem.n));
    for (int i = 0; i < problem.n; ++i)
        for (int j = 0; j < problem.n; ++j)
            problem.cost[static_cast<size_t>(i * problem.n + j)] = project.distances[i][j];
    for (int i = 0; i < problem.n && problem.symmetric; ++i)
        for (int j = i + 1; j < problem.n && problem.symmetric; ++j)
            problem.symmetric = problem.Distance(i, j) == problem.Distance(j, i);
    return problem;
}

double TourCost(const SExactProblem& problem, const std::vector<int32_t>& order) {
    double length = 0;
    for (size_t k = 0; k < order.size(); ++k)
        length += problem.Distance(order[k], order[(k + 1) % order.size()]);
    return length;
}

std::vector<int32_t> FirstIncumbent(const CRovanDoc& project, const SExactProblem& problem) {
    std::vector<int32_t> order;
    const CTour* tour = project.GetCurrentTour();
    if (tour != nullptr && tour->GetCount() == problem.n) {
        for (const CNode* node : tour->ToVector())
            order.push_back(node->index);
        return order;
    }
    std::vector<uint8_t> visited(static_cast<size_t>(problem.n), 0);
    int current = 0;
    for (int step = 0; step < problem.n; ++step) {
        order.push_back(current);
        visited[static_cast<size_t>(current)] = 1;
        int next = -1;
        for (int j = 0; j < problem.n; ++j)
            if (!visited[static_cast<size_t>(j)] &&
                (next < 0 || problem.Distance(current, j) < problem.Distance(current, next)))
                next = j;
        current = next;
    }
    return order;
}

SSearchControl MakeBudgetControl(CRovanDoc& project) {
    const double budgetEnd = project.GetRunStartSeconds() + project.GetTimeLimit();
    if (project.GetStopTime() < budgetEnd + kBudgetGraceSeconds)
        project.SetStopTime(budgetEnd + kBudgetGraceSeconds);
    auto nextRefresh = std::make_shared<double>(0.0);
    SSearchControl control;
    control.keepGoing = [&project, budgetEnd] {
        if (GetClockSeconds() >= budgetEnd)
            return false;
        project.CheckAlgorithmContinuation();
        return true;
    };
    control.progress = [&project, nextRefresh](double incumbent, double bound, int32_t nodes,
                                               int32_t cuts) {
        const double now = GetClockSeconds();
        if (now < *nextRefresh)
            return;
        *nextRefresh = now + kProgressInterval;
        CAlgoStat& run = project.currentRun;
        run.distance = incumbent;
        run.lowerBound = std::min(bound, incumbent);
        run.gap = incumbent > 0 ? 100 * (incumbent - run.lowerBound) / incumbent : 0.0;
        run.iterations = nodes;
        run.count = cuts;
        run.runTime = now - project.GetRunStartSeconds();
        project.RefreshReport(kReportExactSearch);
    };
    return control;
}

SRunResult TakeExactOutcome(CRovanDoc& project, const SExactOutcome& outcome) {
    project.DeleteAllTours();
    CTour* tour = project.AddNewTour();
    for (const int32_t index : outcome.tour)
        tour->Append(project.facilities[static_cast<size_t>(index)], true);
    tour->Close();
    CAlgoStat& run = project.currentRun;
    run.tourFacilityCount = static_cast<int32_t>(outcome.tour.size());
    run.distance = tour->Length(project.distances);
    project.CheckTour();
    return {.deltaObjective = 0,
            .lowerBound = std::min(outcome.lowerBound, run.distance),
            .iterations = outcome.nodes,
            .count = outcome.cuts,
            .parameter = 0};
}
