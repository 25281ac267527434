// Export then import: every bundled example and every TSPLIB weight type and matrix format
// must read back as the project that was exported, field by field.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "data/TsplibImport.h"
#include "model/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The successor label of every facility on the current tour.
std::map<std::string, std::string> Successors(const CRovanDoc& project) {
    std::map<std::string, std::string> successors;
    if (const CTour* tour = project.GetCurrentTour()) {
        const std::vector<CNode*> order = tour->ToVector();
        for (size_t i = 0; i < order.size(); ++i)
            successors[order[i]->label] = order[(i + 1) % order.size()]->label;
    }
    return successors;
}

std::string FirstWord(const std::string& name) {
    return name.substr(0, name.find_first_of(" \t"));
}

void ExpectSameProject(const CRovanDoc& saved, const CRovanDoc& read) {
    EXPECT_EQ(read.GetTitle(), saved.GetTitle());
    EXPECT_EQ(read.GetMapProjectionType(), saved.GetMapProjectionType());
    EXPECT_EQ(read.GetWorldLimits(), saved.GetWorldLimits());
    EXPECT_EQ(read.GetDistanceNorm(), saved.GetDistanceNorm());
    // Exact: a rounded factor changed every distance.
    EXPECT_EQ(read.GetDistanceFactor(), saved.GetDistanceFactor());
    EXPECT_EQ(read.GetWorldRadius(), saved.GetWorldRadius());
    EXPECT_EQ(read.GetReportLevel(), saved.GetReportLevel());
    EXPECT_EQ(read.GetSeed(), saved.GetSeed());
    EXPECT_EQ(read.GetMaxIterations(), saved.GetMaxIterations());
    EXPECT_EQ(read.GetTimeLimit(), saved.GetTimeLimit());
    EXPECT_EQ(read.GetTolerance(), saved.GetTolerance());
    ASSERT_EQ(read.GetFacilityCount(), saved.GetFacilityCount());
    for (size_t i = 0; i < saved.facilities.size(); ++i) {
        const CNode& a = *saved.facilities[i];
        const CNode& b = *read.facilities[i];
        SCOPED_TRACE("facility " + a.label);
        EXPECT_EQ(b.label, a.label);
        EXPECT_EQ(b.location, a.location);
        EXPECT_EQ(b.name, FirstWord(a.name.empty() ? "None" : a.name));
        EXPECT_EQ(b.shape, a.shape);
        EXPECT_EQ(b.color, a.color);
        // Held to the sizes the reader accepts.
        EXPECT_EQ(b.symbolSize, std::clamp<long>(a.symbolSize, kMinSymbolSize, kMaxSymbolSize));
        EXPECT_EQ(b.tourVisits > 0, a.tourVisits > 0);
    }
    EXPECT_EQ(Successors(read), Successors(saved));
    EXPECT_EQ(read.HasTour(), saved.HasTour());
    if (saved.HasTour() && read.HasTour()) {
        EXPECT_EQ(read.GetCurrentTour()->closed, saved.GetCurrentTour()->closed);
    }
    // The network norm's matrix is carried by the distance file; the other norms' is what
    // the norm computes (TSPLIB's rounding is not carried; the export says so first).
    const int n = saved.GetFacilityCount();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto low = static_cast<size_t>(std::min(i, j));
            const auto high = static_cast<size_t>(std::max(i, j));
            const double expected =
                saved.GetDistanceNorm() == kNormNetwork || i == j
                    ? saved.distances.At(i, j)
                    : saved.ComputeDistance(*saved.facilities[low], *saved.facilities[high]);
            ASSERT_EQ(read.distances.At(i, j), expected) << i << "," << j;
        }
}

// Exports t's project into a fresh folder and opens the parameter file in a new project.
void ExpectRoundTrip(STestProject& t) {
    CTempFolder folder;
    const std::string parameterFile = folder.File("round.dat");
    ASSERT_TRUE(t.project.ExportProject(parameterFile))
        << (t.host.errors.empty() ? "" : t.host.errors[0]);
    STestProject read;
    ASSERT_TRUE(read.project.OnOpenDocument(parameterFile))
        << (read.host.errors.empty() ? "" : read.host.errors[0]);
    ExpectSameProject(t.project, read.project);
}

class BundledExample : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledExample, ReadsBackAfterExport) {
    STestProject t;
    const std::string path = std::string(ROVAN_SOURCE_DIR) + "/examples/" + GetParam();
    ASSERT_TRUE(t.project.OnOpenDocument(path)) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    ExpectRoundTrip(t);
    // Their distances are the norm's, so the export has nothing to ask.
    EXPECT_TRUE(t.host.questions.empty()) << t.host.questions[0];
}

