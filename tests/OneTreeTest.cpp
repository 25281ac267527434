// The 1-tree lower bound: Prim's tie rules, the extra edge, the conversion of an all
// degree-2 1-tree into the tour, two facilities, the start tour, the stopping rules, the
// debug level's trace and the bound against the optimum.
#include "bounds/OneTree.h"
#include "BoundsFixture.h"
#include "ConstructionFixture.h"
#include "bounds/MipSolver.h"
#include "construct/SpacefillingCurve.h"

namespace {

std::vector<std::vector<int>> TourOrders(const CRovanDoc& project) {
    std::vector<std::vector<int>> orders;
    for (const auto& tour : project.tours) {
        orders.emplace_back();
        for (const CNode* node : tour->ToVector())
            orders.back().push_back(node->index);
    }
    return orders;
}

// A symmetric table with 1 on the given edges, the extra value on the closing pair and
// 10 elsewhere.
void SetPathDistances(SViewProject& t, int n, const std::vector<std::pair<int, int>>& path,
                      std::pair<int, int> closing) {
    std::vector<std::vector<double>> table(static_cast<size_t>(n),
                                           std::vector<double>(static_cast<size_t>(n), 10));
    for (int i = 0; i < n; ++i)
        table[static_cast<size_t>(i)][static_cast<size_t>(i)] = 0;
    auto set = [&](std::pair<int, int> e, double value) {
        table[static_cast<size_t>(e.first)][static_cast<size_t>(e.second)] = value;
        table[static_cast<size_t>(e.second)][static_cast<size_t>(e.first)] = value;
    };
    for (const auto& e : path)
        set(e, 1);
    set(closing, 2);
    t.SetDistances(table);
}

// Facility 0 with 1 straight below it and 2 and 3 on either side, halfway down.
struct SKite : SViewProject {
    SKite() {
        AddView(500, 500);
        AddView(500, 600);
        AddView(600, 550);
        AddView(400, 550);
        ComputeDistances();
    }
};

TEST(BuildOneTree, EqualKeysKeepTheEarlierParentAndTheLowestIndexJoinsFirst) {
    // 2 and 3 are as far from 0 as from 1: after 1 joins, their keys stay with parent 0,
    // and of the two equal keys facility 2 joins first.
    SKite t;
    SOneTreeArrays arrays(4);
    const double length = BuildOneTree(t.project, arrays);
    EXPECT_EQ(arrays.parent, (std::vector<int32_t>{0, 0, 0, 0}));
    // The leaves 1, 2, 3 all have a cheapest outside edge of the same length: leaf 1 wins
    // and, of its equal candidates 2 and 3, facility 2.
    EXPECT_EQ(TourOrders(t.project),
              (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {0, 3}, {2, 1}}));
    EXPECT_EQ(arrays.degree, (std::vector<int32_t>{3, 2, 2, 1}));
    const double side = std::hypot(100.0, 50.0);
    EXPECT_NEAR(length, 100 + 2 * side + side, 1e-9);
    EXPECT_NEAR(t.project.currentRun.distance, length, 1e-9);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 4);
}

