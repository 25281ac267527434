#include "bounds/AssignmentBranchAndBound.h"

#include "bounds/AssignmentSolver.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace {
// A bound this close to the incumbent (relative) cannot lead to a shorter tour.
constexpr double kRelativeTolerance = 1e-9;
// Nodes between two looks at the clock and the user.
constexpr int32_t kNodesPerCheck = 16;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct SArc {
    int32_t row, column;
};

class CAssignmentSearch {
public:
    CAssignmentSearch(const SExactProblem& problem, const std::vector<double>& costs,
                      double boundOffset, std::vector<int32_t> incumbent,
                      const SSearchControl& control)
        : problem(problem), n(problem.n), solver(costs, problem.n), boundOffset(boundOffset),
          control(control), best(std::move(incumbent)), bestCost(TourCost(problem, best)),
          successor(static_cast<size_t>(n)), patched(static_cast<size_t>(n)),
          cycleOf(static_cast<size_t>(n)), order(static_cast<size_t>(n)) {}

    SExactOutcome Run() {
        SExactOutcome outcome;
        if (!solver.Solve())
            throw CInvalidArgException("no assignment avoids the diagonal");
        rootBound = solver.AssignmentCost() - boundOffset;
        if (!Prunes(rootBound))
            Explore(0, rootBound);
        outcome.tour = best;
        outcome.proven = !stopped;
        outcome.lowerBound = stopped ? std::min(openBound, bestCost) : bestCost;
        outcome.nodes = nodes;
        return outcome;
    }

private:
    bool Prunes(double bound) const {
        return bound >= bestCost - kRelativeTolerance * std::max(1.0, std::fabs(bestCost));
    }

