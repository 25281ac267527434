// The statistics table as the text the statistics view copies to the clipboard.
#pragma once

#include <ctime>
#include <string>

class CRovanDoc;

// lineEnd replaces the clipboard's CR LF ("\r\n" for the clipboard, "\n" for a terminal).
std::string FormatStatisticsText(const CRovanDoc& project, std::time_t now,
                                 const std::string& lineEnd = "\r\n");
