// Spacefilling Curve: curve positions, the curve tour and its statistics row.
#include "construct/SpacefillingCurve.h"
#include "ConstructionFixture.h"

namespace {

struct SIndexCase {
    int32_t x, y, side, position;
};

class SierpinskiIndexCases : public ::testing::TestWithParam<SIndexCase> {};

TEST_P(SierpinskiIndexCases, GivesTheCurvePosition) {
    const SIndexCase& c = GetParam();
    EXPECT_EQ(SierpinskiIndex(c.x, c.y, c.side), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Side4And100, SierpinskiIndexCases,
    ::testing::Values(SIndexCase{0, 0, 4, 0}, SIndexCase{2, 2, 4, 15}, SIndexCase{0, 4, 4, 31},
                      SIndexCase{4, 4, 4, 63}, SIndexCase{4, 0, 4, 95}, SIndexCase{1, 3, 4, 19},
                      SIndexCase{3, 1, 4, 83}, SIndexCase{0, 0, 100, 0},
                      SIndexCase{50, 50, 100, 4095}, SIndexCase{0, 100, 100, 8191},
                      SIndexCase{100, 100, 100, 16383}, SIndexCase{100, 0, 100, 24575},
                      // A zero side leaves only the half-square bit.
                      SIndexCase{0, 0, 0, 0}, SIndexCase{1, 0, 0, 1}));

TEST(SpacefillingCurve, VisitsFacilitiesAlongTheCurve) {
    SViewProject t(0, 0, 4, 4);
    for (const SPoint& p : {SPoint{0, 0}, SPoint{2, 2}, SPoint{0, 4}, SPoint{4, 4}, SPoint{4, 0},
                            SPoint{1, 3}, SPoint{3, 1}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnSpacefillingCurve();
    EXPECT_EQ(TourViewPoints(t.project),
              (std::vector<SPoint>{{0, 0}, {2, 2}, {1, 3}, {0, 4}, {4, 4}, {3, 1}, {4, 0}}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 7);
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
    ExpectRow(t.LastRow(), "Spacefilling Curve", {0, 1, 0, 0, 0});
}

TEST(SpacefillingCurve, SamePointsKeepIndexOrder) {
    SViewProject t(0, 0, 4, 4);
    t.AddView(3, 3);
    t.AddView(1, 1);
    t.AddView(3, 3);
    t.ComputeDistances();
    t.project.OnSpacefillingCurve();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{1, 0, 2}));
}

TEST(SpacefillingCurve, BuilderWorksWithoutTheRunBracket) {
    SViewProject t(0, 0, 4, 4);
    t.AddView(0, 0);
    t.AddView(4, 0);
    t.ComputeDistances();
    t.project.SetReportLevel(1);
    BuildSpacefillingTour(t.project);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, 8);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 2);
    EXPECT_TRUE(t.project.algoStats.empty());
}

TEST(SpacefillingCurve, NeverEnablesAbortNorChecksContinuation) {
    SViewProject t(0, 0, 4, 4);
    t.AddView(0, 0);
    t.AddView(4, 0);
    t.AddView(4, 4);
    t.ComputeDistances();
    t.host.abortAfterChecks = 1;
    t.project.OnSpacefillingCurve();
    EXPECT_EQ(t.host.continuationChecks, 0);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
}

TEST(SpacefillingCurve, AbortAtADebugPauseLeavesNothing) {
    SInterruptedProject t(0, 0, 4, 4);
    t.AddView(0, 0);
    t.AddView(4, 0);
    t.AddView(4, 4);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.interrupting.abortAtPause = 2;
    EXPECT_THROW(t.project.OnSpacefillingCurve(), CUserException);
    ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportAddNode});
}

TEST(SpacefillingCurve, DebugLevelShowsEveryLinkInStepColour) {
    SViewProject t(0, 0, 4, 4);
    t.AddView(0, 0);
    t.AddView(4, 0);
    t.AddView(4, 4);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.project.OnSpacefillingCurve();
    EXPECT_EQ(t.host.pauses, 3); // two appended links and the closing link
    EXPECT_EQ(t.project.tours.size(), 1u);
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[0]);
}

} // namespace
