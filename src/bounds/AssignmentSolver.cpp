/*
 * Keeps a matching of rows to columns and grows it by one row per augmentation: Solve starts from
 * an empty matching, while Forbid frees one column and reassigns its row. Rows and columns are
 * stored 1-based, so 0 in rowOfColumn means a free column. A failed or stopped run leaves the
 * matching incomplete, and FillSuccessors and AssignmentCost need a complete one.
 */
#include "bounds/AssignmentSolver.h"

#include <algorithm>

CAssignmentSolver::CAssignmentSolver(const std::vector<double>& costs, int n)
    : n(n), costs(costs), u(static_cast<size_t>(n) + 1, 0.0), v(static_cast<size_t>(n) + 1, 0.0),
      rowOfColumn(static_cast<size_t>(n) + 1, 0), lockedColumn(static_cast<size_t>(n) + 1, 0),
      minSlack(static_cast<size_t>(n) + 1, 0.0), way(static_cast<size_t>(n) + 1, 0),
      used(static_cast<size_t>(n) + 1, 0) {}

CAssignmentSolver::ESolved CAssignmentSolver::Solve(const std::function<bool()>& keepGoing) {
    // Locks are dropped here but costs stay as they are, so arcs forbidden earlier remain
    // forbidden.
    std::fill(u.begin(), u.end(), 0.0);
    std::fill(v.begin(), v.end(), 0.0);
    std::fill(rowOfColumn.begin(), rowOfColumn.end(), 0);
    std::fill(lockedColumn.begin(), lockedColumn.end(), 0);
    for (int row = 0; row < n; ++row) {
        if (!keepGoing())
            return ESolved::kStopped;
        if (!Augment(row))
            return ESolved::kInfeasible;
    }
    return ESolved::kAssigned;
}

void CAssignmentSolver::FillSuccessors(std::vector<int32_t>& successor) const {
    successor.resize(static_cast<size_t>(n));
    for (int column = 1; column <= n; ++column)
        successor[static_cast<size_t>(rowOfColumn[static_cast<size_t>(column)] - 1)] = column - 1;
}

bool CAssignmentSolver::Forbid(int row, int column) {
    // Must be read before the column is freed below; an unused arc leaves the matching optimal.
    const bool assigned = rowOfColumn[static_cast<size_t>(column) + 1] == row + 1;
    costs[Index(row, column)] = kForbiddenCost;
    if (!assigned)
        return true;
    rowOfColumn[static_cast<size_t>(column) + 1] = 0;
    return Augment(row);
}

// Dijkstra over reduced costs from the free row to a free column, the potentials kept
// feasible as it goes; locked columns (and so their rows) take no part.
bool CAssignmentSolver::Augment(int row) {
    const auto size = static_cast<size_t>(n) + 1;
    std::fill(minSlack.begin(), minSlack.end(), kForbiddenCost);
    std::fill(used.begin(), used.end(), 0);
    // Column 0 stands in as the free row's column, so the search and the walk back need no special
    // first step.
    rowOfColumn[0] = row + 1;
    size_t column0 = 0;
    do {
        used[column0] = 1;
        const size_t row0 = static_cast<size_t>(rowOfColumn[column0]);
        const double* rowCosts = &costs[(row0 - 1) * static_cast<size_t>(n)];
        double delta = kForbiddenCost;
        size_t column1 = 0;
        for (size_t j = 1; j < size; ++j) {
            if (used[j] || lockedColumn[j])
                continue;
            const double slack = rowCosts[j - 1] - u[row0] - v[j];
            if (slack < minSlack[j]) {
                minSlack[j] = slack;
                way[j] = static_cast<int32_t>(column0);
            }
            if (minSlack[j] < delta) {
                delta = minSlack[j];
                column1 = j;
            }
        }
        // Only infinite slacks are left, so no path exists; the potentials may already have moved.
        if (column1 == 0)
            return false;
        for (size_t j = 0; j < size; ++j) {
            if (lockedColumn[j])
                continue;
            if (used[j]) {
                u[static_cast<size_t>(rowOfColumn[j])] += delta;
                v[j] -= delta;
            } else {
                // Keeps the stored slack in step with the raised row potentials, so old and new
                // rows compare fairly.
                minSlack[j] -= delta;
            }
        }
        column0 = column1;
    } while (rowOfColumn[column0] != 0);
    // Shifts rows back along the path. With costs {1, 2} and {1, 5}, row 2 reaches column 2
    // through column 1: column 2 takes row 1, column 1 takes row 2, total 3.
    do {
        const auto column1 = static_cast<size_t>(way[column0]);
        rowOfColumn[column0] = rowOfColumn[column1];
        column0 = column1;
    } while (column0 != 0);
    return true;
}

double CAssignmentSolver::AssignmentCost() const {
    double sum = 0;
    for (int column = 1; column <= n; ++column)
        sum += CostOf(rowOfColumn[static_cast<size_t>(column)] - 1, column - 1);
    return sum;
}

// Costs are left out, so after Restore a forbidden arc stays forbidden until Allow.
void CAssignmentSolver::Save(SState& state) const {
    state.u = u;
    state.v = v;
    state.rowOfColumn = rowOfColumn;
    state.lockedColumn = lockedColumn;
}

void CAssignmentSolver::Restore(const SState& state) {
    u = state.u;
    v = state.v;
    rowOfColumn = state.rowOfColumn;
    lockedColumn = state.lockedColumn;
}
