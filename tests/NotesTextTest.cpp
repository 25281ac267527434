/*
 * Checks the text lines that describe a project and its current run, and the clipboard text made
 * from them. BuildNotesLines returns the lines in a fixed order, so the tests address them by
 * index, and inserting or moving a line means renumbering the expectations. The target matters for
 * the y limits of a planar project: display shows view coordinates, copy shows world coordinates.
 * A geographic project has one line more than a planar one, 36 instead of 35.
 */
#include "model/NotesText.h"
#include "TestHost.h"
#include "model/Headings.h"
#include "model/baselib/Projection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// rfind with position 0 can match only at the start of the line, which makes it a plain prefix
// test.
int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(prefix, 0) == 0;
    }));
}
} // namespace

TEST(NotesText, NewPlanarProjectShowsZeroRunAndNoRadius) {
    STestProject t(CLonLatRect(-10, 20, 500, 700));
    t.project.SetTitle("Depots");
    const auto lines = BuildNotesLines(t.project, ENotesTarget::kDisplay);
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], "Project Name = Depots");
    EXPECT_EQ(lines[1], "Map Projection = Planar");
    // Planar display shows the view limits: view y is the negated world y.
    EXPECT_EQ(lines[2], "Minimum X = -10");
    EXPECT_EQ(lines[3], "Maximum X = 500");
    // Negating also swaps the two ends: world y from 20 to 700 becomes -700 to -20.
    EXPECT_EQ(lines[4], "Minimum Y = -700");
    EXPECT_EQ(lines[5], "Maximum Y = -20");
    EXPECT_EQ(lines[6], "Distance Norm = Euclidean");
    EXPECT_EQ(CountPrefix(lines, "World Radius"), 0);
    EXPECT_EQ(lines[8], "Number of facilities = 0");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "Algorithm = ");
    EXPECT_EQ(lines[11], "Number of Nodes on Tour = 0");
    EXPECT_EQ(lines[12], "Distance = 0.00");
    EXPECT_EQ(lines[17], "Gap (%) = 0.000");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[34], "Distance File Name = ");
}

// The files are named without their folders, with their extensions, as the report does.
TEST(NotesText, FileLinesShowTheBareFileNames) {
    STestProject t;
    t.project.mapFileName = "/data/maps/town.map";
    t.project.distanceFileName = "/data/sets/set.dist";
    const auto lines = BuildNotesLines(t.project, ENotesTarget::kCopy);
    EXPECT_EQ(lines[33], "Map File Name = town.map");
    EXPECT_EQ(lines[34], "Distance File Name = set.dist");
}

// Same world as in the display test, but here y keeps its sign and order.
TEST(NotesText, CopyShowsWorldLimitsOfAPlanarProject) {
    STestProject t(CLonLatRect(-10, 20, 500, 700));
    const auto lines = BuildNotesLines(t.project, ENotesTarget::kCopy);
    EXPECT_EQ(lines[2], "Minimum X = -10");
    EXPECT_EQ(lines[3], "Maximum X = 500");
    EXPECT_EQ(lines[4], "Minimum Y = 20");
    EXPECT_EQ(lines[5], "Maximum Y = 700");
}

// Compass limits are world values for both targets, so the y limits are not negated for display.
TEST(NotesText, GeographicProjectHasRadiusAndCompassLimits) {
    STestProject t(CLonLatRect(-800000, 300000, -700000, 400000), kProjectionEquirectangular);
    for (ENotesTarget target : {ENotesTarget::kDisplay, ENotesTarget::kCopy}) {
        const auto lines = BuildNotesLines(t.project, target);
        ASSERT_EQ(lines.size(), 36u);
        EXPECT_EQ(lines[1], "Map Projection = Equirectangular");
        EXPECT_EQ(lines[2], "West Limit = -800000");
        EXPECT_EQ(lines[5], "North Limit = 400000");
        EXPECT_EQ(lines[7], "World Radius = 6371.0");
    }
}

// The lines read currentRun directly; no statistics row is added here. Distances are rounded to
// two decimals and the gap to three, so 1234.567 shows as 1234.57 and 12.3456 as 12.346.
TEST(NotesText, RunLinesFollowTheCurrentRun) {
    STestProject t;
    CAlgoStat& run = t.project.currentRun;
    run.name = "Nearest Neighbor";
    run.tourFacilityCount = 7;
    run.distance = 1234.567;
    run.gap = 12.3456;
    run.parameter = -3;
    run.seed = 99;
    const auto lines = BuildNotesLines(t.project, ENotesTarget::kDisplay);
    EXPECT_EQ(lines[10], "Algorithm = Nearest Neighbor");
    EXPECT_EQ(lines[11], "Number of Nodes on Tour = 7");
    EXPECT_EQ(lines[12], "Distance = 1234.57");
    EXPECT_EQ(lines[17], "Gap (%) = 12.346");
    EXPECT_EQ(lines[22], "Parameter = -3");
    EXPECT_EQ(lines[23], "Seed = 99");
}

// The time is passed in, so the project heading can be built a second time here and compared
// exactly. An empty line turns into a bare CR LF, and the last line ends with one as well.
TEST(NotesText, ClipboardTextHasHeadingsAndCrLfBlankLines) {
    STestProject t;
    t.project.SetTitle("P");
    const std::time_t now = 1800000000;
    const std::string text = FormatNotesText(t.project, now);
    const std::string expectedStart = FormatApplicationHeading() + "\r\n" +
                                      FormatProjectHeading("P", now) + "\r\n" +
                                      "Project Name = P\r\n";
    EXPECT_EQ(text.rfind(expectedStart, 0), 0u);
    EXPECT_NE(text.find("Number of facilities = 0\r\n\r\nAlgorithm = \r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}
