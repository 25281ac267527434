// Savings (serial): seed pair, chain extension tie-breaks, the row, the report switch, the
// savings table and abort.
#include "construct/Savings.h"
#include "ConstructionFixture.h"

namespace {

// Base 0; for i, j > 0 the saving is 10 - d(i, j). S(2, 1) = 9 is the largest, so the
// seed pair is (2, 1): head 2, tail 1. Facility 3 then saves S(3, 2) = 8 at the front and
// S(1, 3) = 10 - d(1, 3) at the back.
std::vector<std::vector<double>> SavingsDistances(double d13) {
    return {{0, 5, 5, 5}, {5, 0, 9, d13}, {5, 1, 0, 9}, {5, 9, 2, 0}};
}

struct SSavingsCase {
    const char* name;
    double d13;
    std::vector<int> tour;
    double length;
};

class SavingsCases : public ::testing::TestWithParam<SSavingsCase> {};

TEST_P(SavingsCases, ExtendsTheOrderedSeedPair) {
    const SSavingsCase& c = GetParam();
    SViewProject t;
    for (int i = 0; i < 4; ++i)
        t.AddView(i, i);
    t.SetDistances(SavingsDistances(c.d13));
    t.project.OnSavings();
    EXPECT_EQ(t.TourOrder(), c.tour);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_DOUBLE_EQ(t.LastRow().distance, c.length);
    EXPECT_DOUBLE_EQ(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances));
    // These asymmetric distances are no norm's: the seed triangle 0, 2, 1 (11) bounds no
    // tour, and no lower bound is recorded.
    ExpectRow(t.LastRow(), "Savings", {1, 1, 0, 0, 0});
    EXPECT_EQ(t.LastRow().tourFacilityCount, 4);
}

const SSavingsCase kSavingsCases[] = {
    {"FrontWins", 5, {0, 3, 2, 1}, 13},
    {"EqualSavingsGoToTheFront", 2, {0, 3, 2, 1}, 13},
    {"BackWins", 1.5, {0, 2, 1, 3}, 12.5},
};

INSTANTIATE_TEST_SUITE_P(Cases, SavingsCases, ::testing::ValuesIn(kSavingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Savings, EqualSavingsEverywhereKeepTheFirstPairAndTheFront) {
    SViewProject t;
    for (int i = 0; i < 5; ++i)
        t.AddView(i, 0);
    t.SetAllDistances(1);
    t.project.savingsBase = 1;
    t.project.OnSavings();
    // Seed (0, 2); candidates 3, 4 each go to the front, the earlier candidate first.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(t.LastRow().parameter, 2);
}

TEST(Savings, TwoFacilitiesDoNothingAtAll) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(5, 0);
    t.ComputeDistances();
    t.MakeTour({1, 0});
    t.project.OnSavings();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_TRUE(t.host.executionMessages.empty());
    EXPECT_TRUE(t.host.reportCalls.empty());
}

TEST(Savings, ThreeFacilitiesAreTheSeedTriangle) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(3, 0);
    t.AddView(0, 4);
    t.ComputeDistances();
    t.project.savingsBase = 2;
    t.project.OnSavings();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{2, 0, 1}));
    ExpectRow(t.LastRow(), "Savings", {3, 1, 0, 12, 0});
    EXPECT_DOUBLE_EQ(t.LastRow().distance, 12);
}

// A triangle bounds every tour only under the triangle inequality: with these edits the
// seed triangle 0, 2, 3 (104) was recorded as the bound of the tour 0, 2, 3, 1 of 9.
TEST(Savings, RecordsNoBoundForEditedDistances) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(3, 0);
    t.AddView(0, 4);
    t.AddView(3, 4);
    t.ComputeDistances();
    t.project.StoreEditedDistance(0, 1, 1);
    t.project.StoreEditedDistance(0, 2, 1);
    t.project.StoreEditedDistance(0, 3, 100);
    t.project.OnSavings();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_DOUBLE_EQ(t.LastRow().distance, 9);
    EXPECT_EQ(t.LastRow().lowerBound, 0.0);
    EXPECT_EQ(t.LastRow().bestBound, 0.0);
}

