// TSPLIB tour files, CSV tables and GeoJSON: the shared optimal tours give the published
// optima, written files read back the same, every bundled example survives a round trip,
// and malformed files are refused with a message naming the line or feature while the
// project stays as it was.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "data/CsvTable.h"
#include "data/FacilityTable.h"
#include "data/GeoJson.h"
#include "external/TsplibTour.h"
#include "framework/Exceptions.h"
#include "model/baselib/Projection.h"
#include "runs/ExchangeFormatRuns.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// The shared folder lies beside the source directory, not inside it, so the test that reads it
// skips itself when it is absent.
const std::string kShared = std::string(ROVAN_SOURCE_DIR) + "/../shared/tsplib/tsp/";
const std::string kExamples = std::string(ROVAN_SOURCE_DIR) + "/examples/";

// For failure messages: a host without errors gives an empty string, since front() must not be
// called on an empty list.
std::string FirstError(const CTestHost& host) {
    return host.errors.empty() ? std::string() : host.errors.front();
}

// What a refused file must leave: the same facilities, tours and statistics.
struct SProjectState {
    std::vector<std::string> labels;
    std::vector<CLonLatPoint> locations;
    STourSnapshot tours;
    size_t rows = 0;
    CLonLatRect world;
    // The defaulted comparison takes in every member, so a field added here is compared at once,
    // but it proves something only if StateOf fills it as well.
    bool operator==(const SProjectState&) const = default;
};

// Labels and locations are copied out of the nodes, so a state taken before a command does not
// change when the command alters the project.
SProjectState StateOf(const CRovanDoc& project) {
    SProjectState state;
    for (const CNode* node : project.facilities) {
        state.labels.push_back(node->label);
        state.locations.push_back(node->location);
    }
    state.tours = TakeTourSnapshot(project);
    state.rows = project.algoStats.size();
    state.world = project.GetWorldLimits();
    return state;
}

// A planar project of n facilities on a circle-ish pattern with a tour through them all.
struct SToured : STestProject {
    // Coordinates stay between 100 and 899. The tour steps by five: nine facilities are visited as
    // 0, 5, 1, 6, 2, 7, 3, 8, 4, while four give plain 0, 1, 2, 3. A multiple of five would break
    // the tour, as ten would give 0, 5, 0, 5 and so on.
    explicit SToured(int n) {
        for (int i = 0; i < n; ++i)
            Add(100 + (i * 37) % 800, 100 + (i * i * 53) % 800);
        ComputeDistances();
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            order.push_back((i * 5) % n); // 5 is prime to every n used here
        MakeTour(order);
    }
};

// ---------------------------------------------------------------- TSPLIB tours

struct SOptimum {
    // The file name without its extension; the test looks a tour file up by it, so it must match
    // in upper and lower case.
    const char* name;
    double length;
};

// The optima TSPLIB publishes for the instances it ships an optimal tour with.
const SOptimum kOptima[] = {
    {"a280", 2579},     {"att48", 10628},   {"bayg29", 1610},   {"bays29", 2020},
    {"berlin52", 7542}, {"brg180", 1950},   {"ch130", 6110},    {"ch150", 6528},
    {"eil101", 629},    {"eil51", 426},     {"eil76", 538},     {"fri26", 937},
    {"gr120", 6942},    {"gr202", 40160},   {"gr24", 1272},     {"gr48", 5046},
    {"gr666", 294358},  {"gr96", 55209},    {"kroA100", 21282}, {"kroC100", 20749},
    {"kroD100", 21294}, {"lin105", 14379},  {"pa561", 2763},    {"pcb442", 50778},
    {"pr1002", 259045}, {"pr2392", 378032}, {"pr76", 108159},   {"rd100", 7910},
    {"st70", 675},      {"tsp225", 3916},   {"ulysses16", 6859}, {"ulysses22", 7013},
};

