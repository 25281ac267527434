// The exact searches beside the MIP command: branch-and-cut and the two assignment
// branch-and-bounds prove the brute-force optimum of small projects and the published
// optimum of TSPLIB files, never record a bound above the tour, end at their time budget
// with the best tour and a bound, and leave the tour from before on abort.
#include "BoundsFixture.h"
#include "bounds/AssignmentBranchAndBound.h"
#include "bounds/AssignmentSolver.h"
#include "bounds/BranchAndCut.h"
#include "bounds/SolverThread.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Clock.h"
#include "runs/ExactRuns.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

struct SExactCommand {
    const char* runName;
    void (*run)(CRovanDoc&);
};

const SExactCommand kCommands[] = {
    {"Branch-and-Cut", &OnBranchAndCut},
    {"Assignment Branch-and-Bound", &OnAssignmentBranchAndBound},
    {"Transformed Branch-and-Bound", &OnTransformedBranchAndBound},
};

std::string CommandName(const SExactCommand& command) {
    std::string name;
    for (const char* c = command.runName; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// The recorded row proves its tour: the tour is complete, the length is the tour's, and
// the bound meets it.
void ExpectProvenRow(SRandomProject& t, const char* runName, double optimum) {
    ASSERT_EQ(t.project.algoStats.size(), 1u) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    const CAlgoStat& row = t.LastRow();
    EXPECT_EQ(row.name, runName);
    EXPECT_NEAR(row.distance, optimum, 1e-9 * optimum);
    EXPECT_EQ(row.tourFacilityCount, t.project.GetFacilityCount());
    EXPECT_LE(row.lowerBound, row.distance);
    EXPECT_NEAR(row.lowerBound, row.distance, 1e-9 * row.distance);
    EXPECT_NEAR(row.gap, 0.0, 1e-7);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_NO_THROW(t.project.CheckTour());
}

struct SSmallCase {
    int n;
    long seed;
    bool asymmetric;
};

class ExactSearchSmallProjects
    : public ::testing::TestWithParam<std::tuple<SExactCommand, SSmallCase>> {};

TEST_P(ExactSearchSmallProjects, ProveTheBruteForceOptimum) {
    const auto& [command, c] = GetParam();
    SRandomProject t(c.n, c.seed, c.asymmetric);
    const double optimum = BruteForceOptimum(t.project);
    command.run(t.project);
    ExpectProvenRow(t, command.runName, optimum);
}

INSTANTIATE_TEST_SUITE_P(
    FiveToNineFacilities, ExactSearchSmallProjects,
    ::testing::Combine(::testing::ValuesIn(kCommands),
                       ::testing::Values(SSmallCase{2, 3, true}, SSmallCase{3, 4, true},
                                         SSmallCase{4, 5, false}, SSmallCase{5, 11, false},
                                         SSmallCase{6, 12, false}, SSmallCase{7, 13, false},
                                         SSmallCase{8, 14, false}, SSmallCase{9, 15, false},
                                         SSmallCase{9, 16, false}, SSmallCase{5, 21, true},
                                         SSmallCase{6, 22, true}, SSmallCase{7, 23, true},
                                         SSmallCase{8, 24, true}, SSmallCase{9, 25, true},
                                         SSmallCase{9, 26, true})),
    [](const auto& info) {
        const SSmallCase& c = std::get<1>(info.param);
        return CommandName(std::get<0>(info.param)) +
               Format("_n%d_seed%ld_%s", c.n, c.seed, c.asymmetric ? "asymmetric" : "symmetric");
    });

// Equal distances everywhere: every tour is optimal, and the searches must still end.
TEST(ExactSearch, EqualDistancesGiveAnyTourWithAMatchingBound) {
    for (const SExactCommand& command : kCommands) {
        SRandomProject t(8, 2);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if (i != j)
                    t.project.SetDistance(i, j, 10);
        command.run(t.project);
        ExpectProvenRow(t, command.runName, 80);
    }
}

struct STsplibCase {
    const char* file;
    double optimum;
    bool assignmentSearches; // small enough for the assignment branch-and-bounds too
};

class ExactSearchOnTsplib : public ::testing::TestWithParam<STsplibCase> {};

TEST_P(ExactSearchOnTsplib, ProvesThePublishedOptimum) {
    const std::string path = std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/" + GetParam().file;
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not available";
    for (const SExactCommand& command : kCommands) {
        if (&command != &kCommands[0] && !GetParam().assignmentSearches)
            continue;
        SRandomProject t(0, 1);
        ASSERT_TRUE(t.project.OnOpenDocument(path));
        t.project.algoStats.clear();
        t.project.SetReportLevel(1);
        // Room for a sanitizer build on a slow machine: pr76 takes 4 s on one core here.
        t.project.timeLimitParam.Set(300);
        command.run(t.project);
        ExpectProvenRow(t, command.runName, GetParam().optimum);
    }
}

INSTANTIATE_TEST_SUITE_P(Tsplib, ExactSearchOnTsplib,
                         ::testing::Values(STsplibCase{"tsp/gr17.tsp", 2085, true},
                                           STsplibCase{"tsp/ulysses16.tsp", 6859, true},
                                           STsplibCase{"atsp/br17.atsp", 39, true},
                                           STsplibCase{"atsp/ftv33.atsp", 1286, true},
                                           STsplibCase{"tsp/berlin52.tsp", 7542, false},
                                           STsplibCase{"tsp/pr76.tsp", 108159, false},
                                           STsplibCase{"atsp/ftv70.atsp", 1950, false}),
                         [](const auto& info) {
                             return std::filesystem::path(info.param.file).stem().string();
                         });

class ExactSearchLimits : public ::testing::TestWithParam<SExactCommand> {};

// A project far beyond one second: the run ends normally with a complete tour no longer
// than the start, and a bound below it.
TEST_P(ExactSearchLimits, TheTimeLimitIsABudgetThatEndsWithTheBestTourAndABound) {
    SRandomProject t(GetParam().run == &OnBranchAndCut ? 400 : 90, 7);
    t.project.timeLimitParam.Set(1.0);
    std::vector<int> order(static_cast<size_t>(t.project.GetFacilityCount()));
    std::iota(order.begin(), order.end(), 0);
    t.MakeTour(order);
    const double start = t.project.currentRun.distance;
    const double began = GetClockSeconds();
    GetParam().run(t.project);
    // The budget, the grace a solver has to end, and room for a slow (sanitizer) build.
    EXPECT_LT(GetClockSeconds() - began, 5.0);
    ASSERT_EQ(t.project.algoStats.size(), 1u) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    const CAlgoStat& row = t.LastRow();
    EXPECT_EQ(row.tourFacilityCount, t.project.GetFacilityCount());
    EXPECT_LE(row.distance, start);
    EXPECT_LT(row.lowerBound, row.distance);
    EXPECT_GT(row.gap, 0.0);
    EXPECT_TRUE(t.host.errors.empty());
    EXPECT_NO_THROW(t.project.CheckTour());
}

TEST_P(ExactSearchLimits, AbortLeavesTheTourFromBefore) {
    SRandomProject t(GetParam().run == &OnBranchAndCut ? 400 : 90, 8);
    t.MakeTour({0, 1, 2});
    const STourSnapshot before = TakeTourSnapshot(t.project);
    t.host.abortAfterChecks = 5;
    const double began = GetClockSeconds();
    EXPECT_THROW(GetParam().run(t.project), CUserException);
    EXPECT_LT(GetClockSeconds() - began, 3.0);
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExactSearchLimits, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return CommandName(info.param); });

} // namespace

