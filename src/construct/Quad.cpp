// Quad construction.
#include "construct/Quad.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {
// The first facility in index order holding each extreme view coordinate.
struct SExtremes {
    CNode* xMin = nullptr;
    CNode* yMin = nullptr;
    CNode* xMax = nullptr;
    CNode* yMax = nullptr;
};

SExtremes FindExtremes(const CRovanDoc& project) {
    SExtremes e;
    int32_t xMin = std::numeric_limits<int32_t>::max(), yMin = xMin;
    int32_t xMax = std::numeric_limits<int32_t>::min(), yMax = xMax;
    // The first facility takes every extreme it does not beat: a view coordinate at the
    // limit of its type equals the start value and would otherwise leave that extreme
    // without a facility.
    for (CNode* node : project.facilities) {
        const SPoint& p = node->viewPoint;
        if (p.x < xMin || e.xMin == nullptr) {
            xMin = p.x;
            e.xMin = node;
        }
        if (p.x > xMax || e.xMax == nullptr) {
            xMax = p.x;
            e.xMax = node;
        }
        if (p.y < yMin || e.yMin == nullptr) {
            yMin = p.y;
            e.yMin = node;
        }
        if (p.y > yMax || e.yMax == nullptr) {
            yMax = p.y;
            e.yMax = node;
        }
    }
    return e;
}
} // namespace

void BuildQuadTour(CRovanDoc& project) {
    if (project.facilities.empty())
        throw CInvalidArgException("quad tour of a project without facilities");
    const SExtremes e = FindExtremes(project);
    CConstructionStep step(project);
    CTour* tour = project.AddNewTour();
    project.currentRun.count = 0;
    tour->Append(e.xMin, true);
    project.currentRun.count = 1;
    std::array<CNode*, 4> onTour{e.xMin};
    CNode* previous = e.xMin;
    for (CNode* extreme : {e.yMin, e.xMax, e.yMax}) {
        const auto end = onTour.begin() + project.currentRun.count;
        if (std::find(onTour.begin(), end, extreme) != end)
            continue;
        step.AppendLink(*tour, previous, extreme);
        previous = extreme;
        onTour[static_cast<size_t>(project.currentRun.count++)] = extreme;
    }
    // Back to X-; a quad of one facility (all facilities on one point) has no link.
    if (previous != e.xMin) {
        const double d = project.distances[previous->index][e.xMin->index];
        ++project.currentRun.tourFacilityCount;
        project.currentRun.distance += d;
        step.ShowLink(previous, e.xMin, d);
    }
    tour->Close();
}

