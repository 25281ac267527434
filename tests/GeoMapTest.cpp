// The background map: what a map file's shapes become in the project's world, the files
// that cannot be read, and the map of a project opened, created or imported.
#include "maps/GeoMap.h"
#include "DataTestSupport.h"
#include "TestHost.h"
#include "framework/Format.h"
#include "model/baselib/Projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {
// Writes small map files into temporary folders, imports them and compares the shapes, rings,
// vertices and messages with values worked out by hand. The text builders nest: a point becomes a
// feature, and features joined by commas go into a collection. The GeoMap tests call Import
// directly and pass a project, whose kind and projection decide what the coordinates become. The
// ProjectMap tests instead name the map in a project or a data set and let opening or creating the
// project load it. Messages are read back from the test host.
std::string FeatureCollection(const std::string& features, const std::string& extra = "") {
    return "{\"type\":\"FeatureCollection\"" + extra + ",\"features\":[" + features + "]}";
}

// The coordinates are raw JSON whose nesting must fit the type: one pair for a Point, a list of
// pairs for a LineString, a list of rings for a Polygon.
std::string Feature(const std::string& type, const std::string& coordinates) {
    return "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"" + type +
           "\",\"coordinates\":" + coordinates + "}}";
}

// Ten decimals keep the rounding of the text far below one second of arc (about 0.00028 degrees),
// so a place given in whole seconds can be recovered exactly.
std::string Point(double x, double y) {
    return Feature("Point", Format("[%.10f,%.10f]", x, y));
}

// A geographic project over Europe in the given projection.
struct SGeographicProject : STestProject {
    // Longitudes and latitudes are packed as degrees * 10000 + minutes * 100 + seconds, so the
    // world reaches from 10 degrees west to 30 east and from 35 to 60 north.
    explicit SGeographicProject(int projection)
        : STestProject(CLonLatRect(-100000, 350000, 300000, 600000), projection) {}
};

// Degrees, minutes and seconds as fractional degrees.
double Degrees(int degrees, int minutes, int seconds) {
    // The sign comes from the degrees alone and then applies to the whole sum: (-7, 39, 0) gives
    // -7.65. Minutes and seconds are passed as positive numbers, and an angle between -1 and 0
    // degrees cannot be expressed this way.
    const double value = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
    return degrees < 0 ? -value : value;
}

// The same place enters twice, as packed integers for a facility and as fractional degrees in a
// map file. Both points are compared for equality, so the import has to land on the same whole
// second and use the same projection as a facility does, or the map would be shifted against the
// facilities.
TEST(GeoMap, VertexLiesWhereAFacilityAtTheSameLongitudeAndLatitudeIs) {
    struct SCase {
        int projection;
        int lonDegrees, lonMinutes, lonSeconds, latDegrees, latMinutes, latSeconds;
    };
    const SCase cases[] = {
        {kProjectionEquirectangular, 2, 21, 8, 48, 51, 24},
        {kProjectionEquirectangular, -7, 39, 0, 51, 30, 26},
        {kProjectionMercator, 13, 24, 18, 52, 31, 12},
        {kProjectionMercator, -3, 42, 11, 40, 25, 1},
    };
    for (const SCase& c : cases) {
        SGeographicProject t(c.projection);
        // The sign is applied after packing: 3 degrees 42 minutes 11 seconds west becomes -(30000
        // + 4200 + 11) = -34211. The latitudes in the table are all northern and need no sign.
        const int32_t lon = (c.lonDegrees < 0 ? -1 : 1) *
                            (std::abs(c.lonDegrees) * 10000 + c.lonMinutes * 100 + c.lonSeconds);
        const int32_t lat = c.latDegrees * 10000 + c.latMinutes * 100 + c.latSeconds;
        const CNode* facility = t.Add(lon, lat, "F");
        CTempFolder folder;
        const std::string path = folder.Write(
            "point.geojson",
            FeatureCollection(Point(Degrees(c.lonDegrees, c.lonMinutes, c.lonSeconds),
                                    Degrees(c.latDegrees, c.latMinutes, c.latSeconds))));
        CGeoMap map;
        map.Import(path, t.project);
        ASSERT_EQ(map.GetVertexCount(), 1u) << lon << " " << lat;
        EXPECT_EQ(map.GetWorldPoints()[0], facility->location);
        EXPECT_EQ(map.GetViewPoints()[0], facility->viewPoint);
        EXPECT_TRUE(t.host.errors.empty());
    }
}

