// A display-only tour lent to the project's tour list while an algorithm step shows it:
// the one way a step shows a tour it owns. The list owns it while it is listed (an Abort
// during a pause deletes every listed tour, and then the owner stays empty); otherwise the
// tour returns to its owner.
#pragma once

#include "model/RovanDoc.h"

#include <memory>

class CListedStepTour {
public:
    CListedStepTour(CRovanDoc& project, std::unique_ptr<CTour>& owner)
        : project(project), owner(owner), tour(project.AddTour(std::move(owner))) {}
    ~CListedStepTour() { owner = project.TakeTour(tour); }
    CListedStepTour(const CListedStepTour&) = delete;
    CListedStepTour& operator=(const CListedStepTour&) = delete;

private:
    CRovanDoc& project;
    std::unique_ptr<CTour>& owner;
    CTour* tour;
};

// The debug-level step: lends step to the list, draws it, refreshes the report of the step
// and pauses until the user goes on. After an Abort during the pause step is empty.
inline void ShowStepAndPause(CRovanDoc& project, std::unique_ptr<CTour>& step,
                             EProgressReport report) {
    CTour* shown = step.get();
    CListedStepTour listed(project, step);
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, shown);
    project.RefreshReport(report);
    project.RedrawAllGraphicalViews();
    project.PauseAlgorithm();
}
