// The manual build's steps as the graph view triggers them on clicks.
#include "TestHost.h"
#include "model/baselib/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// What the graph view does on a left-button release on a facility during a manual build.
void Click(CRovanDoc& p, CNode* node) {
    if (p.reportFields[0] == nullptr) {
        p.reportFields[0] = p.reportFacilityA = p.reportFacilityB = node;
        p.StartManualTour();
    } else if (node == p.reportFacilityA) {
        p.RemoveLastManualFacility();
    } else if (node->tourVisits <= 0) {
        p.reportFacilityB = p.reportFacilityA;
        p.reportFacilityA = node;
        p.AppendManualFacility();
    } else if (node == p.reportFields[0]) {
        p.reportFacilityB = p.reportFacilityA;
        p.reportFacilityA = node;
        p.FinishManualTour();
    }
}

// Facilities A(0,0), B(300,0), C(300,400), D(0,400); clicks are letters, '!' is Escape.
struct SManualCase {
    const char* name;
    const char* clicks;
    bool finished;
    const char* tour; // facilities of the tour afterwards ("" for none)
    double distance;  // recorded length afterwards
    int links;        // currentRun.tourFacilityCount afterwards
    const char* last; // reportFacilityA afterwards ("" for none)
};

const SManualCase kCases[] = {
    {"ClickFirstCloses", "ABCA", true, "ABC", 1200, 3, "A"},
    {"EscapeCloses", "ABC!", true, "ABC", 1200, 3, "A"},
    {"TakeBackLast", "ABB", false, "A", 0, 0, "A"},
    {"TakeBackThenGoOn", "ABBDA", true, "AD", 800, 2, "A"},
    {"TakeBackTwice", "ABCCB", false, "A", 0, 0, "A"},
    {"TakeBackOnlyFacility", "AA", false, "", 0, 0, ""},
    {"NewTourAfterTakingBackFirst", "AACBC", true, "CB", 800, 2, "C"},
    {"MiddleFacilityIgnored", "ABCB!", true, "ABC", 1200, 3, "A"},
    {"SingleFacilityClosed", "A!", true, "A", 0, 1, "A"},
    {"EscapeBeforeFirstEndsBuild", "!", true, "", 0, 0, ""},
};

class ManualBuild : public ::testing::TestWithParam<std::tuple<SManualCase, int>> {};

TEST_P(ManualBuild, StepsBuildTheClickedTour) {
    const auto& [c, level] = GetParam();
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(300, 0, "B");
    t.Add(300, 400, "C");
    t.Add(0, 400, "D");
    t.ComputeDistances();
    t.project.SetReportLevel(level);
    // Facility fields left over from an earlier run do not disturb a new build.
    t.project.reportFields[0] = t.project.reportFacilityA = t.project.facilities[3];
    t.project.OnManualBuild();
    EXPECT_TRUE(t.project.IsAlgorithmRunning());
    EXPECT_TRUE(t.project.isBuildingManually);
    for (const char* key = c.clicks; *key != '\0'; ++key) {
        if (*key == '!')
            t.project.FinishManualTour();
        else
            Click(t.project, t.project.FindFacility(std::string(1, *key)));
    }
    EXPECT_EQ(t.project.IsAlgorithmRunning(), !c.finished);
    EXPECT_EQ(t.project.isBuildingManually, !c.finished);
    std::string tour;
    for (int i : t.TourOrder())
        tour += t.project.facilities[static_cast<size_t>(i)]->label;
    EXPECT_EQ(tour, c.tour);
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, c.distance);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, c.links);
    EXPECT_EQ(t.project.reportFacilityA ? t.project.reportFacilityA->label : "", c.last);
    EXPECT_LE(t.project.tours.size(), 1u);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, c.tour == std::string()
                                        ? 0
                                        : (tour.find(node->label) != std::string::npos ? 1 : 0));
    const bool recorded = c.finished && c.tour[0] != '\0';
    ASSERT_EQ(t.project.algoStats.size(), recorded ? 1u : 0u);
    if (recorded) {
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_EQ(row.name, "Manual Build");
        EXPECT_DOUBLE_EQ(row.distance, c.distance);
        EXPECT_EQ(row.iterations, 1);
        EXPECT_EQ(row.count, 0);
        EXPECT_EQ(row.lowerBound, 0);
        EXPECT_EQ(row.deltaObjective, 0);
        EXPECT_GE(row.runTime, 0);
        EXPECT_LT(row.runTime, 60);
        EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    }
    if (level >= CReportLevel::kStandard && c.finished) {
        using R = CTestHost::SReportCall;
        EXPECT_EQ(t.host.reportCalls.front(), (R{'s', kReportAddNode}));
        EXPECT_EQ(t.host.reportCalls.back(), (R{'c', kReportAddNode}));
    }
    if (level < CReportLevel::kDetailed) {
        EXPECT_EQ(t.host.pauses, 0);
    } else if (c.clicks[0] != '!') {
        EXPECT_GT(t.host.pauses, 0);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SManualCase, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "_Level" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Clicks, ManualBuild,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(CReportLevel::kSummary,
                                                              CReportLevel::kStandard,
                                                              CReportLevel::kDebug)),
                         CaseName);

