// The Concorde and tspsol readers: tours read back, the recorded row, the round trip from
// the TSPLIB weights, and malformed files refused without a tour or a row.
#include "runs/SolutionReaderRuns.h"
#include "BoundsFixture.h"
#include "external/FormulationWriter.h"

namespace {

// Facilities at the corners of a 300 x 400 rectangle, Euclidean: sides 300 and 400,
// diagonals 500.
struct SRectangle : STestProject {
    // The path along the sides 0-1-2-3 and back measures 300 + 400 + 300 + 400 = 1400, the length
    // the valid fixtures must give.
    SRectangle() {
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{300, 0}, std::pair{300, 400}, std::pair{0, 400}})
            Add(x, y);
        ComputeDistances();
        // This crossed tour uses both diagonals: 500 + 400 + 500 + 400 = 1800. Since it differs
        // from the tour in the valid files in both order and length, a reader that leaves it in
        // place cannot pass for one that read the file.
        MakeTour({0, 2, 1, 3}); // a file read whole replaces it
    }
};

TEST(ConcordeReader, FollowsTheEdgesFromFacility0AndRecordsTheTour) {
    SRectangle t;
    ReadConcordeSolutionCommand(t.project, TestData("concorde_rectangle.log"));
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    // ASSERT stops the test here if no row was added, because back() on an empty list is
    // undefined.
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "Concorde Generated Tour");
    EXPECT_DOUBLE_EQ(row.distance, 1400);
    EXPECT_DOUBLE_EQ(row.lowerBound, 1400);
    EXPECT_EQ(row.tourFacilityCount, 4);
    EXPECT_EQ(row.iterations, 1);
    EXPECT_EQ(row.deltaObjective, 0);
    // Each facility must be counted as visited exactly once, so marks left by the crossed tour may
    // neither survive nor add up.
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 1);
}

TEST(ConcordeReader, AFileOfTheTsplibWeightsReadsBackAsTheSameTour) {
    SRandomProject t(12, 7);
    // The explicit matrix of the TSPLIB file holds the weights an outside solver sees.
    t.project.SetDistanceNorm(kNormNetwork);
    const std::string tsplib = FormatTsplibFormulation(t.project);
    // The 20 skipped characters are the section keyword and its line feed, so the stream starts at
    // the first weight.
    std::istringstream weights(tsplib.substr(tsplib.find("EDGE_WEIGHT_SECTION\n") + 20));
    // The section is taken as a full 12 x 12 matrix in row order. Extraction skips white space, so
    // line breaks inside the matrix don't matter, and reading stops after 144 numbers, before
    // whatever text follows them.
    std::vector<std::vector<long>> w(12, std::vector<long>(12));
    for (auto& row : w)
        for (long& value : row)
            weights >> value;
    // A permutation of 0 to 11 that begins with 0, because the reader starts its tour at facility
    // 0 and the orders are compared element by element.
    const std::vector<int> order = {0, 5, 3, 11, 1, 9, 2, 7, 10, 4, 8, 6};
    // The file is built in the layout the reader expects: a line of two counts, a coordinate line
    // per facility in index order, then an edge line per tour step, here 1 + 12 + 12 = 25 lines.
    std::string file = "12 12\n";
    for (const CNode* node : t.project.facilities)
        file += Format("%d %d\n", node->location.x, node->location.y);
    for (size_t k = 0; k < order.size(); ++k) {
        // The modulo closes the tour: at k = 11 the next index is 12 % 12 = 0, so the last edge
        // leads from facility 6 back to 0.
        const int from = order[k], to = order[(k + 1) % order.size()];
        file +=
            Format("%d %d %ld\n", from, to, w[static_cast<size_t>(from)][static_cast<size_t>(to)]);
    }
    CTempFolder folder;
    folder.Write("tour.log", file);
    ReadConcordeSolutionCommand(t.project, folder.File("tour.log"));
    // The streamed front() is evaluated only when the expectation fails, that is, when the list
    // holds at least one message.
    EXPECT_TRUE(t.host.errors.empty()) << t.host.errors.front();
    EXPECT_EQ(t.TourOrder(), order);
    // The recorded length is compared with a fresh sum over the project's own distances; the
    // tolerance only covers floating-point rounding.
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
}

