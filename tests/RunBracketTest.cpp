// The run bracket, RecordRun's penalty and gap, the tour check, Evaluate, Abort and the log.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "model/ListedStepTour.h"
#include "model/baselib/BaseMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Drives the bookkeeping around an algorithm run on a square of four facilities whose tour length
// is known. Some tests set the fields of the current run and call RecordRun through Record, to pin
// down penalty, gap, best values and log text. Others pass a body to RunAlgorithm and let it
// finish, be stopped or throw, then check that a finished run leaves one row, and a failed one
// neither row nor running state. The host collects messages and report calls, so it shows what the
// user would have seen.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A square of side 25: the tour 0-1-2-3 has length 100.
        t.Add(0, 0);
        t.Add(25, 0);
        t.Add(25, 25);
        t.Add(0, 25);
        t.ComputeDistances();
    }
    // Records a run whose current tour has the given length and count.
    const CAlgoStat& Record(double distance, int count, double lowerBound = 0) {
        // The tour has to come first, because making it sets the current run's distance; the
        // values given by the caller must be written after that to survive.
        if (!t.project.HasTour())
            t.MakeTour({0, 1, 2, 3});
        t.project.currentRun.distance = distance;
        t.project.currentRun.tourFacilityCount = count;
        t.project.currentRun.lowerBound = lowerBound;
        t.project.RecordRun();
        // The list holds pointers to rows, so a returned reference stays valid when later calls
        // add more rows.
        return *t.project.algoStats.back();
    }
    STestProject t;
};

TEST_F(RunTest, PenaltyAgainstTheBestCompleteTour) {
    EXPECT_EQ(Record(100, 4).penalty, 0.0);
    EXPECT_EQ(Record(100, 4).bestDistance, 100.0);
    // The penalty is the excess over the best complete tour in percent of that best: (110 - 100) /
    // 100 = 10.
    EXPECT_NEAR(Record(110, 4).penalty, 10.0, 1e-12);
    // The new best is taken over before the penalty is worked out, so a shorter tour gets 0 and
    // not a negative penalty.
    const CAlgoStat& shorter = Record(90, 4);
    EXPECT_EQ(shorter.bestDistance, 90.0);
    EXPECT_EQ(shorter.penalty, 0.0);
    EXPECT_EQ(shorter.number, 4);
    // An incomplete tour keeps the previous penalty and does not become the best.
    t.project.currentRun.penalty = 5.5;
    // At 50 this is shorter than the best, 90, but it has only three of the four facilities.
    const CAlgoStat& partial = Record(50, 3);
    EXPECT_EQ(partial.penalty, 5.5);
    EXPECT_EQ(partial.bestDistance, 90.0);
}

// The initial best distance is what the notes and the table show before any complete
// tour; a tour longer than it is still the first best, not a penalty against it.
TEST_F(RunTest, ATourLongerThanTheInitialBestDistanceBecomesTheBest) {
    const CAlgoStat& partial = Record(5e10, 3);
    EXPECT_EQ(partial.bestDistance, 9999999999.99);
    EXPECT_EQ(partial.penalty, 0.0);
    // Measured against the initial value of nearly 1e10, this tour would show a penalty of about
    // 100 percent.
    const CAlgoStat& first = Record(2e10, 4);
    EXPECT_EQ(first.bestDistance, 2e10);
    EXPECT_EQ(first.penalty, 0.0);
    // The reference is now the first complete tour: (3e10 - 2e10) / 2e10 = 50 percent.
    EXPECT_NEAR(Record(3e10, 4).penalty, 50.0, 1e-12);
    // A project opened afresh has no best again.
    t.project.InitializeParameters(false);
    EXPECT_EQ(t.project.currentRun.bestDistance, 9999999999.99);
    EXPECT_EQ(Record(4e10, 4).penalty, 0.0);
    EXPECT_EQ(t.project.currentRun.bestDistance, 4e10);
}

TEST_F(RunTest, GapAgainstTheBestBound) {
    // The gap is taken in percent of the tour length, not of the bound: (100 - 80) / 100 = 20.
    // Dividing by the bound would give 25.
    EXPECT_NEAR(Record(100, 4, 80).gap, 20.0, 1e-12);
    EXPECT_EQ(Record(100, 4, 0).bestBound, 80.0) << "the best bound carries over";
    // The best bound is cleared by hand because recording a run with a bound of 0 does not lower
    // it.
    t.project.currentRun.bestBound = 0;
    EXPECT_EQ(Record(100, 4, 0).gap, 100.0);
    t.project.DeleteAllTours();
    t.project.currentRun.distance = 0;
    // RecordRun is called directly, since Record would make a new tour. Without a tour the gap is
    // 100 even at distance 0, whereas a real tour of length 0 has a gap of 0.
    t.project.RecordRun();
    EXPECT_EQ(t.project.algoStats.back()->gap, 100.0);
}

