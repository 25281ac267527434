// The neighbour-list, Lin-Kernighan and annealing improvements and Optimal Insertion: the
// invariants of every tour command on every matrix kind (each facility once, the recorded
// length the tour's, never longer than the start), the same tour for the same seed, the
// time limit as Lin-Kernighan's budget, Abort, and the debug-level step display.
#include "ExchangeTestSupport.h"
#include "TestHost.h"
#include "improve/AnnealingExchange.h"
#include "improve/LocalSearch.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace exchange_test;

namespace {

struct SFastCommand {
    const char* name;
    int id;
};
const SFastCommand kFastCommands[] = {
    {"NeighbourLists", CommandId::kNeighbourExchange},
    {"LinKernighan", CommandId::kLinKernighan},
    {"Annealing", CommandId::kAnnealingExchange},
};

// Small budgets, so that each run takes milliseconds.
void UseSmallBudgets(CRovanDoc& project) {
    project.linKernighanKicks = 300;
    project.maxIterationsParam.Set(2);
}

void RunCommand(CRovanDoc& project, int id) {
    const SCommandInfo& entry = *FindCommand(id);
    ASSERT_TRUE(IsCommandEnabled(entry, project)) << entry.text << " is refused";
    entry.run(project);
}

struct SCase {
    SFastCommand command;
    EMatrix matrix;
};

class FastImprovementInvariants : public ::testing::TestWithParam<SCase> {};

TEST_P(FastImprovementInvariants, TrackedLengthExactNeverLonger) {
    const auto [command, matrix] = GetParam();
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        STestProject t;
        const int n = 5 + static_cast<int>(seed) * 7;
        FillInstance(t, matrix, n, seed);
        UseSmallBudgets(t.project);
        if (seed % 2 == 0)
            t.project.toleranceParam.Set(0.0);
        t.MakeTour(CDraws(seed + 50).Permutation(n));
        const double start = t.project.currentRun.distance;
        RunCommand(t.project, command.id); // report level 3: tour checks before and after
        ASSERT_EQ(t.project.algoStats.size(), 1u) << "seed " << seed;
        EXPECT_TRUE(t.host.errors.empty()) << "seed " << seed << ": " << t.host.errors.front();
        const std::vector<int> order = t.TourOrder();
        ASSERT_EQ(static_cast<int>(order.size()), n);
        for (const CNode* node : t.project.facilities)
            EXPECT_EQ(node->tourVisits, 1);
        const double real = CycleLength(order, t.project.distances);
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_LE(std::fabs(real - row.distance), 1e-9 * real) << "seed " << seed;
        EXPECT_LE(real, start + 1e-9 * start) << "seed " << seed;
        EXPECT_NEAR(start - row.distance, row.deltaObjective, 1e-9 * start);
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
}

std::vector<SCase> AllCases() {
    std::vector<SCase> cases;
    for (const SFastCommand& command : kFastCommands)
        for (EMatrix matrix : {EMatrix::kEuclidean, EMatrix::kRectilinear, EMatrix::kAsymmetric,
                               EMatrix::kNonMetric})
            cases.push_back({command, matrix});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(All, FastImprovementInvariants, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             return std::string(info.param.command.name) + "_" +
                                    MatrixName(info.param.matrix);
                         });

// The report shows the tour's length as the run goes on: after kicks the search undid, the
// distance kept falling by the savings of their undone descents (to far below zero).
TEST(FastImprovements, TheReportShowsTheLengthOfTheTourAsItIs) {
    for (const SFastCommand& command : kFastCommands) {
        STestProject t;
        FillInstance(t, EMatrix::kEuclidean, 60, 3);
        UseSmallBudgets(t.project);
        t.project.SetReportLevel(CReportLevel::kStandard);
        t.MakeTour(CDraws(7).Permutation(60));
        int refreshes = 0;
        t.host.onRefresh = [&](EProgressReport) {
            ++refreshes;
            const double length = CycleLength(t.TourOrder(), t.project.distances);
            EXPECT_NEAR(t.project.currentRun.distance, length, 1e-6 * length) << command.name;
        };
        RunCommand(t.project, command.id);
        t.host.onRefresh = nullptr;
        EXPECT_GT(refreshes, 0) << command.name;
    }
}

// With every other facility as a neighbour the descent leaves no improving 2-exchange.
TEST(NeighbourLists, WithAllNeighboursTheTourIsTwoOptimal) {
    for (EMatrix matrix : {EMatrix::kEuclidean, EMatrix::kRectilinear, EMatrix::kNonMetric}) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            STestProject t;
            const int n = 10 + 5 * static_cast<int>(seed);
            FillInstance(t, matrix, n, seed);
            t.project.neighbourCandidates = 100;
            t.MakeTour(CDraws(seed).Permutation(n));
            RunCommand(t.project, CommandId::kNeighbourExchange);
            const std::vector<int> order = t.TourOrder();
            EXPECT_LE(BestTwoExchangeSaving(order, t.project.distances),
                      t.project.GetTolerance() + 1e-9 * CycleLength(order, t.project.distances))
                << MatrixName(matrix) << " seed " << seed;
        }
    }
}