// The Abort command between two clicks ends the build without a tour or a row.
TEST(ManualBuildAbort, AbortCommandEndsBuild) {
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(300, 0, "B");
    t.Add(300, 400, "C");
    t.ComputeDistances();
    t.project.OnManualBuild();
    Click(t.project, t.project.facilities[0]);
    Click(t.project, t.project.facilities[1]);
    t.project.OnAbort();
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.isBuildingManually);
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

// The report level stays editable between clicks: the Add Node report opened at the start
// is closed at the finish even when the level has been lowered since.
TEST(ManualBuildReport, OpenedReportClosedAfterLevelLowered) {
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(300, 0, "B");
    t.Add(300, 400, "C");
    t.ComputeDistances();
    t.project.SetReportLevel(CReportLevel::kStandard);
    t.project.OnManualBuild();
    Click(t.project, t.project.facilities[0]);
    Click(t.project, t.project.facilities[1]);
    t.project.SetReportLevel(CReportLevel::kSummary);
    t.project.FinishManualTour();
    EXPECT_FALSE(t.project.isBuildingManually);
    using R = CTestHost::SReportCall;
    ASSERT_FALSE(t.host.reportCalls.empty());
    EXPECT_EQ(t.host.reportCalls.back(), (R{'c', kReportAddNode}));
}

// A host whose user presses Abort while a step pauses.
class CAbortAtPauseHost : public CTestHost {
public:
    void PauseAlgorithm() override {
        CTestHost::PauseAlgorithm();
        if (pauses == abortAtPause)
            GetCurrentProject()->OnAbort();
    }
    int abortAtPause = 0;
};

TEST(ManualBuildAbort, AbortDuringPauseOfEachStep) {
    // Pauses at the detailed level: start A (1), append B (2), take back B (3), append C
    // (4), close (5).
    for (int pause = 1; pause <= 5; ++pause) {
        STestProject t;
        t.Add(0, 0, "A");
        t.Add(300, 0, "B");
        t.Add(300, 400, "C");
        t.ComputeDistances();
        CAbortAtPauseHost host;
        host.SetDocument(&t.project);
        host.abortAtPause = pause;
        t.project.SetReportLevel(CReportLevel::kDetailed);
        t.project.OnManualBuild();
        try {
            for (char key : std::string("ABBCA"))
                Click(t.project, t.project.FindFacility(std::string(1, key)));
            ADD_FAILURE() << "no abort at pause " << pause;
        } catch (const CUserException&) {
        }
        EXPECT_EQ(host.pauses, pause);
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
        EXPECT_FALSE(t.project.isBuildingManually);
        EXPECT_FALSE(t.project.HasTour()) << "pause " << pause;
        EXPECT_TRUE(t.project.algoStats.empty());
        EXPECT_EQ(t.project.currentRun.runStatus, -1);
        for (const CNode* node : t.project.facilities)
            EXPECT_EQ(node->tourVisits, 0);
    }
}

