// The client of a routing and geocoding server against a loopback server in the test that
// speaks the protocol's subset with fixed answers, including every failure the client
// must turn into a message.
#include "TestHost.h"
#include "routing/RoutingSettings.h"
#include "routing/ServerPlanner.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {
using FHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

// A loopback server on an ephemeral port: each request is recorded and answered by the
// handler of the test.
class CLoopbackServer {
public:
    CLoopbackServer() {
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                paths.push_back(request.path);
                queries.push_back(request.params);
                userAgents.push_back(request.get_header_value("User-Agent"));
            }
            FHandler current;
            {
                std::lock_guard lock(mutex);
                current = handler;
            }
            current(request, response);
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CLoopbackServer() {
        released = true;
        server.stop();
        thread.join();
    }
    void Answer(FHandler newHandler) {
        std::lock_guard lock(mutex);
        handler = std::move(newHandler);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    size_t Requests() {
        std::lock_guard lock(mutex);
        return paths.size();
    }
    std::string Path(size_t i) {
        std::lock_guard lock(mutex);
        return paths.at(i);
    }
    httplib::Params Query(size_t i) {
        std::lock_guard lock(mutex);
        return queries.at(i);
    }
    std::string UserAgent(size_t i) {
        std::lock_guard lock(mutex);
        return userAgents.at(i);
    }
    // Set when the server stops: a slow handler waits for it, never longer.
    std::atomic<bool> released{false};

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    FHandler handler = [](const httplib::Request&, httplib::Response& r) { r.status = 404; };
    std::vector<std::string> paths, userAgents;
    std::vector<httplib::Params> queries;
};

FHandler Json(int status, const std::string& body, const char* type = "application/json") {
    return [status, body, type](const httplib::Request&, httplib::Response& r) {
        r.status = status;
        r.set_content(body, type);
    };
}

// Coordinates "lon,lat;lon,lat..." of a decoded request path after its profile.
std::vector<std::pair<double, double>> CoordinatesOf(const std::string& path) {
    std::vector<std::pair<double, double>> points;
    std::string list = path.substr(path.find('/', path.find("/v1/") + 4) + 1);
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string point = list.substr(start, end - start);
        const size_t comma = point.find(',');
        double lon = 0, lat = 0;
        std::from_chars(point.data(), point.data() + comma, lon);
        std::from_chars(point.data() + comma + 1, point.data() + point.size(), lat);
        points.emplace_back(lon, lat);
        start = end + 1;
    }
    return points;
}

std::vector<int> Indices(const std::string& list) {
    std::vector<int> indices;
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        indices.push_back(std::stoi(list.substr(start, end - start)));
        start = end + 1;
    }
    return indices;
}

// The fake road network of the table service: 1000 m a degree of longitude plus ten times
// the destination's index, so that every cell (and its direction) is recognisable.
double FakeMetres(std::pair<double, double> from, std::pair<double, double> to, int toIndex) {
    return std::fabs(to.first - from.first) * 1000 + 10 * toIndex;
}

FHandler FakeTable() {
    return [](const httplib::Request& request, httplib::Response& r) {
        const auto points = CoordinatesOf(request.path);
        const auto sources = Indices(request.get_param_value("sources"));
        const auto destinations = Indices(request.get_param_value("destinations"));
        nlohmann::json rows = nlohmann::json::array();
        for (int s : sources) {
            nlohmann::json row = nlohmann::json::array();
            for (int d : destinations)
                row.push_back(FakeMetres(points[s], points[d], static_cast<int>(points[d].second)));
            rows.push_back(row);
        }
        r.set_content(nlohmann::json{{"code", "Ok"}, {"distances", rows}}.dump(), "application/json");
    };
}

// Stops along the equator of longitude i and latitude i (the latitude doubles as the stop's
// number in the fake table).
std::vector<SRoutePoint> Stops(int n) {
    std::vector<SRoutePoint> stops;
    for (int i = 0; i < n; ++i)
        stops.push_back({10.0 + i * 0.5, static_cast<double>(i), "F" + std::to_string(i)});
    return stops;
}

std::vector<int> All(int n) {
    std::vector<int> all;
    for (int i = 0; i < n; ++i)
        all.push_back(i);
    return all;
}

