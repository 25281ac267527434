// CGeoMap: a project's background map, read from a vector map file through GDAL/OGR (this
// folder is the only user of that library): GeoJSON, ESRI shapefiles, GeoPackages,
// FlatGeobuf, KML, GPX, OpenStreetMap XML and MapInfo files. The map holds points, lines
// and polygons in the project's world coordinates, and the same vertices in view units for
// drawing:
// - a geographic project takes longitudes and latitudes, reprojected from the file's own
//   coordinate system when it declares one other than WGS 84, packed and projected with
//   the project's own functions, exactly as a facility at the same place;
// - a planar project takes the file's coordinates as world coordinates, rounded.
// A map file is outside input: a file that cannot be read ends the import with a message
// naming the file and the cause, and the vertices read are capped.
#pragma once

#include "model/baselib/LonLat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class COrvDocument;

enum class EMapShapeKind : uint8_t { kPoint, kLine, kPolygon };

// A run of consecutive vertices: a point (one vertex), a line, or a ring of a polygon
// (closed implicitly: its last vertex is not the first one again).
struct SMapRing {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// A point, a line, or a polygon (its outer ring, then its holes).
struct SMapShape {
    EMapShapeKind kind = EMapShapeKind::kPoint;
    uint32_t firstRing = 0;
    uint32_t ringCount = 0;
    SRect bounds; // of its vertices in view units, right and bottom one past the last
};

class CGeoMap {
public:
    // The most vertices a map keeps; a larger file is read that far, with a message.
    static constexpr size_t kMaxVertices = 1000000;
    // Map files larger than this are refused before they are read.
    static constexpr uint64_t kMaxFileBytes = uint64_t{512} << 20;

    // Reads the map file at path into the project's world (projection, limits of the
    // coordinates), replacing what the map held. Raises CUserException after a message
    // through the project's host that names the file and the cause; says through the host
    // when vertices were left out (over the cap, or outside the world).
    void Import(const std::string& path, const COrvDocument& project);

    const std::string& GetFileName() const { return fileName; }
    // The vertices, in world coordinates and in view units, index for index.
    const std::vector<CLonLatPoint>& GetWorldPoints() const { return worldPoints; }
    const std::vector<SPoint>& GetViewPoints() const { return viewPoints; }
    const std::vector<SMapRing>& GetRings() const { return rings; }
    const std::vector<SMapShape>& GetShapes() const { return shapes; }
    // The view rectangle of all vertices (empty for an empty map).
    const SRect& GetBounds() const { return bounds; }
    size_t GetVertexCount() const { return viewPoints.size(); }
    bool IsEmpty() const { return shapes.empty(); }
    // The file held more vertices than the map keeps.
    bool WasTruncated() const { return truncated; }
    // Vertices left out because they lay outside the world or could not be reprojected.
    size_t GetOutsideCount() const { return outsideCount; }
    // The most vertices this map keeps (kMaxVertices unless lowered, as tests do).
    void SetVertexLimit(size_t limit) { vertexLimit = std::min(limit, kMaxVertices); }

    // --- building a map vertex by vertex (the reader's steps; tests build maps this way)
    void Clear();
    // Starts a shape; its rings follow.
    void BeginShape(EMapShapeKind kind);
    void BeginRing();
    // Adds the vertex at these world coordinates to the current ring; false once the map
    // holds its vertex limit (the map is then marked truncated). A vertex on the previous one's
    // view point is left out.
    bool AddVertex(const CLonLatPoint& world, const SPoint& view);
    // Ends the current ring and shape; a ring too short for its kind is dropped, and a
    // shape without rings (or a polygon whose outer ring was dropped) with it.
    void EndRing();
    void EndShape();

private:
    friend class CGeoMapReader;
    std::string fileName;
    std::vector<CLonLatPoint> worldPoints;
    std::vector<SPoint> viewPoints;
    std::vector<SMapRing> rings;
    std::vector<SMapShape> shapes;
    SRect bounds;
    bool truncated = false;
    size_t outsideCount = 0;
    size_t vertexLimit = kMaxVertices;
    bool inShape = false;
    bool inRing = false;
    bool outerRingDropped = false;
};

// The view point of a longitude and latitude in fractional degrees (geographic projects),
// or of planar world coordinates: the world point is packed as a facility's location is
// and projected with the project's own function. False when the point lies outside the
// world that the project's kind of coordinates can hold.
bool MapVertexToWorld(const COrvDocument& project, double x, double y, CLonLatPoint& world,
                      SPoint& view);

// Imports the project's map file (mapFileName as it stands: the readers of a data set and
// the new-project sheet give full names) into backgroundMap; an empty name leaves no map.
// Raises CUserException after the import's message; the project then has no map.
void ImportBackgroundMap(COrvDocument& project);
// The same for a project opened from its file, where a relative map file name is taken
// from the project file's folder: a map file that has gone, or that cannot be read, is a
// message and the project opens without its map (false then).
bool ReimportBackgroundMap(COrvDocument& project);
