/*
 * Turns the linked-list tour into flat arrays that a search pass can scan, and carries the chosen
 * move back to the list. A run clears its counters and opens its reports, then alternates between
 * filling the view, searching it and moving list elements. The view is a snapshot, so it has to be
 * filled again after the list changes. The reporting functions return at once when the project is
 * not reporting, while the modified mark is set either way. One exchange is displayed through
 * temporary two-facility tours that exist only for the duration of the call.
 */
#include "improve/ExchangeSupport.h"

#include "framework/Exceptions.h"
#include "model/ListedStepTour.h"

#include <algorithm>
#include <list>
#include <memory>

void CTourView::Fill(const CTour& tour, const CDoubleMatrix& distances, bool isSymmetric) {
    symmetric = isSymmetric;
    node.clear();
    position.clear();
    for (POSITION p = tour.GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p)) {
        node.push_back(CTour::GetAt(p));
        position.push_back(p);
    }
    // With m = 4, facility gets 9 entries and linkLength 8, so a path that starts at any position
    // below m can run past the end of the list without a modulo.
    const int m = Size();
    facility.resize(static_cast<size_t>(2 * m + 1));
    linkLength.resize(static_cast<size_t>(2 * m));
    // The m > 0 test keeps an empty tour from reaching q % m, a division by zero.
    for (int q = 0; q <= 2 * m && m > 0; ++q)
        facility[q] = node[q % m]->index;
    // The link at q = m - 1 reads facility[m], which is the first facility again, so the closing
    // link is included.
    for (int q = 0; q < m; ++q)
        linkLength[q] = linkLength[q + m] = distances[facility[q]][facility[q + 1]];
    // ReversalSaving returns 0 for a symmetric view before it reads the prefix sums, so they can
    // stay empty.
    if (symmetric) {
        reversalPrefix.clear();
        return;
    }
    // Example with m = 3, forward links 5, 4, 6 and backward links 3, 4, 7: the differences 2, 0,
    // -1 give the prefixes 0, 2, 2, 1, 3, 3, 2. Reversing the path over links 2 and 3 (the second
    // one wraps to link 0) saves 3 - 2 = 1.
    reversalPrefix.resize(static_cast<size_t>(2 * m + 1));
    reversalPrefix[0] = 0;
    for (int q = 0; q < 2 * m; ++q)
        reversalPrefix[q + 1] =
            reversalPrefix[q] + (linkLength[q] - distances[facility[q + 1]][facility[q]]);
}

// The comparison is exact, so a pair that differs only by rounding makes the tour count as
// asymmetric. A tour of fewer than two facilities is symmetric.
bool IsSymmetricOnTour(const CTour& tour, const CDoubleMatrix& distances) {
    std::vector<int> indices;
    for (POSITION p = tour.GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p))
        indices.push_back(CTour::GetAt(p)->index);
    // The answer does not depend on the order of the indices; ascending order lets the reads
    // advance through the matrix in one direction.
    std::sort(indices.begin(), indices.end());
    // Square blocks of the matrix against their mirror blocks, so the column reads stay in
    // the cache on large matrices.
    constexpr size_t kBlock = 64;
    const size_t m = indices.size();
    // Starting y0 at x0 and y past x compares each pair once and skips the diagonal. With m = 100
    // the block pairs start at (0, 0), (0, 64) and (64, 64).
    for (size_t x0 = 0; x0 < m; x0 += kBlock)
        for (size_t y0 = x0; y0 < m; y0 += kBlock)
            for (size_t x = x0; x < std::min(x0 + kBlock, m); ++x)
                for (size_t y = std::max(y0, x + 1); y < std::min(y0 + kBlock, m); ++y)
                    if (distances[indices[x]][indices[y]] != distances[indices[y]][indices[x]])
                        return false;
    return true;
}

// The anchor stays fixed while the walk goes on, which decides the resulting order: walking s1,
// s2, s3 before w gives s1, s2, s3, w, but after u it gives u, s3, s2, s1, a reversal. The view
// keeps describing the tour as it was before the move.
void MoveWalkNextTo(CTour& tour, const CTourView& view, int first, int last, POSITION anchor,
                    bool afterAnchor) {
    const int m = view.Size();
    for (int q = first; q <= last; ++q) {
        // A walk may cross the end of the list: with m = 10, positions 9 to 11 stand for 9, 0 and
        // 1.
        const int k = q % m;
        if (afterAnchor)
            tour.MoveAfter(view.node[k], view.position[k], anchor);
        else
            tour.MoveBefore(view.node[k], view.position[k], anchor);
    }
}