TEST(TsplibTour, EverySharedOptimalTourGivesThePublishedOptimum) {
    if (!std::filesystem::exists(kShared))
        GTEST_SKIP() << kShared << " is not available";
    size_t tours = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kShared)) {
        const std::string file = entry.path().filename().string();
        // The suffix has nine characters. The size is tested first because size() - 9 would wrap
        // round for a shorter name and make substr throw. From "a280.opt.tour" the name "a280"
        // remains.
        if (file.size() < 9 || file.substr(file.size() - 9) != ".opt.tour")
            continue;
        ++tours;
        const std::string name = file.substr(0, file.size() - 9);
        const auto optimum = std::find_if(std::begin(kOptima), std::end(kOptima),
                                          [&](const SOptimum& o) { return name == o.name; });
        // Must end the test on failure, because optimum is dereferenced below. A tour file added
        // to the folder therefore needs an entry in kOptima.
        ASSERT_NE(optimum, std::end(kOptima)) << "no published optimum listed for " << name;
        STestProject t;
        ASSERT_TRUE(t.project.OnOpenDocument(kShared + name + ".tsp")) << FirstError(t.host);
        ReadTsplibTourCommand(t.project, entry.path().string());
        // Reading a tour has to record exactly one run; a refused or unreported read leaves no
        // row, and back() below would then have nothing to return.
        ASSERT_EQ(t.project.algoStats.size(), 1u) << name << ": " << FirstError(t.host);
        const CAlgoStat& row = *t.project.algoStats.back();
        EXPECT_EQ(row.name, "TSPLIB Tour");
        EXPECT_DOUBLE_EQ(row.distance, optimum->length) << name;
        EXPECT_EQ(row.tourFacilityCount, t.project.GetFacilityCount()) << name;
        EXPECT_EQ(row.lowerBound, 0) << name << ": a read tour bounds nothing";
    }
    // The lookup above shows that each tour file has an entry; the equal count shows that no entry
    // lacks its file. It also keeps an empty folder from passing.
    EXPECT_EQ(tours, std::size(kOptima));
}

TEST(TsplibTour, AWrittenTourReadsBackAsTheSameTour) {
    SToured t(9);
    const std::vector<int> written = t.TourOrder();
    CTempFolder folder;
    const std::string path = folder.File("tour.tour");
    WriteTsplibTourCommand(t.project, path);
    // Replaces the written tour by the plain order 0 to 8, so the check below can succeed only if
    // the read really brings the old order back.
    t.MakeTour({0, 1, 2, 3, 4, 5, 6, 7, 8});
    ReadTsplibTourCommand(t.project, path);
    EXPECT_EQ(t.TourOrder(), written);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    const std::string text = ReadFileText(path);
    EXPECT_NE(text.find("TYPE : TOUR\nDIMENSION : 9\nTOUR_SECTION\n"), std::string::npos) << text;
    // The end marker and the EOF line, with the line end before them, are exactly eight
    // characters.
    EXPECT_EQ(text.substr(text.size() - 8), "\n-1\nEOF\n");
}

// The tour visits three of six facilities. The command has to throw, and the folder has to stay
// empty, so not even a started or temporary file may remain.
TEST(TsplibTour, APartialTourIsNotWritten) {
    SToured t(6);
    t.MakeTour({0, 1, 2});
    CTempFolder folder;
    EXPECT_THROW(WriteTsplibTourCommand(t.project, folder.File("t.tour")), CUserException);
    EXPECT_TRUE(folder.Names().empty());
}

struct SBadTour {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    const char* text;
    const char* expected; // part of the message
};

const SBadTour kBadTours[] = {
    {"other_type", "NAME : x\nTYPE : TSP\nDIMENSION : 4\nTOUR_SECTION\n1 2 3 4\n-1\n",
     "Line 2 of the TSPLIB tour file: the file is of TYPE \"TSP\""},
    {"dimension", "TYPE : TOUR\nDIMENSION : 5\nTOUR_SECTION\n1\n2\n3\n4\n5\n-1\n",
     "Line 2 of the TSPLIB tour file: the tour has DIMENSION 5, but the project has 4"},
    {"outside", "TYPE : TOUR\nDIMENSION : 4\nTOUR_SECTION\n1\n2\n5\n3\n-1\n",
     "Line 6 of the TSPLIB tour file: facility number 5 lies outside 1 to 4"},
    {"zero", "TYPE : TOUR\nTOUR_SECTION\n0 1 2 3\n-1\n", "facility number 0 lies outside"},
    {"repeat", "TYPE : TOUR\nDIMENSION : 4\nTOUR_SECTION\n1\n2\n2\n3\n-1\n",
     "Line 6 of the TSPLIB tour file: facility number 2 (2) comes again; it was on line 5"},
    {"short", "TYPE : TOUR\nDIMENSION : 4\nTOUR_SECTION\n1\n2\n3\n-1\nEOF\n",
     "Line 7 of the TSPLIB tour file: the tour ends after 3 of the project's 4 facilities"},
    {"no_number", "TYPE : TOUR\nTOUR_SECTION\n1 2 x 3\n", "Line 3 of the TSPLIB tour file: \"x\""},
    {"no_section", "TYPE : TOUR\nDIMENSION : 4\nEOF\n", "Line 3 of the TSPLIB tour file"},
    {"no_type", "DIMENSION : 4\nTOUR_SECTION\n1 2 3 4\n-1\n", "before the line \"TYPE : TOUR\""},
    {"empty", "", "has no TOUR_SECTION"},
    {"huge_number", "TYPE : TOUR\nTOUR_SECTION\n99999999999999999999999\n", "is not a facility"},
};