INSTANTIATE_TEST_SUITE_P(Examples, BundledExample,
                         ::testing::Values("planar.dat", "planar.rovan", "geographic.dat",
                                           "network.dat"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct STsplibRoundTrip {
    const char* name;
    std::string text;
};

std::string Coordinates(const char* type, const char* section) {
    return std::string("NAME: case\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: ") + type +
           "\nNODE_COORD_SECTION\n" + section + "EOF\n";
}

std::string Explicit(const char* format, const char* weights) {
    return std::string("NAME: case\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                       "EDGE_WEIGHT_FORMAT: ") +
           format + "\nEDGE_WEIGHT_SECTION\n" + weights + "EOF\n";
}

// One small file of every weight type and matrix format; fractional coordinates of four
// and more decimals exported a factor of 0.000, ATT's 0.0031623 as 0.003, GEO and EXPLICIT
// worlds a symbol size of 6480 that the import refuses.
const STsplibRoundTrip kTsplibCases[] = {
    {"Euc2D", Coordinates("EUC_2D", "1 0 0\n2 3 4\n3 10 0\n")},
    {"Euc2DFourDecimals", Coordinates("EUC_2D", "1 0.1234 0\n2 3.5 4.25\n3 10 0.0001\n")},
    {"Euc2DNineDecimals", Coordinates("EUC_2D", "1 0.123456789 0\n2 0.5 0.25\n3 0.1 0\n")},
    {"Ceil2D", Coordinates("CEIL_2D", "1 0 0\n2 1 1\n3 2 0\n")},
    {"Att", Coordinates("ATT", "1 6734 1453\n2 2233 10\n3 5530 1424\n")},
    {"Man2D", Coordinates("MAN_2D", "1 0 0\n2 3 4\n3 10 0\n")},
    {"Max2D", Coordinates("MAX_2D", "1 0 0\n2 3 4\n3 10 0\n")},
    {"Geo", Coordinates("GEO", "1 38.24 20.42\n2 39.57 26.15\n3 40.56 25.32\n")},
    {"FullMatrix", Explicit("FULL_MATRIX", "0 5 9\n4 0 7\n8 6 0\n")},
    {"UpperRow", Explicit("UPPER_ROW", "5 9\n7\n")},
    {"LowerRow", Explicit("LOWER_ROW", "5\n9 7\n")},
    {"UpperDiagRow", Explicit("UPPER_DIAG_ROW", "0 5 9\n0 7\n0\n")},
    {"LowerDiagRow", Explicit("LOWER_DIAG_ROW", "0\n5 0\n9 7 0\n")},
};

void PrintTo(const STsplibRoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class TsplibType : public ::testing::TestWithParam<STsplibRoundTrip> {};

TEST_P(TsplibType, ReadsBackAfterExport) {
    STestProject t;
    ASSERT_TRUE(ImportTsplibText(t.project, "case.tsp", GetParam().text))
        << (t.host.errors.empty() ? "" : t.host.errors[0]);
    t.MakeTour({0, 1, 2});
    ExpectRoundTrip(t);
}

INSTANTIATE_TEST_SUITE_P(Files, TsplibType, ::testing::ValuesIn(kTsplibCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared instances, one of each kind, with their published tours where they have one.
class SharedTsplibInstance : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedTsplibInstance, ReadsBackAfterExport) {
    const std::string path = std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/" + GetParam();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is not available";
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(path)) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    std::vector<int> order;
    for (int i = 0; i < t.project.GetFacilityCount(); ++i)
        order.push_back(i);
    t.MakeTour(order);
    ExpectRoundTrip(t);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedTsplibInstance,
                         ::testing::Values("tsp/att48.tsp", "tsp/eil51.tsp", "tsp/ulysses16.tsp",
                                           "tsp/burma14.tsp", "tsp/gr17.tsp", "tsp/bayg29.tsp",
                                           "atsp/br17.atsp"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A tour of 94.00 under ATT's factor read back as 87.13 once the factor was written as 0.003.
TEST(DataSetRoundTrip, AttFactorKeepsTheTourLength) {
    STestProject t;
    ASSERT_TRUE(
        ImportTsplibText(t.project, "att.tsp", Coordinates("ATT", "1 0 0\n2 100 0\n3 0 100\n")));
    const int n = t.project.GetFacilityCount();
    t.project.distances.SetSize(n, n);
    t.project.ComputeAllDistances();
    t.MakeTour({0, 1, 2});
    const double length = t.project.currentRun.distance;
    CTempFolder folder;
    ASSERT_TRUE(t.project.ExportProject(folder.File("att.dat")));
    STestProject read;
    ASSERT_TRUE(read.project.OnOpenDocument(folder.File("att.dat")));
    EXPECT_EQ(read.project.currentRun.distance, length);
}

// The default symbol size of a world narrower than 100 is 0, which the reader refuses.
TEST(DataSetRoundTrip, TinyWorldExportsASizeTheReaderTakes) {
    STestProject t(CLonLatRect(0, 0, 50, 50));
    t.project.SetTitle("Tiny");
    t.Add(10, 10);
    t.Add(20, 30);
    t.ComputeDistances();
    ASSERT_EQ(t.project.facilities[0]->symbolSize, 0);
    ExpectRoundTrip(t);
}

// A title with a line end broke the parameter file; one of 5,000 characters did not fit
// the reader's line.
TEST(DataSetRoundTrip, TitleIsCleanedToOneLineTheReaderTakes) {
    struct SCase {
        std::string title;
        std::string readBack;
    };
    const std::string longTitle(5000, 'x');
    const SCase cases[] = {
        {"Two\nLines\r\nhere", "Two Lines  here"},
        {"Say \"hi\"", "Say 'hi'"},
        {longTitle, longTitle.substr(0, 4096 - std::string("[project_name]").size() - 3)},
        {std::string(200, 'y'), std::string(200, 'y')},
    };
    for (const SCase& c : cases) {
        STestProject t;
        t.Add(10, 10);
        t.project.SetTitle(c.title);
        CTempFolder folder;
        ASSERT_TRUE(t.project.ExportProject(folder.File("title.dat")));
        STestProject read;
        ASSERT_TRUE(read.project.OnOpenDocument(folder.File("title.dat")))
            << (read.host.errors.empty() ? "" : read.host.errors[0]);
        EXPECT_EQ(read.project.GetTitle(), c.readBack);
        EXPECT_EQ(read.project.GetFacilityCount(), 1);
    }
}

} // namespace
