// What every tour command must leave behind, run over tiny and seeded random projects:
// each facility at most once on the tour with a matching mark, the recorded length equal
// to the recomputed one, improvements never lengthening a tour, and lower bounds never
// above a tour of the same project.
//
// The suite cannot pass by running nothing: each instance names the steps its enabling
// rules refuse, every other step must run (and a named one must be refused), and every
// tour command of the command table is either run here or left to a named suite.
#include "CommandCoverage.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const std::vector<std::string> kConstructions = {"nearest-neighbor",   "sweep", "savings", "random",
                                                 "spacefilling-curve", "band"};
const std::vector<std::string> kPartialConstructions = {"quad", "convex-hull"};
const std::vector<std::string> kInsertions = {"nearest-insertion", "farthest-insertion",
                                              "cheapest-insertion", "priciest-insertion",
                                              "minimum-ratio-insertion"};
const std::vector<std::string> kImprovements = {"two-exchange",   "three-exchange",
                                                "chain-exchange", "or-opt-neighbours",
                                                "lin-kernighan",  "annealing-exchange"};
// Insert only some of the free facilities: the tour may stay partial.
const std::vector<std::string> kPartialInsertions = {"optimal-insertion"};
const std::vector<std::string> kLowerBounds = {"one-tree", "quad", "convex-hull"};

// Tour commands checked elsewhere, and why not here.
struct SLeftOut {
    int id;
    const char* reason;
};
const SLeftOut kLeftToOtherSuites[] = {
    {CommandId::kManual, "built with the mouse: ManualBuildTest"},
    {CommandId::kAtspMip, "asks before it runs and may run for minutes: AtspMipTest"},
    {CommandId::kBranchAndCut, "proves optima against brute force: ExactSearchTest"},
    {CommandId::kAssignmentBranchAndBound, "proves optima against brute force: ExactSearchTest"},
    {CommandId::kTransformedBranchAndBound, "proves optima against brute force: ExactSearchTest"},
    {CommandId::kMapPointTour, "needs the external route planner, never enabled here"},
};

struct SInstance {
    int n;
    long seed;
    bool asymmetric;
    // The steps the enabling rules refuse on this project: a command's batch name, or
    // "START then INSERTION" for an insertion after a partial construction.
    std::vector<std::string> refused;
};

std::string Name(const SInstance& instance) {
    return "n" + std::to_string(instance.n) + "_seed" + std::to_string(instance.seed) +
           (instance.asymmetric ? "_asymmetric" : "");
}

void PrintTo(const SInstance& instance, std::ostream* out) {
    *out << Name(instance);
}

class CommandInvariants : public ::testing::TestWithParam<SInstance> {
protected:
    void SetUp() override {
        const SInstance& instance = GetParam();
        t.project.SetReportLevel(1);
        t.project.AddRandomFacilities(instance.n, instance.seed);
        if (instance.asymmetric) {
            // Longer one way than the other, deterministically.
            const int n = instance.n;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (i < j)
                        t.project.distances[i][j] *= 1.0 + 0.1 * ((i * 7 + j * 3) % 5);
        }
    }
    // Runs a command by its batch name when its enabling rule allows; fails the test
    // unless it runs exactly when the instance expects it to. Returns whether it ran.
    bool Run(const std::string& name, const std::string& step) {
        const SCommandInfo* command = FindCommandByCliName(name);
        EXPECT_NE(command, nullptr) << name;
        const bool enabled = command != nullptr && IsCommandEnabled(*command, t.project);
        const std::vector<std::string>& refused = GetParam().refused;
        const bool expected = std::find(refused.begin(), refused.end(), step) == refused.end();
        EXPECT_EQ(enabled, expected) << step << (expected ? " is refused" : " is not refused");
        if (enabled)
            command->run(t.project);
        return enabled;
    }
    bool Run(const std::string& name) { return Run(name, name); }
    void ExpectConsistentTour(const std::string& after, bool complete) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(t.project.HasTour());
        EXPECT_NO_THROW(t.project.CheckTour())
            << (t.host.errors.empty() ? "" : t.host.errors.back());
        EXPECT_NEAR(t.project.currentRun.distance,
                    t.project.GetCurrentTour()->Length(t.project.distances),
                    1e-6 * (1 + t.project.currentRun.distance));
        EXPECT_EQ(t.project.currentRun.tourFacilityCount,
                  t.project.GetCurrentTour()->facilityCount);
        if (complete) {
            EXPECT_EQ(t.project.GetCurrentTour()->facilityCount, t.project.GetFacilityCount());
        }
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
    STestProject t;
};

