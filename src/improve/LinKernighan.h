// Lin–Kernighan (iterated): descent by sequences of up to linKernighanDepth 2-exchanges
// over the linKernighanCandidates nearest neighbours, together with segment moves, then
// segment-local double-bridge kicks between local optima, each kept only when it and its
// descent shorten the tour, until linKernighanKicks kicks have been made or the time limit
// has passed. The time limit is the run's budget: the run then ends normally on the best
// tour found. The exchange and move counts include the moves of kicks that were taken
// back; iterations is the number of kicks made.
#pragma once

class CRovanDoc;

// Without the run bracket, as ImproveByNeighbourExchange.
void ImproveByLinKernighan(CRovanDoc& project);