class TsplibTourRefusal : public ::testing::TestWithParam<SBadTour> {};

TEST_P(TsplibTourRefusal, NamesTheLineAndLeavesTheProjectAsItWas) {
    SToured t(4);
    // Leaves a statistics row behind, so the state compared below holds facilities, a tour and a
    // row that a failed read could damage.
    t.project.OnEvaluate();
    t.host.informations.clear();
    const SProjectState before = StateOf(t.project);
    CTempFolder folder;
    // A refusal shows itself twice: the command throws, and the host receives exactly one error
    // message. Both are checked, as either could be lost without the other.
    EXPECT_THROW(ReadTsplibTourCommand(t.project, folder.Write("bad.tour", GetParam().text)),
                 CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_NE(t.host.errors[0].find(GetParam().expected), std::string::npos) << t.host.errors[0];
    EXPECT_EQ(StateOf(t.project), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, TsplibTourRefusal, ::testing::ValuesIn(kBadTours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TsplibTour, ReadsCrLfLinesAToursOnOneLineAndNoEndMarker) {
    SToured t(4);
    CTempFolder folder;
    ReadTsplibTourCommand(t.project, folder.Write("t.tour", "NAME: t\r\nTYPE: TOUR\r\nDIMENSION:4"
                                                            "\r\nTOUR_SECTION\r\n4 2 3 1\r\n"));
    // The file numbers facilities from 1 and the project from 0, so 4 2 3 1 becomes 3, 1, 2, 0.
    // This order also differs from the one the project started with, which shows that the file was
    // really read.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{3, 1, 2, 0})) << FirstError(t.host);
}

// ---------------------------------------------------------------- round trips

struct SFacilityView {
    std::string label, name;
    CLonLatPoint location;
    int32_t shape;
    CPRGB color;
    // Lets whole lists be compared with one EXPECT_EQ, which also makes the order of the
    // facilities count.
    bool operator==(const SFacilityView&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as SFacilityView; otherwise failures print raw bytes. Shape and colour are not
// printed, so two facilities that differ just there look alike in the output.
void PrintTo(const SFacilityView& f, std::ostream* out) {
    *out << f.label << " " << f.name << " (" << f.location.x << ", " << f.location.y << ")";
}

std::vector<SFacilityView> FacilitiesOf(const CRovanDoc& project) {
    std::vector<SFacilityView> views;
    // Everything is copied by value, because the round trip compares these views after the project
    // they came from is gone.
    for (const CNode* node : project.facilities)
        views.push_back({node->label, node->name, node->location, node->shape, node->color});
    return views;
}

using Writer = void (*)(CRovanDoc&, const std::string&);
struct SRoundTrip {
    const char* example;
    // With its dot, since it is appended directly to the name of the exported file.
    const char* extension;
    Writer write;
};

class ExampleRoundTrip : public ::testing::TestWithParam<SRoundTrip> {};

TEST_P(ExampleRoundTrip, ExportThenOpenGivesTheSameFacilities) {
    const SRoundTrip& c = GetParam();
    std::vector<SFacilityView> exported;
    int projection = 0;
    CTempFolder folder;
    const std::string path = folder.File(std::string("out") + c.extension);
    {
        // The first project lives only inside this block. Just the copied views, the projection
        // number and the file outlast it, so the second project can get its facilities from
        // nowhere but the file.
        STestProject t;
        ASSERT_TRUE(t.project.OnOpenDocument(kExamples + c.example)) << FirstError(t.host);
        exported = FacilitiesOf(t.project);
        projection = t.project.GetMapProjectionType();
        c.write(t.project, path);
    }
    STestProject t;
    ASSERT_TRUE(t.project.OnOpenDocument(path)) << FirstError(t.host);
    EXPECT_EQ(FacilitiesOf(t.project), exported);
    // Only the kind of projection, geographic or planar, has to survive; the exact projection type
    // may differ after the trip.
    EXPECT_EQ(IsGeographicProjection(t.project.GetMapProjectionType()),
              IsGeographicProjection(projection));
    // The facilities lie inside the new project's world, which fits round them.
    for (const CNode* node : t.project.facilities)
        EXPECT_TRUE(t.project.GetWorldLimits().PtInRect(node->location));
    // The import tells the host when it had to alter names, so silence here means nothing was
    // adjusted. The front() call is reached only on failure, when the list is not empty.
    EXPECT_TRUE(t.host.informations.empty()) << t.host.informations.front();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleRoundTrip,
    ::testing::Values(SRoundTrip{"planar.dat", ".csv", ExportCsvFacilitiesCommand},
                      SRoundTrip{"geographic.dat", ".csv", ExportCsvFacilitiesCommand},
                      SRoundTrip{"network.dat", ".csv", ExportCsvFacilitiesCommand},
                      SRoundTrip{"planar.rovan", ".csv", ExportCsvFacilitiesCommand},
                      SRoundTrip{"planar.dat", ".geojson", ExportGeoJsonCommand},
                      SRoundTrip{"geographic.dat", ".geojson", ExportGeoJsonCommand},
                      SRoundTrip{"network.dat", ".geojson", ExportGeoJsonCommand},
                      SRoundTrip{"planar.rovan", ".geojson", ExportGeoJsonCommand}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so
        // "planar.dat" with ".csv" becomes "planar_dat_csv". Both parts are needed, because each
        // example appears once per format. The cast is there because isalnum is undefined for
        // negative char values.
        std::string name = std::string(info.param.example) + info.param.extension;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(GeographicCoordinates, EverySecondOfTheGlobeSurvivesTheDegreesOfTheFiles) {
    // Longitudes in steps of 7 seconds (and the extremes): packed, written as degrees,
    // read and packed again.
    for (int64_t seconds = -180 * 3600; seconds <= 180 * 3600; seconds += 7) {
        // The packed form holds degrees, minutes and seconds as decimal digit groups, with one
        // sign for the whole number. For example, -3661 seconds is 1 degree, 1 minute and 1 second
        // west: 10000 + 100 + 1, so -10101. As 7 shares no factor with 60, the steps run through
        // all sixty values of the seconds.
        const int64_t magnitude = std::llabs(seconds);
        const auto packed = static_cast<int32_t>(
            (seconds < 0 ? -1 : 1) *
            (magnitude / 3600 * 10000 + (magnitude / 60) % 60 * 100 + magnitude % 60));
        // A new table for each value, so that record 0 below is the one just parsed and not one
        // left from an earlier step.
        SFacilityTable table;
        // The shortest form that reads back, as the writers write it.
        char text[40];
        // to_chars writes no terminating zero, so the text is bounded by the returned end pointer.
        // It also ignores the locale, so the decimal sign is always a point, as the comma
        // separates the columns here.
        const auto end =
            std::to_chars(text, text + sizeof text, CLonLatPoint::DegMinSecToFracDeg(packed)).ptr;
        const std::string line = "lon,lat\n" + std::string(text, end) + ",0\n";
        // The parser returns its error message, and an empty string means success.
        ASSERT_EQ(ParseCsvFacilities(line, table), "");
        ASSERT_EQ(table.records.at(0).location.x, packed) << line;
    }
}

// ---------------------------------------------------------------- CSV

TEST(CsvImport, ReadsQuotedFieldsSniffedDelimitersAndColumnsByName) {
    struct SCase {
        const char* text;
        std::vector<SFacilityView> expected;
    };
    // The colour expected wherever the table has no colour column.
    const CPRGB fresh = CPRGB::FromPaletteIndex(kNewFacilityColorIndex);
    // In the second table "100,0" reads as 100, the empty row and the row of bare semicolons are
    // passed over, and the facilities get their running numbers as both label and name. A shape
    // may be given by name or by number: Triangle is 2, and the 3 stays 3. The column Extra in the
    // first table is unknown and ignored.
    const SCase cases[] = {
        // Quoted delimiters, doubled quotes made "_", a line end inside quotes.
        {"Name,X,Y,Label,Extra\r\n\"Mill, old\",10,20,M1,\"a \"\"b\"\"\"\r\n\"Two\nlines\",30,40,M2,\n",
         {{"M1", "Mill_ old", {10, 20}, 0, fresh}, {"M2", "Two_lines", {30, 40}, 0, fresh}}},
        // Semicolons with decimal commas, shape and colour by name, no label column.
        {"x;y;shape;colour\n100,0;200;Triangle;Navy\n\n;;;\n300;400,0;3;Green\n",
         {{"1", "1", {100, 200}, 2, CPRGB::FromPaletteIndex(16)},
          {"2", "2", {300, 400}, 3, CPRGB::FromPaletteIndex(2)}}},
        // Tabs, a byte-order mark, blanks around values.
        {"\xEF\xBB\xBFlabel\tx\ty\tname\n A \t 1 \t 2 \t First place \n",
         {{"A", "First place", {1, 2}, 0, fresh}}},
    };
    for (const SCase& c : cases) {
        STestProject t;
        CTempFolder folder;
        ImportCsvFacilitiesCommand(t.project, folder.Write("in.csv", c.text));
        const std::vector<SFacilityView> read = FacilitiesOf(t.project);
        // Ends the test before the loop can index past the shorter of the two lists.
        ASSERT_EQ(read.size(), c.expected.size()) << c.text << FirstError(t.host);
        for (size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k].label, c.expected[k].label) << c.text;
            EXPECT_EQ(read[k].name, c.expected[k].name) << c.text;
            EXPECT_EQ(read[k].location, c.expected[k].location) << c.text;
            EXPECT_EQ(read[k].shape, c.expected[k].shape) << c.text;
            EXPECT_EQ(read[k].color, c.expected[k].color) << c.text;
        }
        // The import has to leave a distance table of matching size, not just add the facilities.
        EXPECT_EQ(t.project.distances.GetRows(), static_cast<int>(read.size()));
    }
}

// The GeoJSON refusals further down use the same structure, with text holding a JSON document
// instead of a table.
struct SBadCsv {
    const char* name;
    const char* text;
    const char* expected;
};

// The project read into is planar and already holds P1 and P2, which "taken_label" and
// "geographic_table" depend on. An unclosed quote is reported at the line where it opens, not at
// the end of the file. Column names ignore case, so x and X clash. 1e999 overflows a double and
// counts as no number, while 2e10 is whole but does not fit 32 bits and is refused like a
// fraction.
const SBadCsv kBadCsv[] = {
    {"unclosed_quote", "x,y,name\n1,2,\"open\n3,4,b\n",
     "Line 2: the quoted field that opens here is never closed"},
    {"text_after_quote", "x,y,name\n1,2,\"a\"b\n", "Line 2: text follows the closing quote"},
    {"stray_quote", "x,y,name\n1,2,a\"b\n", "Line 2: a quote inside a field"},
    {"no_coordinates", "label,name\nA,B\n", "Line 1: the header row has no x and y columns"},
    {"half_coordinates", "x,name\n1,B\n", "no x and y columns"},
    {"both_kinds", "x,y,lon,lat\n1,2,3,4\n", "both x and y and longitude and latitude"},
    {"twice", "x,y,X\n1,2,3\n", "names the x column twice"},
    {"field_count", "x,y\n1,2\n3,4,5\n", "Line 3 has 3 fields, but the header row (line 1) has 2"},
    {"not_a_number", "x,y\n1,2\nabc,4\n", "Line 3: the x \"abc\" is not a number"},
    {"nan", "x,y\nnan,4\n", "Line 2: the x \"nan\" is not a number"},
    {"infinite", "x,y\n1,1e999\n", "Line 2: the y \"1e999\" is not a number"},
    {"fraction", "x,y\n1.5,2\n", "Line 2: the x 1.5 is no whole number"},
    {"huge_planar", "x,y\n1,2e10\n", "Line 2: the y 2e10 is no whole number"},
    {"empty_coordinate", "x,y\n1,\n", "Line 2: the y field is empty"},
    {"bad_shape", "x,y,shape\n1,2,Circle\n", "Line 2: \"Circle\" is no shape"},
    {"bad_color", "x,y,color\n1,2,Sky\n", "Line 2: \"Sky\" is no color"},
    {"bad_label", "label,x,y\nA B,1,2\n", "Invalid character \" \" in facility label \"A B\""},
    {"taken_label", "label,x,y\nP1,1,2\n", "Invalid duplicate facility label \"P1\""},
    {"twice_in_file", "label,x,y\nQ,1,2\nQ,3,4\n", "The label \"Q\" on line 3"},
    {"only_header", "x,y\n", "holds no facilities"},
    {"empty", "", "holds no header row"},
    {"geographic_table", "lon,lat\n1,2\n", "holds geographic facilities, but the project is planar"},
};

class CsvRefusal : public ::testing::TestWithParam<SBadCsv> {};

TEST_P(CsvRefusal, NamesTheLineAndLeavesTheProjectAsItWas) {
    STestProject t;
    t.Add(10, 10, "P1");
    t.Add(20, 20, "P2");
    t.ComputeDistances();
    t.MakeTour({0, 1});
    const SProjectState before = StateOf(t.project);
    CTempFolder folder;
    EXPECT_THROW(ImportCsvFacilitiesCommand(t.project, folder.Write("bad.csv", GetParam().text)),
                 CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_NE(t.host.errors[0].find(GetParam().expected), std::string::npos) << t.host.errors[0];
    EXPECT_EQ(StateOf(t.project), before);
    // A bad file must be refused before the user is asked anything, for instance about widening
    // the world.
    EXPECT_TRUE(t.host.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvRefusal, ::testing::ValuesIn(kBadCsv),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvImport, AsksBeforeItWidensTheWorldAndAddsNothingOnNo) {
    STestProject t;
    t.Add(10, 10, "P1");
    t.ComputeDistances();
    CTempFolder folder;
    // Far lies outside the world and Near inside it. After a no, Near must not be added either:
    // the file is taken whole or not at all.
    const std::string path = folder.Write("far.csv", "label,x,y\nFar,2000,-50\nNear,5,5\n");
    // The answer the host gives to the next question.
    t.host.answers = {false};
    const SProjectState before = StateOf(t.project);
    EXPECT_THROW(ImportCsvFacilitiesCommand(t.project, path), CUserException);
    EXPECT_EQ(StateOf(t.project), before);
    ASSERT_EQ(t.host.questions.size(), 1u);
    // Fitted to the facilities, with a margin of a twentieth of the larger side (2000)
    // beyond the sides that move.
    EXPECT_NE(t.host.questions[0].find("[0, 2100] x [-150, 1000]"), std::string::npos)
        << t.host.questions[0];

    t.host.answers = {true};
    ImportCsvFacilitiesCommand(t.project, path);
    // The same file with a yes: the world becomes exactly the rectangle that the question named.
    EXPECT_EQ(t.project.GetWorldLimits(), CLonLatRect(0, -150, 2100, 1000));
    ASSERT_EQ(t.project.GetFacilityCount(), 3);
    // The distances of the new facilities are computed, the old ones kept.
    EXPECT_DOUBLE_EQ(t.project.distances[1][2], std::hypot(1995.0, 55.0));
    // From P1 at (10, 10) to Near at (5, 5). Index 0 is the facility that was there before, and
    // the new ones follow in file order.
    EXPECT_DOUBLE_EQ(t.project.distances[0][2], std::hypot(5.0, 5.0));
}

TEST(CsvImport, NamesTheProjectCannotHoldAreMadeToFitAndTold) {
    STestProject t;
    CTempFolder folder;
    ImportCsvFacilitiesCommand(
        t.project, folder.Write("n.csv", "x,y,name\n1,1,Saint-\xC3\x89tienne\n2,2," +
                                             std::string(80, 'a') + "\n3,3,Plain\n"));
    ASSERT_EQ(t.project.GetFacilityCount(), 3);
    // The hyphen and the accented letter each become one underscore; the letter takes two bytes in
    // UTF-8 but counts as one character.
    EXPECT_EQ(t.project.facilities[0]->name, "Saint__tienne");
    // A name of 80 letters is cut to 63.
    EXPECT_EQ(t.project.facilities[1]->name, std::string(63, 'a'));
    EXPECT_EQ(t.project.facilities[2]->name, "Plain");
    ASSERT_EQ(t.host.informations.size(), 1u);
    // One message covers both altered names, and the unchanged third name is not counted.
    EXPECT_NE(t.host.informations[0].find("2 facility names"), std::string::npos);
}

TEST(CsvExport, StatisticsAreOneRowPerRunWithRoundTripNumbers) {
    SToured t(7);
    t.project.OnEvaluate();
    t.project.currentRun.runTime = 0;
    t.project.currentRun.name = "Comma, \"quoted\"";
    t.project.RecordRun();
    // The sum is not the double nearest to 0.3 and needs 17 significant digits, so an export that
    // rounds would fail the exact comparison below.
    t.project.algoStats.back()->distance = 0.1 + 0.2;
    const std::string text = FormatStatisticsCsv(t.project);
    std::vector<SCsvRecord> records;
    // Reading the text back with the project's own parser tests the quoting too: the run name
    // holds a comma and quotes that must come back unchanged.
    ASSERT_EQ(ParseCsvRecords(text, ',', records), "");
    // The header, the row from OnEvaluate and the row from RecordRun.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields.size(), 15u);
    EXPECT_EQ(records[0].fields[2], "distance");
    EXPECT_EQ(records[1].fields[1], "Evaluate");
    EXPECT_EQ(records[2].fields[1], "Comma, \"quoted\"");
    EXPECT_EQ(std::strtod(records[2].fields[2].c_str(), nullptr), 0.1 + 0.2);
    EXPECT_EQ(records[2].fields[5], "7");
}

TEST(CsvExport, TourPositionsFollowTheCurrentTour) {
    SToured t(4);
    // An open tour that leaves out facility 1. Record k + 1 belongs to facility k, and positions
    // count from 1: facility 2 comes first, 0 second and 3 third, and the field of facility 1
    // stays empty.
    t.MakeTour({2, 0, 3}, false);
    std::vector<SCsvRecord> records;
    ASSERT_EQ(ParseCsvRecords(FormatCsvFacilities(t.project), ',', records), "");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].fields.back(), "tour_position");
    EXPECT_EQ(records[1].fields.back(), "2");
    EXPECT_EQ(records[2].fields.back(), "");
    EXPECT_EQ(records[3].fields.back(), "1");
    EXPECT_EQ(records[4].fields.back(), "3");
}

// ---------------------------------------------------------------- GeoJSON

TEST(GeoJsonExport, TheTourIsALineStringClosedWhenTheTourIs) {
    // World and facilities are in packed degrees, minutes and seconds: -739 is 0 degrees 7 minutes
    // 39 seconds west, written as -0.1275, and 513026 is 51 degrees 30 minutes 26 seconds, written
    // as 51.507222222222225.
    STestProject t(CLonLatRect(-100000, 400000, 100000, 600000), kProjectionEquirectangular);
    t.project.SetDistanceNorm(kNormGreatCircle);
    t.project.SetTitle("Capitals");
    t.Add(-739, 513026, "LON");
    t.Add(22108, 485124, "PAR");
    t.Add(41851, 505047, "BRU");
    t.ComputeDistances();
    t.MakeTour({0, 1, 2});
    std::string text = FormatGeoJson(t.project);
    EXPECT_NE(text.find("\"type\":\"LineString\",\"coordinates\":[[-0.1275,51.507222222222225],"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[-0.1275,51.507222222222225]]},\"properties\":{\"title\":\"Capitals\","
                        "\"tourLength\":"),
              std::string::npos)
        << text;
    // An open tour from LON to PAR: the line has to end at PAR, without the first position
    // repeated as in the closed tour above.
    t.MakeTour({0, 1}, false);
    text = FormatGeoJson(t.project);
    EXPECT_NE(text.find("[2.352222222222222,48.85666666666667]]},\"properties\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"closed\":false"), std::string::npos);
}

TEST(GeoJsonImport, ReadsPointsAndPassesOverOtherGeometries) {
    // The world spans the whole globe, so no point of the file can raise the question of widening
    // it.
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), kProjectionEquirectangular);
    CTempFolder folder;
    // The first point takes its label from the feature's id, as its properties have none, and its
    // third coordinate is ignored. The last one has a number as its label and takes its name from
    // title. The line and the feature without a geometry add nothing and are no error.
    ImportGeoJsonFacilitiesCommand(
        t.project,
        folder.Write("in.geojson",
                     R"({"type":"FeatureCollection","features":[
{"type":"Feature","id":"k1","geometry":{"type":"Point","coordinates":[10.5,-20.25,300]},"properties":{"name":"Kiosk"}},
{"type":"Feature","geometry":{"type":"LineString","coordinates":[[0,0],[1,1]]},"properties":null},
{"type":"Feature","geometry":null,"properties":{}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[-1,2]},"properties":{"label":7,"title":"Seven","shape":"Hexagon"}}]})"));
    ASSERT_EQ(t.project.GetFacilityCount(), 2) << FirstError(t.host);
    EXPECT_EQ(t.project.facilities[0]->label, "k1");
    EXPECT_EQ(t.project.facilities[0]->name, "Kiosk");
    // 10.5 degrees are 10 degrees 30 minutes, packed as 103000, and -20.25 are 20 degrees 15
    // minutes south, packed as -201500.
    EXPECT_EQ(t.project.facilities[0]->location, CLonLatPoint(103000, -201500));
    EXPECT_EQ(t.project.facilities[1]->label, "7");
    EXPECT_EQ(t.project.facilities[1]->name, "Seven");
    EXPECT_EQ(t.project.facilities[1]->shape, 4);
}

