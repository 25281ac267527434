// The exchange commands from the batch front end, on a nearest-neighbour tour.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The distances of the statistics rows, in order, from the JSON report.
std::vector<std::pair<std::string, double>> Rows(const std::string& json) {
    std::vector<std::pair<std::string, double>> rows;
    // Without a stats array position becomes npos, and a search that starts at npos finds nothing,
    // so the result is an empty list.
    size_t position = json.find("\"stats\":[");
    while ((position = json.find("{\"name\":\"", position)) != std::string::npos) {
        // Skips the nine characters of the pattern just found, so position stands on the first
        // letter of the name and the next search cannot find the same row again.
        position += 9;
        const std::string name = json.substr(position, json.find('"', position) - position);
        // The key with its quotes and colon is 11 characters long. std::stod then reads the number
        // and stops at the first character that cannot belong to it.
        const size_t distance = json.find("\"distance\":", position) + 11;
        rows.push_back({name, std::stod(json.substr(distance))});
    }
    return rows;
}

TEST(ExchangeCli, EveryExchangeRunsFromTheCommandLine) {
    const SCliResult r =
        RunCli("--random 80:5 --run nearest-neighbor --run two-exchange --run three-exchange "
               "--set chainExchangeParameter=2 --run chain-exchange --run or-opt-neighbours "
               "--run annealing-exchange --set linKernighanKicks=200 --run lin-kernighan --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto rows = Rows(r.out.substr(r.out.find("\"stats\":[")));
    // Seven --run options give seven rows. The check must end the test on a mismatch, because the
    // rows are read by fixed index below.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].first, "Nearest Neighbor");
    EXPECT_EQ(rows[1].first, "Two Exchange");
    EXPECT_EQ(rows[2].first, "Three Exchange");
    EXPECT_EQ(rows[3].first, "Chain Exchange");
    EXPECT_EQ(rows[4].first, "Neighbour List Exchange");
    EXPECT_EQ(rows[5].first, "Simulated Annealing Exchange");
    EXPECT_EQ(rows[6].first, "Lin-Kernighan");
    // Each command starts from the tour the one before it left, so a length may stay equal but
    // never grow.
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_LE(rows[k].second, rows[k - 1].second) << rows[k].first;
    // The loop above would also accept seven equal lengths; this demands that at least the first
    // exchange shortens the tour.
    EXPECT_LT(rows[1].second, rows[0].second);
}

// The text of the JSON report from the key first up to the key last.
std::string Between(const std::string& json, const std::string& first, const std::string& last) {
    // A missing first key gives an empty string. A missing last key makes the count larger than
    // the text left, and substr then returns everything up to the end.
    const size_t from = json.find(first);
    return from == std::string::npos ? "" : json.substr(from, json.find(last, from) - from);
}

// A three-exchange that the time limit stops leaves the nearest-neighbour tour it started
// from: the same facility marks, tour and recorded length in the report, and no row.
TEST(ExchangeCli, TimeLimitedImprovementKeepsTheEarlierTourInTheJson) {
    const std::string project = "--random 2500:5 --run nearest-neighbor";
    const SCliResult before = RunCli(project + " --json -");
    ASSERT_EQ(before.status, 0) << before.err;
    // The test relies on a three-exchange over 2500 facilities needing more than the one second
    // allowed here.
    const SCliResult stopped = RunCli(project + " --set timeLimit=1 --run three-exchange --json -");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err, "rovan: The algorithm was stopped because its time limit of 1.00 "
                           "seconds was reached.\n");
    const std::string tours = Between(before.out, "\"facilities\":[", "\"currentRun\":");
    // Guards the comparison below: two empty extracts, or two reports without a tour, would also
    // be equal.
    ASSERT_NE(tours.find("\"tourVisits\":1"), std::string::npos);
    EXPECT_EQ(Between(stopped.out, "\"facilities\":[", "\"currentRun\":"), tours);
    const auto rows = Rows(stopped.out.substr(stopped.out.find("\"stats\":[")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Nearest Neighbor");
    const std::string run = Between(stopped.out, "\"currentRun\":", "\"stats\":");
    EXPECT_NE(run.find("\"tourFacilityCount\":2500,"), std::string::npos) << run;
    const size_t distance = run.find("\"distance\":") + 11;
    EXPECT_EQ(std::stod(run.substr(distance)), rows[0].second);
}

TEST(ExchangeCli, ExchangesNeedATour) {
    for (const char* command :
         {"two-exchange", "three-exchange", "chain-exchange", "annealing-exchange"}) {
        const SCliResult r = RunCli(std::string("--random 10:5 --run ") + command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, std::string("rovan: command ") + command +
                             " is not available now: the project has no tour\n");
    }
}

} // namespace
