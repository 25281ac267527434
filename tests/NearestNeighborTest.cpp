// Nearest Neighbor: tie-breaks, asymmetric rows, the statistics row, tracing and abort.
#include "ConstructionFixture.h"

namespace {

// The outer size of distances is the number of facilities; distances[i][j] is the length of the
// link from i to j, so the matrix need not be symmetric. start is a zero-based index and is also
// the first entry of tour. length includes the link that closes the tour.
struct SNearestCase {
    const char* name;
    std::vector<std::vector<double>> distances;
    int start;
    std::vector<int> tour;
    double length;
};

class NearestNeighborCases : public ::testing::TestWithParam<SNearestCase> {};

// The coordinates only give the facilities a place; the lengths come from the matrix set
// afterwards. TwoFacilities shows it: the points lie 10 apart, yet the expected length is 8, which
// is 5 from row 1 plus 3 from row 0 for the way back.
TEST_P(NearestNeighborCases, BuildsTheTour) {
    const SNearestCase& c = GetParam();
    SViewProject t;
    for (size_t i = 0; i < c.distances.size(); ++i)
        t.AddView(static_cast<int32_t>(10 * i), 10);
    t.SetDistances(c.distances);
    t.project.nearestNeighborStart = c.start;
    t.project.OnNearestNeighbor();
    EXPECT_EQ(t.TourOrder(), c.tour);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_DOUBLE_EQ(t.LastRow().distance, c.length);
    EXPECT_EQ(t.LastRow().tourFacilityCount, static_cast<int32_t>(c.distances.size()));
}

// Lengths add the links in tour order, each read from the row of the facility being left.
// AsymmetricUsesTheCurrentRow gives 1 + 2 + 4 = 7 and AsymmetricClosingLink gives 1 + 2 + 5 = 8.
// In the tie case, taking 3 from the list 3, 1, 2 moves 2 to the front, so 2 is met before 1 and
// the tour ends 3, 2, 1.
const SNearestCase kNearestCases[] = {
    {"TwoFacilities", {{0, 3}, {5, 0}}, 1, {1, 0}, 8},
    // Removing 0 moves 3 into its slot: the list reads 3, 1, 2 and 3 is met first.
    {"AllEqualTiesFollowTheListOrder",
     {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}},
     0,
     {0, 3, 2, 1},
     4},
    // From 0 the row of 0 decides (1 is nearer than 2), from 1 the row of 1, and the
    // closing link reads the row of the last facility.
    {"AsymmetricUsesTheCurrentRow", {{0, 1, 9}, {9, 0, 2}, {4, 7, 0}}, 0, {0, 1, 2}, 7},
    {"AsymmetricClosingLink", {{0, 9, 1}, {5, 0, 9}, {9, 2, 0}}, 0, {0, 2, 1}, 8},
    // A strictly smaller distance later in the list replaces an earlier one.
    {"StrictlySmallerWins",
     {{0, 5, 5, 4}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}},
     0,
     {0, 3, 2, 1},
     7},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NearestNeighborCases, ::testing::ValuesIn(kNearestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start is given as index 2, the point (0, 40). From there facility 1 is 30 away and facility
// 0 is 40 away, so 1 comes next, then 0 at 50, and the closing link adds 40, which makes 120.
TEST(NearestNeighbor, RowShowsOneBasedStart) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(30, 40);
    t.AddView(0, 40);
    t.ComputeDistances();
    t.project.nearestNeighborStart = 2;
    t.project.OnNearestNeighbor();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    ExpectRow(t.LastRow(), "Nearest Neighbor", {3, 1, 0, 0, 0});
    EXPECT_DOUBLE_EQ(t.LastRow().distance, 120);
    EXPECT_EQ(t.host.executionMessages.back(), "Executing Nearest Neighbor algorithm\n");
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
}

// With two facilities the valid indexes are 0 and 1, so 2 is the smallest one refused. The
// exception differs from the CUserException of an aborted run, and it leaves no run marked as
// active and no report call behind, not even a close.
TEST(NearestNeighbor, StartOutsideTheProjectIsAProgrammingError) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(1, 0);
    t.ComputeDistances();
    t.project.nearestNeighborStart = 2;
    EXPECT_THROW(t.project.OnNearestNeighbor(), CInvalidArgException);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_TRUE(t.host.reportCalls.empty());
}

