// Nearest Neighbor construction.
#include "construct/NearestNeighbor.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"

#include <limits>
#include <vector>

// Grows the tour greedily: each round scans the current facility's distance row over the unvisited
// list, links the closest entry and continues from there. The list shrinks by one per round, so
// the total work grows with the square of the facility count.
void BuildNearestNeighborTour(CRovanDoc& project, int start) {
    const int n = project.GetFacilityCount();
    // This also rejects an empty project, where n is 0 and no start fits.
    if (start < 0 || start >= n)
        throw CInvalidArgException("nearest neighbor start facility outside the project");
    // The order of the unvisited list is the tie-break between equal distances.
    std::vector<int> unvisited = FacilitiesExcept(n, start);

    CConstructionStep step(project);
    CTour* tour = project.AddNewTour();
    CNode* first = project.facilities[static_cast<size_t>(start)];
    tour->Append(first, true);
    CNode* anchor = first;
    int current = start;
    while (!unvisited.empty()) {
        double nearest = std::numeric_limits<double>::max();
        int bestPosition = -1;
        int bestIndex = -1;
        const double* row = project.distances[current];
        for (size_t p = 0; p < unvisited.size(); ++p) {
            const int j = unvisited[p];
            // The strict comparison keeps the earliest list entry on a tie.
            if (row[j] < nearest) {
                nearest = row[j];
                bestPosition = static_cast<int>(p);
                bestIndex = j;
            }
        }
        if (bestIndex < 0 || bestIndex >= n)
            throw CInvalidArgException("no unvisited facility is nearer than the largest distance");
        CNode* facility = project.facilities[static_cast<size_t>(bestIndex)];
        step.AppendLink(*tour, anchor, facility);
        // Filling the gap with the last entry avoids shifting but reorders the list, which affects
        // later ties: taking 2 from 1, 2, 3, 4 leaves 1, 4, 3.
        unvisited[static_cast<size_t>(bestPosition)] = unvisited.back();
        unvisited.pop_back();
        anchor = facility;
        current = bestIndex;
        project.CheckAlgorithmContinuation();
    }
    step.CloseTour(*tour, anchor, first);
}

