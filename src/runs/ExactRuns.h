// The exact-tour commands beside the MIP solver's: branch-and-cut and the two assignment
// branch-and-bounds, each a run of the bracket around its search in src/bounds.
#pragma once

class CRovanDoc;

void OnBranchAndCut(CRovanDoc& project);
void OnAssignmentBranchAndBound(CRovanDoc& project);
void OnTransformedBranchAndBound(CRovanDoc& project);
