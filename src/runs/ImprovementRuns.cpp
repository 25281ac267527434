// The improvement commands: the run bracket around the exchange heuristics of
// src/improve.
#include "improve/AnnealingExchange.h"
#include "improve/ChainExchange.h"
#include "improve/LinKernighan.h"
#include "improve/NeighbourExchange.h"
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

void CRovanDoc::OnAnnealingExchange() {
    RunImprovement(*this, CommandId::kAnnealingExchange, ImproveByAnnealingExchange);
}

void CRovanDoc::OnNeighbourExchange() {
    RunImprovement(*this, CommandId::kNeighbourExchange, ImproveByNeighbourExchange);
}

// Its time limit is a budget: the run ends normally on the best tour found by then.
void CRovanDoc::OnLinKernighan() {
    RunImprovement(*this, CommandId::kLinKernighan, ImproveByLinKernighan);
}
