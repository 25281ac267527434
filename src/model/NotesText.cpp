/*
 * Turns the state of a project into an ordered list of text lines, and that list into one string
 * for copying. BuildNotesLines goes from the project's head through its limits and the current run
 * to the settings and file names. FormatNotesText puts the two headings on top and joins
 * everything with the line end. Wording shared with the report comes from ProjectLine; the rest is
 * written here.
 */
#include "model/NotesText.h"

#include "framework/Format.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <filesystem>

std::string BareFileName(const std::string& path) {
    // "maps/area.txt" becomes "area.txt", and an empty path stays empty.
    return std::filesystem::path(path).filename().string();
}

namespace {
std::string OutputLogBaseName(const CRovanDoc& project) {
    return BareFileName(project.Host().GetOutputLogFileName());
}

void AddLimitLines(const CRovanDoc& project, ENotesTarget target, std::vector<std::string>& lines) {
    namespace L = ProjectLine;
    // Three outcomes follow: a planar project on display shows its view limits and returns early,
    // a planar copy shows the world limits under the X and Y wording, and a geographic project
    // shows them as west, east, south and north for either target.
    const bool planar = !IsGeographicProjection(project.GetMapProjectionType());
    if (planar && target == ENotesTarget::kDisplay) {
        const SRect& v = project.GetLogicalViewLimits();
        lines.push_back(Format(L::kMinimumX, v.left));
        lines.push_back(Format(L::kMaximumX, v.right));
        // The top of the view rectangle is listed as the minimum Y and its bottom as the maximum.
        lines.push_back(Format(L::kMinimumY, v.top));
        lines.push_back(Format(L::kMaximumY, v.bottom));
        return;
    }
    const CLonLatRect& w = project.GetWorldLimits();
    if (planar) {
        lines.push_back(Format(L::kMinimumX, w.west));
        lines.push_back(Format(L::kMaximumX, w.east));
        lines.push_back(Format(L::kMinimumY, w.south));
        lines.push_back(Format(L::kMaximumY, w.north));
    } else {
        lines.push_back(Format(L::kWestLimit, w.west));
        lines.push_back(Format(L::kEastLimit, w.east));
        lines.push_back(Format(L::kSouthLimit, w.south));
        lines.push_back(Format(L::kNorthLimit, w.north));
    }
}

void AddRunLines(const CAlgoStat& run, std::vector<std::string>& lines) {
    lines.push_back(Format("Algorithm = %s", run.name.c_str()));
    lines.push_back(Format("Number of Nodes on Tour = %d", run.tourFacilityCount));
    lines.push_back(Format("Distance = %.2lf", run.distance));
    lines.push_back(Format("Best Distance = %.2lf", run.bestDistance));
    // The doubled percent sign prints as one: a penalty of 2.5 reads "Penalty (%) = 2.50".
    lines.push_back(Format("Penalty (%%) = %.2lf", run.penalty));
    lines.push_back(Format("Lower Bound = %.2lf", run.lowerBound));
    lines.push_back(Format("Best Bound = %.2lf", run.bestBound));
    lines.push_back(Format("Gap (%%) = %.3lf", run.gap));
    lines.push_back(Format("Run Time = %.2lf", run.runTime));
    lines.push_back(Format("Iterations = %d", run.iterations));
    lines.push_back(Format("Count = %d", run.count));
    lines.push_back(Format("Delta Objective = %.2lf", run.deltaObjective));
    lines.push_back(Format("Parameter = %d", run.parameter));
    // This is the seed recorded with the run. BuildNotesLines later lists the project's seed
    // setting in the same wording, so the notes hold two "Seed" lines that may differ.
    lines.push_back(Format(ProjectLine::kSeed, run.seed));
}
} // namespace

std::vector<std::string> BuildNotesLines(const CRovanDoc& project, ENotesTarget target) {
    namespace L = ProjectLine;
    std::vector<std::string> lines;
    lines.push_back(Format(L::kProjectName, project.GetTitle().c_str()));
    lines.push_back(
        Format(L::kMapProjection, GetMapProjectionName(project.GetMapProjectionType())));
    AddLimitLines(project, target, lines);
    lines.push_back(Format(L::kDistanceNorm, project.GetDistanceNormName()));
    // The radius is left out for a planar project, so the list has 35 lines there and 36
    // otherwise; a line after this one has no fixed position.
    if (project.GetMapProjectionType() != kProjectionPlanar)
        lines.push_back(Format(L::kWorldRadius, project.GetWorldRadius()));
    lines.push_back(Format("Distance Factor = %.4lf", project.GetDistanceFactor()));
    lines.push_back(Format(L::kFacilityCount, project.GetFacilityCount()));
    lines.emplace_back();
    AddRunLines(project.currentRun, lines);
    lines.emplace_back();
    // The project file keeps its full path, unlike the three files at the end, which are cut to
    // bare names.
    lines.push_back(Format(L::kProjectFile, project.GetPathName().c_str()));
    lines.push_back(Format(L::kDataVersion, project.GetDocDataVersion()));
    lines.push_back(Format(L::kReportLevel, project.GetReportLevel()));
    lines.push_back(Format(L::kMaxReplications, project.GetMaxIterations()));
    lines.push_back(Format(L::kSeed, project.GetSeed()));
    lines.push_back(Format(L::kTimeLimit, project.GetTimeLimit()));
    lines.push_back(Format(L::kTolerance, project.GetTolerance()));
    lines.push_back(Format(L::kOutputLogFile, OutputLogBaseName(project).c_str()));
    lines.push_back(Format(L::kMapFile, BareFileName(project.mapFileName).c_str()));
    lines.push_back(Format(L::kDistanceFile, BareFileName(project.distanceFileName).c_str()));
    return lines;
}

std::string FormatNotesText(const CRovanDoc& project, std::time_t now, const std::string& lineEnd) {
    std::string text = FormatApplicationHeading() + lineEnd;
    text += FormatProjectHeading(project.GetTitle(), now) + lineEnd;
    // Asks for the copy form, so the text does not depend on the logical view limits even for a
    // planar project.
    for (const std::string& line : BuildNotesLines(project, ENotesTarget::kCopy))
        text += line + lineEnd;
    return text;
}
