/*
 * Raises a lower bound on the shortest tour by adjusting one penalty per facility, then uses the
 * best penalties found to mark edges that a shorter tour cannot hold. Each pass builds a 1-tree,
 * reads its degrees and moves the penalties by them. The ascent object keeps only the tree of its
 * latest Build, and both the degree reads and the exclusion work on that tree, so Build has to
 * come first, with the same penalties.
 */
#include "bounds/OneTreePenalties.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// An edge is excluded only when its forced bound passes the tour by this much (relative),
// so that rounding never excludes an edge of a shorter tour.
constexpr double kExclusionMargin = 1e-9;
// Iterations without a better bound before the step is halved.
constexpr int kIterationsPerHalving = 10;

class COneTreeAscent {
public:
    explicit COneTreeAscent(const SExactProblem& problem)
        : problem(problem), n(problem.n), size(static_cast<size_t>(problem.n)), key(size),
          parent(size), degree(size), inTree(size) {}

    double Weight(const std::vector<double>& p, int i, int j) const {
        return std::min(problem.Distance(i, j), problem.Distance(j, i)) +
               p[static_cast<size_t>(i)] + p[static_cast<size_t>(j)];
    }

    // The minimum spanning tree of facilities 1..n-1 (Prim) and the two cheapest edges of
    // facility 0; fills parent, degree and the two edges; returns the penalised length.
    double Build(const std::vector<double>& p) {
        std::fill(degree.begin(), degree.end(), 0);
        std::fill(inTree.begin(), inTree.end(), 0);
        std::fill(key.begin(), key.end(), kInfinity);
        // Facility 1 is the root: key 0 makes it join first at no cost, and parent -1 keeps it
        // from counting an edge.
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
            for (int v = 1; v < n; ++v) {
                const double w = Weight(p, u, v);
                if (!inTree[static_cast<size_t>(v)] && w < key[static_cast<size_t>(v)]) {
                    key[static_cast<size_t>(v)] = w;
                    parent[static_cast<size_t>(v)] = u;
                }
            }
        }
        first = second = -1;
        for (int v = 1; v < n; ++v) {
            // With weights 5, 3 and 4 for facilities 1 to 3, facility 2 pushes 1 down to second
            // and 3 then replaces it: first is 2, second is 3.
            if (first < 0 || Weight(p, 0, v) < Weight(p, 0, first)) {
                second = first;
                first = v;
            } else if (second < 0 || Weight(p, 0, v) < Weight(p, 0, second)) {
                second = v;
            }
        }
        length += Weight(p, 0, first) + Weight(p, 0, second);
        degree[0] = 2;
        ++degree[static_cast<size_t>(first)];
        ++degree[static_cast<size_t>(second)];
        return length;
    }

    // Marks the edges whose forced 1-tree bound reaches the upper bound. The tree is the
    // one Build made last, with penalties p and bound L.
    void Exclude(const std::vector<double>& p, double bound, double upperBound,
                 std::vector<uint8_t>& excluded) {
        excluded.assign(size * size, 0);
        const double limit = upperBound + kExclusionMargin * std::max(1.0, std::fabs(upperBound));
        std::vector<std::vector<int>> children(size);
        for (int v = 1; v < n; ++v)
            if (parent[static_cast<size_t>(v)] >= 0) {
                // Neighbours are stored in both directions, so the walk below can start from any
                // root, not just facility 1.
                children[static_cast<size_t>(v)].push_back(parent[static_cast<size_t>(v)]);
                children[static_cast<size_t>(parent[static_cast<size_t>(v)])].push_back(v);
            }
        std::vector<double> heaviest(size);
        std::vector<int> stack;
        for (int root = 1; root < n; ++root) {
            // The heaviest edge on the tree path from root to every facility.
            std::fill(heaviest.begin(), heaviest.end(), -kInfinity);
            // Starting at 0 can only overstate the heaviest edge when penalised weights are
            // negative; that lowers the forced bound and so excludes fewer edges, never more.
            heaviest[static_cast<size_t>(root)] = 0;
            stack.assign(1, root);
            while (!stack.empty()) {
                const int u = stack.back();
                stack.pop_back();
                for (const int v : children[static_cast<size_t>(u)])
                    if (heaviest[static_cast<size_t>(v)] == -kInfinity) {
                        heaviest[static_cast<size_t>(v)] =
                            std::max(heaviest[static_cast<size_t>(u)], Weight(p, u, v));
                        stack.push_back(v);
                    }
            }
            // With bound 95, upper bound 100, edge weight 12 and heaviest path edge 4, the forced
            // bound is 103, past the limit, so the edge is marked.
            for (int v = root + 1; v < n; ++v)
                if (bound + Weight(p, root, v) - heaviest[static_cast<size_t>(v)] > limit)
                    MarkExcluded(excluded, root, v);
        }
        // Facility 0 already has its two edges, so forcing in a third drops the dearer of them.
        const double secondEdge = Weight(p, 0, second);
        for (int v = 1; v < n; ++v)
            if (v != first && v != second && bound + Weight(p, 0, v) - secondEdge > limit)
                MarkExcluded(excluded, 0, v);
    }

    int DegreeOf(int i) const { return degree[static_cast<size_t>(i)]; }