// The coordinates in the file are metres, which read as degrees would lie far outside the world.
// The point can match the facility only if the import follows the file's crs entry.
TEST(GeoMap, FileInAnotherCoordinateSystemIsReprojectedToLongitudeAndLatitude) {
    // Berlin in web Mercator metres, the file saying so.
    const double lon = Degrees(13, 24, 18), lat = Degrees(52, 31, 12);
    const double radius = 6378137.0, toRadians = std::numbers::pi / 180.0;
    // The forward web Mercator formulas, with angles in radians. For 13.405 degrees x is about
    // 1,492,000 metres; the import has to invert both formulas to get back to the degrees.
    const double x = radius * lon * toRadians;
    const double y = radius * std::log(std::tan(std::numbers::pi / 4 + lat * toRadians / 2));
    SGeographicProject t(kProjectionEquirectangular);
    // The longitude and latitude from above in packed form: 13 degrees 24 minutes 18 seconds is
    // 132418.
    const CNode* facility = t.Add(132418, 523112, "BER");
    CTempFolder folder;
    const std::string path = folder.Write(
        "berlin.geojson",
        FeatureCollection(Point(x, y), ",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
                                       "\"urn:ogc:def:crs:EPSG::3857\"}}"));
    CGeoMap map;
    map.Import(path, t.project);
    ASSERT_EQ(map.GetVertexCount(), 1u);
    EXPECT_EQ(map.GetViewPoints()[0], facility->viewPoint);
}

TEST(GeoMap, PlanarProjectTakesTheFileCoordinatesAsWorldCoordinates) {
    STestProject t;
    CTempFolder folder;
    const std::string path = folder.Write(
        "plan.geojson",
        FeatureCollection(Point(123.4, 567.6) + "," +
                          Feature("LineString", "[[0,0],[0.2,0.1],[10,0],[10,10]]") + "," +
                          Feature("Polygon", "[[[0,0],[100,0],[100,100],[0,100],[0,0]],"
                                             "[[10,10],[20,10],[20,20],[10,10]]]") +
                          "," + Feature("MultiPoint", "[[1,2],[3,4]]")));
    CGeoMap map;
    map.Import(path, t.project);
    // One shape each for the point, the line and the polygon, and two for the MultiPoint, whose
    // points become separate shapes.
    ASSERT_EQ(map.GetShapes().size(), 5u);
    // World coordinates are whole numbers rounded to the nearest: 123.4 becomes 123 and 567.6
    // becomes 568. In the view y changes its sign, because there it grows downwards.
    EXPECT_EQ(map.GetWorldPoints()[0], CLonLatPoint(123, 568));
    EXPECT_EQ(map.GetViewPoints()[0], SPoint({123, -568}));
    // Shapes keep the file's order. A shape does not hold its rings itself: firstRing is an index
    // into the ring list of the whole map, and a line uses one entry there.
    const SMapShape& line = map.GetShapes()[1];
    EXPECT_EQ(line.kind, EMapShapeKind::kLine);
    // (0.2, 0.1) rounds onto the vertex before it and is left out.
    EXPECT_EQ(map.GetRings()[line.firstRing].vertexCount, 3u);
    const SMapShape& polygon = map.GetShapes()[2];
    EXPECT_EQ(polygon.kind, EMapShapeKind::kPolygon);
    // The outline comes first and the hole follows it directly, at firstRing + 1.
    ASSERT_EQ(polygon.ringCount, 2u);
    // Rings close implicitly: the repeated first vertex is not kept.
    EXPECT_EQ(map.GetRings()[polygon.firstRing].vertexCount, 4u);
    EXPECT_EQ(map.GetRings()[polygon.firstRing + 1].vertexCount, 3u);
    // Bounds are in view coordinates, with right and bottom one past the last vertex: x from 0 to
    // 100 and y from -100 to 0 give 0, -100, 101, 1.
    EXPECT_EQ(polygon.bounds, (SRect{0, -100, 101, 1}));
    EXPECT_EQ(map.GetShapes()[3].kind, EMapShapeKind::kPoint);
    EXPECT_EQ(map.GetShapes()[4].kind, EMapShapeKind::kPoint);
    // The union over all shapes: the single point at (123, -568) sets the top and the right edge,
    // while the line and the polygon at the origin set the left and the bottom.
    EXPECT_EQ(map.GetBounds(), (SRect{0, -568, 124, 1}));
}

