// 3-Opt Exchange.
//
// A pass takes every first link (a, b) = (t(i), t(i+1)), i = 0 .. m-1, every second link
// (c, d) after it up to the link that ends in a, and every third link (e, f) after that up
// to the link that ends in a. Kind 1 reconnects by (a, c), (b, e), (d, f); kind 0 by
// (a, d), (e, b), (c, f). Kind 1 is tested first; the first exchange with the largest
// savings wins (the tolerance only decides whether the winner is carried out).
//
// Zero-length links. The enumeration of the descent also offers (b, b) as second link and
// (d, d) as third link. Their moves do not all make the links their savings assume, which
// matters once the matrix breaks the triangle inequality (there the savings can be
// positive while the tour gets longer, or does not change at all):
// - second link (b, b): the kind 0 move only rotates the list and the kind 1 move makes
//   other links than the savings count; these triples are not examined;
// - third link (d, d) with kind 1 is exactly the two-exchange of (a, b) and (c, d) and
//   is examined; with kind 0 the move would put d between a and b, which its savings do
//   not describe, so it is not examined;
// - second link (c, a), third link (a, a): both moves leave the tour as it is; not examined.
// With the triangle inequality none of the skipped triples can save anything (up to
// rounding), so they never decide a move and the descent is unchanged.
//
// Null moves. With a symmetric matrix, kind 1 on three links in a row ((a, b), (b, d),
// (d, f)), and kind 1 on (a, b), (b, d), (d, d), only turn the whole tour around: the
// links stay the same and the savings are 0 up to rounding. With a tolerance of 0 such
// rounding noise would be "carried out" pass after pass until the time limit; these two
// triples are not examined with a symmetric matrix. (With an asymmetric matrix turning the
// tour around is a real change, and its savings count it.)
//
// Asymmetric matrices. The kind 1 move reads, in list order, b .. c, a .. f, d .. e: the
// path f .. a turned around and the new links (c, a), (e, b), (f, d). With an asymmetric
// matrix the savings count these links and the reversed path's change of length, so
// they are exactly what the move saves; with a symmetric matrix they equal the plain
// formula bit for bit and the plain formula is used.
#include "improve/ThreeExchange.h"

#include "framework/Exceptions.h"
#include "improve/TwoExchange.h"

namespace {
struct SPassBest {
    double savings = 0;
    int kind = 0;
    int i = -1, k = -1, e = -1, f = -1; // unwrapped positions of a, c, e and f
};

void Consider(SPassBest& best, double s, int kind, int i, int k, int e, int f) {
    if (s > best.savings) {
        best.savings = s;
        best.kind = kind;
        best.i = i;
        best.k = k;
        best.e = e;
        best.f = f;
    }
}

// The triples of first link i and second link k (positions unwrapped, k < i+m-1).
template <bool kSymmetric>
void ScanThirdLinks(const CTourView& view, const CDoubleMatrix& distances, int i, int k,
                    SPassBest& best) {
    const int m = view.Size();
    const int* t = view.facility.data();
    const double* length = view.linkLength.data();
    const int a = t[i], b = t[i + 1], c = t[k], d = t[k + 1];
    const double* rowA = distances[a];
    const double* rowB = distances[b];
    const double* rowC = distances[c];
    const double* rowD = distances[d];
    const double lengthsABCD = length[i] + length[k];
    const double dAC = rowA[c];
    const double dCA = distances[c][a];
    const double dAD = rowA[d];
    const int end = i + m; // the unwrapped position of a after one round

    // Third link (d, d): kind 1 only (the two-exchange of (a, b) and (c, d)).
    const bool adjacentFirstLinks = k == i + 1;
    if (!(kSymmetric && adjacentFirstLinks)) {
        const double r = lengthsABCD + rowD[d];
        if constexpr (kSymmetric)
            Consider(best, ((r - dAC) - rowB[d]) - rowD[d], 1, i, k, k + 1, k + 1);
        else
            Consider(best, (((r - dCA) - rowD[b]) - rowD[d]) + view.ReversalSaving(k + 1, end), 1,
                     i, k, k + 1, k + 1);
    }
    for (int l = k + 1; l <= end - 1; ++l) {
        const int e = t[l], f = t[l + 1];
        const double r = lengthsABCD + length[l];
        if constexpr (kSymmetric) {
            const double dBE = rowB[e];
            if (!(adjacentFirstLinks && l == k + 1))
                Consider(best, ((r - dAC) - dBE) - rowD[f], 1, i, k, l, l + 1);
            Consider(best, ((r - dAD) - dBE) - rowC[f], 0, i, k, l, l + 1);
        } else {
            const double dEB = distances[e][b];
            Consider(best, (((r - dCA) - dEB) - distances[f][d]) + view.ReversalSaving(l + 1, end),
                     1, i, k, l, l + 1);
            Consider(best, ((r - dAD) - dEB) - rowC[f], 0, i, k, l, l + 1);
        }
    }
}
} // namespace

