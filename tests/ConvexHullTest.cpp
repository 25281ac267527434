// Convex Hull: sides, outside facilities, inward turns, the running count, the row and
// abort.
#include "construct/ConvexHull.h"
#include "ConstructionFixture.h"
#include "data/TsplibImport.h"

#include <cmath>

namespace {

// A diamond quad: X- (0, 10), Y- (10, 0), X+ (20, 10), Y+ (10, 20), facilities 0 to 3.
const std::vector<SPoint> kDiamond = {{0, 10}, {10, 0}, {20, 10}, {10, 20}};

struct SHullCase {
    const char* name;
    std::vector<SPoint> extra; // view points after the diamond
    std::vector<int> tour;
    int32_t count; // quad facilities + insertions + removals
};

class ConvexHullCases : public ::testing::TestWithParam<SHullCase> {};

TEST_P(ConvexHullCases, KeepsTheHullFacilities) {
    const SHullCase& c = GetParam();
    SViewProject t;
    for (const SPoint& p : kDiamond)
        t.AddView(p.x, p.y);
    for (const SPoint& p : c.extra)
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnConvexHull();
    const double hullLength = t.project.GetCurrentTour()->Length(t.project.distances);
    EXPECT_EQ(t.TourOrder(), c.tour);
    const CAlgoStat& row = t.LastRow();
    EXPECT_EQ(row.count, c.count);
    EXPECT_NEAR(row.distance, hullLength, 1e-9);
    EXPECT_DOUBLE_EQ(row.lowerBound, row.distance);
    EXPECT_NEAR(row.deltaObjective, hullLength - 40 * std::sqrt(2.0), 1e-9);
    EXPECT_EQ(row.tourFacilityCount, static_cast<int32_t>(c.tour.size()));
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, std::count(c.tour.begin(), c.tour.end(), node->index));
}

const SHullCase kHullCases[] = {
    {"AllOnTheQuad", {}, {0, 1, 2, 3}, 4},
    // (5, 5) lies on the line of side 0 and (10, 10) in the middle: both inside.
    {"OnTheSideLineIsInside", {{5, 5}, {10, 10}}, {0, 1, 2, 3}, 4},
    {"OutsideSideZeroJoins", {{2, 2}}, {0, 4, 1, 2, 3}, 5},
    // One facility outside each side, each at the side's middle pushed out by one.
    {"OneOutsideEachSide", {{4, 4}, {16, 4}, {16, 16}, {4, 16}}, {0, 4, 1, 5, 2, 6, 3, 7}, 8},
    // Side 0 takes (1, 4) and (4, 4); (4, 4) turns inward and goes again.
    {"InwardTurnIsRemoved", {{4, 4}, {1, 4}}, {0, 5, 1, 2, 3}, 7},
    // Three in a row: the middle one turns inward (t < 0) and goes.
    {"MiddleOfThreeTurningInward", {{2, 6}, {4, 5}, {6, 2}}, {0, 4, 6, 1, 2, 3}, 8},
    // Three on one line (t = 0): all stay.
    {"CollinearStay", {{2, 6}, {4, 4}, {6, 2}}, {0, 4, 5, 6, 1, 2, 3}, 7},
    // Side 2 runs by decreasing x: (18, 18) before (13, 20).
    {"SideTwoByDecreasingX", {{13, 20}, {18, 18}}, {0, 1, 2, 5, 4, 3}, 6},
    // (13, 19) lies inside the link from (18, 18) to (10, 20) and goes again.
    {"SideTwoInwardTurnIsRemoved", {{13, 19}, {18, 18}}, {0, 1, 2, 5, 3}, 7},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConvexHullCases, ::testing::ValuesIn(kHullCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: a zero turn kept facilities inside the hull on the tour when facilities
// share a point, or when a column of facilities with one view x doubled back.
TEST(ConvexHull, ZeroTurnsThatAreNoStraightPassageAreRemoved) {
    {
        SViewProject t;
        for (const SPoint& p : kDiamond)
            t.AddView(p.x, p.y);
        for (const SPoint& p : {SPoint{2, 2}, SPoint{4, 4}, SPoint{4, 4}})
            t.AddView(p.x, p.y);
        t.ComputeDistances();
        t.project.OnConvexHull();
        EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 4, 1, 2, 3}));
        EXPECT_EQ(t.LastRow().count, 4 + 3 + 2);
    }
    {
        SViewProject t(0, -1000, 1000, 0);
        for (const SPoint& p : {SPoint{0, -128}, SPoint{302, -1000}, SPoint{1000, -500},
                                SPoint{500, 0}, SPoint{44, -917}, SPoint{66, -765},
                                SPoint{66, -356}, SPoint{66, -728}, SPoint{85, -830}})
            t.AddView(p.x, p.y);
        t.ComputeDistances();
        t.project.OnConvexHull();
        EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 4, 1, 2, 3}));
    }
}

