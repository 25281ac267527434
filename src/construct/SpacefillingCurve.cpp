// Spacefilling Curve: visits the facilities along a Sierpinski curve over the view area.
#include "construct/SpacefillingCurve.h"

#include "construct/ConstructionStep.h"
#include "construct/Wrap32.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/IndexSort.h"

#include <algorithm>
#include <vector>

int32_t SierpinskiIndex(int32_t x, int32_t y, int32_t side) {
    int32_t r = 0;
    int32_t remaining = side;
    if (x > y) {
        r = 1;
        x = Sub32(side, x);
        y = Sub32(side, y);
    }
    if (side == 0)
        return r;
    do {
        r = Add32(r, r);
        if (Add32(x, y) > side) {
            r = Add32(r, 1);
            const int32_t oldX = x;
            x = Sub32(side, y);
            y = oldX;
        }
        x = Add32(x, x);
        y = Add32(y, y);
        r = Add32(r, r);
        if (y > side) {
            r = Add32(r, 1);
            const int32_t oldX = x;
            x = Sub32(y, side);
            y = Sub32(side, oldX);
        }
        remaining /= 2;
    } while (remaining != 0);
    return r;
}

void BuildSpacefillingTour(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    if (n == 0)
        throw CInvalidArgException("space-filling curve tour of a project without facilities");
    const SRect& view = project.GetLogicalViewLimits();
    const int32_t side = std::max(Sub32(view.bottom, view.top), Sub32(view.right, view.left));
    std::vector<long> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const SPoint& point = project.facilities[static_cast<size_t>(i)]->viewPoint;
        positions[static_cast<size_t>(i)] =
            SierpinskiIndex(Sub32(point.x, view.left), Sub32(point.y, view.top), side);
    }
    std::vector<long> order;
    IndexSort(positions, order);

    CConstructionStep(project).BuildTourInOrder(order, /*checkEachLink=*/false);
}

void CRovanDoc::OnSpacefillingCurve() {
    if (facilities.empty())
        throw CInvalidArgException("space-filling curve of a project without facilities");
    RunAlgorithm(
        RunName::kSpacefillingCurve, {kReportAddNode},
        [&] {
            // Nothing but a pause at the debug level interrupts this run.
            DisableAbortAlgorithm();
            DeleteAllTours();
            if (IsReporting())
                reportFacilityA = reportFacilityB = facilities[0];
            BuildSpacefillingTour(*this);
            currentRun.deltaObjective = 0;
            currentRun.lowerBound = 0;
            currentRun.iterations = 1;
            currentRun.count = 0;
            currentRun.parameter = 0;
            FinishRun();
        },
        {.announce = false});
}
