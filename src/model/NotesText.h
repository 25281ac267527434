// The text of the project notes: project, coordinate limits and distances, the record of
// the current run, the parameters and the file names. The notes view draws these lines,
// prints them under the two heading lines and copies them to the clipboard.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CRovanDoc;

// The line texts the notes share with the project report, so that both read the same.
namespace ProjectLine {
inline constexpr char kProjectName[] = "Project Name = %s";
inline constexpr char kMapProjection[] = "Map Projection = %s";
inline constexpr char kMinimumX[] = "Minimum X = %d";
inline constexpr char kMaximumX[] = "Maximum X = %d";
inline constexpr char kMinimumY[] = "Minimum Y = %d";
inline constexpr char kMaximumY[] = "Maximum Y = %d";
inline constexpr char kWestLimit[] = "West Limit = %d";
inline constexpr char kEastLimit[] = "East Limit = %d";
inline constexpr char kSouthLimit[] = "South Limit = %d";
inline constexpr char kNorthLimit[] = "North Limit = %d";
inline constexpr char kDistanceNorm[] = "Distance Norm = %s";
inline constexpr char kWorldRadius[] = "World Radius = %.1lf";
inline constexpr char kFacilityCount[] = "Number of facilities = %d";
inline constexpr char kProjectFile[] = "Project File Name = %s";
inline constexpr char kDataVersion[] = "Data Version = %u";
inline constexpr char kReportLevel[] = "Report Level = %d";
inline constexpr char kMaxReplications[] = "Maximum Replications = %ld";
inline constexpr char kSeed[] = "Seed = %u";
inline constexpr char kTimeLimit[] = "Time Limit = %.2lf";
inline constexpr char kTolerance[] = "Tolerance = %.6lf";
inline constexpr char kOutputLogFile[] = "Output Log File Name = %s";
inline constexpr char kMapFile[] = "Map File Name = %s";
inline constexpr char kDistanceFile[] = "Distance File Name = %s";
} // namespace ProjectLine

// A file as the notes and the report name it: its file name without the folder.
std::string BareFileName(const std::string& path);

// Where the lines go: on screen and on paper a planar project shows its logical view
// limits; the copied text always shows the world limits.
enum class ENotesTarget { kDisplay, kCopy };

// The notes lines in order; an empty string stands for a blank line.
std::vector<std::string> BuildNotesLines(const CRovanDoc& project, ENotesTarget target);

// The clipboard text: the application and project heading lines, then the notes lines,
// each followed by lineEnd (a blank line is a lone lineEnd).
std::string FormatNotesText(const CRovanDoc& project, std::time_t now,
                            const std::string& lineEnd = "\r\n");
