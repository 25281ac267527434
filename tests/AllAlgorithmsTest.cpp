// The all-algorithms run: its rows, the best tour it leaves, its question and its abort.
#include "runs/AllAlgorithms.h"
#include "ConstructionFixture.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

void AddRandomFacilities(STestProject& t, int n, unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < n; ++i)
        t.Add(static_cast<int32_t>(random() % 1001), static_cast<int32_t>(random() % 1001));
    t.ComputeDistances();
}

std::vector<std::string> RowNames(const CRovanDoc& p) {
    std::vector<std::string> names;
    for (const auto& row : p.algoStats)
        names.push_back(row->name);
    return names;
}

class AllAlgorithmsLevels : public ::testing::TestWithParam<int> {};

TEST_P(AllAlgorithmsLevels, HundredFacilitiesRecordsRowsAndKeepsBestTour) {
    STestProject t;
    AddRandomFacilities(t, 100, 99);
    t.project.SetReportLevel(GetParam());
    t.project.OnAllAlgorithms();
    ASSERT_EQ(t.host.questions.size(), 1u);
    EXPECT_EQ(t.host.questions[0], kAllAlgorithmsQuestion);
    EXPECT_TRUE(t.host.errors.empty());

    // Six constructions with their three-exchange, ten partial tours with their completion
    // and three-exchange, and the closing row.
    std::vector<std::string> expected;
    for (const char* name :
         {"Random", "Nearest Neighbor", "Band", "Spacefilling Curve", "Sweep", "Savings"})
        expected.insert(expected.end(), {name, "Three Exchange"});
    for (const char* partial : {"Quad", "Convex Hull"})
        for (const char* completion :
             {"Nearest Insertion", "Farthest Insertion", "Cheapest Insertion", "Priciest Insertion",
              "Minimum Ratio Insertion"})
            expected.insert(expected.end(), {partial, completion, "Three Exchange"});
    // The extra combinations: nearest neighbor with each fast improvement, and the convex
    // hull completed by Optimal Insertion, then Cheapest Insertion.
    for (const char* improvement :
         {"Neighbour List Exchange", "Lin-Kernighan", "Simulated Annealing Exchange"})
        expected.insert(expected.end(), {"Nearest Neighbor", improvement});
    expected.insert(expected.end(), {"Convex Hull", "Optimal Insertion", "Cheapest Insertion",
                                     "Neighbour List Exchange"});
    expected.push_back("All Algorithms");
    EXPECT_EQ(RowNames(t.project), expected);

    const CAlgoStat& last = *t.project.algoStats.back();
    EXPECT_EQ(last.count, kAllAlgorithmsCombinations + kAllAlgorithmsExtraCombinations + 1);
    EXPECT_EQ(last.parameter, 0);
    EXPECT_EQ(last.tourFacilityCount, 100);
    double shortest = 1e300, bestBound = 0;
    for (size_t i = 0; i + 1 < t.project.algoStats.size(); ++i) {
        const CAlgoStat& row = *t.project.algoStats[i];
        if (row.tourFacilityCount == 100)
            shortest = std::min(shortest, row.distance);
        bestBound = std::max(bestBound, row.lowerBound);
    }
    // At the summary level the closing row takes the recomputed length of the best tour.
    EXPECT_NEAR(last.distance, shortest, 1e-9 * shortest);
    EXPECT_EQ(last.lowerBound, bestBound);
    EXPECT_GT(bestBound, 0);

    // The best tour is the current tour again, complete and of the recorded length.
    ASSERT_EQ(t.project.tours.size(), 1u);
    const CTour& tour = *t.project.GetCurrentTour();
    EXPECT_EQ(tour.GetCount(), 100);
    EXPECT_NEAR(tour.Length(t.project.distances), last.distance, 1e-6 * last.distance);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.IsAbortEnabled());
}

INSTANTIATE_TEST_SUITE_P(ReportLevels, AllAlgorithmsLevels,
                         ::testing::Values(CReportLevel::kSummary, CReportLevel::kStandard));

TEST(AllAlgorithms, AnswerNoChangesNothing) {
    STestProject t;
    AddRandomFacilities(t, 10, 3);
    t.MakeTour({0, 1, 2});
    t.host.defaultAnswer = false;
    t.project.OnAllAlgorithms();
    EXPECT_EQ(t.host.questions.size(), 1u);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2}));
}

// Every construction needs two facilities: with fewer the command says so and ends.
TEST(AllAlgorithms, FewerThanTwoFacilitiesRefused) {
    for (int n : {0, 1}) {
        STestProject t;
        AddRandomFacilities(t, n, 5);
        EXPECT_THROW(t.project.OnAllAlgorithms(), CUserException);
        EXPECT_TRUE(t.host.questions.empty());
        ASSERT_EQ(t.host.errors.size(), 1u);
        EXPECT_EQ(t.host.errors[0], kAllAlgorithmsNeedFacilities);
        EXPECT_TRUE(t.project.algoStats.empty());
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
}

// Small projects: no three-exchange with four facilities or fewer; savings needs three.
TEST(AllAlgorithms, SmallProjectsSkipWhatCannotRun) {
    for (int n : {2, 3, 4, 5}) {
        STestProject t;
        AddRandomFacilities(t, n, 11 + n);
        t.project.OnAllAlgorithms();
        const std::vector<std::string> names = RowNames(t.project);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "All Algorithms");
        EXPECT_EQ(std::count(names.begin(), names.end(), "Three Exchange"), n >= 5 ? 16 : 0) << n;
        EXPECT_EQ(std::count(names.begin(), names.end(), "Savings"), n >= 3 ? 1 : 0) << n;
        EXPECT_EQ(t.project.GetCurrentTour()->GetCount(), n);
        EXPECT_NEAR(t.project.GetCurrentTour()->Length(t.project.distances),
                    t.project.algoStats.back()->distance, 1e-9);
    }
}

