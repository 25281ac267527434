// 2-Opt Exchange: the pass's enumeration, tie and tolerance rules, the move, the counters,
// the command's row and its reporting.
#include "improve/TwoExchange.h"
#include "ExchangeTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace exchange_test;

namespace {

// A square of the given side with the facilities 0 (0,0), 1 (s,0), 2 (s,s), 3 (0,s).
struct SSquare : STestProject {
    explicit SSquare(int side = 25, int norm = kNormEuclidean) {
        Add(0, 0);
        Add(side, 0);
        Add(side, side);
        Add(0, side);
        project.SetDistanceNorm(norm);
        ComputeDistances();
    }
};

TEST(TwoExchangeCommand, UncrossesASquareKeepingTheFirstOfEqualSavings) {
    SSquare t;
    t.MakeTour({0, 2, 1, 3});
    t.project.OnTwoExchange();
    // (t0, t1) with (t2, t3) and (t2, t3) with (t0, t1) save the same; the first one found
    // stays the candidate (the other would give 0, 3, 2, 1).
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Two Exchange");
    EXPECT_EQ(row.runStatus, 1);
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.exchangeCount, 1);
    EXPECT_EQ(row.moveCount, 0);
    EXPECT_DOUBLE_EQ(row.distance, 100.0);
    EXPECT_DOUBLE_EQ(row.deltaObjective, 50 * std::sqrt(2.0) - 50);
    EXPECT_EQ(row.deltaObjective, row.exchangeSavings);
    EXPECT_EQ(row.parameter, 0);
    EXPECT_EQ(row.iterations, 1);
    EXPECT_TRUE(t.project.IsModified());
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
}

TEST(TwoExchangeCommand, FourFacilitiesExamineThreePairs) {
    SSquare t;
    t.MakeTour({0, 1, 2, 3});
    StartRun(t.project);
    CTourView view;
    view.Fill(*t.project.GetCurrentTour(), t.project.distances, false);
    STwoExchange best;
    const int before = t.host.continuationChecks;
    SearchTwoExchange(t.project, view, 0.0, best, EPairEnumeration::kFull);
    EXPECT_EQ(best.positionA, -1) << "a convex square has no improving exchange";
    EXPECT_EQ(t.host.continuationChecks - before, 3) << "one check after each of the first links";
}

TEST(TwoExchangeCommand, AlreadyOptimalTourRecordsAnEmptyRow) {
    SSquare t;
    t.MakeTour({0, 1, 2, 3});
    t.project.SetModifiedFlag(false);
    t.project.OnTwoExchange();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.deltaObjective, 0.0);
    EXPECT_DOUBLE_EQ(row.distance, 100.0);
    // Only RecordRun marks the project; the descent itself changed nothing.
    EXPECT_EQ(row.exchangeCount, 0);
}

// The rectilinear unit square crossed (0, 2, 1, 3) has length 6; uncrossing saves exactly 2.
struct SToleranceCase {
    const char* name;
    double tolerance;
    int exchanges;
};

class TwoExchangeTolerance : public ::testing::TestWithParam<SToleranceCase> {};

TEST_P(TwoExchangeTolerance, ExchangeMadeOnlyWhenSavingsExceedTheTolerance) {
    SSquare t(1, kNormRectilinear);
    t.project.toleranceParam.Set(GetParam().tolerance);
    t.MakeTour({0, 2, 1, 3});
    t.project.OnTwoExchange();
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.exchangeCount, GetParam().exchanges);
    EXPECT_EQ(row.distance, GetParam().exchanges == 1 ? 4.0 : 6.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoExchangeTolerance,
                         ::testing::Values(SToleranceCase{"Zero", 0.0, 1},
                                           SToleranceCase{"JustBelow", 1.999, 1},
                                           SToleranceCase{"EqualToTheSavings", 2.0, 0},
                                           SToleranceCase{"Above", 5.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asymmetric 4-cycle: 0->3->1->2->0 costs 4, every other link 10. The best exchange takes
// (t2, t3) with (t0, t1): its second link lies before the first, the reversal walks past
// the end of the list, and the path turned around (t3 .. t0) changes its length.
TEST(TwoExchangeCommand, SecondLinkBeforeTheFirstWrapsAndCountsTheReversedPath) {
    STestProject t;
    for (int i = 0; i < 4; ++i)
        t.Add(10 * i, 0);
    t.project.distances.SetSize(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t.project.distances[i][j] = i == j ? 0 : 10;
    t.project.distances[0][3] = t.project.distances[3][1] = 1;
    t.project.distances[1][2] = t.project.distances[2][0] = 1;
    t.MakeTour({0, 1, 2, 3});
    ASSERT_EQ(t.project.currentRun.distance, 31.0);
    t.project.OnTwoExchange(); // report level 3: the tour checks around the run pass
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 3, 1, 2}));
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.algoStats.back()->distance, 4.0);
    EXPECT_EQ(t.project.algoStats.back()->deltaObjective, 27.0);
    EXPECT_TRUE(t.host.errors.empty());
}

// With a symmetric matrix a pass examines each unordered pair once; it must choose what
// the full enumeration chooses, bit for bit, over whole descents (rectilinear integer
// points give many equal savings).
struct SEnumerationCase {
    EMatrix matrix;
    int n;
    double tolerance;
};

class TwoExchangeHalfPairs : public ::testing::TestWithParam<SEnumerationCase> {};