// The seeded commands give the same tour for the same seed.
TEST(FastImprovements, SameSeedSameTour) {
    for (int id : {CommandId::kLinKernighan, CommandId::kAnnealingExchange}) {
        std::vector<int> tours[2];
        for (std::vector<int>& tour : tours) {
            STestProject t;
            FillInstance(t, EMatrix::kEuclidean, 60, 7);
            UseSmallBudgets(t.project);
            t.MakeTour(CDraws(3).Permutation(60));
            RunCommand(t.project, id);
            tour = t.TourOrder();
        }
        EXPECT_EQ(tours[0], tours[1]) << FindCommand(id)->text;
    }
}

// Lin-Kernighan's time limit is a budget: when it has passed, the run ends normally with
// the best tour found, records its row and says nothing.
TEST(LinKernighan, TimeLimitEndsTheRunNormallyOnTheBestTour) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 200, 5);
    t.project.linKernighanKicks = std::numeric_limits<int32_t>::max();
    t.project.timeLimitParam.Set(1.0); // the shortest the parameter allows
    t.MakeTour(CDraws(2).Permutation(200));
    const double start = t.project.currentRun.distance;
    RunCommand(t.project, CommandId::kLinKernighan);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_TRUE(t.host.errors.empty()) << t.host.errors.front();
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Lin-Kernighan");
    EXPECT_NE(row.runStatus, -1);
    EXPECT_GT(row.iterations, 0);
    EXPECT_LT(row.iterations, std::numeric_limits<int32_t>::max());
    EXPECT_LT(row.distance, start);
    EXPECT_NEAR(row.distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9 * start);
}