namespace {

// Large projects where a step of the search once ran far past its budget with no look at
// the clock or at Abort. The budget must still end the run, with its row.
struct SBudgetCase {
    const char* name;
    void (*run)(CRovanDoc&);
    int facilities;
    double budget;
    // The budget, its grace and room for a slow (sanitizer) build.
    double limit;
};

class ExactSearchBudget : public ::testing::TestWithParam<SBudgetCase> {};

TEST_P(ExactSearchBudget, HoldsOnALargeProject) {
    const SBudgetCase& c = GetParam();
    SRandomProject t(c.facilities, 7);
    t.project.timeLimitParam.Set(c.budget);
    const double began = GetClockSeconds();
    c.run(t.project);
    EXPECT_LT(GetClockSeconds() - began, c.limit);
    ASSERT_EQ(t.project.algoStats.size(), 1u) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    EXPECT_EQ(t.LastRow().tourFacilityCount, c.facilities);
    EXPECT_LE(t.LastRow().lowerBound, t.LastRow().distance);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ExactSearchBudget,
    ::testing::Values(
        // Once the root relaxation is solved the search branches: pseudo-cost branching
        // starts with strong branching on every fractional link, over ten seconds here.
        SBudgetCase{"BranchAndCutBranching", &OnBranchAndCut, 250, 3.0, 6.5},
        // The 1-tree ascent before the transformed search builds about 100 + 2n trees of
        // O(n^2) each: five seconds on 1200 facilities.
        SBudgetCase{"TransformedOneTreeAscent", &OnTransformedBranchAndBound, 1200, 1.0, 3.5}),
    [](const auto& info) { return std::string(info.param.name); });

// A budget that ends during the root's assignment (thousands of facilities) leaves no
// assignment to bound with: the search must claim neither a proof nor a bound.
TEST(AssignmentBranchAndBound, AStopDuringTheRootAssignmentProvesNothing) {
    SRandomProject t(30, 5, true);
    const SExactProblem problem = CopyDistances(t.project);
    std::vector<double> costs = problem.cost;
    for (int i = 0; i < problem.n; ++i)
        costs[static_cast<size_t>(i * problem.n + i)] = kForbiddenCost;
    std::vector<int32_t> first(static_cast<size_t>(problem.n));
    std::iota(first.begin(), first.end(), 0);
    const SSearchControl stopNow{[] { return false; }, [](double, double, int32_t, int32_t) {}};
    const SExactOutcome outcome =
        SearchAssignmentBranchAndBound(problem, costs, 0.0, 0.0, first, stopNow);
    EXPECT_FALSE(outcome.proven);
    EXPECT_EQ(outcome.lowerBound, 0.0);
    EXPECT_EQ(outcome.tour, first);
}

// A model too large for the memory free ends the run with a message before it is built;
// one that fits, or an unknown amount free, lets the run go on.
TEST(ExactSearch, AModelTooLargeForTheFreeMemoryEndsTheRunWithAMessage) {
    SRandomProject t(12, 1);
    EXPECT_NO_THROW(RequireMemory(t.project, "Branch-and-Cut", 1e9, 4e9));
    EXPECT_NO_THROW(RequireMemory(t.project, "Branch-and-Cut", 1e12, std::nullopt));
    EXPECT_TRUE(t.host.errors.empty());
    EXPECT_THROW(RequireMemory(t.project, "Branch-and-Cut", 42e9, 20e9), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "Branch-and-Cut would need about 42.0 GB of memory for 12 "
                                "facilities, and 20.0 GB are free.\nUse a heuristic for a "
                                "project this large.");
}

// Out of memory in the solver's thread (a model of millions of links) must reach the run
// in the caller's thread, which says so and keeps the project, instead of ending the
// process.
TEST(SolverThread, OutOfMemoryInTheWorkEndsTheRunWithItsMessage) {
    SRandomProject t(6, 1);
    t.MakeTour({0, 1, 2, 3, 4, 5});
    const STourSnapshot before = TakeTourSnapshot(t.project);
    const auto body = [](CRunContext& context) -> SRunResult {
        CSolverThread thread;
        RunSolverThread(
            context.project, thread, [] { throw std::bad_alloc(); }, 10.0, 1.0);
        return {};
    };
    EXPECT_THROW(t.project.RunAlgorithm("Branch-and-Cut", {}, body), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], kNotEnoughMemoryMessage);
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
}

// The simplex has no callback: a stop request while the root relaxation is solved must
// still end the solver thread soon (Abort waits for it).
TEST(BranchAndCut, AStopRequestEndsTheSolverThreadSoon) {
    SRandomProject t(300, 9);
    const SExactProblem problem = CopyDistances(t.project);
    const std::vector<int32_t> first = FirstIncumbent(t.project, problem, [] { return false; });
    SBranchAndCutProgress progress;
    SBranchAndCutResult result;
    CSolverThread thread;
    thread.Start([&] {
        result = SearchBranchAndCut(problem, first,
                                    std::chrono::steady_clock::now() + std::chrono::seconds(60),
                                    thread, progress);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double stopped = GetClockSeconds();
    thread.RequestStop();
    thread.Join();
    EXPECT_LT(GetClockSeconds() - stopped, 1.5);
    EXPECT_NE(result.code, 0);
    EXPECT_EQ(result.outcome.tour.size(), 300u);
}

} // namespace
