// The insertion heuristics. Every free facility keeps its cheapest link of the current tour
// and its penalty there; after each insertion only the facilities whose link was just broken
// scan the whole tour again, the others test the two new links.
#include "insert/Insertion.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/ListedStepTour.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
// Tour links scanned by full recomputations between two readings of the clock, so that a
// long update still stops soon after the stop time.
constexpr long kLinksPerClockReading = 1L << 20;

bool IsFree(const CNode* node) {
    return node->tourVisits <= 0;
}

bool PrefersLargerKey(EInsertionRule rule) {
    return rule == EInsertionRule::kFarthest || rule == EInsertionRule::kPriciest;
}

bool UsesDistanceToTour(EInsertionRule rule) {
    return rule == EInsertionRule::kNearest || rule == EInsertionRule::kFarthest;
}

// penalty / length, except that a facility costing nothing on a link of length 0 ranks
// first (ratio 0) instead of getting the undefined 0 / 0. Any other penalty on such a link
// divides to an infinity, which ranks it after (or before) every finite ratio.
double PenaltyRatio(double penalty, double length) {
    if (penalty == 0 && length == 0)
        return 0;
    return penalty / length;
}

// Compares the matrix with its transpose tile by tile, so both stay in the cache.
bool IsSymmetric(const CDoubleMatrix& d, int n) {
    constexpr int kTile = 64;
    for (int rowTile = 0; rowTile < n; rowTile += kTile) {
        const int rowEnd = std::min(n, rowTile + kTile);
        for (int columnTile = rowTile; columnTile < n; columnTile += kTile) {
            const int columnEnd = std::min(n, columnTile + kTile);
            for (int i = rowTile; i < rowEnd; ++i)
                for (int j = std::max(columnTile, i + 1); j < columnEnd; ++j)
                    if (d[i][j] != d[j][i])
                        return false;
        }
    }
    return true;
}

// Reads the clock after enough recomputation work and stops the run once it is past its
// stop time, between two continuation checks of the main loop.
class CStopTimeWatch {
public:
    explicit CStopTimeWatch(CRovanDoc& project) : project(project) {}
    void Count(long links) {
        pendingLinks += links;
        if (pendingLinks < kLinksPerClockReading)
            return;
        pendingLinks = 0;
        if (GetClockSeconds() > project.GetStopTime())
            project.CheckAlgorithmContinuation();
    }

private:
    CRovanDoc& project;
    long pendingLinks = 0;
};

class CInsertionRun {
public:
    CInsertionRun(CRovanDoc& project, EInsertionRule rule)
        : project(project), rule(rule), d(project.distances), tour(*project.GetCurrentTour()),
          n(project.GetFacilityCount()), tolerance(project.GetTolerance()), watch(project),
          step(project) {}

    void Run() {
        Initialize();
        for (;;) {
            project.CheckAlgorithmContinuation();
            if (project.currentRun.tourFacilityCount >= n)
                break;
            const int k = SelectNext();
            if (k < 0)
                break;
            const int a = linkFrom[k];
            const int b = linkTo[k];
            Insert(k, a);
            if (project.IsReporting())
                ShowStep(k, a, b);
            if (project.currentRun.tourFacilityCount < n)
                UpdateFreeFacilities(k, a, b);
            MarkOnTour(k);
        }
    }

private:
    double Key(int j) const {
        switch (rule) {
        case EInsertionRule::kNearest:
        case EInsertionRule::kFarthest:
            return distanceToTour[j];
        case EInsertionRule::kMinimumRatio:
            return ratio[j];
        case EInsertionRule::kCheapest:
        case EInsertionRule::kPriciest:
        case EInsertionRule::kOptimal:
            break;
        }
        return penalty[j];
    }

