// Fuzz target of the CSV facility reader.
#include "FacilityTableFuzz.h"
#include "data/CsvTable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFacilityTable(ParseCsvFacilities, data, size);
    return 0;
}