TEST_F(RunTest, ZeroLengthToursGiveFinitePenaltyAndGap) {
    const CAlgoStat& first = Record(0, 4);
    EXPECT_EQ(first.penalty, 0.0);
    EXPECT_EQ(first.gap, 0.0);
    const CAlgoStat& second = Record(0, 4);
    EXPECT_TRUE(std::isfinite(second.penalty));
    EXPECT_TRUE(std::isfinite(second.gap));
    // The best distance is 0 here, so a plain percentage would divide by zero. The test asks only
    // for a finite penalty; the gap is well defined as (10 - 0) / 10.
    const CAlgoStat& longer = Record(10, 4);
    EXPECT_TRUE(std::isfinite(longer.penalty));
    EXPECT_EQ(longer.gap, 100.0);
}

TEST_F(RunTest, CheckTourFindsMarkAndLengthMismatches) {
    struct {
        const char* name;
        std::function<void(STestProject&)> spoil;
        const char* message;
    } cases[] = {
        {"unmarked", [](STestProject& s) { s.project.facilities[1]->tourVisits = 0; },
         "Computed number of times on tour 1 different from recorded number 0 for facility 2"},
        {"twice",
         [](STestProject& s) { s.project.GetCurrentTour()->Append(s.project.facilities[2], false); },
         "Computed number of times on tour 2 different from recorded number 1 for facility 3"},
        {"marked off tour",
         [](STestProject& s) { s.project.GetCurrentTour()->Remove(s.project.facilities[3], false); },
         "Computed number of times on tour 0 different from recorded number 1 for facility 4"},
        {"length", [](STestProject& s) { s.project.currentRun.distance = 99.0; },
         "Computed tour length 100.00 different from recorded length 99.00"},
    };
    for (const auto& c : cases) {
        // The host is shared by all cases, so its messages are emptied to let each case count its
        // own.
        t.host.errors.clear();
        // A fresh tour also restores the marks and the recorded length that the previous case
        // spoiled. The check that follows proves this, so the later exception can come only from
        // the change made by the case.
        t.MakeTour({0, 1, 2, 3});
        EXPECT_NO_THROW(t.project.CheckTour()) << c.name;
        c.spoil(t);
        EXPECT_THROW(t.project.CheckTour(), CUserException) << c.name;
        ASSERT_EQ(t.host.errors.size(), 1u) << c.name;
        // Removing or repeating a facility changes the length too, but the message is about the
        // visits: marks are compared before lengths. Facilities are numbered from one, so index 1
        // appears as facility 2.
        EXPECT_EQ(t.host.errors[0], c.message) << c.name;
    }
}

