// TSPLIB import: every supported edge weight type and matrix format on small hand-made
// files, the layout the TSPLIB writer produces, refusals, and real instances whose known
// tour lengths the read distances must reproduce.
#include "data/TsplibImport.h"
#include "DataTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <fstream>

#include "framework/Format.h"

namespace {

// One import case: the file text and what the project must hold after opening it. The matrix is
// indexed [from][to] with node numbers reduced by one, so node 1 is row 0.
struct STsplibCase {
    const char* name;
    std::string text;
    int norm;
    int projection;
    std::vector<std::vector<double>> distances;
};

std::string Coordinates(const char* type, const char* section) {
    return std::string("NAME: case\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: ") + type +
           "\nNODE_COORD_SECTION\n" + section + "EOF\n";
}

std::string Explicit(const char* type, const char* format, const char* weights) {
    return std::string("NAME: case\nTYPE: ") + type +
           "\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: " + format +
           "\nEDGE_WEIGHT_SECTION\n" + weights + "EOF\n";
}

// One triangle serves three norms. Its sides are 5, 10 and sqrt(49 + 16) = 8.06 under EUC_2D,
// which rounds to 8; 7, 10 and 7 + 4 = 11 under MAN_2D; and 4, 10 and 7 under MAX_2D.
const char* kTriangle = "1 0 0\n2 3 4\n3 10 0\n";

// CEIL_2D rounds up, so sqrt(2) = 1.41 becomes 2. ATT divides the squared length by 10 before the
// root and rounds up: sqrt(100 / 10) = 3.16 gives 4, while sqrt(1000 / 10) is exactly 10 and
// stays. The four triangular formats spell the same symmetric matrix with 1, 2 and 3 above the
// diagonal, and numbers may be split over lines anywhere. Explicit weights open as kNormNetwork
// even when display coordinates follow them. The values the writer multiplied by 1000 are kept as
// they stand in the file.
const STsplibCase kCases[] = {
    {"Euc2D",
     Coordinates("EUC_2D", kTriangle),
     kNormEuclidean,
     0,
     {{0, 5, 10}, {5, 0, 8}, {10, 8, 0}}},
    {"Ceil2D",
     Coordinates("CEIL_2D", "1 0 0\n2 1 1\n3 2 0\n"),
     kNormEuclidean,
     0,
     {{0, 2, 2}, {2, 0, 2}, {2, 2, 0}}},
    {"Att",
     Coordinates("ATT", "1 0 0\n2 10 0\n3 0 30\n"),
     kNormEuclidean,
     0,
     {{0, 4, 10}, {4, 0, 10}, {10, 10, 0}}},
    {"Man2D",
     Coordinates("MAN_2D", kTriangle),
     kNormRectilinear,
     0,
     {{0, 7, 10}, {7, 0, 11}, {10, 11, 0}}},
    {"Max2D",
     Coordinates("MAX_2D", kTriangle),
     kNormChebyshev,
     0,
     {{0, 4, 10}, {4, 0, 7}, {10, 7, 0}}},
    // Half a degree of latitude is 55.66 km; a degree of longitude at the equator 111.3.
    {"Geo",
     Coordinates("GEO", "1 0.00 0.00\n2 0.30 0.00\n3 0.00 1.00\n"),
     kNormGreatCircle,
     1,
     {{0, 56, 112}, {56, 0, 125}, {112, 125, 0}}},
    {"FullMatrixAsymmetricDiagonalTakenAsZero",
     Explicit("ATSP", "FULL_MATRIX", "9999 1 2\n3 9999 4\n5 6 9999\n"),
     kNormNetwork,
     1,
     {{0, 1, 2}, {3, 0, 4}, {5, 6, 0}}},
    {"UpperRow",
     Explicit("TSP", "UPPER_ROW", "1 2\n3\n"),
     kNormNetwork,
     1,
     {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}},
    {"LowerRow",
     Explicit("TSP", "LOWER_ROW", "1\n2 3\n"),
     kNormNetwork,
     1,
     {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}},
    {"UpperDiagRow",
     Explicit("TSP", "UPPER_DIAG_ROW", "0 1 2 0 3 0\n"),
     kNormNetwork,
     1,
     {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}},
    {"LowerDiagRowAcrossLines",
     Explicit("TSP", "LOWER_DIAG_ROW", "0\n1\n0 2\n3\n0\n"),
     kNormNetwork,
     1,
     {{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}},
    // The layout the TSPLIB writer produces: tabs after the colons, CR LF, trailing tabs,
    // values times 1000.
    {"WriterFullMatrix",
     WithCrLf("NAME : \tRoad Network\nTYPE :\tATSP\nCOMMENT : \t3 facilities with all coordinates "
              "and distances times 1000\nDIMENSION : \t3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
              "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nDISPLAY_DATA_TYPE : TWOD_DISPLAY\n"
              "EDGE_WEIGHT_SECTION\n0\t1500\t2000\t\n3000\t0\t4000\t\n5000\t6000\t0\t\n"
              "DISPLAY_DATA_SECTION\n  1\t 6000000\t46000000\n  2\t 6300000\t46300000\n"
              "  3\t 7000000\t47000000\nEOF\n"),
     kNormNetwork,
     1,
     {{0, 1500, 2000}, {3000, 0, 4000}, {5000, 6000, 0}}},
    {"WriterLowerDiagRow",
     WithCrLf("NAME : \tCapitals\nTYPE :\tTSP\nCOMMENT : \t3 facilities\nDIMENSION : \t3\n"
              "EDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : LOWER_DIAG_ROW\n"
              "DISPLAY_DATA_TYPE : TWOD_DISPLAY\nEDGE_WEIGHT_SECTION\n0\t\n343500\t0\t\n"
              "877000\t1054000\t0\t\nDISPLAY_DATA_SECTION\n  1\t 22108000\t485124000\n"
              "  2\t 7390\t513026000\n  3\t 132418000\t523112000\nEOF\n"),
     kNormNetwork,
     1,
     {{0, 343500, 877000}, {343500, 0, 1054000}, {877000, 1054000, 0}}},
    {"WriterEuc2D",
     WithCrLf("NAME : \tPlanar\nTYPE :\tTSP\nCOMMENT : \t3 facilities\nDIMENSION : \t3\n"
              "EDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n  1\t       0\t       0\n"
              "  2\t    3000\t    4000\n  3\t   10000\t       0\nDISPLAY_DATA_SECTION\n"
              "  1\t       0\t       0\n  2\t    3000\t    4000\n  3\t   10000\t       0\nEOF\n"),
     kNormEuclidean,
     0,
     {{0, 5000, 10000}, {5000, 0, 8062}, {10000, 8062, 0}}},
};

class TsplibImport : public ::testing::TestWithParam<STsplibCase> {};

// Opens each case through the document's ordinary open command and compares the matrix exactly,
// without tolerance, because the expected weights are whole numbers.
TEST_P(TsplibImport, OpensWithTheFileDistancesAndTheMatchingNorm) {
    const STsplibCase& c = GetParam();
    CTempFolder folder;
    STestProject t;
    // A failed open shows the first reported error in the test output, if there is one.
    ASSERT_TRUE(t.project.OnOpenDocument(folder.Write("case.tsp", c.text)))
        << (t.host.errors.empty() ? "" : t.host.errors[0]);
    ASSERT_EQ(t.project.GetFacilityCount(), 3);
    EXPECT_EQ(t.project.GetDistanceNorm(), c.norm);
    EXPECT_EQ(t.project.GetMapProjectionType(), c.projection);
    for (int i = 0; i < 3; ++i) {
        // Labels keep the node numbers of the file, which start at 1, while facilities and matrix
        // are indexed from 0.
        EXPECT_EQ(t.project.facilities[static_cast<size_t>(i)]->label, std::to_string(i + 1));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t.project.distances.At(i, j),
                      c.distances[static_cast<size_t>(i)][static_cast<size_t>(j)])
                << i << "," << j;
    }
    // An imported project counts as changed right after opening, and it starts without a tour.
    EXPECT_TRUE(t.project.IsModified());
    EXPECT_FALSE(t.project.HasTour());
}

INSTANTIATE_TEST_SUITE_P(Types, TsplibImport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsplibImportTitle, ComesFromNameOrElseTheFileName) {
    CTempFolder folder;
    STestProject named;
    ASSERT_TRUE(
        named.project.OnOpenDocument(folder.Write("a.tsp", Coordinates("EUC_2D", kTriangle))));
    EXPECT_EQ(named.project.GetTitle(), "case");
    STestProject unnamed;
    // This file has neither a NAME nor an EOF line and still opens. The title is then the file
    // name without folder and extension.
    ASSERT_TRUE(unnamed.project.OnOpenDocument(folder.Write(
        "b.atsp", "TYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n" +
                      std::string(kTriangle))));
    EXPECT_EQ(unnamed.project.GetTitle(), "b");
    // A UTF-8 byte-order mark before NAME hid the keyword, and the name was lost.
    STestProject marked;
    ASSERT_TRUE(marked.project.OnOpenDocument(
        folder.Write("c.tsp", "\xEF\xBB\xBF" + Coordinates("EUC_2D", kTriangle))));
    EXPECT_EQ(marked.project.GetTitle(), "case");
}

// Coordinates are stored as integers, so fractions need a common power of ten. The factor that
// undoes it is kept in the project and applied when distances are computed.
TEST(TsplibImportCoordinates, FractionsAreScaledByThePowerOfTenThatKeepsThemExact) {
    CTempFolder folder;
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(folder.Write(
        "f.tsp", Coordinates("EUC_2D", "1 0.5 0.25\n2 3.50 4.25\n3 1.2e+01 1.25e-1\n"))));
    // 1.25e-1 needs three decimals, so every coordinate is kept in thousandths.
    EXPECT_EQ(t.project.facilities[0]->location, CLonLatPoint(500, 250));
    EXPECT_EQ(t.project.facilities[1]->location, CLonLatPoint(3500, 4250));
    EXPECT_EQ(t.project.facilities[2]->location, CLonLatPoint(12000, 125));
    EXPECT_DOUBLE_EQ(t.project.GetDistanceFactor(), 0.001);
    // Nodes 1 and 2 differ by 3 and 4 in file units, hence 5. In stored units the length would be
    // 5000 without the factor.
    EXPECT_EQ(t.project.distances.At(0, 1), 5.0);
    // Recomputing with the norm gives lengths in the file's units again.
    t.project.ComputeAllDistances();
    // The first value came from the import and this one from the norm. If the factor were lost,
    // the distance would jump by 1000 on the first recomputation.
    EXPECT_DOUBLE_EQ(t.project.distances.At(0, 1), 5.0);
}