void SearchThreeExchange(CRovanDoc& project, const CTourView& view, SThreeExchange& best) {
    const int m = view.Size();
    SPassBest pass;
    for (int i = 0; i < m; ++i) {
        // Second link (b, b): not examined (see above), but it keeps its continuation check.
        project.CheckAlgorithmContinuation();
        for (int k = i + 1; k <= i + m - 1; ++k) {
            if (k < i + m - 1) {
                if (view.IsSymmetric())
                    ScanThirdLinks<true>(view, project.distances, i, k, pass);
                else
                    ScanThirdLinks<false>(view, project.distances, i, k, pass);
            }
            project.CheckAlgorithmContinuation();
        }
        project.CheckAlgorithmContinuation();
    }
    best = SThreeExchange{};
    if (pass.i < 0)
        return;
    // a, b, c, d, e, f; for a third link (d, d), e = f = d.
    SetMoveCandidate(best, view, pass.savings, pass.kind,
                     {pass.i, pass.i + 1, pass.k, pass.k + 1, pass.e, pass.f});
}

void SetMoveCandidate(SThreeExchange& best, const CTourView& view, double savings, int kind,
                      const std::array<int, 6>& unwrapped) {
    best.savings = savings;
    best.kind = kind;
    for (size_t x = 0; x < unwrapped.size(); ++x) {
        best.positions[x] = view.Wrap(unwrapped[x]);
        best.nodes[x] = view.node[best.positions[x]];
    }
}

void RecordMove(CRovanDoc& project, const SThreeExchange& move,
                std::initializer_list<SLink> newLinks) {
    CAlgoStat& run = project.currentRun;
    run.distance -= move.savings;
    run.moveSavings += move.savings;
    run.moveCount += 1;
    if (!project.IsReporting())
        return;
    const auto& [n0, n1, n2, n3, n4, n5] = move.nodes;
    run.stepDistance = move.savings;
    project.reportFacilityA = n0;
    project.reportFacilityB = n1;
    project.reportFields = {n2, n3, n4, n5};
    ReportExchangeStep(project, {{n0, n1}, {n2, n3}, {n4, n5}}, newLinks, kReportThreeExchange);
}

void MakeThreeExchange(CRovanDoc& project, const CTourView& view, const SThreeExchange& exchange) {
    // Each facility from f up to and including a, walking forward: kind 1 directly after c,
    // kind 0 directly before d.
    const int m = view.Size();
    const int a = exchange.positions[0];
    const int f = exchange.positions[5];
    const int lastA = a < f ? a + m : a;
    if (exchange.kind == 1)
        MoveWalkNextTo(*project.GetCurrentTour(), view, f, lastA,
                       view.position[exchange.positions[2]], true);
    else
        MoveWalkNextTo(*project.GetCurrentTour(), view, f, lastA,
                       view.position[exchange.positions[3]], false);
    const auto& [na, nb, nc, nd, ne, nf] = exchange.nodes;
    if (exchange.kind == 1)
        RecordMove(project, exchange, {{na, nc}, {nb, ne}, {nd, nf}});
    else
        RecordMove(project, exchange, {{na, nd}, {ne, nb}, {nc, nf}});
}

void ImproveByThreeExchange(CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr)
        throw CInvalidArgException("a three-exchange run needs a tour");
    ResetExchangeCounters(project);
    CheckTourAndOpenReports(project, {kReportThreeExchange, kReportTwoExchange});
    CAlgoStat& run = project.currentRun;
    run.runTime = 0;
    const double tolerance = project.GetTolerance();
    const bool symmetric = IsSymmetricOnTour(*tour, project.distances);
    CTourView view;
    SThreeExchange best;
    do {
        DescendByTwoExchanges(project, symmetric, view); // leaves view on the tour
        SearchThreeExchange(project, view, best);
        if (best.savings > tolerance)
            MakeThreeExchange(project, view, best);
        project.CheckAlgorithmContinuation();
    } while (best.savings > tolerance);
    CheckTourAfterChanges(project, run.exchangeCount != 0 || run.moveCount != 0);
    run.iterations = 1;
    run.deltaObjective = run.moveSavings + run.exchangeSavings;
    run.count = run.moveCount + run.exchangeCount;
    run.parameter = 0;
    CloseReports(project, {kReportTwoExchange, kReportThreeExchange});
}

