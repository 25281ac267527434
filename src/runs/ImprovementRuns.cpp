// The improvement commands: the run bracket around the exchange heuristics of
// src/improve, and the annealing command, which the menu announces but which is not
// implemented.
#include "improve/ChainExchange.h"
#include "improve/ThreeExchange.h"
#include "improve/TwoExchange.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

namespace {
// An improvement command: improve inside the run bracket, from the current tour's
// recorded length (the run start clears it at report level 3 or more).
void RunImprovement(CRovanDoc& project, int command, void (*improve)(CRovanDoc&)) {
    const double trackedDistance = project.currentRun.distance;
    // The log header follows the opening tour check (CheckTourAndOpenReports).
    RunCommand(project, command,
               [&](CRunContext&) -> SRunResult {
                   project.currentRun.distance = trackedDistance;
                   // The descent keeps its counters in the run record itself.
                   improve(project);
                   return {};
               },
               {.logHeader = false});
}
} // namespace

void CRovanDoc::OnTwoExchange() {
    RunImprovement(*this, CommandId::kTwoExchange, ImproveByTwoExchange);
}

void CRovanDoc::OnThreeExchange() {
    RunImprovement(*this, CommandId::kThreeExchange, ImproveByThreeExchange);
}

void CRovanDoc::OnChainExchange() {
    RunImprovement(*this, CommandId::kChainExchange, ImproveByChainExchange);
}

// Annealing Exchange: announced in the menu, not implemented; it changes nothing and
// records no run.
void CRovanDoc::OnAnnealingExchange() {
    SetIsAlgorithmRunning(true);
    EnableAbortAlgorithm();
    COrvWinApp& app = Host();
    app.BeginWaitCursor();
    app.DisplayErrorMessage("This function has not yet been implemented\n");
    app.EndWaitCursor();
    DisableAbortAlgorithm();
    SetIsAlgorithmRunning(false);
}
