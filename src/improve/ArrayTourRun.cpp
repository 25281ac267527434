/*
 * Connects the project's linked tour with the plain index orders that array-based improvement runs
 * work on. A run calls StartArrayRun first, RecordLocalMove after each move and FinishArrayRun
 * last. Without reporting, the linked tour stays untouched until the end; with reporting, it is
 * rewritten at every move so that the report step can use it.
 */
#include "improve/ArrayTourRun.h"

#include "framework/Exceptions.h"

// Lists facility indices from the head on; without a current tour the result is empty.
std::vector<int> CurrentTourOrder(const CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    std::vector<int> order;
    if (tour == nullptr)
        return order;
    order.reserve(static_cast<size_t>(tour->GetCount()));
    for (POSITION p = tour->GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p))
        order.push_back(CTour::GetAt(p)->index);
    return order;
}

// Treats the order as a ring and relinks the list in place. For list 0 1 2 3 and order 2 1 0 3,
// reading starts at 0 and puts 3, 2 and 1 behind it in turn, giving 0 3 2 1. Only the size and the
// head's presence are checked, so the caller must pass each tour facility exactly once.
void WriteTourOrder(CRovanDoc& project, const std::vector<int>& order) {
    CTour* tour = project.GetCurrentTour();
    if (tour == nullptr || static_cast<int>(order.size()) != tour->GetCount())
        throw CInvalidArgException("the order must hold the current tour's facilities");
    if (order.empty())
        return;
    // Indexed by facility, so it spans the whole project; facilities outside the tour keep
    // nullptr. The loop below relies on positions staying valid while MoveAfter relinks them.
    std::vector<POSITION> positions(static_cast<size_t>(project.GetFacilityCount()), nullptr);
    for (POSITION p = tour->GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p))
        positions[static_cast<size_t>(CTour::GetAt(p)->index)] = p;
    // Read from the facility at the head, so the tour keeps its first facility.
    const int m = static_cast<int>(order.size());
    const int headIndex = CTour::GetAt(tour->GetHeadPosition())->index;
    int start = 0;
    while (start < m && order[static_cast<size_t>(start)] != headIndex)
        ++start;
    if (start == m)
        throw CInvalidArgException("the order must hold the current tour's facilities");
    int previous = headIndex;
    for (int k = 1; k < m; ++k) {
        const int c = order[static_cast<size_t>((start + k) % m)];
        tour->MoveAfter(project.facilities[static_cast<size_t>(c)],
                        positions[static_cast<size_t>(c)],
                        positions[static_cast<size_t>(previous)]);
        previous = c;
    }
}

// The tour must already hold the move. Savings are negative for a move that lengthens the tour, so
// the sums are net values.
void RecordLocalMove(CRovanDoc& project, const CArrayTour& tour, const SLocalMove& move,
                     double lengthAfter) {
    CAlgoStat& run = project.currentRun;
    run.distance = lengthAfter;
    if (move.segment) {
        run.moveSavings += move.savings;
        run.moveCount += 1;
    } else {
        run.exchangeSavings += move.savings;
        run.exchangeCount += 1;
    }
    if (!project.IsReporting())
        return;
    WriteTourOrder(project, tour.Order());
    auto node = [&](int c) { return project.facilities[static_cast<size_t>(c)]; };
    std::vector<SLink> removed, added;
    for (int q = 0; q < move.removedCount; ++q)
        removed.emplace_back(node(move.removed[q].first), node(move.removed[q].second));
    for (int q = 0; q < move.addedCount; ++q)
        added.emplace_back(node(move.added[q].first), node(move.added[q].second));
    run.stepDistance = move.savings;
    project.reportFacilityA = removed[0].first;
    project.reportFacilityB = removed[0].second;
    project.reportFields.fill(nullptr);
    // The first removed link went into facilities A and B; the others fill the fields in pairs,
    // link 1 into 0 and 1, link 2 into 2 and 3. The bound drops links that no longer fit.
    for (size_t q = 1; q < removed.size() && 2 * q - 1 < project.reportFields.size(); ++q) {
        project.reportFields[2 * q - 2] = removed[q].first;
        project.reportFields[2 * q - 1] = removed[q].second;
    }
    ReportExchangeStep(project, removed, added, kReportThreeExchange);
}

// The tour is checked before the counters are reset, so a refused run leaves the earlier figures
// alone.
const CTour& StartArrayRun(CRovanDoc& project, const char* what) {
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr)
        throw CInvalidArgException(std::string(what) + " needs a tour");
    ResetExchangeCounters(project);
    CheckTourAndOpenReports(project, {kReportThreeExchange});
    project.currentRun.runTime = 0;
    return *tour;
}

bool FinishArrayRun(CRovanDoc& project, const std::vector<int>& order, double startDistance) {
    const std::vector<int> before = CurrentTourOrder(project);
    WriteTourOrder(project, order);
    const bool changed = CurrentTourOrder(project) != before;
    CAlgoStat& run = project.currentRun;
    // Measured afresh from the matrix, which replaces the running sum and its accumulated
    // rounding. A start of 1000 and an end of 940 give a deltaObjective of 60, positive for a
    // gain.
    run.distance = project.GetCurrentTour()->Length(project.distances);
    run.deltaObjective = startDistance - run.distance;
    return changed;
}