TEST(BuildOneTree, PenaltiesShiftTheAdjustedDistances) {
    SKite t;
    SOneTreeArrays arrays(4);
    arrays.penalty = {0, 0, 0, -20}; // facility 3 now joins first, and 1 hangs on it
    BuildOneTree(t.project, arrays);
    const auto orders = TourOrders(t.project);
    EXPECT_EQ(orders.at(0), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(orders.at(1), (std::vector<int>{0, 2}));
}

struct SConversionCase {
    const char* name;
    std::vector<std::pair<int, int>> path;
    std::pair<int, int> closing;
    std::vector<int> tour;
};

class OneTreeTours : public ::testing::TestWithParam<SConversionCase> {};

TEST_P(OneTreeTours, BecomeTheClosedCurrentTour) {
    SViewProject t;
    for (int i = 0; i < 5; ++i)
        t.AddView(100 * i, 100);
    SetPathDistances(t, 5, GetParam().path, GetParam().closing);
    t.project.OnOneTree();
    EXPECT_EQ(t.TourOrder(), GetParam().tour);
    ASSERT_EQ(t.project.tours.size(), 1u);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
    const CAlgoStat& row = t.LastRow();
    EXPECT_EQ(row.iterations, 1);
    EXPECT_DOUBLE_EQ(row.lowerBound, 6);
    EXPECT_DOUBLE_EQ(row.distance, 6);
    EXPECT_EQ(row.tourFacilityCount, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OneTreeTours,
    ::testing::Values(
        // A path from facility 0 and the edge joining its ends: the path's order.
        SConversionCase{"FromFacility0", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {0, 4}, {0, 1, 2, 3, 4}},
        // Facility 0 inside the path 3-1-0-2-4: the paths grow on both sides.
        SConversionCase{
            "Facility0Inside", {{0, 1}, {0, 2}, {1, 3}, {2, 4}}, {3, 4}, {0, 1, 3, 4, 2}},
        SConversionCase{
            "Facility0Inside2", {{0, 3}, {3, 1}, {0, 4}, {4, 2}}, {1, 2}, {0, 3, 1, 2, 4}}),
    [](const ::testing::TestParamInfo<SConversionCase>& info) {
        return std::string(info.param.name);
    });

TEST(OneTree, TwoFacilitiesTakeTheirEdgeTwice) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(30, 40);
    t.ComputeDistances();
    t.project.SetDistance(1, 0, 70); // asymmetric: the bound uses the shorter direction
    t.project.OnOneTree();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    const CAlgoStat& row = t.LastRow();
    EXPECT_DOUBLE_EQ(row.lowerBound, 100);
    EXPECT_DOUBLE_EQ(row.distance, 120);
    EXPECT_EQ(row.iterations, 1);
}

TEST(OneTree, WithoutACompleteTourTheCurveTourIsBuiltAndKeptWithoutARowOfItsOwn) {
    SRandomProject t(30, 4);
    SRandomProject curve(30, 4);
    BuildSpacefillingTour(curve.project);
    t.project.OnOneTree();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = t.LastRow();
    ASSERT_LT(row.lowerBound, row.distance - 1e-6) << "this project's 1-tree must not be a tour";
    EXPECT_EQ(t.TourOrder(), curve.TourOrder());
    EXPECT_NEAR(row.distance, curve.project.GetCurrentTour()->Length(curve.project.distances),
                1e-9);
    EXPECT_EQ(row.deltaObjective, 0);
    EXPECT_EQ(row.name, "One Tree Lower Bound");
    EXPECT_EQ(row.parameter, 0);
}

TEST(OneTree, AtTheStandardLevelTheCurrentTourKeepsItsLengthAndTheReportsOpenAndClose) {
    SRandomProject t(12, 9);
    t.project.SetReportLevel(CReportLevel::kStandard);
    const std::vector<int> order = {0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11};
    const double length = t.MakeTour(order)->Length(t.project.distances);
    t.project.currentRun.bestBound = 12.5;
    t.project.OnOneTree();
    const CAlgoStat& row = t.LastRow();
    ASSERT_LT(row.lowerBound, length);
    EXPECT_EQ(t.TourOrder(), order);
    EXPECT_DOUBLE_EQ(row.distance, length);
    EXPECT_GT(row.lowerBound, 0.5 * length) << "the bound starts from the tour's real length";
    EXPECT_DOUBLE_EQ(row.bestBound, std::max(12.5, row.lowerBound));
    for (EProgressReport kind : {kReportAddNode, kReportOneTreeBound}) {
        EXPECT_NE(std::find(t.host.reportCalls.begin(), t.host.reportCalls.end(),
                            CTestHost::SReportCall{'s', kind}),
                  t.host.reportCalls.end());
        EXPECT_TRUE(ReportClosed(t.host.reportCalls, kind));
    }
}

TEST(OneTree, StopsWithThe21stHalvingWhenNothingElseStopsIt) {
    SRandomProject t(40, 6);
    t.project.SetReportLevel(CReportLevel::kStandard);
    t.project.oneTreeParameter = 1;
    t.project.maxIterationsParam.Set(32767);
    t.project.toleranceParam.Set(0.0);
    t.project.OnOneTree();
    const CAlgoStat& row = t.LastRow();
    ASSERT_LT(row.lowerBound, row.distance);
    ASSERT_LT(row.iterations, 32767);
    EXPECT_EQ(row.stepDistance, 2.0 * std::pow(0.5, 21)); // the last step scalar
    EXPECT_GE(row.iterations, 21);
}

// Aborts at the debug level's pauses: inside the start tour (built one level lower), at a
// tree edge shown as a step tour of the project, and at the end of an iteration.
class OneTreeAbortAtPause : public ::testing::TestWithParam<std::pair<bool, int>> {};

TEST_P(OneTreeAbortAtPause, PutsBackTheTourAndTheReportLevelAndRecordsNoRow) {
    const auto [withTour, pause] = GetParam();
    SInterruptedProject t;
    for (int i = 0; i < 8; ++i)
        t.AddView(100 * i + 50, (i * 379) % 1000);
    t.ComputeDistances();
    if (withTour)
        t.MakeTour({0, 1, 2, 3, 4, 5, 6, 7});
    t.project.SetReportLevel(CReportLevel::kDebug);
    const STourSnapshot before = TakeTourSnapshot(t.project);
    t.interrupting.abortAtPause = pause;
    EXPECT_THROW(t.project.OnOneTree(), CUserException);
    EXPECT_EQ(t.project.GetReportLevel(), CReportLevel::kDebug);
    ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportAddNode, kReportOneTreeBound},
                     before);
}