TEST_F(RunTest, EvaluateRecordsARowAndReportsTheTour) {
    t.MakeTour({0, 1, 2, 3});
    t.project.currentRun.distance = 0; // Evaluate recomputes the length first
    t.project.OnEvaluate();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats[0];
    EXPECT_EQ(row.name, "Evaluate");
    EXPECT_EQ(row.distance, 100.0);
    // A status of 1 marks a completed run; the failing runs in the tests below leave -1.
    EXPECT_EQ(row.runStatus, 1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_EQ(t.host.executionMessages, (std::vector<std::string>{"Executing Evaluate algorithm\n"}));
    EXPECT_EQ(t.host.informations,
              (std::vector<std::string>{"Tour Length = 100.00\r\nNumber of facilities on tour = 4\r\n\r\n"}));
}

TEST_F(RunTest, EvaluateOfAnInconsistentTourRecordsNothing) {
    t.MakeTour({0, 1, 2, 3});
    // Facility 0 is still on the tour but no longer marked, so the tour check fails before a row
    // can be added.
    t.project.facilities[0]->tourVisits = 0;
    EXPECT_THROW(t.project.OnEvaluate(), CUserException);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

TEST_F(RunTest, LogRecordHasTheFiveLines) {
    const CTempFolder folder;
    const std::string log = folder.File("record.log");
    t.host.OpenOutputLog(log);
    // Record sets only distance, count and bound. The other logged fields are filled in here with
    // distinct values, so that two swapped columns would show.
    t.project.currentRun.name = "Nearest Neighbor";
    t.project.currentRun.iterations = 7;
    t.project.currentRun.count = 3;
    t.project.currentRun.parameter = 1;
    t.project.currentRun.seed = 12345;
    t.project.currentRun.runTime = 0.25;
    t.project.currentRun.deltaObjective = -1.5;
    Record(100, 4, 80);
    const std::string expected =
        "Algo. No. =         1   Algorithm = Nearest Neighbor                                               \n"
        "Distance  =    100.00   Best Distance =    100.00   Penalty (%) =   0.00\n"
        "Low Bound =     80.00   Best Bound    =     80.00   Gap (%)     =  20.00\n"
        "Run Time  =      0.25   Replications  =         7   Count      =      3\n"
        "Delta Obj =     -1.50   Parameter     =         1   Seed       =  12345\n\n"
        "\n";
    // The heading belongs to the file, not to the record, and is cut off before the comparison.
    // The text is compared exactly, so any change of field width or blank lines fails here.
    EXPECT_EQ(LogTextAfterHeading(ReadFileText(log)), expected);
}

TEST_F(RunTest, NothingIsLoggedBelowTheStandardLevelOrWithoutALog) {
    Record(100, 4); // no log: no file error either
    EXPECT_TRUE(t.host.errors.empty());
    const CTempFolder folder;
    const std::string log = folder.File("quiet.log");
    t.host.OpenOutputLog(log);
    t.project.SetReportLevel(2);
    Record(100, 4);
    // The row is recorded, but at level 2 the file must hold its heading and nothing more.
    EXPECT_EQ(ReadFileText(log), kOutputLogHeading);
}

// A run body that checks for continuation `checks` times, then finishes with the tour.
void RunLoop(STestProject& t, int checks) {
    // The tour is made before the first check, so a run stopped at any check has a tour and marks
    // that must be cleared away. With no checks the body simply finishes.
    t.project.RunAlgorithm("Nearest Neighbor", {kReportAddNode}, [&](CRunContext&) -> SRunResult {
        t.MakeTour({0, 1, 2, 3});
        for (int i = 0; i < checks; ++i)
            t.project.CheckAlgorithmContinuation();
        return {};
    });
}

TEST_F(RunTest, FinishedRunRecordsItsRowAndClosesItsReport) {
    RunLoop(t, 2);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.algoStats[0]->name, "Nearest Neighbor");
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.IsAbortEnabled());
    using R = CTestHost::SReportCall;
    // The report is opened once and closed once, in that order.
    EXPECT_EQ(t.host.reportCalls, (std::vector<R>{{'s', kReportAddNode}, {'c', kReportAddNode}}));
    EXPECT_EQ(t.host.executionMessages.back(), "Executing Nearest Neighbor algorithm\n");
}

TEST_F(RunTest, AbortTakesTheAbortPath) {
    // Three is well below the ten checks of the body, so the run ends midway; a count of exactly 3
    // afterwards shows that no check follows the one that stopped it.
    t.host.abortAfterChecks = 3;
    EXPECT_THROW(RunLoop(t, 10), CUserException);
    EXPECT_EQ(t.host.continuationChecks, 3);
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    // Deleting the tour is not enough: marks left on the facilities would disagree with the next
    // tour.
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 0);
    EXPECT_EQ(t.host.errors, (std::vector<std::string>{kAlgorithmAbortedMessage}));
    EXPECT_EQ(t.host.reportCalls.back().what, 'c');
}

TEST_F(RunTest, StopTimeEndsTheRunWithAMessage) {
    EXPECT_THROW(t.project.RunAlgorithm("Sweep", {},
                                        [&](CRunContext&) -> SRunResult {
                                            t.MakeTour({0, 1, 2, 3});
                                            // A stop time of -1 has already passed, so the next
                                            // check ends the run without any waiting. It is set
                                            // inside the body so that the start of the run cannot
                                            // replace it.
                                            t.project.SetStopTime(-1.0);
                                            t.project.CheckAlgorithmContinuation();
                                            return {};
                                        }),
                 CUserException);
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.algoStats.empty());
    ASSERT_EQ(t.host.errors.size(), 1u);
    // The message names the configured limit of 30 seconds, not the stop time forced above.
    EXPECT_NE(t.host.errors[0].find("time limit of 30.00 seconds"), std::string::npos);
}

