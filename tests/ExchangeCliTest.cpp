// The exchange commands from the batch front end, on a nearest-neighbour tour.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The distances of the statistics rows, in order, from the JSON report.
std::vector<std::pair<std::string, double>> Rows(const std::string& json) {
    std::vector<std::pair<std::string, double>> rows;
    size_t position = json.find("\"stats\":[");
    while ((position = json.find("{\"name\":\"", position)) != std::string::npos) {
        position += 9;
        const std::string name = json.substr(position, json.find('"', position) - position);
        const size_t distance = json.find("\"distance\":", position) + 11;
        rows.push_back({name, std::stod(json.substr(distance))});
    }
    return rows;
}

TEST(ExchangeCli, EveryExchangeRunsFromTheCommandLine) {
    const SCliResult r = RunCli(
        "--random 80:5 --run nearest-neighbor --run two-exchange --run three-exchange "
        "--set chainExchangeParameter=2 --run chain-exchange --run annealing-exchange --json -");
    // Annealing comes last: it is not implemented, so the run ends with status 1.
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "rovan: This function has not yet been implemented\n");
    const auto rows = Rows(r.out.substr(r.out.find("\"stats\":[")));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].first, "Nearest Neighbor");
    EXPECT_EQ(rows[1].first, "Two Exchange");
    EXPECT_EQ(rows[2].first, "Three Exchange");
    EXPECT_EQ(rows[3].first, "Chain Exchange");
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_LE(rows[k].second, rows[k - 1].second) << rows[k].first;
    EXPECT_LT(rows[1].second, rows[0].second);
}

TEST(ExchangeCli, ExchangesNeedATour) {
    for (const char* command :
         {"two-exchange", "three-exchange", "chain-exchange", "annealing-exchange"}) {
        const SCliResult r = RunCli(std::string("--random 10:5 --run ") + command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, std::string("rovan: command ") + command + " is not available now\n");
    }
}

} // namespace
