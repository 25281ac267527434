/*
 * Checks the text of the progress reports made from a project's current run. One parameterised
 * test fills the same facilities and run values for each kind of report and compares the caption,
 * the height and the full list of lines with that kind's row in the table. Since the run is the
 * same each time, the rows show which value a kind picks and how it rounds it. A separate test
 * then sets and clears the facilities step by step to see where a report puts "None".
 */
#include "model/ProgressReportText.h"
#include "TestHost.h"

#include <gtest/gtest.h>

// One row of the table: name becomes the test's suffix, so it must be unique and hold only letters
// and digits. lines is compared as a whole, so order, count and blank lines matter.
struct SReportCase {
    const char* name;
    EProgressReport kind;
    const char* caption;
    int height;
    std::vector<std::string> lines;
};

class ProgressReportText : public ::testing::TestWithParam<SReportCase> {};

// A project in the middle of a run: A and B set, the four fields R1 = c, R2 = d, R3 unset,
// R4 = e.
TEST_P(ProgressReportText, LinesShowTheRunValues) {
    STestProject t;
    CNode* a = t.Add(0, 0, "a");
    CNode* b = t.Add(1, 0, "b");
    CNode* c = t.Add(2, 0, "c");
    CNode* d = t.Add(3, 0, "d");
    CNode* e = t.Add(4, 0, "e");
    t.project.reportFacilityA = a;
    t.project.reportFacilityB = b;
    t.project.reportFields = {c, d, nullptr, e};
    CAlgoStat& run = t.project.currentRun;
    run.tourFacilityCount = 4;
    run.distance = 123.456;
    run.runTime = 1.5;
    // One value, two formats: the distances, penalties, gains and savings show it as 0.12, the
    // 1-tree's scalar as 0.123457.
    run.stepDistance = 0.1234567;
    run.count = 6;
    run.iterations = 17;
    // The two counts differ so that the rows can tell them apart: Two Exchange shows 3, Three
    // Exchange shows 8.
    run.exchangeCount = 3;
    run.moveCount = 8;
    // Both savings end up as "10.00": 9.999 rounds up at two decimals and 10 gets its zeros.
    run.exchangeSavings = 9.999;
    run.moveSavings = 10;
    run.lowerBound = 100;
    run.bestBound = 101;
    // Shown with three decimals in a field six wide, hence the two spaces before 1.235 in the
    // expected line.
    run.gap = 1.23456;
    const SReportCase& c0 = GetParam();
    const SProgressReportText text = GetProgressReportText(c0.kind, t.project);
    EXPECT_EQ(text.caption, c0.caption);
    EXPECT_EQ(text.height, c0.height);
    EXPECT_EQ(text.lines, c0.lines);
}

// The expected height goes with the number of lines, a blank one included: 34 for three, 52 for
// five, 72 for seven and 84 for eight.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProgressReportText,
    ::testing::Values(
        SReportCase{"TourBuild",
                    kReportTourBuild,
                    "Tour Build Report",
                    34,
                    {"# Facilities on Tour = 4", "Tour Distance = 123.46", "Run Time = 1.50"}},
        SReportCase{"AddNode",
                    kReportAddNode,
                    "Add Node Report",
                    52,
                    {"# Tour Facilities = 4", "Append Facility = a", "Anchor Facility = b",
                     "Append Distance = 0.12", "Total Distance = 123.46"}},
        SReportCase{"InsertNode",
                    kReportInsertNode,
                    "Insert Node Report",
                    52,
                    {"Number of Insertions = 6", "Insertion Facility = a",
                     "Insertion Link = (b - c)", "Insertion Penalty = 0.12",
                     "Total Distance = 123.46"}},
        SReportCase{"RemoveNode",
                    kReportRemoveNode,
                    "Remove Node Report",
                    52,
                    {"Number of Removals = 6", "Removal Facility = a", "Removal Link = (b - c)",
                     "Removal Gain = 0.12", "Total Distance = 123.46"}},
        SReportCase{"TwoExchange",
                    kReportTwoExchange,
                    "Two Exchange Report",
                    72,
                    {"Number of Exchanges = 3", "Exchange Link 1 = (a - b)",
                     "Exchange Link 2 = (c - d)", "", "Exchange Savings = 0.12",
                     "Total Savings = 10.00", "Total Distance = 123.46"}},
        // R3 unset: its whole pair shows "None" though R4 is set.
        SReportCase{"ThreeExchange",
                    kReportThreeExchange,
                    "Three Exchange Report",
                    72,
                    {"Number of Exchanges = 8", "Exchange Link 1 = (a - b)",
                     "Exchange Link 2 = (c - d)", "Exchange Link 3 = (None - None)",
                     "Exchange Savings = 0.12", "Total Savings = 10.00",
                     "Total Distance = 123.46"}},
        SReportCase{"OneTree",
                    kReportOneTreeBound,
                    "One-Tree Build Report",
                    84,
                    {"Number Iterations = 17", "Number Ascent Iterations = 6", "Scalar = 0.123457",
                     "Lower Bound = 100.00", "Best Bound = 101.00", "Total Distance = 123.46",
                     "Relative Gap =  1.235", "Run Time = 1.50"}}),
    [](const ::testing::TestParamInfo<SReportCase>& info) { return std::string(info.param.name); });

TEST(ProgressReportTextPairs, UnsetFacilitiesShowNone) {
    STestProject t;
    CNode* a = t.Add(0, 0, "a");
    // Nothing set: every facility place shows "None".
    auto lines = GetProgressReportText(kReportTwoExchange, t.project).lines;
    EXPECT_EQ(lines[1], "Exchange Link 1 = (None - None)");
    EXPECT_EQ(lines[2], "Exchange Link 2 = (None - None)");
    EXPECT_EQ(GetProgressReportText(kReportAddNode, t.project).lines[1], "Append Facility = None");
    // Second of a pair unset while the first is set: only its place shows "None".
    t.project.reportFacilityA = a;
    lines = GetProgressReportText(kReportTwoExchange, t.project).lines;
    EXPECT_EQ(lines[1], "Exchange Link 1 = (a - None)");
    // First unset, second set: "None" in both places.
    t.project.reportFacilityA = nullptr;
    t.project.reportFacilityB = a;
    lines = GetProgressReportText(kReportTwoExchange, t.project).lines;
    EXPECT_EQ(lines[1], "Exchange Link 1 = (None - None)");
}
