// Text data import: the parameter file, the facility file in both line forms with the tour
// rebuilt from successor labels, the distance file, and every refusal of the readers.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "data/DataKeys.h"
#include "framework/Format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sys/stat.h>

namespace {

// The tests write the text of a data set into a temporary folder, open its parameter file as a
// project, and compare what was read, or what the host was asked and told, with fixed
// expectations. STextImport carries the folder, project and host, so answers to questions have to
// be placed in the host before Import runs. Accepted data sets have tests of their own, while the
// refused ones sit in a table that feeds one parameterised test. That test checks the first
// message and that no half-read project is left behind.
struct SDataSet {
    std::string parameters;
    std::string points;
    // Left empty by the sets that need no distance file; Import then writes none.
    std::string distances = {};
};

// Writes case.dat, case.pts and case.dist and opens case.dat as the project.
struct STextImport : STestProject {
    // The import runs inside OnOpenDocument, so the points and distance files must be on disk
    // before the parameter file is opened. With crLf set, the three texts are converted alike.
    bool Import(const SDataSet& set, bool crLf = false) {
        auto text = [&](const std::string& s) { return crLf ? WithCrLf(s) : s; };
        folder.Write("case.pts", text(set.points));
        // Skipping the write leaves case.dist absent rather than empty. The MissingDistanceFile
        // case depends on this to get "No such file or directory".
        if (!set.distances.empty())
            folder.Write("case.dist", text(set.distances));
        return project.OnOpenDocument(folder.Write("case.dat", text(set.parameters)));
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const CNode* node : project.facilities)
            labels.push_back(node->label);
        return labels;
    }

    // Relative names in the parameter file, such as case.pts, are resolved against this folder, so
    // tests take the full paths they expect from it.
    CTempFolder folder;
};

// Puts extra behind the three basic keys, so a key repeated there comes second. A count above the
// number of facility lines makes the import fail, as MissingFacilityLine shows.
std::string Parameters(const std::string& extra, int count = 2) {
    return "[project_name]\t\"Test Case\"\n[number_of_points]\t" + std::to_string(count) +
           "\n[points_file_name]\tcase.pts\n" + extra;
}

// The points lie 200 apart in both x and y, which gives a straight-line distance of hypot(200,
// 200), about 282.84. Successor 0 is accepted though no facility has that label, unlike the
// unknown label 9 in the refusal table.
const char* kTwoPoints = "1 100 200 0 Ellipse 5 Red A\n2 300 400 0 Ellipse 5 Red B\n";

// The full form has eight words: label, x, y, successor label, shape, size, colour and name. Here
// 1 names 2 and 2 names 1, which closes a tour of two.
TEST(TextImport, FullLineGivesLabelledFacilityOnTourFollowedBySuccessor) {
    STextImport t;
    ASSERT_TRUE(t.Import(
        {Parameters(""), "1 10 20 2 Rectangle 5 Red Depot\n2 30 40 1 Diamond 7 Blue Two\n"}));
    ASSERT_EQ(t.project.GetFacilityCount(), 2);
    const CNode* first = t.project.facilities[0];
    EXPECT_EQ(first->label, "1");
    EXPECT_EQ(first->location, CLonLatPoint(10, 20));
    EXPECT_EQ(first->name, "Depot");
    EXPECT_EQ(first->shape, 1);
    EXPECT_EQ(first->symbolSize, 5);
    EXPECT_EQ(first->color, CPRGB::FromPaletteIndex(4));
    // View coordinates turn the y axis over, so y = 20 becomes -20.
    EXPECT_EQ(first->viewPoint, (SPoint{10, -20}));
    // The rectangle reaches 5 to each side of the view point (10, -20), with one more at the right
    // and bottom: 10 - 5 = 5, -20 - 5 = -25, 10 + 5 + 1 = 16, -20 + 5 + 1 = -14.
    EXPECT_EQ(first->symbolRect, (SRect{5, -25, 16, -14}));
    EXPECT_EQ(first->tourVisits, 1);
    // TourOrder gives indexes into facilities, counted from 0, not labels.
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_EQ(t.project.GetTitle(), "Test Case");
}

