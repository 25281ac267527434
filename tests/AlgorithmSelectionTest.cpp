// The selection sheet's model: pages, their validation ranges and storing the values.
#include "runs/AlgorithmSelection.h"
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// A project of six facilities "F1".."F6" with a current tour of `links` facilities.
struct SSelectionProject : STestProject {
    // Facility i stands at x = 100 * i with y alternating between 0 and 50, so "F4" has index 3
    // and lies at (300, 50). The tour visits the first `links` facilities in index order: links =
    // 4 gives F1 to F4 and leaves F5 and F6 outside it.
    explicit SSelectionProject(int links = 6) {
        for (int i = 0; i < 6; ++i)
            Add(100 * i, 50 * (i % 2), "F" + std::to_string(i + 1));
        ComputeDistances();
        std::vector<int> order;
        for (int i = 0; i < links; ++i)
            order.push_back(i);
        // With links = 0 the project has no current tour at all, which is a case of its own for
        // the page list.
        if (links > 0)
            MakeTour(order);
        // Clears the flag after the setup, so that a later IsModified() tells only what the test
        // itself did, such as ApplySelectionPage storing a value.
        project.SetModifiedFlag(false);
    }
};

// One edit to a page and the failure it should give. The edit works on values just loaded from the
// project, so a case differs from a valid page only in the fields it sets. The message and beep
// are compared only when control is not 0.
struct SValidationCase {
    const char* name;
    ESelectionPage page;
    std::function<void(SSelectionValues&)> edit;
    int control; // 0 when the page is valid
    const char* message;
    // True in the table only for an unknown facility label; the range failures expect no beep.
    bool beep;
};

class SelectionValidation : public ::testing::TestWithParam<SValidationCase> {};

// Loads the page, checks that the untouched values pass, applies the edit and validates again. The
// first check ties a later failure to the edit and not to the defaults.
TEST_P(SelectionValidation, ChecksRangesAndLabels) {
    const SValidationCase& c = GetParam();
    SSelectionProject t;
    SSelectionValues values = LoadSelectionPage(t.project, c.page, t.project.GetTimeLimit());
    ASSERT_FALSE(ValidateSelectionPage(t.project, c.page, values)) << "defaults must be valid";
    c.edit(values);
    const auto failure = ValidateSelectionPage(t.project, c.page, values);
    // A valid page must leave here, because the comparisons below read through `failure`, which is
    // then empty.
    if (c.control == 0) {
        // The streamed message is evaluated only when the expectation fails, and then `failure`
        // does hold a value.
        EXPECT_FALSE(failure) << failure->message;
        return;
    }
    // ASSERT ends the test on an empty result before the lines below dereference it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->controlId, c.control);
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(failure->beep, c.beep);
}

using namespace SelectionControl;
using P = ESelectionPage;
// The text for the Band and Sweep pages. The One-Tree page allows up to 360000 and so has its own
// text in the table.
const char* const kTimeRange = "Enter a number between 1 and 32767.";

