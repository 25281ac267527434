// The body shared by the fuzz targets of the facility table readers: a table the reader
// takes is added to a fresh project of its kind (questions are answered Yes, so the world
// is widened), then the project is emptied again.
#pragma once

#include "FuzzHost.h"
#include "data/FacilityTable.h"
#include "framework/Exceptions.h"
#include "model/baselib/Projection.h"

#include <string>
#include <string_view>

// Tables larger than this are only read: the distances of thousands of facilities take
// more time and memory than a fuzzing run should spend on one input.
constexpr size_t kMaxFuzzedFacilities = 2000;

inline void FuzzFacilityTable(std::string (*parse)(std::string_view, SFacilityTable&),
                              const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SFacilityTable table;
    if (!parse(text, table).empty() || table.records.size() > kMaxFuzzedFacilities)
        return;
    CRovanDoc& project = fuzz.project;
    if (table.geographic)
        project.SetWorld(kProjectionEquirectangular, CLonLatRect(-10000, -10000, 10000, 10000));
    else
        project.SetWorld(kProjectionPlanar, CLonLatRect(0, 0, 1000, 1000));
    project.InitializeParameters(true);
    try {
        AddFacilityTable(project, table, "fuzz");
    } catch (const CUserException&) {
    }
    project.EmptyAfterFailedLoad();
}
