// Depth-first branch-and-bound over the assignment bound, for asymmetric and symmetric
// distances. A node's bound is its assignment problem; when the assignment has subtours,
// the one with the fewest free arcs a1..ak is broken into k children, child r forbidding
// ar and fixing a1..a(r-1), so the children share no tour and miss none. A child repairs
// its parent's assignment with one augmentation. Every node patches its subtours into a
// tour (joining two cycles by the cheapest exchange of one arc each), which finds good
// incumbents early.
//
// The transformed search runs the same over d'(i, j) = d(i, j) + p(i) + p(j), with p the
// node penalties of the 1-tree ascent. Every tour's length grows by 2 * sum(p), so the
// order of tours is kept; but so does every assignment's, so the transformation alone
// leaves the assignment bound as it was. What the penalties add: the arcs whose forced
// 1-tree bound reaches the first tour are forbidden before the search (no shorter tour
// uses them), and the 1-tree bound is a floor of the bound recorded when the budget ends
// the search.
#pragma once

#include "bounds/ExactTour.h"

#include <vector>

// costs: the search's n x n costs (d, or d' for the transformed search); boundOffset is
// what a tour's cost there exceeds its length (0, or 2 * sum(p)); boundFloor: a bound every
// tour reaches (0, or the 1-tree bound), which prunes as the assignment bound does;
// incumbent: a first tour.
SExactOutcome SearchAssignmentBranchAndBound(const SExactProblem& problem,
                                             const std::vector<double>& costs, double boundOffset,
                                             double boundFloor, std::vector<int32_t> incumbent,
                                             const SSearchControl& control);

// The penalised costs of the transformed search and their offset 2 * sum(p).
struct STransformedCosts {
    std::vector<double> costs;
    double boundOffset = 0;
    double oneTreeBound = 0;
};
STransformedCosts TransformByOneTreePenalties(const SExactProblem& problem, double upperBound,
                                              const std::function<bool()>& keepGoing);

// The commands' bodies inside the run bracket.
SRunResult SolveAssignmentBranchAndBound(CRovanDoc& project);
SRunResult SolveTransformedBranchAndBound(CRovanDoc& project);