// The number of decimals kept is limited by the size of the largest coordinate, since the scaled
// values have to stay within the stored integer range.
TEST(TsplibImportCoordinates, LargeCoordinatesKeepAsManyDecimalsAsFit) {
    CTempFolder folder;
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(
        folder.Write("f.tsp", Coordinates("EUC_2D", "1 123456.789 0\n2 0 0.5\n3 1 1\n"))));
    // Three decimals would need 1.2e8, within 1e9; all of them fit.
    EXPECT_EQ(t.project.facilities[0]->location, CLonLatPoint(123456789, 0));
    EXPECT_DOUBLE_EQ(t.project.GetDistanceFactor(), 0.001);
    STestProject capped;
    ASSERT_TRUE(capped.project.OnOpenDocument(
        folder.Write("g.tsp", Coordinates("EUC_2D", "1 123456.78912 0\n2 0 0.5\n3 1 1\n"))));
    // Five decimals would need 1.2e10 and four still 1.2e9, both beyond 1e9. Three decimals
    // remain, and 123456789.12 is stored as 123456789.
    EXPECT_EQ(capped.project.facilities[0]->location, CLonLatPoint(123456789, 0));
    EXPECT_DOUBLE_EQ(capped.project.GetDistanceFactor(), 0.001);
}

TEST(TsplibImportCoordinates, DistancesOfAHugeWorldExceedThirtyTwoBits) {
    CTempFolder folder;
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(folder.Write(
        "h.tsp",
        Coordinates("MAN_2D", "1 -999999999 -999999999\n2 999999999 999999999\n3 0 0\n"))));
    // Each axis differs by 1999999998, which still fits a signed 32-bit integer, but the sum of
    // both does not: its largest value is 2147483647. The addition therefore has to happen in a
    // wider type.
    EXPECT_EQ(t.project.distances.At(0, 1), 3999999996.0);
}

