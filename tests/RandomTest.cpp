// Random: the seed decides the tour; the run cannot be aborted but at a debug pause.
#include "model/baselib/Random.h"
#include "ConstructionFixture.h"

namespace {

// Seeds and runs the random construction on eight facilities, then compares visiting order, length
// and recorded row. RunRandom copies the tour and distance out by value, so the results of two
// runs on one project can still be compared after the later run has replaced the tour.
struct SRandomRun {
    std::vector<int> tour;
    double distance;
};

SRandomRun RunRandom(SViewProject& t, long seed) {
    t.project.SetSeed(seed);
    t.project.OnRandom();
    return {t.TourOrder(), t.LastRow().distance};
}

// The multipliers 37 and 61 share no factor with 100, so no two of the eight points coincide;
// facility 3, for example, lies at (11, 83).
void AddEight(SViewProject& t) {
    for (int i = 0; i < 8; ++i)
        t.AddView(i * 37 % 100, i * 61 % 100);
    t.ComputeDistances();
}

TEST(Random, SameSeedGivesTheSameTourAndRow) {
    SViewProject t;
    AddEight(t);
    const SRandomRun first = RunRandom(t, 77);
    // Draws in between do not matter: the run restarts the stream from the seed.
    GetUniformInteger(0, 100, 0);
    const SRandomRun second = RunRandom(t, 77);
    EXPECT_EQ(first.tour, second.tour);
    EXPECT_DOUBLE_EQ(first.distance, second.distance);
    ASSERT_EQ(t.project.algoStats.size(), 2u);
    EXPECT_EQ(t.project.algoStats[0]->seed, t.project.algoStats[1]->seed);
}

TEST(Random, AnotherSeedGivesAnotherTour) {
    SViewProject t;
    AddEight(t);
    EXPECT_NE(RunRandom(t, 77).tour, RunRandom(t, 78).tour);
}

TEST(Random, VisitsEveryFacilityOnceAndSetsAFixedRow) {
    SViewProject t;
    AddEight(t);
    t.project.currentRun.parameter = 42; // left by an earlier run
    RunRandom(t, 5);
    std::vector<int> sorted = t.TourOrder();
    // Sorting turns the order into a set check: a facility visited twice would show up as a
    // duplicate, a skipped one as a gap.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
    EXPECT_EQ(t.LastRow().tourFacilityCount, 8);
    ExpectRow(t.LastRow(), "Random", {0, 1, 0, 0, 0});
}

TEST(Random, NoContinuationCheckSoTheTimeLimitCannotStopIt) {
    SViewProject t;
    AddEight(t);
    t.host.abortAfterChecks = 1;
    RunRandom(t, 5);
    EXPECT_EQ(t.host.continuationChecks, 0);
    EXPECT_EQ(t.project.algoStats.size(), 1u);
}

TEST(Random, AbortAtADebugPauseLeavesNothing) {
    // The step of 7 tries two pauses, the first and the eighth, so the abort is met both early and
    // late in the run.
    for (int pause = 1; pause <= 8; pause += 7) {
        SInterruptedProject t;
        AddEight(t);
        t.project.SetReportLevel(5);
        t.interrupting.abortAtPause = pause;
        EXPECT_THROW(t.project.OnRandom(), CUserException);
        ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportAddNode});
    }
}

} // namespace
