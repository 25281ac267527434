#include "bounds/AssignmentBranchAndBound.h"

#include "bounds/AssignmentSolver.h"
#include "bounds/OneTreePenalties.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/MemoryInfo.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace {
// A bound this close to the incumbent (relative) cannot lead to a shorter tour.
constexpr double kRelativeTolerance = 1e-9;
// Work between two looks at the clock and the user, counted as n^2 a node (a repair's
// cost): every 16 nodes on 100 facilities, every node on thousands.
constexpr int64_t kWorkPerCheck = 160000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct SArc {
    int32_t row, column;
};

class CAssignmentSearch {
public:
    CAssignmentSearch(const SExactProblem& problem, const std::vector<double>& costs,
                      double boundOffset, double boundFloor, std::vector<int32_t> incumbent,
                      const SSearchControl& control)
        : problem(problem), n(problem.n), solver(costs, problem.n), boundOffset(boundOffset),
          boundFloor(boundFloor), control(control), best(std::move(incumbent)),
          bestCost(TourCost(problem, best)), successor(static_cast<size_t>(n)),
          patched(static_cast<size_t>(n)), cycleOf(static_cast<size_t>(n)),
          order(static_cast<size_t>(n)) {}

    SExactOutcome Run() {
        SExactOutcome outcome;
        // No assignment at all: every arc a shorter tour could use was excluded.
        switch (solver.Solve(control.keepGoing)) {
        case CAssignmentSolver::ESolved::kAssigned:
            rootBound = NodeBound();
            if (!Prunes(rootBound))
                Explore(0, rootBound);
            break;
        case CAssignmentSolver::ESolved::kStopped:
            // The budget ended in the root's assignment: the floor is all that is known.
            stopped = true;
            openBound = boundFloor;
            break;
        case CAssignmentSolver::ESolved::kInfeasible:
            break;
        }
        outcome.tour = best;
        outcome.proven = !stopped;
        outcome.lowerBound =
            stopped ? std::min(std::max(openBound, boundFloor), bestCost) : bestCost;
        outcome.nodes = nodes;
        return outcome;
    }

private:
    // The assignment's bound in tour lengths, or the floor every tour is known to reach.
    double NodeBound() const { return std::max(solver.AssignmentCost() - boundOffset, boundFloor); }

    bool Prunes(double bound) const {
        return bound >= bestCost - kRelativeTolerance * std::max(1.0, std::fabs(bestCost));
    }

    void Explore(size_t depth, double bound) {
        ++nodes;
        workSinceCheck += static_cast<int64_t>(n) * n;
        if (workSinceCheck >= kWorkPerCheck) {
            workSinceCheck = 0;
            control.progress(bestCost, rootBound, nodes, 0);
            stopped = !control.keepGoing();
        }
        if (stopped) {
            openBound = std::min(openBound, bound);
            return;
        }
        solver.FillSuccessors(successor);
        if (MarkCycles() == 1) {
            Offer(successor);
            return;
        }
        PatchCycles();
        if (Prunes(bound) || !ChooseBranchArcs(depth))
            return;
        Branch(depth, bound);
    }

    // Child r forbids arc r and fixes the arcs before it.
    void Branch(size_t depth, double bound) {
        solver.Save(saved[depth]);
        const std::vector<SArc>& arcs = branchArcs[depth];
        for (size_t r = 0; r < arcs.size(); ++r) {
            if (r > 0)
                solver.Restore(saved[depth]);
            for (size_t q = 0; q < r; ++q)
                solver.LockColumn(arcs[q].column);
            const SArc arc = arcs[r];
            const double cost = solver.CostOf(arc.row, arc.column);
            if (solver.Forbid(arc.row, arc.column)) {
                const double childBound = NodeBound();
                if (!Prunes(childBound))
                    Explore(depth + 1, childBound);
            }
            solver.Allow(arc.row, arc.column, cost);
            if (stopped) {
                if (r + 1 < arcs.size())
                    openBound = std::min(openBound, bound);
                break;
            }
        }
    }