TEST(TsplibImportCoordinates, GeoAnglesArePackedAsDegreesMinutesSeconds) {
    CTempFolder folder;
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(
        folder.Write("g.tsp", Coordinates("GEO", "1 38.24 20.42\n2 -33.5175 -70.40\n3 0 0\n"))));
    // latitude 38 deg 24', longitude 20 deg 42'; 33 deg 51.75' = 33 deg 51' 45" south.
    EXPECT_EQ(t.project.facilities[0]->location, CLonLatPoint(204200, 382400));
    EXPECT_EQ(t.project.facilities[1]->location, CLonLatPoint(-704000, -335145));
    // GEO distances are defined on this sphere radius in kilometres; another radius would change
    // the rounded lengths.
    EXPECT_DOUBLE_EQ(t.project.GetWorldRadius(), 6378.388);
}

// A file that must be refused. The message is the part after the file path and begins with the
// line at which the reader noticed the problem.
struct SRefusal {
    const char* name;
    std::string text;
    std::string message;
};

const SRefusal kRefusals[] = {
    {"TourFile", "NAME: x\nTYPE: TOUR\nDIMENSION: 3\n",
     "line 2: problems of TYPE TOUR cannot be opened, only TSP and ATSP"},
    {"Euc3D", "NAME: x\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_3D\n",
     "line 4: EDGE_WEIGHT_TYPE EUC_3D is not supported"},
    {"UpperCol", Explicit("TSP", "UPPER_COL", "1 2 3\n"),
     "line 5: EDGE_WEIGHT_FORMAT UPPER_COL is not supported"},
    {"NoDimension", "NAME: x\nTYPE: TSP\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n1 0 0\n",
     "line 4: NODE_COORD_SECTION comes before DIMENSION"},
    {"HugeDimension", "NAME: x\nDIMENSION: 99999999\n",
     "line 2: DIMENSION 99999999 outside range [1, 32767]"},
    {"ShortSection", Coordinates("EUC_2D", "1 0 0\n2 3 4\n"),
     "line 8: NODE_COORD_SECTION ends after 6 of 9 numbers"},
    {"TruncatedMatrix",
     "NAME: x\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: "
     "FULL_MATRIX\nEDGE_WEIGHT_SECTION\n0 1 2\n",
     "line 6: EDGE_WEIGHT_SECTION ends after 3 of 9 numbers"},
    {"RepeatedNode", Coordinates("EUC_2D", "1 0 0\n1 3 4\n3 1 1\n"),
     "line 8: invalid or repeated node number \"1\" in NODE_COORD_SECTION"},
    {"NotANumber", Coordinates("EUC_2D", "1 0 0\n2 x 4\n3 1 1\n"), "line 7: invalid number \"x\""},
    {"NegativeWeight", Explicit("TSP", "UPPER_ROW", "1 -2\n3\n"),
     "line 7: Invalid distance -2 outside range [0, 3.0024e+15] between nodes 1 and 3"},
    // Weights whose tours could sum beyond 2^53 (here 3 x 1e308 overflowed to infinity).
    {"HugeWeight", Explicit("TSP", "UPPER_ROW", "1 1e308\n3\n"),
     "line 7: Invalid distance 1e308 outside range [0, 3.0024e+15] between nodes 1 and 3"},
    // Found by fuzzing: a second DIMENSION after the matrix was read overran it.
    {"DimensionGivenTwice",
     "NAME: x\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: UPPER_ROW\n"
     "EDGE_WEIGHT_SECTION\n1 2\n3\nDIMENSION: 29\nEOF\n",
     "line 9: DIMENSION is given twice"},
    {"NoCoordinates", "NAME: x\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\nEOF\n",
     "line 5: the file has no NODE_COORD_SECTION"},
    {"UnknownLine", "NAME: x\nhello world\n", "line 2: unknown line \"hello world\""},
    {"CrOnlyLineEnds", "NAME: x\rTYPE: TSP\rDIMENSION: 3\r",
     "line 1: its lines end in CR alone (no LF was found); only LF and CR LF line ends can be "
     "read"},
    {"GeoLatitudePastPole", Coordinates("GEO", "1 0 0\n2 90.01 0\n3 1 1\n"),
     "line 9: GEO coordinates 90.01 0 lie outside the globe"},
    // Found by fuzzing: a huge angle overflowed its conversion to seconds.
    {"GeoHugeAngle", Coordinates("GEO", "1 0 0\n2 3 2e65\n3 1 1\n"),
     "line 9: GEO coordinates 3 2e+65 lie outside the globe"},
};