// The short form holds x, y and a successor number. The label comes from the facility's position
// in the file, and name, shape, colour and size get defaults.
TEST(TextImport, ShortLineGivesNumberedFacilityOffTourNamedNone) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("", 2), "10 20 0\n30 40 0\n"}));
    ASSERT_EQ(t.project.GetFacilityCount(), 2);
    const CNode* second = t.project.facilities[1];
    EXPECT_EQ(second->label, "2");
    EXPECT_EQ(second->location, CLonLatPoint(30, 40));
    EXPECT_EQ(second->tourVisits, 0);
    EXPECT_EQ(second->name, "None");
    EXPECT_EQ(second->shape, 0);
    EXPECT_EQ(second->color, CPRGB::FromPaletteIndex(4));
    EXPECT_EQ(second->symbolSize, t.project.GetDefaultVertexSize());
    EXPECT_FALSE(t.project.HasTour());
    // Without a tour there is no "Initial Load" row, in contrast to the next test.
    EXPECT_TRUE(t.project.algoStats.empty());
}

// Following the successors from label 1 gives 1, 3, 2 and back to 1, which is 0, 2, 1 as indexes.
// Facility 4 has "nul" as its successor and stays off the tour.
TEST(TextImport, SuccessorCycleRebuildsClosedTourAndInitialLoadRow) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("", 4),
                          "1 0 0 3 Ellipse 5 Red A\n2 100 0 1 Ellipse 5 Red B\n"
                          "3 100 100 2 Ellipse 5 Red C\n4 500 500 nul Ellipse 5 Red D\n"}));
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_EQ(t.project.currentRun.tourFacilityCount, 3);
    EXPECT_EQ(t.project.facilities[3]->tourVisits, 0);
    // The legs are (0,0) to (100,100), about 141.42, then 100 down to (100,0) and 100 back to the
    // start.
    EXPECT_NEAR(t.project.currentRun.distance, 100 + 100 + std::hypot(100, 100), 1e-9);
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(t.project.algoStats[0]->name, "Initial Load");
    EXPECT_TRUE(t.project.IsModified());
}

// Short lines have no labels of their own, so a successor refers to the number given by position:
// 1 to 2, 2 to 3, 3 to 1.
TEST(TextImport, ShortFormSuccessorNumbersRebuildTheTour) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("", 3), "0 0 2\n100 0 3\n100 100 1\n"}));
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2}));
}

// Words are split at blanks and the name is the eighth, so the ninth word "depot" is dropped
// without an error. Fewer than eight words are refused, as FacilityWordCount shows.
TEST(TextImport, NameOfTwoWordsIsReadAsItsFirstWord) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("", 1), "1 10 20 0 Ellipse 5 Red Main depot\n"}));
    EXPECT_EQ(t.project.facilities[0]->name, "Main");
}

TEST(TextImport, BlankLineEndsTheParameterFile) {
    STextImport t;
    ASSERT_TRUE(t.Import(
        {Parameters("[random_seed]\t77\n\n[random_seed]\t99\n[bogus]\tkey\n"), kTwoPoints}));
    EXPECT_EQ(t.project.GetSeed(), 77u);
    // Had reading gone on past the blank line, the foreign key [bogus] would have raised a
    // question.
    EXPECT_TRUE(t.host.questions.empty());
}

// The text "garbage" would fail as a distance table, so a successful import shows that the file is
// not parsed under this norm.
TEST(TextImport, EuclideanNormIgnoresTheDistanceFileAndComputes) {
    STextImport t;
    ASSERT_TRUE(
        t.Import({Parameters("[distance_file_name]\tcase.dist\n"), kTwoPoints, "garbage\n"}));
    EXPECT_DOUBLE_EQ(t.project.distances.At(0, 1), std::hypot(200, 200));
    EXPECT_DOUBLE_EQ(t.project.distances.At(1, 0), std::hypot(200, 200));
}

