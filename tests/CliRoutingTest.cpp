// rovan-cli's route planning options on the bundled synthetic town and its road database,
// which the build prepares.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
const std::string kRoads = std::string(ROVAN_SOURCE_DIR) + "/examples/roads.dat";
const std::string kRoadsDb = std::string(ROVAN_BINARY_DIR) + "/examples/roads-db";
} // namespace

TEST(CliRouting, NetworkNormOnTheExampleGivesRoadDistances) {
    if (!std::filesystem::exists(kRoadsDb + "/nodes.mem"))
        GTEST_SKIP() << "the example road database was not prepared (no planetsplitter)";
    const SCliResult result = RunCli(kRoads + " --routing-db " + kRoadsDb + " --norm network --json-distances --json -");
    ASSERT_EQ(result.status, 0) << result.err;
    // Town Hall to the Mill across the river goes over the bridge two blocks west: 0.819 km,
    // four times the straight crossing.
    EXPECT_NE(result.out.find("\"distanceNorm\""), std::string::npos);
    EXPECT_NE(result.out.find("\"distances\":[[0,0.819"), std::string::npos) << result.out.substr(0, 600);
}

TEST(CliRouting, MissingServiceAndBadOptionsAreMessages) {
    const struct {
        const char* name;
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        {"nothing configured", kRoads + " --norm network", 1, "The route-planning service is not available."},
        {"missing database", kRoads + " --routing-db /nonexistent/roads --norm network", 1, "does not exist"},
        {"secret in the URL", kRoads + " --routing-url http://user:secret@127.0.0.1:1", 2, "user name or password"},
        {"both engines", kRoads + " --routing-db x --routing-url http://127.0.0.1:1", 2, "not both"},
        {"offline planner cannot order a trip", kRoads + " --routing-db " + kRoadsDb + " --run route-service-tour", 1,
         "not available now: "},
    };
    for (const auto& c : cases) {
        const SCliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.find("secret"), std::string::npos) << c.name << ": nothing secret is shown";
    }
}