INSTANTIATE_TEST_SUITE_P(Pauses, OneTreeAbortAtPause,
                         ::testing::Values(std::pair{false, 1}, std::pair{true, 1},
                                           std::pair{true, 3}, std::pair{true, 9}));

TEST(OneTree, AnAbortAtAContinuationCheckEndsTheRun) {
    SRandomProject t(20, 3);
    t.host.abortAfterChecks = 3;
    EXPECT_THROW(t.project.OnOneTree(), CUserException);
    EXPECT_TRUE(t.project.tours.empty());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

// The run shows its own best bound in the record while it goes; a run that does not
// finish must not leave that in place of the project's best bound.
TEST(OneTree, AnAbortedRunKeepsTheProjectsBestBound) {
    SRandomProject t(20, 3);
    t.project.SetReportLevel(CReportLevel::kStandard);
    t.project.currentRun.bestBound = 4321.5; // found by an earlier run
    t.host.abortAfterChecks = 3;
    EXPECT_THROW(t.project.OnOneTree(), CUserException);
    EXPECT_EQ(t.project.currentRun.bestBound, 4321.5);
}

// A host whose output log goes away at a given pause, so that the next log write fails.
class CLogLosingHost : public CTestHost {
public:
    void PauseAlgorithm() override {
        ++pauses;
        if (pauses == removeLogAtPause)
            std::filesystem::remove(GetOutputLogFileName());
    }
    int removeLogAtPause = -1;
};

TEST(OneTree, ALogFailureDuringTheRunPutsTheTourFromBeforeTheRunBack) {
    SViewProject t;
    CLogLosingHost losing;
    losing.SetDocument(&t.project);
    for (int i = 0; i < 8; ++i)
        t.AddView(100 * i + 50, (i * 379) % 1000);
    t.ComputeDistances();
    const std::vector<int> order = {0, 2, 4, 6, 7, 5, 3, 1};
    const double length = t.MakeTour(order)->Length(t.project.distances);
    CTempFolder folder;
    losing.OpenOutputLog(folder.File("trace.log"));
    t.project.SetReportLevel(CReportLevel::kDebug);
    losing.removeLogAtPause = 1; // the first tree edge's pause; its log line then fails
    t.project.currentRun.bestBound = 321.5;
    EXPECT_THROW(t.project.OnOneTree(), CUserException);
    ASSERT_EQ(losing.errors.size(), 1u);
    EXPECT_EQ(losing.errors[0].rfind("Cannot use file ", 0), 0u) << losing.errors[0];
    ASSERT_EQ(t.project.tours.size(), 1u);
    EXPECT_EQ(t.TourOrder(), order);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, length);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 8);
    EXPECT_EQ(t.project.currentRun.bestBound, 321.5);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
}

