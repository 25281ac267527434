/*
 * Builds the run statistics as one string of tab-separated columns, one line per run. The name
 * width is measured over all rows first, because the heading, the rule and the rows are all padded
 * to it. The caller chooses the line end, which also follows the last line. With no runs, only the
 * headings come out.
 */
#include "model/StatisticsText.h"

#include "framework/Format.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"

#include <algorithm>

namespace {
// The name field is at least this wide, and as wide as the longest name, which is never cut.
constexpr size_t kLeastNameWidth = 31;

// A longest name of 40 characters gives 40; if none exceeds 31, the result is 31.
size_t NameWidth(const CRovanDoc& project) {
    size_t width = kLeastNameWidth;
    for (const auto& row : project.algoStats)
        width = std::max(width, row->name.size());
    return width;
}
} // namespace

std::string FormatStatisticsText(const CRovanDoc& project, std::time_t now,
                                 const std::string& lineEnd) {
    // An int, since the * width in the formats below reads its argument as one.
    const int nameWidth = static_cast<int>(NameWidth(project));
    std::string text = FormatApplicationHeading() + lineEnd;
    text += FormatProjectHeading(project.GetTitle(), now) + lineEnd;
    text += Format("No.\t%-*s\t     Distance\tBest Distance\t Penalty\tFacils\t  Lower Bound\t   "
                   "Best Bound\t     Gap\tRun Time\tIter.\tCount\tDelta Object.\tParameter\t Seed",
                   nameWidth, "Name");
    text += lineEnd;
    // The rule under the name grows with the measured width, so it spans the same field as the
    // padded names.
    text += "___\t" + std::string(static_cast<size_t>(nameWidth), '_') +
            "\t_____________\t_____________\t________\t______\t_____________\t_____________\t____"
            "____\t________\t_____\t_____\t_____________\t_________\t_____";
    text += lineEnd;
    for (const auto& row : project.algoStats) {
        text +=
            Format("%3d\t%-*s\t%13.2lf\t%13.2lf\t%8.2lf\t%6d\t%13.2lf\t%13.2lf\t%8.2lf\t%8.2lf\t%"
                   "5d\t%5d\t%13.2lf\t%9d\t%5u",
                   row->number, nameWidth, row->name.c_str(), row->distance, row->bestDistance,
                   row->penalty, row->tourFacilityCount, row->lowerBound, row->bestBound, row->gap,
                   row->runTime, row->iterations, row->count, row->deltaObjective, row->parameter,
                   row->seed);
        text += lineEnd;
    }
    return text;
}
