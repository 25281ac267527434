// The batch front end with project files, data sets and TSPLIB files: INPUT kinds, --save,
// --export and --report, and the bundled examples.
#include "CliRunner.h"
#include "DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

// ROVAN_SOURCE_DIR must be a string defined by the build, so the examples are found whatever
// folder the tests run in.
std::string Example(const std::string& name) {
    return std::string(ROVAN_SOURCE_DIR) + "/examples/" + name;
}

TEST(CliData, DataSetSavedOpensAgainWithTheSameTour) {
    CTempFolder folder;
    const std::string project = folder.File("planar.rovan");
    SCliResult save = RunCliMerged(Example("planar.dat") + " --save " + project);
    ASSERT_EQ(save.status, 0) << save.out;
    // The second run gets nothing but the saved file, so the tour length it prints must have come
    // through that file.
    SCliResult open = RunCliMerged(project + " --stats");
    ASSERT_EQ(open.status, 0) << open.out;
    EXPECT_NE(open.out.find("Initial Load"), std::string::npos);
    EXPECT_NE(open.out.find("3126.78"), std::string::npos) << open.out;
}

TEST(CliData, ExportAndReportWriteTheirFiles) {
    CTempFolder folder;
    SCliResult run = RunCliMerged(Example("network.dat") + " --export " + folder.File("copy.dat") +
                                  " --report " + folder.File("report.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    // The export is more than the named file: the facilities and the distances go into files
    // beside it with the same base name.
    EXPECT_TRUE(std::filesystem::exists(folder.File("copy.pts")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("copy.dist")));
    EXPECT_NE(ReadFileText(folder.File("report.txt")).find("Distance Norm = Network"),
              std::string::npos);
    // Opening the copy and evaluating it shows that the exported files can be read back and give
    // the expected tour length.
    SCliResult again = RunCliMerged(folder.File("copy.dat") + " --run evaluate");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("Tour Length = 567.80"), std::string::npos) << again.out;
}

TEST(CliData, TsplibFileOpensAsAProject) {
    CTempFolder folder;
    const std::string file =
        folder.Write("tri.tsp", "NAME: tri\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                                "NODE_COORD_SECTION\n1 0 0\n2 3 4\n3 10 0\nEOF\n");
    // The dash sends the JSON to standard output, where the test can search it.
    SCliResult run = RunCliMerged(file + " --json - --json-distances");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"title\":\"tri\""), std::string::npos) << run.out;
}

TEST(CliData, CorruptProjectFileFailsWithAMessage) {
    CTempFolder folder;
    // The length 5 has to be given: the bytes contain zeros, and without it the string would end
    // after the second byte.
    const std::string file = folder.Write("bad.rovan", std::string("\x2d\x4e\x00\x00\x05", 5));
    SCliResult run = RunCliMerged(file);
    EXPECT_EQ(run.status, 1);
    // The whole output is compared, so an extra line or a missing line end fails as well.
    EXPECT_EQ(run.out,
              "rovan: Cannot open the project file " + file + ": unexpected end of file\n");
}

TEST(CliData, SaveIntoAMissingFolderFails) {
    SCliResult run = RunCliMerged(Example("planar.dat") + " --save /nonexistent/folder/x.rovan");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Cannot use file /nonexistent/folder/x.rovan"), std::string::npos)
        << run.out;
}

// Export replaced FILE.pts beside FILE.dat without asking; the batch front end answers
// the question No unless --yes is given.
TEST(CliData, ExportReplacesTheFilesBesideOnlyWithYes) {
    CTempFolder folder;
    // Only this one of the exported files exists beforehand, so the question must list it alone.
    const std::string old = folder.Write("copy.pts", "old facilities");
    SCliResult declined =
        RunCliMerged(Example("planar.dat") + " --export " + folder.File("copy.dat"));
    EXPECT_EQ(declined.status, 1) << declined.out;
    EXPECT_NE(declined.out.find("replaces these files:\n" + old + "\nReplace them? No"),
              std::string::npos)
        << declined.out;
    EXPECT_EQ(ReadFileText(old), "old facilities");
    // The .dat file did not exist before, so its absence shows that the question comes before
    // anything is written.
    EXPECT_FALSE(std::filesystem::exists(folder.File("copy.dat")));
    SCliResult agreed =
        RunCliMerged(Example("planar.dat") + " --yes --export " + folder.File("copy.dat"));
    EXPECT_EQ(agreed.status, 0) << agreed.out;
    EXPECT_NE(ReadFileText(old), "old facilities");
}

