// The insertion heuristics: tie-breaks, the incremental updates against a plain full
// recomputation, degenerate links, reporting, abort, and the penalty table.
#include "runs/InsertionRuns.h"
#include "ConstructionFixture.h"
#include "TestHost.h"
#include "insert/InsertionPenalties.h"
#include "model/baselib/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace {

const char* RuleName(EInsertionRule rule) {
    switch (rule) {
    case EInsertionRule::kNearest:
        return "Nearest";
    case EInsertionRule::kFarthest:
        return "Farthest";
    case EInsertionRule::kCheapest:
        return "Cheapest";
    case EInsertionRule::kPriciest:
        return "Priciest";
    case EInsertionRule::kOptimal:
        return "Optimal";
    case EInsertionRule::kMinimumRatio:
        break;
    }
    return "MinimumRatio";
}

std::string RuleParamName(const ::testing::TestParamInfo<EInsertionRule>& info) {
    return RuleName(info.param);
}

// Overwrites the whole matrix with the given rows.
void SetMatrix(STestProject& t, const std::vector<std::vector<double>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows.size(); ++j)
            t.project.distances[static_cast<int>(i)][static_cast<int>(j)] = rows[i][j];
}

// Records the facility inserted at each step (the report values are set before the
// replaced link is erased with hint -3).
class CInsertionOrder : public IDocumentObserver {
public:
    explicit CInsertionOrder(CRovanDoc& project) : project(project) { project.AddObserver(this); }
    ~CInsertionOrder() override { project.RemoveObserver(this); }
    void OnUpdate(IDocumentObserver*, EViewHint hint, CObject*) override {
        if (hint == EViewHint::kEraseAndRepaintGraph && project.reportFacilityA != nullptr)
            order.push_back(project.reportFacilityA->index);
    }
    std::vector<int> order;

private:
    CRovanDoc& project;
};

// A plain version of the rules for comparison: every free facility's cheapest link and
// distance to the tour computed afresh before each selection.
std::vector<int> ReferenceTour(const CDoubleMatrix& d, int n, std::vector<int> tour,
                               EInsertionRule rule, double& added) {
    std::vector<bool> onTour(static_cast<size_t>(n), false);
    for (int t : tour)
        onTour[static_cast<size_t>(t)] = true;
    added = 0;
    while (static_cast<int>(tour.size()) < n) {
        int best = -1;
        double bestKey = 0, bestPenalty = 0;
        size_t bestLink = 0;
        for (int j = 0; j < n; ++j) {
            if (onTour[static_cast<size_t>(j)])
                continue;
            double penalty = std::numeric_limits<double>::max();
            size_t link = 0;
            double nearest = std::numeric_limits<double>::max();
            for (size_t i = 0; i < tour.size(); ++i) {
                const int a = tour[i], b = tour[(i + 1) % tour.size()];
                const double c = d[a][j] + d[j][b] - d[a][b];
                if (c < penalty) {
                    penalty = c;
                    link = i;
                }
                nearest = std::min(nearest, d[j][a]);
            }
            const int a = tour[link], b = tour[(link + 1) % tour.size()];
            double key = penalty;
            bool larger = false;
            if (rule == EInsertionRule::kNearest || rule == EInsertionRule::kFarthest)
                key = nearest;
            if (rule == EInsertionRule::kMinimumRatio)
                key = penalty / d[a][b];
            if (rule == EInsertionRule::kFarthest || rule == EInsertionRule::kPriciest)
                larger = true;
            if (best < 0 || (larger ? key > bestKey : key < bestKey)) {
                best = j;
                bestKey = key;
                bestPenalty = penalty;
                bestLink = link;
            }
        }
        tour.insert(tour.begin() + static_cast<long>(bestLink) + 1, best);
        onTour[static_cast<size_t>(best)] = true;
        added += bestPenalty;
    }
    return tour;
}

// --- tie-breaks and edge cases, every rule

class InsertionRules : public ::testing::TestWithParam<EInsertionRule> {};

// A tour of two facilities a, b has the links (a, b) and (b, a); with equal penalties the
// first, (a, b), takes the facility.
TEST_P(InsertionRules, TwoFacilityTourUsesFirstLinkOnTie) {
    STestProject t;
    t.Add(0, 0);
    t.Add(100, 0);
    t.Add(50, 0);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    RunInsertion(t.project, GetParam());
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 2, 1}));
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, 200);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 3);
}

