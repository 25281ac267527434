// Text data export and the project report: exact layouts, export-then-import round trips,
// and the text formats under a locale with a decimal comma.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "data/DataKeys.h"
#include "framework/Format.h"
#include "model/NotesText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <sstream>
#include <sys/stat.h>

namespace {

// Five facilities with palette colours and every shape; a closed tour through four.
void BuildPlanar(STestProject& t) {
    // "Main depot" is the one name here with a blank. The import test depends on it, because a
    // name is read back only up to its first blank.
    const char* names[] = {"Depot", "Mill", "Main depot", "Farm", "Tower"};
    for (int i = 0; i < 5; ++i) {
        // The points come out as (7, 0), (107, 50), (207, 100), (307, 0) and (407, 50). The exact
        // facility lines expected further down are built from these numbers, so changing the
        // formula breaks them.
        CNode* node = t.Add(100 * i + 7, 50 * (i % 3), i == 0 ? "Depot" : "F" + std::to_string(i));
        node->name = names[i];
        node->shape = i;
        node->SetSymbolSize(3 + i);
        // Palette entries 10, 15, 20, 25 and 30. The first, second and last appear in the facility
        // file as LightGreen, White and Khaki.
        node->color = CPRGB::FromPaletteIndex(10 + 5 * i);
    }
    // The matrix has to be filled before MakeTour, which records the tour's length from it.
    t.ComputeDistances();
    // The tour starts at facility 3 and leaves out facility 4. That lets the tests see both the
    // changed starting point after an import and the line of a facility without a successor.
    t.MakeTour({3, 0, 1, 2});
    t.project.SetTitle("Planar Sample");
}

// Holds one export's folder together with the parameter file path that Export fills in. The
// sibling files are read by bare name, so a test can ask for "set.pts" or "set.dist" without
// building paths.
struct SExported {
    CTempFolder folder;
    std::string parameterFile;
    std::string Text(const std::string& name) const { return ReadFileText(folder.File(name)); }
};

// The result goes through a parameter because ASSERT_TRUE can only be used in a function returning
// void. A failed assertion returns from this helper alone: the calling test goes on, with
// parameterFile already set.
void Export(STestProject& t, SExported& out, const std::string& name = "set.dat") {
    out.parameterFile = out.folder.File(name);
    ASSERT_TRUE(t.project.ExportProject(out.parameterFile));
}

// Uses two separate projects with their own hosts, so whatever the second one holds must have come
// from the files and not from state left by the export.
TEST(TextExport, ExportThenImportReproducesFacilitiesAndTour) {
    STestProject saved;
    BuildPlanar(saved);
    SExported files;
    Export(saved, files);
    STestProject opened;
    // On failure the message shows the first error the host recorded, which tells why the import
    // refused the file.
    ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile))
        << (opened.host.errors.empty() ? "" : opened.host.errors[0]);
    // This must be an ASSERT: the loop below indexes five facilities and would run past the array
    // if fewer were read.
    ASSERT_EQ(opened.project.GetFacilityCount(), 5);
    for (size_t i = 0; i < 5; ++i) {
        ExpectSameFacility(*saved.project.facilities[i], *opened.project.facilities[i],
                           opened.project);
    }
    EXPECT_EQ(opened.project.facilities[0]->name, "Depot");
    EXPECT_EQ(opened.project.facilities[2]->name, "Main"); // read up to its first blank
    // The rebuilt tour starts at the first marked facility in array order.
    EXPECT_EQ(opened.TourOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(opened.project.GetCurrentTour()->closed);
    EXPECT_EQ(opened.project.GetTitle(), "Planar Sample");
    EXPECT_EQ(opened.project.GetWorldLimits(), saved.project.GetWorldLimits());
    // No distance file is written under the Euclidean norm, so equal matrices show that the import
    // computed the distances again from the coordinates.
    EXPECT_EQ(opened.project.distances, saved.project.distances);
    // The same four links are now listed from facility 0 instead of 3. Adding them in another
    // order may round differently, hence a comparison that allows for the last digits.
    EXPECT_DOUBLE_EQ(opened.project.currentRun.distance, saved.project.currentRun.distance);
}

