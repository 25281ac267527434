// Savings (serial) construction and the savings table of the Display Savings dialog.
#include "construct/Savings.h"

#include "framework/Exceptions.h"
#include "model/ConstructionStep.h"
#include "model/ListedStepTour.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <limits>
#include <vector>

namespace {
// Grows one closed tour from a triangle of the base and the ordered pair with the largest saving,
// then extends the chain at whichever end saves the most until no facility is left.
// BuildSavingsTour fills its savings matrix once, and both the pair search and the extension loop
// read it. Each step changes the tour and the current run first, then hands over to the trace
// functions, which return at once unless the project is reporting. ComputeSavingsTable applies the
// same formula for display and changes no tour.
constexpr double kLowest = std::numeric_limits<double>::lowest();

void SetReportOpen(COrvWinApp& host, EProgressReport kind, bool open) {
    open ? host.ShowProgressReport(kind) : host.CloseProgressReport(kind);
}

// The seed triangle (base, p, q), shown in the Tour Build report.
void ShowTriangle(CRovanDoc& project, CConstructionStep& step, CNode* base, CNode* p, CNode* q) {
    if (!project.IsReporting())
        return;
    project.currentRun.runTime = GetClockSeconds() - project.GetRunStartSeconds();
    CTour& triangle = step.Scratch(0, {base, p, q});
    std::unique_ptr<CTour> shown;
    // Points at the scratch triangle or, at the debug level, at the coloured tour owned by shown,
    // which therefore has to live until the last update below.
    CTour* drawn = &triangle;
    if (project.IsDebugReporting()) {
        shown = ColouredStepTour(triangle, kStepNewLinkColorIndex);
        drawn = shown.get();
        ShowStepAndPause(project, shown, kReportTourBuild);
    }
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, drawn);
    project.RedrawAllGraphicalViews();
    project.RefreshReport(kReportTourBuild);
}

// One extension of the chain: the replaced link and the two links replacing it.
void ShowExtension(CRovanDoc& project, CConstructionStep& step, CNode* added, CNode* end,
                   CNode* base, bool atBack) {
    if (!project.IsReporting())
        return;
    // The tour runs base, front, ..., back, base. The nodes are listed in that direction, so the
    // replaced link is (end, base) at the back and (base, end) at the front.
    CTour& replaced = atBack ? step.Scratch(0, {end, base}) : step.Scratch(0, {base, end});
    CTour& replacing =
        atBack ? step.Scratch(1, {end, added, base}) : step.Scratch(1, {base, added, end});
    project.reportFacilityA = added;
    project.reportFacilityB = end;
    std::unique_ptr<CTour> shownReplaced, shownReplacing;
    CTour* removedLinks = &replaced;
    CTour* newLinks = &replacing;
    if (project.IsDebugReporting()) {
        shownReplaced = ColouredStepTour(replaced, kStepRemovedLinkColorIndex);
        shownReplacing = ColouredStepTour(replacing, kStepNewLinkColorIndex);
        removedLinks = shownReplaced.get();
        newLinks = shownReplacing.get();
        // Declared after the pointers they take, so they are destroyed before them, also when a
        // call in this block throws. They are gone before the final repaint.
        CListedStepTour listedReplaced(project, shownReplaced);
        CListedStepTour listedReplacing(project, shownReplacing);
        project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, newLinks);
        project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, removedLinks);
        project.RefreshReport(kReportAddNode);
        project.RedrawAllGraphicalViews();
        project.PauseAlgorithm();
    }
    // At the debug pause both the replaced and the new links got the plain repaint hint; only now
    // does the replaced link get the erasing one.
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, newLinks);
    project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, removedLinks);
    project.RedrawAllGraphicalViews();
    project.RefreshReport(kReportAddNode);
}
} // namespace

// With d(i, base) = 5, d(base, j) = 7 and d(i, j) = 4 the saving is 8. It is negative when the
// direct link is longer than the way through the base.
double Saving(const CDoubleMatrix& distances, int base, int i, int j) {
    return distances[i][base] + distances[base][j] - distances[i][j];
}

// The list others maps a row or column to a facility index. With four facilities and base 1 it is
// {0, 2, 3}, so values[1][2] is the saving from facility 2 to facility 3.
SSavingsTable ComputeSavingsTable(const CRovanDoc& project, int base) {
    SSavingsTable table;
    const int n = project.GetFacilityCount();
    // Tested before the base, because no base index is valid in an empty project and the check
    // below would throw.
    if (n == 0)
        return table;
    if (base < 0 || base >= n)
        throw CInvalidArgException("savings base facility outside the project");
    table.baseLabel = project.facilities[static_cast<size_t>(base)]->label;
    std::vector<int> others;
    for (int i = 0; i < n; ++i)
        if (i != base) {
            others.push_back(i);
            table.labels.push_back(project.facilities[static_cast<size_t>(i)]->label);
        }
    const int m = static_cast<int>(others.size());
    table.values.SetSize(m, m);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c)
            if (r != c)
                table.values[r][c] = Saving(project.distances, base, others[static_cast<size_t>(r)],
                                            others[static_cast<size_t>(c)]);
    return table;
}

