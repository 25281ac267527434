// Chain-Opt Exchange: the pass against the moves it describes, measured on the tours they
// make, the chain across the end of the list, the equal kinds of single facilities and
// the empty run.
#include "improve/ChainExchange.h"
#include "ExchangeTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace exchange_test;

namespace {

// The literal pass: chains from s = t1 on, targets from (f, next f) up to the link that
// ends in p, kind 0 before kind 1, each move's savings measured on the tour it makes.
struct SChainChoice {
    double savings = 0;
    int q = -1, target = -1, kind = 0;
};

SChainChoice MeasuredChainPass(const std::vector<int>& order, const CDoubleMatrix& d, int L) {
    const int m = static_cast<int>(order.size());
    const double length = CycleLength(order, d);
    SChainChoice best;
    for (int q = 0; q < m; ++q)
        for (int target = q + L + 1; target <= q + m - 1; ++target)
            for (int kind = 0; kind <= 1; ++kind) {
                const double s = length - CycleLength(AfterChainMove(order, q, L, target, kind), d);
                if (s > best.savings + 1e-9 * length)
                    best = {s, q, target, kind};
            }
    return best;
}

struct SChainCase {
    EMatrix matrix;
    int chainLength;
    int n;
};

class ChainExchangePass : public ::testing::TestWithParam<SChainCase> {};

TEST_P(ChainExchangePass, ChoosesTheMoveThatSavesMost) {
    const SChainCase& c = GetParam();
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        STestProject t;
        FillInstance(t, c.matrix, c.n, seed);
        t.MakeTour(CDraws(seed + 1).Permutation(c.n));
        StartRun(t.project);
        CTourView view;
        view.Fill(*t.project.GetCurrentTour(), t.project.distances,
                  IsSymmetricOnTour(*t.project.GetCurrentTour(), t.project.distances));
        const int checks = t.host.continuationChecks;
        SThreeExchange best;
        SearchChainExchange(t.project, view, c.chainLength, best);
        EXPECT_EQ(t.host.continuationChecks - checks, c.n) << "one check after each chain";
        const std::vector<int> order = t.TourOrder();
        const SChainChoice expected = MeasuredChainPass(order, t.project.distances, c.chainLength);
        if (expected.q < 0) {
            EXPECT_LE(best.savings, 1e-9 * CycleLength(order, t.project.distances));
            continue;
        }
        const int m = c.n;
        EXPECT_EQ(best.positions[0], expected.q % m) << "seed " << seed;
        EXPECT_EQ(best.positions[4], expected.target % m) << "seed " << seed;
        EXPECT_EQ(best.kind, expected.kind) << "seed " << seed;
        EXPECT_NEAR(best.savings, expected.savings, 1e-9 * CycleLength(order, t.project.distances));
        MakeChainExchange(t.project, view, c.chainLength, best);
        EXPECT_EQ(t.TourOrder().size(), order.size());
        EXPECT_NEAR(CycleLength(t.TourOrder(), t.project.distances),
                    CycleLength(AfterChainMove(order, expected.q, c.chainLength, expected.target,
                                               expected.kind),
                                t.project.distances),
                    1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainExchangePass,
                         ::testing::Values(SChainCase{EMatrix::kEuclidean, 1, 12},
                                           SChainCase{EMatrix::kEuclidean, 3, 15},
                                           SChainCase{EMatrix::kAsymmetric, 1, 9},
                                           SChainCase{EMatrix::kAsymmetric, 2, 11},
                                           SChainCase{EMatrix::kAsymmetric, 4, 7},
                                           SChainCase{EMatrix::kNonMetric, 2, 5},
                                           SChainCase{EMatrix::kEuclidean, 2, 5}),
                         [](const auto& info) {
                             return std::string(MatrixName(info.param.matrix)) + "_L" +
                                    std::to_string(info.param.chainLength) + "_n" +
                                    std::to_string(info.param.n);
                         });

// The command against the literal descent on the tour list: same tour, same counters and
// savings, bit for bit, on symmetric instances (rectilinear integer points give many
// equal savings, so the tie rules decide).
struct SChainReferenceCase {
    EMatrix matrix;
    int chainLength;
    double tolerance;
};

class ChainExchangeReference : public ::testing::TestWithParam<SChainReferenceCase> {};

TEST_P(ChainExchangeReference, CommandFollowsTheLiteralDescent) {
    const SChainReferenceCase& c = GetParam();
    int movesSeen = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        STestProject t;
        const int n = 12 + static_cast<int>(seed) * 3;
        FillInstance(t, c.matrix, n, seed);
        t.project.toleranceParam.Set(c.tolerance);
        t.project.chainExchangeParameter = c.chainLength;
        const std::vector<int> start = CDraws(seed + 11).Permutation(n);
        t.MakeTour(start);
        const SReference expected = ReferenceChainDescent(t.project, c.chainLength);
        const std::vector<int> expectedOrder = t.TourOrder();
        t.MakeTour(start);
        t.project.OnChainExchange();
        ASSERT_EQ(t.project.algoStats.size(), 1u);
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_EQ(t.TourOrder(), expectedOrder) << "seed " << seed;
        EXPECT_EQ(row.moveCount, expected.moveCount) << "seed " << seed;
        EXPECT_EQ(row.moveSavings, expected.moveSavings) << "seed " << seed;
        EXPECT_EQ(row.distance, expected.distance) << "seed " << seed;
        movesSeen += row.moveCount;
    }
    EXPECT_GT(movesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Matrices, ChainExchangeReference,
                         ::testing::Values(SChainReferenceCase{EMatrix::kEuclidean, 1, 0.001},
                                           SChainReferenceCase{EMatrix::kEuclidean, 3, 0.001},
                                           SChainReferenceCase{EMatrix::kRectilinear, 2, 0.0},
                                           SChainReferenceCase{EMatrix::kNonMetric, 2, 0.0}),
                         [](const auto& info) {
                             return std::string(MatrixName(info.param.matrix)) + "_L" +
                                    std::to_string(info.param.chainLength);
                         });

// The corners P0 .. P(corners-1) of a regular polygon (an even number of corners) of
// radius 400 around (500, 500), with Euclidean distances.
void AddRegularPolygon(STestProject& t, int corners) {
    for (int k = 0; k < corners; ++k)
        t.Add(500 + static_cast<int>(std::lround(400 * std::cos(k * M_PI / (corners / 2)))),
              500 + static_cast<int>(std::lround(400 * std::sin(k * M_PI / (corners / 2)))));
    t.ComputeDistances();
}

// A regular octagon P0 .. P7 visited P4 P0 P1 P2 P5 P6 P7 P3: the chain (P3, P4) runs
// across the end of the list (s = t7, e = t0) and belongs between P2 and P5.
TEST(ChainExchangeCommand, MovesAChainThatRunsAcrossTheEndOfTheList) {
    STestProject t;
    AddRegularPolygon(t, 8);
    t.project.chainExchangeParameter = 2;
    t.MakeTour({4, 0, 1, 2, 5, 6, 7, 3});
    t.project.OnChainExchange();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Chain Exchange");
    EXPECT_EQ(row.moveCount, 1);
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.parameter, 2);
    EXPECT_EQ(row.deltaObjective, row.moveSavings);
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[7]); // p
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[3]); // s
    EXPECT_EQ(t.project.reportFields,
              (std::array<CNode*, 4>{t.project.facilities[4], t.project.facilities[0],
                                     t.project.facilities[2], t.project.facilities[5]}));
}

