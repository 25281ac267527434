// The step display the construction heuristics share: the link just appended, shown to
// the graph views and the Add Node report while a run is traced (report level 3 or more)
// and shown with a pause at the debug level. It lives in the model because the construction
// and insertion folders both use it, and algorithm folders do not include each other.
#pragma once

#include "model/RovanDoc.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CConstructionStep {
public:
    explicit CConstructionStep(CRovanDoc& project) : project(project) {}

    // The appended link (anchor, facility) with its distance: sets the step distance and
    // the Add Node report's facilities (A = the appended facility, B = its anchor).
    void ShowLink(CNode* anchor, CNode* facility, double distance);
    // The closing link (last, first), at the debug level only.
    void ShowClosingLink(CNode* last, CNode* first);

    // Appends the facility after its anchor, the tour's last facility: counts it, adds the
    // link's distance to the run and shows the link.
    void AppendLink(CTour& tour, CNode* anchor, CNode* facility);
    // Closes the tour with the link (last, first): counts it, adds its distance to the
    // run and shows it at the debug level.
    void CloseTour(CTour& tour, CNode* last, CNode* first);
    // Builds a new tour of the project through the facilities in the given index order
    // (at least one) and closes it; with checkEachLink the run's continuation is checked
    // after every appended link.
    void BuildTourInOrder(const std::vector<long>& order, bool checkEachLink);

    // A temporary tour of the facilities in order (no visits counted), reused between
    // steps so tracing a run does not allocate once the tour has reached its size.
    CTour& Scratch(int which, std::initializer_list<CNode*> nodes);

private:
    CRovanDoc& project;
    CTour scratch[2];
};

// The facility indices 0 to n - 1 without start, whose place takes the last index. The
// constructions that draw from this list remove an entry the same way, by moving the last
// entry into its place: that order decides their ties.
std::vector<int> FacilitiesExcept(int n, int start);

// A copy of a scratch tour in the palette colour, to be lent to the project's tours
// (CListedStepTour) while a pause shows it.
std::unique_ptr<CTour> ColouredStepTour(const CTour& tour, int paletteIndex);