    void Initialize() {
        penalty.assign(n, 0);
        linkFrom.assign(n, -1);
        linkTo.assign(n, -1);
        distanceToTour.assign(n, kLargest);
        ratio.assign(n, kLargest);
        positions.assign(n, nullptr);
        isFree.assign(n, 0);
        order.clear();
        order.reserve(n);
        for (POSITION p = tour.GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p)) {
            positions[CTour::GetAt(p)->index] = p;
            order.push_back(CTour::GetAt(p)->index);
        }
        linkLength.clear();
        linkLength.reserve(n);
        for (size_t i = 0; i < order.size(); ++i)
            linkLength.push_back(d[order[i]][order[(i + 1) % order.size()]]);
        symmetric = IsSymmetric(d, n);
        for (int j = 0; j < n; ++j) {
            isFree[j] = IsFree(project.facilities[j]) ? 1 : 0;
            if (!isFree[j]) {
                MarkOnTour(j);
                continue;
            }
            Recompute(j);
            if (UsesDistanceToTour(rule))
                distanceToTour[j] = DistanceToTour(j);
            if (rule == EInsertionRule::kMinimumRatio)
                ratio[j] = PenaltyRatio(penalty[j], d[linkFrom[j]][linkTo[j]]);
        }
    }

    // The smallest d(j, t) over the tour facilities t, as CTour::MinimumDistanceTo finds it.
    double DistanceToTour(int j) const {
        const double* fromJ = d[j];
        double nearest = kLargest;
        for (int t : order)
            if (fromJ[t] < nearest)
                nearest = fromJ[t];
        return nearest;
    }

    // The cheapest link of j over the whole tour, as CTour::CheapestInsertion finds it: the
    // links in tour order, the closing link last, a link taken only when strictly cheaper.
    // With distances near the largest double every cost can overflow to infinity, so that
    // no link is cheaper than the start value: then the first link wins, as in any tie,
    // instead of no link at all.
    // It reads the tour and its link lengths from arrays, and with a symmetric matrix takes
    // d(a, j) from row j, so the scan stays in one row of the matrix.
    void Recompute(int j) {
        const int m = static_cast<int>(order.size());
        double best = kLargest;
        int bestLink = -1;
        auto consider = [&](int i, double c) {
            if (c < best) {
                best = c;
                bestLink = i;
            }
        };
        const double* fromJ = d[j];
        if (symmetric) {
            // d(a, j) of a link is d(j, b) of the link before it: one read per link.
            double toHere = fromJ[order[0]];
            for (int i = 0; i < m; ++i) {
                const double toNext = fromJ[order[i + 1 < m ? i + 1 : 0]];
                consider(i, toHere + toNext - linkLength[i]);
                toHere = toNext;
            }
        } else {
            for (int i = 0; i < m; ++i)
                consider(i, d[order[i]][j] + fromJ[order[i + 1 < m ? i + 1 : 0]] - linkLength[i]);
        }
        if (bestLink < 0) {
            bestLink = 0;
            best = d[order[0]][j] + fromJ[order[m > 1 ? 1 : 0]] - linkLength[0];
        }
        penalty[j] = best;
        linkFrom[j] = order[bestLink];
        linkTo[j] = order[bestLink + 1 < m ? bestLink + 1 : 0];
        watch.Count(m);
    }

    void MarkOnTour(int j) {
        penalty[j] = rule == EInsertionRule::kPriciest ? -kLargest : kLargest;
        distanceToTour[j] = kLargest;
        ratio[j] = kLargest;
        linkFrom[j] = linkTo[j] = -1;
    }

    // Only free facilities take part: the sentinels of tour facilities would win the
    // selection of a largest key. Among equal keys the lowest index wins.
    int SelectNext() const {
        if (rule == EInsertionRule::kOptimal) {
            for (int j = 0; j < n; ++j)
                if (isFree[j] && penalty[j] <= tolerance)
                    return j;
            return -1;
        }
        const bool larger = PrefersLargerKey(rule);
        int best = -1;
        double bestKey = 0;
        for (int j = 0; j < n; ++j) {
            if (!isFree[j])
                continue;
            const double key = Key(j);
            if (best < 0 || (larger ? key > bestKey : key < bestKey)) {
                best = j;
                bestKey = key;
            }
        }
        return best;
    }

    void Insert(int k, int a) {
        CNode* node = project.facilities[k];
        positions[k] = tour.InsertAfter(node, positions[a], true);
        isFree[k] = 0;
        InsertIntoOrder(k, a);
        project.currentRun.distance += penalty[k];
        project.currentRun.deltaObjective += penalty[k];
        ++project.currentRun.tourFacilityCount;
        ++project.currentRun.count;
    }

    // The array view follows the list: k after a, link (a, b) split into (a, k), (k, b).
    void InsertIntoOrder(int k, int a) {
        const auto slot =
            static_cast<size_t>(std::find(order.begin(), order.end(), a) - order.begin());
        const int b = order[(slot + 1) % order.size()];
        order.insert(order.begin() + static_cast<long>(slot) + 1, k);
        linkLength[slot] = d[a][k];
        linkLength.insert(linkLength.begin() + static_cast<long>(slot) + 1, d[k][b]);
    }

    // With a symmetric matrix d(j, k) and d(j, b) are read as d(k, j) and d(b, j): the
    // same values, from rows instead of columns of the matrix.
    void UpdateFreeFacilities(int k, int a, int b) {
        const double* fromA = d[a];
        const double* fromK = d[k];
        const double* fromB = d[b];
        const double aToK = d[a][k];
        const double kToB = d[k][b];
        for (int j = 0; j < n; ++j) {
            if (!isFree[j])
                continue;
            const double jToK = symmetric ? fromK[j] : d[j][k];
            if (linkFrom[j] == a && linkTo[j] == b) {
                Recompute(j);
            } else {
                const double c1 = fromA[j] + jToK - aToK;
                if (c1 < penalty[j]) {
                    penalty[j] = c1;
                    linkFrom[j] = a;
                    linkTo[j] = k;
                }
                const double jToB = symmetric ? fromB[j] : d[j][b];
                const double c2 = fromK[j] + jToB - kToB;
                if (c2 < penalty[j]) {
                    penalty[j] = c2;
                    linkFrom[j] = k;
                    linkTo[j] = b;
                }
            }
            if (UsesDistanceToTour(rule) && jToK < distanceToTour[j])
                distanceToTour[j] = jToK;
            if (rule == EInsertionRule::kMinimumRatio)
                ratio[j] = PenaltyRatio(penalty[j], d[linkFrom[j]][linkTo[j]]);
        }
    }

    void ShowStep(int k, int a, int b) {
        CNode* nodeK = project.facilities[k];
        CNode* nodeA = project.facilities[a];
        CNode* nodeB = project.facilities[b];
        project.currentRun.stepDistance = penalty[k];
        project.reportFacilityA = nodeK;
        project.reportFacilityB = nodeA;
        project.reportFields[0] = nodeB;
        CTour* newLinks = &step.Scratch(0, {nodeA, nodeK, nodeB});
        CTour* replacedLink = &step.Scratch(1, {nodeA, nodeB});
        // Shown in the step colours while listed; the coloured copies are drawn after.
        std::unique_ptr<CTour> shownNew, shownReplaced;
        if (project.IsDebugReporting()) {
            shownReplaced = ColouredStepTour(*replacedLink, kStepRemovedLinkColorIndex);
            shownNew = ColouredStepTour(*newLinks, kStepNewLinkColorIndex);
            replacedLink = shownReplaced.get();
            newLinks = shownNew.get();
            CListedStepTour listedReplaced(project, shownReplaced);
            CListedStepTour listedNew(project, shownNew);
            project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, replacedLink);
            project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, newLinks);
            project.RefreshReport(kReportInsertNode);
            project.RedrawAllGraphicalViews();
            project.PauseAlgorithm();
        }
        project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, newLinks);
        project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, replacedLink);
        project.RedrawAllGraphicalViews();
        project.RefreshReport(kReportInsertNode);
    }

    CRovanDoc& project;
    const EInsertionRule rule;
    const CDoubleMatrix& d;
    CTour& tour;
    const int n;
    const double tolerance;
    CStopTimeWatch watch;
    // Its scratch tours hold the links a traced step shows: below the debug level a step
    // allocates no tours.
    CConstructionStep step;
    std::vector<double> penalty;
    std::vector<int> linkFrom;
    std::vector<int> linkTo;
    std::vector<double> distanceToTour;
    std::vector<double> ratio;
    // Each tour facility's list element: inserting after a needs no search of the list.
    std::vector<POSITION> positions;
    std::vector<char> isFree;
    // The tour's facility indices in list order and the length of each link (i, i + 1),
    // the closing link last.
    std::vector<int> order;
    std::vector<double> linkLength;
    bool symmetric = false;
};

} // namespace