// Single facilities (L = 1): both kinds make the same links and kind 0, tested first,
// stays the candidate.
TEST(ChainExchangeCommand, SingleFacilityMovesKeepKindZero) {
    STestProject t;
    AddRegularPolygon(t, 8);
    t.MakeTour({0, 1, 5, 2, 3, 4, 6, 7});
    StartRun(t.project);
    CTourView view;
    view.Fill(*t.project.GetCurrentTour(), t.project.distances, true);
    SThreeExchange best;
    SearchChainExchange(t.project, view, 1, best);
    EXPECT_GT(best.savings, 0);
    EXPECT_EQ(best.kind, 0);
    EXPECT_EQ(best.nodes[1], best.nodes[2]) << "s = e";
}

// The largest chain lengths must not wrap round when the descent checks them against
// the tour: the run refuses them as a programming error instead of reading past the tour.
TEST(ChainExchangeCommand, RefusesAChainLengthNearTheIntegerLimit) {
    for (int32_t chainLength : {INT32_MAX, INT32_MAX - 1}) {
        STestProject t;
        AddRegularPolygon(t, 6);
        t.MakeTour({0, 1, 2, 3, 4, 5});
        t.project.chainExchangeParameter = chainLength;
        StartRun(t.project);
        EXPECT_THROW(ImproveByChainExchange(t.project), CInvalidArgException) << chainLength;
        EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
}

TEST(ChainExchangeCommand, TourWithoutImprovingMoveRecordsTheChainLength) {
    STestProject t;
    AddRegularPolygon(t, 6);
    t.project.chainExchangeParameter = 3; // m = L + 3
    t.MakeTour({0, 1, 2, 3, 4, 5});
    t.project.OnChainExchange();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.deltaObjective, 0.0);
    EXPECT_EQ(row.parameter, 3);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

} // namespace
