// The offline route planner over a real road database: the synthetic town of
// support/RoadNetwork.h, prepared by planetsplitter once for the suite.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "routing/RoutinoPlanner.h"
#include "support/RoadNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
// Routes between crossings of a synthetic town and compares the results with block counts, both
// through the planner directly and through a project's distance matrix. The database is built once
// for the suite and shared by the static folder, while each test makes its own planner. Crossing
// names a point for direct calls; STown puts facilities on crossings, attaches a planner to the
// host and selects the network norm, after which ComputeDistances fills the matrix by routing.
// Besides the lengths, the tests cover progress, a cancelled matrix, unusable databases and routes
// through intermediate stops.
class RoutinoPlanner : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder has to exist before the database is built into it, and the default argument
        // of STown reads its path as well.
        folder = std::make_unique<CTempFolder>();
        ASSERT_TRUE(BuildRoadDatabase(network, folder->path.string())) << "planetsplitter failed in " << folder->path;
    }
    static void TearDownTestSuite() { folder.reset(); }

    static SRoutePoint Crossing(int x, int y) {
        return {network.Longitude(x), network.Latitude(y), "X" + std::to_string(x) + "Y" + std::to_string(y)};
    }
    // A geographic project over the town with facilities at the given crossings, whose
    // host routes over the database.
    struct STown {
        // The default database path is evaluated at each construction, not when the class is
        // defined, so it sees the folder made by SetUpTestSuite.
        explicit STown(const std::vector<std::pair<int, int>>& crossings, const std::string& db = folder->path.string())
            : t(CLonLatRect(95000, 495000, 101000, 501000), 1), crossings(crossings), planner(SOfflineRouting{db, "motorcar"}) {
            t.host.SetRoutePlanner(&planner);
            t.project.SetHost(t.host);
            // Facilities are added in the order of the list, so matrix index i and crossings[i]
            // mean the same place. Km and CrowKm rely on this.
            for (auto [x, y] : crossings)
                t.Add(network.PackedLongitude(x), network.PackedLatitude(y));
            t.project.SetDistanceNorm(kNormNetwork);
        }
        // The planner is declared after the project and is therefore destroyed first. Detaching it
        // here, before any member goes, keeps the host from holding a pointer to a dead planner.
        ~STown() { t.host.SetRoutePlanner(nullptr); }
        double Km(int i, int j) const { return t.project.distances[i][j]; }
        // The straight-line distance in kilometres, the unit of the matrix, to serve as a floor
        // for routed distances.
        double CrowKm(int i, int j) const {
            const auto [xi, yi] = crossings[static_cast<size_t>(i)];
            const auto [xj, yj] = crossings[static_cast<size_t>(j)];
            return SRoadNetwork::Metres(network.Longitude(xi), network.Latitude(yi), network.Longitude(xj),
                                        network.Latitude(yj)) / 1000;
        }
        STestProject t;
        std::vector<std::pair<int, int>> crossings;
        CRoutinoPlanner planner;
    };

    static inline SRoadNetwork network;
    static inline std::unique_ptr<CTempFolder> folder;
};

double Metres(CRoutinoPlanner& planner, SRoutePoint a, SRoutePoint b, SRoutePreferences preferences = {}) {
    // The value -1 survives if the planner never reports a length, so a missing route cannot pass
    // for one of zero metres. The lists {0} and {1} are indices into the two points, giving the
    // single route from a to b.
    double metres = -1;
    planner.RouteLengths({a, b}, {0}, {1}, preferences, [&metres](int, int, double m) { metres = m; },
                         [] { return true; });
    return metres;
}
} // namespace

