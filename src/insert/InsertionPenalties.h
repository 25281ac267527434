// The table of insertion penalties: what each free facility would cost on each link of
// the current tour. The dialog that shows it only formats these values.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CRovanDoc;
class CNode;

struct SInsertionPenaltyRow {
    const CNode* facility = nullptr;
    // One value per tour link, in tour order with the closing link last.
    std::vector<double> penalties;
    // The smallest of the values (the largest finite double without links).
    double minimum = 0;
};

struct SInsertionPenaltyTable {
    // The tour links in tour order (first, second facility), the closing link last.
    std::vector<std::pair<const CNode*, const CNode*>> links;
    // One row per free facility, in facility index order.
    std::vector<SInsertionPenaltyRow> rows;
};

// The penalties d(a, f) + d(f, b) - d(a, b) of every free facility f on every link (a, b)
// of the current tour; no rows and no links without a tour.
SInsertionPenaltyTable ComputeInsertionPenalties(const CRovanDoc& project);

// The grid texts: a header row ("", "(a-b)" per link, "min") and one row per free
// facility (its label, each penalty and the minimum written "%.2lf").
std::vector<std::vector<std::string>>
FormatInsertionPenaltyGrid(const SInsertionPenaltyTable& table);
