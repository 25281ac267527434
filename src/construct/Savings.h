// Savings (serial): every facility but the base starts on its own trip out of the base
// and back; one chain from the base grows at either end by the facility whose shortcut
// saves the most.
#pragma once

#include "model/baselib/DoubleMatrix.h"

#include <string>
#include <vector>

class CRovanDoc;

// The length saved by going from i to j directly instead of through the base:
// d(i, base) + d(base, j) - d(i, j). Not symmetric when the distances are not.
double Saving(const CDoubleMatrix& distances, int base, int i, int j);

// The savings for the Display Savings dialog: the facilities but the base in index
// order; values[r][c] is the saving from labels[r]'s facility to labels[c]'s (row =
// from, column = to); the diagonal holds 0 and is shown empty. An empty project gives an
// empty table; a base outside the facilities is a programming error.
struct SSavingsTable {
    std::string baseLabel;
    std::vector<std::string> labels;
    CDoubleMatrix values;
};
SSavingsTable ComputeSavingsTable(const CRovanDoc& project, int base);

// Builds the closed savings tour around the base as a new tour of the project, adds its
// links and length to the current run and sets the run's lower bound to the seed
// triangle. The caller deletes the tours first and, when tracing, has the Tour Build
// report open; the builder replaces it with the Add Node report once the triangle is
// shown, and the caller closes that one. Needs three facilities or more.
void BuildSavingsTour(CRovanDoc& project, int base);
