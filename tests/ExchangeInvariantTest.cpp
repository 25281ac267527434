// What every exchange command must keep, over seeded instances of every matrix kind: each
// facility once on the tour, the tracked length equal to the tour's (the tour checks at
// report level 3 pass), no lengthening, no improving exchange of its neighbourhood left;
// and a stopped run (Abort, time limit) takes the abort path and puts back its tour. Each
// command runs through its command table entry, whose enabling rule must allow it.
#include "CommandCoverage.h"
#include "ConstructionFixture.h"
#include "ExchangeTestSupport.h"
#include "TestHost.h"
#include "improve/ChainExchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace exchange_test;

namespace {

enum class ECommand { kTwo, kThree, kChain1, kChain2, kChain3 };
const ECommand kAllCommands[] = {ECommand::kTwo, ECommand::kThree, ECommand::kChain1,
                                 ECommand::kChain2, ECommand::kChain3};

const char* CommandName(ECommand command) {
    switch (command) {
    case ECommand::kTwo:
        return "Two";
    case ECommand::kThree:
        return "Three";
    case ECommand::kChain1:
        return "Chain1";
    case ECommand::kChain2:
        return "Chain2";
    case ECommand::kChain3:
        return "Chain3";
    }
    return "?";
}

int ChainLength(ECommand command) {
    return command == ECommand::kChain1 ? 1 : command == ECommand::kChain2 ? 2 : 3;
}

int TableId(ECommand command) {
    switch (command) {
    case ECommand::kTwo:
        return CommandId::kTwoExchange;
    case ECommand::kThree:
        return CommandId::kThreeExchange;
    default:
        return CommandId::kChainExchange;
    }
}

// Runs the command through its table entry; fails the test when its rule refuses it.
void RunCommand(CRovanDoc& project, ECommand command) {
    if (TableId(command) == CommandId::kChainExchange)
        project.chainExchangeParameter = ChainLength(command);
    const SCommandInfo& entry = *FindCommand(TableId(command));
    ASSERT_TRUE(IsCommandEnabled(entry, project)) << CommandName(command) << " is refused";
    entry.run(project);
}

TEST(ExchangeInvariantCoverage, EveryImproveCommandIsRunHere) {
    // Their neighbourhoods are not exhaustive: FastImprovementTest checks them.
    std::set<int> decided = {CommandId::kAnnealingExchange, CommandId::kNeighbourExchange,
                             CommandId::kLinKernighan};
    for (ECommand command : kAllCommands)
        decided.insert(TableId(command));
    EXPECT_EQ(UndecidedCommands("&Algorithms/Improve", decided), std::vector<std::string>{});
}

// The largest saving left in the command's neighbourhood, measured on the tours it makes.
double BestSavingLeft(ECommand command, const std::vector<int>& order, const CDoubleMatrix& d) {
    const int m = static_cast<int>(order.size());
    switch (command) {
    case ECommand::kTwo:
        return BestTwoExchangeSaving(order, d, m - 1);
    case ECommand::kThree:
        return std::max(BestTwoExchangeSaving(order, d), BestThreeExchangeSaving(order, d));
    default:
        return BestChainSaving(order, d, ChainLength(command));
    }
}

struct SInvariantCase {
    ECommand command;
    EMatrix matrix;
};

class ExchangeInvariants : public ::testing::TestWithParam<SInvariantCase> {};

TEST_P(ExchangeInvariants, TrackedLengthExactNoLengtheningLocallyOptimal) {
    const auto [command, matrix] = GetParam();
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        STestProject t;
        const int n = 8 + static_cast<int>(seed) * 3;
        FillInstance(t, matrix, n, seed);
        if (seed % 2 == 0)
            t.project.toleranceParam.Set(0.0);
        t.MakeTour(CDraws(seed + 50).Permutation(n));
        const double start = t.project.currentRun.distance;
        RunCommand(t.project, command); // at report level 3, with the tour checks before and after
        ASSERT_EQ(t.project.algoStats.size(), 1u) << "seed " << seed;
        EXPECT_TRUE(t.host.errors.empty()) << "seed " << seed << ": " << t.host.errors.front();
        const std::vector<int> order = t.TourOrder();
        ASSERT_EQ(static_cast<int>(order.size()), n);
        for (const CNode* node : t.project.facilities)
            EXPECT_EQ(node->tourVisits, 1);
        const double real = CycleLength(order, t.project.distances);
        const double tracked = t.project.algoStats.back()->distance;
        EXPECT_LE(std::fabs(real - tracked), 0.000001 * tracked) << "seed " << seed;
        EXPECT_LE(real, start + 1e-9 * start) << "seed " << seed;
        EXPECT_NEAR(start - tracked, t.project.algoStats.back()->deltaObjective, 1e-9 * start);
        EXPECT_LE(BestSavingLeft(command, order, t.project.distances),
                  t.project.GetTolerance() + 1e-9 * real)
            << "seed " << seed;
    }
}

