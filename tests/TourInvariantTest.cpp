// What every construction command must leave, over tiny and seeded random projects:
// each facility on the tour at most once and marked exactly when it is, the recorded
// length equal to the recomputed one, complete tours through every facility, and the
// quad and hull tours as bounds: the quad through extremes only, the hull convex around
// every facility and never longer than a complete tour. Also the run state each command
// keeps while it runs. Each command runs through its command table entry, whose enabling
// rule must allow it on every instance.
#include "CommandCoverage.h"
#include "ConstructionFixture.h"
#include "construct/ConvexHull.h"
#include "model/baselib/Random.h"

#include <functional>

namespace {

struct SCommand {
    const char* name;
    int id;
    bool complete;
    bool announces; // writes "Executing %s algorithm\n"
    bool abortable;
};

const SCommand kCommands[] = {
    {"NearestNeighbor", CommandId::kNearestNeighbor, true, true, true},
    {"Sweep", CommandId::kSweep, true, true, true},
    {"Savings", CommandId::kSavings, true, true, true},
    {"Random", CommandId::kRandom, true, false, false},
    {"SpacefillingCurve", CommandId::kSpacefillingCurve, true, false, false},
    {"Band", CommandId::kBand, true, true, true},
    {"Quad", CommandId::kQuad, false, true, false},
    {"ConvexHull", CommandId::kConvexHull, false, false, true},
};

// Runs the command through its table entry; fails the test when its rule refuses it.
void RunThroughTheTable(const SCommand& command, CRovanDoc& project) {
    const SCommandInfo& entry = *FindCommand(command.id);
    ASSERT_TRUE(IsCommandEnabled(entry, project)) << command.name << " is refused";
    entry.run(project);
}

TEST(TourInvariantCoverage, EveryBuildCommandIsRunHereOrByTheManualBuildSuite) {
    std::set<int> decided = {CommandId::kManual}; // built with the mouse: ManualBuildTest
    for (const SCommand& command : kCommands)
        decided.insert(command.id);
    EXPECT_EQ(UndecidedCommands("&Algorithms/&Build", decided), std::vector<std::string>{});
}

struct SInstance {
    const char* name;
    std::function<void(SViewProject&)> fill;
};

void AddUniform(SViewProject& t, int count, long seed, int32_t extent) {
    SetRandomSeed(static_cast<uint32_t>(seed));
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<int32_t>(GetUniformInteger(0, extent));
        const auto y = static_cast<int32_t>(GetUniformInteger(0, extent));
        t.AddView(x, y);
    }
}

const SInstance kInstances[] = {
    {"Two", [](SViewProject& t) { t.AddView(10, 20), t.AddView(30, 5); }},
    {"TwoOnOnePoint", [](SViewProject& t) { t.AddView(10, 20), t.AddView(10, 20); }},
    {"Three", [](SViewProject& t) { t.AddView(10, 20), t.AddView(30, 5), t.AddView(900, 700); }},
    {"ThreeInARow",
     [](SViewProject& t) { t.AddView(10, 20), t.AddView(10, 50), t.AddView(10, 35); }},
    {"Random30", [](SViewProject& t) { AddUniform(t, 30, 11, 1000); }},
    {"Random200", [](SViewProject& t) { AddUniform(t, 200, 12, 1000); }},
    // Many shared points, shared view x and shared view y.
    {"SmallGrid60", [](SViewProject& t) { AddUniform(t, 60, 13, 6); }},
    {"LevelEdges", [](SViewProject& t) { AddUniform(t, 21, 568, 5); }},
    {"SmallGrid200", [](SViewProject& t) { AddUniform(t, 200, 15, 10); }},
    {"VerticalLine",
     [](SViewProject& t) {
         AddUniform(t, 1, 16, 0), t.AddView(0, 9), t.AddView(0, 4), t.AddView(0, 7);
     }},
    {"Random500", [](SViewProject& t) { AddUniform(t, 500, 14, 1000); }},
};

class TourInvariant : public ::testing::TestWithParam<std::tuple<SCommand, SInstance>> {};

