// The 1-tree lower bound: Lagrangean penalties on the facilities, a minimum 1-tree on the
// penalised distances, and subgradient steps that push every degree towards 2.
#pragma once

#include "model/RunContext.h"
#include "model/baselib/DoubleMatrix.h"

#include <cstdint>
#include <vector>

class CRovanDoc;

// The arrays of a run, sized once for n facilities so that iterations do not allocate.
struct SOneTreeArrays {
    explicit SOneTreeArrays(int n);
    std::vector<double> penalty, bestPenalty, key;
    std::vector<int32_t> degree, bestDegree, parent;
    // The facilities not yet in the tree, in index order (what is not listed is in it).
    std::vector<int32_t> outside;
    // The penalised distances as a matrix, formed only for the debug level's log; every
    // other use forms them on the fly from the distances.
    CDoubleMatrix adjusted;
    // The distance matrix equals its transpose, so row access serves both directions.
    bool symmetric = true;
};

// Builds the minimum 1-tree on the penalised distances with Prim's method from facility
// 0 plus the extra edge at a leaf, fills degree, replaces all tours of the project by the
// tree's edges as paths and returns the 1-tree's penalised length. Distances are made
// symmetric by the shorter of the two directions.
double BuildOneTree(CRovanDoc& project, SOneTreeArrays& arrays);

// Turns the path tours of a 1-tree whose degrees are all 2 into one closed tour 0.
void ConvertOneTreeToTour(CRovanDoc& project);

// The command's body inside the run bracket; returns the run's result.
SRunResult ComputeOneTreeBound(CRovanDoc& project);
