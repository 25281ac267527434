// The statistics table as the one-page listing the statistics view prints: the two
// heading lines, a blank line, the first seven columns, a blank line, the other eight.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CRovanDoc;

// One text per printed line, top to bottom; an empty text is a blank line.
std::vector<std::string> BuildStatisticsListing(const CRovanDoc& project, std::time_t now);