TEST(NearestNeighbor, SummaryLevelOpensNoReportAndListsNoStepTour) {
    // Samples the length of the tour list at each update. A step tour listed during the run could
    // be gone again at the end, so looking at the list after the run would not reveal it.
    struct CTourCounter : IDocumentObserver {
        explicit CTourCounter(CRovanDoc& project) : project(project) {}
        void OnUpdate(IDocumentObserver*, EViewHint, CObject*) override {
            maxTours = std::max(maxTours, project.tours.size());
            ++updates;
        }
        CRovanDoc& project;
        size_t maxTours = 0;
        int updates = 0;
    };
    SViewProject t;
    for (int i = 0; i < 5; ++i)
        t.AddView(i * 7 % 5, i);
    t.ComputeDistances();
    CTourCounter counter(t.project);
    t.project.AddObserver(&counter);
    // One below level 3, the lowest level at which the other tests here expect the Add Node
    // report.
    t.project.SetReportLevel(2);
    t.project.OnNearestNeighbor();
    // The counter is destroyed before the project, being declared after it, so it is taken off the
    // observers while both still exist.
    t.project.RemoveObserver(&counter);
    for (const CTestHost::SReportCall& call : t.host.reportCalls)
        EXPECT_EQ(call.what, 'c'); // never shown nor refreshed
    EXPECT_LE(counter.maxTours, 1u);
    EXPECT_EQ(t.host.pauses, 0);
}

// The links are 3 from 0 to 1, 4 from 1 to 2, and 5 to close. Only the two appended links refresh
// the report at this level, so the step fields still describe the second one after the run.
TEST(NearestNeighbor, StandardLevelTracesEachLinkForTheAddNodeReport) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(3, 0);
    t.AddView(3, 4);
    t.ComputeDistances();
    t.project.OnNearestNeighbor(); // the default report level is 3
    EXPECT_EQ(t.host.reportCalls.front(), (CTestHost::SReportCall{'s', kReportAddNode}));
    EXPECT_EQ(t.host.reportCalls.back(), (CTestHost::SReportCall{'c', kReportAddNode}));
    EXPECT_EQ(std::count(t.host.reportCalls.begin(), t.host.reportCalls.end(),
                         CTestHost::SReportCall{'r', kReportAddNode}),
              2);
    // The last appended link is (1, 2): the report shows 2 and its anchor 1.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[2]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[1]);
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 4);
    EXPECT_EQ(t.host.pauses, 0);
}

// The same three points as at the standard level, but here the closing link is a step of its own.
// That makes two pauses for appended links plus one for closing, and the last step distance is 5
// instead of 4.
TEST(NearestNeighbor, DebugLevelPausesAtEveryLinkAndTheClosingLink) {
    SViewProject t;
    t.AddView(0, 0);
    t.AddView(3, 0);
    t.AddView(3, 4);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.project.OnNearestNeighbor();
    EXPECT_EQ(t.host.pauses, 3);
    // Steps shown along the way must not stay in the list; just the finished tour remains.
    EXPECT_EQ(t.project.tours.size(), 1u);
    // The closing link (2, 0) is the last shown.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[0]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[2]);
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 5);
}

// abortAfterChecks picks the abort check at which the host ends the run. Six facilities need five
// appended links, which fits the 5 of the LastCheck case.
struct SAbortCase {
    const char* name;
    int reportLevel;
    int abortAfterChecks;
};

class NearestNeighborAbort : public ::testing::TestWithParam<SAbortCase> {};

// An abort reaches the caller as CUserException, so whoever starts the algorithm has to catch it.
// The Add Node report is expected in the clean-up only from level 3 on; below that the expected
// list is empty.
TEST_P(NearestNeighborAbort, LeavesNoTourAndNoRow) {
    SViewProject t;
    for (int i = 0; i < 6; ++i)
        t.AddView(i * 13 % 7, i * 5 % 3);
    t.ComputeDistances();
    t.project.SetReportLevel(GetParam().reportLevel);
    t.host.abortAfterChecks = GetParam().abortAfterChecks;
    EXPECT_THROW(t.project.OnNearestNeighbor(), CUserException);
    ExpectAbortedRun(t.project, t.host.reportCalls,
                     GetParam().reportLevel >= 3
                         ? std::initializer_list<EProgressReport>{kReportAddNode}
                         : std::initializer_list<EProgressReport>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestNeighborAbort,
                         ::testing::Values(SAbortCase{"FirstCheck", 3, 1},
                                           SAbortCase{"LastCheck", 3, 5},
                                           SAbortCase{"Untraced", 1, 2}, SAbortCase{"Debug", 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Running out of time ends the run with the same exception and the same clean-up as an abort, but
// it also reports one error. The report level is left at its default of 3, hence the Add Node
// report in the expected list.
TEST(NearestNeighbor, TimeLimitLeavesNoPartialTour) {
    SInterruptedProject t;
    for (int i = 0; i < 6; ++i)
        t.AddView(i * 13 % 7, i * 5 % 3);
    t.ComputeDistances();
    t.interrupting.stopTimeAtCheck = 3;
    EXPECT_THROW(t.project.OnNearestNeighbor(), CUserException);
    ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportAddNode});
    EXPECT_EQ(t.interrupting.errors.size(), 1u); // the time limit message
}

} // namespace
