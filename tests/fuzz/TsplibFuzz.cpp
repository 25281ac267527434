// Fuzz target of the TSPLIB reader.
#include "FuzzHost.h"
#include "data/TsplibImport.h"

#include <cstdint>

// Feeds arbitrary bytes as text to the TSPLIB reader, reusing one project that is emptied after
// each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ImportTsplibText(fuzz.project, "fuzz.tsp", text);
    fuzz.project.EmptyAfterFailedLoad();
    return 0;
}
