#include "runs/ExactRuns.h"

#include "bounds/AssignmentBranchAndBound.h"
#include "bounds/BranchAndCut.h"
#include "model/RovanDoc.h"

void OnBranchAndCut(CRovanDoc& project) {
    project.RunAlgorithm(RunName::kBranchAndCut, {kReportExactSearch},
                         [&](CRunContext& context) { return SolveBranchAndCut(context.project); });
}

void OnAssignmentBranchAndBound(CRovanDoc& project) {
    project.RunAlgorithm(
        RunName::kAssignmentBranchAndBound, {kReportExactSearch},
        [&](CRunContext& context) { return SolveAssignmentBranchAndBound(context.project); });
}

void OnTransformedBranchAndBound(CRovanDoc& project) {
    project.RunAlgorithm(
        RunName::kTransformedBranchAndBound, {kReportExactSearch},
        [&](CRunContext& context) { return SolveTransformedBranchAndBound(context.project); });
}