    // Numbers the cycles of the successor array in cycleOf; returns their count.
    int32_t MarkCycles() {
        std::fill(cycleOf.begin(), cycleOf.end(), -1);
        int32_t cycles = 0;
        for (int32_t start = 0; start < n; ++start) {
            if (cycleOf[static_cast<size_t>(start)] >= 0)
                continue;
            for (int32_t i = start; cycleOf[static_cast<size_t>(i)] < 0;
                 i = successor[static_cast<size_t>(i)])
                cycleOf[static_cast<size_t>(i)] = cycles;
            ++cycles;
        }
        return cycles;
    }

    // The free arcs of the cycle with the fewest of them; false when a cycle is fixed
    // whole (no tour lies below such a node).
    bool ChooseBranchArcs(size_t depth) {
        while (branchArcs.size() <= depth) {
            branchArcs.emplace_back();
            saved.emplace_back();
        }
        std::vector<SArc>& arcs = branchArcs[depth];
        arcs.clear();
        size_t fewest = static_cast<size_t>(n) + 1;
        int32_t chosen = -1;
        for (int32_t start = 0; start < n; ++start) {
            if (cycleOf[static_cast<size_t>(start)] < 0)
                continue;
            size_t free = 0;
            int32_t i = start;
            do {
                free += solver.IsColumnLocked(successor[static_cast<size_t>(i)]) ? 0 : 1;
                cycleOf[static_cast<size_t>(i)] = -1;
                i = successor[static_cast<size_t>(i)];
            } while (i != start);
            if (free < fewest) {
                fewest = free;
                chosen = start;
            }
        }
        if (fewest == 0)
            return false;
        int32_t i = chosen;
        do {
            const int32_t next = successor[static_cast<size_t>(i)];
            if (!solver.IsColumnLocked(next))
                arcs.push_back({i, next});
            i = next;
        } while (i != chosen);
        return true;
    }

    // Joins every cycle into the largest by the cheapest exchange of one arc each, then
    // offers the tour.
    void PatchCycles() {
        patched = successor;
        std::vector<int32_t>& inTour = order; // 1 for the joined cycle's facilities
        std::fill(inTour.begin(), inTour.end(), 0);
        for (int32_t i = successor[0];; i = successor[static_cast<size_t>(i)]) {
            inTour[static_cast<size_t>(i)] = 1;
            if (i == 0)
                break;
        }
        for (int32_t start = 0; start < n; ++start) {
            if (inTour[static_cast<size_t>(start)])
                continue;
            JoinCycle(start, inTour);
        }
        Offer(patched);
    }

    void JoinCycle(int32_t start, std::vector<int32_t>& inTour) {
        double bestChange = kInfinity;
        int32_t bestA = -1, bestB = -1;
        for (int32_t a = 0; a < n; ++a) {
            if (!inTour[static_cast<size_t>(a)])
                continue;
            const int32_t nextA = patched[static_cast<size_t>(a)];
            int32_t b = start;
            do {
                const int32_t nextB = patched[static_cast<size_t>(b)];
                const double change = problem.Distance(a, nextB) + problem.Distance(b, nextA) -
                                      problem.Distance(a, nextA) - problem.Distance(b, nextB);
                if (change < bestChange) {
                    bestChange = change;
                    bestA = a;
                    bestB = b;
                }
                b = nextB;
            } while (b != start);
        }
        int32_t b = start;
        do {
            inTour[static_cast<size_t>(b)] = 1;
            b = patched[static_cast<size_t>(b)];
        } while (b != start);
        std::swap(patched[static_cast<size_t>(bestA)], patched[static_cast<size_t>(bestB)]);
    }

    // Takes the single cycle of next as the incumbent when it is shorter.
    void Offer(const std::vector<int32_t>& next) {
        double length = 0;
        int32_t i = 0;
        for (int32_t k = 0; k < n; ++k) {
            length += problem.Distance(i, next[static_cast<size_t>(i)]);
            i = next[static_cast<size_t>(i)];
        }
        if (length >= bestCost)
            return;
        bestCost = length;
        i = 0;
        for (int32_t k = 0; k < n; ++k) {
            best[static_cast<size_t>(k)] = i;
            i = next[static_cast<size_t>(i)];
        }
        bestCost = TourCost(problem, best);
    }