const char* GetInsertionRunName(EInsertionRule rule) {
    switch (rule) {
    case EInsertionRule::kNearest:
        return RunName::kNearestInsertion;
    case EInsertionRule::kFarthest:
        return RunName::kFarthestInsertion;
    case EInsertionRule::kCheapest:
        return RunName::kCheapestInsertion;
    case EInsertionRule::kPriciest:
        return RunName::kPriciestInsertion;
    case EInsertionRule::kOptimal:
        return RunName::kOptimalInsertion;
    case EInsertionRule::kMinimumRatio:
        break;
    }
    return RunName::kMinimumRatioInsertion;
}

SRunResult InsertFreeFacilities(CRovanDoc& project, EInsertionRule rule, double startDistance) {
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr || tour->IsEmpty())
        throw CInvalidArgException("insertion needs a tour with a facility");
    // The bracket clears the recorded length at the standard report level; the insertions
    // add to the length the tour had.
    project.currentRun.distance = startDistance;
    // A single facility is a tour of one link, (t0, t0), which the first insertion breaks;
    // counted as no link, the count would stay one short of the facilities at the end.
    if (tour->GetCount() == 1)
        project.currentRun.tourFacilityCount = 1;
    project.currentRun.deltaObjective = 0;
    project.currentRun.count = 0;
    CInsertionRun(project, rule).Run();
    return {.lowerBound = 0, .iterations = 1};
}
