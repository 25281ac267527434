// rovan-cli explains itself (--help, --version, --man, --list-commands) and exchanges files
// with other programs (--read-tour, --write-tour, the CSV and GeoJSON options).
#include "CliRunner.h"
#include "DataTestSupport.h"

#include <set>
#include <sstream>

namespace {

const std::string kExamples = std::string(ROVAN_SOURCE_DIR) + "/examples/";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The options --help lists: the first word of each line that starts with "  --".
std::vector<std::string> HelpOptions(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : Lines(help))
        if (line.rfind("  --", 0) == 0)
            options.push_back(line.substr(2, line.find(' ', 2) - 2));
    return options;
}

TEST(CliHelp, ListsEveryOptionOnceOnOneLineWithItsText) {
    const SCliResult help = RunCli("--help");
    ASSERT_EQ(help.status, 0);
    const std::vector<std::string> options = HelpOptions(help.out);
    const std::set<std::string> unique(options.begin(), options.end());
    EXPECT_EQ(unique.size(), options.size());
    for (const char* option :
         {"--world", "--title", "--yes", "--random", "--norm", "--factor", "--set", "--log",
          "--run", "--save", "--export", "--report", "--write-tsp", "--write-lp",
          "--read-concorde", "--read-tspsol", "--read-tour", "--write-tour", "--import-csv",
          "--export-csv", "--import-geojson", "--export-geojson", "--stats", "--stats-csv",
          "--json", "--json-distances", "--list-commands", "--help", "--version", "--man"})
        EXPECT_EQ(unique.count(option), 1u) << option;
    // Every option the help names is one the parser knows: none is an unknown option. The
    // "x" is the value of an option that takes one (else the INPUT); --version then stops
    // before anything runs or is written.
    for (const std::string& option : options) {
        const SCliResult run = RunCli(option + " x --version");
        EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << option << run.err;
    }
    for (const std::string& line : Lines(help.out)) {
        if (line.rfind("  --", 0) == 0) {
            EXPECT_GT(line.find("  ", 4), 4u) << "no text on: " << line;
        }
    }
}

TEST(CliHelp, TheManualPageIsMadeFromTheSameText) {
    const SCliResult man = RunCli("--man");
    ASSERT_EQ(man.status, 0);
    EXPECT_EQ(man.out.rfind(".TH ROVAN-CLI 1 ", 0), 0u);
    for (const std::string& option : HelpOptions(RunCli("--help").out)) {
        std::string escaped;
        for (char c : option)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.out.find(".B " + escaped), std::string::npos) << option;
    }
    // The build writes the page beside the program.
    const std::string built =
        ReadFileText(std::string(ROVAN_CLI_PATH).substr(0, std::string(ROVAN_CLI_PATH).rfind('/')) +
                     "/rovan-cli.1");
    EXPECT_EQ(built, man.out);
}

TEST(CliHelp, VersionAndTheCommandListEndWithALineEnd) {
    const SCliResult version = RunCli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "rovan-cli (Rovan) 0.1.0\n");
    const SCliResult list = RunCli("--list-commands");
    EXPECT_EQ(list.status, 0);
    ASSERT_FALSE(list.out.empty());
    EXPECT_EQ(list.out.back(), '\n');
    bool found = false;
    for (const std::string& line : Lines(list.out)) {
        // The name, blanks, the menu text without its mnemonic marks.
        if (line.rfind("nearest-neighbor ", 0) == 0) {
            found = true;
            EXPECT_EQ(line.substr(line.find_last_of(' ', line.find("Nearest")) + 1),
                      "Nearest Neighbor");
        }
        EXPECT_EQ(line.find('&'), std::string::npos) << line;
    }
    EXPECT_TRUE(found) << list.out;
}

TEST(CliExchange, ToursCsvAndGeoJsonGoOutAndComeBack) {
    CTempFolder folder;
    const std::string tour = folder.File("t.tour");
    const std::string csv = folder.File("f.csv");
    const std::string geojson = folder.File("f.geojson");
    const std::string stats = folder.File("s.csv");
    SCliResult run = RunCli(kExamples + "planar.dat --run nearest-neighbor --write-tour " + tour +
                            " --export-csv " + csv + " --export-geojson " + geojson +
                            " --stats-csv " + stats);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> statsLines = Lines(ReadFileText(stats));
    ASSERT_EQ(statsLines.size(), 3u); // header, Initial Load, Nearest Neighbor
    EXPECT_EQ(statsLines[0].rfind("number,name,distance,", 0), 0u);
    EXPECT_EQ(statsLines[2].rfind("2,Nearest Neighbor,", 0), 0u);

    // The tour read back is the one written: its run has the same length.
    run = RunCli(kExamples + "planar.dat --read-tour " + tour + " --stats-csv -");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> read = Lines(run.out);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].rfind("2,TSPLIB Tour,", 0), 0u);
    auto distanceOf = [](const std::string& line) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');)
            fields.push_back(field);
        return fields.at(2);
    };
    EXPECT_EQ(distanceOf(read[2]), distanceOf(statsLines[2]));

    // Both facility files open as projects, and add to one after a question.
    for (const std::string& file : {csv, geojson}) {
        run = RunCli(file + " --json -");
        EXPECT_EQ(run.status, 0) << file << run.err;
        EXPECT_NE(run.out.find("\"label\":\"A11\""), std::string::npos) << run.out;
    }
    run = RunCli("--world 0,0,100,100 --import-csv " + csv);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Widen the world limits to [0, 945] x [0, 945]? No"), std::string::npos)
        << run.err;
    run = RunCli("--world 0,0,100,100 --yes --import-csv " + csv + " --stats");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CliExchange, AFileThatDoesNotFitIsRefusedWithStatusOne) {
    CTempFolder folder;
    const std::string bad = folder.Write("bad.tour", "TYPE : TOUR\nDIMENSION : 3\nTOUR_SECTION\n1 2 3\n-1\n");
    const SCliResult run = RunCli(kExamples + "planar.dat --read-tour " + bad + " --stats-csv -");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Line 2 of the TSPLIB tour file: the tour has DIMENSION 3"),
              std::string::npos)
        << run.err;
    // The reports are still written: the initial load alone.
    EXPECT_EQ(Lines(run.out).size(), 2u);
}

} // namespace
