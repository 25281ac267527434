// Steepest descent by chain moves (Or exchanges): a chain of chainExchangeParameter
// consecutive facilities is cut out and put back on another link, as it was or reversed.
#pragma once

#include "improve/ThreeExchange.h"

// One chain search pass; the candidate holds p, s, e, f, u, w as a..f and the kind (0 in
// the chain's order, 1 reversed). best.savings is 0 when no move saves anything.
void SearchChainExchange(CRovanDoc& project, const CTourView& view, int chainLength,
                         SThreeExchange& best);
void MakeChainExchange(CRovanDoc& project, const CTourView& view, int chainLength,
                       const SThreeExchange& move);

// Chain-Opt Exchange without the run bracket, as ImproveByThreeExchange.
void ImproveByChainExchange(CRovanDoc& project);
