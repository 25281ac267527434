// What the array-based improvements (neighbour lists, Lin–Kernighan, annealing) share
// with the project: the current tour as facility indices and back, the run's counters and
// the display of one move.
#pragma once

#include "improve/ExchangeSupport.h"
#include "improve/LocalSearch.h"

#include <vector>

// The current tour's facility indices in list order.
std::vector<int> CurrentTourOrder(const CRovanDoc& project);
// Puts the current tour's facilities into the given order (the same facilities), read
// from the facility the list starts with now; visit marks stay as they are.
void WriteTourOrder(CRovanDoc& project, const std::vector<int>& order);
// Counts a move in the run record (2-exchanges and Lin–Kernighan moves as exchanges,
// segment moves as moves), records the tour's length after it (lengthAfter: the search's
// own count, which also knows the kicks it undid) and, at report level 3 or more, writes
// the tour back and shows the move in the "Three Exchange Report".
void RecordLocalMove(CRovanDoc& project, const CArrayTour& tour, const SLocalMove& move,
                     double lengthAfter);
// The end of an array-based run: writes the tour back, sets the recorded length to the
// tour's length and deltaObjective to what the run saved; the rest is the caller's.
// True when the tour's list changed.
bool FinishArrayRun(CRovanDoc& project, const std::vector<int>& order, double startDistance);
// The start of an array-based run: the tour checked, the Three Exchange Report opened, the
// counters and run time cleared. Returns the current tour (CInvalidArgException when there
// is none; what names the run in that message).
const CTour& StartArrayRun(CRovanDoc& project, const char* what);
// A value of the parameter table, or fallback when it is 0 (the "derive it" value).
inline long OrDefault(long value, long fallback) {
    return value != 0 ? value : fallback;
}
