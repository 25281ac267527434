/*
 * Loads a vector map file through GDAL and keeps it as shapes, made of rings, made of vertices, in
 * flat arrays for drawing behind the project. Import checks the file, opens it and lets the reader
 * walk the features; the reader converts coordinates and feeds the Begin/Add/End calls, which
 * discard rings and shapes with too few vertices. World and view points lie in two parallel arrays
 * that must grow and shrink together. The functions at the end attach a finished map to the
 * project, so a failed import never leaves a partly read one there.
 */
#include "maps/GeoMap.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/baselib/OrvDocument.h"
#include "model/baselib/OrvWinApp.h"
#include "model/baselib/Projection.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

namespace {
// Planar map coordinates are kept within the range of the project file's world
// coordinates.
constexpr double kMaxPlanarCoordinate = 1073741823.0;
// Deeper nesting of geometry collections is left out (a crafted file could nest them
// without end).
constexpr int kMaxNesting = 16;
// Reading stops after this many features even when they add no vertices, so that a file
// of millions of empty features ends too.
constexpr size_t kMaxFeatures = 4 * CGeoMap::kMaxVertices;

// The formats a map may come in. Other drivers are not offered the file: some of them
// fetch schemas, styles or linked files over the network, or read further local files that
// the map names (KML is read by the plain reader, which follows no links).
const char* const kMapDrivers[] = {
    "GeoJSON", "GeoJSONSeq", "ESRI Shapefile", "GPKG", "FlatGeobuf", "KML",
    "GPX",     "OSM",        "MapInfo File",   nullptr};

// GDAL's driver list is global to the process, so one registration serves every import. All
// drivers are registered here; the restriction to kMapDrivers takes effect only when the file is
// opened.
void RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// Collects the library's failure messages while it reads, instead of printing them.
class CErrorCollector {
public:
    // GDAL keeps the handlers on a stack and hands this object's address back to Collect. The
    // object must therefore stay where it is, which is why copying is deleted, and must go out of
    // scope on the thread that created it, in reverse order of any nested collector.
    CErrorCollector() { CPLPushErrorHandlerEx(&Collect, this); }
    ~CErrorCollector() { CPLPopErrorHandler(); }
    CErrorCollector(const CErrorCollector&) = delete;
    CErrorCollector& operator=(const CErrorCollector&) = delete;
    const std::string& GetLastFailure() const { return lastFailure; }

private:
    // Warnings are dropped, and a later failure overwrites an earlier one, so only the last
    // message remains to be shown.
    static void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message) {
        auto* self = static_cast<CErrorCollector*>(CPLGetErrorHandlerUserData());
        if (self != nullptr && level >= CE_Failure && message != nullptr)
            self->lastFailure = message;
    }
    std::string lastFailure;
};

struct SDatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
} // namespace

// ---------------------------------------------------------------- building

void CGeoMap::Clear() {
    // vertexLimit is not touched, so the cap in force before an import also holds during it.
    fileName.clear();
    worldPoints.clear();
    viewPoints.clear();
    rings.clear();
    shapes.clear();
    bounds = {};
    truncated = false;
    outsideCount = 0;
    inShape = inRing = outerRingDropped = false;
}

// Starts a shape whose rings will follow from the current end of the ring list. The bounds start
// inverted, so that the first vertex of a kept ring replaces all four sides in EndRing.
void CGeoMap::BeginShape(EMapShapeKind kind) {
    if (inShape)
        EndShape();
    SMapShape shape;
    shape.kind = kind;
    shape.firstRing = static_cast<uint32_t>(rings.size());
    shape.bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    shapes.push_back(shape);
    inShape = true;
    outerRingDropped = false;
}

// A ring stores only where its vertices start and how many there are. It needs an open shape,
// because EndRing reads shapes.back().
void CGeoMap::BeginRing() {
    if (inRing)
        EndRing();
    rings.push_back({static_cast<uint32_t>(viewPoints.size()), 0});
    inRing = true;
}

// Needs an open ring. False means that the cap is reached and the caller should stop; a skipped
// repeat still returns true. The cap is tested first, so at the limit even a repeated vertex sets
// truncated.
bool CGeoMap::AddVertex(const CLonLatPoint& world, const SPoint& view) {
    if (viewPoints.size() >= vertexLimit) {
        truncated = true;
        return false;
    }
    SMapRing& ring = rings.back();
    // Repeats are judged in view coordinates: two different world points that fall on the same
    // view point are stored once, with the world point of the first.
    if (ring.vertexCount > 0 && viewPoints.back() == view)
        return true;
    worldPoints.push_back(world);
    viewPoints.push_back(view);
    ++ring.vertexCount;
    return true;
}