struct SServerPlannerTest : ::testing::Test {
    CLoopbackServer server;
    SServerRouting Settings(int maxTable = 100, double timeout = 2) {
        SServerRouting s;
        s.routingUrl = server.Url();
        s.geocoderUrl = server.Url() + "/geo/";
        s.userAgent = "RovanTest/1.0 (tests)";
        s.timeoutSeconds = timeout;
        s.maxTableSize = maxTable;
        return s;
    }
    static bool Go() { return true; }
};

using Matrix = std::map<std::pair<int, int>, double>;
Matrix Lengths(CServerPlanner& planner, const std::vector<SRoutePoint>& stops) {
    Matrix m;
    planner.RouteLengths(stops, All(static_cast<int>(stops.size())), All(static_cast<int>(stops.size())), {},
                         [&m](int s, int d, double metres) { m[{s, d}] = metres; }, [] { return true; });
    return m;
}
} // namespace

TEST_F(SServerPlannerTest, TableFillsEveryPairInFewRequestsInTheCLocale) {
    // A decimal comma in the user's locale must not reach the wire.
    const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    server.Answer(FakeTable());
    for (int maxTable : {100, 4}) {
        CServerPlanner planner(Settings(maxTable));
        const size_t before = server.Requests();
        const auto stops = Stops(5);
        const Matrix m = Lengths(planner, stops);
        ASSERT_EQ(m.size(), 20u) << maxTable;
        for (int s = 0; s < 5; ++s)
            for (int d = 0; d < 5; ++d) {
                if (s != d) {
                    EXPECT_DOUBLE_EQ(m.at({s, d}), std::fabs(d - s) * 500 + 10 * d) << s << "->" << d;
                }
            }
        // One request for the whole matrix; blocks of two against two with a limit of four.
        EXPECT_EQ(server.Requests() - before, maxTable == 100 ? 1u : 9u);
    }
    EXPECT_NE(server.Path(0).find("/table/v1/driving/10.000000,0.000000;10.500000,1.000000;"), std::string::npos)
        << server.Path(0);
    EXPECT_EQ(server.Query(0).find("annotations")->second, "distance");
    EXPECT_EQ(server.UserAgent(0), "RovanTest/1.0 (tests)");
    if (locale != nullptr)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(SServerPlannerTest, EveryFailureIsAClearMessageAndKeepsEarlierCells) {
    const struct {
        const char* name;
        FHandler answer;
        const char* message;
    } cases[] = {
        {"off-road facility", Json(400, R"({"code":"NoSegment","message":"Could not find a matching segment for coordinate 2"})"),
         "Facility F2 lies off the road network"},
        {"no route", Json(400, R"({"code":"NoTable","message":"No table found"})"), "found no road route"},
        {"too big", Json(400, R"({"code":"TooBig","message":"Too many table coordinates"})"), "refuses a request this large"},
        {"invalid value", Json(400, R"({"code":"InvalidValue","message":"Invalid coordinate value."})"),
         "refused the request: InvalidValue: Invalid coordinate value."},
        {"invalid options", Json(400, R"({"code":"InvalidOptions","message":"Number of coordinates needs to be at least two."})"),
         "InvalidOptions"},
        {"invalid query", Json(400, R"({"code":"InvalidQuery","message":"Query string malformed close to position 9"})"),
         "InvalidQuery"},
        {"invalid url", Json(400, R"({"code":"InvalidUrl","message":"URL string malformed close to position 1"})"), "InvalidUrl"},
        {"rate limited", Json(429, "<html><body>429 Too Many Requests</body></html>", "text/html"), "HTTP 429"},
        {"server error", Json(500, "Internal Server Error", "text/plain"), "failed (HTTP 500)"},
        {"malformed JSON", Json(200, R"({"code":"Ok","distances":[[0,1)"), "not JSON"},
        {"table of the wrong shape", Json(200, R"({"code":"Ok","distances":[[0,1]]})"), "one row for each facility"},
        {"null cell", Json(200, R"({"code":"Ok","distances":[[0,100,null],[110,0,120],[130,140,0]]})"),
         "no road route from facility F0 to facility F2"},
        {"slow answer",
         [this](const httplib::Request&, httplib::Response& r) {
             for (int i = 0; i < 300 && !server.released; ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             r.set_content("{}", "application/json");
         },
         "did not answer within 0.3 seconds"},
        {"oversized answer", Json(200, std::string(40000, ' ') + R"({"code":"Ok"})"), "larger than 32768 bytes"},
    };
    for (const auto& c : cases) {
        server.Answer(c.answer);
        SServerRouting settings = Settings(100, 0.3);
        settings.maxResponseBytes = 32768;
        CServerPlanner planner(settings);
        Matrix m;
        try {
            planner.RouteLengths(Stops(3), All(3), All(3), {}, [&m](int s, int d, double metres) { m[{s, d}] = metres; },
                                 [] { return true; });
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const CRoutePlannerError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
        if (std::string(c.name) == "null cell") {
            // The cells the server did compute are kept.
            EXPECT_EQ(m.size(), 5u);
            EXPECT_EQ(m.at({2, 1}), 140);
        }
    }
}

TEST_F(SServerPlannerTest, ServerDownOrClosingIsAMessage) {
    // A port nobody listens on, and a listener that closes every connection at once.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int closingPort = ntohs(address.sin_port);
    ::listen(listener, 4);
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        while (!stop) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0)
                ::close(connection);
        }
    });
    const int downPort = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t l = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
        ::close(s);
        return static_cast<int>(ntohs(a.sin_port));
    }();
    for (const auto& [port, message] : {std::pair{downPort, "cannot be reached"},
                                        std::pair{closingPort, "closed the connection"}}) {
        SServerRouting settings = Settings(100, 1);
        settings.routingUrl = "http://127.0.0.1:" + std::to_string(port);
        CServerPlanner planner(settings);
        try {
            planner.RouteThrough(Stops(2), {}, [] { return true; });
            ADD_FAILURE() << port << ": no failure";
        } catch (const CRoutePlannerError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        std::string reason;
        EXPECT_FALSE(planner.Probe(reason));
    }
    stop = true;
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    closer.join();
}