// A row holds the distances from its node and a column those to its node, so At(0, 1) is 12.5 and
// At(1, 0) is 7.25. The set also covers a comment line before the header, commas in place of tabs,
// and a surplus word at the end of a row.
TEST(TextImport, NetworkNormReadsAsymmetricDistancesWithCommasAndTabs) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("[map_projection]\tEquirectangular\n[west_limit]\t0\n"
                                     "[east_limit]\t1000\n[south_limit]\t0\n[north_limit]\t1000\n"
                                     "[distance_norm]\tNetwork\n[distance_file_name]\tcase.dist\n"),
                          kTwoPoints, "; road lengths\n \t1\t2\n1\t0\t12.5\n2,7.25,0.0, extra\n"}));
    EXPECT_EQ(t.project.GetDistanceNorm(), kNormNetwork);
    EXPECT_DOUBLE_EQ(t.project.distances.At(0, 1), 12.5);
    EXPECT_DOUBLE_EQ(t.project.distances.At(1, 0), 7.25);
    EXPECT_EQ(t.project.distanceFileName, t.folder.File("case.dist"));
}

TEST(TextImport, CrLfLineEndsReadLikeLf) {
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("[distance_norm]\tNetwork\n[distance_file_name]\tcase.dist\n"
                                     "[random_seed]\t42\n"),
                          "1 10 20 2 Ellipse 5 Red A\n2 30 40 1 Ellipse 5 Red B\n",
                          " \t1\t2\n1\t0\t3\n2\t4\t0\n"},
                         true));
    EXPECT_EQ(t.project.GetTitle(), "Test Case");
    EXPECT_EQ(t.project.GetSeed(), 42u);
    // The name is the last word on its line, where a CR that was not removed would stick to it.
    // The seed and the last distance are in the same position.
    EXPECT_EQ(t.project.facilities[1]->name, "B");
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(t.project.distances.At(1, 0), 4.0);
}

// Editors that write a UTF-8 byte-order mark made the first key a foreign one.
TEST(TextImport, ByteOrderMarkAtTheStartOfEveryFileIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    STextImport t;
    // The distance header has no blank corner cell here, so its first label stands directly behind
    // the mark and would not match "1" if the mark were kept.
    ASSERT_TRUE(
        t.Import({mark + Parameters("[distance_norm]\tNetwork\n[distance_file_name]\tcase.dist\n"
                                    "[random_seed]\t42\n"),
                  mark + "1 10 20 2 Ellipse 5 Red A\n2 30 40 1 Ellipse 5 Red B\n",
                  mark + "1\t2\n1\t0\t3\n2\t4\t0\n"}));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(t.host.errors.empty()) << t.host.errors.front();
    EXPECT_EQ(t.project.GetTitle(), "Test Case");
    EXPECT_EQ(t.project.facilities[0]->label, "1");
    EXPECT_DOUBLE_EQ(t.project.distances.At(1, 0), 4.0);
}

// Lines that end in CR alone ran together into one line and were refused with a message
// about the first "line"; now the line ends are named.
TEST(TextImport, CrOnlyLineEndsAreNamed) {
    // Takes its text by value, so the shared constants stay unchanged and a plain C string can be
    // passed too.
    auto crOnly = [](std::string text) {
        for (char& c : text)
            if (c == '\n')
                c = '\r';
        return text;
    };
    const std::string cause = "its lines end in CR alone (no LF was found); only LF and CR LF "
                              "line ends can be read";
    STextImport parameters;
    EXPECT_FALSE(parameters.Import({crOnly(Parameters("")), kTwoPoints}));
    ASSERT_FALSE(parameters.host.errors.empty());
    EXPECT_EQ(parameters.host.errors[0],
              "Import Data: Cannot use file " + parameters.folder.File("case.dat") + ": " + cause);
    // The parameter file is good this time, so the refusal comes from the facility reader, which
    // puts its own heading before the same cause.
    STextImport points;
    EXPECT_FALSE(points.Import({Parameters(""), crOnly(kTwoPoints)}));
    ASSERT_FALSE(points.host.errors.empty());
    EXPECT_EQ(points.host.errors[0],
              "Import Node Data: Cannot use file " + points.folder.File("case.pts") + ": " + cause);
    // The parameters had already been read when the points file was refused, so this checks that
    // nothing of them stays in the project.
    ExpectEmptyProject(points.project);
}

