// 3-Opt Exchange: the descent against the literal enumeration on metric instances, the
// zero-length link candidates on matrices without the triangle inequality, the
// reconnection kinds, the counters and the report windows.
#include "improve/ThreeExchange.h"
#include "ExchangeTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace exchange_test;

namespace {

// With the triangle inequality the zero-length link candidates never decide a move: the
// command reaches the literal descent's tour and statistics bit for bit.
struct SMetricCase {
    EMatrix matrix;
    double tolerance;
};

class ThreeExchangeReference : public ::testing::TestWithParam<SMetricCase> {};

TEST_P(ThreeExchangeReference, CommandFollowsTheLiteralDescentOnMetricMatrices) {
    int movesSeen = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        STestProject t;
        const int n = 10 + static_cast<int>(seed) * 2;
        FillInstance(t, GetParam().matrix, n, seed);
        t.project.toleranceParam.Set(GetParam().tolerance);
        const std::vector<int> start = CDraws(seed + 3).Permutation(n);
        t.MakeTour(start);
        const SReference expected = ReferenceDescent(t.project, true);
        ASSERT_FALSE(expected.stoppedAtPassLimit);
        const std::vector<int> expectedOrder = t.TourOrder();
        t.MakeTour(start);
        t.project.OnThreeExchange();
        ASSERT_EQ(t.project.algoStats.size(), 1u);
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_EQ(t.TourOrder(), expectedOrder) << "seed " << seed;
        EXPECT_EQ(row.exchangeCount, expected.exchangeCount) << "seed " << seed;
        EXPECT_EQ(row.moveCount, expected.moveCount) << "seed " << seed;
        EXPECT_EQ(row.exchangeSavings, expected.exchangeSavings) << "seed " << seed;
        EXPECT_EQ(row.moveSavings, expected.moveSavings) << "seed " << seed;
        EXPECT_EQ(row.distance, expected.distance) << "seed " << seed;
        movesSeen += row.moveCount;
    }
    EXPECT_GT(movesSeen, 0) << "the instances must need three-exchanges";
}

INSTANTIATE_TEST_SUITE_P(Matrices, ThreeExchangeReference,
                         ::testing::Values(SMetricCase{EMatrix::kEuclidean, 0.001},
                                           SMetricCase{EMatrix::kRectilinear, 0.001},
                                           SMetricCase{EMatrix::kRectilinear, 0.0}),
                         [](const auto& info) {
                             return std::string(MatrixName(info.param.matrix)) +
                                    (info.param.tolerance == 0 ? "ZeroTolerance" : "");
                         });

// A symmetric matrix without the triangle inequality (random entries): the literal
// enumeration picks zero-length link candidates whose moves do not make their links, so
// its tracked length runs away from the tour and the descent never ends. The command
// ends with the tracked length equal to the tour's.
TEST(ThreeExchangeCommand, ZeroLengthLinkCandidatesNeverMisleadTheDescent) {
    for (uint32_t seed : {1u, 3u, 5u}) {
        STestProject t;
        FillInstance(t, EMatrix::kNonMetric, 6, seed);
        const std::vector<int> start = CDraws(seed + 5).Permutation(6);
        t.MakeTour(start);
        const SReference literal = ReferenceDescent(t.project, true, 200);
        EXPECT_TRUE(literal.stoppedAtPassLimit) << "the fixture must show the fault";
        EXPECT_GT(std::fabs(literal.distance - CycleLength(t.TourOrder(), t.project.distances)),
                  1.0);

        t.MakeTour(start);
        const double startLength = t.project.currentRun.distance;
        t.project.OnThreeExchange(); // report level 3: checks the tour after the run
        ASSERT_EQ(t.project.algoStats.size(), 1u) << "seed " << seed;
        const double real = CycleLength(t.TourOrder(), t.project.distances);
        EXPECT_NEAR(t.project.currentRun.distance, real, 1e-9 * real);
        EXPECT_LE(real, startLength);
        EXPECT_LE(BestThreeExchangeSaving(t.TourOrder(), t.project.distances),
                  t.project.GetTolerance());
    }
}

// Euclidean distances with tolerance 0: kind 1 on three links in a row only turns the
// tour around, and its rounding noise (about 1e-13) looks like savings. The literal
// descent turns the tour around pass after pass; the command ends.
TEST(ThreeExchangeCommand, ZeroToleranceDoesNotTurnTheTourAroundForever) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 14, 2);
    t.project.toleranceParam.Set(0.0);
    const std::vector<int> start = CDraws(52).Permutation(14);
    t.MakeTour(start);
    EXPECT_TRUE(ReferenceDescent(t.project, true, 200).stoppedAtPassLimit)
        << "the fixture must show the fault";
    t.MakeTour(start);
    t.project.OnThreeExchange();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_TRUE(t.host.errors.empty());
}

// Every candidate of a pass saves exactly what its move saves, whatever the matrix: the
// pass's choice is applied to a copy of the tour and measured.
class ThreeExchangeSavings : public ::testing::TestWithParam<EMatrix> {};