TEST_P(CommandInvariants, ConstructionsBuildCompleteConsistentTours) {
    for (const std::string& name : kConstructions) {
        if (Run(name))
            ExpectConsistentTour(name, true);
    }
}

TEST_P(CommandInvariants, InsertionsCompletePartialTours) {
    for (const std::string& start : kPartialConstructions) {
        for (const std::string& name : kInsertions) {
            ASSERT_TRUE(Run(start));
            const std::string step = start + " then " + name;
            if (Run(name, step))
                ExpectConsistentTour(step, true);
        }
    }
}

TEST_P(CommandInvariants, PartialInsertionsKeepTheTourConsistent) {
    for (const std::string& start : kPartialConstructions) {
        for (const std::string& name : kPartialInsertions) {
            ASSERT_TRUE(Run(start));
            const double before = t.project.currentRun.distance;
            const int visited = t.project.currentRun.tourFacilityCount;
            const std::string step = start + " then " + name;
            if (!Run(name, step))
                continue;
            ExpectConsistentTour(step, false);
            EXPECT_GE(t.project.currentRun.tourFacilityCount, visited);
            // Only facilities of zero penalty within the tolerance go in.
            EXPECT_LE(t.project.currentRun.distance,
                      before + t.project.currentRun.count * t.project.GetTolerance() + 1e-9);
        }
    }
}

TEST_P(CommandInvariants, ImprovementsNeverLengthenATour) {
    for (const std::string& name : kImprovements) {
        ASSERT_TRUE(Run("random"));
        const double before = t.project.currentRun.distance;
        if (!Run(name))
            continue;
        ExpectConsistentTour(name, true);
        EXPECT_LE(t.project.currentRun.distance, before + 1e-9) << name;
    }
}

TEST_P(CommandInvariants, LowerBoundsStayBelowTours) {
    if (GetParam().asymmetric)
        return; // the bounds hold for symmetric distances only
    ASSERT_TRUE(Run("nearest-neighbor"));
    Run("two-exchange");
    const double tour = t.project.currentRun.distance;
    for (const std::string& name : kLowerBounds) {
        if (Run(name)) {
            EXPECT_LE(t.project.currentRun.lowerBound, tour + 1e-6) << name;
        }
    }
}

// The insertion steps after a partial construction that already visits every facility.
std::vector<std::string> InsertionsAfter(const std::string& start) {
    std::vector<std::string> steps;
    for (const auto* group : {&kInsertions, &kPartialInsertions})
        for (const std::string& name : *group)
            steps.push_back(start + " then " + name);
    return steps;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> joined;
    for (const std::vector<std::string>& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());
    return joined;
}

const SInstance kInstances[] = {
    // Too few facilities for an exchange or a free facility after the partial tours.
    {2, 1, false, Join({kImprovements, InsertionsAfter("quad"), InsertionsAfter("convex-hull")})},
    {3, 2, false, Join({kImprovements, InsertionsAfter("quad"), InsertionsAfter("convex-hull")})},
    {5, 3, false, InsertionsAfter("convex-hull")}, // every facility on the hull
    {12, 4, false, {}},
    {40, 5, false, {}},
    {5, 6, true, InsertionsAfter("convex-hull")},
    {12, 7, true, {}},
    {30, 8, true, {}},
};

INSTANTIATE_TEST_SUITE_P(Instances, CommandInvariants, ::testing::ValuesIn(kInstances),
                         [](const auto& info) { return Name(info.param); });

// A tour command added to the table later fails here until it is given a place above or
// in the list of those left to other suites.
TEST(CommandInvariantCoverage, EveryTourCommandIsRunHereOrLeftToANamedSuite) {
    std::set<int> decided;
    for (const auto* group : {&kConstructions, &kPartialConstructions, &kInsertions,
                              &kPartialInsertions, &kImprovements, &kLowerBounds})
        for (const std::string& name : *group) {
            const SCommandInfo* command = FindCommandByCliName(name);
            ASSERT_NE(command, nullptr) << name;
            decided.insert(command->id);
        }
    for (const SLeftOut& left : kLeftToOtherSuites)
        decided.insert(left.id);
    // The tour commands: those of the algorithm submenus.
    EXPECT_EQ(UndecidedCommands("&Algorithms/", decided), std::vector<std::string>{});
}

} // namespace