TEST(Savings, TracingSwitchesFromTourBuildToAddNode) {
    SViewProject t;
    for (int i = 0; i < 4; ++i)
        t.AddView(i, i);
    t.SetDistances(SavingsDistances(5));
    t.project.OnSavings();
    using R = CTestHost::SReportCall;
    const std::vector<R> expected = {{'s', kReportTourBuild}, {'r', kReportTourBuild},
                                     {'c', kReportTourBuild}, {'s', kReportAddNode},
                                     {'r', kReportAddNode},   {'c', kReportAddNode}};
    EXPECT_EQ(t.host.reportCalls, expected);
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[3]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[2]); // the head it went before
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 2);
}

TEST(Savings, DebugLevelPausesAtTheTriangleAndEachExtension) {
    SViewProject t;
    for (int i = 0; i < 5; ++i)
        t.AddView(i * 3 % 5, i);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.project.OnSavings();
    EXPECT_EQ(t.host.pauses, 3);
    EXPECT_EQ(t.project.tours.size(), 1u);
}

// Regression: the report level lowered at a pause (the triangle's, or an extension's)
// left the report of that moment open after the run.
class SavingsLevelLoweredAtPause : public ::testing::TestWithParam<int> {};

TEST_P(SavingsLevelLoweredAtPause, ClosesEveryReportItOpened) {
    SInterruptedProject t;
    for (int i = 0; i < 5; ++i)
        t.AddView(i * 3 % 5, i);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.interrupting.levelChangeAtPause = GetParam();
    t.interrupting.levelAfterChange = 2;
    t.project.OnSavings();
    EXPECT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_TRUE(AllReportsClosed(t.interrupting.reportCalls));
}

INSTANTIATE_TEST_SUITE_P(Pauses, SavingsLevelLoweredAtPause, ::testing::Values(1, 2));

TEST(Savings, BaseOutsideTheProjectIsAProgrammingError) {
    SViewProject t;
    for (int i = 0; i < 3; ++i)
        t.AddView(i, 0);
    t.ComputeDistances();
    t.project.savingsBase = 3;
    EXPECT_THROW(t.project.OnSavings(), CInvalidArgException);
    EXPECT_THROW(ComputeSavingsTable(t.project, -1), CInvalidArgException);
}

TEST(Savings, AbortAtAnyCheckLeavesNothing) {
    for (int k = 1; k <= 5; ++k) {
        SViewProject t;
        for (int i = 0; i < 5; ++i)
            t.AddView(i * 3 % 5, i);
        t.ComputeDistances();
        t.host.abortAfterChecks = k;
        EXPECT_THROW(t.project.OnSavings(), CUserException) << k;
        ExpectAbortedRun(t.project, t.host.reportCalls, {kReportTourBuild, kReportAddNode});
    }
}

TEST(SavingsTable, HoldsEachOrderedPairInItsOwnCell) {
    SViewProject t;
    for (int i = 0; i < 4; ++i)
        t.AddView(i, i, "F" + std::to_string(i));
    t.SetDistances(SavingsDistances(5));
    const SSavingsTable table = ComputeSavingsTable(t.project, 0);
    EXPECT_EQ(table.baseLabel, "F0");
    EXPECT_EQ(table.labels, (std::vector<std::string>{"F1", "F2", "F3"}));
    ASSERT_EQ(table.values.GetRows(), 3);
    // Row = from, column = to: S(2, 1) = 9 and S(1, 2) = 1 stay apart.
    EXPECT_DOUBLE_EQ(table.values[1][0], 9);
    EXPECT_DOUBLE_EQ(table.values[0][1], 1);
    EXPECT_DOUBLE_EQ(table.values[2][1], 8);
    EXPECT_DOUBLE_EQ(table.values[1][2], 1);
    EXPECT_DOUBLE_EQ(table.values[0][0], 0);
}

TEST(SavingsTable, SkipsTheBaseAndIsEmptyForOneFacility) {
    SViewProject t;
    t.AddView(0, 0, "Only");
    t.ComputeDistances();
    const SSavingsTable one = ComputeSavingsTable(t.project, 0);
    EXPECT_TRUE(one.labels.empty());
    EXPECT_EQ(one.values.GetRows(), 0);
    t.project.DeleteAllFacilities();
    EXPECT_NO_THROW(ComputeSavingsTable(t.project, 0));
}

} // namespace
