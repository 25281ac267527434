// The exact tour of the (possibly asymmetric) distances: the flow formulation of the LP
// writer solved by the mixed-integer solver in a worker thread.
#pragma once

#include "model/RunContext.h"

class CRovanDoc;

// How long past the solver's own time limit the run waits before it stops the solver
// itself: the solver starts its clock a little after the run, and should it overrun,
// its own time-limit result and message come first.
inline constexpr double kMipStopGraceSeconds = 1.0;

// The body of the command inside the run bracket: solves, makes the optimal tour the
// current tour and returns the run's result. Raises CUserException after a message when
// no optimal tour was found.
SRunResult SolveAtspMip(CRovanDoc& project);