// Two free facilities mirror each other about the link: every key is equal, so the lower
// index goes in first (on (a, b)); the other then takes (b, a).
TEST_P(InsertionRules, EqualKeysInsertLowerIndexFirst) {
    STestProject t;
    t.Add(0, 100);
    t.Add(100, 100);
    t.Add(50, 110);
    t.Add(50, 90);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    CInsertionOrder order(t.project);
    t.project.SetReportLevel(CReportLevel::kStandard);
    RunInsertion(t.project, GetParam());
    EXPECT_EQ(order.order, (std::vector<int>{2, 3}));
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 2, 1, 3}));
}

// With one free facility the loop inserts once and the run records it.
TEST_P(InsertionRules, OneFreeFacilityInsertsOnceAndRecords) {
    STestProject t;
    t.Add(0, 0);
    t.Add(100, 0);
    t.Add(100, 100);
    t.Add(10, 60);
    t.ComputeDistances();
    t.MakeTour({0, 1, 2});
    const double before = t.project.currentRun.distance;
    RunInsertion(t.project, GetParam());
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, GetInsertionRunName(GetParam()));
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.iterations, 1);
    EXPECT_EQ(row.lowerBound, 0);
    EXPECT_EQ(row.tourFacilityCount, 4);
    EXPECT_NEAR(row.distance, t.project.GetCurrentTour()->Length(t.project.distances), 1e-9);
    EXPECT_NEAR(row.deltaObjective, row.distance - before, 1e-9);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
}

// The bracket clears the recorded length at the standard level; the run still adds to the
// tour's length and its check at the start passes.
TEST_P(InsertionRules, StandardLevelRecordsTrueLengthAndReports) {
    STestProject t;
    for (int i = 0; i < 8; ++i)
        t.Add(100 * (i % 3), 70 * i);
    t.ComputeDistances();
    t.MakeTour({0, 5});
    t.project.SetReportLevel(CReportLevel::kStandard);
    RunInsertion(t.project, GetParam());
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_TRUE(t.host.errors.empty());
    EXPECT_NEAR(t.project.algoStats.back()->distance,
                t.project.GetCurrentTour()->Length(t.project.distances), 1e-9);
    EXPECT_EQ(t.project.tours.size(), 1u);
    using R = CTestHost::SReportCall;
    ASSERT_FALSE(t.host.reportCalls.empty());
    EXPECT_EQ(t.host.reportCalls.front(), (R{'s', kReportInsertNode}));
    EXPECT_EQ(t.host.reportCalls.back(), (R{'c', kReportInsertNode}));
    EXPECT_EQ(t.host.pauses, 0);
}

// At the debug level each insertion pauses with its two display tours listed, and they
// are gone afterwards.
TEST_P(InsertionRules, DebugLevelPausesOncePerInsertion) {
    STestProject t;
    for (int i = 0; i < 6; ++i)
        t.Add(37 * i, (i * i * 53) % 400);
    t.ComputeDistances();
    t.MakeTour({0, 3});
    t.project.SetReportLevel(CReportLevel::kDebug);
    RunInsertion(t.project, GetParam());
    EXPECT_EQ(t.host.pauses, 4);
    EXPECT_EQ(t.project.tours.size(), 1u);
    EXPECT_EQ(t.project.GetCurrentTour()->GetCount(), 6);
}

// Abort at each continuation check: the run puts back the partial tour it found and
// records no statistics row.
TEST_P(InsertionRules, AbortPutsBackThePartialTourAndRecordsNoRow) {
    for (int checks : {1, 2, 4}) {
        for (int level : {CReportLevel::kSummary, CReportLevel::kDebug}) {
            STestProject t;
            for (int i = 0; i < 7; ++i)
                t.Add(90 * i, (i * 311) % 500);
            t.ComputeDistances();
            t.MakeTour({0, 6});
            t.project.SetReportLevel(level);
            const STourSnapshot before = TakeTourSnapshot(t.project);
            t.host.abortAfterChecks = checks;
            EXPECT_THROW(RunInsertion(t.project, GetParam()), CUserException);
            EXPECT_EQ(TakeTourSnapshot(t.project), before);
            EXPECT_TRUE(t.project.algoStats.empty());
            EXPECT_EQ(t.project.currentRun.runStatus, -1);
            EXPECT_FALSE(t.project.IsAlgorithmRunning());
        }
    }
}

