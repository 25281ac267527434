// Steepest descent by two-exchanges: remove two links, reconnect by turning the path
// between them around. Also the phase the three-exchange descent runs between its passes.
#pragma once

#include "improve/ExchangeSupport.h"

// The best two-exchange of a pass: links (a, b) and (c, d) with the list positions of a
// and c (b follows a, d follows c).
struct STwoExchange {
    double savings = 0;
    int positionA = -1;
    int positionC = -1;
    CNode* a = nullptr;
    CNode* b = nullptr;
    CNode* c = nullptr;
    CNode* d = nullptr;
};

// How a pass enumerates link pairs. kAuto examines each unordered pair once when the
// matrix is symmetric (it chooses the same exchange as kFull, see TwoExchange.cpp);
// kFull takes every ordered pair the descent defines.
enum class EPairEnumeration { kAuto, kFull };

// One search pass over the view of the current tour: best is the savings of the chosen
// exchange, 0 when no exchange saves more than the tolerance. Calls the continuation
// check after the second links of each first link.
void SearchTwoExchange(CRovanDoc& project, const CTourView& view, double tolerance,
                       STwoExchange& best, EPairEnumeration enumeration = EPairEnumeration::kAuto);
// Carries out the exchange found by the latest pass over view (the tour unchanged since),
// updates the tracked distance and the counters and reports the step.
void MakeTwoExchange(CRovanDoc& project, const CTourView& view, const STwoExchange& exchange);
// Two-exchanges until none saves more than the tolerance; true when one was made.
// Afterwards view holds the final tour (the last pass made no move).
bool DescendByTwoExchanges(CRovanDoc& project, bool symmetric, CTourView& view);

// 2-Opt Exchange without the run bracket: improves the project's current tour, whose
// length is currentRun.distance, and sets the run's counters and result values
// (deltaObjective, count, iterations, parameter). It opens and closes the two-exchange
// report at report level 3 or more; run start, run time and RecordRun are the caller's.
void ImproveByTwoExchange(CRovanDoc& project);