// Many cases stand in pairs around a limit, such as angle 359 accepted and 360 refused. The chain
// length's upper limit follows from the tour: six links less three gives 3, so 3 passes and 4
// fails. A fixture with another tour length would need other numbers here.
const SValidationCase kValidationCases[] = {
    {"UnknownStartLabel", P::kNearestNeighbor, [](auto& v) { v.facilityLabel = "F9"; },
     kStartingFacility, kExistingLabelMessage, true},
    {"KnownStartLabel", P::kNearestNeighbor, [](auto& v) { v.facilityLabel = "F6"; }, 0, "", false},
    {"UnknownBaseLabel", P::kSavings, [](auto& v) { v.facilityLabel = ""; }, kBaseFacility,
     kExistingLabelMessage, true},
    {"SweepAngle359", P::kSweep, [](auto& v) { v.startingAngle = 359; }, 0, "", false},
    {"SweepAngle360", P::kSweep, [](auto& v) { v.startingAngle = 360; }, kStartingAngle,
     "Enter an integer between 0 and 359.", false},
    {"SweepAngleNegative", P::kSweep, [](auto& v) { v.startingAngle = -1; }, kStartingAngle,
     "Enter an integer between 0 and 359.", false},
    {"TimeLimitBelowOne", P::kBand, [](auto& v) { v.timeLimit = 0.5; }, kTimeLimit, kTimeRange,
     false},
    {"TimeLimitAbovePageRange", P::kSweep, [](auto& v) { v.timeLimit = 32767.5; }, kTimeLimit,
     kTimeRange, false},
    {"TimeLimitFirstOfTwoFailures", P::kSweep,
     [](auto& v) {
         // Both fields are out of range, and the expected failure is the time limit. This fixes
         // the order of the checks, since only the first failure is reported.
         v.timeLimit = 0;
         v.startingAngle = 400;
     },
     kTimeLimit, kTimeRange, false},
    {"OneTreeTimeLimitLarge", P::kOneTree, [](auto& v) { v.timeLimit = 360000; }, 0, "", false},
    {"OneTreeTimeLimitTooLarge", P::kOneTree, [](auto& v) { v.timeLimit = 360001; }, kTimeLimit,
     "Enter a number between 1 and 360000.", false},
    {"ChainLengthZero", P::kChainExchange, [](auto& v) { v.chainLength = 0; }, kChainLength,
     "Enter an integer between 1 and 3.", false},
    {"ChainLengthLinksLessThree", P::kChainExchange, [](auto& v) { v.chainLength = 3; }, 0, "",
     false},
    {"ChainLengthTooLong", P::kChainExchange, [](auto& v) { v.chainLength = 4; }, kChainLength,
     "Enter an integer between 1 and 3.", false},
    {"AnnealIterationsZero", P::kAnnealingExchange, [](auto& v) { v.maxIterations = 0; },
     kMaxIterations, "Enter an integer between 1 and 32767.", false},
    {"AnnealStepsTooMany", P::kAnnealingExchange, [](auto& v) { v.temperatureSteps = 32768; },
     kTemperatureSteps, "Enter an integer between 1 and 32767.", false},
    {"AnnealSeedTooLarge", P::kAnnealingExchange, [](auto& v) { v.seed = 32768; }, kSeed,
     "Enter an integer between 0 and 32767.", false},
    {"AnnealSeedZero", P::kAnnealingExchange, [](auto& v) { v.seed = 0; }, 0, "", false},
    {"AnnealUncheckedFields", P::kAnnealingExchange,
     [](auto& v) {
         // Neither field is range-checked on this page, so even negative values leave it valid.
         v.reductionFactor = -5;
         v.maxTestedExchanges = -1;
     },
     0, "", false},
    {"OneTreeIterationsTooMany", P::kOneTree, [](auto& v) { v.maxIterations = 32768; },
     kMaxIterations, "Enter an integer between 1 and 32767.", false},
    {"OneTreeToleranceTooLarge", P::kOneTree, [](auto& v) { v.tolerance = 9.5; }, kTolerance,
     "Enter a number between 0 and 9.", false},
    {"OneTreeToleranceNegative", P::kOneTree, [](auto& v) { v.tolerance = -0.1; }, kTolerance,
     "Enter a number between 0 and 9.", false},
    {"OneTreeAscentTrees101", P::kOneTree, [](auto& v) { v.ascentTrees = 101; }, kAscentTrees,
     "Enter an integer between 1 and 100.", false},
    {"OneTreeAscentTrees100", P::kOneTree, [](auto& v) { v.ascentTrees = 100; }, 0, "", false},
};

// Uses the case name as the test name suffix. The names must therefore be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Pages, SelectionValidation, ::testing::ValuesIn(kValidationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionPages, ExchangePagesOnlyWithMoreThanThreeLinks) {
    const std::vector<ESelectionPage> five = {P::kNearestNeighbor, P::kBand, P::kSweep, P::kSavings,
                                              P::kOneTree};
    // Three links is the largest tour that still gives five pages; 0 covers a project without a
    // tour.
    for (int links : {0, 2, 3}) {
        SSelectionProject t(links);
        EXPECT_EQ(GetSelectionPages(t.project), five) << links;
    }
    SSelectionProject t(4);
    // One link more adds the two exchange pages, 5 + 2 = 7.
    EXPECT_EQ(GetSelectionPages(t.project).size(), 7u);
    // The ids are written as numbers, so a renumbered command constant makes the test fail instead
    // of passing along with it.
    EXPECT_EQ(GetSelectionPageInfo(P::kOneTree).commandId, 529);
    EXPECT_EQ(GetSelectionPageInfo(P::kAnnealingExchange).commandId, 538);
    EXPECT_STREQ(GetSelectionPageInfo(P::kChainExchange).title, "Chain Exchange");
}

// The status-bar prompt names the sheet in its tool tip after the line feed.
TEST(SelectionPages, SelectCommandPromptAndToolTip) {
    const SCommandInfo* select = FindCommand(CommandId::kSelect);
    ASSERT_NE(select, nullptr);
    EXPECT_STREQ(select->prompt,
                 "Select an algorithm and set algorithm parameters\nSelect Algorithm");
}

