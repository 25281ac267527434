// Sweep: angle order from the truncated centre, the starting angle, the log and abort.
#include "ConstructionFixture.h"
#include "model/baselib/Projection.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct SSweepCase {
    const char* name;
    std::vector<CLonLatPoint> locations;
    int startingAngle;
    std::vector<int> tour;
};

class SweepCases : public ::testing::TestWithParam<SSweepCase> {};

TEST_P(SweepCases, AppendsInAngleOrder) {
    const SSweepCase& c = GetParam();
    SViewProject t(-100, -100, 100, 100);
    for (const CLonLatPoint& p : c.locations)
        t.Add(p.x, p.y);
    t.ComputeDistances();
    t.project.sweepParameter = c.startingAngle;
    t.project.OnSweep();
    EXPECT_EQ(t.TourOrder(), c.tour);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
    EXPECT_EQ(t.LastRow().tourFacilityCount, static_cast<int32_t>(c.locations.size()));
}

const std::vector<CLonLatPoint> kCross = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};

const SSweepCase kSweepCases[] = {
    {"AngleZero", kCross, 0, {0, 1, 2, 3}},
    {"AngleNinetyStartsNorth", kCross, 90, {1, 2, 3, 0}},
    {"Angle180", kCross, 180, {2, 3, 0, 1}},
    {"Angle45", kCross, 45, {1, 2, 3, 0}},
    // At 359 degrees the facility east of the centre lies 1 degree past the ray.
    {"Angle359", kCross, 359, {0, 1, 2, 3}},
    // The facility at the centre gets angle 0 and, with the lower index, comes first.
    {"CentreFacilityFirst", {{0, 0}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}}, 0, {0, 1, 2, 3, 4}},
    // The x sum 8 over 5 facilities gives centre x 1 (1.6 truncated): (1, 1) lies
    // straight north of the centre and comes first. A rounded centre (2, 0) would put
    // (2, 5) there instead.
    {"TruncatedCentre", {{0, -1}, {1, 1}, {5, 0}, {2, 5}, {0, -5}}, 90, {1, 0, 4, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SweepCases, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sweep, GeographicProjectsSweepTheirViewPointsWithYNorthward) {
    // Equirectangular world of +-10 degrees; facilities 1 degree east, north, west and
    // south of the centre, packed as degrees, minutes and seconds.
    STestProject t(CLonLatRect(-100000, -100000, 100000, 100000), kProjectionEquirectangular);
    t.Add(0, -10000);
    t.Add(-10000, 0);
    t.Add(0, 10000);
    t.Add(10000, 0);
    t.ComputeDistances();
    t.project.OnSweep();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{3, 2, 1, 0}));
}

TEST(Sweep, RowShowsTheStartingAngleInDegrees) {
    SViewProject t(-100, -100, 100, 100);
    for (const CLonLatPoint& p : kCross)
        t.Add(p.x, p.y);
    t.ComputeDistances();
    t.project.sweepParameter = 90;
    t.project.OnSweep();
    ExpectRow(t.LastRow(), "Sweep", {90, 1, 0, 0, 0});
    // The closing link (0, 1) is the last reported.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[1]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[0]);
}

TEST(Sweep, DebugLogShowsTheTruncatedCentre) {
    SViewProject t(-100, -100, 100, 100);
    t.Add(-3, 1, "a");
    t.Add(-4, -1, "b");
    t.ComputeDistances();
    const std::string log =
        (std::filesystem::temp_directory_path() / "rovan_sweep_test.log").string();
    t.host.OpenOutputLog(log);
    t.project.SetReportLevel(5);
    t.project.OnSweep();
    t.host.CloseOutputLog();
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    std::filesystem::remove(log);
    // Sums -7 and 0 over two facilities: the centre is (-3, 0), not (-4, 0).
    EXPECT_NE(text.str().find("\n\nSweep\n\n\nStarting Angle (radians, degrees) = 0.000000,     0\n"
                              "\nLabel\tX-Coord\tY-Coord\tPolar Angle\n\nMedian\t-3\t0\n"
                              "a\t-3\t1\t1.571\nb\t-4\t-1\t3.927\n\n"),
              std::string::npos)
        << text.str();
    EXPECT_NE(
        text.str().find(
            "\nLabel\tX-Coord\tY-Coord\tPolar Angle\n\na\t-3\t1\t1.571\nb\t-4\t-1\t3.927\n\n"),
        std::string::npos);
}

TEST(Sweep, AbortAtAnyCheckLeavesNothing) {
    for (int k = 1; k <= 5; ++k) {
        SViewProject t(-100, -100, 100, 100);
        for (const CLonLatPoint& p : kCross)
            t.Add(p.x, p.y);
        t.ComputeDistances();
        t.host.abortAfterChecks = k; // checks: centre, order, then one per appended link
        EXPECT_THROW(t.project.OnSweep(), CUserException) << k;
        ExpectAbortedRun(t.project, t.host.reportCalls, {kReportAddNode});
    }
}

} // namespace
