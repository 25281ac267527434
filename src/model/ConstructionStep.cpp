// The construction step display shared by the construction heuristics.
#include "model/ConstructionStep.h"

#include "model/ListedStepTour.h"

#include <numeric>

// Builds tours link by link, keeps the run's facility count and distance up to date and shows each
// link while the run is reported. BuildTourInOrder drives the rest: AppendLink joins neighbours
// and CloseTour returns to the start, both updating the totals before the link is shown. A shown
// link is a two-facility scratch tour that is emptied and refilled on each use, so a reference to
// it holds its facilities only until the next call with the same slot.
CTour& CConstructionStep::Scratch(int which, std::initializer_list<CNode*> nodes) {
    CTour& tour = scratch[which];
    tour.Clear(false);
    for (CNode* node : nodes)
        tour.Append(node, false);
    return tour;
}

void CConstructionStep::ShowLink(CNode* anchor, CNode* facility, double distance) {
    if (!project.IsReporting())
        return;
    project.currentRun.stepDistance = distance;
    project.reportFacilityA = facility;
    project.reportFacilityB = anchor;
    CTour& link = Scratch(0, {anchor, facility});
    // Declared outside the debug branch because drawn may point to the coloured copy, which has to
    // live until UpdateAllViews has used it.
    std::unique_ptr<CTour> shown;
    CTour* drawn = &link;
    if (project.IsDebugReporting()) {
        shown = ColouredStepTour(link, kStepNewLinkColorIndex);
        drawn = shown.get();
        ShowStepAndPause(project, shown, kReportAddNode);
    }
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, drawn);
    project.RedrawAllGraphicalViews();
    project.RefreshReport(kReportAddNode);
}

void CConstructionStep::AppendLink(CTour& tour, CNode* anchor, CNode* facility) {
    tour.Append(facility, true);
    const double d = project.distances[anchor->index][facility->index];
    ++project.currentRun.tourFacilityCount;
    project.currentRun.distance += d;
    ShowLink(anchor, facility, d);
}

void CConstructionStep::CloseTour(CTour& tour, CNode* last, CNode* first) {
    tour.Close();
    ++project.currentRun.tourFacilityCount;
    project.currentRun.distance += project.distances[last->index][first->index];
    ShowClosingLink(last, first);
}

void CConstructionStep::BuildTourInOrder(const std::vector<long>& order, bool checkEachLink) {
    CTour* tour = project.AddNewTour();
    CNode* first = project.facilities[static_cast<size_t>(order.front())];
    // The start is not counted here but by the closing link: three facilities give two counts from
    // AppendLink and one from CloseTour.
    tour->Append(first, true);
    CNode* anchor = first;
    for (size_t k = 1; k < order.size(); ++k) {
        CNode* facility = project.facilities[static_cast<size_t>(order[k])];
        AppendLink(*tour, anchor, facility);
        anchor = facility;
        if (checkEachLink)
            project.CheckAlgorithmContinuation();
    }
    CloseTour(*tour, anchor, first);
}

void CConstructionStep::ShowClosingLink(CNode* last, CNode* first) {
    if (!project.IsDebugReporting())
        return;
    project.currentRun.stepDistance = project.distances[last->index][first->index];
    project.reportFacilityA = first;
    project.reportFacilityB = last;
    std::unique_ptr<CTour> link =
        ColouredStepTour(Scratch(0, {last, first}), kStepNewLinkColorIndex);
    ShowStepAndPause(project, link, kReportAddNode);
}

std::vector<int> FacilitiesExcept(int n, int start) {
    std::vector<int> facilities(static_cast<size_t>(n));
    std::iota(facilities.begin(), facilities.end(), 0);
    // Nothing is shifted: n = 5 and start = 1 give 0, 4, 2, 3. When start is the last index it is
    // simply popped. start must lie in 0 to n - 1.
    facilities[static_cast<size_t>(start)] = facilities.back();
    facilities.pop_back();
    return facilities;
}

std::unique_ptr<CTour> ColouredStepTour(const CTour& tour, int paletteIndex) {
    auto copy = std::make_unique<CTour>(tour);
    copy->color = CPRGB::FromPaletteIndex(paletteIndex);
    return copy;
}