// With no [number_of_points], a blank line after the facilities is no error. With a count that is
// not yet reached it is one, as EmptyFacilityLine shows.
TEST(TextImport, WithoutCountEveryFacilityLineIsRead) {
    STextImport t;
    ASSERT_TRUE(t.Import({"[project_name]\tX\n[points_file_name]\tcase.pts\n",
                          "; comment\n10 20 0\n30 40 0\n\n; trailing comment\n"}));
    EXPECT_EQ(t.project.GetFacilityCount(), 2);
}

// The limits stand after the points file name and still apply to its facilities, so the points are
// read after the keys. The facility lies on the corner (-50, 20), which shows that the limits
// belong to the world; x = -50 would be outside the default range [0, 1000].
TEST(TextImport, KeysIgnoreCaseAndWorldKeysSetTheLimits) {
    STextImport t;
    ASSERT_TRUE(t.Import({"[PROJECT_NAME]\tX\n[Number_Of_Points]\t1\n[points_file_name]\tcase.pts\n"
                          "[minimum_xcoord]\t-50\n[maximum_xcoord]\t50\n[minimum_ycoord]\t-20\n"
                          "[maximum_ycoord]\t20\n[report_level]\t5\n[time_limit]\t12.5\n",
                          "-50 20 0\n"}));
    EXPECT_EQ(t.project.GetWorldLimits(), CLonLatRect(-50, -20, 50, 20));
    EXPECT_EQ(t.project.GetReportLevel(), 5);
    EXPECT_DOUBLE_EQ(t.project.GetTimeLimit(), 12.5);
}

TEST(TextImport, ForeignKeyAnsweredYesIsSkipped) {
    STextImport t;
    // The host replies from this list, so it must be filled before the import asks its question.
    t.host.answers = {true};
    ASSERT_TRUE(t.Import({Parameters("[colour]\tred\n"), kTwoPoints}));
    ASSERT_EQ(t.host.questions.size(), 1u);
    EXPECT_EQ(
        t.host.questions[0],
        "Unknown key [colour] in parameter line\n[colour]\tred\nIgnore this line and continue?");
}

// A data set is outside input: the log it names is used only after the user agreed.
TEST(TextImport, DataSetLogIsUsedOnlyAfterTheUserAgrees) {
    const std::string set = Parameters("[output_log_file]\t\"run log.log\"\n");
    STextImport declined;
    declined.host.answers = {false};
    // Declining the log does not fail the import; the data set is loaded without it.
    ASSERT_TRUE(declined.Import({set, kTwoPoints}));
    ASSERT_EQ(declined.host.questions.size(), 1u);
    // The question shows the full path in the data set's folder. The quotes in the parameter line
    // keep the name with a blank in one word.
    EXPECT_EQ(declined.host.questions[0],
              Format(kDataSetLogQuestionFormat, declined.folder.File("run log.log").c_str()));
    EXPECT_FALSE(declined.host.HasOutputLogFile());
    EXPECT_FALSE(std::filesystem::exists(declined.folder.File("run log.log")));

    STextImport agreed;
    agreed.host.answers = {true};
    ASSERT_TRUE(agreed.Import({set, kTwoPoints}));
    EXPECT_EQ(agreed.host.GetOutputLogFileName(), agreed.folder.File("run log.log"));
    const std::string log = ReadFileText(agreed.folder.File("run log.log"));
    // rfind with position 0 can match only at the start, so a result of 0 means that the log
    // begins with the heading.
    EXPECT_EQ(log.rfind(kOutputLogHeading, 0), 0u) << log;
    EXPECT_NE(log.find("Project Name = Test Case"), std::string::npos);
    // A log this program wrote is appended to, never emptied.
    STextImport again;
    again.host.answers = {true};
    // The earlier log starts with the program's heading, which lets it pass as one of its own
    // logs.
    again.folder.Write("run log.log", log);
    ASSERT_TRUE(again.Import({set, kTwoPoints}));
    const std::string appended = ReadFileText(again.folder.File("run log.log"));
    // The old text must still be the beginning of the file. The size check below is needed as
    // well, since a log that nothing was added to would also pass this one.
    EXPECT_EQ(appended.rfind(log, 0), 0u);
    EXPECT_GT(appended.size(), log.size());
}