private:
    void MarkExcluded(std::vector<uint8_t>& excluded, int i, int j) const {
        excluded[static_cast<size_t>(i) * size + static_cast<size_t>(j)] = 1;
        excluded[static_cast<size_t>(j) * size + static_cast<size_t>(i)] = 1;
    }

    const SExactProblem& problem;
    const int n;
    // Declared ahead of the vectors because their initialisers use it.
    const size_t size;
    std::vector<double> key;
    std::vector<int32_t> parent, degree;
    std::vector<uint8_t> inTree;
    int first = -1, second = -1;
};

double Sum(const std::vector<double>& values) {
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum;
}
} // namespace

SOneTreePenalties AscendOneTreePenalties(const SExactProblem& problem, double upperBound,
                                         const std::function<bool()>& keepGoing) {
    SOneTreePenalties result;
    const auto size = static_cast<size_t>(problem.n);
    result.penalty.assign(size, 0.0);
    result.excluded.assign(size * size, 0);
    // Facility 0 needs two different neighbours; smaller problems return zero penalties, bound 0
    // and no exclusions.
    if (problem.n < 3)
        return result;
    COneTreeAscent ascent(problem);
    std::vector<double> p(size, 0.0);
    result.bound = -kInfinity;
    double scale = 2.0;
    int sinceBetter = 0;
    const int iterations = 100 + 2 * problem.n;
    for (int iteration = 0; iteration < iterations && scale > 1e-6 && keepGoing(); ++iteration) {
        // A tour meets each facility twice, so penalties lengthen it by twice their sum; taking
        // that off gives a bound on the unpenalised length.
        const double bound = ascent.Build(p) - 2 * Sum(p);
        if (bound > result.bound) {
            result.bound = bound;
            result.penalty = p;
            sinceBetter = 0;
        } else if (++sinceBetter >= kIterationsPerHalving) {
            // Only the step shrinks: p goes on from where it is, while result.penalty keeps the
            // best set.
            scale /= 2;
            sinceBetter = 0;
        }
        double norm = 0;
        for (int i = 0; i < problem.n; ++i) {
            const double g = ascent.DegreeOf(i) - 2;
            norm += g * g;
        }
        // A zero norm means every degree is 2, so the 1-tree is itself a tour; leaving here also
        // avoids dividing by zero below.
        if (norm == 0 || upperBound <= bound)
            break;
        // With scale 2, a gap of 10 and one facility each of degree 1 and 3, the norm is 2 and the
        // step 10: the leaf's penalty falls by 10, the other's rises by 10.
        const double step = scale * (upperBound - bound) / norm;
        for (int i = 0; i < problem.n; ++i)
            p[static_cast<size_t>(i)] += step * (ascent.DegreeOf(i) - 2);
    }
    // The last tree built may belong to later, worse penalties, so the best one is rebuilt before
    // Exclude reads it. This also gives a bound when keepGoing stops the loop before its first
    // pass.
    result.bound = ascent.Build(result.penalty) - 2 * Sum(result.penalty);
    ascent.Exclude(result.penalty, result.bound, upperBound, result.excluded);
    return result;
}
