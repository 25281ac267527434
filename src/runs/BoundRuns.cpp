// The lower-bound and exact-solution commands: the run bracket around the one-tree bound
// and the exact solver of src/bounds.
#include "bounds/AtspMip.h"
#include "bounds/MipSolver.h"
#include "bounds/OneTree.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

namespace {
// Shown by OnAtspMip before the solver starts; a No there ends the command quietly.
constexpr const char* kConfirmation =
    "Solving the ATSP to optimality with a MIP solver may require long computation times,\r\n"
    "especially for large projects on machines with a single or slow processor! \r\n"
    "Do you wish to continue?";
} // namespace

void CRovanDoc::OnOneTree() {
    // The table row of kOneTree gives RunCommand the run name.
    RunCommand(*this, CommandId::kOneTree,
               [&](CRunContext&) { return ComputeOneTreeBound(*this); });
}

void CRovanDoc::OnAtspMip() {
    COrvWinApp& app = Host();
    // The solver is checked before the question, so nobody is asked to accept a long run that
    // cannot start.
    if (!IsMipSolverAvailable()) {
        app.DisplayErrorMessage("The MIP solver GLPK is not available in this build");
        throw CUserException();
    }
    // No returns before RunCommand, so no run begins.
    if (!app.AskYesNo(kConfirmation))
        return;
    RedrawAllGraphicalViews();
    RunCommand(*this, CommandId::kAtspMip, [&](CRunContext&) { return SolveAtspMip(*this); },
               {.logHeader = false});
}
