// The harness of the solution reader targets. An input is a solution log, optionally
// preceded by the project's facilities, one "x y" line each, and a form feed; without
// them the project is the 300 x 400 rectangle of the reader tests. The log is written to a
// file and read by the command; a read tour must hold every facility once and be recorded,
// a refused one must leave no tour and no row.
#pragma once

#include "FuzzHost.h"
#include "framework/Exceptions.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr size_t kMaxFuzzFacilities = 64;
constexpr long kFuzzWorldSide = 1000000;

std::vector<CLonLatPoint> FacilitiesOf(const std::string& part) {
    std::vector<CLonLatPoint> points;
    std::istringstream lines(part);
    std::string line;
    while (std::getline(lines, line) && points.size() < kMaxFuzzFacilities) {
        std::istringstream words(line);
        std::string x, y;
        long px = 0, py = 0;
        if (words >> x >> y && ParseLong(x, px) && ParseLong(y, py))
            points.emplace_back(static_cast<int32_t>(std::clamp(px, 0L, kFuzzWorldSide)),
                                static_cast<int32_t>(std::clamp(py, 0L, kFuzzWorldSide)));
    }
    return points;
}

// A planar Euclidean project of the points, as a new project is made.
void MakeProject(CRovanDoc& project, const std::vector<CLonLatPoint>& points) {
    project.SetWorld(0, CLonLatRect(0, 0, kFuzzWorldSide, kFuzzWorldSide));
    project.InitializeParameters(true);
    for (const CLonLatPoint& point : points)
        project.AddFacility(new CNode(project, point, project.GetDefaultVertexSize(), 0,
                                      CPRGB::FromPaletteIndex(4), "", ""),
                            false);
    const int n = project.GetFacilityCount();
    project.distances.SetSize(n, n);
    project.ComputeAllDistances();
}

// Aborts unless the project holds either a recorded tour of every facility or nothing.
void CheckOutcome(const CRovanDoc& project, bool read) {
    const CTour* tour = project.GetCurrentTour();
    if (!read) {
        if (tour != nullptr || !project.algoStats.empty())
            std::abort(); // a refused log left a tour or a row
        return;
    }
    const auto n = static_cast<size_t>(project.GetFacilityCount());
    if (tour == nullptr || !tour->closed || project.algoStats.size() != 1)
        std::abort();
    std::vector<int> seen(n, 0);
    for (const CNode* node : tour->ToVector())
        if (node->index < 0 || static_cast<size_t>(node->index) >= n || seen[node->index]++ > 0)
            std::abort(); // a facility outside the project or twice on the tour
    if (std::count(seen.begin(), seen.end(), 1) != static_cast<long>(n))
        std::abort();
}

int FuzzSolutionReader(const uint8_t* data, size_t size,
                       void (*command)(CRovanDoc&, const std::string&)) {
    static SFuzzProject fuzz;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t feed = input.find('\f');
    std::vector<CLonLatPoint> points = {{0, 0}, {300, 0}, {300, 400}, {0, 400}};
    if (feed != std::string::npos)
        points = FacilitiesOf(input.substr(0, feed));
    // The commands need two facilities (their enabling rule).
    if (points.size() < 2)
        return 0;
    CRovanDoc& project = fuzz.project;
    MakeProject(project, points);
    const std::string path = FuzzFolder() + "/case.log";
    WriteFuzzFile(path, feed == std::string::npos ? input : input.substr(feed + 1));
    bool read = true;
    try {
        command(project, path);
    } catch (const CUserException&) {
        read = false;
    }
    CheckOutcome(project, read);
    project.EmptyAfterFailedLoad();
    return 0;
}
} // namespace