// The project keeps facilities as zero-based indices while the page shows labels, so start 2
// appears as "F3" and base 5 as "F6". The time limit shown is the one passed in, not the project's
// own.
TEST(SelectionPages, LoadShowsProjectValues) {
    SSelectionProject t;
    t.project.nearestNeighborStart = 2;
    t.project.savingsBase = 5;
    t.project.oneTreeParameter = 7;
    EXPECT_EQ(LoadSelectionPage(t.project, P::kNearestNeighbor, 30).facilityLabel, "F3");
    EXPECT_EQ(LoadSelectionPage(t.project, P::kSavings, 30).facilityLabel, "F6");
    const SSelectionValues oneTree = LoadSelectionPage(t.project, P::kOneTree, 45);
    EXPECT_EQ(oneTree.ascentTrees, 7);
    // The test sets neither the iterations nor the tolerance, so these are the project's defaults.
    EXPECT_EQ(oneTree.maxIterations, 20);
    EXPECT_DOUBLE_EQ(oneTree.tolerance, 0.001);
    EXPECT_DOUBLE_EQ(oneTree.timeLimit, 45);
    const SSelectionValues anneal = LoadSelectionPage(t.project, P::kAnnealingExchange, 30);
    EXPECT_EQ(anneal.temperatureSteps, 100);
    EXPECT_EQ(anneal.seed, 12345);
    EXPECT_EQ(anneal.reductionFactor, 0);
    // Index 6 is one past the last of six facilities. There is no label to show for it, so loading
    // throws.
    t.project.savingsBase = 6;
    EXPECT_THROW(LoadSelectionPage(t.project, P::kSavings, 30), CInvalidArgException);
}

TEST(SelectionPages, ApplyStoresChangedValuesOnly) {
    SSelectionProject t;
    SSelectionValues values = LoadSelectionPage(t.project, P::kSweep, t.project.GetTimeLimit());
    // Applying values equal to the project's must not set the modified flag, which the fixture
    // cleared beforehand.
    EXPECT_FALSE(IsSelectionPageModified(t.project, P::kSweep, values));
    ApplySelectionPage(t.project, P::kSweep, values);
    EXPECT_FALSE(t.project.IsModified());

    values.startingAngle = 90;
    values.timeLimit = 12;
    EXPECT_TRUE(IsSelectionPageModified(t.project, P::kSweep, values));
    ApplySelectionPage(t.project, P::kSweep, values);
    EXPECT_EQ(t.project.sweepParameter, 90);
    EXPECT_DOUBLE_EQ(t.project.GetTimeLimit(), 12);
    EXPECT_TRUE(t.project.IsModified());
    // After storing, the page and the project agree again, so the same values no longer count as a
    // change.
    EXPECT_FALSE(IsSelectionPageModified(t.project, P::kSweep, values));

    SSelectionValues start = LoadSelectionPage(t.project, P::kNearestNeighbor, 12);
    start.facilityLabel = "F4";
    ApplySelectionPage(t.project, P::kNearestNeighbor, start);
    // The label is turned back into an index on storing: "F4" becomes 3, the reverse of what
    // loading does.
    EXPECT_EQ(t.project.nearestNeighborStart, 3);

    SSelectionValues anneal = LoadSelectionPage(t.project, P::kAnnealingExchange, 12);
    anneal.seed = 77;
    anneal.maxIterations = 5;
    anneal.temperatureSteps = 300;
    ApplySelectionPage(t.project, P::kAnnealingExchange, anneal);
    EXPECT_EQ(t.project.GetSeed(), 77u);
    EXPECT_EQ(t.project.GetMaxIterations(), 5);
    // The temperature steps are kept in annealingParameter, while the seed and the iterations go
    // to general project settings.
    EXPECT_EQ(t.project.annealingParameter, 300);

    SSelectionValues oneTree = LoadSelectionPage(t.project, P::kOneTree, 12);
    oneTree.tolerance = 0.5;
    oneTree.ascentTrees = 9;
    ApplySelectionPage(t.project, P::kOneTree, oneTree);
    EXPECT_DOUBLE_EQ(t.project.GetTolerance(), 0.5);
    // The ascent trees go to oneTreeParameter, the field from which the page loads them.
    EXPECT_EQ(t.project.oneTreeParameter, 9);
}

struct SParameterCase {
    const char* name;
    long value;
    bool accepted;
};