// The tour has no file of its own: the fourth field of a facility line holds the label of the next
// facility on the tour. With the order 3, 0, 1, 2, the line of facility 0 names F1 and that of
// facility 1 names F2.
TEST(TextExport, FacilityLinesUseTheFullFormWithRightAlignedLabels) {
    STestProject t;
    BuildPlanar(t);
    SExported files;
    Export(t, files);
    std::istringstream lines(files.Text("set.pts"));
    std::string first, second, fifth, line;
    std::getline(lines, first);
    std::getline(lines, second);
    // The third and fourth lines are read just to get past them; the next getline then yields
    // facility 4.
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, fifth);
    EXPECT_EQ(first,
              "    Depot\t    7\t    0\t       F1\t Ellipse\t    3\t      LightGreen\tDepot");
    // Shapes are padded to eight characters. "Rectangle" has nine, so it overflows its column
    // instead of being cut, and the tabs still separate the fields.
    EXPECT_EQ(second,
              "       F1\t  107\t   50\t       F2\tRectangle\t    4\t           White\tMill");
    // Facility 4 is not on the tour, so its next label is 0, padded to the same nine characters as
    // a real label.
    EXPECT_EQ(fifth,
              "       F4\t  407\t   50\t        0\t Hexagon\t    7\t           Khaki\tTower");
    // The project keeps the full path of the facility file, while the parameter file names it
    // without its folder.
    EXPECT_EQ(t.project.pointsFileName, files.folder.File("set.pts"));
}

TEST(TextExport, ParameterFileListsEveryKeyInOrder) {
    STestProject t;
    BuildPlanar(t);
    // Replaces the title "Planar Sample" by one without a blank, so that the expected text has no
    // quotes around it.
    t.project.SetTitle("Planar");
    SExported files;
    Export(t, files);
    // Compares the whole text, so an added, missing or moved key fails as well as a changed number
    // of decimals. The limits are expected twice, as minimum and maximum and again as west, east,
    // south and north.
    EXPECT_EQ(files.Text("set.dat"),
              "[data_version]\t20013\n[project_name]\tPlanar\n[map_projection]\tPlanar\n"
              "[minimum_x]\t0\n[maximum_x]\t1000\n[minimum_y]\t0\n[maximum_y]\t1000\n"
              "[west_limit]\t0\n[east_limit]\t1000\n[south_limit]\t0\n[north_limit]\t1000\n"
              "[distance_norm]\tEuclidean\n[world_radius]\t6371.0\n[distance_factor]\t1.000\n"
              "[number_of_points]\t5\n[points_file_name]\tset.pts\n[report_level]\t3\n"
              "[random_seed]\t12345\n[maximum_replications]\t20\n[time_limit]\t30.000000\n"
              "[tolerance]\t0.001000\n");
}

// A tab separates words as a space does, so a name with either is quoted.
TEST(TextExport, ProjectNameWithBlankIsQuotedAndReadBackWhole) {
    // The second name holds a tab, the same character that stands between key and value, so the
    // quotes must protect it from ending the value early.
    for (const std::string name : {"Planar Sample", "Planar\tSample"}) {
        STestProject t;
        BuildPlanar(t);
        t.project.SetTitle(name);
        SExported files;
        Export(t, files);
        EXPECT_NE(files.Text("set.dat").find("[project_name]\t\"" + name + "\"\n"),
                  std::string::npos);
        STestProject opened;
        ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile));
        EXPECT_EQ(opened.project.GetTitle(), name);
    }
}

TEST(TextExport, EmptyProjectWritesNoFacilityFileAndReadsBack) {
    STestProject t;
    t.project.SetTitle("Empty");
    SExported files;
    Export(t, files);
    EXPECT_EQ(files.folder.Names(), std::vector<std::string>{"set.dat"});
    // With no facilities there is no set.pts, and the parameter file must not name a file that was
    // not written.
    EXPECT_EQ(files.Text("set.dat").find("[points_file_name]"), std::string::npos);
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile));
    EXPECT_EQ(opened.project.GetFacilityCount(), 0);
    EXPECT_EQ(opened.project.GetTitle(), "Empty");
}