// --save, --json and the formulation writers replaced a symbolic link with a plain file.
TEST(CliData, EveryWriterWritesThroughASymbolicLink) {
    CTempFolder folder;
    const std::string project = folder.Write("real.rovan", "old");
    const std::string json = folder.Write("real.json", "old");
    const std::string tsp = folder.Write("real.tsp", "old");
    const std::string lp = folder.Write("real.lp", "old");
    std::filesystem::create_symlink(project, folder.File("project-link"));
    // Two links hold a relative target and two a full path. A relative target counts from the
    // folder of the link, so a writer that resolved it from the working folder would miss the
    // file.
    std::filesystem::create_symlink("real.json", folder.File("json-link"));
    std::filesystem::create_symlink("real.tsp", folder.File("tsp-link"));
    std::filesystem::create_symlink(lp, folder.File("lp-link"));
    SCliResult run = RunCliMerged(Example("planar.dat") + " --save " + folder.File("project-link") +
                                  " --write-tsp " + folder.File("tsp-link") + " --write-lp " +
                                  folder.File("lp-link") + " --json " + folder.File("json-link"));
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* link : {"project-link", "json-link", "tsp-link", "lp-link"})
        EXPECT_TRUE(std::filesystem::is_symlink(folder.File(link))) << link;
    EXPECT_NE(ReadFileText(project), "old");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with a brace.
    EXPECT_EQ(ReadFileText(json).rfind("{", 0), 0u);
    EXPECT_NE(ReadFileText(tsp).find("NAME"), std::string::npos);
    EXPECT_NE(ReadFileText(lp), "old");
    // Four files and four links: a temporary file left behind would make nine.
    EXPECT_EQ(folder.Names().size(), 8u);
}

// Under `ulimit -f` a save died from SIGXFSZ without a message and left its temporary file.
TEST(CliData, SaveBeyondTheFileSizeLimitFailsWithAMessage) {
    CTempFolder folder;
    const std::string project = folder.Write("big.rovan", "old");
    // The limit is set inside the shell that popen starts, so it binds the program but not the
    // test itself. Errors are sent to standard output because the pipe carries only that.
    std::FILE* pipe = popen(("ulimit -f 8; " + std::string(ROVAN_CLI_PATH) +
                             " --random 300:1 --save " + project + " 2>&1")
                                .c_str(),
                            "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    // The output is read to its end before pclose, so the program cannot get stuck on a full pipe.
    AppendWholeStream(pipe, out);
    const int status = pclose(pipe);
    // pclose returns a wait status, and the exit code in it is meaningful only if the process
    // ended by itself.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "rovan: Cannot use file " + project + ": File too large\n");
    EXPECT_EQ(ReadFileText(project), "old");
    // The old project is the only file left, so the failed save also removed what it had begun to
    // write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"big.rovan"});
}

// The bundled examples open; the saved example project holds the planar data set.
TEST(Examples, EveryExampleOpens) {
    for (const char* name : {"planar.dat", "geographic.dat", "network.dat", "planar.rovan"}) {
        STestProject t;
        // The host collects error texts instead of showing them, so the first one is added to the
        // failure message if there is one.
        EXPECT_TRUE(t.project.OnOpenDocument(Example(name)))
            << name << ": " << (t.host.errors.empty() ? "" : t.host.errors[0]);
        EXPECT_GT(t.project.GetFacilityCount(), 0) << name;
    }
    // One project is open at a time: opening the second closes the first.
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(Example("planar.dat")));
    // These are copies, because opening the second project replaces the contents they are compared
    // with.
    const std::vector<int> order = t.TourOrder();
    const CDoubleMatrix distances = t.project.distances;
    const std::string title = t.project.GetTitle();
    ASSERT_TRUE(t.project.OnOpenDocument(Example("planar.rovan")));
    EXPECT_EQ(t.TourOrder(), order);
    EXPECT_EQ(t.project.distances, distances);
    EXPECT_EQ(t.project.GetTitle(), title);
}

} // namespace