TEST_P(ThreeExchangeSavings, ChosenExchangeSavesWhatItsSavingsSay) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        STestProject t;
        const int n = 5 + static_cast<int>(seed % 9);
        FillInstance(t, GetParam(), n, seed);
        t.MakeTour(CDraws(seed).Permutation(n));
        StartRun(t.project);
        CTourView view;
        view.Fill(*t.project.GetCurrentTour(), t.project.distances,
                  IsSymmetricOnTour(*t.project.GetCurrentTour(), t.project.distances));
        SThreeExchange best;
        SearchThreeExchange(t.project, view, best);
        if (best.savings <= 0)
            continue;
        const double before = CycleLength(t.TourOrder(), t.project.distances);
        MakeThreeExchange(t.project, view, best);
        const double after = CycleLength(t.TourOrder(), t.project.distances);
        EXPECT_NEAR(before - after, best.savings, 1e-9 * before) << "seed " << seed;
        EXPECT_NEAR(t.project.currentRun.distance, after, 1e-9 * before);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrices, ThreeExchangeSavings,
                         ::testing::Values(EMatrix::kEuclidean, EMatrix::kAsymmetric,
                                           EMatrix::kNonMetric),
                         [](const auto& info) { return std::string(MatrixName(info.param)); });

// The two reconnections on the 6-cycle 0..5 with links (0,1), (2,3), (4,5) removed.
struct SKindCase {
    int kind;
    std::vector<int> order; // the list after the move
};

class ThreeExchangeMove : public ::testing::TestWithParam<SKindCase> {};

TEST_P(ThreeExchangeMove, ReconnectsThroughTheListOperations) {
    STestProject t;
    for (int i = 0; i < 6; ++i)
        t.Add(10 * i, 0);
    t.ComputeDistances();
    t.MakeTour({0, 1, 2, 3, 4, 5});
    StartRun(t.project);
    CTourView view;
    view.Fill(*t.project.GetCurrentTour(), t.project.distances, true);
    SThreeExchange exchange;
    exchange.kind = GetParam().kind;
    exchange.positions = {0, 1, 2, 3, 4, 5};
    for (int x = 0; x < 6; ++x)
        exchange.nodes[x] = t.project.facilities[x];
    MakeThreeExchange(t.project, view, exchange);
    EXPECT_EQ(t.TourOrder(), GetParam().order);
    EXPECT_EQ(t.project.currentRun.moveCount, 1);
}

// Kind 1: f .. a (5, 0) each after c (2): b..c, a..f, d..e = 1 2 0 5 3 4.
// Kind 0: 5, 0 each before d (3): 1 2 5 0 3 4.
INSTANTIATE_TEST_SUITE_P(Kinds, ThreeExchangeMove,
                         ::testing::Values(SKindCase{1, {1, 2, 0, 5, 3, 4}},
                                           SKindCase{0, {1, 2, 5, 0, 3, 4}}));

// The 6-cycle 0..5 whose links (0,1), (2,3), (4,5) cost 20 and everything else 10: both
// reconnections of those three links save 30, more than anything else; the pass keeps
// the first triple (first link (0, 1)) and kind 1, tested first.
TEST(ThreeExchangeCommand, EqualSavingsKeepTheFirstTripleAndKindOne) {
    STestProject t;
    for (int i = 0; i < 6; ++i)
        t.Add(10 * i, 0);
    t.project.distances.SetSize(6, 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            t.project.distances[i][j] =
                i == j                                                              ? 0
                : (std::max(i, j) == std::min(i, j) + 1 && std::min(i, j) % 2 == 0) ? 20
                                                                                    : 10;
    t.MakeTour({0, 1, 2, 3, 4, 5});
    StartRun(t.project);
    CTourView view;
    view.Fill(*t.project.GetCurrentTour(), t.project.distances, true);
    SThreeExchange best;
    SearchThreeExchange(t.project, view, best);
    EXPECT_EQ(best.savings, 30.0);
    EXPECT_EQ(best.kind, 1);
    EXPECT_EQ(best.positions, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
}

// The continuation is checked after every second link (m of them, (b, b) included) and
// after every first link: the time limit is seen after at most m triples.
TEST(ThreeExchangeCommand, PassChecksTheContinuationAfterEverySecondLink) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 9, 2);
    t.MakeTour(CDraws(2).Permutation(9));
    StartRun(t.project);
    CTourView view;
    view.Fill(*t.project.GetCurrentTour(), t.project.distances, true);
    SThreeExchange best;
    const int before = t.host.continuationChecks;
    SearchThreeExchange(t.project, view, best);
    EXPECT_EQ(t.host.continuationChecks - before, 9 * (9 + 1));
}

TEST(ThreeExchangeCommand, RecordsBothCountersAndOpensBothReports) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 30, 11);
    t.MakeTour(CDraws(4).Permutation(30));
    const double start = t.project.currentRun.distance;
    t.project.OnThreeExchange();
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Three Exchange");
    EXPECT_GT(row.exchangeCount, 0);
    EXPECT_GT(row.moveCount, 0);
    EXPECT_EQ(row.count, row.exchangeCount + row.moveCount);
    EXPECT_EQ(row.deltaObjective, row.moveSavings + row.exchangeSavings);
    EXPECT_NEAR(row.distance, start - row.deltaObjective, 1e-9 * start);
    EXPECT_EQ(row.iterations, 1);
    EXPECT_EQ(row.parameter, 0);
    const auto& calls = t.host.reportCalls;
    ASSERT_GE(calls.size(), 4u);
    using R = CTestHost::SReportCall;
    EXPECT_EQ(calls[0], (R{'s', kReportThreeExchange}));
    EXPECT_EQ(calls[1], (R{'s', kReportTwoExchange}));
    EXPECT_EQ(calls[calls.size() - 2], (R{'c', kReportTwoExchange}));
    EXPECT_EQ(calls.back(), (R{'c', kReportThreeExchange}));
}

} // namespace