// Settles the open ring: removes a closing vertex, drops the ring if it is too short for its kind,
// and otherwise adds it to the shape's bounds and ring count. Without an open ring it does
// nothing.
void CGeoMap::EndRing() {
    if (!inRing)
        return;
    inRing = false;
    SMapRing& ring = rings.back();
    SMapShape& shape = shapes.back();
    size_t least = 1;
    if (shape.kind == EMapShapeKind::kLine)
        least = 2;
    else if (shape.kind == EMapShapeKind::kPolygon)
        least = 3;
    // A ring that returns to its first vertex is closed implicitly.
    if (shape.kind == EMapShapeKind::kPolygon && ring.vertexCount > 1 &&
        viewPoints.back() == viewPoints[ring.firstVertex]) {
        // Vertices A B C D A are stored as A B C D. One removal is enough, since AddVertex has
        // already merged neighbouring repeats and D therefore differs from A. A polygon ring A B A
        // shrinks to two vertices and falls below the minimum of three.
        viewPoints.pop_back();
        worldPoints.pop_back();
        --ring.vertexCount;
    }
    const bool outer = rings.size() - 1 == shape.firstRing;
    if (ring.vertexCount < least || (!outer && outerRingDropped)) {
        // Both arrays are cut back to the ring's start, so that they hold vertices of kept rings
        // only and the next ring begins where this one did.
        viewPoints.resize(ring.firstVertex);
        worldPoints.resize(ring.firstVertex);
        rings.pop_back();
        if (outer)
            outerRingDropped = true;
        return;
    }
    for (uint32_t i = 0; i < ring.vertexCount; ++i) {
        const SPoint& p = viewPoints[ring.firstVertex + i];
        // Right and bottom are exclusive: a single point at (10, 20) gives left 10, top 20, right
        // 11 and bottom 21, so even a point covers one unit.
        shape.bounds.left = std::min(shape.bounds.left, p.x);
        shape.bounds.top = std::min(shape.bounds.top, p.y);
        // One past the last vertex, clamped so that the rectangle stays in range.
        shape.bounds.right = std::max(shape.bounds.right, p.x == INT32_MAX ? p.x : p.x + 1);
        shape.bounds.bottom = std::max(shape.bounds.bottom, p.y == INT32_MAX ? p.y : p.y + 1);
    }
    ++shape.ringCount;
}

// Closes the open ring first, because only EndRing raises ringCount. A shape left without rings is
// removed before its bounds, still inverted, could enter those of the map. A second call does
// nothing.
void CGeoMap::EndShape() {
    if (inRing)
        EndRing();
    if (!inShape)
        return;
    inShape = false;
    if (shapes.back().ringCount == 0) {
        shapes.pop_back();
        return;
    }
    bounds.UnionWith(shapes.back().bounds);
}

// ---------------------------------------------------------------- projection

bool MapVertexToWorld(const COrvDocument& project, double x, double y, CLonLatPoint& world,
                      SPoint& view) {
    // NaN has to be refused here: every range comparison below is false for it, so it would pass
    // them and reach the conversion to integers.
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (IsGeographicProjection(project.GetMapProjectionType())) {
        if (x < -180.0 || x > 180.0 || y < -90.0 || y > 90.0)
            return false;
        world = {CLonLatPoint::FracDegToDegMinSec(x), CLonLatPoint::FracDegToDegMinSec(y)};
    } else {
        if (std::fabs(x) > kMaxPlanarCoordinate || std::fabs(y) > kMaxPlanarCoordinate)
            return false;
        // The limit of 1073741823 keeps the rounded value within 32 bits. Halves round away from
        // zero: 12.5 becomes 13 and -12.5 becomes -13.
        world = {static_cast<int32_t>(std::llround(x)), static_cast<int32_t>(std::llround(y))};
    }
    view = project.WorldToView(world);
    return true;
}

// ---------------------------------------------------------------- reading

class CGeoMapReader {
public:
    CGeoMapReader(CGeoMap& map, const COrvDocument& project)
        : map(map), project(project),
          geographic(IsGeographicProjection(project.GetMapProjectionType())) {
        // The traditional order makes x the longitude and y the latitude, as MapVertexToWorld
        // expects. Without it GDAL may follow the order the coordinate system's authority defines,
        // which for many geographic systems is latitude first.
        lonLat.SetWellKnownGeogCS("WGS84");
        lonLat.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }

