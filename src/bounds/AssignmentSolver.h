// The linear assignment problem of an n x n cost matrix, solved by shortest augmenting
// paths over row and column potentials (the Hungarian method in O(n^3)). After a solve an
// arc can be forbidden and the assignment repaired by one augmentation in O(n^2): the
// potentials stay feasible when a cost rises, so only the row that lost its arc needs a
// new path. The branch-and-bounds repair their parent's assignment so at every node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

inline constexpr double kForbiddenCost = std::numeric_limits<double>::infinity();

class CAssignmentSolver {
public:
    // costs: n x n row by row; kForbiddenCost marks an arc that may not be used (the
    // diagonal of a tour problem).
    CAssignmentSolver(const std::vector<double>& costs, int n);

    // The outcome of a solve from scratch.
    enum class ESolved { kAssigned, kInfeasible, kStopped };
    // Solves from scratch: kInfeasible when no assignment avoids the forbidden arcs.
    // keepGoing is asked before each row's augmentation (O(n^2) each, so a few times a
    // second on thousands of facilities); kStopped when it said no.
    ESolved Solve(const std::function<bool()>& keepGoing);
    // Forbids the arc (row, column) from now on. When the assignment used it, the row is
    // assigned anew (false when that is impossible: the state is then unusable until
    // Restore). Locked rows keep their columns.
    bool Forbid(int row, int column);
    // Gives back an arc Forbid took (the caller restores the assignment with Restore).
    void Allow(int row, int column, double cost) { costs[Index(row, column)] = cost; }
    // The column, assigned to its row, keeps that row in every later repair.
    void LockColumn(int column) { lockedColumn[static_cast<size_t>(column) + 1] = 1; }
    bool IsColumnLocked(int column) const {
        return lockedColumn[static_cast<size_t>(column) + 1] != 0;
    }

    double CostOf(int row, int column) const { return costs[Index(row, column)]; }
    // successor[row] = the row's column, for every row.
    void FillSuccessors(std::vector<int32_t>& successor) const;
    // The cost of the assignment, summed in column order.
    double AssignmentCost() const;

    // What a repair changes: saved before a branch and put back after it.
    struct SState {
        std::vector<double> u, v;
        std::vector<int32_t> rowOfColumn;
        std::vector<uint8_t> lockedColumn;
    };
    void Save(SState& state) const;
    void Restore(const SState& state);

private:
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(n) + static_cast<size_t>(column);
    }
    // Assigns the free row by the shortest augmenting path; false when none exists.
    bool Augment(int row);

    int n;
    std::vector<double> costs;
    // Potentials and the assignment, 1-based with column 0 as the path's root.
    std::vector<double> u, v;
    std::vector<int32_t> rowOfColumn;
    std::vector<uint8_t> lockedColumn;
    // Work arrays of Augment, sized once.
    std::vector<double> minSlack;
    std::vector<int32_t> way;
    std::vector<uint8_t> used;
};