TEST(ConvexHull, ColumnAtTheCornerKeepsTheCorner) {
    // X- = (0, 4); (0, 0) twice and (0, 3) stand above it on side 0's line x = 0, the
    // corner (0, 0) belongs to the hull and (0, 3) lies on its edge.
    SViewProject t;
    for (const SPoint& p : {SPoint{0, 4}, SPoint{6, 0}, SPoint{6, 6}, SPoint{3, 9}, SPoint{0, 0},
                            SPoint{0, 0}, SPoint{0, 3}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnConvexHull();
    const std::vector<int> order = t.TourOrder();
    EXPECT_EQ(order.size(), 6u);
    EXPECT_EQ(std::count(order.begin(), order.end(), 4) + std::count(order.begin(), order.end(), 5),
              1);
    EXPECT_EQ(std::count(order.begin(), order.end(), 6), 1);
}

// Regression: with X- and Y- on one level (a level first link) every link went to the
// next side, the last link to none, and facilities inside were put on the hull.
TEST(ConvexHull, LevelTopEdgeKeepsEachLinkOnItsSide) {
    SViewProject t;
    for (const SPoint& p : {SPoint{4, 0}, SPoint{0, 0}, SPoint{5, 1}, SPoint{1, 5}, SPoint{4, 3},
                            SPoint{4, 4}, SPoint{2, 2}, SPoint{0, 4}, SPoint{5, 4}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnConvexHull();
    // The hull (0, 0), (4, 0), (5, 1), (5, 4), (1, 5), (0, 4).
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{1, 0, 2, 8, 3, 7}));
}

TEST(ConvexHull, FacilityOnAVerticalSideJoinsThatSide) {
    // X- = Y+ = (0, 10), Y- = (0, 0): side 0 is vertical, and (0, 5) on it passes the
    // side test (0 < 5); the collinear window keeps it on the tour.
    SViewProject t;
    for (const SPoint& p : {SPoint{0, 10}, SPoint{0, 0}, SPoint{10, 5}, SPoint{0, 5}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnConvexHull();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(t.LastRow().count, 4);
}

// The hull over an asymmetric matrix's display positions bounds no tour: on one ATSP file
// it was recorded as 5590 against an optimum of 1357, and that best bound stayed.
TEST(ConvexHull, RecordsNoBoundForAnAsymmetricMatrix) {
    STestProject t;
    ASSERT_TRUE(ImportTsplibText(t.project, "x.atsp",
                                 "NAME: x\nTYPE: ATSP\nDIMENSION: 4\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                                 "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n"
                                 "0 1 90 1\n90 0 1 90\n1 90 0 90\n90 90 1 0\nEOF\n"));
    t.project.OnConvexHull();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.algoStats.back()->lowerBound, 0.0);
    EXPECT_EQ(t.project.currentRun.bestBound, 0.0);
}

TEST(ConvexHull, RowSetsAFixedParameter) {
    SViewProject t;
    for (const SPoint& p : kDiamond)
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.currentRun.parameter = 17; // left by an earlier run
    t.project.OnConvexHull();
    ExpectRow(t.LastRow(), "Convex Hull", {0, 1, 4, t.LastRow().distance, 0});
}

TEST(ConvexHull, ReportsInsertionsAndRemovals) {
    SViewProject t;
    for (const SPoint& p : kDiamond)
        t.AddView(p.x, p.y);
    t.AddView(4, 4);
    t.AddView(1, 4);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.project.OnConvexHull();
    // 4 quad links, 2 insertions, 1 removal.
    EXPECT_EQ(t.host.pauses, 7);
    EXPECT_EQ(t.project.tours.size(), 1u);
    const auto& calls = t.host.reportCalls;
    for (EProgressReport kind : {kReportAddNode, kReportInsertNode, kReportRemoveNode}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), CTestHost::SReportCall{'s', kind}),
                  calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), CTestHost::SReportCall{'r', kind}),
                  calls.end());
        EXPECT_TRUE(ReportClosed(calls, kind));
    }
}

TEST(ConvexHull, DetailedLevelPausesAfterEachSide) {
    SViewProject t;
    for (const SPoint& p : kDiamond)
        t.AddView(p.x, p.y);
    t.AddView(2, 2);
    t.ComputeDistances();
    t.project.SetReportLevel(4);
    t.project.OnConvexHull();
    EXPECT_EQ(t.host.pauses, 4);
}

TEST(ConvexHull, AbortAtAnyCheckLeavesNothing) {
    // Checks: after the quad, after the sides, 2 insertions, then the window steps.
    for (int k = 1; k <= 6; ++k) {
        SViewProject t;
        for (const SPoint& p : kDiamond)
            t.AddView(p.x, p.y);
        t.AddView(4, 4);
        t.AddView(1, 4);
        t.ComputeDistances();
        t.host.abortAfterChecks = k;
        EXPECT_THROW(t.project.OnConvexHull(), CUserException) << k;
        ExpectAbortedRun(t.project, t.host.reportCalls,
                         {kReportAddNode, kReportInsertNode, kReportRemoveNode});
    }
}

struct STurnCase {
    const char* name;
    SPoint p, c, n;
    int64_t sign;
};

class HullTurnCases : public ::testing::TestWithParam<STurnCase> {};

TEST_P(HullTurnCases, GivesTheExactSign) {
    const STurnCase& c = GetParam();
    EXPECT_EQ(HullTurn(c.p, c.c, c.n), c.sign);
}

INSTANTIATE_TEST_SUITE_P(Cases, HullTurnCases,
                         ::testing::Values(STurnCase{"Inward", {2, 6}, {4, 5}, {6, 2}, -1},
                                           STurnCase{"Collinear", {2, 6}, {4, 4}, {6, 2}, 0},
                                           STurnCase{"Outward", {0, 10}, {2, 2}, {10, 0}, 1},
                                           // 3e9 wraps negative in 32 bits.
                                           STurnCase{
                                               "Past32Bits", {0, 0}, {50000, 0}, {50000, 60000}, 1},
                                           // -1.8e19 does not fit 64 bits either.
                                           STurnCase{"Past64Bits",
                                                     {-2147483647 - 1, 2147483647},
                                                     {2147483647, -2147483647 - 1},
                                                     {-2147483647 - 1, -2147483647 - 1},
                                                     -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
