// The text of the project notes: project, coordinate limits and distances, the record of
// the current run, the parameters and the file names. The notes view draws these lines,
// prints them under the two heading lines and copies them to the clipboard.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CRovanDoc;

// Where the lines go: on screen and on paper a planar project shows its logical view
// limits; the copied text always shows the world limits.
enum class ENotesTarget { kDisplay, kCopy };

// The notes lines in order; an empty string stands for a blank line.
std::vector<std::string> BuildNotesLines(const CRovanDoc& project, ENotesTarget target);

// The clipboard text: the application and project heading lines, then the notes lines,
// each followed by lineEnd (a blank line is a lone lineEnd).
std::string FormatNotesText(const CRovanDoc& project, std::time_t now,
                            const std::string& lineEnd = "\r\n");
