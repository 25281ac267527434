// Sweep construction.
#include "construct/Sweep.h"

#include "model/ConstructionStep.h"
#include "construct/Wrap32.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/IndexSort.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Planar projects sweep their locations; geographic ones their view points with y
// turned northward from the north limit.
SPoint SweepPoint(const CRovanDoc& project, const CNode& node) {
    if (project.GetMapProjectionType() == 0)
        return {node.location.x, node.location.y};
    // With a north limit of 90, view y 30 becomes 60 and view y 50 becomes 40, which reverses the
    // direction of y.
    return {node.viewPoint.x, Sub32(project.GetWorldLimits().north, node.viewPoint.y)};
}

const char* const kAngleTableHeader = "\nLabel\tX-Coord\tY-Coord\tPolar Angle\n\n";

// One line per facility in the given order.
std::string AngleRows(const CRovanDoc& project, const std::vector<SPoint>& points,
                      const std::vector<double>& angles, const std::vector<long>& order) {
    std::string text;
    for (long i : order) {
        const auto k = static_cast<size_t>(i);
        text += Format("%s\t%d\t%d\t%5.3lf\n", project.facilities[k]->label.c_str(), points[k].x,
                       points[k].y, angles[k]);
    }
    return text;
}
} // namespace

// Reduces each facility to its angle around the centre, measured from the starting angle, and
// sorts the facility indexes by it; the distance from the centre plays no part.
void BuildSweepTour(CRovanDoc& project, int startingAngle) {
    const int n = project.GetFacilityCount();
    if (n == 0)
        throw CInvalidArgException("sweep of a project without facilities");
    std::vector<SPoint> points(static_cast<size_t>(n));
    // Summed through Add32, because overflow of a plain signed sum would be undefined.
    int32_t sumX = 0, sumY = 0;
    for (int i = 0; i < n; ++i) {
        points[static_cast<size_t>(i)] =
            SweepPoint(project, *project.facilities[static_cast<size_t>(i)]);
        sumX = Add32(sumX, points[static_cast<size_t>(i)].x);
        sumY = Add32(sumY, points[static_cast<size_t>(i)].y);
    }
    // The centre is the mean truncated toward zero.
    const int32_t cx = sumX / n, cy = sumY / n;
    project.CheckAlgorithmContinuation();

    const double a = CLonLatPoint::DegreesToRadians(startingAngle);
    std::vector<double> angles(static_cast<size_t>(n));
    std::vector<long> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const SPoint& p = points[static_cast<size_t>(i)];
        double angle =
            std::atan2(static_cast<double>(Sub32(p.y, cy)), static_cast<double>(Sub32(p.x, cx))) -
            a;
        // With a start of 90 degrees, a point straight above the centre gets 0 and comes first;
        // one directly to the right gets -pi/2, raised to 3pi/2. A loop is needed because a start
        // of 360 degrees can leave about -3pi, which takes two turns. A point on the centre counts
        // as lying to the right, as atan2(0, 0) is 0.
        while (angle < 0)
            angle += 2 * std::numbers::pi;
        angles[static_cast<size_t>(i)] = angle;
        // Index order, which the first log table prints before the sort.
        order[static_cast<size_t>(i)] = i;
    }
    const bool logSteps = project.IsLogging() && project.IsDebugReporting();
    if (logSteps) {
        std::string text =
            Format("\nStarting Angle (radians, degrees) = %8.6lf, %5d\n", a, startingAngle);
        text += kAngleTableHeader;
        text += Format("%s\t%d\t%d\n", "Median", cx, cy);
        text += AngleRows(project, points, angles, order);
        project.WriteToLog(text + "\n");
    }
    // AngleRows looks angles up by facility index after the sort as well, so the angles themselves
    // have to stay in place.
    IndexSort(angles, order);
    if (logSteps)
        project.WriteToLog(kAngleTableHeader + AngleRows(project, points, angles, order) + "\n");
    project.CheckAlgorithmContinuation();

    CConstructionStep(project).BuildTourInOrder(order, /*checkEachLink=*/true);
    // The report ends on the closing link below the debug level too.
    if (project.IsReporting()) {
        CNode* first = project.facilities[static_cast<size_t>(order.front())];
        CNode* last = project.facilities[static_cast<size_t>(order.back())];
        // Read from last to first, the direction the tour closes in, which matters when distances
        // are not symmetric.
        project.currentRun.stepDistance = project.distances[last->index][first->index];
        project.reportFacilityA = first;
        project.reportFacilityB = last;
    }
}