// Every facility on one point: every tour has length 0, the quad and hull tours hold a
// single facility, and the run still ends with a complete tour.
TEST(AllAlgorithms, AllFacilitiesOnOnePoint) {
    STestProject t;
    for (int i = 0; i < 6; ++i)
        t.Add(500, 500);
    t.ComputeDistances();
    t.project.OnAllAlgorithms();
    EXPECT_EQ(t.project.algoStats.back()->name, "All Algorithms");
    EXPECT_EQ(t.project.algoStats.back()->tourFacilityCount, 6);
    EXPECT_EQ(t.project.algoStats.back()->distance, 0);
    EXPECT_EQ(t.project.GetCurrentTour()->GetCount(), 6);
}

// An abort at any continuation check, inside a constituent or between two, ends the run
// without a tour and without its closing row.
TEST(AllAlgorithms, AbortLeavesNoTourAndNoClosingRow) {
    for (int checks : {1, 2, 5, 30, 200}) {
        STestProject t;
        AddRandomFacilities(t, 12, 21);
        t.host.abortAfterChecks = checks;
        EXPECT_THROW(t.project.OnAllAlgorithms(), CUserException) << checks;
        EXPECT_FALSE(t.project.HasTour());
        EXPECT_EQ(t.project.currentRun.runStatus, -1);
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
        const std::vector<std::string> names = RowNames(t.project);
        EXPECT_EQ(std::count(names.begin(), names.end(), "All Algorithms"), 0);
        for (const CNode* node : t.project.facilities)
            EXPECT_EQ(node->tourVisits, 0);
    }
}

// The stop time passing, at a check of a constituent or of the run itself, and an abort at
// a pause of the debug level end the run the same way.
TEST(AllAlgorithms, TimeLimitAndAbortAtPauseStopTheRun) {
    for (int check : {1, 3, 17, 60}) {
        SInterruptedProject t;
        for (int i = 0; i < 9; ++i)
            t.AddView(110 * i % 900, 70 * i);
        t.ComputeDistances();
        t.interrupting.stopTimeAtCheck = check;
        EXPECT_THROW(t.project.OnAllAlgorithms(), CUserException) << check;
        EXPECT_FALSE(t.project.HasTour());
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
        EXPECT_FALSE(t.project.IsAbortEnabled());
        const std::vector<std::string> names = RowNames(t.project);
        EXPECT_EQ(std::count(names.begin(), names.end(), "All Algorithms"), 0);
    }
    for (int pause : {1, 10, 40}) {
        SInterruptedProject t;
        for (int i = 0; i < 6; ++i)
            t.AddView(130 * i % 700, 90 * i);
        t.ComputeDistances();
        t.project.SetReportLevel(CReportLevel::kDebug);
        t.interrupting.abortAtPause = pause;
        EXPECT_THROW(t.project.OnAllAlgorithms(), CUserException) << pause;
        EXPECT_EQ(t.interrupting.pauses, pause);
        EXPECT_FALSE(t.project.HasTour());
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
    }
}

// Sleeps when the first rows are recorded, so those constituents together outlast the time
// limit while each one stays within it.
class CSlowFirstRows : public IDocumentObserver {
public:
    CSlowFirstRows(CRovanDoc& project, size_t rows, double seconds)
        : project(project), rows(rows), seconds(seconds) {
        project.AddObserver(this);
    }
    ~CSlowFirstRows() override { project.RemoveObserver(this); }
    void OnUpdate(IDocumentObserver*, EViewHint hint, CObject*) override {
        if (hint == EViewHint::kEverything && project.algoStats.size() > slept && slept < rows) {
            slept = project.algoStats.size();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    }

private:
    CRovanDoc& project;
    size_t rows;
    double seconds;
    size_t slept = 0;
};

// Each constituent runs as its own command under its own time limit: the run goes on when
// the constituents together take longer than the limit.
TEST(AllAlgorithms, TimeLimitHoldsForEachConstituentNotTheWholeRun) {
    STestProject t;
    AddRandomFacilities(t, 6, 31);
    t.project.SetReportLevel(CReportLevel::kSummary);
    t.project.timeLimitParam.Set(1.0);
    CSlowFirstRows slow(t.project, 2, 0.6);
    t.project.OnAllAlgorithms();
    EXPECT_EQ(t.host.errors, std::vector<std::string>{});
    ASSERT_FALSE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.algoStats.back()->name, "All Algorithms");
    EXPECT_GT(t.project.algoStats.back()->runTime, 1.0);
}

TEST(AllAlgorithms, RunsFromCommandLine) {
    const std::string command = std::string(ROVAN_CLI_PATH) +
                                " --random 25:4 --yes --run all-algorithms --stats >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
}

} // namespace