    void Explore(size_t depth, double bound) {
        ++nodes;
        if (nodes % kNodesPerCheck == 0) {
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
                const double childBound = solver.AssignmentCost() - boundOffset;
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
    const SSearchControl& control;
    std::vector<int32_t> best;
    double bestCost;
    double rootBound = 0;
    double openBound = kInfinity;
    bool stopped = false;
    int32_t nodes = 0;
    std::vector<int32_t> successor, patched, cycleOf, order;
    // Per depth: the arcs branched on and the assignment to come back to. Deques keep
    // their elements in place as they grow, while deeper calls add to them.
    std::deque<std::vector<SArc>> branchArcs;
    std::deque<CAssignmentSolver::SState> saved;
};

// The 1-tree on p-penalised costs, the distances made symmetric by the shorter direction:
// a minimum spanning tree of facilities 1..n-1 and the two cheapest edges of facility 0.
// Fills degree; returns the tree's penalised length.
double PenalisedOneTree(const SExactProblem& problem, const std::vector<double>& p,
                        std::vector<int32_t>& degree, std::vector<double>& key,
                        std::vector<int32_t>& parent, std::vector<uint8_t>& inTree) {
    const int n = problem.n;
    auto weight = [&](int i, int j) {
        return std::min(problem.Distance(i, j), problem.Distance(j, i)) +
               p[static_cast<size_t>(i)] + p[static_cast<size_t>(j)];
    };
    std::fill(degree.begin(), degree.end(), 0);
    std::fill(inTree.begin(), inTree.end(), 0);
    std::fill(key.begin(), key.end(), kInfinity);
    key[1] = 0;
    parent[1] = -1;
    double length = 0;
    for (int added = 1; added < n; ++added) {
        int u = -1;
        for (int v = 1; v < n; ++v)
            if (!inTree[static_cast<size_t>(v)] &&
                (u < 0 || key[static_cast<size_t>(v)] < key[static_cast<size_t>(u)]))
                u = v;
        inTree[static_cast<size_t>(u)] = 1;
        length += key[static_cast<size_t>(u)];
        if (parent[static_cast<size_t>(u)] >= 0) {
            ++degree[static_cast<size_t>(u)];
            ++degree[static_cast<size_t>(parent[static_cast<size_t>(u)])];
        }
        for (int v = 1; v < n; ++v)
            if (!inTree[static_cast<size_t>(v)] && weight(u, v) < key[static_cast<size_t>(v)]) {
                key[static_cast<size_t>(v)] = weight(u, v);
                parent[static_cast<size_t>(v)] = u;
            }
    }
    int first = -1, second = -1;
    for (int v = 1; v < n; ++v) {
        if (first < 0 || weight(0, v) < weight(0, first)) {
            second = first;
            first = v;
        } else if (second < 0 || weight(0, v) < weight(0, second)) {
            second = v;
        }
    }
    length += weight(0, first) + weight(0, second);
    degree[0] = 2;
    ++degree[static_cast<size_t>(first)];
    ++degree[static_cast<size_t>(second)];
    return length;
}

SRunResult Solve(CRovanDoc& project, bool transformed) {
    const SExactProblem problem = CopyDistances(project);
    std::vector<int32_t> incumbent = FirstIncumbent(project, problem);
    SExactOutcome outcome;
    if (problem.n < 2) {
        outcome.tour = incumbent;
        outcome.proven = true;
    } else {
        const SSearchControl control = MakeBudgetControl(project);
        if (transformed && problem.n >= 3) {
            const STransformedCosts costs =
                TransformByOneTreePenalties(problem, TourCost(problem, incumbent));
            outcome = SearchAssignmentBranchAndBound(problem, costs.costs, costs.boundOffset,
                                                     std::move(incumbent), control);
        } else {
            std::vector<double> costs = problem.cost;
            for (int i = 0; i < problem.n; ++i)
                costs[static_cast<size_t>(i * problem.n + i)] = kForbiddenCost;
            outcome =
                SearchAssignmentBranchAndBound(problem, costs, 0.0, std::move(incumbent), control);
        }
    }
    return TakeExactOutcome(project, outcome);
}
} // namespace

SExactOutcome SearchAssignmentBranchAndBound(const SExactProblem& problem,
                                             const std::vector<double>& costs, double boundOffset,
                                             std::vector<int32_t> incumbent,
                                             const SSearchControl& control) {
    CAssignmentSearch search(problem, costs, boundOffset, std::move(incumbent), control);
    return search.Run();
}

STransformedCosts TransformByOneTreePenalties(const SExactProblem& problem, double upperBound) {
    const int n = problem.n;
    const auto size = static_cast<size_t>(n);
    std::vector<double> p(size, 0.0), bestP(size, 0.0), key(size, 0.0);
    std::vector<int32_t> degree(size, 0), parent(size, -1);
    std::vector<uint8_t> inTree(size, 0);
    double bestBound = -kInfinity;
    double scale = 2.0;
    int sinceBetter = 0;
    const int iterations = 100 + 2 * n;
    for (int iteration = 0; iteration < iterations && scale > 1e-6; ++iteration) {
        double penaltySum = 0;
        for (const double value : p)
            penaltySum += value;
        const double bound =
            PenalisedOneTree(problem, p, degree, key, parent, inTree) - 2 * penaltySum;
        if (bound > bestBound) {
            bestBound = bound;
            bestP = p;
            sinceBetter = 0;
        } else if (++sinceBetter >= 10) {
            scale /= 2;
            sinceBetter = 0;
        }
        double norm = 0;
        for (const int32_t d : degree)
            norm += static_cast<double>((d - 2) * (d - 2));
        if (norm == 0 || upperBound <= bound)
            break;
        const double step = scale * (upperBound - bound) / norm;
        for (size_t i = 0; i < size; ++i)
            p[i] += step * (degree[i] - 2);
    }
    STransformedCosts transformed;
    transformed.costs.resize(size * size);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            transformed.costs[static_cast<size_t>(i * n + j)] =
                i == j ? kForbiddenCost
                       : problem.Distance(i, j) + bestP[static_cast<size_t>(i)] +
                             bestP[static_cast<size_t>(j)];
    for (const double value : bestP)
        transformed.boundOffset += 2 * value;
    return transformed;
}

SRunResult SolveAssignmentBranchAndBound(CRovanDoc& project) {
    return Solve(project, false);
}

SRunResult SolveTransformedBranchAndBound(CRovanDoc& project) {
    return Solve(project, true);
}