    const SExactProblem& problem;
    const int32_t n;
    CAssignmentSolver solver;
    const double boundOffset;
    const double boundFloor;
    const SSearchControl& control;
    std::vector<int32_t> best;
    double bestCost;
    double rootBound = 0;
    double openBound = kInfinity;
    bool stopped = false;
    int32_t nodes = 0;
    int64_t workSinceCheck = 0;
    std::vector<int32_t> successor, patched, cycleOf, order;
    // Per depth: the arcs branched on and the assignment to come back to. Deques keep
    // their elements in place as they grow, while deeper calls add to them.
    std::deque<std::vector<SArc>> branchArcs;
    std::deque<CAssignmentSolver::SState> saved;
};

SRunResult Solve(CRovanDoc& project, bool transformed) {
    const SExactProblem problem = CopyDistances(project);
    // The search's costs, the solver's copy and the 1-tree's work, n^2 each.
    constexpr double kBytesPerArc = 40;
    RequireMemory(project,
                  transformed ? "Transformed Branch-and-Bound" : "Assignment Branch-and-Bound",
                  kBytesPerArc * problem.n * problem.n, AvailableMemoryBytes());
    const SSearchControl control = MakeBudgetControl(project);
    std::vector<int32_t> incumbent = FirstIncumbent(project, problem, control.keepGoing);
    // The report shows the first tour while the search gets ready (on thousands of
    // facilities the model or the 1-tree ascent takes seconds).
    control.progress(TourCost(problem, incumbent), 0, 0, 0);
    SExactOutcome outcome;
    if (problem.n < 2) {
        outcome.tour = incumbent;
        outcome.proven = true;
    } else {
        if (transformed && problem.n >= 3) {
            const STransformedCosts costs = TransformByOneTreePenalties(
                problem, TourCost(problem, incumbent), control.keepGoing);
            outcome =
                SearchAssignmentBranchAndBound(problem, costs.costs, costs.boundOffset,
                                               costs.oneTreeBound, std::move(incumbent), control);
        } else {
            std::vector<double> costs = problem.cost;
            for (int i = 0; i < problem.n; ++i)
                costs[static_cast<size_t>(i * problem.n + i)] = kForbiddenCost;
            outcome = SearchAssignmentBranchAndBound(problem, costs, 0.0, 0.0, std::move(incumbent),
                                                     control);
        }
    }
    return TakeExactOutcome(project, outcome);
}
} // namespace

SExactOutcome SearchAssignmentBranchAndBound(const SExactProblem& problem,
                                             const std::vector<double>& costs, double boundOffset,
                                             double boundFloor, std::vector<int32_t> incumbent,
                                             const SSearchControl& control) {
    CAssignmentSearch search(problem, costs, boundOffset, boundFloor, std::move(incumbent),
                             control);
    return search.Run();
}

STransformedCosts TransformByOneTreePenalties(const SExactProblem& problem, double upperBound,
                                              const std::function<bool()>& keepGoing) {
    const SOneTreePenalties ascent = AscendOneTreePenalties(problem, upperBound, keepGoing);
    const int n = problem.n;
    STransformedCosts transformed;
    transformed.oneTreeBound = ascent.bound;
    transformed.costs.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto k = static_cast<size_t>(i * n + j);
            transformed.costs[k] = i == j || ascent.excluded[k]
                                       ? kForbiddenCost
                                       : problem.Distance(i, j) +
                                             ascent.penalty[static_cast<size_t>(i)] +
                                             ascent.penalty[static_cast<size_t>(j)];
        }
    for (const double value : ascent.penalty)
        transformed.boundOffset += 2 * value;
    return transformed;
}

SRunResult SolveAssignmentBranchAndBound(CRovanDoc& project) {
    return Solve(project, false);
}

SRunResult SolveTransformedBranchAndBound(CRovanDoc& project) {
    return Solve(project, true);
}
