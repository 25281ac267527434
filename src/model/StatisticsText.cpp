#include "model/StatisticsText.h"

#include "framework/Format.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"

std::string FormatStatisticsText(const CRovanDoc& project, std::time_t now,
                                 const std::string& lineEnd) {
    std::string text = FormatApplicationHeading() + lineEnd;
    text += FormatProjectHeading(project.GetTitle(), now) + lineEnd;
    text += Format("No.\t%-63s\t     Distance\tBest Distance\t Penalty\tFacils\t  Lower Bound\t   "
                   "Best Bound\t     Gap\tRun Time\tIter.\tCount\tDelta Object.\tParameter\tSeed\n",
                   "Name");
    text += lineEnd;
    text += "___\t_______________________________________________________________\t_____________\t_"
            "____________\t________\t_____\t_____________\t_____________\t________\t________\t____"
            "_\t_____\t_____________\t_________\t_____\n";
    text += lineEnd;
    for (const auto& row : project.algoStats) {
        text += Format("%3d\t%-*s\t%13.2lf\t%13.2lf\t%8.2lf\t%5d\t%13.2lf\t%13.2lf\t%8.2lf\t%8.2lf\t%"
                       "5d\t%5d\t%13.2lf\t%9d\t%5u\n",
                       row->number, 31, row->name.c_str(), row->distance, row->bestDistance,
                       row->penalty, row->tourFacilityCount, row->lowerBound, row->bestBound,
                       row->gap, row->runTime, row->iterations, row->count, row->deltaObjective,
                       row->parameter, row->seed);
        text += lineEnd;
    }
    return text;
}