    // Reads every feature of every layer; the reason when something cannot be read.
    std::string Read(GDALDataset& dataset) {
        const char* driver = dataset.GetDriverName();
        // Set before the loop, since IsRepeat consults it for each feature with a geometry.
        gpx = driver != nullptr && std::strcmp(driver, "GPX") == 0;
        dataset.ResetReading();
        size_t features = 0;
        OGRLayer* layer = nullptr;
        while (!map.truncated && features < kMaxFeatures) {
            // Reading through the dataset covers all layers in one loop, and also suits formats
            // such as OSM that deliver features of different layers interleaved. The call sets
            // layer to the one the feature came from.
            OGRFeatureUniquePtr feature(dataset.GetNextFeature(&layer, nullptr, nullptr, nullptr));
            if (!feature)
                break;
            // Counted before the filter below, so that skipped features also use up the limit.
            ++features;
            if (layer == nullptr || feature->GetGeometryRef() == nullptr || IsRepeat(*layer))
                continue;
            std::string problem;
            OGRCoordinateTransformation* transformation = TransformationOf(*layer, problem);
            if (!problem.empty())
                return problem;
            // ReadVertices picks the transformation up from here; null makes it take the
            // coordinates as they are.
            current = transformation;
            ReadGeometry(feature->GetGeometryRef(), 0);
        }
        map.EndShape();
        return {};
    }

private:
    // A GPX file repeats the points of its routes and tracks as layers of points.
    bool IsRepeat(OGRLayer& layer) const {
        if (!gpx)
            return false;
        const char* name = layer.GetName();
        return name != nullptr &&
               (std::strcmp(name, "route_points") == 0 || std::strcmp(name, "track_points") == 0);
    }

    // The transformation from the layer's coordinate system to longitude and latitude,
    // null when none is needed.
    OGRCoordinateTransformation* TransformationOf(OGRLayer& layer, std::string& problem) {
        // A planar project takes the file's numbers unconverted, whatever coordinate system the
        // layer declares.
        if (!geographic)
            return nullptr;
        // A stored null is a result too: it records that the layer needs no conversion, so the
        // comparison runs once per layer and not once per feature.
        if (const auto found = transformations.find(&layer); found != transformations.end())
            return found->second.get();
        std::unique_ptr<OGRCoordinateTransformation> transformation;
        // A layer that declares no coordinate system is taken to be in longitude and latitude
        // already.
        if (const OGRSpatialReference* declared = layer.GetSpatialRef()) {
            // The axis order is set on a copy, which leaves the layer's own system unchanged. It
            // has to match that of lonLat before the two are compared and the conversion is built.
            OGRSpatialReference source(*declared);
            source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            if (!source.IsSame(&lonLat)) {
                transformation.reset(OGRCreateCoordinateTransformation(&source, &lonLat));
                if (!transformation) {
                    // One layer that cannot be converted ends the whole reading: Read returns the
                    // text, and Import discards what earlier layers added.
                    const char* name = source.GetName();
                    problem = Format("its coordinate system %s cannot be converted to "
                                     "longitude and latitude",
                                     name != nullptr ? name : "(unnamed)");
                    return nullptr;
                }
            }
        }
        return (transformations[&layer] = std::move(transformation)).get();
    }