TEST(TextExport, EuclideanNormWritesNoDistanceFileAndEmptiesItsName) {
    STestProject t;
    BuildPlanar(t);
    // A stale name is planted first, so the check below proves that the export clears it and not
    // merely that it was empty from the start.
    t.project.distanceFileName = "/somewhere/old.dist";
    SExported files;
    Export(t, files);
    EXPECT_TRUE(t.project.distanceFileName.empty());
    EXPECT_EQ(files.Text("set.dat").find("[distance_file_name]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files.folder.File("set.dist")));
}

// Two geographic facilities with the network norm and the asymmetric distances given.
void BuildNetworkPair(STestProject& t, double ab, double ba) {
    // The network norm takes its distances from the matrix as given, which is why the callers
    // supply them instead of calling ComputeDistances.
    t.project.SetDistanceNorm(kNormNetwork);
    // Coordinates are packed as degrees, minutes and seconds: 10000, 20000 is 1 degree east and 2
    // degrees north.
    t.Add(10000, 20000, "A")->name = "Alpha";
    t.Add(30000, 40000, "B")->name = "Beta";
    t.project.distances.SetSize(2, 2);
    // The row is the facility travelled from and the column the one travelled to, so ab ends up in
    // row A, column B of the distance file.
    t.project.distances[0][1] = ab;
    t.project.distances[1][0] = ba;
}

TEST(TextExport, NetworkNormWritesTheDistanceFileThatReadsBack) {
    STestProject t(CLonLatRect(0, 0, 100000, 100000), 1);
    // Both values fit in the three decimals of the distance file and are exact in binary, so the
    // matrices can be compared for equality after the round trip. The two directions differ, so
    // swapped rows and columns would show.
    BuildNetworkPair(t, 12.5, 7.125);
    t.project.SetTitle("Roads");
    SExported files;
    Export(t, files);
    EXPECT_EQ(files.Text("set.dist"), " \tA\tB\nA\t0.000\t12.500\nB\t7.125\t0.000\n");
    EXPECT_NE(files.Text("set.dat").find("[distance_file_name]\tset.dist\n"), std::string::npos);
    EXPECT_NE(files.Text("set.dat").find("[distance_norm]\tNetwork\n"), std::string::npos);
    // This project starts out planar, so the projection checked below must have come from the
    // parameter file.
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile))
        << (opened.host.errors.empty() ? "" : opened.host.errors[0]);
    EXPECT_EQ(opened.project.GetMapProjectionType(), 1);
    EXPECT_EQ(opened.project.distances, t.project.distances);
}

TEST(TextExport, GreatCircleNormNameWithBlankReadsBack) {
    STestProject t(CLonLatRect(-100000, 350000, 300000, 600000), 1);
    t.project.SetDistanceNorm(kNormGreatCircle);
    t.Add(22108, 485124, "PAR")->name = "Paris";
    // Packed as degrees, minutes and seconds, -739 is 0 degrees 7 minutes 39 seconds west, and
    // 513026 is 51 degrees 30 minutes 26 seconds north.
    t.Add(-739, 513026, "LON")->name = "London";
    t.ComputeDistances();
    t.project.SetTitle("Capitals");
    SExported files;
    Export(t, files);
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile));
    EXPECT_EQ(opened.project.GetDistanceNorm(), kNormGreatCircle);
    EXPECT_EQ(opened.project.GetWorldLimits(), t.project.GetWorldLimits());
    // About 343.5 km between the two cities on a sphere of radius 6371.0. The margin of 1 leaves
    // room for rounding but would expose packed coordinates taken as decimal degrees.
    EXPECT_NEAR(opened.project.distances.At(0, 1), 343.5, 1.0);
}

TEST(TextExport, UnwritableFolderIsReportedAsExportDataError) {
    STestProject t;
    BuildPlanar(t);
    EXPECT_FALSE(t.project.ExportProject("/nonexistent/folder/set.dat"));
    ASSERT_EQ(t.host.errors.size(), 1u);
    // The error names set.pts and not the chosen set.dat, since the facility file is the first one
    // the export fails on.
    EXPECT_EQ(
        t.host.errors[0],
        "Export Data: Cannot use file /nonexistent/folder/set.pts: No such file or directory");
}

// A network data set of n facilities: a small facility file and a distance file of about
// 8 n^2 bytes.
void BuildNetworkProject(STestProject& t, int n) {
    t.project.SetDistanceNorm(kNormNetwork);
    for (int i = 0; i < n; ++i)
        t.Add(500 * i, 500 * (i % 7));
    t.project.distances.SetSize(n, n);
    // Entries off the diagonal start at 1001, so each prints as eight characters, such as
    // 1001.000. That keeps the size of the distance file predictable for the test that limits it.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t.project.distances[i][j] = i == j ? 0 : 1000 + i + j;
    t.project.SetTitle("Roads");
}

// The files of an earlier export, by name.
const std::vector<std::pair<std::string, std::string>> kOldSet = {
    {"set.dat", "old parameters"}, {"set.pts", "old facilities"}, {"set.dist", "old distances"}};