TEST_F(RunTest, OutOfMemoryEndsTheRunAsAUserException) {
    EXPECT_THROW(t.project.RunAlgorithm("Nearest Neighbor", {kReportAddNode},
                                        [&](CRunContext&) -> SRunResult {
                                            t.MakeTour({0, 1, 2, 3});
                                            // The allocation failure is turned into a
                                            // CUserException with its own message, so callers
                                            // handle it like any other ended run.
                                            throw std::bad_alloc();
                                        }),
                 CUserException);
    EXPECT_EQ(t.host.errors, (std::vector<std::string>{kNotEnoughMemoryMessage}));
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_EQ(t.host.reportCalls.back().what, 'c');
}

TEST_F(RunTest, InternalErrorLeavesNoHalfBuiltTour) {
    EXPECT_THROW(t.project.RunAlgorithm("Nearest Neighbor", {kReportAddNode},
                                        [&](CRunContext&) -> SRunResult {
                                            t.MakeTour({0, 1});
                                            // Unlike a failed allocation, this exception leaves
                                            // RunAlgorithm with its own type. The cleanup has to
                                            // happen all the same, here with two of the four
                                            // facilities already on the tour.
                                            throw CInvalidArgException("test");
                                        }),
                 CInvalidArgException);
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_EQ(t.host.reportCalls.back().what, 'c');
}

TEST_F(RunTest, LogThatCannotBeWrittenTakesTheFileErrorPath) {
    const CTempFolder folder;
    const std::string log = folder.File("vanished.log");
    t.host.OpenOutputLog(log);
    // Removing the file after it was opened as the log makes the write at the end of the run fail,
    // when the body has already succeeded. The row must not remain in that case either.
    std::remove(log.c_str());
    EXPECT_THROW(RunLoop(t, 1), CUserException);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_TRUE(t.project.algoStats.empty());
    ASSERT_EQ(t.host.errors.size(), 1u);
    // Searching backwards from position 0 tests for a prefix; the rest of the message is the
    // reason, which depends on the platform.
    EXPECT_EQ(t.host.errors[0].rfind("Cannot use file " + log + ": ", 0), 0u) << t.host.errors[0];
}

// A step tour is lent to the tour list while it is shown and comes back to its owner,
// without touching the marks; when the list is emptied meanwhile (an Abort at the step's
// pause) the owner stays empty.
TEST_F(RunTest, StepToursAreLentToTheListAndComeBack) {
    for (const bool deletedWhileListed : {false, true}) {
        SCOPED_TRACE(deletedWhileListed ? "deleted while listed" : "shown and returned");
        // This replaces the tour left by the first pass, and leaves facility 1 marked once and
        // facility 2 unmarked. Both are on the step tour, so a change to either mark would be
        // noticed.
        t.MakeTour({0, 1});
        auto step = std::make_unique<CTour>();
        step->Append(t.project.facilities[1], false);
        step->Append(t.project.facilities[2], false);
        step->color = CPRGB::FromPaletteIndex(10);
        // The raw pointer identifies the tour object while ownership moves: the same object, not a
        // copy, must be listed and handed back.
        const CTour* shown = step.get();
        {
            // The inner block sets the lifetime of the loan: the constructor puts the tour at the
            // end of the list, and leaving the block returns it.
            CListedStepTour listed(t.project, step);
            ASSERT_EQ(t.project.tours.size(), 2u);
            EXPECT_EQ(t.project.tours.back().get(), shown);
            EXPECT_EQ(t.project.facilities[2]->tourVisits, 0);
            if (deletedWhileListed)
                t.project.DeleteAllTours();
        }
        if (deletedWhileListed) {
            // The listed tour was destroyed with the list, so the owner must be empty and not hold
            // a dangling pointer.
            EXPECT_EQ(step, nullptr);
            EXPECT_FALSE(t.project.HasTour());
            continue;
        }
        EXPECT_EQ(t.project.tours.size(), 1u);
        ASSERT_EQ(step.get(), shown);
        EXPECT_EQ(step->color.GetPaletteIndex(), 10);
        EXPECT_EQ(t.project.facilities[1]->tourVisits, 1);
        EXPECT_EQ(t.project.facilities[2]->tourVisits, 0);
    }
}

} // namespace
