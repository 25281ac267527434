// The command table's enabling rules and batch names.
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool Enabled(int id, const CRovanDoc& p) { return IsCommandEnabled(*FindCommand(id), p); }

TEST(CommandTable, RulesFollowFacilitiesTourAndRunningFlag) {
    using namespace CommandId;
    STestProject t;
    CRovanDoc& p = t.project;
    EXPECT_TRUE(Enabled(kAddFacility, p));
    EXPECT_FALSE(Enabled(kEditFacility, p));
    EXPECT_FALSE(Enabled(kNearestNeighbor, p));
    EXPECT_FALSE(Enabled(kDeleteTour, p)) << "no tour";
    EXPECT_FALSE(Enabled(kEvaluate, p));
    t.Add(0, 0);
    EXPECT_TRUE(Enabled(kEditFacility, p));
    EXPECT_FALSE(Enabled(kNearestNeighbor, p)) << "n = 1";
    for (int i = 1; i < 6; ++i)
        t.Add(10 * i, 0);
    t.ComputeDistances();
    EXPECT_TRUE(Enabled(kNearestNeighbor, p));
    EXPECT_FALSE(Enabled(kCheapestInsertion, p)) << "k = 0";
    t.MakeTour({0, 1, 2});
    EXPECT_TRUE(Enabled(kCheapestInsertion, p));
    EXPECT_TRUE(Enabled(kDisplayInsertionPenalties, p));
    EXPECT_FALSE(Enabled(kTwoExchange, p)) << "k = 3";
    t.MakeTour({0, 1, 2, 3});
    EXPECT_TRUE(Enabled(kTwoExchange, p));
    EXPECT_TRUE(Enabled(kChainExchange, p)) << "k = 4 > 1 + 2";
    p.chainExchangeParameter = 2;
    EXPECT_FALSE(Enabled(kChainExchange, p)) << "k = 4 is not > 2 + 2";
    // A project file may carry any positive chain length; adding 2 to the largest one
    // must not wrap round to a negative bound.
    p.chainExchangeParameter = INT32_MAX;
    EXPECT_FALSE(Enabled(kChainExchange, p)) << "chain length 2147483647";
    p.chainExchangeParameter = INT32_MAX - 1;
    EXPECT_FALSE(Enabled(kChainExchange, p)) << "chain length 2147483646";
    p.chainExchangeParameter = 2;
    t.MakeTour({0, 1, 2, 3, 4, 5});
    EXPECT_FALSE(Enabled(kCheapestInsertion, p)) << "every facility on the tour";
    EXPECT_FALSE(Enabled(kDisplayInsertionPenalties, p));
    EXPECT_TRUE(Enabled(kEvaluate, p));
    EXPECT_FALSE(Enabled(kAbort, p));
    EXPECT_FALSE(Enabled(kMapPointTour, p)) << "no route-planning service";

    p.SetIsAlgorithmRunning(true);
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.enabled != nullptr && command.id != kAbort) {
            EXPECT_FALSE(IsCommandEnabled(command, p)) << command.text;
        }
    }
    EXPECT_TRUE(Enabled(kAbort, p));
    EXPECT_TRUE(Enabled(kSymbolSize, p)) << "no rule: stays available";
    p.SetIsAlgorithmRunning(false);
}

TEST(CommandTable, CommandsWithoutActionAreNeverEnabled) {
    STestProject t;
    for (int id : {CommandId::kOptimalInsertion, CommandId::kAssignmentBranchAndBound,
                   CommandId::kTransformedBranchAndBound})
        EXPECT_FALSE(Enabled(id, t.project));
}

TEST(CommandTable, EveryBatchNameIsUniqueAndRunnable) {
    const char* const names[] = {
        "evaluate", "delete-tour", "delete-all-facilities", "compute-distances", "nearest-neighbor",
        "sweep", "savings", "random", "spacefilling-curve", "band", "quad", "convex-hull",
        "nearest-insertion", "farthest-insertion", "cheapest-insertion", "priciest-insertion",
        "minimum-ratio-insertion", "two-exchange", "three-exchange", "chain-exchange",
        "annealing-exchange", "one-tree", "atsp-mip", "all-algorithms", "route-service-tour"};
    std::set<std::string> seen;
    for (const char* name : names) {
        const SCommandInfo* command = FindCommandByCliName(name);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_NE(command->run, nullptr) << name;
        seen.insert(name);
    }
    size_t named = 0;
    for (const SCommandInfo& command : GetCommandTable())
        named += command.cliName != nullptr;
    EXPECT_EQ(named, seen.size());
}

} // namespace
