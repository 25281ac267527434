// Opening the batch front end's INPUT file as the project.
#pragma once

#include <string>

class CRovanDoc;

// Opens the file as the project, choosing the reader by the file's kind. Returns false
// after a message when the file cannot be opened.
bool OpenInputFile(CRovanDoc& project, const std::string& path);