    // Turns each simple geometry into a shape of its own and descends into collections, so a
    // multipolygon of three parts becomes three shapes. Nothing is reported for a geometry that is
    // skipped.
    void ReadGeometry(const OGRGeometry* geometry, int depth) {
        if (geometry == nullptr || geometry->IsEmpty() || depth > kMaxNesting || map.truncated)
            return;
        // Arcs are replaced by straight segments. linear owns the replacement and has to live
        // until the end of the method, because geometry then points into it.
        std::unique_ptr<OGRGeometry> linear;
        if (geometry->hasCurveGeometry()) {
            linear.reset(geometry->getLinearGeometry());
            geometry = linear.get();
            if (geometry == nullptr)
                return;
        }
        // Flattening removes the Z and M variants from the type code, so a line with heights takes
        // the same case as a flat one.
        switch (wkbFlatten(geometry->getGeometryType())) {
        case wkbPoint: {
            const auto* point = geometry->toPoint();
            map.BeginShape(EMapShapeKind::kPoint);
            const double x = point->getX(), y = point->getY();
            // A point is stored as a ring of one vertex, the minimum EndRing accepts for this
            // kind.
            ReadVertices(&x, &y, 1);
            map.EndShape();
            break;
        }
        case wkbLineString:
        case wkbLinearRing:
            map.BeginShape(EMapShapeKind::kLine);
            ReadCurve(*geometry->toSimpleCurve());
            map.EndShape();
            break;
        case wkbPolygon:
        case wkbTriangle: {
            const auto* polygon = geometry->toPolygon();
            map.BeginShape(EMapShapeKind::kPolygon);
            if (const OGRLinearRing* outer = polygon->getExteriorRing())
                ReadCurve(*outer);
            for (int i = 0; i < polygon->getNumInteriorRings(); ++i)
                ReadCurve(*polygon->getInteriorRing(i));
            map.EndShape();
            break;
        }
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection: {
            const auto* collection = geometry->toGeometryCollection();
            for (int i = 0; i < collection->getNumGeometries() && !map.truncated; ++i)
                ReadGeometry(collection->getGeometryRef(i), depth + 1);
            break;
        }
        default: // surfaces of triangles and the like are not map shapes
            break;
        }
    }

    void ReadCurve(const OGRSimpleCurve& curve) {
        // The inner min keeps the unsigned subtraction from wrapping round to a huge number if
        // more vertices than the limit were stored. With a limit of 1000 and 998 stored, 2 are
        // available.
        const size_t available = map.vertexLimit - std::min(map.vertexLimit, map.viewPoints.size());
        const int count = curve.getNumPoints();
        if (count <= 0)
            return;
        // One more than fits, so that the cap is noticed.
        const size_t taken = std::min(static_cast<size_t>(count), available + 1);
        // The buffers are members, so their memory is reused from curve to curve. Transform needs
        // x and y in separate arrays.
        xs.resize(taken);
        ys.resize(taken);
        for (size_t i = 0; i < taken; ++i) {
            xs[i] = curve.getX(static_cast<int>(i));
            ys[i] = curve.getY(static_cast<int>(i));
        }
        ReadVertices(xs.data(), ys.data(), taken);
    }

    // Stores one ring in the shape the caller has begun, converting its coordinates first when the
    // layer needs it.
    void ReadVertices(const double* x, const double* y, size_t count) {
        map.BeginRing();
        if (current != nullptr) {
            // Transform overwrites its input, and x and y are read-only here, so it works on
            // copies. Its result is reported per vertex in success, which lets one failing vertex
            // be left out without losing the others.
            tx.assign(x, x + count);
            ty.assign(y, y + count);
            success.assign(count, 0);
            current->Transform(static_cast<int>(count), tx.data(), ty.data(), nullptr,
                               success.data());
            x = tx.data();
            y = ty.data();
        }
        for (size_t i = 0; i < count; ++i) {
            CLonLatPoint world;
            SPoint view;
            if ((current != nullptr && success[i] == 0) ||
                !MapVertexToWorld(project, x[i], y[i], world, view)) {
                // The ring goes on after a vertex that is left out, so its two neighbours become
                // joined directly. Failed conversions and positions out of range share this count.
                ++map.outsideCount;
                continue;
            }
            // EndRing still runs after the cap is hit, so the part of the ring read so far stays
            // if it has enough vertices.
            if (!map.AddVertex(world, view))
                break;
        }
        map.EndRing();
    }

    CGeoMap& map;
    const COrvDocument& project;
    const bool geographic;
    bool gpx = false;
    OGRSpatialReference lonLat;
    std::map<const OGRLayer*, std::unique_ptr<OGRCoordinateTransformation>> transformations;
    // Not owned: it points into transformations, whose entries live as long as the reader.
    OGRCoordinateTransformation* current = nullptr;
    std::vector<double> xs, ys, tx, ty;
    std::vector<int> success;
};

namespace {
// A file that cannot be used at all: the base library's file error text.
[[noreturn]] void FailFile(const COrvDocument& project, const std::string& path,
                           const std::string& cause) {
    // The message is shown before the throw, so whoever catches CUserException has nothing left to
    // report.
    project.Host().DisplayErrorMessage(
        COrvWinApp::ConstructFileErrorMessage(CFileException(path, cause)));
    throw CUserException();
}

// A file whose contents are not a map this program reads.
[[noreturn]] void Fail(const COrvDocument& project, const std::string& path,
                       const std::string& cause) {
    project.Host().DisplayErrorMessage(
        Format("Cannot read the map file %s: %s", path.c_str(), cause.c_str()));
    throw CUserException();
}
} // namespace

