// What the exchange improvements share: the array view of the current tour that a search
// pass scans, the length change of a reversed path, the run's counters, the progress
// reports and the display of one exchange step.
#pragma once

#include "model/RovanDoc.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The current tour as arrays, taken once per search pass, so the pass reads no list. List
// position q holds facility t(q); link q is (t(q), t(q+1 mod m)).
class CTourView {
public:
    // Fills the arrays from the tour (reusing their storage). With an asymmetric matrix it
    // also builds the prefix sums that give the length change of reversing any path.
    void Fill(const CTour& tour, const CDoubleMatrix& distances, bool symmetric);

    int Size() const { return static_cast<int>(node.size()); }
    bool IsSymmetric() const { return symmetric; }
    // Position q of 0..2m-1 taken modulo m.
    int Wrap(int q) const { return q < Size() ? q : q - Size(); }

    // The length saved by turning around the path that runs over links from .. to-1
    // (from <= to <= from + m; positions past m - 1 wrap): the path's forward length less
    // its reversed length. Always 0 for a symmetric matrix.
    double ReversalSaving(int from, int to) const {
        return symmetric ? 0.0 : reversalPrefix[to] - reversalPrefix[from];
    }

    // The tour read twice, so a pass indexes positions up to 2m without wrapping them.
    std::vector<int> facility;      // facility index of t(q mod m), q = 0 .. 2m
    std::vector<double> linkLength; // d(t(q), t(q+1)), q mod m, q = 0 .. 2m-1
    std::vector<CNode*> node;       // t(q), q = 0 .. m-1
    std::vector<POSITION> position; // list element of t(q), q = 0 .. m-1

private:
    // reversalPrefix[k] = sum over q < k of d(t(q), t(q+1)) - d(t(q+1), t(q)), q mod m,
    // for k = 0 .. 2m.
    std::vector<double> reversalPrefix;
    bool symmetric = true;
};

// True when d(i, j) = d(j, i) for every pair of facilities on the tour.
bool IsSymmetricOnTour(const CTour& tour, const CDoubleMatrix& distances);

// Moves each facility at the list positions first, first+1, ..., last (taken modulo m, in
// that order) directly after (afterAnchor) or before (!afterAnchor) the anchor element.
void MoveWalkNextTo(CTour& tour, const CTourView& view, int first, int last, POSITION anchor,
                    bool afterAnchor);

// Step 2 of the improvement commands: the exchange counters and the report values to 0.
void ResetExchangeCounters(CRovanDoc& project);
// Step 3 at report level 3 or more: the tour check, the log header, then the run's report
// windows.
void CheckTourAndOpenReports(CRovanDoc& project, std::initializer_list<EProgressReport> reports);
// After the descent: when a change was made, the tour check (report level 3 or more) and
// the modified mark.
void CheckTourAfterChanges(CRovanDoc& project, bool changed);
void CloseReports(CRovanDoc& project, std::initializer_list<EProgressReport> reports);

// Shows one exchange at report level 3 or more: the removed and the new links as
// temporary two-facility tours, paused on at report level 5 (see the commands' steps).
using SLink = std::pair<CNode*, CNode*>;
void ReportExchangeStep(CRovanDoc& project, std::initializer_list<SLink> removedLinks,
                        std::initializer_list<SLink> newLinks, EProgressReport report);
void ReportExchangeStep(CRovanDoc& project, const std::vector<SLink>& removedLinks,
                        const std::vector<SLink>& newLinks, EProgressReport report);
