// Spacefilling Curve: curve positions, the curve tour and its statistics row.
#include "construct/SpacefillingCurve.h"
#include "ConstructionFixture.h"

#include <filesystem>
#include <random>

namespace {

struct SIndexCase {
    int64_t x, y, side, position;
};

class SierpinskiIndexCases : public ::testing::TestWithParam<SIndexCase> {};

TEST_P(SierpinskiIndexCases, GivesTheCurvePosition) {
    const SIndexCase& c = GetParam();
    EXPECT_EQ(SierpinskiIndex(c.x, c.y, c.side), c.position);
}

// The corners fall at quarters of the curve. For side 4 there are 3 passes of two bits after the
// half-square bit, 7 bits in all, so positions stay below 128 and the corners come at 0, 31, 63
// and 95.
INSTANTIATE_TEST_SUITE_P(
    Side4And100, SierpinskiIndexCases,
    ::testing::Values(SIndexCase{0, 0, 4, 0}, SIndexCase{2, 2, 4, 15}, SIndexCase{0, 4, 4, 31},
                      SIndexCase{4, 4, 4, 63}, SIndexCase{4, 0, 4, 95}, SIndexCase{1, 3, 4, 19},
                      SIndexCase{3, 1, 4, 83}, SIndexCase{0, 0, 100, 0},
                      SIndexCase{50, 50, 100, 4095}, SIndexCase{0, 100, 100, 8191},
                      SIndexCase{100, 100, 100, 16383}, SIndexCase{100, 0, 100, 24575},
                      // A zero side leaves only the half-square bit.
                      SIndexCase{0, 0, 0, 0}, SIndexCase{1, 0, 0, 1},
                      // The widest side: 31 passes, the corners at 2^61 - 1, 2^62 - 1 and
                      // 3 x 2^61 - 1 as the corners of side 100 are after 7 passes.
                      SIndexCase{0, kMaxCurveSide, kMaxCurveSide, (int64_t{1} << 61) - 1},
                      SIndexCase{kMaxCurveSide, kMaxCurveSide, kMaxCurveSide,
                                 (int64_t{1} << 62) - 1},
                      SIndexCase{kMaxCurveSide, 0, kMaxCurveSide, 3 * (int64_t{1} << 61) - 1}));

// The positions as 32-bit two's complement arithmetic gives them.
int32_t Wrapped(int64_t value) {
    // Going through uint32_t reduces the value modulo 2^32, so 2^31 becomes -2^31. Callers compute
    // in 64 bits first, because overflow in int32_t itself would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}
// Reference for the comparison below. The first bit tells the half of the square, then each pass
// appends two bits and maps the point back into the same triangle. For (2, 2) in side 4 the passes
// append 00, 11 and 11, which gives 15.
int32_t SierpinskiIndex32(int32_t x, int32_t y, int32_t side) {
    int32_t r = 0, remaining = side;
    // Points below the diagonal are turned half round the centre into the other half, so one loop
    // serves both: (4, 0) in side 4 becomes (0, 4) with r = 1.
    if (x > y) {
        r = 1;
        x = Wrapped(int64_t{side} - x);
        y = Wrapped(int64_t{side} - y);
    }
    if (side == 0)
        return r;
    do {
        r = Wrapped(int64_t{r} * 2);
        // The sum tells which half of the triangle holds the point. A point on the dividing line,
        // where x + y equals side, stays in the first half.
        if (Wrapped(int64_t{x} + y) > side) {
            r = Wrapped(int64_t{r} + 1);
            // x is overwritten before y is set, so the old value has to be kept.
            const int32_t oldX = x;
            x = Wrapped(int64_t{side} - y);
            y = oldX;
        }
        x = Wrapped(int64_t{x} * 2);
        y = Wrapped(int64_t{y} * 2);
        r = Wrapped(int64_t{r} * 2);
        if (y > side) {
            r = Wrapped(int64_t{r} + 1);
            const int32_t oldX = x;
            x = Wrapped(int64_t{y} - side);
            y = Wrapped(int64_t{side} - oldX);
        }
        // Only the number of passes depends on this halving; side itself stays fixed because the
        // point is doubled instead.
        remaining /= 2;
    } while (remaining != 0);
    return r;
}

// Side 32767 takes 15 passes and gives 1 + 2 * 15 = 31 bits, which fit a signed 32-bit number.
// Side 32768 would take a 16th pass and need 33 bits, so the two functions need not agree from
// there on.
TEST(SierpinskiIndex, EqualsTheThirtyTwoBitPositionsBelowSide32768) {
    std::mt19937 random(7);
    for (int32_t side : {1, 2, 3, 1000, 4096, 32767}) {
        // Both ends are included, so points on the edges of the square can be drawn too.
        std::uniform_int_distribution<int32_t> coordinate(0, side);
        for (int k = 0; k < 2000; ++k) {
            const int32_t x = coordinate(random), y = coordinate(random);
            ASSERT_EQ(SierpinskiIndex(x, y, side), SierpinskiIndex32(x, y, side))
                << x << ", " << y << " in side " << side;
        }
    }
}

TEST(SpacefillingCurve, VisitsFacilitiesAlongTheCurve) {
    SViewProject t(0, 0, 4, 4);
    for (const SPoint& p : {SPoint{0, 0}, SPoint{2, 2}, SPoint{0, 4}, SPoint{4, 4}, SPoint{4, 0},
                            SPoint{1, 3}, SPoint{3, 1}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnSpacefillingCurve();
    // Sorted by position, the points stand at 0, 15, 19, 31, 63, 83 and 95, the values listed for
    // side 4 above. They were added in another order, so index order would fail.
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
    // In side 4, (1, 1) has position 3 and both (3, 3) points have 51; the tie is settled by the
    // lower index, 0 before 2.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{1, 0, 2}));
}

TEST(SpacefillingCurve, BuilderWorksWithoutTheRunBracket) {
    SViewProject t(0, 0, 4, 4);
    t.AddView(0, 0);
    t.AddView(4, 0);
    t.ComputeDistances();
    t.project.SetReportLevel(1);
    // Called directly, the builder sets the tour, its length (4 out and 4 back) and the count, but
    // adds no statistics row.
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
    // No check is made, so the abort set up on the host has no occasion to act and the run still
    // records its row.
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
    // Three facilities give three pauses at this level, so stopping at the second interrupts the
    // run with the tour only partly linked.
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

// TSPLIB instances whose view sides pass 32768: fractional coordinates scaled to whole
// numbers, geographic ones in packed degrees, and large planar ones. A curve tour is
// about a quarter longer than the optimum; positions taken modulo 2^32 scattered these
// tours to 17 (gr666), 30 (dsj1000) and 117 (pla7397) times the optimum.
struct SLargeViewCase {
    // Name without folder or extension; it also serves as the test name.
    const char* file;
    double optimum;
};

class SpacefillingCurveOnLargeViews : public ::testing::TestWithParam<SLargeViewCase> {};

TEST_P(SpacefillingCurveOnLargeViews, TourStaysNearTheOptimum) {
    const std::string path =
        std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/tsp/" + GetParam().file + ".tsp";
    // The instances lie outside the source folder, so a checkout without them skips the test
    // instead of failing.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not available";
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(path));
    t.project.SetReportLevel(1);
    t.project.OnSpacefillingCurve();
    // Checked before the length, since a tour that left facilities out could be short enough to
    // meet the bound.
    ASSERT_EQ(t.project.currentRun.tourFacilityCount, t.project.GetFacilityCount());
    // Half above the optimum leaves room for the usual quarter yet is far below the scattered
    // tours: for gr666 the limit is 441537.
    EXPECT_LT(t.project.currentRun.distance, 1.5 * GetParam().optimum);
}

INSTANTIATE_TEST_SUITE_P(Tsplib, SpacefillingCurveOnLargeViews,
                         ::testing::Values(SLargeViewCase{"gr666", 294358},
                                           SLargeViewCase{"dsj1000", 18660188},
                                           SLargeViewCase{"pla7397", 23260728}),
                         [](const auto& info) { return std::string(info.param.file); });

} // namespace
