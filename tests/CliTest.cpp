// The batch front end as a user runs it: exit codes, messages and the JSON report.
#include "CliRunner.h"
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The numbers of the JSON array that follows key (one level of nesting flattened).
std::vector<double> NumbersAfter(const std::string& json, const std::string& key) {
    std::vector<double> numbers;
    size_t position = json.find("\"" + key + "\":[");
    if (position == std::string::npos)
        return numbers;
    position += key.size() + 4;
    int depth = 1;
    while (position < json.size() && depth > 0) {
        const char c = json[position];
        if (c == '[') {
            ++depth;
            ++position;
        } else if (c == ']') {
            --depth;
            ++position;
        } else if (c == ',' || c == ' ') {
            ++position;
        } else {
            char* end = nullptr;
            numbers.push_back(std::strtod(json.c_str() + position, &end));
            if (end == json.c_str() + position)
                break; // not a number: malformed for this purpose
            position = static_cast<size_t>(end - json.c_str());
        }
    }
    return numbers;
}

TEST(Cli, DisabledCommandExitsOneWithTheRuleMessageAndStillReports) {
    const SCliResult r = RunCli("--random 50:7 --norm euclidean --run evaluate --json -");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rovan: command evaluate is not available now: the project has no tour\n");
    EXPECT_NE(r.out.find("\"label\":\"50\""), std::string::npos);
}

// A refused command names the condition of its rule that fails.
TEST(Cli, ARefusedCommandSaysWhichConditionFails) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--run nearest-neighbor", "command nearest-neighbor is not available now: the project "
                                   "has fewer than two facilities"},
        {"--random 2:1 --run convex-hull --run two-exchange",
         "command two-exchange is not available now: the current tour has fewer than four "
         "facilities"},
        {"--random 9:1 --run nearest-neighbor --run cheapest-insertion",
         "command cheapest-insertion is not available now: the current tour already visits "
         "every facility"},
        {"--random 9:1 --write-tour t.tour",
         "option --write-tour is not available now: the project has no tour"},
    };
    for (const auto& c : cases) {
        const SCliResult r = RunCli(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_EQ(r.err, std::string("rovan: ") + c.message + "\n") << c.arguments;
    }
}

TEST(Cli, RandomProjectWithRectilinearDistances) {
    const SCliResult r = RunCli("--random 50:7 --norm rectilinear --json - --json-distances");
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 1; i <= 50; ++i) {
        const std::string facility =
            "\"label\":\"" + std::to_string(i) + "\",\"name\":\"N" + std::to_string(i) + "\"";
        EXPECT_NE(r.out.find(facility), std::string::npos) << i;
    }
    EXPECT_NE(r.out.find("\"distanceNorm\":1"), std::string::npos);
    const std::vector<double> d = NumbersAfter(r.out, "distances");
    ASSERT_EQ(d.size(), 2500u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(d[static_cast<size_t>(i * 51)], 0.0);
        for (int j = 0; j < 50; ++j)
            EXPECT_EQ(d[static_cast<size_t>(i * 50 + j)], d[static_cast<size_t>(j * 50 + i)]);
    }
}

TEST(Cli, UsageErrorsExitTwo) {
    for (const char* arguments :
         {"--bogus", "--run no-such-command", "--random x", "--random 5:40000", "--world 1,2,3",
          "--norm metric", "--factor -1", "a.dat b.dat"}) {
        const SCliResult r = RunCli(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_EQ(r.err.rfind("rovan: ", 0), 0u) << arguments;
    }
}

// A malformed --set value is found before any action runs: the save before it must not
// happen (it used to save and then fail).
TEST(Cli, MalformedSetValueIsAUsageErrorBeforeAnyAction) {
    struct SCase {
        const char* setting;
        const char* message;
    };
    const SCase cases[] = {
        {"tolerance=nan", "tolerance must be a number in 0..9, not \"nan\""},
        {"timeLimit=1e400", "timeLimit must be a number in 1..360000, not \"1e400\""},
        {"reportLevel=9", "reportLevel must be a whole number in 1..5, not \"9\""},
        {"maxIterations=2.5", "maxIterations must be a whole number in 1..32767, not \"2.5\""},
        {"sweepParameter=360", "sweepParameter must be a whole number in 0..359, not \"360\""},
        {"chainExchangeParameter=0",
         "chainExchangeParameter must be a whole number of at least 1, not \"0\""},
        {"speed=3", "unknown parameter speed for --set"},
    };
    for (const SCase& c : cases) {
        const CTempFolder folder;
        const SCliResult r =
            RunCli("--random 5 --save " + folder.File("s.rovan") + " --set " + c.setting);
        EXPECT_EQ(r.status, 2) << c.setting;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("rovan: ") + c.message);
        EXPECT_TRUE(folder.Names().empty()) << c.setting << ": nothing may be saved";
    }
}