// At the standard level the tour is checked before the run is named: a failed check
// shows its message and takes the abort path without announcing the run, writing its log
// header or opening its report, and leaves the tour as it was.
TEST_P(InsertionRules, FailedTourCheckStopsBeforeTheRunIsNamed) {
    STestProject t;
    for (int i = 0; i < 4; ++i)
        t.Add(100 * i, (i * 70) % 200);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    t.project.facilities[1]->tourVisits = 0;
    t.project.currentRun.name = "Earlier Run";
    t.project.SetReportLevel(CReportLevel::kStandard);
    const std::string log = UniqueTempPath("insertion-check.log");
    t.host.OpenOutputLog(log);
    const STourSnapshot before = TakeTourSnapshot(t.project);
    EXPECT_THROW(RunInsertion(t.project, GetParam()), CUserException);
    EXPECT_EQ(t.host.errors, (std::vector<std::string>{
                                 "Computed number of times on tour 1 different from recorded "
                                 "number 0 for facility 2"}));
    EXPECT_TRUE(t.host.executionMessages.empty());
    EXPECT_EQ(t.project.currentRun.name, "Earlier Run");
    for (const CTestHost::SReportCall& call : t.host.reportCalls)
        EXPECT_NE(call.what, 's');
    std::stringstream written;
    written << std::ifstream(log).rdbuf();
    EXPECT_EQ(LogTextAfterHeading(written.str()), "");
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    std::remove(log.c_str());
}

// Every facility on one point: every link has length 0 and every penalty is 0.
TEST_P(InsertionRules, DegenerateLinksCompleteTheTour) {
    STestProject t;
    for (int i = 0; i < 5; ++i)
        t.Add(300, 300);
    t.Add(600, 300);
    t.Add(300, 300);
    t.ComputeDistances();
    t.MakeTour({1, 4});
    RunInsertion(t.project, GetParam());
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.GetCurrentTour()->GetCount(), 7);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
    EXPECT_NEAR(t.project.currentRun.distance, 600, 1e-9);
}

// Distances near the largest double make every insertion cost overflow to infinity: no
// link is cheaper than the largest double, so each facility takes the first link of the
// tour (the tie rule) and the run still completes and records its row.
TEST_P(InsertionRules, OverflowingPenaltiesTakeTheFirstLink) {
    STestProject t;
    for (int i = 0; i < 5; ++i)
        t.Add(10 * i, 0);
    t.ComputeDistances();
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            t.project.distances[i][j] = i == j ? 0 : i + j == 1 ? 1 : 1e308;
    t.MakeTour({0, 1});
    t.project.SetReportLevel(CReportLevel::kStandard);
    EXPECT_NO_THROW(RunInsertion(t.project, GetParam()));
    EXPECT_EQ(t.TourOrder().size(), 5u);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.algoStats.back()->count, 3);
    EXPECT_EQ(t.host.reportCalls.back(), (CTestHost::SReportCall{'c', kReportInsertNode}));
}

// The incremental updates must choose as a full recomputation does, on symmetric and
// asymmetric instances without ties.
TEST_P(InsertionRules, MatchesFullRecomputation) {
    std::mt19937 random(20231);
    for (int instance = 0; instance < 12; ++instance) {
        STestProject t;
        const int n = 30 + instance;
        for (int i = 0; i < n; ++i)
            t.Add(static_cast<int32_t>(random() % 1000), static_cast<int32_t>(random() % 1000));
        t.ComputeDistances();
        if (instance % 2 == 1) {
            std::uniform_real_distribution<double> length(1, 1000);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    t.project.distances[i][j] = i == j ? 0 : length(random);
        }
        const std::vector<int> start{instance % n, (instance + 7) % n, (instance + 19) % n};
        t.MakeTour(start);
        const double before = t.project.currentRun.distance;
        double added = 0;
        const std::vector<int> expected =
            ReferenceTour(t.project.distances, n, start, GetParam(), added);
        RunInsertion(t.project, GetParam());
        EXPECT_EQ(t.TourOrder(), expected) << "instance " << instance;
        EXPECT_NEAR(t.project.currentRun.distance, before + added, 1e-6);
        EXPECT_NEAR(t.project.currentRun.distance,
                    t.project.GetCurrentTour()->Length(t.project.distances),
                    1e-9 * t.project.currentRun.distance);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRules, InsertionRules, ::testing::ValuesIn(kInsertionRules),
                         RuleParamName);

// --- rule-specific cases

// After an insertion a new link replaces a facility's link only when strictly cheaper:
// facility 3 keeps (1, 0) although the new link (2, 1) costs the same.
TEST(CheapestInsertion, EqualNewLinkKeepsExistingLink) {
    STestProject t;
    for (int i = 0; i < 4; ++i)
        t.Add(10 * i, 0);
    t.ComputeDistances();
    SetMatrix(t, {{0, 10, 1, 12}, {10, 0, 9, 7}, {1, 9, 0, 10}, {8, 4, 10, 0}});
    t.MakeTour({0, 1});
    RunInsertion(t.project, EInsertionRule::kCheapest);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, 25);
}

