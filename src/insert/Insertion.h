// The insertion heuristics: complete the current tour by inserting its free facilities one
// at a time, each on its cheapest link. The five rules differ only in which free facility
// goes in next.
#pragma once

#include "model/RunContext.h"

class CRovanDoc;

enum class EInsertionRule {
    kNearest,      // smallest distance to the tour
    kFarthest,     // largest distance to the tour
    kCheapest,     // smallest insertion penalty
    kPriciest,     // largest insertion penalty
    kMinimumRatio, // smallest penalty to link length ratio
    // Optimal Insertion: only the facilities whose cheapest penalty is zero within the
    // tolerance (not above it), lowest index first; the others stay free.
    kOptimal,
};

// The five rules that complete a tour.
inline constexpr EInsertionRule kInsertionRules[] = {
    EInsertionRule::kNearest, EInsertionRule::kFarthest, EInsertionRule::kCheapest,
    EInsertionRule::kPriciest, EInsertionRule::kMinimumRatio};

// The run name of the rule ("Nearest Insertion", ...).
const char* GetInsertionRunName(EInsertionRule rule);

// The run body without the run bracket: inserts every free facility into the current tour
// (which must hold at least one facility) and returns the run's result. startDistance is
// the tour's length as recorded before the bracket started. The tour check of the run
// start is RunInsertion's (src/runs).
SRunResult InsertFreeFacilities(CRovanDoc& project, EInsertionRule rule, double startDistance);