// A range that follows the project is checked when the action is reached; the message
// gives the range and what it follows, and the later actions are skipped.
TEST(Cli, ProjectRangeIsCheckedWhenReachedWithTheReason) {
    const SCliResult noTour =
        RunCli("--random 10:1 --set chainExchangeParameter=2 --random 5 --json -");
    EXPECT_EQ(noTour.status, 1);
    EXPECT_EQ(noTour.err, "rovan: chainExchangeParameter must lie in 1..N-3 for a tour of N "
                          "facilities, and the current tour has 0 facilities; run a construction "
                          "first\n");
    EXPECT_EQ(noTour.out.find("\"label\":\"11\""), std::string::npos)
        << "the random facilities came after the failure";
    const SCliResult longer =
        RunCli("--random 10:1 --run nearest-neighbor --set chainExchangeParameter=8");
    EXPECT_EQ(longer.status, 1);
    EXPECT_EQ(longer.err, "rovan: chainExchangeParameter must lie in 1..7 for a tour of 10 "
                          "facilities\n");
    const SCliResult start = RunCli("--random 5 --set nearestNeighborStart=5");
    EXPECT_EQ(start.status, 1);
    EXPECT_EQ(start.err, "rovan: nearestNeighborStart must lie in 0..4 for a project of 5 "
                         "facilities\n");
    const SCliResult good =
        RunCli("--random 5 --set timeLimit=2.5 --set nearestNeighborStart=3 "
               "--run nearest-neighbor --set chainExchangeParameter=2 --json -");
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(good.out.find("\"timeLimit\":2.5"), std::string::npos);
}

TEST(Cli, NormMustFitTheProjection) {
    const SCliResult r = RunCli("--random 3 --norm great-circle");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rovan: the great-circle norm needs a geographic project\n");
}

// A command declined by a question answered No did not do what was asked: exit 1 with a
// message saying so (it used to exit 0), the project as it was.
TEST(Cli, DeclinedCommandExitsOneSayingSo) {
    const SCliResult no = RunCli("--random 4 --run delete-all-facilities --json -");
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("No (give --yes to answer Yes)\n"
                          "rovan: --run delete-all-facilities was declined: a question was "
                          "answered No\n"),
              std::string::npos)
        << no.err;
    EXPECT_NE(no.out.find("\"label\":\"4\""), std::string::npos);
    const SCliResult yes = RunCli("--yes --random 4 --run delete-all-facilities --json -");
    EXPECT_EQ(yes.status, 0);
    EXPECT_NE(yes.out.find("\"facilities\":[]"), std::string::npos);
}

TEST(Cli, JsonFileIsWrittenWholeOrFailsWithTheFileError) {
    const CTempFolder folder;
    const std::string path = folder.File("project.json");
    const SCliResult written = RunCli("--random 3:1 --json " + path);
    ASSERT_EQ(written.status, 0) << written.err;
    const SCliResult printed = RunCli("--random 3:1 --json -");
    EXPECT_EQ(ReadFileText(path), printed.out);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"project.json"}) << "no temporary file left";
    const SCliResult failed = RunCli("--random 3:1 --json /nonexistent/folder/p.json");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.rfind("rovan: Cannot use file /nonexistent/folder/p.json: ", 0), 0u)
        << failed.err;
}

// A full disk is named as such; the report's cause used to be read before fclose, which
// is where the buffered write fails, and came out as "Input/output error".
TEST(Cli, FullDiskSaysNoSpaceLeft) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    const SCliResult r = RunCli("--random 3 --report /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rovan: Cannot use file /dev/full: No space left on device\n");
}

TEST(Cli, StatsPrintTheHeadingsAndColumnTitles) {
    const SCliResult r = RunCli("--title Demo --stats");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Rovan Version ", 0), 0u);
    EXPECT_NE(r.out.find("\nProject Demo, "), std::string::npos);
    EXPECT_NE(r.out.find("No.\tName"), std::string::npos);
}

} // namespace
