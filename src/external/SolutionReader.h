// The solution readers: a tour computed by an outside solver on the TSPLIB file of the
// project (facilities in project order, distances times 1000) becomes the current tour
// and is recorded as a run.
#pragma once

#include "model/RunContext.h"

#include <string>
#include <vector>

class COrvWinApp;
class CRovanDoc;

// The tour of a file's lines as facility indices from facility 0, or the message that
// says why the lines hold no tour of the project. Nothing of the project changes.
std::string ParseConcordeTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                              std::vector<int>& order);
struct STspsolSolution {
    std::vector<int> order;
    double objective = 0; // the solver's objective divided by 1000
};
std::string ParseTspsolTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                            STspsolSolution& solution);

// Shared by the read commands: a non-empty problem is shown and raises CUserException;
// the order becomes the closed current tour (marked) with its facility count, and the
// run's result is that of a read tour: its length as distance and lower bound,
// iterations 1, count, parameter and delta objective 0.
void RefuseUnlessEmpty(COrvWinApp& host, const std::string& problem);
SRunResult MakeReadTourCurrent(CRovanDoc& project, const std::vector<int>& order);