TEST(GeoMap, ExampleMapReadsEveryShape) {
    SGeographicProject t(kProjectionEquirectangular);
    const std::string path = std::string(ROVAN_SOURCE_DIR) + "/examples/island.geojson";
    // Every feature of the example is one point, line or polygon.
    const std::string text = ReadFileText(path);
    // The closing quote belongs to the search text, so "FeatureCollection" is not counted as a
    // feature.
    size_t features = 0;
    for (size_t at = text.find("\"Feature\""); at != std::string::npos;
         at = text.find("\"Feature\"", at + 1))
        ++features;
    CGeoMap map;
    map.Import(path, t.project);
    EXPECT_GT(map.GetVertexCount(), 1000u);
    EXPECT_EQ(map.GetShapes().size(), features);
    EXPECT_FALSE(map.WasTruncated());
    EXPECT_EQ(map.GetOutsideCount(), 0u);
}

// The file name's extension and the content vary together, and each text starts at longitude 1,
// latitude 50, so one expected first vertex serves every case.
TEST(GeoMap, OtherFormatsGiveTheirShapes) {
    struct SCase {
        const char* name;
        const char* text;
        EMapShapeKind kind;
        size_t vertices;
    };
    const SCase cases[] = {
        {"line.kml",
         "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
         "<Placemark><LineString><coordinates>1,50 2,50.5 3,51</coordinates></LineString>"
         "</Placemark></Document></kml>",
         EMapShapeKind::kLine, 3},
        {"track.gpx",
         "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"test\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
         "<trkpt lat=\"50\" lon=\"1\"/><trkpt lat=\"51\" lon=\"2\"/></trkseg></trk></gpx>",
         EMapShapeKind::kLine, 2},
        {"points.geojsons",
         "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Point\","
         "\"coordinates\":[1,50]}}\n",
         EMapShapeKind::kPoint, 1},
    };
    for (const SCase& c : cases) {
        SGeographicProject t(kProjectionEquirectangular);
        CTempFolder folder;
        CGeoMap map;
        map.Import(folder.Write(c.name, c.text), t.project);
        ASSERT_FALSE(map.IsEmpty()) << c.name;
        EXPECT_EQ(map.GetShapes()[0].kind, c.kind) << c.name;
        // The count covers the whole map: the two track points of the GPX file must not turn up a
        // second time as points of their own.
        EXPECT_EQ(map.GetVertexCount(), c.vertices) << c.name;
        // KML writes the longitude first, while this GPX text gives lat before lon. Mixed-up axes
        // would give (500000, 10000) here.
        EXPECT_EQ(map.GetWorldPoints()[0], CLonLatPoint(10000, 500000)) << c.name;
    }
}

