// The insertion commands: one bracket for the five rules, which differ only in the rule
// handed to the heuristic.
#include "runs/InsertionRuns.h"

#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

namespace {
// Maps a rule to the id its run is started under. There is no default label, so compilers that
// check enum switches can point out a rule added later without a case.
int InsertionCommand(EInsertionRule rule) {
    switch (rule) {
    case EInsertionRule::kNearest:
        return CommandId::kNearestInsertion;
    case EInsertionRule::kFarthest:
        return CommandId::kFarthestInsertion;
    case EInsertionRule::kCheapest:
        return CommandId::kCheapestInsertion;
    case EInsertionRule::kPriciest:
        return CommandId::kPriciestInsertion;
    case EInsertionRule::kOptimal:
        return CommandId::kOptimalInsertion;
    // Leaves the switch for the final return, which gives every path a value; a number outside the
    // enumerators would also end up as minimum ratio.
    case EInsertionRule::kMinimumRatio:
        break;
    }
    return CommandId::kMinimumRatioInsertion;
}
} // namespace

void RunInsertion(CRovanDoc& project, EInsertionRule rule) {
    // Copied before RunCommand starts, because the bracket clears the recorded length; reading it
    // inside the lambda could give the heuristic a cleared value as its starting length.
    const double startDistance = project.currentRun.distance;
    // Checked before the bracket clears the recorded length for the report.
    auto checkTour = [&] {
        // The report level is tested when the bracket calls this, not when the lambda is made.
        if (project.IsReporting())
            project.CheckTour();
    };
    RunCommand(project, InsertionCommand(rule),
               [&](CRunContext&) { return InsertFreeFacilities(project, rule, startDistance); },
               {.beforeName = checkTour});
}

void CRovanDoc::OnNearestInsertion() {
    RunInsertion(*this, EInsertionRule::kNearest);
}

void CRovanDoc::OnFarthestInsertion() {
    RunInsertion(*this, EInsertionRule::kFarthest);
}

void CRovanDoc::OnCheapestInsertion() {
    RunInsertion(*this, EInsertionRule::kCheapest);
}

void CRovanDoc::OnPriciestInsertion() {
    RunInsertion(*this, EInsertionRule::kPriciest);
}

void CRovanDoc::OnMinimumRatioInsertion() {
    RunInsertion(*this, EInsertionRule::kMinimumRatio);
}

void CRovanDoc::OnOptimalInsertion() {
    RunInsertion(*this, EInsertionRule::kOptimal);
}