void ResetExchangeCounters(CRovanDoc& project) {
    CAlgoStat& run = project.currentRun;
    run.exchangeSavings = 0;
    run.exchangeCount = 0;
    run.moveSavings = 0;
    run.moveCount = 0;
    // The count starts at 1, not 0; a run that counts its own iterations overwrites it at the end.
    run.iterations = 1;
    project.reportFacilityA = nullptr;
    project.reportFacilityB = nullptr;
    project.reportFields.fill(nullptr);
}

void CheckTourAndOpenReports(CRovanDoc& project, std::initializer_list<EProgressReport> reports) {
    if (!project.IsReporting())
        return;
    project.CheckTour();
    project.WriteLogHeader();
    for (EProgressReport kind : reports)
        project.Host().ShowProgressReport(kind);
}

void CheckTourAfterChanges(CRovanDoc& project, bool changed) {
    if (!changed)
        return;
    // Only the check depends on reporting; a changed tour is marked as modified in either case.
    if (project.IsReporting())
        project.CheckTour();
    project.SetModifiedFlag();
}

void CloseReports(CRovanDoc& project, std::initializer_list<EProgressReport> reports) {
    if (!project.IsReporting())
        return;
    for (EProgressReport kind : reports)
        project.Host().CloseProgressReport(kind);
}

namespace {
std::unique_ptr<CTour> NewLinkTour(const SLink& link, int paletteIndex) {
    auto tour = std::make_unique<CTour>();
    tour->Append(link.first, false);
    tour->Append(link.second, false);
    tour->color = CPRGB::FromPaletteIndex(paletteIndex);
    return tour;
}

// The step tours while they are shown. They are lent to the project's list for the pause
// (an Abort during the pause deletes every tour of the project, and then they are gone)
// and belong to this holder otherwise.
class CStepTours {
public:
    CStepTours(CRovanDoc& project, const std::vector<SLink>& removedLinks,
               const std::vector<SLink>& newLinks)
        : project(project) {
        for (const SLink& link : removedLinks)
            removed.push_back(NewLinkTour(link, kStepRemovedLinkColorIndex));
        for (const SLink& link : newLinks)
            added.push_back(NewLinkTour(link, kStepNewLinkColorIndex));
    }

    void ShowAndPause(EProgressReport report) {
        // Being local, the list also hands the tours back when an exception leaves the pause.
        std::list<CListedStepTour> lent; // takes the tours back when it goes
        for (auto* group : {&removed, &added})
            for (std::unique_ptr<CTour>& tour : *group) {
                // The pointer is taken first because lending moves the tour out of this holder's
                // unique_ptr.
                CTour* shown = tour.get();
                lent.emplace_back(project, tour);
                project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, shown);
            }
        project.RedrawAllGraphicalViews();
        project.RefreshReport(report);
        project.PauseAlgorithm();
    }
    // By now the step tours are no longer in the project's list, so they serve only as hints
    // telling the views which links to repaint. Removed links go first, with the erasing hint,
    // then the new ones.
    void Erase(EProgressReport report) {
        for (const auto& tour : removed)
            project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, tour.get());
        for (const auto& tour : added)
            project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, tour.get());
        project.RedrawAllGraphicalViews();
        project.RefreshReport(report);
    }

private:
    CRovanDoc& project;
    std::vector<std::unique_ptr<CTour>> removed, added;
};
} // namespace

void ReportExchangeStep(CRovanDoc& project, std::initializer_list<SLink> removedLinks,
                        std::initializer_list<SLink> newLinks, EProgressReport report) {
    // Tested here as well as in the overload below, so that a run without reports does not copy
    // the links into vectors for each move.
    if (!project.IsReporting())
        return;
    ReportExchangeStep(project, std::vector<SLink>(removedLinks), std::vector<SLink>(newLinks),
                       report);
}

void ReportExchangeStep(CRovanDoc& project, const std::vector<SLink>& removedLinks,
                        const std::vector<SLink>& newLinks, EProgressReport report) {
    if (!project.IsReporting())
        return;
    // The tours are needed even when there is no pause, since Erase passes them to the views; they
    // are freed on return.
    CStepTours steps(project, removedLinks, newLinks);
    if (project.IsDebugReporting())
        steps.ShowAndPause(report);
    steps.Erase(report);
}