// A facility exactly on a link costs nothing and goes in first, before a lower index.
TEST(CheapestInsertion, FacilityOnLinkGoesFirst) {
    STestProject t;
    t.Add(0, 0);
    t.Add(400, 0);
    t.Add(400, 400);
    t.Add(100, 300);
    t.Add(200, 0);
    t.ComputeDistances();
    t.MakeTour({0, 1, 2});
    t.project.SetReportLevel(CReportLevel::kStandard);
    CInsertionOrder order(t.project);
    RunInsertion(t.project, EInsertionRule::kCheapest);
    EXPECT_EQ(order.order, (std::vector<int>{4, 3}));
}

// The facility farthest from the tour goes in first, not a tour facility (whose sentinel
// distance is the largest double).
TEST(FarthestInsertion, SelectsFarthestFreeFacility) {
    STestProject t;
    t.Add(0, 0);
    t.Add(100, 0);
    t.Add(50, 40);
    t.Add(50, 900);
    t.Add(500, 0);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    t.project.SetReportLevel(CReportLevel::kStandard);
    CInsertionOrder order(t.project);
    RunInsertion(t.project, EInsertionRule::kFarthest);
    EXPECT_EQ(order.order, (std::vector<int>{3, 4, 2}));
}

// Links of length 0 cannot be divided by: a facility that costs nothing on one ranks first,
// any other cost on one ranks last, and the run still completes.
TEST(MinimumRatioInsertion, ZeroLengthLinks) {
    STestProject t;
    t.Add(0, 0);
    t.Add(0, 0);
    t.Add(0, 50);
    t.Add(0, 0);
    t.ComputeDistances();
    t.MakeTour({0, 1});
    t.project.SetReportLevel(CReportLevel::kStandard);
    CInsertionOrder order(t.project);
    RunInsertion(t.project, EInsertionRule::kMinimumRatio);
    EXPECT_EQ(order.order, (std::vector<int>{3, 2}));
    EXPECT_EQ(t.project.GetCurrentTour()->GetCount(), 4);
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, 100);
}

// --- the penalty table

TEST(InsertionPenalties, TableOfFreeFacilitiesOnTourLinks) {
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(30, 0, "B");
    t.Add(30, 40, "C");
    t.Add(0, 40, "D");
    t.Add(15, 0, "E");
    t.ComputeDistances();
    t.MakeTour({0, 1, 2});
    const SInsertionPenaltyTable table = ComputeInsertionPenalties(t.project);
    ASSERT_EQ(table.links.size(), 3u);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].facility->label, "D");
    EXPECT_DOUBLE_EQ(table.rows[1].minimum, 0);
    const auto grid = FormatInsertionPenaltyGrid(table);
    const std::vector<std::vector<std::string>> expected = {
        {"", "(A-B)", "(B-C)", "(C-A)", "min"},
        {"D", "60.00", "40.00", "20.00", "20.00"},
        {"E", "0.00", "17.72", "7.72", "0.00"}};
    EXPECT_EQ(grid, expected);
    // Nothing changes.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2}));
}

} // namespace

namespace {

TEST(Insertion, RunsFromCommandLine) {
    for (const char* name : {"nearest-insertion", "farthest-insertion", "cheapest-insertion",
                             "priciest-insertion", "minimum-ratio-insertion"}) {
        const std::string command = std::string(ROVAN_CLI_PATH) +
                                    " --random 30:7 --run quad --run " + name + " >/dev/null 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << name;
    }
}

} // namespace

// --- stops and invariants over the partial tours the project builds

