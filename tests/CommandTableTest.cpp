// The command table's enabling rules and batch names.
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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

TEST(CommandTable, EveryBatchNameIsUniqueAndRunnable) {
    const char* const names[] = {
        "evaluate", "delete-tour", "delete-all-facilities", "compute-distances", "nearest-neighbor",
        "sweep", "savings", "random", "spacefilling-curve", "band", "quad", "convex-hull",
        "nearest-insertion", "farthest-insertion", "cheapest-insertion", "priciest-insertion",
        "minimum-ratio-insertion", "optimal-insertion", "two-exchange", "or-opt-neighbours",
        "lin-kernighan", "three-exchange", "chain-exchange",
        "annealing-exchange", "one-tree", "atsp-mip", "all-algorithms", "route-service-tour",
        "branch-and-cut", "assignment-branch-and-bound", "transformed-branch-and-bound"};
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

// Each run command records its statistics row under its registry row's run name, and the
// run bracket opens the row's progress reports before the body opens any of its own. The
// commands whose run needs a tour or a partial tour get one first.
TEST(CommandTable, RunsRecordTheRowsRunNameAndOpenItsReports) {
    int checked = 0;
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.runName == nullptr || command.run == nullptr || command.cliName == nullptr)
            continue;
        // The service tour needs a route service that orders trips: the routing server
        // tests run it against their loopback server and check its row.
        if (command.id == CommandId::kMapPointTour)
            continue;
        SCOPED_TRACE(command.cliName);
        STestProject t;
        t.project.AddRandomFacilities(12, 4);
        t.project.SetReportLevel(CReportLevel::kStandard);
        for (const char* start : {"convex-hull", "nearest-neighbor"})
            if (!IsCommandEnabled(command, t.project))
                FindCommandByCliName(start)->run(t.project);
        ASSERT_TRUE(IsCommandEnabled(command, t.project));
        t.host.reportCalls.clear();
        const size_t rows = t.project.algoStats.size();
        command.run(t.project);
        ASSERT_GT(t.project.algoStats.size(), rows);
        EXPECT_EQ(t.project.algoStats.back()->name, command.runName);
        std::vector<EProgressReport> shown;
        for (const CTestHost::SReportCall& call : t.host.reportCalls)
            if (call.what == 's')
                shown.push_back(call.kind);
        shown.resize(std::min(shown.size(), command.reports.size()));
        EXPECT_EQ(shown, command.reports);
        ++checked;
    }
    // The constructions, insertions, exchanges, bounds, the exact searches, all algorithms
    // and Evaluate: every batch command that records a run.
    EXPECT_EQ(checked, 27);
}

} // namespace

// Two actions on one shortcut fire neither (Qt calls it ambiguous).
TEST(CommandTable, NoTwoCommandsShareAShortcut) {
    std::map<std::string, int> owners;
    for (const SCommandInfo& command : GetCommandTable()) {
        if (*command.shortcut == '\0')
            continue;
        const auto [found, inserted] = owners.emplace(command.shortcut, command.id);
        EXPECT_TRUE(inserted || found->second == command.id)
            << command.shortcut << " is " << found->second << "'s and " << command.id << "'s";
    }
}
