// The TSPLIB and LP writers: exact texts, CR LF line ends, scaling, the bound rows, the
// widened variable names beyond 1000 facilities and the file-error path.
#include "external/FormulationWriter.h"
#include "BoundsFixture.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Two facilities at (7, 0) and (10, 4), Euclidean: distance 5.
struct STwoFacilities : STestProject {
    STwoFacilities() {
        project.SetTitle("plant");
        Add(7, 0);
        Add(10, 4);
        ComputeDistances();
    }
};

TEST(TsplibWriter, TwoEuclideanFacilitiesGiveCoordinatesTwice) {
    STwoFacilities t;
    EXPECT_EQ(FormatTsplibFormulation(t.project),
              "NAME : \tplant\nTYPE :\tTSP\n"
              "COMMENT : \t2 facilities with all coordinates and distances times 1000\n"
              "DIMENSION : \t2\n"
              "EDGE_WEIGHT_TYPE : EUC_2D\n"
              "NODE_COORD_SECTION\n"
              "  1\t    7000\t       0\n"
              "  2\t   10000\t    4000\n"
              "DISPLAY_DATA_SECTION\n"
              "  1\t    7000\t       0\n"
              "  2\t   10000\t    4000\n"
              "EOF\n");
}

struct SNormCase {
    int norm;
    const char* weightLines;
};

class TsplibNormCases : public ::testing::TestWithParam<SNormCase> {};

