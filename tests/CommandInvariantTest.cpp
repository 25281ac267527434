// What every tour command must leave behind, run over tiny and seeded random projects:
// each facility at most once on the tour with a matching mark, the recorded length equal
// to the recomputed one, improvements never lengthening a tour, and lower bounds never
// above a tour of the same project.
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

namespace {

const char* const kConstructions[] = {"nearest-neighbor", "sweep", "savings", "random",
                                      "spacefilling-curve", "band"};
const char* const kPartialConstructions[] = {"quad", "convex-hull"};
const char* const kInsertions[] = {"nearest-insertion", "farthest-insertion", "cheapest-insertion",
                                   "priciest-insertion", "minimum-ratio-insertion"};
const char* const kImprovements[] = {"two-exchange", "three-exchange", "chain-exchange"};

struct SInstance {
    int n;
    long seed;
    bool asymmetric;
};

std::string Name(const SInstance& instance) {
    return "n" + std::to_string(instance.n) + "_seed" + std::to_string(instance.seed) +
           (instance.asymmetric ? "_asymmetric" : "");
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
    // Runs a command by its batch name; false when it is disabled or not built yet.
    bool Run(const char* name) {
        const SCommandInfo* command = FindCommandByCliName(name);
        if (command == nullptr || !IsCommandEnabled(*command, t.project))
            return false;
        try {
            command->run(t.project);
        } catch (const CNotBuiltException&) {
            return false;
        }
        return true;
    }
    void ExpectConsistentTour(const char* after, bool complete) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(t.project.HasTour());
        EXPECT_NO_THROW(t.project.CheckTour()) << (t.host.errors.empty() ? "" : t.host.errors.back());
        EXPECT_NEAR(t.project.currentRun.distance, t.project.GetCurrentTour()->Length(),
                    1e-6 * (1 + t.project.currentRun.distance));
        EXPECT_EQ(t.project.currentRun.tourFacilityCount, t.project.GetCurrentTour()->facilityCount);
        if (complete) {
            EXPECT_EQ(t.project.GetCurrentTour()->facilityCount, t.project.GetFacilityCount());
        }
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
    STestProject t;
};

TEST_P(CommandInvariants, ConstructionsBuildCompleteConsistentTours) {
    for (const char* name : kConstructions) {
        if (Run(name))
            ExpectConsistentTour(name, true);
    }
}

TEST_P(CommandInvariants, InsertionsCompletePartialTours) {
    for (const char* start : kPartialConstructions) {
        for (const char* name : kInsertions) {
            if (!Run(start))
                continue;
            if (Run(name))
                ExpectConsistentTour((std::string(start) + " then " + name).c_str(), true);
        }
    }
}

TEST_P(CommandInvariants, ImprovementsNeverLengthenATour) {
    for (const char* name : kImprovements) {
        if (!Run("random"))
            return;
        const double before = t.project.currentRun.distance;
        if (!Run(name))
            continue;
        ExpectConsistentTour(name, true);
        EXPECT_LE(t.project.currentRun.distance, before + 1e-9) << name;
    }
}

TEST_P(CommandInvariants, LowerBoundsStayBelowTours) {
    if (GetParam().asymmetric || !Run("nearest-neighbor"))
        return;
    Run("two-exchange");
    const double tour = t.project.currentRun.distance;
    for (const char* name : {"one-tree", "quad", "convex-hull"}) {
        if (Run(name)) {
            EXPECT_LE(t.project.currentRun.lowerBound, tour + 1e-6) << name;
        }
    }
}

const SInstance kInstances[] = {{2, 1, false}, {3, 2, false}, {5, 3, false}, {12, 4, false},
                                {40, 5, false}, {5, 6, true},  {12, 7, true},  {30, 8, true}};

INSTANTIATE_TEST_SUITE_P(Instances, CommandInvariants, ::testing::ValuesIn(kInstances),
                         [](const auto& info) { return Name(info.param); });

} // namespace
