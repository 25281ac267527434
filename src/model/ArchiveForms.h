// The archive forms of facilities and tours: the framework's archive writes and reads
// them by class as the project file goes (src/data/ProjectFile.cpp), so their bodies
// belong to the classes themselves and live in the model.
#pragma once

#include <cstddef>

// The fewest bytes a facility reference takes in an archive: what a count of references
// is checked against before anything is allocated for it.
constexpr size_t kMinNodeReferenceBytes = 2;