void WriteOldSet(const CTempFolder& folder) {
    for (const auto& [name, text] : kOldSet)
        folder.Write(name, text);
}

void ExpectOldSet(const CTempFolder& folder) {
    // The order in which a folder lists its files is not fixed, so the names are sorted. Comparing
    // the full list also catches temporary files left behind by an export that failed.
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"set.dat", "set.dist", "set.pts"}));
    for (const auto& [name, text] : kOldSet)
        EXPECT_EQ(ReadFileText(folder.File(name)), text) << name;
}

// The disk filled while the distance file was written: the new facility file had already
// replaced the old one, and the old data set no longer read back.
TEST(TextExport, FailedExportKeepsEveryOldFile) {
    STestProject t(CLonLatRect(0, 0, 100000, 100000), 1);
    BuildNetworkProject(t, 150); // 9 KB of facilities, 180 KB of distances
    CTempFolder folder;
    WriteOldSet(folder);
    // Starts as true so that the false expected below can only come from the export itself.
    bool exported = true;
    {
        // The limit of 65536 bytes lies between the two files: 9 KB of facilities fit, 180 KB of
        // distances do not. The inner block ends the limit's lifetime before the checks run. No
        // answer is scripted, so a question about replacing the old files gets the host's default,
        // yes.
        const CFileSizeLimit limit(64 * 1024);
        exported = t.project.ExportProject(folder.File("set.dat"));
    }
    EXPECT_FALSE(exported);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0],
              "Export Data: Cannot use file " + folder.File("set.dist") + ": File too large");
    ExpectOldSet(folder);
}

// When one file cannot take the place of its old version, the ones already renamed get
// their old contents back.
TEST(TextExport, ExportThatCannotReplaceOneFilePutsTheOthersBack) {
    STestProject t(CLonLatRect(0, 0, 100000, 100000), 1);
    BuildNetworkProject(t, 3);
    CTempFolder folder;
    folder.Write("set.pts", "old facilities");
    // A rename cannot put a plain file in the place of a folder, so set.dist can be written under
    // another name but not moved to its final one.
    std::filesystem::create_directory(folder.File("set.dist"));
    folder.Write("set.dist/inside", "a folder's file");
    EXPECT_FALSE(t.project.ExportProject(folder.File("set.dat")));
    ASSERT_EQ(t.host.errors.size(), 1u);
    // Only the beginning is compared; the system's reason for the failure is left open.
    EXPECT_EQ(t.host.errors[0].rfind("Export Data: Cannot use file " + folder.File("set.dist"), 0),
              0u)
        << t.host.errors[0];
    EXPECT_EQ(ReadFileText(folder.File("set.pts")), "old facilities");
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    // Neither a new set.dat nor a temporary file may stay behind.
    EXPECT_EQ(names, (std::vector<std::string>{"set.dist", "set.pts"}));
}

// Export replaced FILE.pts and FILE.dist beside the chosen FILE.dat without asking.
TEST(TextExport, ExportAsksOnceBeforeReplacingTheFilesBesideTheParameterFile) {
    STestProject t(CLonLatRect(0, 0, 100000, 100000), 1);
    BuildNetworkProject(t, 3);
    CTempFolder folder;
    WriteOldSet(folder);
    // The scripted answer is used up by the first question; a second one would get the host's
    // default, yes, and the question count would show it.
    t.host.answers = {false};
    EXPECT_FALSE(t.project.ExportProject(folder.File("set.dat")));
    ASSERT_EQ(t.host.questions.size(), 1u);
    // The text lists set.pts and set.dist but not set.dat, although that file exists too: it is
    // the one the caller chose by name.
    EXPECT_EQ(t.host.questions[0], "Exporting to " + folder.File("set.dat") +
                                       " replaces these files:\n" + folder.File("set.pts") + "\n" +
                                       folder.File("set.dist") + "\nReplace them?");
    ExpectOldSet(folder);

    t.host.answers = {true};
    EXPECT_TRUE(t.project.ExportProject(folder.File("set.dat")));
    // The host keeps counting over the whole test, so 2 means one question for each of the two
    // exports so far. The count must stay at 2 after the export to the empty folder.
    EXPECT_EQ(t.host.questions.size(), 2u);
    EXPECT_NE(ReadFileText(folder.File("set.pts")), "old facilities");
    // Nothing to replace, nothing to ask.
    CTempFolder empty;
    EXPECT_TRUE(t.project.ExportProject(empty.File("set.dat")));
    EXPECT_EQ(t.host.questions.size(), 2u);
}

