// Fuzz target of the TSPLIB tour reader, against a project of five facilities.
#include "FuzzHost.h"
#include "external/ExternalFile.h"
#include "external/TsplibTour.h"

#include <cstdint>
#include <sstream>

// Parses arbitrary bytes, split into lines, as a tour against one project, which is filled with
// five facilities on the first input and kept for later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    static const bool ready = [] {
        for (int i = 0; i < 5; ++i)
            fuzz.project.AddFacility(
                new CNode(fuzz.project, CLonLatPoint(100 * i, 50 * i), 4, 0,
                          CPRGB::FromPaletteIndex(4), "", ""),
                true);
        return true;
    }();
    (void)ready;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    std::vector<int> order;
    // An empty return counts as success here, and the order must then have five entries; a shorter
    // or longer one traps.
    if (ParseTsplibTour(fuzz.project, lines, order).empty() &&
        order.size() != static_cast<size_t>(fuzz.project.GetFacilityCount()))
        __builtin_trap();
    return 0;
}