// One file placed in the data set's folder before the import, and the reason the host must give
// for not using it as the log.
struct SForeignLogCase {
    const char* name;
    const char* fileName;
    // Makes the file in the folder; empty for none.
    void (*make)(const std::string& path);
    const char* reason;
};

void MakeShellStartup(const std::string& path) {
    std::ofstream(path) << "export PATH=$HOME/bin:$PATH\n";
}
void MakeForeignLog(const std::string& path) {
    std::ofstream(path) << "a log of another program\n";
}
// ASSERT_EQ returns from this helper alone, not from the test that calls it, and it requires a
// function that returns void.
void MakeFifo(const std::string& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}
void MakeFolder(const std::string& path) {
    std::filesystem::create_directory(path);
}

const char* const kNoLogName = "its name does not end in .log";
const char* const kNotOurLog = "it is not an output log written by this program";
// The name is judged before the content: case.rovan also holds foreign text, but it is refused for
// its ending. A FIFO and a folder with the right ending get the same reason as a file without the
// heading.
const SForeignLogCase kForeignLogs[] = {
    {"ShellStartupFile", ".bashrc", MakeShellStartup, kNoLogName},
    {"ProjectFileBeside", "case.rovan", MakeForeignLog, kNoLogName},
    {"LogOfAnotherProgram", "other.log", MakeForeignLog, kNotOurLog},
    {"Fifo", "pipe.log", MakeFifo, kNotOurLog},
    {"Folder", "folder.log", MakeFolder, kNotOurLog},
};

// A data set at report level 5 naming .bashrc appended its log, project name verbatim, to
// the file; a FIFO hung the import for ever. Now such a file is left alone, unasked.
TEST(TextImport, DataSetCannotWriteToAFileThatIsNoLogOfOurs) {
    // A failed ASSERT in the loop ends the whole test and the later cases do not run; SCOPED_TRACE
    // names the case that failed.
    for (const SForeignLogCase& c : kForeignLogs) {
        SCOPED_TRACE(c.name);
        STextImport t;
        const std::string path = t.folder.File(c.fileName);
        c.make(path);
        // Opening a FIFO to read would block while no one writes to it, so text is taken from
        // regular files only.
        const std::string before = std::filesystem::is_regular_file(path) ? ReadFileText(path) : "";
        ASSERT_TRUE(t.Import({Parameters(std::string("[report_level]\t5\n[output_log_file]\t") +
                                         c.fileName + "\n[project_name]\t$(touch\tpwned)\n"),
                              kTwoPoints}));
        EXPECT_FALSE(t.host.HasOutputLogFile());
        // A file that cannot be used is reported as an error without asking first, and the import
        // still succeeds.
        EXPECT_TRUE(t.host.questions.empty());
        ASSERT_FALSE(t.host.errors.empty());
        EXPECT_EQ(t.host.errors[0], Format(kDataSetLogRefusedFormat, path.c_str(), c.reason));
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(ReadFileText(path), before);
        }
    }
}