// An edited (or TSPLIB-rounded) matrix under a computed norm read back as the norm computes
// it, while the export said it succeeded.
TEST(TextExport, ExportAsksBeforeWritingDistancesTheNormDoesNotGive) {
    STestProject t;
    BuildPlanar(t);
    CTempFolder folder;
    EXPECT_TRUE(t.project.ExportProject(folder.File("set.dat")));
    EXPECT_TRUE(t.host.questions.empty());
    // The norm gives about 111.8 between (7, 0) and (107, 50), so 1.0 is clearly a value that an
    // import would not compute again.
    t.project.SetDistance(0, 1, 1.0);
    t.host.answers = {false};
    // A fresh folder has no files to replace, so the single question expected below must be the
    // one about the distances.
    CTempFolder other;
    EXPECT_FALSE(t.project.ExportProject(other.File("set.dat")));
    ASSERT_EQ(t.host.questions.size(), 1u);
    EXPECT_EQ(t.host.questions[0], Format(kExportRecomputesFormat, "Euclidean"));
    EXPECT_TRUE(other.Names().empty());
}

// A file name with a double quote was exported, and the set then did not read back.
TEST(TextExport, FileNameTheReaderCannotTakeBackIsRefused) {
    STestProject t;
    BuildPlanar(t);
    CTempFolder folder;
    const std::string parameterFile = folder.File("say\"hi\".dat");
    EXPECT_FALSE(t.project.ExportProject(parameterFile));
    ASSERT_EQ(t.host.errors.size(), 1u);
    // The name at fault is that of the facility file, derived from the chosen one, because that is
    // the name the parameter file would have to hold.
    EXPECT_EQ(t.host.errors[0], "Export Data: Cannot use file " + folder.File("say\"hi\".pts") +
                                    ": its name cannot be written in a parameter file");
    // The refusal comes before anything is written.
    EXPECT_TRUE(folder.Names().empty());
}

// Sets a decimal-comma locale for the test's duration; skips when none is installed.
class CDecimalCommaLocale {
public:
    CDecimalCommaLocale() {
        // setlocale returns a pointer to storage that a later call may overwrite, so the name is
        // copied before the loop tries other locales.
        previous = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) != nullptr)
                return;
        // An empty name doubles as the sign that no locale was set. The failed attempts left the
        // current locale unchanged, so the destructor has nothing to restore.
        previous.clear();
    }
    // The locale belongs to the whole process; without this, later tests in the same run would
    // inherit the decimal comma.
    ~CDecimalCommaLocale() {
        if (!previous.empty())
            std::setlocale(LC_ALL, previous.c_str());
    }
    bool Active() const { return !previous.empty(); }

private:
    std::string previous;
};

TEST(TextExport, NumbersStayInTheCLocaleUnderADecimalComma) {
    // Declared first and therefore destroyed last, so the comma stays in force until the projects
    // and files below are gone.
    CDecimalCommaLocale locale;
    if (!locale.Active())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    STestProject t(CLonLatRect(0, 0, 100000, 100000), 1);
    // The values here and in the next lines have a fractional part, since a whole number could not
    // reveal a comma read as the end of the number.
    BuildNetworkPair(t, 12.5, 0.25);
    t.project.SetDistanceFactor(2.5);
    t.project.timeLimitParam.Set(77.5);
    t.project.SetTitle("Komma");
    SExported files;
    Export(t, files);
    const std::string parameters = files.Text("set.dat");
    EXPECT_NE(parameters.find("[distance_factor]\t2.500\n"), std::string::npos) << parameters;
    EXPECT_NE(parameters.find("[time_limit]\t77.500000\n"), std::string::npos);
    EXPECT_NE(parameters.find("[world_radius]\t6371.0\n"), std::string::npos);
    // The matrix is written as it stands: the factor 2.5 is not applied to the 12.5.
    EXPECT_EQ(files.Text("set.dist"), " \tA\tB\nA\t0.000\t12.500\nB\t0.250\t0.000\n");
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(files.parameterFile))
        << (opened.host.errors.empty() ? "" : opened.host.errors[0]);
    EXPECT_DOUBLE_EQ(opened.project.GetDistanceFactor(), 2.5);
    EXPECT_DOUBLE_EQ(opened.project.GetTimeLimit(), 77.5);
    EXPECT_DOUBLE_EQ(opened.project.distances.At(1, 0), 0.25);
    const std::string report = files.folder.File("report.txt");
    opened.project.WriteReport(report);
    // The report shows the time limit with two decimals, the parameter file with six.
    EXPECT_NE(ReadFileText(report).find("Time Limit = 77.50\n"), std::string::npos);
}

