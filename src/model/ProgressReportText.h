// The lines of the progress reports, read from a project at the moment of asking.
// The desktop program's report windows only show them.
#pragma once

#include "model/baselib/OrvWinApp.h"

#include <string>
#include <vector>

class CRovanDoc;

struct SProgressReportText {
    std::string caption;
    // Height of the report window in dialog units.
    int height = 0;
    // One text per line slot, top to bottom; an empty text leaves its slot blank.
    std::vector<std::string> lines;
};

// The caption and height of a report kind, without lines.
SProgressReportText GetProgressReportLayout(EProgressReport kind);
// The caption, height and current lines of a report kind for the project.
SProgressReportText GetProgressReportText(EProgressReport kind, const CRovanDoc& project);
