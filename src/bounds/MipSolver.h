// The mixed-integer solver behind the exact tour command, run in a solver thread.
//
// GLPK keeps its environment (memory, messages) per thread, so the problem is created,
// read, solved and deleted in the worker thread: nothing GLPK allocates is ever touched
// by another thread. The caller's thread only starts the work, polls it and, on abort or
// at its stop time, asks it to stop (CSolverThread).
#pragma once

#include <string>
#include <vector>

// True when this build has the solver.
bool IsMipSolverAvailable();

struct SMipJobInput {
    std::string lpFileName;
    std::string problemName;
    // The columns whose values the result reports, in this order.
    std::vector<std::string> reportedColumns;
    // The solver's time limit in milliseconds.
    int timeLimitMilliseconds = 0;
};

struct SMipJobResult {
    // The integer optimiser's return code (0 when it ran to its end); -1 when the model
    // could not be read or the solver failed inside.
    int code = -1;
    // The MIP status after a run (optimal is 5).
    int status = 0;
    double objective = 0;
    // The values of the reported columns; 0 for a column the model does not have.
    std::vector<double> columnValues;
};

class CSolverThread;

// Reads, solves and deletes the model in the calling thread (a solver thread's work):
// GLPK's environment of that thread is freed at the end. The search ends early when the
// thread is asked to stop; the result code is then that of a search terminated by the
// application.
SMipJobResult SolveMipModel(const SMipJobInput& input, const CSolverThread& thread);