void ExpectConvexAroundAll(const CRovanDoc& project) {
    const std::vector<CNode*> hull = project.GetCurrentTour()->ToVector();
    const size_t m = hull.size();
    for (size_t i = 0; i < m && m > 2; ++i) {
        const SPoint& u = hull[i]->viewPoint;
        const SPoint& v = hull[(i + 1) % m]->viewPoint;
        EXPECT_GE(HullTurn(hull[(i + m - 1) % m]->viewPoint, u, v), 0) << "turn at position " << i;
        for (const CNode* node : project.facilities)
            EXPECT_GE(HullTurn(u, v, node->viewPoint), 0)
                << node->label << " outside the link at " << i;
    }
}

TEST_P(TourInvariant, Holds) {
    const auto& [command, instance] = GetParam();
    SViewProject t;
    instance.fill(t);
    t.ComputeDistances();
    const int n = t.project.GetFacilityCount();
    t.project.nearestNeighborStart = n - 1;
    t.project.savingsBase = n / 2;
    t.project.sweepParameter = 45;
    t.project.bandParameter = 2;
    t.project.SetReportLevel(1);
    ASSERT_NO_FATAL_FAILURE(RunThroughTheTable(command, t.project));
    if (std::string(command.name) == "Savings" && n < 3) {
        EXPECT_TRUE(t.project.algoStats.empty());
        return;
    }
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    ASSERT_EQ(t.project.tours.size(), 1u);
    const CTour& tour = *t.project.GetCurrentTour();
    EXPECT_TRUE(tour.closed);
    std::vector<int> onTour(static_cast<size_t>(n), 0);
    for (const CNode* node : tour.ToVector())
        ++onTour[static_cast<size_t>(node->index)];
    for (const CNode* node : t.project.facilities) {
        EXPECT_LE(onTour[static_cast<size_t>(node->index)], 1) << node->label;
        EXPECT_EQ(node->tourVisits, onTour[static_cast<size_t>(node->index)]) << node->label;
        if (command.complete) {
            EXPECT_EQ(node->tourVisits, 1) << node->label;
        }
    }
    const double recomputed = tour.Length(t.project.distances);
    EXPECT_NEAR(t.LastRow().distance, recomputed, 1e-9 * std::max(1.0, recomputed));
    EXPECT_NO_THROW(t.project.CheckTour());
    if (command.complete) {
        EXPECT_EQ(t.LastRow().tourFacilityCount, n);
        return;
    }
    EXPECT_DOUBLE_EQ(t.LastRow().lowerBound, t.LastRow().distance);
    if (std::string(command.name) == "Quad")
        EXPECT_LE(tour.GetCount(), 4);
    else
        ExpectConvexAroundAll(t.project);
    // A bound never exceeds a complete tour of the same project.
    const double bound = t.LastRow().distance;
    t.project.OnNearestNeighbor();
    EXPECT_LE(bound, t.LastRow().distance + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(AllConstructions, TourInvariant,
                         ::testing::Combine(::testing::ValuesIn(kCommands),
                                            ::testing::ValuesIn(kInstances)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The run state seen from inside a run: running, abort enabled or not, and the
// execution message written or not; all cleared after the run.
class RunState : public ::testing::TestWithParam<SCommand> {};

TEST_P(RunState, FollowsTheCommand) {
    struct CProbe : IDocumentObserver {
        explicit CProbe(CRovanDoc& project) : project(project) {}
        void OnUpdate(IDocumentObserver*, EViewHint, CObject*) override {
            if (project.IsAlgorithmRunning()) {
                sawRun = true;
                abortEnabled = project.IsAbortEnabled();
            }
        }
        CRovanDoc& project;
        bool sawRun = false, abortEnabled = false;
    };
    SViewProject t;
    AddUniform(t, 12, 3, 1000);
    t.ComputeDistances();
    CProbe probe(t.project);
    t.project.AddObserver(&probe);
    // At level 3 every step updates the views.
    ASSERT_NO_FATAL_FAILURE(RunThroughTheTable(GetParam(), t.project));
    t.project.RemoveObserver(&probe);
    EXPECT_TRUE(probe.sawRun);
    EXPECT_EQ(probe.abortEnabled, GetParam().abortable);
    EXPECT_EQ(t.host.executionMessages.size(), GetParam().announces ? 1u : 0u);
    if (GetParam().announces) {
        EXPECT_EQ(t.host.executionMessages[0], "Executing " + t.LastRow().name + " algorithm\n");
    }
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.IsAbortEnabled());
}

INSTANTIATE_TEST_SUITE_P(AllConstructions, RunState, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
