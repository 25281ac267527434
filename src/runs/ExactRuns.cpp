/*
 * Wraps three exact tour searches as commands: each handler gives RunCommand its own command id
 * and a lambda that passes the context's project to its search and returns the search's result to
 * the bracket.
 */
#include "runs/ExactRuns.h"

#include "bounds/AssignmentBranchAndBound.h"
#include "bounds/BranchAndCut.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

void OnBranchAndCut(CRovanDoc& project) {
    RunCommand(project, CommandId::kBranchAndCut,
               [&](CRunContext& context) { return SolveBranchAndCut(context.project); });
}

void OnAssignmentBranchAndBound(CRovanDoc& project) {
    RunCommand(project, CommandId::kAssignmentBranchAndBound, [&](CRunContext& context) {
        return SolveAssignmentBranchAndBound(context.project);
    });
}

void OnTransformedBranchAndBound(CRovanDoc& project) {
    RunCommand(project, CommandId::kTransformedBranchAndBound, [&](CRunContext& context) {
        return SolveTransformedBranchAndBound(context.project);
    });
}
