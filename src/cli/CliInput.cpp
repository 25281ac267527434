#include "cli/CliInput.h"

#include "model/RovanDoc.h"

// A ".rovan" project file, a ".dat" parameter file of a text data set or a TSPLIB ".tsp" or
// ".atsp" file: the document's open chooses the reader by the extension.
bool OpenInputFile(CRovanDoc& project, const std::string& path) {
    return project.OnOpenDocument(path);
}