// Replaces the contents of this map by those of the file, or shows the reason and throws
// CUserException. The old contents go first, so after such a failure the map is empty, and
// fileName is set only once the reading has succeeded.
void CGeoMap::Import(const std::string& path, const COrvDocument& project) {
    Clear();
    std::error_code error;
    // The library takes some names as more than a file (an address to fetch, a text to
    // parse); a map is only ever a file of this machine.
    if (path.empty() || path.rfind("/vsi", 0) == 0)
        FailFile(project, path, "not a file name");
    // The library is given this absolute form further down, while messages quote the name as it
    // was passed in.
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    if (error || !std::filesystem::exists(file, error))
        FailFile(project, path, std::strerror(ENOENT));
    if (!std::filesystem::is_regular_file(file, error))
        FailFile(project, path, "not a regular file");
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        FailFile(project, path, error.message());
    // Tested before the file is opened, so an oversized one costs no parsing. The shift turns
    // bytes into MiB: 67108864 >> 20 is 64.
    if (size > kMaxFileBytes)
        Fail(project, path,
             Format("the file is larger than the %u MiB a map may have",
                    static_cast<unsigned>(kMaxFileBytes >> 20)));

    RegisterDrivers();
    // Declared before the dataset, so it is destroyed after it and also catches messages raised
    // while the dataset closes. The verbose flag makes Open report through it why no driver
    // accepted the file.
    CErrorCollector errors;
    std::unique_ptr<GDALDataset, SDatasetCloser> dataset(
        GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                          kMapDrivers, nullptr, nullptr));
    if (!dataset)
        Fail(project, path,
             errors.GetLastFailure().empty() ? "not a map file in a format this program reads"
                                             : errors.GetLastFailure());
    std::string problem;
    // Running out of memory becomes an ordinary reading problem, and the Clear below drops the
    // vertices gathered so far.
    try {
        problem = CGeoMapReader(*this, project).Read(*dataset);
    } catch (const std::bad_alloc&) {
        problem = "not enough memory for the map";
    }
    // A library failure counts only when nothing was read. If some shapes arrived, they are kept
    // and the message is not shown.
    if (problem.empty() && IsEmpty() && !errors.GetLastFailure().empty())
        problem = errors.GetLastFailure();
    if (!problem.empty()) {
        // Has to come before Fail, which does not return.
        Clear();
        Fail(project, path, problem);
    }
    fileName = path;
    if (truncated)
        project.Host().DisplayInformationMessage(
            Format("The map file %s holds more than %zu vertices: only the first %zu are shown.",
                   path.c_str(), vertexLimit, vertexLimit));
    if (outsideCount > 0)
        project.Host().DisplayInformationMessage(
            Format("The map file %s has %zu vertices outside the world of the project; they "
                   "are left out.",
                   path.c_str(), outsideCount));
}

// ---------------------------------------------------------------- the project's map

namespace {
// The map is built aside and handed to the project only after Import returns, so an exception
// leaves backgroundMap as it was.
void ImportMapFile(COrvDocument& project, const std::string& path) {
    auto map = std::make_shared<CGeoMap>();
    map->Import(path, project);
    project.backgroundMap = std::move(map);
}
} // namespace

// Drops the present map before reading, so a failure leaves the project without one. Unlike
// ReimportBackgroundMap it lets CUserException reach the caller and uses the file name unexpanded.
void ImportBackgroundMap(COrvDocument& project) {
    project.backgroundMap.reset();
    if (!project.mapFileName.empty())
        ImportMapFile(project, project.mapFileName);
}

// Returns true when the project names no map or the map was read, and false when a named map could
// not be loaded; the user has then seen a message.
bool ReimportBackgroundMap(COrvDocument& project) {
    project.backgroundMap.reset();
    if (project.mapFileName.empty())
        return true;
    // A relative name is taken from the project file's folder.
    const std::string path = project.ExpandDataFileName(project.mapFileName);
    std::error_code error;
    // Asked here although Import checks too, so that a vanished file gets a text about the project
    // opening without its map. An error during the query counts as missing.
    if (!std::filesystem::exists(path, error)) {
        project.Host().DisplayErrorMessage(
            Format("The map file %s is not there any more: the project opens without its map.",
                   path.c_str()));
        return false;
    }
    try {
        ImportMapFile(project, path);
    } catch (const CUserException&) {
        return false; // the import has said why; the project stays open without its map
    }
    return true;
}