// The bound, iteration count and tour of a run at the report level, with the log's text
// and the pauses when a log file is given.
struct STracedRun {
    double bound;
    int iterations;
    std::vector<int> tour;
    size_t tours;
    int pauses;
};

STracedRun RunOneTreeAtLevel(int level, const std::string& logFile) {
    SRandomProject t(6, 8); // its own host serves this run alone
    if (!logFile.empty())
        t.host.OpenOutputLog(logFile);
    t.project.SetReportLevel(level);
    t.project.OnOneTree();
    return {t.LastRow().lowerBound, t.LastRow().iterations, t.TourOrder(), t.project.tours.size(),
            t.host.pauses};
}

TEST(OneTree, TheDebugTraceShowsEveryStepAndGivesTheSameBound) {
    CTempFolder folder;
    const STracedRun debug = RunOneTreeAtLevel(CReportLevel::kDebug, folder.File("trace.log"));
    const STracedRun quiet = RunOneTreeAtLevel(CReportLevel::kSummary, "");
    EXPECT_EQ(debug.bound, quiet.bound);
    EXPECT_EQ(debug.iterations, quiet.iterations);
    EXPECT_EQ(debug.tour, quiet.tour);
    EXPECT_EQ(debug.tours, 1u); // no step tour left behind
    const std::string log = ReadFileText(folder.File("trace.log"));
    for (const char* text :
         {"Adjusted Edge Distances for Iteration 1\n\n", "MST edge 1 from node 1 to node ",
          "1-Tree edge 6 from node ", "Primal tour length ", "infeasibility ", " for Iteration 1\n",
          "Step Size ", "Node\tDegree\tPenalty\n0\t"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    // One pause per tree edge (n per tree) and one per iteration, besides the start tour's.
    EXPECT_GE(debug.pauses, debug.iterations * (6 + 1));
}

struct SBoundCase {
    int n;
    long seed;
    bool asymmetric;
};

class OneTreeBound : public ::testing::TestWithParam<SBoundCase> {};

TEST_P(OneTreeBound, NeverExceedsTheOptimum) {
    if (!IsMipSolverAvailable())
        GTEST_SKIP() << "built without GLPK";
    SRandomProject t(GetParam().n, GetParam().seed, GetParam().asymmetric);
    t.project.maxIterationsParam.Set(200);
    t.project.OnOneTree();
    EXPECT_NO_THROW(t.project.CheckTour());
    const double bound = t.LastRow().lowerBound;
    t.project.OnAtspMip();
    ASSERT_EQ(t.project.algoStats.size(), 2u);
    EXPECT_LE(bound, t.LastRow().distance * (1 + 1e-9));
    EXPECT_GT(bound, 0.5 * t.LastRow().distance);
}

INSTANTIATE_TEST_SUITE_P(SmallProjects, OneTreeBound,
                         ::testing::Values(SBoundCase{3, 1, false}, SBoundCase{5, 2, false},
                                           SBoundCase{6, 3, false}, SBoundCase{7, 4, false},
                                           SBoundCase{8, 5, false}, SBoundCase{9, 6, false},
                                           SBoundCase{10, 7, false}, SBoundCase{5, 8, true},
                                           SBoundCase{7, 9, true}, SBoundCase{9, 10, true}));

} // namespace
