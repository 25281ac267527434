/*
 * Gives an exact search what it needs around its own work: a matrix copy of the project's
 * distances, a starting tour, a memory check, a time and progress control, and the transfer of the
 * result back into the project. Distances are copied first, since the tour helpers read only that
 * copy. The starting tour is improved one move at a time. The control's two functions work on the
 * project by reference, so it must outlive them. At the end the tour found replaces the project's
 * tours, and its length is measured again from the project's distances.
 */
#include "bounds/ExactTour.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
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
    // Both loops stop at the first pair that differs. The comparison is exact, so even a rounding
    // difference between the two directions makes the problem asymmetric.
    for (int i = 0; i < problem.n && problem.symmetric; ++i)
        for (int j = i + 1; j < problem.n && problem.symmetric; ++j)
            problem.symmetric = problem.Distance(i, j) == problem.Distance(j, i);
    return problem;
}

// The modulo adds the link from the last facility back to the first; an empty order costs 0.
double TourCost(const SExactProblem& problem, const std::vector<int32_t>& order) {
    double length = 0;
    for (size_t k = 0; k < order.size(); ++k)
        length += problem.Distance(order[k], order[(k + 1) % order.size()]);
    return length;
}

namespace {
// Moves of segments of one to three facilities to a better place, kept in their direction
// so that they hold for asymmetric distances too; returns true after a move.
bool MoveASegment(const SExactProblem& problem, std::vector<int32_t>& order) {
    const auto n = static_cast<int>(order.size());
    auto d = [&](int a, int b) {
        return problem.Distance(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
    };
    // At least two facilities must stay outside the segment, so that before and after are
    // different ones.
    for (int length = 1; length <= 3 && length + 2 <= n; ++length)
        for (int first = 0; first < n; ++first) {
            const int last = (first + length - 1) % n;
            const int before = (first + n - 1) % n, after = (last + 1) % n;
            // What taking the segment out saves: with links of 5 and 6 replaced by one of 4,
            // removed is 7, and a new place must add less than that.
            const double removed = d(before, first) + d(last, after) - d(before, after);
            for (int k = (after + 1) % n; k != before; k = (k + 1) % n) {
                const int previous = (k + n - 1) % n;
                const double added = d(previous, first) + d(last, k) - d(previous, k);
                // The small relative margin keeps rounding errors from passing as gains, which
                // could let the caller's loop repeat moves without end.
                if (added < removed - 1e-12 * std::max(1.0, removed)) {
                    std::vector<int32_t> moved;
                    moved.reserve(order.size());
                    // The tour is rebuilt from after, so its starting position may change. With n
                    // = 6, first = 1, length = 2 and k = 5, the old positions come out as 3, 4, 1,
                    // 2, 5, 0.
                    for (int i = after; i != first; i = (i + 1) % n) {
                        if (i == k)
                            for (int j = 0; j < length; ++j)
                                moved.push_back(order[static_cast<size_t>((first + j) % n)]);
                        moved.push_back(order[static_cast<size_t>(i)]);
                    }
                    order = std::move(moved);
                    return true;
                }
            }
        }
    return false;
}

// A 2-exchange that shortens a tour of symmetric distances; returns true after one.
bool ExchangeTwoLinks(const SExactProblem& problem, std::vector<int32_t>& order) {
    const auto n = order.size();
    for (size_t i = 0; i + 2 < n; ++i)
        for (size_t j = i + 2; j < n && !(i == 0 && j + 1 == n); ++j) {
            const int32_t a = order[i], b = order[i + 1], c = order[j], e = order[(j + 1) % n];
            const double change = problem.Distance(a, c) + problem.Distance(b, e) -
                                  problem.Distance(a, b) - problem.Distance(c, e);
            if (change < -1e-12 * std::max(1.0, problem.Distance(a, b))) {
                // Turning positions i + 1 to j around replaces links a-b and c-e by a-c and b-e:
                // with i = 0 and j = 2, 0 1 2 3 4 becomes 0 2 1 3 4. The links inside are then
                // travelled backwards, which costs nothing extra only when distances are
                // symmetric.
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                return true;
            }
        }
    return false;
}

// Ties go to the lowest index. After the last step next stays -1, but the loop ends before it is
// used as an index.
std::vector<int32_t> NearestNeighbourTour(const SExactProblem& problem) {
    std::vector<int32_t> order;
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
} // namespace

std::vector<int32_t> FirstIncumbent(const CRovanDoc& project, const SExactProblem& problem,
                                    const std::function<bool()>& keepGoing) {
    std::vector<int32_t> order;
    const CTour* tour = project.GetCurrentTour();
    // A tour that lacks facilities cannot serve as an incumbent, so the count must match exactly.
    if (tour != nullptr && tour->GetCount() == problem.n) {
        for (const CNode* node : tour->ToVector())
            order.push_back(node->index);
    } else {
        order = NearestNeighbourTour(problem);
    }
    // On thousands of facilities this local search alone could spend the whole budget;
    // it stops at half, and the search has the rest.
    const double halfBudget = project.GetRunStartSeconds() + project.GetTimeLimit() / 2;
    // Each pass makes at most one move, so time and keepGoing are checked between moves. Link
    // exchanges are tried only when no segment move helps.
    while (
        GetClockSeconds() < halfBudget && keepGoing() &&
        (MoveASegment(problem, order) || (problem.symmetric && ExchangeTwoLinks(problem, order))))
        continue;
    return order;
}

void RequireMemory(CRovanDoc& project, const char* method, double bytesNeeded,
                   std::optional<double> availableBytes) {
    // Room for the rest of the program and for the estimate's error.
    constexpr double kShareOfFree = 0.8;
    // With 10 GB free, an estimate of up to 8 GB passes.
    if (!availableBytes || bytesNeeded <= kShareOfFree * *availableBytes)
        return;
    project.Host().DisplayErrorMessage(
        Format("%s would need about %.1f GB of memory for %d facilities, and %.1f GB are free.\n"
               "Use a heuristic for a project this large.",
               method, bytesNeeded / 1e9, project.GetFacilityCount(), *availableBytes / 1e9));
    throw CUserException();
}

SSearchControl MakeBudgetControl(CRovanDoc& project) {
    const double budgetEnd = project.GetRunStartSeconds() + project.GetTimeLimit();
    // The stop time is only ever moved later, so that a search ending at its budget has time to
    // return its result.
    if (project.GetStopTime() < budgetEnd + kBudgetGraceSeconds)
        project.SetStopTime(budgetEnd + kBudgetGraceSeconds);
    // Held by shared pointer so that copies of the progress function keep one common refresh time.
    auto nextRefresh = std::make_shared<double>(0.0);
    SSearchControl control;
    control.keepGoing = [&project, budgetEnd] {
        // The budget is tested first, so a spent one returns false without reaching the
        // continuation check.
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
        // Percent of the incumbent: 200 with a bound of 190 gives 5. The bound is capped first, so
        // the gap is not negative, and an incumbent of 0 avoids the division.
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
    // Measured on the closed tour, so that the reported length does not depend on the solver's
    // arithmetic; the bound returned below is capped by it.
    run.distance = tour->Length(project.distances);
    project.CheckTour();
    return {.deltaObjective = 0,
            .lowerBound = std::min(outcome.lowerBound, run.distance),
            .iterations = outcome.nodes,
            .count = outcome.cuts,
            .parameter = 0};
}
