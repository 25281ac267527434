// 2-Opt Exchange: the pass's enumeration, tie and tolerance rules, the move, the counters
// and the command's row.
#include "TestHost.h"
#include "improve/TwoExchange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A square of side 25 with the facilities 0 (0,0), 1 (25,0), 2 (25,25), 3 (0,25).
struct SSquare : STestProject {
    SSquare() {
        Add(0, 0);
        Add(25, 0);
        Add(25, 25);
        Add(0, 25);
        ComputeDistances();
    }
};

TEST(TwoExchangeCommand, UncrossesASquare) {
    SSquare t;
    t.MakeTour({0, 2, 1, 3});
    t.project.OnTwoExchange();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Two Exchange");
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.exchangeCount, 1);
    EXPECT_DOUBLE_EQ(row.distance, 100.0);
    EXPECT_DOUBLE_EQ(row.deltaObjective, 50 * std::sqrt(2.0) - 50);
    EXPECT_EQ(row.parameter, 0);
    EXPECT_EQ(row.iterations, 1);
}

} // namespace
