// Fuzz target of the background map import. The first byte picks the file's format (its
// extension) and the project's kind (planar or geographic, whose import reprojects); the
// rest holds the map file, and for a shapefile the files beside it that it reads: then
// the rest starts with the lengths of the main file and of its index (four bytes each,
// little-endian), and the attribute table follows the index.
#include "FuzzHost.h"
#include "framework/Exceptions.h"
#include "maps/GeoMap.h"
#include "model/baselib/Projection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
struct SFormat {
    const char* extension;
    const char* siblings[2];
};
const SFormat kFormats[] = {
    {"geojson", {nullptr, nullptr}}, {"shp", {"shx", "dbf"}},      {"gpkg", {nullptr, nullptr}},
    {"kml", {nullptr, nullptr}},     {"gpx", {nullptr, nullptr}},  {"osm", {nullptr, nullptr}},
    {"fgb", {nullptr, nullptr}},     {"json", {nullptr, nullptr}},
};
constexpr size_t kFormatCount = sizeof(kFormats) / sizeof(kFormats[0]);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzProject fuzz;
    if (size == 0)
        return 0;
    const SFormat& format = kFormats[data[0] % kFormatCount];
    const int projection = (data[0] / kFormatCount) % kMapProjectionCount;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string parts[3];
    const int count = format.siblings[0] != nullptr ? 3 : 1;
    if (count == 1) {
        parts[0] = input;
    } else {
        size_t start = 8;
        for (int k = 0; k < 2; ++k) {
            uint32_t length = 0;
            for (int b = 3; b >= 0; --b)
                length =
                    length << 8 | (static_cast<size_t>(4 * k + b) < input.size()
                                       ? static_cast<uint8_t>(input[static_cast<size_t>(4 * k + b)])
                                       : 0u);
            parts[k] = input.substr(std::min(start, input.size()), length);
            start += std::min<size_t>(length, input.size() - std::min(start, input.size()));
        }
        parts[2] = input.substr(std::min(start, input.size()));
    }
    const std::string base = FuzzFolder() + "/case.";
    for (int k = 1; k < count; ++k)
        WriteFuzzFile(base + format.siblings[k - 1], parts[k]);
    const std::string path = base + format.extension;
    WriteFuzzFile(path, parts[0]);
    if (projection == kProjectionPlanar)
        fuzz.project.SetWorld(kProjectionPlanar, CLonLatRect(0, 0, 1000, 1000));
    else
        fuzz.project.SetWorld(projection, CLonLatRect(-1800000, -850000, 1800000, 850000));
    CGeoMap map;
    try {
        map.Import(path, fuzz.project);
    } catch (const CUserException&) {
    }
    for (int k = 1; k < count; ++k)
        std::remove((base + format.siblings[k - 1]).c_str());
    std::remove(path.c_str());
    return 0;
}