TEST_F(SServerPlannerTest, AbortEndsAWaitingRequest) {
    server.Answer([this](const httplib::Request&, httplib::Response& r) {
        for (int i = 0; i < 500 && !server.released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        r.set_content("{}", "application/json");
    });
    CServerPlanner planner(Settings(100, 30));
    int polls = 0;
    EXPECT_THROW(planner.RouteThrough(Stops(2), {}, [&polls] { return ++polls < 5; }), CRoutePlannerCancelled);
    EXPECT_EQ(polls, 5);
}

TEST_F(SServerPlannerTest, TripOrderIsTheInverseOfTheWaypointIndices) {
    // Input A B C D visited A C B D: waypoint_index of B is 2, of C 1.
    server.Answer(Json(200, R"({"code":"Ok","trips":[{"distance":9827.9,"duration":1046.1}],
        "waypoints":[{"waypoint_index":0,"trips_index":0},{"waypoint_index":2,"trips_index":0},
                     {"waypoint_index":1,"trips_index":0},{"waypoint_index":3,"trips_index":0}]})"));
    CServerPlanner planner(Settings());
    const STripResult trip = planner.OrderTrip(Stops(4), {}, [] { return true; });
    EXPECT_EQ(trip.order, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_DOUBLE_EQ(trip.metres, 9827.9);
    EXPECT_NE(server.Path(0).find("/trip/v1/driving/"), std::string::npos);
    EXPECT_EQ(server.Query(0).find("source")->second, "first");
    EXPECT_EQ(server.Query(0).find("roundtrip")->second, "true");

    const struct {
        const char* name;
        std::string body;
        const char* message;
    } refused[] = {
        {"unreachable stop", R"({"code":"NoTrips","message":"No trip visiting all destinations possible."})",
         "found no road route"},
        {"two trips", R"({"code":"Ok","trips":[{"distance":1},{"distance":2}],"waypoints":[]})", "no single round trip"},
        {"not a permutation", R"({"code":"Ok","trips":[{"distance":1}],"waypoints":[{"waypoint_index":0},
            {"waypoint_index":1},{"waypoint_index":1},{"waypoint_index":3}]})", "every facility once"},
        {"not from the first", R"({"code":"Ok","trips":[{"distance":1}],"waypoints":[{"waypoint_index":1},
            {"waypoint_index":0},{"waypoint_index":2},{"waypoint_index":3}]})", "does not start at the first"},
    };
    for (const auto& c : refused) {
        server.Answer(Json(c.body.find("NoTrips") != std::string::npos ? 400 : 200, c.body));
        try {
            planner.OrderTrip(Stops(4), {}, [] { return true; });
            ADD_FAILURE() << c.name;
        } catch (const CRoutePlannerError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST_F(SServerPlannerTest, GeocodingSendsTheStructuredAddress) {
    server.Answer(Json(200, R"([{"place_id":382353032,"lat":"30.6901170","lon":"-88.0411905","category":"place",
        "type":"house","place_rank":30,"display_name":"150, Government Street, Mobile"}])"));
    CServerPlanner planner(Settings());
    const auto found = planner.Geocode({"150 Government Street", "Mobile", "Alabama", "36602", "United States"},
                                       [] { return true; });
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->longitude, -88.0411905);
    EXPECT_DOUBLE_EQ(found->latitude, 30.6901170);
    EXPECT_EQ(server.Path(0), "/geo/search");
    const httplib::Params query = server.Query(0);
    EXPECT_EQ(query.find("street")->second, "150 Government Street");
    EXPECT_EQ(query.find("postalcode")->second, "36602");
    EXPECT_EQ(query.find("format")->second, "jsonv2");
    EXPECT_EQ(query.count("q"), 0u);
    EXPECT_EQ(server.UserAgent(0).find("cpp-httplib"), std::string::npos);

    server.Answer(Json(200, "[]"));
    EXPECT_FALSE(planner.Geocode({"", "Nowhere", "None", "", ""}, [] { return true; }));
    server.Answer(Json(400, R"({"error":{"code":400,"message":"Structured query parameters cannot be used together with 'q' parameter."}})"));
    EXPECT_THROW(planner.Geocode({"", "Mobile", "Alabama", "", ""}, [] { return true; }), CRoutePlannerError);
    server.Answer(Json(200, R"([{"lat":"30,69","lon":"-88.04"}])"));
    EXPECT_THROW(planner.Geocode({"", "Mobile", "Alabama", "", ""}, [] { return true; }), CRoutePlannerError);
}

