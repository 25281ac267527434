// Nearest Neighbor construction.
#include "construct/NearestNeighbor.h"

#include "construct/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"

#include <limits>
#include <numeric>
#include <vector>

void BuildNearestNeighborTour(CRovanDoc& project, int start) {
    const int n = project.GetFacilityCount();
    if (start < 0 || start >= n)
        throw CInvalidArgException("nearest neighbor start facility outside the project");
    // The unvisited list loses an entry by moving its last entry into the gap; that
    // order is the tie-break between equal distances.
    std::vector<int> unvisited(static_cast<size_t>(n));
    std::iota(unvisited.begin(), unvisited.end(), 0);
    unvisited[static_cast<size_t>(start)] = unvisited.back();
    unvisited.pop_back();

    CConstructionStep step(project);
    auto* tour = new CTour();
    project.AddTour(tour);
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
            if (row[j] < nearest) {
                nearest = row[j];
                bestPosition = static_cast<int>(p);
                bestIndex = j;
            }
        }
        if (bestIndex < 0 || bestIndex >= n)
            throw CInvalidArgException("no unvisited facility is nearer than the largest distance");
        CNode* facility = project.facilities[static_cast<size_t>(bestIndex)];
        tour->Append(facility, true);
        project.currentRun.distance += nearest;
        ++project.currentRun.tourFacilityCount;
        step.ShowLink(anchor, facility, nearest);
        unvisited[static_cast<size_t>(bestPosition)] = unvisited.back();
        unvisited.pop_back();
        anchor = facility;
        current = bestIndex;
        project.CheckAlgorithmContinuation();
    }
    tour->Close();
    project.currentRun.distance += project.distances[current][start];
    ++project.currentRun.tourFacilityCount;
    step.ShowClosingLink(anchor, first);
}

void CRovanDoc::OnNearestNeighbor() {
    const int start = nearestNeighborStart;
    // Checked before the run starts, so a bad start leaves no report open.
    if (start < 0 || start >= GetFacilityCount())
        throw CInvalidArgException("nearest neighbor start facility outside the project");
    RunAlgorithm(RunName::kNearestNeighbor, {kReportAddNode}, [&] {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[static_cast<size_t>(start)];
        BuildNearestNeighborTour(*this, start);
        currentRun.deltaObjective = 0;
        currentRun.lowerBound = 0;
        currentRun.iterations = 1;
        currentRun.count = 0;
        currentRun.parameter = start + 1;
        FinishRun();
    });
}
