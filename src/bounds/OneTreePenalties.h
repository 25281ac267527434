// The 1-tree ascent of Held and Karp over a plain matrix, for the transformed
// branch-and-bound: node penalties p that raise the 1-tree bound towards the optimum, the
// best bound they give, and the edges that no tour shorter than a known one can use.
//
// An edge's test: the cheapest 1-tree forced to hold edge (i, j) costs the best 1-tree
// plus w(i, j) less the heaviest edge on the tree's path between i and j (for facility 0,
// less its second edge). When that bound reaches the known tour's length, no shorter tour
// holds the edge. Distances are made symmetric by the shorter direction, which keeps the
// bound valid for directed tours.
#pragma once

#include "bounds/ExactTour.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SOneTreePenalties {
    std::vector<double> penalty;
    // The best 1-tree bound the penalties gave.
    double bound = 0;
    // n x n, symmetric: 1 where no tour shorter than the upper bound uses the edge.
    std::vector<uint8_t> excluded;
};

// The ascent looks at keepGoing once per 1-tree (O(n^2) each, about 100 + 2n of them): when
// it says to stop, the best penalties so far are taken, whose bound is as valid.
SOneTreePenalties AscendOneTreePenalties(const SExactProblem& problem, double upperBound,
                                         const std::function<bool()>& keepGoing);