// Abort puts back the tour from before the run and records nothing.
TEST(FastImprovements, AbortPutsBackTheTourFromBefore) {
    for (const SFastCommand& command : kFastCommands) {
        STestProject t;
        FillInstance(t, EMatrix::kEuclidean, 150, 9);
        t.project.SetReportLevel(1);
        t.project.linKernighanKicks = std::numeric_limits<int32_t>::max();
        const std::vector<int> start = CDraws(4).Permutation(150);
        t.MakeTour(start);
        t.host.abortAfterChecks = 3;
        EXPECT_THROW(RunCommand(t.project, command.id), CUserException) << command.name;
        EXPECT_TRUE(t.project.algoStats.empty()) << command.name;
        EXPECT_EQ(t.TourOrder(), start) << command.name;
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
}

// At report level 5 each move pauses once, and no step tour stays behind.
TEST(FastImprovements, DebugLevelPausesOncePerMove) {
    for (const SFastCommand& command : kFastCommands) {
        STestProject t;
        FillInstance(t, EMatrix::kEuclidean, 20, 4);
        UseSmallBudgets(t.project);
        t.project.linKernighanKicks = 0; // the kicks' moves may be taken back
        t.project.annealingParameter = 3;
        t.project.maxIterationsParam.Set(1);
        t.project.SetReportLevel(5);
        t.MakeTour(CDraws(8).Permutation(20));
        RunCommand(t.project, command.id);
        ASSERT_EQ(t.project.algoStats.size(), 1u) << command.name;
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_GT(row.exchangeCount + row.moveCount, 0) << command.name;
        EXPECT_EQ(t.host.pauses, row.exchangeCount + row.moveCount) << command.name;
        EXPECT_EQ(t.project.tours.size(), 1u) << command.name;
    }
}

TEST(Annealing, StartTemperatureIsThreeTenthsOfTheMeanLink) {
    EXPECT_DOUBLE_EQ(DeriveAnnealingTemperature(1000, 10), 30);
    EXPECT_EQ(DeriveAnnealingTemperature(1000, 0), 0);
}

// ---- the array tour

// A 2-exchange gives the same cycle whichever side of the tour the array turns around,
// and the journal takes every change back.
TEST(ArrayTour, TwoExchangeAndUndo) {
    for (bool symmetric : {true, false}) {
        CArrayTour tour;
        const std::vector<int> start = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        tour.Assign(start, 10, symmetric);
        // Links (1, 2) and (7, 8) out, (1, 7) and (2, 8) in.
        tour.Make2Opt(1, 2, 7, 8);
        auto neighbours = [&](int c) {
            std::set<int> both = {tour.Next(c), tour.Prev(c)};
            return both;
        };
        EXPECT_EQ(neighbours(1), (std::set<int>{0, 7}));
        EXPECT_EQ(neighbours(2), (std::set<int>{3, 8}));
        EXPECT_EQ(neighbours(8), (std::set<int>{2, 9}));
        if (!symmetric) // exact: the path 2 .. 7 is turned around, the rest keeps its way
            EXPECT_EQ(tour.Order(), (std::vector<int>{0, 1, 7, 6, 5, 4, 3, 2, 8, 9}));
        const int window[] = {9, 8};
        tour.WriteWindow(8, window, 2);
        tour.UndoTo(0);
        EXPECT_EQ(tour.Order(), start);
    }
}

// ---- Optimal Insertion

// Facilities on a link of the tour (penalty 0) go in, lowest index first; the others stay
// free. A facility that becomes free of cost only after another's insertion goes in too.
TEST(OptimalInsertion, InsertsOnlyTheFacilitiesOfZeroPenalty) {
    STestProject t;
    t.Add(0, 0);     // 0: tour
    t.Add(100, 0);   // 1: tour
    t.Add(60, 0);    // 2: on the link (0, 1)
    t.Add(50, 50);   // 3: off every link
    t.Add(30, 0);    // 4: on the link (0, 2) once 2 is in
    t.Add(100, 100); // 5: off every link
    t.project.SetDistanceNorm(kNormRectilinear);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    t.project.toleranceParam.Set(0.0);
    const double start = t.project.currentRun.distance;
    RunCommand(t.project, CommandId::kOptimalInsertion);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Optimal Insertion");
    EXPECT_EQ(row.count, 2);
    EXPECT_EQ(row.deltaObjective, 0);
    EXPECT_EQ(row.distance, start);
    EXPECT_EQ(row.tourFacilityCount, 4);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 4, 2, 1}));
    EXPECT_EQ(t.project.facilities[3]->tourVisits, 0);
    EXPECT_EQ(t.project.facilities[5]->tourVisits, 0);
}

// The tolerance decides what counts as zero; with nothing to insert the row has count 0.
TEST(OptimalInsertion, ToleranceDecidesWhatIsZero) {
    for (const auto& [tolerance, inserted] : {std::pair{0.0, 0}, std::pair{2.0, 1}}) {
        STestProject t;
        t.Add(0, 0);
        t.Add(100, 0);
        t.Add(50, 1); // penalty 2 in the rectilinear norm
        t.project.SetDistanceNorm(kNormRectilinear);
        t.ComputeDistances();
        t.MakeTour({0, 1});
        t.project.toleranceParam.Set(tolerance);
        RunCommand(t.project, CommandId::kOptimalInsertion);
        ASSERT_EQ(t.project.algoStats.size(), 1u);
        EXPECT_EQ(t.project.algoStats.back()->count, inserted) << tolerance;
        EXPECT_EQ(t.project.currentRun.tourFacilityCount, 2 + inserted);
    }
}

} // namespace

namespace {

// A tour the descent cannot shorten stays as it is: no move, a row with count 0 and delta
// objective 0.
TEST(NeighbourLists, LocalOptimumIsLeftAsItIs) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 30, 2);
    t.MakeTour(CDraws(5).Permutation(30));
    RunCommand(t.project, CommandId::kNeighbourExchange);
    const std::vector<int> optimum = t.TourOrder();
    RunCommand(t.project, CommandId::kNeighbourExchange);
    ASSERT_EQ(t.project.algoStats.size(), 2u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.deltaObjective, 0);
    EXPECT_EQ(row.parameter, 10);
    EXPECT_EQ(t.TourOrder(), optimum);
}

} // namespace