// Three facilities with the distances written by hand; 12.3456 becomes 12345 (cut toward
// zero), the diagonal is written too.
TEST_P(TsplibNormCases, WritesTheWeightsOfTheNorm) {
    STwoFacilities t;
    t.Add(0, 9);
    const std::vector<std::vector<double>> table = {
        {0, 12.3456, 2.9999}, {7.5, 0, 1}, {4, 0.0009, 0}};
    t.project.distances.SetSize(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.project.distances[i][j] = table[static_cast<size_t>(i)][static_cast<size_t>(j)];
    t.project.SetDistanceNorm(GetParam().norm);
    const std::string text = FormatTsplibFormulation(t.project);
    EXPECT_NE(text.find(GetParam().weightLines), std::string::npos) << text;
    const bool coordinates = text.find("NODE_COORD_SECTION") != std::string::npos;
    EXPECT_EQ(coordinates, GetParam().norm != kNormGreatCircle && GetParam().norm != kNormNetwork);
    EXPECT_EQ(text.substr(text.size() - 4), "EOF\n");
}

INSTANTIATE_TEST_SUITE_P(
    Norms, TsplibNormCases,
    ::testing::Values(
        SNormCase{kNormNetwork, "TYPE :\tATSP\n"},
        SNormCase{kNormNetwork,
                  "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nDISPLAY_DATA_TYPE : TWOD_DISPLAY\n"
                  "EDGE_WEIGHT_SECTION\n0\t12345\t2999\t\n7500\t0\t1000\t\n4000\t0\t0\t\n"
                  "DISPLAY_DATA_SECTION\n"},
        SNormCase{kNormGreatCircle, "TYPE :\tTSP\nCOMMENT"},
        SNormCase{kNormGreatCircle,
                  "EDGE_WEIGHT_FORMAT : LOWER_DIAG_ROW\nDISPLAY_DATA_TYPE : "
                  "TWOD_DISPLAY\nEDGE_WEIGHT_SECTION\n0\t\n7500\t0\t\n4000\t0\t0\t\n"
                  "DISPLAY_DATA_SECTION\n"},
        SNormCase{kNormRectilinear, "EDGE_WEIGHT_TYPE : MAN_2D\nNODE_COORD_SECTION\n"},
        SNormCase{kNormChebyshev, "EDGE_WEIGHT_TYPE : MAX_2D\nNODE_COORD_SECTION\n"},
        SNormCase{kNormEuclidean, "  3\t       0\t    9000\n"}));

// A weight beyond the range of the whole numbers is written as the largest one instead
// of an undefined conversion.
TEST(TsplibWriter, HugeAndInfiniteDistancesBecomeTheLargestWeight) {
    STwoFacilities t;
    t.project.SetDistanceNorm(kNormNetwork);
    ASSERT_TRUE(t.project.SetDistance(0, 1, 1e300));
    // No reader or edit lets an infinite distance in any more; the writer still copes.
    t.project.distances[1][0] = std::numeric_limits<double>::infinity();
    EXPECT_NE(FormatTsplibFormulation(t.project).find(
                  "EDGE_WEIGHT_SECTION\n0\t9223372036854775807\t\n9223372036854775807\t0\t\n"),
              std::string::npos);
}

// Three facilities with distances of up to three decimals.
struct SThreeFacilities : STestProject {
    SThreeFacilities() {
        for (int i = 0; i < 3; ++i)
            Add(i, 0);
        project.distances.SetSize(3, 3);
        const double table[3][3] = {{0, 1, 2.5}, {3, 0, 4.25}, {5, 6.125, 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                project.distances[i][j] = table[i][j];
    }
};

// The LP file of the three facilities with the given bound rows.
std::string LpOfThree(const std::string& boundRows) {
    return "Min total_cost\ns.t.\n"
           "+ 1.000 x001002\t+ 2.500 x001003\t\n"
           "+ 3.000 x002001\t+ 4.250 x002003\t\n"
           "+ 5.000 x003001\t+ 6.125 x003002\t\n"
           "- total_cost = 0\n"
           "+ x001002\t+ x001003\t= 1\n"
           "+ x002001\t+ x002003\t= 1\n"
           "+ x003001\t+ x003002\t= 1\n"
           "+ x002001\t+ x003001\t= 1\n"
           "+ x001002\t+ x003002\t= 1\n"
           "+ x001003\t+ x002003\t= 1\n"
           "q001002 -   3 x001002 <= 0\n"
           "q001003 -   3 x001003 <= 0\n"
           "q002001 -   3 x002001 <= 0\n"
           "q002003 -   3 x002003 <= 0\n"
           "q003001 -   3 x003001 <= 0\n"
           "q003002 -   3 x003002 <= 0\n"
           "+ q001002\t+ q001003\t=   3\n"
           "+ q001002\t+ q003002\t- q002001\t- q002003\t= 1\n"
           "+ q001003\t+ q002003\t- q003001\t- q003002\t= 1\n"
           "+ q002001\t+ q003001\t= 1\n" +
           boundRows + "binary\nx001002\nx001003\nx002001\nx002003\nx003001\nx003002\nend\n";
}

TEST(LpWriter, ThreeFacilitiesWithoutTourOrBoundHaveNoBoundRows) {
    SThreeFacilities t;
    EXPECT_EQ(FormatLpFormulation(t.project), LpOfThree(""));
}

TEST(LpWriter, BoundRowsComeWithABoundAndACompleteTour) {
    SThreeFacilities t;
    t.project.currentRun.lowerBound = 1000;
    EXPECT_EQ(FormatLpFormulation(t.project), LpOfThree("z >= 999.999\n"));
    t.project.currentRun.tourFacilityCount = 3;
    t.project.currentRun.distance = 1000;
    EXPECT_EQ(FormatLpFormulation(t.project), LpOfThree("z >= 999.999\nz <= 1000.001\n"));
    t.project.currentRun.tourFacilityCount = 2; // a partial tour gives no upper row
    EXPECT_EQ(FormatLpFormulation(t.project), LpOfThree("z >= 999.999\n"));
}

// The number written right after the first marker.
double NumberAfter(const std::string& text, const char* marker) {
    const size_t at = text.find(marker);
    return at == std::string::npos ? -1
                                   : std::strtod(text.c_str() + at + std::strlen(marker), nullptr);
}

// The solver reads the same model with costs to the last digit and without a lower bound
// row that the current tour contradicts; the exported file keeps its three decimals and
// every bound row.
TEST(LpWriter, TheSolversModelHasExactCostsAndOnlyBoundsTheTourAllows) {
    SThreeFacilities t;
    t.project.distances[0][1] = 1.0 / 3;
    t.project.currentRun.lowerBound = 1000;
    t.project.currentRun.tourFacilityCount = 3;
    t.project.currentRun.distance = 900;
    const std::string exported = FormatLpFormulation(t.project);
    EXPECT_NE(exported.find("+ 0.333 x001002\t"), std::string::npos);
    EXPECT_NE(exported.find("z >= 999.999\nz <= 900.001\n"), std::string::npos);
    const std::string model = FormatLpModelForSolver(t.project);
    EXPECT_EQ(NumberAfter(model, "+ "), 1.0 / 3);
    EXPECT_EQ(model.find("z >="), std::string::npos);
    EXPECT_EQ(NumberAfter(model, "\nz <= "), 900 * (1e-06 + 1.0));
    t.project.currentRun.lowerBound = 800;
    EXPECT_EQ(NumberAfter(FormatLpModelForSolver(t.project), "\nz >= "), 800 * (1 - 1e-06));
}

TEST(LpWriter, NamesKeepThreeDigitsWhileTheyStayUniqueAndWidenBeyond) {
    EXPECT_EQ(LpArcVariableName(999, 999, 1), "x999001");
    // Up to 1000 facilities the names of at least three digits are all distinct.
    EXPECT_EQ(LpArcVariableName(1000, 1000, 1), "x1000001");
    EXPECT_EQ(LpArcVariableName(1000, 1, 2), "x001002");
    std::set<std::string> thousand;
    for (int k = 1; k <= 1000; ++k)
        for (const auto& [i, j] : {std::pair{1000, k}, std::pair{k, 1000}, std::pair{100, k},
                                   std::pair{k, 100}, std::pair{10, k}, std::pair{k, 10}})
            if (i != j)
                thousand.insert(LpArcVariableName(1000, i, j));
    EXPECT_EQ(thousand.size(), 6u * 999 - 6); // six of the pairs are listed twice
    EXPECT_EQ(LpArcVariableName(1001, 1, 2), "x00010002");
    EXPECT_EQ(LpArcVariableName(10000, 1, 2), "x0000100002");
    // With three-digit fields these pairs would share one name.
    std::set<std::string> names;
    for (const auto& [i, j] :
         {std::pair{100, 1001}, std::pair{1001, 1}, std::pair{1000, 11}, std::pair{10, 1001}})
        names.insert(LpArcVariableName(1001, i, j));
    EXPECT_EQ(names.size(), 4u);
}

TEST(FormulationCommands, WriteCrLfFilesAndReplaceAnExistingOne) {
    STwoFacilities t;
    CTempFolder folder;
    const std::string tsp =
        folder.Write("plant.tsp", "an older, much longer file that must go away completely\n");
    const std::string lp = folder.File("plant.lp");
    WriteTspFormulationCommand(t.project, tsp);
    WriteLpFormulationCommand(t.project, lp);
    for (const auto& [file, text] : {std::pair{tsp, FormatTsplibFormulation(t.project)},
                                     std::pair{lp, FormatLpFormulation(t.project)}})
        EXPECT_EQ(ReadFileText(file), WithCrLf(text));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              2); // no temporary file left behind
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
}

TEST(FormulationCommands, AFileErrorIsShownAndEndsTheCommand) {
    STwoFacilities t;
    CTempFolder folder;
    const std::string missing = folder.File("no-such-folder/plant.lp");
    EXPECT_THROW(WriteLpFormulationCommand(t.project, missing), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0].rfind("Cannot use file " + missing, 0), 0u) << t.host.errors[0];
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