namespace {

class InsertionStops : public ::testing::TestWithParam<EInsertionRule> {};

void FillStopProject(SViewProject& t) {
    for (int i = 0; i < 9; ++i)
        t.AddView(100 * (i % 3) + 7 * i, 100 * (i / 3) + 3 * i);
    t.ComputeDistances();
    t.MakeTour({0, 8});
}

// The stop time passing at a continuation check takes the abort path with the message.
TEST_P(InsertionStops, TimeLimitTakesAbortPath) {
    for (int check : {1, 3, 7}) {
        SInterruptedProject t;
        FillStopProject(t);
        t.project.SetReportLevel(CReportLevel::kStandard);
        const STourSnapshot before = TakeTourSnapshot(t.project);
        t.interrupting.stopTimeAtCheck = check;
        EXPECT_THROW(RunInsertion(t.project, GetParam()), CUserException);
        ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportInsertNode}, before);
        ASSERT_EQ(t.interrupting.errors.size(), 1u);
        EXPECT_NE(t.interrupting.errors[0].find("time limit"), std::string::npos);
    }
}

// Abort while a step pauses with its display tours listed.
TEST_P(InsertionStops, AbortAtPauseTakesAbortPath) {
    for (int pause : {1, 4, 7}) {
        SInterruptedProject t;
        FillStopProject(t);
        t.project.SetReportLevel(CReportLevel::kDebug);
        const STourSnapshot before = TakeTourSnapshot(t.project);
        t.interrupting.abortAtPause = pause;
        EXPECT_THROW(RunInsertion(t.project, GetParam()), CUserException);
        ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportInsertNode}, before);
        EXPECT_EQ(t.interrupting.pauses, pause);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRules, InsertionStops, ::testing::ValuesIn(kInsertionRules),
                         RuleParamName);

struct SPartialInstance {
    const char* name;
    int count;
    int extent; // facilities drawn on a grid of extent + 1 points a side
};

class InsertionInvariant
    : public ::testing::TestWithParam<std::tuple<EInsertionRule, bool, SPartialInstance>> {};

// From the quad or hull tour every rule completes the tour: each facility once, the
// recorded length equal to the recomputed one, the delta the sum of the insertions.
TEST_P(InsertionInvariant, CompletesPartialTours) {
    const auto& [rule, hull, instance] = GetParam();
    SViewProject t;
    SetRandomSeed(static_cast<uint32_t>(instance.count + instance.extent));
    for (int i = 0; i < instance.count; ++i)
        t.AddView(static_cast<int32_t>(GetUniformInteger(0, instance.extent)),
                  static_cast<int32_t>(GetUniformInteger(0, instance.extent)));
    t.ComputeDistances();
    t.project.SetReportLevel(CReportLevel::kStandard);
    if (hull)
        t.project.OnConvexHull();
    else
        t.project.OnQuad();
    const int partial = t.project.GetCurrentTour()->GetCount();
    const double before = t.project.currentRun.distance;
    if (partial >= instance.count)
        GTEST_SKIP() << "the partial tour is complete";
    RunInsertion(t.project, rule);
    EXPECT_TRUE(t.host.errors.empty());
    const CTour& tour = *t.project.GetCurrentTour();
    EXPECT_EQ(tour.GetCount(), instance.count);
    std::vector<int> seen(static_cast<size_t>(instance.count), 0);
    for (const CNode* node : tour.ToVector())
        ++seen[static_cast<size_t>(node->index)];
    for (int i = 0; i < instance.count; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], 1);
        EXPECT_EQ(t.project.facilities[static_cast<size_t>(i)]->tourVisits, 1);
    }
    const CAlgoStat& row = t.LastRow();
    const double length = tour.Length(t.project.distances);
    EXPECT_NEAR(row.distance, length, 1e-9 * std::max(1.0, length));
    EXPECT_NEAR(row.deltaObjective, row.distance - before, 1e-9 * std::max(1.0, length));
    EXPECT_EQ(row.count, instance.count - partial);
    EXPECT_EQ(row.tourFacilityCount, instance.count);
}

const SPartialInstance kPartialInstances[] = {
    {"Random40", 40, 1000},
    {"Random300", 300, 1000},
    // Many facilities share points, so many links have length 0.
    {"SmallGrid50", 50, 4},
    {"SmallGrid120", 120, 8},
    // The partial tour is a single facility with its closing link (t0, t0).
    {"OnePoint", 6, 0},
};

INSTANTIATE_TEST_SUITE_P(PartialTours, InsertionInvariant,
                         ::testing::Combine(::testing::ValuesIn(kInsertionRules), ::testing::Bool(),
                                            ::testing::ValuesIn(kPartialInstances)),
                         [](const auto& info) {
                             return std::string(RuleName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_Hull_" : "_Quad_") +
                                    std::get<2>(info.param).name;
                         });

} // namespace
