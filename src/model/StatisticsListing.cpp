/*
 * Lays out the run statistics as fixed-width text, one string per printed line. The columns are
 * split over two tables, both filled from algoStats in its own order. The project is only read,
 * and the caller supplies the time for the heading.
 */
#include "model/StatisticsListing.h"

#include "framework/Format.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"

std::vector<std::string> BuildStatisticsListing(const CRovanDoc& project, std::time_t now) {
    std::vector<std::string> lines;
    lines.push_back(FormatApplicationHeading());
    lines.push_back(FormatProjectHeading(project.GetTitle(), now));
    lines.emplace_back();
    lines.push_back("No.  Name                                                                  "
                    "Distance  Best Distance   Penalty  Facils    Lower Bound  ");
    lines.push_back("___  _______________________________________________________________  "
                    "_____________  _____________  ________  _____  _____________  ");
    // The 63 is a least width: a longer name is printed whole and pushes the rest of its line
    // right.
    for (const auto& row : project.algoStats)
        lines.push_back(Format("%3d  %-*s  %13.2lf  %13.2lf  %8.2lf  %5d  %13.2lf  ", row->number,
                               63, row->name.c_str(), row->distance, row->bestDistance,
                               row->penalty, row->tourFacilityCount, row->lowerBound));
    lines.emplace_back();
    lines.push_back(
        "   Best Bound       Gap  Run Time  Iter.  Count  Delta Object.  Parameter   Seed");
    lines.push_back(
        "_____________  ________  ________  _____  _____  _____________  _________  _____");
    // These rows carry no run number, so they match the first table by position alone; both loops
    // must keep the same order.
    for (const auto& row : project.algoStats)
        lines.push_back(Format("%13.2lf  %8.2lf  %8.2lf  %5d  %5d  %13.2lf  %9d  %5u",
                               row->bestBound, row->gap, row->runTime, row->iterations, row->count,
                               row->deltaObjective, row->parameter, row->seed));
    return lines;
}
