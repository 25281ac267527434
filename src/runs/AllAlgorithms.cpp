// "All Algorithms": each construction runs as its own command with its own statistics
// row; the run keeps a copy of the best complete tour and of the best lower bound, and
// ends with a row of its own for the best tour, which becomes the current tour again.
#include "runs/AllAlgorithms.h"

#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "runs/CommandTable.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int kFirstCompletedCombination = 7;
// A three-exchange needs more than four links.
constexpr int kMinThreeExchangeLinks = 5;

// A construction and the insertion that completes its partial tour (0: none), as command
// ids: each runs through its registry row's body, as from the menu but without the enabling
// rule, which the running flag of this run would refuse.
struct SCombination {
    int construction;
    int completion;
};

using namespace CommandId;
const SCombination kCombinations[kAllAlgorithmsCombinations] = {
    {kRandom, 0},
    {kNearestNeighbor, 0},
    {kBand, 0},
    {kSpacefillingCurve, 0},
    {kSweep, 0},
    {kSavings, 0},
    {kQuad, kNearestInsertion},
    {kQuad, kFarthestInsertion},
    {kQuad, kCheapestInsertion},
    {kQuad, kPriciestInsertion},
    {kQuad, kMinimumRatioInsertion},
    {kConvexHull, kNearestInsertion},
    {kConvexHull, kFarthestInsertion},
    {kConvexHull, kCheapestInsertion},
    {kConvexHull, kPriciestInsertion},
    {kConvexHull, kMinimumRatioInsertion},
};

// A construction, up to two insertions that run while its tour is partial, and the
// improvement that follows in place of three-exchange.
struct SExtraCombination {
    int construction;
    int completions[2];
    int improvement;
};

const SExtraCombination kExtraCombinations[kAllAlgorithmsExtraCombinations] = {
    {kNearestNeighbor, {0, 0}, kNeighbourExchange},
    {kNearestNeighbor, {0, 0}, kLinKernighan},
    {kNearestNeighbor, {0, 0}, kAnnealingExchange},
    {kConvexHull, {kOptimalInsertion, kCheapestInsertion}, kNeighbourExchange},
};

void RunCommandBody(int id, CRovanDoc& project) {
    FindCommand(id)->run(project);
}

// The body of the run inside the run bracket. A run that is stopped, inside a constituent
// or between two, puts back the tours from before the whole run (the bracket's stop
// path); the rows of the constituents that finished stay.
class CAllAlgorithmsRun {
public:
    explicit CAllAlgorithmsRun(CRovanDoc& project) : project(project) {}

    SRunResult Run() {
        best = CAlgoStat();
        best.distance = kLargest;
        bestBound = -kLargest;
        for (const SCombination& combination : kCombinations)
            RunCombination(combination.construction, {combination.completion, 0}, kThreeExchange);
        for (const SExtraCombination& combination : kExtraCombinations)
            RunCombination(combination.construction, combination.completions,
                           combination.improvement);
        return Finish();
    }

private:
    // Each constituent command clears the running flag and the abort button at its end;
    // the run takes them back before it goes on. The stop time stays the one the latest
    // constituent set: each command has the time limit to itself, so a long run of many
    // short commands is not cut off.
    void Resume() {
        project.SetIsAlgorithmRunning(true);
        project.EnableAbortAlgorithm();
    }

    void StopIfAborted() const {
        if (project.currentRun.runStatus == -1)
            throw CUserException();
    }

    void RunCombination(int construction, const int (&completions)[2], int improvement) {
        CRovanDoc& p = project;
        RunCommandBody(construction, p);
        Resume();
        for (int completion : completions) {
            if (completion == 0)
                continue;
            StopIfAborted();
            KeepBestBound();
            p.CheckAlgorithmContinuation();
            const CTour* tour = p.GetCurrentTour();
            if (p.currentRun.tourFacilityCount < p.GetFacilityCount() && tour != nullptr &&
                !tour->IsEmpty()) {
                RunCommandBody(completion, p);
                Resume();
            }
        }
        StopIfAborted();
        KeepBestTour();
        KeepBestBound();
        p.CheckAlgorithmContinuation();
        if (p.currentRun.tourFacilityCount >= kMinThreeExchangeLinks) {
            RunCommandBody(improvement, p);
            StopIfAborted();
            Resume();
            p.CheckAlgorithmContinuation();
            KeepBestTour();
            KeepBestBound();
        }
    }

    void KeepBestTour() {
        const CAlgoStat& run = project.currentRun;
        if (run.distance < best.distance && run.tourFacilityCount == project.GetFacilityCount()) {
            best = run;
            project.SaveTourState(savedTours, savedMarks);
            haveBest = true;
        }
    }

    void KeepBestBound() { bestBound = std::max(bestBound, project.currentRun.lowerBound); }

    SRunResult Finish() {
        CAlgoStat& run = project.currentRun;
        const bool currentIsBest =
            run.distance <= best.distance && run.tourFacilityCount >= project.GetFacilityCount();
        if (!currentIsBest && haveBest) {
            run = best;
            project.RestoreTourState(savedTours, savedMarks);
        }
        if (bestBound > run.lowerBound)
            run.lowerBound = bestBound;
        if (project.GetReportLevel() <= CReportLevel::kSummary && project.HasTour()) {
            project.UpdateTourLength();
            project.CheckTour();
        }
        // The constituents named the run record after themselves.
        run.name = RunName::kAllAlgorithms;
        // The combination counter after the last combination.
        return {.count = kAllAlgorithmsCombinations + kAllAlgorithmsExtraCombinations + 1,
                .parameter = 0};
    }

    CRovanDoc& project;
    CAlgoStat best;
    double bestBound = -kLargest;
    bool haveBest = false;
    // Deleted with the run.
    std::vector<std::unique_ptr<CTour>> savedTours;
    std::vector<long> savedMarks;
};

} // namespace

void CRovanDoc::OnAllAlgorithms() {
    COrvWinApp& app = Host();
    if (GetFacilityCount() < 2) {
        app.DisplayErrorMessage(kAllAlgorithmsNeedFacilities);
        throw CUserException();
    }
    if (!app.AskYesNo(kAllAlgorithmsQuestion))
        return;
    RunCommand(*this, CommandId::kAllAlgorithms,
               [&](CRunContext&) { return CAllAlgorithmsRun(*this).Run(); },
               {.announce = false, .logHeader = false});
}
