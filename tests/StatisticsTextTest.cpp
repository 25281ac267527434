// The statistics table as copied to the clipboard and printed by rovan-cli --stats: one
// line per row, tab-separated fields as wide in the header as in the rows.
#include "model/StatisticsText.h"
#include "StatisticsRecords.h"
#include "TestHost.h"
#include "model/Headings.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A project with a short name, a name as long as the longest run name, and a name longer
// than the printed listing's name field.
struct SStatisticsProject : STestProject {
    SStatisticsProject() {
        project.SetTitle("Demo");
        AddStatisticsRecord(project, "Nearest Neighbor", 467168).tourFacilityCount = 2392;
        AddStatisticsRecord(project, "Select Algorithm, Set Parameters, and Execute", 397522.5);
        AddStatisticsRecord(project, std::string(70, 'x'), 12);
    }
};
} // namespace

class StatisticsTextLineEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(StatisticsTextLineEnds, EveryRowEndsInOneLineEndWithoutBlankLines) {
    SStatisticsProject t;
    const std::string lineEnd = GetParam();
    const std::time_t now = 1800000000;
    const std::string text = FormatStatisticsText(t.project, now, lineEnd);
    ASSERT_GE(text.size(), lineEnd.size());
    EXPECT_EQ(text.substr(text.size() - lineEnd.size()), lineEnd);
    std::vector<std::string> lines = Split(text, lineEnd);
    lines.pop_back(); // after the last line end
    ASSERT_EQ(lines.size(), 4u + t.project.algoStats.size());
    EXPECT_EQ(lines[0], FormatApplicationHeading());
    EXPECT_EQ(lines[1], FormatProjectHeading("Demo", now));
    EXPECT_EQ(lines[2].rfind("No.\tName", 0), 0u);
    EXPECT_EQ(lines[3].rfind("___\t___", 0), 0u);
    EXPECT_EQ(lines[4].rfind("  1\tNearest Neighbor ", 0), 0u);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(ClipboardAndTerminal, StatisticsTextLineEnds,
                         ::testing::Values("\r\n", "\n"));

TEST(StatisticsText, HeaderUnderlineAndRowsHaveTheSameFieldWidths) {
    SStatisticsProject t;
    const std::vector<std::string> lines = Split(FormatStatisticsText(t.project, 0, "\n"), "\n");
    const std::vector<std::string> header = Split(lines[2], "\t");
    ASSERT_EQ(header.size(), 15u);
    EXPECT_EQ(header[1].find("Name"), 0u);
    EXPECT_EQ(header[5], "Facils");
    for (size_t line = 3; line < 4 + t.project.algoStats.size(); ++line) {
        const std::vector<std::string> fields = Split(lines[line], "\t");
        ASSERT_EQ(fields.size(), header.size()) << lines[line];
        for (size_t c = 0; c < header.size(); ++c)
            EXPECT_EQ(fields[c].size(), header[c].size())
                << "column " << header[c] << " of line " << lines[line];
    }
    // The names are padded to the longest, which is written whole.
    EXPECT_EQ(header[1].size(), 70u);
    EXPECT_EQ(Split(lines[6], "\t")[1], std::string(70, 'x'));
    EXPECT_EQ(Split(lines[4], "\t")[5], "  2392");
}

TEST(StatisticsText, EmptyTableHasTheHeadingsHeaderAndUnderline) {
    STestProject t;
    const std::vector<std::string> lines = Split(FormatStatisticsText(t.project, 0), "\r\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "");
    // Without rows the name field keeps its least width of 31 characters.
    EXPECT_EQ(Split(lines[2], "\t")[1], "Name" + std::string(27, ' '));
    EXPECT_EQ(Split(lines[3], "\t")[1], std::string(31, '_'));
}
