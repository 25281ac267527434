/*
 * Checks the printed statistics listing line by line. Rows are put straight into a project, the
 * listing is built as a vector of lines, and fixed indices pick out headings, the first block with
 * names and distances, and the second with the remaining fields. An added line shifts these
 * indices.
 */
#include "model/StatisticsListing.h"
#include "StatisticsRecords.h"
#include "TestHost.h"
#include "model/Headings.h"

#include <gtest/gtest.h>

TEST(StatisticsListing, EmptyTableHasHeadingsAndBothHeaderBlocks) {
    STestProject t;
    t.project.SetTitle("T");
    const std::time_t now = 1800000000;
    const auto lines = BuildStatisticsListing(t.project, now);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], FormatApplicationHeading());
    EXPECT_EQ(lines[1], FormatProjectHeading("T", now));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].rfind("No.  Name ", 0), 0u);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6],
              "   Best Bound       Gap  Run Time  Iter.  Count  Delta Object.  Parameter   Seed");
}

TEST(StatisticsListing, RecordsAppearInBothBlocksInOrder) {
    STestProject t;
    AddStatisticsRecord(t.project, "Nearest Neighbor", 1234.5);
    AddStatisticsRecord(t.project, std::string(70, 'x'), 99);
    const auto lines = BuildStatisticsListing(t.project, 0);
    ASSERT_EQ(lines.size(), 12u); // 7 + 2N + 1
    // The name has 16 characters and is padded to a field of 63.
    EXPECT_EQ(lines[5], "  1  Nearest Neighbor" + std::string(63 - 16, ' ') +
                            "        1234.50           0.00      0.00      0           0.00  ");
    // A long name is not cut.
    EXPECT_NE(lines[6].find(std::string(70, 'x') + "          99.00"), std::string::npos);
    EXPECT_EQ(lines[10],
              "        12.50      0.00      0.00      0      0           0.00          0      7");
    // Both records share bound and seed, and this block shows neither name nor distance.
    EXPECT_EQ(lines[11], lines[10]);
}

TEST(StatisticsListing, FortyRecordsNeedEightyEightLines) {
    STestProject t;
    for (int i = 0; i < 40; ++i)
        AddStatisticsRecord(t.project, "Random", i);
    // 7 + 2 * 40 + 1 = 88.
    EXPECT_EQ(BuildStatisticsListing(t.project, 0).size(), 88u);
}
