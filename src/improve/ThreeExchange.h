// Steepest descent by three-exchanges: two-exchanges until none improves, then one pass
// over the three-exchanges (remove three links, reconnect in one of two ways), and again.
#pragma once

#include "improve/ExchangeSupport.h"

#include <array>

// The best three-exchange (or chain move) of a pass: facilities a..f with their list
// positions and the reconnection kind. Chain moves store p, s, e, f, u, w as a..f.
struct SThreeExchange {
    double savings = 0;
    int kind = 0;
    std::array<int, 6> positions{-1, -1, -1, -1, -1, -1};
    std::array<CNode*, 6> nodes{};
};

// Makes best the candidate at the unwrapped list positions of its six facilities
// (positions past m-1 wrap).
void SetMoveCandidate(SThreeExchange& best, const CTourView& view, double savings, int kind,
                      const std::array<int, 6>& unwrapped);
// The bookkeeping of a three-exchange or chain move once its facilities are moved: the
// tracked length and the move counters, and at report level 3 or more the step with the
// removed links (nodes 0-1, 2-3, 4-5) and the given new links.
void RecordMove(CRovanDoc& project, const SThreeExchange& move,
                std::initializer_list<SLink> newLinks);

// One three-exchange search pass (continuation checks after each second and each first
// link). best.savings is 0 when no exchange saves anything.
void SearchThreeExchange(CRovanDoc& project, const CTourView& view, SThreeExchange& best);
void MakeThreeExchange(CRovanDoc& project, const CTourView& view, const SThreeExchange& exchange);

// 3-Opt Exchange without the run bracket: improves the project's current tour, whose
// length is currentRun.distance, and sets the run's counters and result values
// (deltaObjective, count, iterations, parameter). It opens and closes the three- and
// two-exchange reports at report level 3 or more; run start, run time and RecordRun are
// the caller's.
void ImproveByThreeExchange(CRovanDoc& project);