// The library measures each segment in whole metres over its own model of the earth, a
// little under the great circle; one metre a block covers it.
TEST_F(RoutinoPlanner, RoutesTakeTheDetoursTheTownForces) {
    CRoutinoPlanner planner(SOfflineRouting{folder->path.string(), "motorcar"});
    // The width of a block depends on its row. One row's width serves for every case here, and the
    // tolerance below has to absorb the difference.
    const double east = network.BlockEastMetres(network.riverBelowRow), north = network.BlockNorthMetres();
    SRoutePreferences noMotorway;
    // A zero for the first road class is what keeps the last case off the motorway; the case
    // before it has the same ends and default preferences.
    noMotorway.roads[0] = 0;
    const struct {
        const char* name;
        SRoutePoint from, to;
        SRoutePreferences preferences;
        double blocksEast, blocksNorth, extra;
    } cases[] = {
        // Straight across the river from column 3: over the bridge at column 1 and back.
        {"river forces the bridge", Crossing(3, 3), Crossing(3, 4), {}, 4, 1, 0},
        {"bridge column crosses directly", Crossing(1, 3), Crossing(1, 4), {}, 0, 1, 0},
        {"one-way row with its direction", Crossing(2, 1), Crossing(5, 1), {}, 3, 0, 0},
        {"one-way row against it goes round", Crossing(5, 1), Crossing(2, 1), {}, 3, 2, 0},
        {"one-way column against it goes round", Crossing(2, 2), Crossing(2, 0), {}, 2, 2, 0},
        // Corner to corner: the motorway is quicker; avoiding it keeps to the street.
        {"quickest takes the motorway", Crossing(0, 0), Crossing(7, 0), {}, 7, 0,
         2 * SRoadNetwork::Metres(network.Longitude(0), 50.0, network.Longitude(0), 50.0 - 4 / 3600.0)},
        {"motorway avoided by preference", Crossing(0, 0), Crossing(7, 0), noMotorway, 7, 0, 0},
    };
    for (const auto& c : cases) {
        // For the river case this is two blocks west to the bridge, one north or south across it
        // and two back: 4 * east + 1 * north, with a tolerance of 4 + 1 + 2 = 7 metres. The extra
        // term is used by the motorway case alone, for the way from the corner to the motorway and
        // back again.
        const double expected = c.blocksEast * east + c.blocksNorth * north + c.extra;
        EXPECT_NEAR(Metres(planner, c.from, c.to, c.preferences), expected, 1.0 * (c.blocksEast + c.blocksNorth + 2))
            << c.name;
    }
}

TEST_F(RoutinoPlanner, NetworkNormFillsBothDirectionsWithProgress) {
    // The first pair lies on the one-way row, the second on opposite banks of the river, and the
    // last two are far corners of the town.
    STown town({{2, 1}, {5, 1}, {3, 3}, {3, 4}, {7, 7}, {0, 0}});
    town.t.ComputeDistances();
    const int n = town.t.project.GetFacilityCount();
    EXPECT_EQ(town.t.host.routeProgressTitle, kRouteProgressTitle);
    // The diagonal needs no route, so six facilities give 6 * 5 = 30 routes, each direction
    // counted by itself.
    EXPECT_EQ(town.t.host.routeProgressRange, n * (n - 1));
    EXPECT_EQ(town.t.host.routeProgressDone, n * (n - 1));
    EXPECT_FALSE(town.t.host.routeProgressOpen);
    EXPECT_TRUE(town.t.host.errors.empty());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j) {
                EXPECT_EQ(town.Km(i, j), 0);
                continue;
            }
            // No road can be shorter than the straight line; the half percent allows for the
            // library measuring slightly under the great circle.
            EXPECT_GE(town.Km(i, j), town.CrowKm(i, j) * 0.995) << i << " -> " << j;
        }
    // Kilometres for the default world radius; the one-way row makes the pair asymmetric.
    EXPECT_NEAR(town.Km(0, 1), 3 * network.BlockEastMetres(1) / 1000, 0.005);
    // Going against the one-way row costs two extra north-south blocks, one to leave the row and
    // one to return to it.
    EXPECT_GT(town.Km(1, 0), town.Km(0, 1) + 0.3);
}