TEST(ServerPlannerUrls, OnlyPlainHttpUrlsAreTaken) {
    EXPECT_EQ(ParseServerUrl("http://127.0.0.1:5000", "routing server").port, 5000);
    EXPECT_EQ(ParseServerUrl("https://routing.example.org/routed-car/", "routing server").pathPrefix, "/routed-car");
    for (const char* bad : {"ftp://host", "http://user:secret@host:5000", "host:5000", "http://", "http://host:99999",
                            "http://host/path?x=1"})
        EXPECT_THROW(ParseServerUrl(bad, "routing server"), CRoutePlannerError) << bad;
}

// The service tour through the registry: the server's order becomes the current tour and
// its trip length the run's distance; the rule says why it is off.
TEST_F(SServerPlannerTest, RouteServiceTourTakesTheServersOrder) {
    server.Answer(Json(200, R"({"code":"Ok","trips":[{"distance":9827.9}],
        "waypoints":[{"waypoint_index":0},{"waypoint_index":2},{"waypoint_index":1},{"waypoint_index":3}]})"));
    CServerPlanner planner(Settings());
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), 1);
    t.host.SetRoutePlanner(&planner);
    t.project.SetHost(t.host);
    for (int i = 0; i < 4; ++i)
        t.Add(100000 + i * 100, 500000);
    const SCommandInfo& command = *FindCommand(CommandId::kMapPointTour);
    EXPECT_STREQ(command.text, "Route Service Tour");
    EXPECT_STREQ(command.cliName, "route-service-tour");
    EXPECT_FALSE(IsCommandEnabled(command, t.project));
    EXPECT_NE(std::string(command.whyDisabled(t.project)).find("not available"), std::string::npos);
    t.host.SetMapPointAvailable(true);
    EXPECT_NE(std::string(command.whyDisabled(t.project)).find("transport network"), std::string::npos);
    t.project.SetDistanceNorm(kNormNetwork);
    ASSERT_TRUE(IsCommandEnabled(command, t.project));

    command.run(t.project);
    ASSERT_TRUE(t.project.HasTour());
    std::vector<int> order;
    for (const CNode* node : t.project.tours[0]->ToVector())
        order.push_back(node->index);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    EXPECT_TRUE(t.project.tours[0]->closed);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_STREQ(command.runName, RunName::kMapPointTour);
    EXPECT_EQ(t.project.algoStats[0]->name, RunName::kMapPointTour);
    EXPECT_NEAR(t.project.algoStats[0]->distance, 9.8279, 1e-9);
    EXPECT_EQ(t.project.algoStats[0]->lowerBound, 0);

    // A server failure ends the run with its message and no row.
    server.Answer(Json(500, "down", "text/plain"));
    EXPECT_THROW(command.run(t.project), CUserException);
    EXPECT_EQ(t.project.algoStats.size(), 1u);
    ASSERT_FALSE(t.host.errors.empty());
    EXPECT_NE(t.host.errors.back().find("HTTP 500"), std::string::npos);
    t.host.SetRoutePlanner(nullptr);
}

