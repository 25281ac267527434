// The batch front end with project files, data sets and TSPLIB files: INPUT kinds, --save,
// --export and --report, and the bundled examples.
#include "DataTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace {

struct SRun {
    int status = -1;
    std::string output; // standard output and error together
};

SRun RunCli(const std::string& arguments) {
    SRun run;
    const std::string command = std::string(ROVAN_CLI_PATH) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Example(const std::string& name) {
    return std::string(ROVAN_SOURCE_DIR) + "/examples/" + name;
}

TEST(CliData, DataSetSavedOpensAgainWithTheSameTour) {
    CTempFolder folder;
    const std::string project = folder.File("planar.rovan");
    SRun save = RunCli(Example("planar.dat") + " --save " + project);
    ASSERT_EQ(save.status, 0) << save.output;
    SRun open = RunCli(project + " --stats");
    ASSERT_EQ(open.status, 0) << open.output;
    EXPECT_NE(open.output.find("Initial Load"), std::string::npos);
    EXPECT_NE(open.output.find("3126.78"), std::string::npos) << open.output;
}

TEST(CliData, ExportAndReportWriteTheirFiles) {
    CTempFolder folder;
    SRun run = RunCli(Example("network.dat") + " --export " + folder.File("copy.dat") +
                      " --report " + folder.File("report.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder.File("copy.pts")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("copy.dist")));
    EXPECT_NE(ReadFileText(folder.File("report.txt")).find("Distance Norm = Network"),
              std::string::npos);
    SRun again = RunCli(folder.File("copy.dat") + " --run evaluate");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("Tour Length = 567.80"), std::string::npos) << again.output;
}

TEST(CliData, TsplibFileOpensAsAProject) {
    CTempFolder folder;
    const std::string file =
        folder.Write("tri.tsp", "NAME: tri\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                                "NODE_COORD_SECTION\n1 0 0\n2 3 4\n3 10 0\nEOF\n");
    SRun run = RunCli(file + " --json - --json-distances");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"title\":\"tri\""), std::string::npos) << run.output;
}

TEST(CliData, CorruptProjectFileFailsWithAMessage) {
    CTempFolder folder;
    const std::string file = folder.Write("bad.rovan", std::string("\x2d\x4e\x00\x00\x05", 5));
    SRun run = RunCli(file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "rovan: Cannot open the project file " + file + ": unexpected end of file\n");
}

TEST(CliData, SaveIntoAMissingFolderFails) {
    SRun run = RunCli(Example("planar.dat") + " --save /nonexistent/folder/x.rovan");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Cannot use file /nonexistent/folder/x.rovan"), std::string::npos)
        << run.output;
}

// The bundled examples open; the saved example project holds the planar data set.
TEST(Examples, EveryExampleOpens) {
    for (const char* name : {"planar.dat", "geographic.dat", "network.dat", "planar.rovan"}) {
        STestProject t;
        EXPECT_TRUE(t.project.OnOpenDocument(Example(name)))
            << name << ": " << (t.host.errors.empty() ? "" : t.host.errors[0]);
        EXPECT_GT(t.project.GetFacilityCount(), 0) << name;
    }
    // One project is open at a time: opening the second closes the first.
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(Example("planar.dat")));
    const std::vector<int> order = t.TourOrder();
    const CDoubleMatrix distances = t.project.distances;
    const std::string title = t.project.GetTitle();
    ASSERT_TRUE(t.project.OnOpenDocument(Example("planar.rovan")));
    EXPECT_EQ(t.TourOrder(), order);
    EXPECT_EQ(t.project.distances, distances);
    EXPECT_EQ(t.project.GetTitle(), title);
}

} // namespace
