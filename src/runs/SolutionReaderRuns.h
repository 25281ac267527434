// The solution-reading commands: the readers of src/external inside the run bracket.
#pragma once

#include "external/SolutionReader.h"

#include <string>

class CRovanDoc;

// The read commands after their open dialogs. A file that cannot be read or holds no
// tour of the project is reported, leaves no tour and makes no statistics row; the
// command then ends with CUserException.
void ReadConcordeSolutionCommand(CRovanDoc& project, const std::string& fileName);
void ReadTspsolSolutionCommand(CRovanDoc& project, const std::string& fileName);