// The GeoCode button's messages and the packed location it fills in.
TEST_F(SServerPlannerTest, GeocodeAddressChecksTheAddressAndPacksTheLocation) {
    CServerPlanner planner(Settings());
    CTestHost host;
    host.SetRoutePlanner(&planner);
    server.Answer(Json(200, R"([{"lat":"30.6901170","lon":"-88.0411905"}])"));
    const struct {
        const char* name;
        SAddress address;
        std::optional<CLonLatPoint> located;
        const char* message;
    } cases[] = {
        {"found", {"150 Government Street", "Mobile", "Alabama", "36602", "United States"}, CLonLatPoint(-880228, 304124), nullptr},
        {"no city", {"150 Government Street", " ", "Alabama", "", ""}, std::nullopt, kGeocodeNeedsCityMessage},
        {"no region", {"", "Mobile", "", "36602", ""}, std::nullopt, kGeocodeNeedsRegionMessage},
    };
    for (const auto& c : cases) {
        host.errors.clear();
        const size_t before = server.Requests();
        EXPECT_EQ(GeocodeAddress(host, c.address), c.located) << c.name;
        if (c.message != nullptr) {
            EXPECT_EQ(host.errors, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(server.Requests(), before) << c.name << ": nothing asked";
        }
    }
    host.errors.clear();
    server.Answer(Json(200, "[]"));
    EXPECT_FALSE(GeocodeAddress(host, {"", "Nowhere", "None", "", ""}));
    EXPECT_EQ(host.errors, std::vector<std::string>{kGeocodeNothingFoundMessage});
    host.SetRoutePlanner(nullptr);
}

// What each configuration can do: the enabling rules of the tour and GeoCode follow it.
TEST(RoutingSettings, EachConfigurationMakesItsPlanner) {
    SRoutingSettings none;
    EXPECT_EQ(MakeRoutePlanner(none), nullptr) << "nothing is built in";
    const struct {
        const char* name;
        ERoutingEngine engine;
        const char* geocoder;
        bool route, trip, geocode;
    } cases[] = {
        {"offline", ERoutingEngine::kOffline, "", true, false, false},
        {"offline with a geocoder", ERoutingEngine::kOffline, "http://127.0.0.1:8088", true, false, true},
        {"server", ERoutingEngine::kServer, "", true, true, false},
        {"geocoder alone", ERoutingEngine::kNone, "http://127.0.0.1:8088", false, false, true},
    };
    for (const auto& c : cases) {
        SRoutingSettings settings;
        settings.engine = c.engine;
        settings.databaseFolder = "/nonexistent";
        settings.routingUrl = "http://127.0.0.1:5000";
        settings.geocoderUrl = c.geocoder;
        const auto planner = MakeRoutePlanner(settings);
        ASSERT_NE(planner, nullptr) << c.name;
        EXPECT_EQ(planner->CanRoute(), c.route) << c.name;
        EXPECT_EQ(planner->CanOrderTrip(), c.trip) << c.name;
        EXPECT_EQ(planner->CanGeocode(), c.geocode) << c.name;
    }
}