// An escape sequence or a line end in a name from outside reaches the log escaped.
TEST(TextImport, ControlCharactersFromTheDataSetAreEscapedInTheLog) {
    STextImport t;
    // The session opens this log before the import, so the data set's text reaches it without a
    // log key or a question.
    t.host.OpenOutputLog(t.folder.File("session.log"));
    ASSERT_TRUE(t.Import({"[project_name]\t\"Red\x1b[31m\rTitle\"\n[number_of_points]\t2\n"
                          "[points_file_name]\tcase.pts\n",
                          kTwoPoints}));
    const std::string log = ReadFileText(t.folder.File("session.log"));
    // Each control character is written as a backslash, an x and two uppercase hexadecimal digits:
    // ESC becomes \x1B and CR becomes \x0D. The printable "[31m" stays as it is.
    EXPECT_NE(log.find("Project Name = Red\\x1B[31m\\x0DTitle\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
    EXPECT_EQ(log.find('\r'), std::string::npos);
}

TEST(TextImport, LogFileOutsideTheDataSetFolderIsRefused) {
    CTempFolder elsewhere;
    const std::string victim = elsewhere.Write("precious.txt", "keep me");
    STextImport t;
    ASSERT_TRUE(t.Import({Parameters("[output_log_file]\t" + victim + "\n"), kTwoPoints}));
    EXPECT_FALSE(t.host.HasOutputLogFile());
    EXPECT_EQ(ReadFileText(victim), "keep me");
    ASSERT_FALSE(t.host.errors.empty());
    // precious.txt has the wrong ending as well, yet the message names the folder, so the place of
    // the file is judged before its name.
    EXPECT_EQ(t.host.errors[0],
              Format(kLogOutsideFolderFormat, victim.c_str(), t.folder.path.c_str()));
    // Climbing out of the folder is outside too.
    STextImport u;
    // This name ends in .log, so the rule about endings does not explain the refusal.
    ASSERT_TRUE(u.Import({Parameters("[output_log_file]\t../escape.log\n"), kTwoPoints}));
    EXPECT_FALSE(u.host.HasOutputLogFile());
}

struct SRefusalCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    SDataSet set;
    // The first message; "{dir}" stands for the data set's folder.
    std::string message;
};

// The tail of messages that quote the offending line. Some messages quote it in a form of their
// own, so the table adds this case by case.
std::string Context(const std::string& line) {
    return "\nin data line:\n" + line;
}

// This and the two numbers below must stay above kRefusals. They are built at run time in the
// order of their definitions, and the table copies their text while it is being built.
const std::string kNetwork =
    "[map_projection]\t1\n[west_limit]\t0\n[east_limit]\t1000\n[south_limit]\t0\n"
    "[north_limit]\t1000\n[distance_norm]\tNetwork\n[distance_file_name]\tcase.dist\n";
// A number too long to show whole (parameter words are cut at 126 characters) and one
// beyond the largest double.
const std::string kLongNumber = std::string(100, '9');
const std::string kTooLargeNumber = std::string(400, '9');

// Some values need working out. InvertedWorld gives 100 - 500 = -400. In
// MarkedFacilityOffTheChain, 1 and 2 close the tour between themselves; facility 3 names a
// successor, which records one visit, but the chain never reaches it. In
// DistanceWithFourHundredDigits the value is cut to 24 digits, and the quoted line to 200
// characters: 4 for "1", "0" and their tabs, then 196 nines.
const SRefusalCase kRefusals[] = {
    {"NegativeCount",
     {"[project_name]\tX\n[number_of_points]\t-1\n", ""},
     "Invalid number of facilities -1 outside range [0,32767]" + Context("[number_of_points]\t-1")},
    {"TooManyFacilities",
     {"[project_name]\tX\n[number_of_points]\t40000\n", ""},
     "Invalid number of facilities 40000 outside range [0,32767]" +
         Context("[number_of_points]\t40000")},
    {"EmptyPointsFileName",
     {"[project_name]\tX\n[points_file_name]\t\"\"\n", ""},
     "Invalid empty (null) points file name" + Context("[points_file_name]\t\"\"")},
    {"MissingPointsFile",
     {"[project_name]\tX\n[points_file_name]\tnone.pts\n", ""},
     "node data: Cannot use file {dir}/none.pts: No such file or directory" +
         Context("[points_file_name]\tnone.pts")},
    {"PointsFileIsADevice",
     {"[project_name]\tX\n[points_file_name]\t/dev/zero\n", ""},
     "node data: Cannot use file /dev/zero: not a regular file" +
         Context("[points_file_name]\t/dev/zero")},
    {"OneWordLine",
     {Parameters("[random_seed]\n"), kTwoPoints},
     "Invalid number of data items 1 different from required number 2 in parameter "
     "line\n[random_seed]"},
    {"ForeignKeyAnsweredNo", {Parameters("[colour]\tred\n"), kTwoPoints}, kParameterFileFailure},
    {"MissingProjectName",
     {"[number_of_points]\t2\n[points_file_name]\tcase.pts\n", kTwoPoints},
     "Invalid empty (null) project name"},
    // A word that is no number is not "outside" a range; a 300-digit one is shown cut.
    {"SeedNotANumber",
     {Parameters("[random_seed]\tabc\n"), kTwoPoints},
     "Invalid seed abc: not a whole number" + Context("[random_seed]\tabc")},
    {"TimeLimitNotANumber",
     {Parameters("[time_limit]\tnan\n"), kTwoPoints},
     "Invalid time limit nan: not a number" + Context("[time_limit]\tnan")},
    {"LimitWithAHundredDigits",
     {Parameters("[maximum_x]\t" + kLongNumber + "\n"), kTwoPoints},
     "Invalid maximum x " + std::string(24, '9') +
         "... (100 characters) outside range [-1073741823, 1073741823]" +
         Context("[maximum_x]\t" + kLongNumber)},
    {"CountNotANumber",
     {"[project_name]\tX\n[number_of_points]\tmany\n", ""},
     "Invalid number of facilities many: not a whole number" + Context("[number_of_points]\tmany")},
    {"InvertedWorld",
     {Parameters("[minimum_x]\t500\n[maximum_x]\t100\n"), kTwoPoints},
     "Invalid world width -400 outside range [1, 2147483647]"},
    {"MissingFacilityLine",
     {Parameters("", 3), kTwoPoints},
     "Missing or incomplete facility data line for facility #3"},
    {"FacilityWordCount",
     {Parameters("", 1), "1 10 20 2 Ellipse\n"},
     "Invalid number of data items 5 different from required number 8 for facility data\n1 10 20 2 "
     "Ellipse"},
    {"EmptyFacilityLine",
     {Parameters("", 2), "1 10 20 0 Ellipse 5 Red A\n\n"},
     "Invalid number of data items 0 different from required number 8 for facility data\n"},
    {"XOutsideWorld",
     {Parameters("", 1), "1 2000 20 0 Ellipse 5 Red A\n"},
     "Invalid x coordinate 2000 for facility 1 outside world x range [0, 1000]" +
         Context("1 2000 20 0 Ellipse 5 Red A")},
    {"XNotANumber",
     {Parameters("", 1), "1 ten 20 0 Ellipse 5 Red A\n"},
     "Invalid x coordinate ten for facility 1: not a whole number" +
         Context("1 ten 20 0 Ellipse 5 Red A")},
    {"DuplicateLabel",
     {Parameters("", 2), "1 10 20 0 Ellipse 5 Red A\n1 30 40 0 Ellipse 5 Red B\n"},
     "Invalid duplicate facility label \"1\"" + Context("1 30 40 0 Ellipse 5 Red B")},
    {"ShortLabelTakenByFullLine",
     {Parameters("", 2), "2 10 20 0 Ellipse 5 Red A\n30 40 0\n"},
     "Invalid duplicate facility label \"2\"" + Context("30 40 0")},
    {"SizeTooLarge",
     {Parameters("", 1), "1 10 20 0 Ellipse 1025 Red A\n"},
     "Invalid size 1025 for facility 1 outside range [1, 1024]" +
         Context("1 10 20 0 Ellipse 1025 Red A")},
    {"UnknownSuccessor",
     {Parameters("", 2), "1 10 20 9 Ellipse 5 Red A\n2 30 40 1 Ellipse 5 Red B\n"},
     "Invalid successor facility label 9 for facility 1"},
    {"NegativeSuccessorNumber",
     {Parameters("", 1), "10 20 -3\n"},
     "Invalid successor facility label -3 for facility 1" + Context("10 20 -3")},
    {"MarkedFacilityOffTheChain",
     {Parameters("", 3),
      "1 0 0 2 Ellipse 5 Red A\n2 10 0 1 Ellipse 5 Red B\n3 20 0 1 Ellipse 5 Red C\n"},
     "Computed number of times on tour 0 different from recorded number 1 for facility 3"},
    {"NetworkWithoutDistanceFile",
     {Parameters("[distance_norm]\tNetwork\n"), kTwoPoints},
     "Distance norm is set to Network but the distance file name is not defined"},
    {"MissingDistanceFile",
     {Parameters(kNetwork), kTwoPoints},
     "Import Distance Data: Cannot use file {dir}/case.dist: No such file or directory"},
    {"HeaderLabelMissing",
     {Parameters(kNetwork), kTwoPoints, " \t1\n1\t0\t1\n2\t1\t0\n"},
     "Invalid empty (null) node label for node 2" + Context(" \t1")},
    {"HeaderLabelWrong",
     {Parameters(kNetwork), kTwoPoints, " \t1\tX\n1\t0\t1\n2\t1\t0\n"},
     "Invalid node label X different from label 2 for node 2" + Context(" \t1\tX")},
    {"RowLabelWrong",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\t1\n3\t1\t0\n"},
     "Invalid node label 3 different from label 2 for node 2" + Context("3\t1\t0")},
    {"DistanceMissing",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\n2\t1\t0\n"},
     "Invalid empty distance (null) between nodes 1 and 2" + Context("1\t0")},
    {"DistanceNegative",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\t-5\n2\t1\t0\n"},
     "Invalid distance -5 outside range [0, 1.79769e+308] between nodes 1 and 2" +
         Context("1\t0\t-5")},
    {"DistanceNotANumber",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\tfar\n2\t1\t0\n"},
     "Invalid distance far between nodes 1 and 2: not a number" + Context("1\t0\tfar")},
    {"DistanceWithFourHundredDigits",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\t" + kTooLargeNumber + "\n2\t1\t0\n"},
     "Invalid distance " + std::string(24, '9') +
         "... (400 characters) outside range [0, 1.79769e+308] between nodes 1 and 2" +
         Context("1\t0\t" + std::string(196, '9') + " ...")},
    {"DiagonalNotZero",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t3\t1\n2\t1\t0\n"},
     "Invalid distance 3 outside range [0, 0] between nodes 1 and 1" + Context("1\t3\t1")},
    {"DistanceLineMissing",
     {Parameters(kNetwork), kTwoPoints, " \t1\t2\n1\t0\t1\n"},
     "Missing distance data line for node 2"},
};

// Makes each row of the table a test of its own, so one failing case does not hide the others.
class TextImportRefusal : public ::testing::TestWithParam<SRefusalCase> {};

TEST_P(TextImportRefusal, ShowsTheMessageAndLeavesNoProject) {
    const SRefusalCase& c = GetParam();
    STextImport t;
    // Questions are answered with no, which turns the foreign key of ForeignKeyAnsweredNo into a
    // refusal.
    t.host.defaultAnswer = false;
    EXPECT_FALSE(t.Import(c.set));
    std::string expected = c.message;
    // The folder is known only at run time, so its path is put in here. The 5 is the length of
    // "{dir}", and one occurrence is replaced.
    if (const size_t at = expected.find("{dir}"); at != std::string::npos)
        expected.replace(at, 5, t.folder.path.string());
    ASSERT_FALSE(t.host.errors.empty());
    // Only the first message is compared, because a general failure message can follow it.
    EXPECT_EQ(t.host.errors[0], expected);
    ExpectEmptyProject(t.project);
}

// The lambda takes the test name from the row, so a failure shows the case by name instead of by
// index.
INSTANTIATE_TEST_SUITE_P(Cases, TextImportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 9 is refused with a message of its own, and the general one comes after it. When a foreign
// key is declined, the general message is the first one.
TEST(TextImport, ParameterRefusalEndsWithTheFailureMessage) {
    STextImport t;
    EXPECT_FALSE(t.Import({Parameters("[report_level]\t9\n"), kTwoPoints}));
    ASSERT_EQ(t.host.errors.size(), 2u);
    EXPECT_EQ(t.host.errors[1], kParameterFileFailure);
}

// No folder is needed because the path does not exist. The file error stands alone here, without
// the general failure message after it.
TEST(TextImport, MissingParameterFileIsAFileError) {
    STestProject t;
    EXPECT_FALSE(t.project.OnOpenDocument("/nonexistent/case.dat"));
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0],
              "Import Data: Cannot use file /nonexistent/case.dat: No such file or directory");
}

} // namespace