class TsplibRefusal : public ::testing::TestWithParam<SRefusal> {};

// A refusal must be reported exactly once, and nothing read before the bad line may stay behind in
// the project, even when a whole matrix had already been taken in.
TEST_P(TsplibRefusal, NamesFileAndLineAndLeavesNoProject) {
    CTempFolder folder;
    STestProject t;
    const std::string path = folder.Write("bad.tsp", GetParam().text);
    EXPECT_FALSE(t.project.OnOpenDocument(path));
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "TSPLIB file " + path + ", " + GetParam().message);
    ExpectEmptyProject(t.project);
}

INSTANTIATE_TEST_SUITE_P(Cases, TsplibRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Real instances: the length of a known tour (the optimal tour file, or 1, 2, ..., n)
// over the read distances.
struct SRealCase {
    const char* file;
    const char* tour; // optimal tour file, or nullptr for the tour 1..n
    // Closed tour length in the file's own rounded units, so it is a whole number.
    double length;
};

// Reads the node order from a TSPLIB tour file and shifts it to indices from 0. A missing file or
// section gives an empty order, which the caller's size check then turns into a failure.
std::vector<int> ReadTour(const std::string& path) {
    std::ifstream file(path);
    std::string word;
    // Skips the header word by word; the loop also ends at the end of the file, so a file without
    // the section cannot hang it.
    while (file >> word && word != "TOUR_SECTION") {
    }
    std::vector<int> order;
    int node = 0;
    // The list ends at -1; reading also stops at the end of the file or at a word that is not a
    // number.
    while (file >> node && node != -1)
        order.push_back(node - 1);
    return order;
}

class TsplibRealInstance : public ::testing::TestWithParam<SRealCase> {};

TEST_P(TsplibRealInstance, ReproducesTheKnownTourLength) {
    // The shared instances stand beside the source tree.
    const std::string root = std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/";
    const std::string path = root + GetParam().file;
    // An absent instance skips the test instead of failing it, so the suite also runs where only
    // the source tree is present. The tour file is not checked here.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not available";
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(path)) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    std::vector<int> order;
    if (GetParam().tour != nullptr) {
        order = ReadTour(root + GetParam().tour);
    } else {
        // Without a tour file the nodes are visited in file order, which still checks n matrix
        // entries, including the closing one.
        for (int i = 0; i < t.project.GetFacilityCount(); ++i)
            order.push_back(i);
    }
    // Must hold before MakeTour, since a shorter or empty order would give a length that says
    // nothing about the distances.
    ASSERT_EQ(static_cast<int>(order.size()), t.project.GetFacilityCount());
    t.MakeTour(order);
    // One wrongly rounded or misplaced weight on the tour is enough to miss the known length, so
    // this checks the rounding rule and the matrix layout together.
    EXPECT_DOUBLE_EQ(t.project.currentRun.distance, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TsplibRealInstance,
    ::testing::Values(SRealCase{"tsp/berlin52.tsp", "tsp/berlin52.opt.tour", 7542},
                      SRealCase{"tsp/att48.tsp", "tsp/att48.opt.tour", 10628},
                      SRealCase{"tsp/ulysses16.tsp", "tsp/ulysses16.opt.tour", 6859},
                      SRealCase{"tsp/gr24.tsp", "tsp/gr24.opt.tour", 1272},
                      SRealCase{"tsp/bays29.tsp", "tsp/bays29.opt.tour", 2020},
                      SRealCase{"tsp/brazil58.tsp", nullptr, 129267},
                      SRealCase{"tsp/si175.tsp", nullptr, 26361},
                      SRealCase{"tsp/d493.tsp", nullptr, 113549},
                      SRealCase{"atsp/br17.atsp", nullptr, 167}),
    // Named after the file ("tsp_berlin52_tsp"), so that the names stay the same from build
    // to build instead of showing the bytes of the case.
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace

#include "external/FormulationWriter.h"

namespace {

// What the TSPLIB writer makes of a project reads back as a project of the same size,
// with the written distances.
struct SWriterCase {
    const char* name;
    int norm;
    int projection;
};

class TsplibWriterRoundTrip : public ::testing::TestWithParam<SWriterCase> {};

// Writes a small project, reopens the text in a second project and compares title, size and
// distances. The norm is not compared, because explicit weights open as kNormNetwork whichever
// norm produced them.
TEST_P(TsplibWriterRoundTrip, WrittenFileReadsBackWithItsDistances) {
    const SWriterCase& c = GetParam();
    // The projection decides both the world rectangle and the coordinate scale below, so each case
    // must pair its norm with a fitting projection.
    const bool planar = c.projection == 0;
    const int n = 4;
    // Matrix and text are declared outside the block because they are needed after the writing
    // project has been destroyed; the reading project starts fresh and can take nothing over from
    // it.
    CDoubleMatrix written;
    std::string text;
    {
        STestProject t(planar ? CLonLatRect(0, 0, 1000, 1000) : CLonLatRect(0, 0, 500000, 500000),
                       c.projection);
        // The norm has to be set before the distances are computed from it.
        t.project.SetDistanceNorm(c.norm);
        t.project.SetTitle("Round Trip");
        const int32_t scale = planar ? 1 : 100;
        for (int i = 0; i < n; ++i)
            t.Add((37 * i + 11) * scale, (53 * i * i % 97) * scale);
        if (c.norm != kNormNetwork) {
            t.ComputeDistances();
        } else { // an asymmetric matrix of road lengths
            t.project.distances.SetSize(n, n);
            // Entry (1, 2) is 12.1234 and (2, 1) is 21.1234, so a transposed matrix fails. Times
            // 1000 the first is 12123.4, which leaves a fraction that the expected value below
            // cuts off, giving 12123.
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    t.project.distances[i][j] = i == j ? 0 : 10.0 * i + j + 0.1234;
        }
        written = t.project.distances;
        // Line ends are turned into CR LF, so the reader also has to cope with the carriage
        // returns.
        text = WithCrLf(FormatTsplibFormulation(t.project));
    }
    CTempFolder folder;
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(folder.Write("written.tsp", text)))
        << (t.host.errors.empty() ? "" : t.host.errors[0]) << "\n"
        << text;
    ASSERT_EQ(t.project.GetFacilityCount(), n);
    EXPECT_EQ(t.project.GetTitle(), "Round Trip");
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Coordinates and distances are written times 1000.
            const double expected = i == j ? 0.0
                                    : c.norm == kNormEuclidean
                                        ? std::floor(written.At(i, j) * 1000.0 + 0.5)
                                        : std::trunc(written.At(i, j) * 1000.0);
            EXPECT_NEAR(t.project.distances.At(i, j), expected,
                        c.norm == kNormEuclidean ? 1.0 : 0.0)
                << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(Norms, TsplibWriterRoundTrip,
                         ::testing::Values(SWriterCase{"Euclidean", kNormEuclidean, 0},
                                           SWriterCase{"Rectilinear", kNormRectilinear, 0},
                                           SWriterCase{"Chebyshev", kNormChebyshev, 0},
                                           SWriterCase{"GreatCircle", kNormGreatCircle, 1},
                                           SWriterCase{"Network", kNormNetwork, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