TEST_P(TwoExchangeHalfPairs, ChooseTheExchangeOfTheFullEnumeration) {
    const SEnumerationCase& c = GetParam();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        STestProject t;
        FillInstance(t, c.matrix, c.n, seed);
        t.MakeTour(CDraws(seed + 100).Permutation(c.n));
        StartRun(t.project);
        CTourView view;
        STwoExchange half, full;
        int exchanges = 0;
        do {
            view.Fill(*t.project.GetCurrentTour(), t.project.distances, true);
            SearchTwoExchange(t.project, view, c.tolerance, half, EPairEnumeration::kAuto);
            SearchTwoExchange(t.project, view, c.tolerance, full, EPairEnumeration::kFull);
            ASSERT_EQ(half.savings, full.savings) << "seed " << seed;
            ASSERT_EQ(half.positionA, full.positionA) << "seed " << seed;
            ASSERT_EQ(half.positionC, full.positionC) << "seed " << seed;
            if (half.savings > c.tolerance) {
                MakeTwoExchange(t.project, view, half);
                ++exchanges;
            }
        } while (half.savings > c.tolerance);
        EXPECT_GT(exchanges, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Instances, TwoExchangeHalfPairs,
                         ::testing::Values(SEnumerationCase{EMatrix::kRectilinear, 30, 0.0},
                                           SEnumerationCase{EMatrix::kRectilinear, 9, 0.0},
                                           SEnumerationCase{EMatrix::kRectilinear, 40, 3.0},
                                           SEnumerationCase{EMatrix::kEuclidean, 35, 0.001},
                                           SEnumerationCase{EMatrix::kNonMetric, 25, 0.0}),
                         [](const auto& info) {
                             return std::string(MatrixName(info.param.matrix)) + "_" +
                                    std::to_string(info.param.n) + "_" + std::to_string(info.index);
                         });

// The command against the literal descent on the tour list: same tour, same counters and
// savings, bit for bit, on symmetric instances.
class TwoExchangeReference : public ::testing::TestWithParam<EMatrix> {};

TEST_P(TwoExchangeReference, CommandFollowsTheLiteralDescent) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        STestProject t;
        const int n = 20 + static_cast<int>(seed) * 3;
        FillInstance(t, GetParam(), n, seed);
        const std::vector<int> start = CDraws(seed + 7).Permutation(n);
        t.MakeTour(start);
        const SReference expected = ReferenceDescent(t.project, false);
        const std::vector<int> expectedOrder = t.TourOrder();
        t.MakeTour(start);
        t.project.OnTwoExchange();
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_EQ(t.TourOrder(), expectedOrder) << "seed " << seed;
        EXPECT_EQ(row.exchangeCount, expected.exchangeCount);
        EXPECT_EQ(row.exchangeSavings, expected.exchangeSavings);
        EXPECT_EQ(row.distance, expected.distance);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrices, TwoExchangeReference,
                         ::testing::Values(EMatrix::kEuclidean, EMatrix::kRectilinear,
                                           EMatrix::kNonMetric),
                         [](const auto& info) { return std::string(MatrixName(info.param)); });

// Step reporting: level 3 shows no step tours and never pauses; level 5 adds the four
// link tours, pauses once per exchange and leaves no temporary tour behind.
class CHintLog : public IDocumentObserver {
public:
    void OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) override {
        hints.push_back({hint, object != nullptr});
    }
    std::vector<std::pair<EViewHint, bool>> hints;
};

TEST(TwoExchangeCommand, ReportsEachExchangeAtLevelsThreeAndFive) {
    for (int level : {3, 5}) {
        SSquare t;
        t.project.SetReportLevel(level);
        t.MakeTour({0, 2, 1, 3});
        CHintLog log;
        t.project.AddObserver(&log);
        t.project.OnTwoExchange();
        t.project.RemoveObserver(&log);
        EXPECT_EQ(t.project.tours.size(), 1u);
        EXPECT_EQ(t.host.pauses, level == 5 ? 1 : 0);
        const std::vector<std::pair<EViewHint, bool>> step5 = {{EViewHint::kRepaintGraph, true},
                                                               {EViewHint::kRepaintGraph, true},
                                                               {EViewHint::kRepaintGraph, true},
                                                               {EViewHint::kRepaintGraph, true},
                                                               {EViewHint::kPaintPending, false}};
        const std::vector<std::pair<EViewHint, bool>> erase = {
            {EViewHint::kEraseAndRepaintGraph, true},
            {EViewHint::kEraseAndRepaintGraph, true},
            {EViewHint::kRepaintGraph, true},
            {EViewHint::kRepaintGraph, true},
            {EViewHint::kPaintPending, false}};
        std::vector<std::pair<EViewHint, bool>> expected = level == 5 ? step5 : decltype(step5){};
        expected.insert(expected.end(), erase.begin(), erase.end());
        expected.push_back({EViewHint::kEverything, false}); // RecordRun
        EXPECT_EQ(log.hints, expected) << "level " << level;
        using R = CTestHost::SReportCall;
        std::vector<R> reports = {{'s', kReportTwoExchange}};
        if (level == 5)
            reports.push_back({'r', kReportTwoExchange});
        reports.push_back({'r', kReportTwoExchange});
        reports.push_back({'c', kReportTwoExchange});
        EXPECT_EQ(t.host.reportCalls, reports) << "level " << level;
        EXPECT_EQ(t.project.currentRun.stepDistance, 50 * std::sqrt(2.0) - 50);
        EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[0]);
        EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[2]);
        EXPECT_EQ(t.project.reportFields[0], t.project.facilities[1]);
        EXPECT_EQ(t.project.reportFields[1], t.project.facilities[3]);
    }
}

} // namespace