TEST(GeoMap, FilesThatAreNotMapsEndTheImportWithAMessageNamingTheFile) {
    const std::string example =
        ReadFileText(std::string(ROVAN_SOURCE_DIR) + "/examples/island.geojson");
    struct SCase {
        const char* name;
        std::string text;
        const char* message; // a part of the message after the file name
    };
    // The binary text is built with an explicit length of 16, because it begins with a zero byte
    // and would otherwise end up as an empty string. The truncated case cuts a readable map in
    // half, so it starts out valid.
    const SCase cases[] = {
        {"empty.geojson", "", "Cannot read the map file"},
        {"garbage.geojson", "{\"type\":\"FeatureCollection\",\"features\":[{\"ty",
         "Cannot read the map file"},
        {"truncated.geojson", example.substr(0, example.size() / 2), "Cannot read the map file"},
        {"binary.shp", std::string("\0\0\x27\x0a\xff\xff\xff\xff garbage", 16),
         "Cannot read the map file"},
        {"words.txt", "this is not a map\n", "Cannot read the map file"},
        {"missing.geojson", "", "No such file or directory"},
    };
    for (const SCase& c : cases) {
        STestProject t;
        CTempFolder folder;
        // For the missing file just the path is formed and nothing is written, which leads to the
        // system's own message instead of the reader's.
        const std::string path = std::string(c.name) == "missing.geojson"
                                     ? folder.File(c.name)
                                     : folder.Write(c.name, c.text);
        CGeoMap map;
        EXPECT_THROW(map.Import(path, t.project), CUserException) << c.name;
        ASSERT_EQ(t.host.errors.size(), 1u) << c.name;
        EXPECT_NE(t.host.errors[0].find(path), std::string::npos) << t.host.errors[0];
        EXPECT_NE(t.host.errors[0].find(c.message), std::string::npos) << t.host.errors[0];
        // A failed import leaves no partial shapes behind, even when the file began as a valid
        // map.
        EXPECT_TRUE(map.IsEmpty());
    }
}

// The first name uses the GDAL prefix for reading a file over HTTP, the second is the folder
// itself. Both must end in an error that names the path.
TEST(GeoMap, NamesThatAreNotPlainFilesAreRefused) {
    STestProject t;
    CTempFolder folder;
    for (const std::string& path :
         {std::string("/vsicurl/http://127.0.0.1:9/map.geojson"), folder.File("")}) {
        // Both names share one project and host, so the message of the first must go before the
        // count of exactly one is checked again.
        t.host.errors.clear();
        CGeoMap map;
        EXPECT_THROW(map.Import(path, t.project), CUserException) << path;
        ASSERT_EQ(t.host.errors.size(), 1u);
        EXPECT_NE(t.host.errors[0].find(path), std::string::npos) << t.host.errors[0];
    }
}

// One byte above the limit is the smallest size to be refused. The content "{" is no readable map
// either, so the exact message shows that the size was checked before any attempt to parse it.
TEST(GeoMap, FileLargerThanAMapMayBeIsRefusedBeforeItIsRead) {
    STestProject t;
    CTempFolder folder;
    const std::string path = folder.Write("huge.geojson", "{");
    // A sparse file: nothing is written, nothing would be read.
    std::filesystem::resize_file(path, CGeoMap::kMaxFileBytes + 1);
    CGeoMap map;
    EXPECT_THROW(map.Import(path, t.project), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "Cannot read the map file " + path +
                                    ": the file is larger than the 512 MiB a map may have");
}

