// 2-Opt Exchange.
//
// A pass takes link (a, b) = (t(i), t(i+1)) for i = 0 .. m-2 and, for each, every link
// (c, d) that shares no facility with it, in tour order from (t(i+2), t(i+3)) on, wrapping
// past the end of the list. The exchange replaces (a, b) and (c, d) by (a, c) and (b, d)
// and turns the path b .. c around. A later pair replaces the candidate only when it saves
// more than the candidate plus the tolerance.
//
// Each unordered pair of the symmetric case. A pair of links {x, y} with both first
// positions below m-1 is seen twice, first from the lower position, later from the higher.
// With a symmetric matrix its two savings are the same sums of the same values, so they
// are bit-identical; the second sight cannot replace a candidate, because by then the
// candidate's savings are at least the pair's (the first sight either became the
// candidate or was already beaten) and the tolerance is not negative. Examining only the
// first sights, in their order, therefore chooses exactly the exchange of the full
// enumeration. An asymmetric matrix needs the full enumeration: there the two sights
// turn different paths around.
//
// Asymmetric matrices. Turning the path b .. c around changes its length; the savings
// count that change (the path's forward length less its backward length, from prefix
// sums), so the tracked length stays the tour's length.
#include "improve/TwoExchange.h"

#include "framework/Exceptions.h"

namespace {
// The running candidate of a pass.
struct SPassBest {
    double savings = 0;
    double tolerance = 0;
    int i = -1;
    int j = -1; // unwrapped position of c
};

// The second links at positions first .. last (unwrapped) of the first link at i.
template <bool kSymmetric>
void ScanSecondLinks(const CTourView& view, const CDoubleMatrix& distances, int i, int first,
                     int last, SPassBest& best) {
    const int* t = view.facility.data();
    const double* length = view.linkLength.data();
    const double* rowA = distances[t[i]];
    const double* rowB = distances[t[i + 1]];
    const double lengthAB = length[i];
    double threshold = best.savings + best.tolerance;
    for (int j = first; j <= last; ++j) {
        double s = ((length[j] + lengthAB) - rowA[t[j]]) - rowB[t[j + 1]];
        if constexpr (!kSymmetric)
            s += view.ReversalSaving(i + 1, j);
        if (s > threshold) {
            best.savings = s;
            best.i = i;
            best.j = j;
            threshold = best.savings + best.tolerance;
        }
    }
}
} // namespace

void SearchTwoExchange(CRovanDoc& project, const CTourView& view, double tolerance,
                       STwoExchange& best, EPairEnumeration enumeration) {
    const int m = view.Size();
    const bool halfPairs = enumeration == EPairEnumeration::kAuto && view.IsSymmetric();
    SPassBest pass;
    pass.tolerance = tolerance;
    for (int i = 0; i <= m - 2; ++i) {
        // The second links run from position i+2 to i+m-2 (the link that ends before a);
        // for the first sights only, up to the end of the list, and without the closing
        // link when it touches a (i = 0).
        const int last = !halfPairs ? i + m - 2 : i == 0 ? m - 2 : m - 1;
        if (view.IsSymmetric())
            ScanSecondLinks<true>(view, project.distances, i, i + 2, last, pass);
        else
            ScanSecondLinks<false>(view, project.distances, i, i + 2, last, pass);
        project.CheckAlgorithmContinuation();
    }
    best = STwoExchange{};
    if (pass.i < 0)
        return;
    best.savings = pass.savings;
    best.positionA = pass.i;
    best.positionC = view.Wrap(pass.j);
    best.a = view.node[pass.i];
    best.b = view.node[view.Wrap(pass.i + 1)];
    best.c = view.node[best.positionC];
    best.d = view.node[view.Wrap(pass.j + 1)];
}

void MakeTwoExchange(CRovanDoc& project, const CTourView& view, const STwoExchange& exchange) {
    CAlgoStat& run = project.currentRun;
    const double s = exchange.savings;
    run.distance -= s;
    run.exchangeSavings += s;
    run.exchangeCount += 1;
    // Each facility from b up to c, walking forward, goes directly after c.
    const int i = exchange.positionA;
    const int j = exchange.positionC > i ? exchange.positionC : exchange.positionC + view.Size();
    MoveWalkNextTo(*project.GetCurrentTour(), view, i + 1, j - 1, view.position[exchange.positionC],
                   true);
    if (!project.IsReporting())
        return;
    run.stepDistance = s;
    project.reportFacilityA = exchange.a;
    project.reportFacilityB = exchange.b;
    project.reportFields[0] = exchange.c;
    project.reportFields[1] = exchange.d;
    ReportExchangeStep(project, {{exchange.a, exchange.b}, {exchange.c, exchange.d}},
                       {{exchange.a, exchange.c}, {exchange.b, exchange.d}}, kReportTwoExchange);
}

bool DescendByTwoExchanges(CRovanDoc& project, bool symmetric, CTourView& view) {
    const double tolerance = project.GetTolerance();
    bool changed = false;
    STwoExchange best;
    do {
        view.Fill(*project.GetCurrentTour(), project.distances, symmetric);
        SearchTwoExchange(project, view, tolerance, best);
        if (best.savings > tolerance) {
            MakeTwoExchange(project, view, best);
            changed = true;
        }
        project.CheckAlgorithmContinuation();
    } while (best.savings > tolerance);
    return changed;
}

void ImproveByTwoExchange(CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr)
        throw CInvalidArgException("a two-exchange run needs a tour");
    ResetExchangeCounters(project);
    CheckTourAndOpenReports(project, {kReportTwoExchange});
    CAlgoStat& run = project.currentRun;
    run.runTime = 0;
    CTourView view;
    const bool changed =
        DescendByTwoExchanges(project, IsSymmetricOnTour(*tour, project.distances), view);
    CheckTourAfterChanges(project, changed);
    run.deltaObjective = run.exchangeSavings;
    run.count = run.exchangeCount;
    run.parameter = 0;
    CloseReports(project, {kReportTwoExchange});
}