// A build that is stopped puts back the tour from before it: the Abort command between
// clicks or at a pause of a step, and Escape before any facility is on the manual tour.
TEST(ManualBuildAbort, StoppedBuildPutsBackTheTourFromBeforeIt) {
    struct {
        const char* name;
        const char* clicks; // '!' is Escape
        int abortAtPause;   // -1: the Abort command after the clicks, 0: no abort
    } cases[] = {
        {"AbortBetweenClicks", "AB", -1},
        {"AbortAtTheStartPause", "A", 1},
        {"AbortAtAnAppendPause", "ABC", 3},
        {"EscapeBeforeTheFirstFacility", "!", 0},
        {"EscapeAfterTakingBackTheOnlyFacility", "AA!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STestProject t;
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{300, 0}, std::pair{300, 400}, std::pair{0, 400}})
            t.Add(x, y, std::string(1, static_cast<char>('A' + t.project.GetFacilityCount())));
        t.ComputeDistances();
        t.MakeTour({0, 2, 1, 3});
        CAbortAtPauseHost host;
        host.SetDocument(&t.project);
        host.abortAtPause = c.abortAtPause;
        t.project.SetReportLevel(c.abortAtPause > 0 ? CReportLevel::kDetailed
                                                    : CReportLevel::kSummary);
        const STourSnapshot before = TakeTourSnapshot(t.project);
        t.project.OnManualBuild();
        try {
            for (char key : std::string(c.clicks))
                if (key == '!')
                    t.project.FinishManualTour();
                else
                    Click(t.project, t.project.FindFacility(std::string(1, key)));
        } catch (const CUserException&) {
        }
        if (c.abortAtPause < 0)
            t.project.OnAbort();
        EXPECT_EQ(TakeTourSnapshot(t.project), before);
        EXPECT_TRUE(t.project.algoStats.empty());
        EXPECT_EQ(t.project.currentRun.runStatus, -1);
        EXPECT_FALSE(t.project.IsAlgorithmRunning());
        EXPECT_FALSE(t.project.isBuildingManually);
    }
}

} // namespace

namespace {

// At the standard level the build writes its header to the output log when it starts and
// its run record when it finishes.
TEST(ManualBuildLog, HeaderAtStartRecordAtFinish) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / "rovan_manual_build.log";
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(300, 0, "B");
    t.ComputeDistances();
    t.host.OpenOutputLog(log.string());
    t.project.OnManualBuild();
    auto text = [&] {
        std::ifstream in(log);
        std::stringstream content;
        content << in.rdbuf();
        return LogTextAfterHeading(content.str());
    };
    EXPECT_EQ(text(), "\n\nManual Build\n\n");
    Click(t.project, t.project.facilities[0]);
    Click(t.project, t.project.facilities[1]);
    t.project.FinishManualTour();
    EXPECT_NE(text().find("Algorithm = Manual Build"), std::string::npos);
    EXPECT_NE(text().find("Distance  =    600.00"), std::string::npos);
    t.host.CloseOutputLog();
    std::filesystem::remove(log);
}

} // namespace

// The status bar's clock counts from the run's start: a build starts its own, not the one an
// earlier run left behind, and its recorded time is the build's.
TEST(ManualBuildClock, BuildStartsTheRunClock) {
    STestProject t;
    t.Add(0, 0, "A");
    t.Add(300, 0, "B");
    t.ComputeDistances();
    t.project.OnNearestNeighbor();
    const double earlierStart = t.project.GetRunStartSeconds();
    while (GetClockSeconds() <= earlierStart + 0.01) {
    }
    const double beforeBuild = GetClockSeconds();
    t.project.OnManualBuild();
    EXPECT_GE(t.project.GetRunStartSeconds(), beforeBuild);
    Click(t.project, t.project.facilities[0]);
    Click(t.project, t.project.facilities[1]);
    Click(t.project, t.project.facilities[0]);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_LE(t.project.currentRun.runTime, GetClockSeconds() - beforeBuild);
}
