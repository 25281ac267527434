// A display-only tour lent to the project's tour list while an algorithm step shows it.
// The list owns it while it is listed: an Abort during a pause deletes every listed tour,
// and then the owner stays empty; otherwise the tour returns to its owner.
#pragma once

#include "model/RovanDoc.h"

#include <algorithm>
#include <memory>

class CListedStepTour {
public:
    CListedStepTour(CRovanDoc& project, std::unique_ptr<CTour>& owner)
        : project(project), owner(owner), tour(owner.release()) {
        project.AddTour(tour);
    }
    ~CListedStepTour() {
        auto& tours = project.tours;
        const auto found = std::find(tours.begin(), tours.end(), tour);
        if (found != tours.end()) {
            tours.erase(found);
            owner.reset(tour);
        }
    }
    CListedStepTour(const CListedStepTour&) = delete;
    CListedStepTour& operator=(const CListedStepTour&) = delete;

private:
    CRovanDoc& project;
    std::unique_ptr<CTour>& owner;
    CTour* tour;
};
