// Chain-Opt Exchange.
//
// A pass takes the m chains of L consecutive facilities s .. e, with p before and f after
// them, starting with s = t1 and ending with the chain that starts at t0, and for each
// every target link (u, w) from (f, next of f) up to the link that ends in p. Kind 0 puts
// the chain back between u and w in its order, kind 1 reversed; kind 0 is tested first
// and the first move with the largest savings wins.
//
// Asymmetric matrices: a reversed chain changes its own length; the kind 1 savings count
// that change (from prefix sums), so the tracked length stays the tour's length.
#include "improve/ChainExchange.h"

#include "framework/Exceptions.h"

namespace {
struct SPassBest {
    double savings = 0;
    int kind = 0;
    int chain = -1;  // unwrapped position of p
    int target = -1; // unwrapped position of u
};

void Consider(SPassBest& best, double s, int kind, int chain, int target) {
    if (s > best.savings) {
        best.savings = s;
        best.kind = kind;
        best.chain = chain;
        best.target = target;
    }
}

// The target links of the chain after position q (p = t(q)).
template <bool kSymmetric>
void ScanTargets(const CTourView& view, const CDoubleMatrix& distances, int chainLength, int q,
                 SPassBest& best) {
    const int m = view.Size();
    const int* t = view.facility.data();
    const double* length = view.linkLength.data();
    const int p = t[q], s = t[q + 1], e = t[q + chainLength], f = t[q + chainLength + 1];
    const double gain = (length[q] + length[q + chainLength]) - distances[p][f];
    if (f == p)
        return;
    const double* rowE = distances[e];
    const double* rowS = distances[s];
    const double reversal = view.ReversalSaving(q + 1, q + chainLength);
    for (int target = q + chainLength + 1; target <= q + m - 1; ++target) {
        const int u = t[target], w = t[target + 1];
        const double base = length[target] + gain;
        if constexpr (kSymmetric) {
            // d(u, s) and d(u, e) read from the rows of s and e (the same values), so the
            // loop stays within two rows of the matrix.
            Consider(best, (base - rowS[u]) - rowE[w], 0, q, target);
            Consider(best, (base - rowE[u]) - rowS[w], 1, q, target);
        } else {
            const double* rowU = distances[u];
            Consider(best, (base - rowU[s]) - rowE[w], 0, q, target);
            Consider(best, ((base - rowU[e]) - rowS[w]) + reversal, 1, q, target);
        }
    }
}
} // namespace

void SearchChainExchange(CRovanDoc& project, const CTourView& view, int chainLength,
                         SThreeExchange& best) {
    const int m = view.Size();
    SPassBest pass;
    for (int q = 0; q < m; ++q) {
        if (view.IsSymmetric())
            ScanTargets<true>(view, project.distances, chainLength, q, pass);
        else
            ScanTargets<false>(view, project.distances, chainLength, q, pass);
        project.CheckAlgorithmContinuation();
    }
    best = SThreeExchange{};
    if (pass.chain < 0)
        return;
    const int q = pass.chain;
    SetMoveCandidate(
        best, view, pass.savings, pass.kind,
        {q, q + 1, q + chainLength, q + chainLength + 1, pass.target, pass.target + 1});
}

void MakeChainExchange(CRovanDoc& project, const CTourView& view, int chainLength,
                       const SThreeExchange& move) {
    // The chain's facilities from s on: kind 0 each directly before w, kind 1 each
    // directly after u.
    const int s = move.positions[1];
    if (move.kind == 0)
        MoveWalkNextTo(*project.GetCurrentTour(), view, s, s + chainLength - 1,
                       view.position[move.positions[5]], false);
    else
        MoveWalkNextTo(*project.GetCurrentTour(), view, s, s + chainLength - 1,
                       view.position[move.positions[4]], true);
    const auto& [np, ns, ne, nf, nu, nw] = move.nodes;
    if (move.kind == 0)
        RecordMove(project, move, {{np, nf}, {nu, ns}, {ne, nw}});
    else
        RecordMove(project, move, {{np, nf}, {nu, ne}, {ns, nw}});
}

void ImproveByChainExchange(CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr)
        throw CInvalidArgException("a chain exchange run needs a tour");
    const int chainLength = project.chainExchangeParameter;
    if (chainLength < 1 || tour->GetCount() - 2 <= chainLength) // no wrap at the 32-bit limit
        throw CInvalidArgException("the chain length does not fit the tour");
    ResetExchangeCounters(project);
    CheckTourAndOpenReports(project, {kReportThreeExchange});
    CAlgoStat& run = project.currentRun;
    run.runTime = 0;
    const double tolerance = project.GetTolerance();
    const bool symmetric = IsSymmetricOnTour(*tour, project.distances);
    CTourView view;
    SThreeExchange best;
    do {
        view.Fill(*project.GetCurrentTour(), project.distances, symmetric);
        SearchChainExchange(project, view, chainLength, best);
        if (best.savings > tolerance)
            MakeChainExchange(project, view, chainLength, best);
        project.CheckAlgorithmContinuation();
    } while (best.savings > tolerance);
    CheckTourAfterChanges(project, run.moveCount != 0);
    run.deltaObjective = run.moveSavings;
    run.count = run.moveCount;
    run.parameter = chainLength;
    CloseReports(project, {kReportThreeExchange});
}

