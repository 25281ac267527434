// Fuzz target of the Concorde solution reader (see SolutionReaderFuzz.h).
#include "SolutionReaderFuzz.h"
#include "runs/SolutionReaderRuns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzSolutionReader(data, size, ReadConcordeSolutionCommand);
}