std::vector<SInvariantCase> AllInvariantCases() {
    std::vector<SInvariantCase> cases;
    for (ECommand command : kAllCommands)
        for (EMatrix matrix : {EMatrix::kEuclidean, EMatrix::kRectilinear, EMatrix::kAsymmetric,
                               EMatrix::kNonMetric})
            cases.push_back({command, matrix});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(All, ExchangeInvariants, ::testing::ValuesIn(AllInvariantCases()),
                         [](const auto& info) {
                             return std::string(CommandName(info.param.command)) + "_" +
                                    MatrixName(info.param.matrix);
                         });

// ---- stopped runs

struct SStopCase {
    ECommand command;
    int abortAfterChecks; // -1: the time limit stops the run
    int reportLevel;
};

class ExchangeStop : public ::testing::TestWithParam<SStopCase> {};

TEST_P(ExchangeStop, StoppedRunPutsBackTheTourItStartedFrom) {
    const SStopCase& c = GetParam();
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 40, 9);
    t.project.SetReportLevel(c.reportLevel);
    t.MakeTour(CDraws(2).Permutation(40));
    const STourSnapshot before = TakeTourSnapshot(t.project);
    if (c.abortAfterChecks >= 0)
        t.host.abortAfterChecks = c.abortAfterChecks;
    else
        t.project.timeLimitParam.Initialize(0.0, 0.0, 360000.0, 120.0, "Time Limit", 147183);
    EXPECT_THROW(RunCommand(t.project, c.command), CUserException);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.IsAbortEnabled());
    EXPECT_EQ(t.host.errors.size(), 1u) << "the abort or time-limit message only";
    if (c.reportLevel >= 3) {
        ASSERT_FALSE(t.host.reportCalls.empty());
        EXPECT_EQ(t.host.reportCalls.back().what, 'c');
    }
}

std::vector<SStopCase> AllStopCases() {
    std::vector<SStopCase> cases;
    for (ECommand command : {ECommand::kTwo, ECommand::kThree, ECommand::kChain2})
        for (int k : {-1, 1, 2, 39, 41, 200})
            for (int level : {1, 3, 5})
                cases.push_back({command, k, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(All, ExchangeStop, ::testing::ValuesIn(AllStopCases()),
                         [](const auto& info) {
                             return std::string(CommandName(info.param.command)) +
                                    (info.param.abortAfterChecks < 0
                                         ? std::string("_TimeLimit")
                                         : "_AbortAt" +
                                               std::to_string(info.param.abortAfterChecks)) +
                                    "_Level" + std::to_string(info.param.reportLevel);
                         });

// ---- the tracked length is the one the run starts from

// The opening tour check comes before the log header: a failed check logs nothing.
TEST(ExchangeCommands, TourCheckAtLevelThreeCatchesAWrongRecordedLength) {
    for (ECommand command : {ECommand::kTwo, ECommand::kThree, ECommand::kChain2}) {
        SCOPED_TRACE(CommandName(command));
        STestProject t;
        FillInstance(t, EMatrix::kEuclidean, 12, 3);
        t.MakeTour(CDraws(1).Permutation(12));
        t.project.currentRun.distance += 10;
        const std::string log = UniqueTempPath("exchange-check.log");
        t.host.OpenOutputLog(log);
        EXPECT_THROW(RunCommand(t.project, command), CUserException);
        ASSERT_EQ(t.host.errors.size(), 1u);
        EXPECT_EQ(t.host.errors[0].rfind("Computed tour length", 0), 0u);
        EXPECT_TRUE(t.project.algoStats.empty());
        std::stringstream written;
        written << std::ifstream(log).rdbuf();
        EXPECT_EQ(LogTextAfterHeading(written.str()), "");
        std::remove(log.c_str());
    }
}

TEST(ExchangeCommands, LogHeaderFollowsAPassedTourCheck) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 12, 3);
    t.MakeTour(CDraws(1).Permutation(12));
    const std::string log = UniqueTempPath("exchange-header.log");
    t.host.OpenOutputLog(log);
    t.project.OnTwoExchange();
    t.host.CloseOutputLog();
    std::stringstream written;
    written << std::ifstream(log).rdbuf();
    EXPECT_EQ(LogTextAfterHeading(written.str()).rfind("\n\nTwo Exchange\n\n", 0), 0u)
        << written.str();
    std::remove(log.c_str());
}

} // namespace

namespace {

// At report level 5 every exchange or move pauses once and leaves no step tour behind.
class ExchangeDebugSteps : public ::testing::TestWithParam<ECommand> {};

TEST_P(ExchangeDebugSteps, PauseOncePerExchange) {
    STestProject t;
    FillInstance(t, EMatrix::kEuclidean, 25, 4);
    t.project.SetReportLevel(5);
    t.MakeTour(CDraws(8).Permutation(25));
    RunCommand(t.project, GetParam());
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_GT(row.count, 0);
    EXPECT_EQ(t.host.pauses, row.exchangeCount + row.moveCount);
    EXPECT_EQ(t.project.tours.size(), 1u);
    EXPECT_EQ(t.project.currentRun.stepDistance > 0, true);
}

INSTANTIATE_TEST_SUITE_P(All, ExchangeDebugSteps,
                         ::testing::Values(ECommand::kTwo, ECommand::kThree, ECommand::kChain2),
                         [](const auto& info) { return std::string(CommandName(info.param)); });

// The user aborts while a step is shown: the step tours go and the run leaves through the
// abort path, putting back the tour it started from.
TEST_P(ExchangeDebugSteps, AbortDuringAStepPauseTakesTheAbortPath) {
    SInterruptedProject t(0, -1000, 1000, 0); // the world 0 .. 1000 squared
    t.interrupting.abortAtPause = 2;
    CDraws draws(6);
    for (int i = 0; i < 25; ++i)
        t.Add(draws.Integer(0, 1000), draws.Integer(0, 1000));
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.MakeTour(draws.Permutation(25));
    const STourSnapshot before = TakeTourSnapshot(t.project);
    EXPECT_THROW(RunCommand(t.project, GetParam()), CUserException);
    EXPECT_EQ(t.interrupting.pauses, 2);
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

} // namespace