// Keeps the tour closed from the triangle on, so an extension replaces one link by two. With fewer
// than three facilities but a valid base it throws at the pair search, when the new tour already
// holds the base.
void BuildSavingsTour(CRovanDoc& project, int base) {
    const int n = project.GetFacilityCount();
    if (base < 0 || base >= n)
        throw CInvalidArgException("savings base facility outside the project");
    const CDoubleMatrix& d = project.distances;
    // The base's row and column are not filled, and both searches leave the base out. The diagonal
    // is filled, but the pair search skips it.
    CDoubleMatrix savings;
    savings.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        if (i != base)
            for (int j = 0; j < n; ++j)
                if (j != base)
                    savings[i][j] = Saving(d, base, i, j);
    project.CheckAlgorithmContinuation();

    CNode* baseNode = project.facilities[static_cast<size_t>(base)];
    CTour* tour = project.AddNewTour();
    // Kept for the whole build: inserting after this position makes a facility the new front,
    // while appending makes it the new back, just before the return to the base.
    const POSITION basePosition = tour->Append(baseNode, true);
    project.currentRun.tourFacilityCount = 1;
    project.CheckAlgorithmContinuation();

    // The seed pair: the first ordered pair, row by row, with the largest saving.
    double best = kLowest;
    int p = -1, q = -1;
    for (int i = 0; i < n; ++i) {
        if (i == base)
            continue;
        for (int j = 0; j < n; ++j)
            if (j != base && j != i && savings[i][j] > best) {
                best = savings[i][j];
                p = i;
                q = j;
            }
    }
    // Still -1 when there is no pair to compare, or when no saving exceeds the lowest double, as
    // with NaN.
    if (p < 0)
        throw CInvalidArgException("no savings pair above the lowest double");
    CNode* head = project.facilities[static_cast<size_t>(p)];
    CNode* tail = project.facilities[static_cast<size_t>(q)];
    tour->Append(head, true);
    tour->Append(tail, true);
    tour->Close();
    project.currentRun.distance = d[base][p] + d[p][q] + d[q][base];
    project.currentRun.tourFacilityCount += 2;
    // Every tour holds a triangle through these three only when the distances are metric.
    project.currentRun.lowerBound =
        project.HasPlanarNormDistances() ? project.currentRun.distance : 0;
    CConstructionStep step(project);
    ShowTriangle(project, step, baseNode, head, tail);
    // Closed whatever the level is now: the level can be changed at the triangle's pause,
    // and closing a report that is not open does nothing.
    SetReportOpen(project.Host(), kReportTourBuild, false);
    if (project.IsReporting())
        SetReportOpen(project.Host(), kReportAddNode, true);
    project.CheckAlgorithmContinuation();

    std::vector<int> candidates;
    candidates.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (i != base && i != p && i != q)
            candidates.push_back(i);
    // The chain's ends: h directly follows the base and t directly precedes it. Only these two can
    // gain a neighbour.
    int h = p, t = q;
    while (!candidates.empty()) {
        best = kLowest;
        int chosenPosition = -1;
        bool atBack = false;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const int c = candidates[k];
            // The front is tried first, so it wins a tie with the back.
            if (savings[c][h] > best) {
                best = savings[c][h];
                chosenPosition = static_cast<int>(k);
                atBack = false;
            }
            if (savings[t][c] > best) {
                best = savings[t][c];
                chosenPosition = static_cast<int>(k);
                atBack = true;
            }
        }
        if (chosenPosition < 0)
            throw CInvalidArgException("no savings candidate above the lowest double");
        const int c = candidates[static_cast<size_t>(chosenPosition)];
        // Removal by moving the last candidate into the gap changes the scan order. As the
        // comparisons are strict, that order decides which of several equal savings wins later on.
        candidates[static_cast<size_t>(chosenPosition)] = candidates.back();
        candidates.pop_back();
        CNode* added = project.facilities[static_cast<size_t>(c)];
        // Equals d(base, c) + d(c, base) minus the saving. At the front, with symmetric distances
        // base-c 6, c-h 3 and base-h 5, the saving is 8 and the added length 6 + 3 - 5 = 4, which
        // is 12 - 8.
        double addedLength;
        if (atBack) {
            tour->Append(added, true);
            addedLength = d[t][c] + d[c][base] - d[t][base];
        } else {
            tour->InsertAfter(added, basePosition, true);
            addedLength = d[base][c] + d[c][h] - d[base][h];
        }
        ++project.currentRun.tourFacilityCount;
        project.currentRun.stepDistance = addedLength;
        project.currentRun.distance += addedLength;
        // Has to run before h or t is updated: the trace needs the old end, whose link to the base
        // was replaced.
        ShowExtension(project, step, added, project.facilities[static_cast<size_t>(atBack ? t : h)],
                      baseNode, atBack);
        (atBack ? t : h) = c;
        project.CheckAlgorithmContinuation();
    }
}