TEST(TextExport, ReportIsAppendedWithThePlanarLines) {
    STestProject t;
    BuildPlanar(t);
    SExported files;
    Export(t, files);
    const std::string report = files.folder.Write("log.txt", "earlier text\n");
    t.project.WriteReport(report);
    const std::string text = ReadFileText(report);
    // The heading goes on after the comma with text this test does not fix, so only the start is
    // compared. Position 0 also proves that the earlier text was kept.
    EXPECT_EQ(text.rfind("earlier text\nProject Planar Sample, ", 0), 0u) << text;
    const std::string expected =
        "Project Name = Planar Sample\nMap Projection = Planar\nMinimum X = 0\nMaximum X = 1000\n"
        "Minimum Y = 0\nMaximum Y = 1000\nDistance Norm = Euclidean\nNumber of facilities = 5\n"
        "Facility File Name = set.pts\n\nProject File Name = \nData Version = 20013\n"
        "Map Projection = Planar\nMap File Name = \nDistance File Name = \n"
        "Output Log File Name = \nReport Level = 3\nMaximum Replications = 20\nSeed = 12345\n"
        "Time Limit = 30.00\nTolerance = 0.001000\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// The report opens with the project heading and shows the project, its projection, its
// limits and its norm in the very lines that the copied notes show.
TEST(TextExport, ReportReadsLikeTheNotesWhereBothShowTheSameValue) {
    for (int projection : {0, 1}) {
        STestProject t(CLonLatRect(-100000, 350000, 300000, 600000), projection);
        t.project.SetTitle("Shared");
        CTempFolder folder;
        t.project.WriteReport(folder.File("report.txt"));
        std::istringstream report(ReadFileText(folder.File("report.txt")));
        std::vector<std::string> reportLines;
        for (std::string line; std::getline(report, line);)
            reportLines.push_back(line);
        const auto notes = BuildNotesLines(t.project, ENotesTarget::kCopy);
        ASSERT_GE(reportLines.size(), 9u);
        EXPECT_EQ(reportLines[0].rfind("Project Shared, ", 0), 0u) << reportLines[0];
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(reportLines[i + 1], notes[i]) << "projection " << projection;
        const size_t facilityLine = projection == 0 ? 8 : 9;
        EXPECT_EQ(reportLines[facilityLine], notes[facilityLine]) << "projection " << projection;
    }
}

TEST(TextExport, GeographicReportShowsLimitsAndRadius) {
    STestProject t(CLonLatRect(-100000, 350000, 300000, 600000), 1);
    t.project.SetDistanceNorm(kNormGreatCircle);
    CTempFolder folder;
    t.project.WriteReport(folder.File("report.txt"));
    const std::string text = ReadFileText(folder.File("report.txt"));
    EXPECT_NE(
        text.find("West Limit = -100000\nEast Limit = 300000\nSouth Limit = 350000\n"
                  "North Limit = 600000\nDistance Norm = Great Circle\nWorld Radius = 6371.0\n"
                  "Number of facilities = 0\n\n"),
        std::string::npos)
        << text;
}

// A log or report on a pipe without a reader hung the program for ever in its open.
TEST(TextExport, LogAndReportOnAPipeWithoutAReaderFailAtOnce) {
    CTempFolder folder;
    const std::string pipe = folder.File("pipe.log");
    // Opening a pipe for writing normally waits until some process opens it for reading, and none
    // does here. If the open waits again, this test hangs instead of failing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    STestProject t;
    EXPECT_THROW(t.host.OpenOutputLog(pipe), CFileException);
    // A failed open must not leave the host believing that it has a log.
    EXPECT_FALSE(t.host.HasOutputLogFile());
    EXPECT_THROW(t.project.WriteReport(pipe), CFileException);
    // A folder is no log either.
    EXPECT_THROW(t.host.OpenOutputLog(folder.path.string()), CFileException);
}

TEST(TextExport, ReportToAnUnwritableFileRaisesAFileError) {
    STestProject t;
    // Unlike ExportProject, which returns false and reports through the host, WriteReport leaves
    // the exception to its caller.
    EXPECT_THROW(t.project.WriteReport("/nonexistent/folder/report.txt"), CFileException);
}

} // namespace