TEST(GeoMap, VerticesBeyondTheLimitAreLeftOutWithAMessage) {
    STestProject t;
    std::string coordinates = "[";
    // The second coordinate alternates between 0 and 1 and the first keeps growing, so no vertex
    // rounds onto its predecessor and the 50 vertices stay 50 until the limit cuts them.
    for (int i = 0; i < 50; ++i)
        coordinates += Format("%s[%d,%d]", i == 0 ? "" : ",", i, i % 2);
    coordinates += "]";
    CTempFolder folder;
    const std::string path = folder.Write(
        "long.geojson", FeatureCollection(Feature("LineString", coordinates) + "," + Point(5, 5)));
    CGeoMap map;
    // The limit has to be set before the import. With 20 it falls inside the line of 50 vertices,
    // and the point after the line no longer fits either.
    map.SetVertexLimit(20);
    map.Import(path, t.project);
    EXPECT_TRUE(map.WasTruncated());
    EXPECT_EQ(map.GetVertexCount(), 20u);
    // Reaching the limit is no failure: the import returns normally with the vertices it has and
    // reports the cut as information, not as an error.
    ASSERT_EQ(t.host.informations.size(), 1u);
    EXPECT_EQ(t.host.informations[0],
              "The map file " + path +
                  " holds more than 20 vertices: only the first 20 are shown.");
}

// Longitude 200 exceeds 180 and latitude 95 exceeds 90, so the second and fourth vertices go. The
// other two stay, which shows that one bad vertex does not discard its line.
TEST(GeoMap, VerticesOutsideTheWorldAreLeftOutWithAMessage) {
    SGeographicProject t(kProjectionMercator);
    CTempFolder folder;
    const std::string path =
        folder.Write("outside.geojson",
                     FeatureCollection(Feature("LineString", "[[1,50],[200,50],[2,51],[3,95]]")));
    CGeoMap map;
    map.Import(path, t.project);
    EXPECT_EQ(map.GetVertexCount(), 2u);
    EXPECT_EQ(map.GetOutsideCount(), 2u);
    ASSERT_EQ(t.host.informations.size(), 1u);
    EXPECT_NE(t.host.informations[0].find("2 vertices outside the world"), std::string::npos);
}

// ---------------------------------------------------------------- the project's map

std::string MapFile(const CTempFolder& folder, const std::string& name = "map.geojson") {
    // A triangle whose closing vertex is repeated in the file, so an import yields one shape with
    // 3 vertices, not 4. The full path is returned; tests that need a relative name write
    // "map.geojson" themselves.
    return folder.Write(
        name, FeatureCollection(Feature("Polygon", "[[[100,100],[900,100],[500,900],[100,100]]]")));
}

// The map and the project file share a folder that is not the working folder, so the bare name can
// be found only relative to the project file.
TEST(ProjectMap, OpeningAProjectImportsItsMapAndARelativeNameIsTakenFromItsFolder) {
    CTempFolder folder;
    MapFile(folder);
    STestProject saved;
    saved.project.mapFileName = "map.geojson";
    const std::string path = folder.File("mapped.rovan");
    ASSERT_TRUE(saved.project.OnSaveDocument(path));
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(path));
    ASSERT_NE(opened.project.GetMap(), nullptr);
    EXPECT_EQ(opened.project.GetMap()->GetVertexCount(), 3u);
    EXPECT_EQ(opened.project.mapFileName, "map.geojson"); // saved again as it was
    EXPECT_TRUE(opened.host.errors.empty());
}

// Losing the background map must not cost the user the project. The facility still loads, the map
// stays null and a single error names the file.
TEST(ProjectMap, AMapThatIsGoneOrDamagedIsAWarningAndTheProjectOpensWithoutIt) {
    for (const bool damaged : {false, true}) {
        CTempFolder folder;
        const std::string map = MapFile(folder);
        STestProject saved;
        saved.Add(10, 20, "A");
        saved.ComputeDistances();
        saved.project.mapFileName = map;
        const std::string path = folder.File("mapped.rovan");
        ASSERT_TRUE(saved.project.OnSaveDocument(path));
        if (damaged)
            folder.Write("map.geojson", "{\"type\":");
        else
            std::filesystem::remove(map);
        STestProject opened;
        ASSERT_TRUE(opened.project.OnOpenDocument(path));
        EXPECT_EQ(opened.project.GetFacilityCount(), 1);
        EXPECT_EQ(opened.project.GetMap(), nullptr);
        // The name is kept although the import failed, so saving the project does not drop the
        // link to a map that may come back.
        EXPECT_EQ(opened.project.mapFileName, map);
        ASSERT_EQ(opened.host.errors.size(), 1u);
        EXPECT_NE(opened.host.errors[0].find(map), std::string::npos) << opened.host.errors[0];
        // Opening without the map must not count as an edit, or closing the project would ask to
        // save a change nobody made.
        EXPECT_FALSE(opened.project.IsModified());
    }
}