TEST_F(RoutinoPlanner, AbortStopsTheMatrixAndKeepsWhatWasComputed) {
    STown town({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // Five facilities need 20 routes, so the seventh falls within the second row.
    town.t.host.abortAfterRoutes = 7;
    EXPECT_THROW(town.t.ComputeDistances(), CUserException);
    EXPECT_EQ(town.t.host.routeProgressDone, 7);
    EXPECT_FALSE(town.t.host.routeProgressOpen);
    ASSERT_EQ(town.t.host.informations.size(), 1u);
    EXPECT_NE(town.t.host.informations[0].find("after 7 of 20 routes"), std::string::npos);
    // Routes go row by row: the first row and three of the second are in.
    for (int j = 1; j < 5; ++j)
        EXPECT_GT(town.Km(0, j), 0) << j;
    // Row 1 skips its diagonal: routes five to seven lead to 0, 2 and 3. The route to 4 would have
    // been the eighth, so its entry is still zero.
    EXPECT_GT(town.Km(1, 3), 0);
    EXPECT_EQ(town.Km(1, 4), 0);
}

TEST_F(RoutinoPlanner, FailuresGiveAMessageAndKeepTheMatrix) {
    const CTempFolder scratch;
    const std::string empty = scratch.path.string() + "/empty";
    const std::string damaged = scratch.path.string() + "/damaged";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(damaged);
    // All four files are present in the damaged folder, so a check for their existence alone would
    // accept it; only the shortened segments file gives it away.
    for (const char* file : {"nodes.mem", "segments.mem", "ways.mem", "relations.mem"})
        std::filesystem::copy_file(folder->path.string() + "/" + file, damaged + "/" + file);
    std::filesystem::resize_file(damaged + "/segments.mem", 100);

    const struct {
        const char* name;
        std::string db;
        std::vector<std::pair<int, int>> crossings;
        const char* message;
    } cases[] = {
        {"missing folder", scratch.path.string() + "/none", {{0, 0}, {1, 0}}, "does not exist"},
        {"folder without a database", empty, {{0, 0}, {1, 0}}, "holds no road database"},
        {"truncated database", damaged, {{0, 0}, {1, 0}}, "is damaged"},
        // Crossing 40, 0 lies about 5 km east of the town.
        {"facility off the network", folder->path.string(), {{0, 0}, {1, 0}, {40, 0}}, "Facility 3 lies off the road network"},
    };
    for (const auto& c : cases) {
        STown town(c.crossings, c.db);
        const int n = town.t.project.GetFacilityCount();
        // The matrix is sized beforehand and given a marker value, which must outlive the failure.
        // Unlike a cancelled run, a failed one leaves no partial results: in the last case 0 to 1
        // could be routed, yet the 42 stays.
        town.t.project.distances.SetSize(n, n);
        town.t.project.distances[0][1] = 42;
        EXPECT_THROW(town.t.ComputeDistances(), CUserException) << c.name;
        ASSERT_EQ(town.t.host.errors.size(), 1u) << c.name;
        // Messages count facilities from one, so the third crossing in the list is facility 3.
        EXPECT_NE(town.t.host.errors[0].find(c.message), std::string::npos) << c.name << ": " << town.t.host.errors[0];
        EXPECT_EQ(town.Km(0, 1), 42) << c.name;
        std::string reason;
        // Probe judges the database, not the facilities: it succeeds in the last case although the
        // matrix could not be computed.
        EXPECT_EQ(town.planner.Probe(reason), c.db == folder->path.string()) << c.name;
    }
}

TEST_F(RoutinoPlanner, RoutesThroughStopsInOrderAndListsProfiles) {
    CRoutinoPlanner planner(SOfflineRouting{folder->path.string(), "motorcar"});
    const double east = network.BlockEastMetres(0);
    const double through = planner.RouteThrough({Crossing(0, 0), Crossing(2, 0), Crossing(2, 2)}, {}, [] { return true; });
    // Two blocks along row 0, then two along column 2 in its permitted direction. The opposite
    // direction would need a detour, so the order of the stops matters.
    EXPECT_NEAR(through, 2 * east + 2 * network.BlockNorthMetres(), 4);
    const auto names = CRoutinoPlanner::ProfileNames();
    // Only membership is tested, so further profiles in the list do no harm.
    for (const char* expected : {"motorcar", "bicycle", "foot"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_FALSE(planner.CanOrderTrip());
}