// Features count from 1, and a lone Feature is feature 1. When a feature has an id, the message
// adds it. NaN and a number too large for a double make the whole text invalid JSON. In
// "string_coordinate" the first feature is good, so the case also shows that nothing is kept from
// a file that fails later on.
const SBadCsv kBadGeoJson[] = {
    {"not_json", "{\"type\": ", "The file is no JSON text"},
    {"nan", R"({"type":"Feature","geometry":{"type":"Point","coordinates":[NaN,1]}})",
     "The file is no JSON text"},
    {"not_geojson", R"({"type":"Topology"})", "of type \"Topology\""},
    {"number_overflow", "702781e9708", "The file is no JSON text"},
    {"array", "[1,2]", "holds no GeoJSON object"},
    {"string_coordinate",
     R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[1,2]}},{"type":"Feature","geometry":{"type":"Point","coordinates":["1",2]}}]})",
     "The longitude of the feature 2 is \"1\", not a number"},
    {"latitude", R"({"type":"Feature","id":9,"geometry":{"type":"Point","coordinates":[1,91]}})",
     "The latitude 91 of the feature 1 (id \"9\") lies outside -90 to 90 degrees"},
    {"short_point", R"({"type":"Feature","geometry":{"type":"Point","coordinates":[1]}})",
     "has no [longitude, latitude] coordinates"},
    {"no_features", R"({"type":"FeatureCollection"})", "has no features array"},
    {"feature_kind", R"({"type":"FeatureCollection","features":[3]})", "The feature 1 is no Feature"},
    {"bad_properties",
     R"({"type":"Feature","geometry":{"type":"Point","coordinates":[1,1]},"properties":[1]})",
     "The properties of the feature 1 are no object"},
    {"bad_label",
     R"({"type":"Feature","geometry":{"type":"Point","coordinates":[1,1]},"properties":{"label":"a-b"}})",
     "Invalid character \"-\" in facility label \"a-b\""},
    {"deep", "{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]"
             "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
     "deeper than 64 levels"},
    {"planar_document",
     R"({"type":"Feature","rovan":{"projection":"planar"},"geometry":{"type":"Point","coordinates":[1,1]}})",
     "holds planar facilities, but the project is geographic"},
};

