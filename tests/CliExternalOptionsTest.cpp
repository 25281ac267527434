// The batch front end's options for the formulation writers and solution readers, in
// place of the file dialogs, with the commands' enabling rules.
#include "BoundsFixture.h"
#include "CliRunner.h"

namespace {

TEST(CliExternalOptions, WriteBothFormulationsWithCrLfLineEnds) {
    CTempFolder folder;
    const SCliResult result = RunCliMerged("--random 6:3 --write-tsp " + folder.File("a.tsp") +
                                           " --write-lp " + folder.File("a.lp"));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(
        ReadFileText(folder.File("a.tsp")).rfind("NAME : \tNew Project\r\nTYPE :\tTSP\r\n", 0),
        0u);
    EXPECT_EQ(ReadFileText(folder.File("a.lp")).rfind("Min total_cost\r\ns.t.\r\n", 0), 0u);
}

TEST(CliExternalOptions, AreRefusedWhereTheirCommandIsDisabled) {
    CTempFolder folder;
    const SCliResult result = RunCliMerged("--random 1:3 --write-lp " + folder.File("a.lp"));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("option --write-lp is not available now"), std::string::npos)
        << result.out;
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.lp")));
}

TEST(CliExternalOptions, ReadASolutionAndRunTheBound) {
    const SCliResult result =
        RunCliMerged("--random 4:3 --read-tspsol " + TestData("tspsol_rectangle.log") +
                     " --run one-tree --stats");
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("tspsol Generated Tour"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("One Tree Lower Bound"), std::string::npos) << result.out;
    const SCliResult refused =
        RunCliMerged("--random 4:3 --read-concorde " + TestData("concorde_ends_early.log"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("The Concorde solution file ends after 8 lines"), std::string::npos)
        << refused.out;
}

} // namespace