// A new project has no file to be read from, so the name is set first and OnNewProjectCreated does
// the import. The name here is a full path and needs no folder to start from.
TEST(ProjectMap, ANewProjectImportsItsMap) {
    CTempFolder folder;
    STestProject t;
    t.project.mapFileName = MapFile(folder);
    t.project.OnNewProjectCreated();
    ASSERT_NE(t.project.GetMap(), nullptr);
    EXPECT_EQ(t.project.GetMap()->GetShapes().size(), 1u);
}

// A text import is stricter than opening a saved project: the same kind of damaged map that is a
// mere warning there makes OnOpenDocument return false here.
TEST(ProjectMap, TextImportImportsTheMapAndADamagedMapEndsIt) {
    for (const bool damaged : {false, true}) {
        CTempFolder folder;
        if (damaged)
            folder.Write("map.geojson", "not a map");
        else
            MapFile(folder);
        folder.Write("case.pts", "1 10 20 0 Ellipse 5 Red A\n");
        // The data set names the map and the points file without a folder; both lie next to
        // case.dat and are found from there.
        const std::string dat =
            folder.Write("case.dat", "[project_name]\tMapped\n[map_file_name]\tmap.geojson\n"
                                     "[number_of_points]\t1\n[points_file_name]\tcase.pts\n");
        STestProject t;
        t.host.SetImporting(true);
        const bool opened = t.project.OnOpenDocument(dat);
        EXPECT_EQ(opened, !damaged);
        if (damaged) {
            EXPECT_EQ(t.project.GetMap(), nullptr);
            ASSERT_FALSE(t.host.errors.empty());
            // The last message is the one checked, since the import may report more than one error
            // before it gives up.
            EXPECT_NE(t.host.errors.back().find("map.geojson"), std::string::npos);
        } else {
            ASSERT_NE(t.project.GetMap(), nullptr)
                << (t.host.errors.empty() ? "" : t.host.errors[0]);
            EXPECT_EQ(t.project.GetMap()->GetVertexCount(), 3u);
        }
    }
}
} // namespace

namespace {
// A bare name from a data set is stored as a full path, unlike a bare name in a saved project,
// which stays as it was. Saved into another folder, the bare name would be looked for there and
// not found.
TEST(ProjectMap, DataSetNamedRelativelyKeepsTheWholeMapFileName) {
    // The data set is named relative to the folder the program runs in; the map is found
    // again when a project saved from it is opened elsewhere.
    CTempFolder folder;
    const std::string map = MapFile(folder);
    folder.Write("case.pts", "1 10 20 0 Ellipse 5 Red A\n");
    const std::string dat =
        folder.Write("case.dat", "[project_name]\tMapped\n[map_file_name]\tmap.geojson\n"
                                 "[number_of_points]\t1\n[points_file_name]\tcase.pts\n");
    STestProject t;
    // The relative path is worked out from the current folder, so the import has to combine both
    // to reach the map's full name.
    ASSERT_TRUE(t.project.OnOpenDocument(std::filesystem::relative(dat).string()));
    EXPECT_EQ(std::filesystem::path(t.project.mapFileName), std::filesystem::path(map));
    CTempFolder elsewhere;
    const std::string saved = elsewhere.File("saved.rovan");
    ASSERT_TRUE(t.project.OnSaveDocument(saved));
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(saved));
    EXPECT_NE(opened.project.GetMap(), nullptr);
}
} // namespace