class GeoJsonRefusal : public ::testing::TestWithParam<SBadCsv> {};

TEST_P(GeoJsonRefusal, NamesTheFeatureAndLeavesTheProjectAsItWas) {
    // A geographic project, which the case "planar_document" needs: its file declares planar
    // facilities and must be refused for that reason.
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), kProjectionEquirectangular);
    t.Add(0, 0, "P1");
    t.ComputeDistances();
    const SProjectState before = StateOf(t.project);
    CTempFolder folder;
    EXPECT_THROW(
        ImportGeoJsonFacilitiesCommand(t.project, folder.Write("bad.geojson", GetParam().text)),
        CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_NE(t.host.errors[0].find(GetParam().expected), std::string::npos) << t.host.errors[0];
    EXPECT_EQ(StateOf(t.project), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeoJsonRefusal, ::testing::ValuesIn(kBadGeoJson),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FacilityFiles, AFileLargerThanAnyProjectTakesIsRefusedUnread) {
    STestProject t;
    CTempFolder folder;
    const std::string path = folder.File("huge.csv");
    {
        // The inner block closes the stream, so the header is written out before the file is
        // resized.
        std::ofstream file(path, std::ios::binary);
        file << "x,y\n";
    }
    // One byte above the limit, the smallest size that has to be refused. Resizing fills the file
    // up without the test having to write all that data.
    std::filesystem::resize_file(path, kMaxFacilityFileBytes + 1);
    EXPECT_THROW(ImportCsvFacilitiesCommand(t.project, path), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_NE(t.host.errors[0].find("more than the"), std::string::npos) << t.host.errors[0];
    EXPECT_EQ(t.project.GetFacilityCount(), 0);
}

} // namespace