TEST(TspsolReader, WalksTheChosenArcsAndRecordsTheObjectiveDifference) {
    SRectangle t;
    ReadTspsolSolutionCommand(t.project, TestData("tspsol_rectangle.log"));
    // 2-3 at 0.9995 counts as chosen, 2-1 at 0.998 does not (it would be a third arc).
    EXPECT_TRUE(t.host.errors.empty()) << t.host.errors.front();
    // The tspsol file numbers facilities from 1 and the project from 0, so the file's arc 2-3 is
    // the step from 1 to 2 here.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = *t.project.algoStats.back();
    EXPECT_EQ(row.name, "tspsol Generated Tour");
    EXPECT_DOUBLE_EQ(row.distance, 1400);
    EXPECT_DOUBLE_EQ(row.lowerBound, 1400);
    // The difference is the tour length less the objective, 0.5 here, while the lower bound above
    // is still expected at 1400.
    EXPECT_DOUBLE_EQ(row.deltaObjective, 1400 - 1399.5);
}

// A byte-order mark at the start of a log is skipped; lines ended by CR alone are refused
// with a message that names those line ends.
TEST(SolutionReaders, SkipAByteOrderMarkAndNameCrOnlyLineEnds) {
    const std::string log = ReadFileText(TestData("concorde_rectangle.log"));
    CTempFolder folder;
    SRectangle marked;
    ReadConcordeSolutionCommand(marked.project, folder.Write("marked.log", "\xEF\xBB\xBF" + log));
    EXPECT_TRUE(marked.host.errors.empty()) << marked.host.errors.front();
    EXPECT_EQ(marked.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    // Replacing every LF leaves no LF at all: even a CR LF pair would turn into two CRs.
    std::string crOnly = log;
    for (char& c : crOnly)
        if (c == '\n')
            c = '\r';
    // A second project starts with an empty error list, so the count of one below belongs to this
    // refusal alone.
    SRectangle t;
    const std::string path = folder.Write("cr.log", crOnly);
    EXPECT_THROW(ReadConcordeSolutionCommand(t.project, path), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "Cannot use file " + path +
                                    ": its lines end in CR alone (no LF was found); only LF and "
                                    "CR LF line ends can be read");
}

// Neither reader writes the run's log header; the run record still goes to the log.
TEST(SolutionReaders, LogTheRunRecordWithoutAHeader) {
    // Both readers have the same signature, so their addresses fit one pair type and the same body
    // can run each with its own fixture.
    for (const auto& [fixture, command] :
         {std::pair{"concorde_rectangle.log", &ReadConcordeSolutionCommand},
          std::pair{"tspsol_rectangle.log", &ReadTspsolSolutionCommand}}) {
        SRectangle t;
        CTempFolder folder;
        // The log has to be open before the command runs, or the record would have no file to go
        // to.
        t.host.OpenOutputLog(folder.File("run.log"));
        t.project.SetReportLevel(CReportLevel::kStandard);
        command(t.project, TestData(fixture));
        ASSERT_EQ(t.project.algoStats.size(), 1u) << fixture;
        // rfind with position 0 tests for a prefix: it yields 0 only if the text starts with the
        // record, so a header in front of it would fail the check.
        EXPECT_EQ(LogTextAfterHeading(ReadFileText(folder.File("run.log")))
                      .rfind("Algo. No. =         1   Algorithm = ", 0),
                  0u)
            << fixture;
    }
}

// A file to refuse, the reader to give it to, and the beginning of the message that must appear.
struct SMalformedCase {
    const char* fixture;
    void (*command)(CRovanDoc&, const std::string&);
    const char* message;
};

// Test names may hold only letters, digits and underscores, so the name is cut at the first dot:
// "tspsol_subtour.log" gives "tspsol_subtour".
std::string FixtureName(const ::testing::TestParamInfo<SMalformedCase>& info) {
    std::string name = info.param.fixture;
    return name.substr(0, name.find('.'));
}

class MalformedSolutionFiles : public ::testing::TestWithParam<SMalformedCase> {};

TEST_P(MalformedSolutionFiles, AreRefusedKeepingTheEarlierTourAndWithoutARow) {
    SRectangle t;
    // Taken before the command so that the crossed tour from the fixture can be compared with what
    // the refusal leaves behind.
    const STourSnapshot before = TakeTourSnapshot(t.project);
    EXPECT_THROW(GetParam().command(t.project, TestData(GetParam().fixture)), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    // Only the beginning is compared, because messages such as "Cannot use file " go on with text
    // that depends on the machine.
    EXPECT_EQ(t.host.errors[0].substr(0, std::string(GetParam().message).size()),
              GetParam().message)
        << t.host.errors[0];
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
    // The refusal must also end the run, not just throw: the status stands at -1 and no algorithm
    // counts as running.
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
}

constexpr auto kConcorde = ReadConcordeSolutionCommand;
constexpr auto kTspsol = ReadTspsolSolutionCommand;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MalformedSolutionFiles,
    ::testing::Values(
        SMalformedCase{"concorde_ends_early.log", kConcorde,
                       "The Concorde solution file ends after 8 lines, but 9 lines are expected "
                       "for 4 facilities"},
        SMalformedCase{
            "concorde_index_outside.log", kConcorde,
            "Line 7 of the Concorde solution file names a facility index outside 0 to 3"},
        SMalformedCase{"concorde_repeated_facility.log", kConcorde,
                       "Line 7 of the Concorde solution file comes back to facility 1 before the "
                       "tour holds every facility"},
        SMalformedCase{"concorde_distance_mismatch.log", kConcorde,
                       "Invalid edge distance read 400.002000 <> 400.000000 distance stored "
                       "between nodes 2 and 3"},
        SMalformedCase{"concorde_not_a_number.log", kConcorde,
                       "Line 3 of the Concorde solution file does not begin with two numbers"},
        SMalformedCase{"concorde_wrong_return.log", kConcorde,
                       "The last edge of the Concorde solution file ends at facility 2 instead of "
                       "1, where the tour begins"},
        SMalformedCase{"no_such_file.log", kConcorde, "Cannot use file "},
        SMalformedCase{
            "tspsol_no_dashes.log", kTspsol,
            "The tspsol solution file ends before its two lines beginning with \"------\""},
        SMalformedCase{
            "tspsol_one_dash_line.log", kTspsol,
            "The tspsol solution file ends before its two lines beginning with \"------\""},
        SMalformedCase{"tspsol_objective_unreadable.log", kTspsol,
                       "Line 6 of the tspsol solution file does not hold a word and the objective"},
        SMalformedCase{"tspsol_number_outside.log", kTspsol,
                       "Line 16 of the tspsol solution file chooses the column 2-5, which names no "
                       "arc between two of the facilities 1 to 4"},
        SMalformedCase{"tspsol_dead_end.log", kTspsol,
                       "The arcs of the tspsol solution file break off at facility 3, which has no "
                       "arc left"},
        SMalformedCase{"tspsol_third_arc.log", kTspsol,
                       "Line 17 of the tspsol solution file chooses a third arc at facility 1"},
        SMalformedCase{"tspsol_subtour.log", kTspsol,
                       "The arcs of the tspsol solution file come back to facility 1 before the "
                       "tour holds every facility"},
        SMalformedCase{"tspsol_bad_column.log", kTspsol,
                       "Line 16 of the tspsol solution file is not a column line"},
        SMalformedCase{"no_such_file.log", kTspsol, "Cannot use file "}),
    [](const ::testing::TestParamInfo<SMalformedCase>& info) {
        // The suffix keeps names unique, as the framework requires: "no_such_file.log" is used
        // once with each reader.
        return FixtureName(info) + (info.param.command == kConcorde ? "_concorde" : "_tspsol");
    });

} // namespace
