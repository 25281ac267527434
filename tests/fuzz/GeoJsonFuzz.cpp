// Fuzz target of the GeoJSON facility reader.
#include "FacilityTableFuzz.h"
#include "data/GeoJson.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFacilityTable(ParseGeoJsonFacilities, data, size);
    return 0;
}
