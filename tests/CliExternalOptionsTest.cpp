// The batch front end's options for the formulation writers and solution readers, in
// place of the file dialogs, with the commands' enabling rules.
#include "BoundsFixture.h"

namespace {

struct SCliResult {
    int status;
    std::string output;
};

SCliResult RunCli(const std::string& arguments) {
    const std::string output =
        RunProgram(std::string(ROVAN_CLI_PATH) + " " + arguments + " 2>&1; echo \"exit=$?\"");
    const size_t mark = output.rfind("exit=");
    return {std::atoi(output.c_str() + mark + 5), output.substr(0, mark)};
}

TEST(CliExternalOptions, WriteBothFormulationsWithCrLfLineEnds) {
    CTempFolder folder;
    const SCliResult result = RunCli("--random 6:3 --write-tsp " + folder.File("a.tsp") +
                                     " --write-lp " + folder.File("a.lp"));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(
        ReadFileText(folder.File("a.tsp")).rfind("NAME : \tNew Project\r\nTYPE :\tTSP\r\n", 0),
        0u);
    EXPECT_EQ(ReadFileText(folder.File("a.lp")).rfind("Min total_cost\r\ns.t.\r\n", 0), 0u);
}

TEST(CliExternalOptions, AreRefusedWhereTheirCommandIsDisabled) {
    CTempFolder folder;
    const SCliResult result = RunCli("--random 1:3 --write-lp " + folder.File("a.lp"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("option --write-lp is not available now"), std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.lp")));
}

TEST(CliExternalOptions, ReadASolutionAndRunTheBound) {
    const SCliResult result = RunCli("--random 4:3 --read-tspsol " +
                                     TestData("tspsol_rectangle.log") + " --run one-tree --stats");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("tspsol Generated Tour"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("One Tree Lower Bound"), std::string::npos) << result.output;
    const SCliResult refused =
        RunCli("--random 4:3 --read-concorde " + TestData("concorde_ends_early.log"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("The Concorde solution file ends after 8 lines"),
              std::string::npos)
        << refused.output;
}

} // namespace