// The batch front end's --set takes the pages' ranges (six facilities, a tour of six).
TEST(AlgorithmParameters, SetTakesPageRanges) {
    // The limits that depend on the project follow from its six facilities and six links: a start
    // index runs from 0 to 5, and a chain length from 1 to 6 - 3 = 3.
    const SParameterCase cases[] = {
        {"nearestNeighborStart", 5, true},    {"nearestNeighborStart", 6, false},
        {"nearestNeighborStart", -1, false},  {"savingsBase", 0, true},
        {"sweepParameter", 359, true},        {"sweepParameter", 360, false},
        {"bandParameter", 4, true},           {"bandParameter", 5, false},
        {"chainExchangeParameter", 3, true},  {"chainExchangeParameter", 4, false},
        {"chainExchangeParameter", 0, false}, {"annealingParameter", 32767, true},
        {"annealingParameter", 0, false},     {"oneTreeParameter", 100, true},
        {"oneTreeParameter", 101, false},
    };
    for (const SParameterCase& c : cases) {
        // Each case gets a new project, so an accepted value cannot influence the next case.
        SSelectionProject t;
        EXPECT_EQ(SetAlgorithmParameter(t.project, c.name, c.value), c.accepted)
            << c.name << "=" << c.value;
    }
    SSelectionProject t;
    long lower = 0, upper = 0;
    // The time limit is no algorithm parameter of this table, so the lookup reports false and
    // gives no range.
    EXPECT_FALSE(GetAlgorithmParameterRange(t.project, "timeLimit", lower, upper));
    ASSERT_TRUE(SetAlgorithmParameter(t.project, "sweepParameter", 45));
    EXPECT_EQ(t.project.sweepParameter, 45);
}

// Runs the real command-line program and looks only at its exit status; its output is thrown away.
TEST(AlgorithmParameters, CommandLineSetRefusesOutOfRange) {
    auto run = [](const std::string& arguments) {
        const std::string command =
            std::string(ROVAN_CLI_PATH) + " " + arguments + " >/dev/null 2>&1";
        // std::system returns a wait status, from which WEXITSTATUS takes the program's own exit
        // code.
        return WEXITSTATUS(std::system(command.c_str()));
    };
    EXPECT_EQ(run("--random 5:3 --set sweepParameter=359"), 0);
    EXPECT_EQ(run("--random 5:3 --set sweepParameter=360"), 2);
    EXPECT_EQ(run("--random 5:3 --set nearestNeighborStart=4"), 0);
    // With five facilities the last start index is 4, so 5 is refused. The status is 1 here, but 2
    // for an angle of 360 or for text that is no number; scripts can tell these apart.
    EXPECT_EQ(run("--random 5:3 --set nearestNeighborStart=5"), 1);
    EXPECT_EQ(run("--random 5:3 --set bandParameter=x"), 2);
}

// The Lin-Kernighan page: listed after Annealing Exchange when asked for, with the
// parameter table's ranges, storing what changed.
TEST(SelectionPages, LinKernighanPage) {
    SSelectionProject t;
    const std::vector<ESelectionPage> pages = GetSelectionPages(t.project, true);
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_EQ(pages[5], P::kAnnealingExchange);
    EXPECT_EQ(pages[6], P::kLinKernighan);
    EXPECT_EQ(GetSelectionPages(t.project).size(), 7u);
    // Asking for the page does not override the link rule: three links still give five pages. The
    // temporary project lives until the end of the whole expression, so the reference to it stays
    // valid during the call.
    EXPECT_EQ(GetSelectionPages(SSelectionProject(3).project, true).size(), 5u);
    EXPECT_EQ(GetSelectionPageInfo(P::kLinKernighan).commandId, CommandId::kLinKernighan);

    SSelectionValues values = LoadSelectionPage(t.project, P::kLinKernighan, 30);
    EXPECT_EQ(values.kicks, 10000);
    EXPECT_EQ(values.depth, 5);
    EXPECT_EQ(values.candidates, 8);
    EXPECT_EQ(values.seed, 12345);
    EXPECT_FALSE(IsSelectionPageModified(t.project, P::kLinKernighan, values));
    // One above the largest depth, while the other fields keep their valid defaults.
    values.depth = 6;
    const auto failure = ValidateSelectionPage(t.project, P::kLinKernighan, values);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->controlId, SelectionControl::kDepth);
    EXPECT_EQ(failure->message, "Enter an integer between 1 and 5.");

    // All four values differ from the loaded defaults, so each comparison below shows that its own
    // field was stored.
    values.depth = 3;
    values.kicks = 500;
    values.candidates = 12;
    values.seed = 9;
    EXPECT_FALSE(ValidateSelectionPage(t.project, P::kLinKernighan, values).has_value());
    EXPECT_TRUE(IsSelectionPageModified(t.project, P::kLinKernighan, values));
    ApplySelectionPage(t.project, P::kLinKernighan, values);
    EXPECT_EQ(t.project.linKernighanDepth, 3);
    EXPECT_EQ(t.project.linKernighanKicks, 500);
    EXPECT_EQ(t.project.linKernighanCandidates, 12);
    // This page's seed has a field of its own, separate from the project seed that the annealing
    // page sets.
    EXPECT_EQ(t.project.linKernighanSeed, 9);
    EXPECT_TRUE(t.project.IsModified());
}

} // namespace
