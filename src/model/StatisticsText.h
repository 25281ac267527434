// The statistics table as the text the statistics view copies to the clipboard and
// rovan-cli --stats prints: the two heading lines, the column header, its underline and one
// line per record, every line ended by one line end. Fields are separated by tabs, and each
// column is as wide in the header as in the rows, so that the text pastes as one spreadsheet
// row per run and lines up in a fixed-width font.
#pragma once

#include <ctime>
#include <string>

class CRovanDoc;

// lineEnd ends every line ("\r\n" for the clipboard, "\n" for a terminal).
std::string FormatStatisticsText(const CRovanDoc& project, std::time_t now,
                                 const std::string& lineEnd = "\r\n");
