// Facilities read from another program's file (a CSV table, a GeoJSON document) before
// they join a project, and how they join one: added to the open project, or made into a
// new project of their own. The readers check syntax, types and ranges; joining checks
// what depends on the project (labels, names, the world limits) before anything changes.
#pragma once

#include "model/baselib/LonLat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRovanDoc;

// The largest facility file read (a table of the most facilities a project holds takes a
// few megabytes).
constexpr std::uintmax_t kMaxFacilityFileBytes = 64u << 20;

struct SFacilityRecord {
    // Where the record stands in its file, for messages: "line 7", "feature 3".
    std::string where;
    // Empty: the next free number.
    std::string label;
    // Empty: the label.
    std::string name;
    // Planar: whole numbers; geographic: longitude and latitude packed to the second.
    CLonLatPoint location;
    std::optional<int32_t> shape;
    std::optional<uint32_t> color; // packed CPRGB
};

struct SFacilityTable {
    bool geographic = false;
    // What the file says of the project it came from, when it says so (a GeoJSON file
    // this program wrote): its title and map projection.
    std::string title;
    std::optional<int> projection;
    std::vector<SFacilityRecord> records;
};

// Reads a file of at most kMaxFacilityFileBytes; CFileException when it cannot be read,
// the message in tooLarge (and no text) when it is larger.
std::string ReadFacilityFile(const std::string& path, std::string& tooLarge);

// A geographic coordinate in fractional degrees packed to the nearest second, or nullopt
// outside [-limit, limit] degrees (or not finite).
std::optional<int32_t> PackDegrees(double degrees, double limit);
// A planar coordinate that is a whole number within the world's range, or nullopt.
std::optional<int32_t> PlanarCoordinate(double value);

// Adds the records to the open project. Checks every label (valid, not in the project,
// not twice in the file) and name first, makes names the project cannot hold fit (other
// characters become "_", cut at the longest name) and tells the user how many, and asks
// before it widens world limits that do not hold every record (No: nothing is added).
// A table of the other kind (geographic records for a planar project) is refused. Raises
// CUserException after the message; the project is then as it was.
void AddFacilityTable(CRovanDoc& project, const SFacilityTable& table,
                      const std::string& fileName);

// Makes the empty project from the table: world limits around the facilities, the
// Euclidean norm for planar, the great-circle norm (equirectangular map) for geographic
// facilities, the title from the table or the file name. False after the message; the
// project is then empty.
bool BuildProjectFromTable(CRovanDoc& project, const SFacilityTable& table,
                           const std::string& fileName);

// Opening a CSV (.csv, .tsv) or GeoJSON (.geojson) file as a project.
bool IsFacilityTableExtension(const std::string& lowerExtension);
bool OpenFacilityTableAsProject(CRovanDoc& project, const std::string& path);
