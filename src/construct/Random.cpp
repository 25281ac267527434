// Random construction.
#include "construct/Random.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/Random.h"

#include <vector>

// Draws facilities one at a time from a shrinking list of indexes and links each to the one drawn
// before it, then links the last back to the first.
void BuildRandomTour(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    if (n == 0)
        throw CInvalidArgException("random tour of a project without facilities");
    // Comes before the first draw, since the start facility is drawn too.
    project.SetSeed(project.GetSeed());
    const int start = static_cast<int>(GetUniformInteger(0, n - 1, 0));
    CNode* first = project.facilities[static_cast<size_t>(start)];
    if (project.IsReporting())
        project.reportFacilityA = project.reportFacilityB = first;

    std::vector<int> unvisited = FacilitiesExcept(n, start);

    CConstructionStep step(project);
    CTour* tour = project.AddNewTour();
    tour->Append(first, true);
    CNode* anchor = first;
    while (!unvisited.empty()) {
        const auto k =
            static_cast<size_t>(GetUniformInteger(0, static_cast<long>(unvisited.size()) - 1, 0));
        CNode* facility = project.facilities[static_cast<size_t>(unvisited[k])];
        step.AppendLink(*tour, anchor, facility);
        // The last entry fills the gap, so nothing is shifted: taking k = 1 from {4, 7, 9} leaves
        // {4, 9}.
        unvisited[k] = unvisited.back();
        unvisited.pop_back();
        anchor = facility;
    }
    step.CloseTour(*tour, anchor, first);
}

