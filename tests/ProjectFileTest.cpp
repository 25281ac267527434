// The project file: save then open reproduces the project; truncated or corrupt files are
// refused with a message and leave no project; saving never loses the previous file.
#include "data/ProjectFile.h"
#include "DataTestSupport.h"
#include "TestHost.h"
#include "model/baselib/SafeFile.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A planar project of five facilities with every kind of symbol, a closed tour through
// four of them, an edited (asymmetric) distance and non-default parameters.
void BuildSample(STestProject& t) {
    // Names and labels are separate: the labels are D, F1, F2, F3 and F4, and the error messages
    // expected further down use the labels.
    const char* names[] = {"Depot", "Mill", "Main depot", "Farm", "Tower"};
    for (int i = 0; i < 5; ++i) {
        CNode* node = t.Add(100 * i, 50 * (i % 3), i == 0 ? "D" : "F" + std::to_string(i));
        node->name = names[i];
        node->shape = i;
        node->SetSymbolSize(3 + i);
        // Four palette colours and one RGB colour, so that both kinds pass through the file.
        node->color = i == 4 ? CPRGB::FromRgb(10, 20, 30) : CPRGB::FromPaletteIndex(20 + i);
    }
    t.ComputeDistances();
    // Both edits come after ComputeDistances, which would write over them. 1.5 one way and 99.25
    // the other cannot come from a norm, which is symmetric;
    // ReopenedDistancesAreTheNormsOnlyWhenTheyEqualIt needs that.
    t.project.StoreEditedDistance(0, 1, 1.5);
    t.project.distances[1][0] = 99.25;
    // Facility 4 stays off the tour. TourInconsistentWithTheMarksIsRefused depends on this.
    t.MakeTour({3, 0, 1, 2});
    t.project.SetTitle("Sample Project");
    t.project.SetSeed(321);
    // A parameter that the file lost would come back with its default and fail the comparison,
    // which works only while these values differ from the defaults.
    t.project.timeLimitParam.Set(77.5);
    t.project.sweepParameter = 3;
    t.project.oneTreeParameter = 9;
    t.project.annealingParameter = 250;
    t.project.SetDistanceFactor(2.5);
}

// Compares two projects field by field, b being the one read back. A failed ASSERT leaves only
// this helper, not the calling test; it guards the indexing that follows it.
void ExpectSameProject(const CRovanDoc& a, const CRovanDoc& b) {
    ASSERT_EQ(a.GetFacilityCount(), b.GetFacilityCount());
    for (int i = 0; i < a.GetFacilityCount(); ++i) {
        const CNode& x = *a.facilities[static_cast<size_t>(i)];
        const CNode& y = *b.facilities[static_cast<size_t>(i)];
        ExpectSameFacility(x, y, b);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.index, y.index);
    }
    EXPECT_EQ(a.labelMap.size(), b.labelMap.size());
    ASSERT_EQ(a.tours.size(), b.tours.size());
    for (size_t k = 0; k < a.tours.size(); ++k) {
        // The two projects own different nodes, so the orders are compared by facility index.
        std::vector<int> orderA, orderB;
        for (const CNode* node : a.tours[k]->ToVector())
            orderA.push_back(node->index);
        for (const CNode* node : b.tours[k]->ToVector()) {
            orderB.push_back(node->index);
            // The tour read back must run through b's own facilities, not through copies of them.
            EXPECT_EQ(node, b.facilities[static_cast<size_t>(node->index)]);
        }
        EXPECT_EQ(orderA, orderB);
        EXPECT_EQ(a.tours[k]->closed, b.tours[k]->closed);
        EXPECT_EQ(a.tours[k]->color, b.tours[k]->color);
        EXPECT_EQ(a.tours[k]->boundingRect, b.tours[k]->boundingRect);
        EXPECT_EQ(a.tours[k]->facilityCount, b.tours[k]->facilityCount);
    }
    // Compared without a tolerance: each distance must come back as exactly the same double.
    EXPECT_EQ(a.distances, b.distances);
    EXPECT_EQ(a.GetTitle(), b.GetTitle());
    EXPECT_EQ(a.GetMapProjectionType(), b.GetMapProjectionType());
    EXPECT_EQ(a.GetWorldLimits(), b.GetWorldLimits());
    EXPECT_EQ(a.GetLogicalViewLimits(), b.GetLogicalViewLimits());
    EXPECT_EQ(a.GetDistanceNorm(), b.GetDistanceNorm());
    EXPECT_EQ(a.GetDistanceFactor(), b.GetDistanceFactor());
    EXPECT_EQ(a.GetWorldRadius(), b.GetWorldRadius());
    EXPECT_EQ(a.GetSeed(), b.GetSeed());
    EXPECT_EQ(a.GetTimeLimit(), b.GetTimeLimit());
    EXPECT_EQ(a.GetReportLevel(), b.GetReportLevel());
    EXPECT_EQ(a.GetDefaultVertexSize(), b.GetDefaultVertexSize());
    EXPECT_EQ(a.sweepParameter, b.sweepParameter);
    EXPECT_EQ(a.oneTreeParameter, b.oneTreeParameter);
    EXPECT_EQ(a.annealingParameter, b.annealingParameter);
    EXPECT_EQ(a.currentRun.tourFacilityCount, b.currentRun.tourFacilityCount);
}

TEST(ProjectFile, SaveThenOpenReproducesTheProject) {
    CTempFolder folder;
    const std::string path = folder.File("sample.rovan");
    STestProject saved;
    BuildSample(saved);
    ASSERT_TRUE(saved.project.OnSaveDocument(path));
    EXPECT_FALSE(saved.project.IsModified());
    EXPECT_EQ(saved.project.GetDocDataVersion(), kDocDataVersion);

    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(path))
        << (opened.host.errors.empty() ? "" : opened.host.errors[0]);
    ExpectSameProject(saved.project, opened.project);
    EXPECT_FALSE(opened.project.IsModified());
    EXPECT_EQ(opened.project.GetPathName(), path);
    // A project with a tour gets one row on opening, and its distance is the tour's length in the
    // stored, edited matrix. Without a tour there is no row, as the next test shows.
    ASSERT_EQ(opened.project.algoStats.size(), 1u);
    EXPECT_EQ(opened.project.algoStats[0]->name, "Initial Load");
    EXPECT_DOUBLE_EQ(opened.project.currentRun.distance,
                     saved.project.GetCurrentTour()->Length(saved.project.distances));
    // Saving the opened project again gives the same bytes.
    EXPECT_EQ(SaveProjectToBytes(opened.project, path), ReadFileText(path));
}

TEST(ProjectFile, GeographicProjectWithoutTourOpensWithoutStatistics) {
    CTempFolder folder;
    const std::string path = folder.File("geo.rovan");
    STestProject saved(CLonLatRect(-100000, 350000, 300000, 600000), 2);
    saved.project.SetDistanceNorm(kNormGreatCircle);
    saved.Add(22108, 485124, "PAR")->name = "Paris";
    saved.Add(-739, 513026, "LON")->name = "London";
    saved.ComputeDistances();
    ASSERT_TRUE(saved.project.OnSaveDocument(path));
    STestProject opened;
    ASSERT_TRUE(opened.project.OnOpenDocument(path));
    ExpectSameProject(saved.project, opened.project);
    EXPECT_TRUE(opened.project.algoStats.empty());
}

// The smallest file: with no facilities, labels or tours, the counts themselves must still be
// written, or the reader would lose its place.
TEST(ProjectFile, EmptyProjectStoresZeroCounts) {
    STestProject t;
    const std::string bytes = SaveProjectToBytes(t.project, "empty.rovan");
    // After the base part: n, routed count, seven parameters, then three zero counts and
    // the 0 x 0 matrix.
    const std::string tail = bytes.substr(bytes.size() - 6 - 8);
    // The counts take 6 bytes, two for each of the three, and the matrix's two dimensions 8, so
    // the file ends in 14 zero bytes.
    EXPECT_EQ(tail, std::string(14, '\0'));
    STestProject opened;
    CTempFolder folder;
    ASSERT_TRUE(opened.project.OnOpenDocument(folder.Write("empty.rovan", bytes)));
    EXPECT_EQ(opened.project.GetFacilityCount(), 0);
    EXPECT_FALSE(opened.project.HasTour());
    EXPECT_TRUE(opened.project.algoStats.empty());
}

// Builds the sample anew on each call, so a test may patch the bytes freely.
std::string SampleBytes() {
    STestProject t;
    BuildSample(t);
    return SaveProjectToBytes(t.project, "sample.rovan");
}

// The base part's size for the sample's title and empty map file name.
size_t BaseSize() {
    // 122 + 14 = 136 for this title. The tests that patch bytes by offset rely on it, so a new
    // title in BuildSample has to be repeated here and in normOffset.
    return 122 + std::strlen("Sample Project");
}

// Overwrites four bytes in place, lowest byte first: 20000 is 0x4E20 and becomes 20 4E 00 00. The
// cast to unsigned keeps the shifts of negative values well defined. The caller must leave four
// bytes from offset on.
void PutInt32(std::string& bytes, size_t offset, int32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[offset + static_cast<size_t>(k)] =
            static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
}

// Opens the bytes into the new project; returns the first error shown, or "" when the
// open succeeded. A refused file leaves the project empty, saving as it did before.
std::string OpenBytes(const std::string& bytes, STestProject& t) {
    // Taken before the open, so that the bytes saved after a refusal can show any setting the
    // failed read left behind.
    const std::string before = SaveProjectToBytes(t.project, "case.rovan");
    CTempFolder folder;
    if (t.project.OnOpenDocument(folder.Write("case.rovan", bytes)))
        return "";
    EXPECT_FALSE(t.host.errors.empty());
    ExpectEmptyProject(t.project);
    EXPECT_EQ(SaveProjectToBytes(t.project, "case.rovan"), before);
    // The "?" stands for a refusal without a message; returning "" here would look like a
    // successful open to the caller.
    return t.host.errors.empty() ? "?" : t.host.errors[0];
}

// Tries each length from 0 to one byte short of the whole. The message must be the one about the
// end of the file, so no cut may first surface as some other error, such as a bad count.
TEST(ProjectFile, EveryTruncationIsRefusedAndLeavesNoProject) {
    const std::string bytes = SampleBytes();
    for (size_t size = 0; size < bytes.size(); ++size) {
        STestProject t;
        const std::string error = OpenBytes(bytes.substr(0, size), t);
        EXPECT_NE(error.find("unexpected end of file"), std::string::npos) << size << ": " << error;
    }
}

// The result is ignored on purpose: a changed byte in the title, say, may still give a readable
// file. When a file is refused, OpenBytes itself checks that a message came and that the project
// is empty.
TEST(ProjectFile, CorruptBytesNeverCrash) {
    const std::string bytes = SampleBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks invert the whole byte, its top bit and its lowest bit. On the low byte of a
        // number, 0x01 makes a small change, such as 5 to 4; on its high byte, 0x80 flips the
        // sign.
        for (const unsigned char flip : {0xFFu, 0x80u, 0x01u}) {
            std::string corrupt = bytes;
            corrupt[i] = static_cast<char>(static_cast<unsigned char>(corrupt[i]) ^ flip);
            STestProject t;
            OpenBytes(corrupt, t);
        }
    }
}

TEST(ProjectFile, VersionBelow20001IsRefusedAsBadSchema) {
    std::string bytes = SampleBytes();
    // The version is the first number of the file; 20000 lies just below the lowest one accepted.
    PutInt32(bytes, 0, 20000);
    STestProject t;
    EXPECT_NE(OpenBytes(bytes, t).find("unsupported data version"), std::string::npos);
}

TEST(ProjectFile, RoutedCountOutsideTheFacilitiesIsRefused) {
    std::string bytes = SampleBytes();
    // The facility count of 5 stands at 136, right after the base part, and the routed count, 4 in
    // the sample, at 140. 6 is one more than there are facilities.
    PutInt32(bytes, BaseSize() + 4, 6);
    STestProject t;
    EXPECT_EQ(OpenBytes(bytes, t),
              "Invalid number of routed facilities 6 outside valid range [0, 5]");
}

// The text readers refuse such distances; a project file carried them into tours of
// negative or infinite length.
TEST(ProjectFile, NegativeInfiniteOrNanDistancesAreRefusedAsTheTextReadersRefuseThem) {
    struct SCase {
        double value;
        const char* text;
    };
    // NaN needs its own case because it compares false with both ends of the range, so a test for
    // "below 0 or above the maximum" would let it pass. HUGE_VAL is infinite and so lies above the
    // largest finite double.
    for (const SCase c : {SCase{-1e6, "-1e+06"}, SCase{std::nan(""), "nan"}, SCase{HUGE_VAL, "inf"},
                          SCase{-0.5, "-0.5"}}) {
        STestProject t;
        BuildSample(t);
        // Written straight into the matrix, and saving does not object, so the refusal has to come
        // from the reader. Indices 2 and 3 are the facilities F2 and F3 of the message.
        t.project.distances[2][3] = c.value;
        STestProject opened;
        const std::string error = OpenBytes(SaveProjectToBytes(t.project, "x.rovan"), opened);
        EXPECT_EQ(error, Format("Invalid distance %s outside range [0, 1.79769e+308] between "
                                "nodes F2 and F3",
                                c.text));
    }
}

// The file does not record whether the distances are the norm's; the reopened matrix
// tells, so that the savings, quad and hull bounds stay recorded only where they hold.
TEST(ProjectFile, ReopenedDistancesAreTheNormsOnlyWhenTheyEqualIt) {
    // The counterpart to the sample: distances straight from a norm with a factor other than 1, so
    // the check on opening has to take both the stored norm and the stored factor into account.
    STestProject computed;
    for (int i = 0; i < 4; ++i)
        computed.Add(10 * i, 7 * (i % 2));
    computed.project.ChangeDistanceNorm(kNormRectilinear, 2.5);
    STestProject edited;
    BuildSample(edited);
    for (STestProject* source : {&computed, &edited}) {
        STestProject opened;
        ASSERT_EQ(OpenBytes(SaveProjectToBytes(source->project, "x.rovan"), opened), "");
        // Expects true for the computed project and false for the edited one.
        EXPECT_EQ(opened.project.HasPlanarNormDistances(), source == &computed);
    }
}

// Turns a current file into one of version 20006 by moving the norm: out of the base part and in
// behind the facility and routed counts.
TEST(ProjectFile, Version20006KeepsTheNormAmongTheProjectFields) {
    std::string bytes = SampleBytes();
    // 34 + 14 = 48, the place of the norm within the base part of a current file.
    const size_t normOffset = 34 + std::strlen("Sample Project");
    PutInt32(bytes, 0, 20006);
    bytes.erase(normOffset, 4);
    std::string norm(4, '\0');
    PutInt32(norm, 0, kNormChebyshev);
    // Without the norm the base part is 136 - 4 = 132 bytes long, and the two counts take 8 more,
    // so the norm goes in at 140. The erase has to come first for this offset to be right.
    bytes.insert(BaseSize() - 4 + 8, norm);
    STestProject t;
    ASSERT_EQ(OpenBytes(bytes, t), "");
    EXPECT_EQ(t.project.GetDistanceNorm(), kNormChebyshev);
    EXPECT_EQ(t.project.GetFacilityCount(), 5);
    // The project reports the version of the file it was read from, not the current one.
    EXPECT_EQ(t.project.GetDocDataVersion(), 20006u);
}

// Found by fuzzing: a mark of INT_MIN overflowed when the failed open cleared the tours.
TEST(ProjectFile, ImpossibleTourMarkIsRefused) {
    STestProject t;
    BuildSample(t);
    t.project.facilities[0]->tourVisits = INT32_MIN;
    const std::string bytes = SaveProjectToBytes(t.project, "x.rovan");
    // Puts back the mark that fits the tour, so that t is consistent again before it is torn down.
    t.project.facilities[0]->tourVisits = 1;
    STestProject opened;
    EXPECT_NE(OpenBytes(bytes, opened).find("invalid tour mark -2147483648 of facility D"),
              std::string::npos);
}

TEST(ProjectFile, TourInconsistentWithTheMarksIsRefused) {
    STestProject t;
    BuildSample(t);
    t.project.facilities[4]->tourVisits = 1; // marked, but not on the tour
    const std::string bytes = SaveProjectToBytes(t.project, "x.rovan");
    STestProject opened;
    // The reader counts the visits from the stored tours, 0 for F4, and compares them with the
    // mark of 1 stored with the facility.
    EXPECT_EQ(
        OpenBytes(bytes, opened),
        "Computed number of times on tour 0 different from recorded number 1 for facility F4");
}

// Makes a save fail halfway by a limit on the size of files: 200 x 200 distances of 8 bytes are
// 320,000 bytes, far beyond the 4096 allowed.
TEST(ProjectFile, FailedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    CTempFolder folder;
    const std::string path = folder.Write("keep.rovan", "previous contents");
    STestProject t;
    for (int i = 0; i < 200; ++i)
        t.Add(i * 5, i * 5);
    t.ComputeDistances(); // 320 KB of distances
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error that
    // the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = t.project.OnSaveDocument(path);
    // Limit and handler are put back before the first check, so that neither the checks nor the
    // later tests run under them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    ASSERT_EQ(t.host.errors.size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves the system's reason open.
    EXPECT_EQ(t.host.errors[0].rfind("Cannot use file " + path + ": ", 0), 0u) << t.host.errors[0];
    EXPECT_EQ(ReadFileText(path), "previous contents");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.rovan"});
}

TEST(ProjectFile, SuccessfulSaveReplacesTheFileAndKeepsItsPermissions) {
    CTempFolder folder;
    const std::string path = folder.Write("old.rovan", "previous contents");
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
    // that did not take over the old file's mode would show.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    STestProject t;
    BuildSample(t);
    ASSERT_TRUE(t.project.OnSaveDocument(path));
    EXPECT_EQ(ReadFileText(path), SaveProjectToBytes(t.project, path));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.rovan"});
}

// Saving to a symbolic link replaced the link with a plain file and left the file it
// pointed to as it was.
TEST(ProjectFile, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
    CTempFolder folder;
    std::filesystem::create_directory(folder.File("real"));
    const std::string real = folder.Write("real/project.rovan", "previous contents");
    const std::string link = folder.File("link.rovan");
    // The target is relative and counts from the link's own folder, not from the current
    // directory, so a save has to resolve it from there.
    std::filesystem::create_symlink("real/project.rovan", link);
    STestProject t;
    BuildSample(t);
    ASSERT_TRUE(t.project.OnSaveDocument(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "real/project.rovan");
    EXPECT_EQ(ReadFileText(real), SaveProjectToBytes(t.project, link));
    EXPECT_EQ(folder.Names().size(), 2u);
    // Counts the entries of the target's folder, hidden ones included: a temporary file left
    // beside the real file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("real")),
                            std::filesystem::directory_iterator()),
              1);
}

// Runs body in a child process and returns its wait status.
int StatusOfChild(const std::function<void()>& body) {
    // Flushes the streams before the fork; otherwise the child would get a copy of the waiting
    // output and might print it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Ends the child at once, without exit handlers or destructors, so that it never returns
        // into the test run it was copied from. A status of 0 means that body ran to its end.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// A signal during a save ended the program and left a hidden partial temporary file.
TEST(ProjectFile, SignalDuringASaveRemovesTheTemporaryFileAndKeepsTheOldOne) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CTempFolder folder;
        const std::string path = folder.Write("keep.rovan", "previous contents");
        const int status = StatusOfChild([&] {
            // Installed in the child, so the test program keeps its own signal handling.
            InstallSaveSignalHandlers();
            CSafeFileWriter writer(path);
            const std::string part(100000, 'x');
            writer.Write(part.data(), part.size());
            // Arrives while the save is unfinished. raise returns only after a handler has run, so
            // a handler that came back would let the child go on to _exit(0).
            std::raise(signal);
        });
        // The child must still die of the signal itself, as its parent expects. This also shows
        // that the writer's destructor did not run, so the tidy folder below is the handler's
        // work.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(ReadFileText(path), "previous contents");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.rovan"});
    }
}

// Under a file-size limit a save died from SIGXFSZ without a message.
TEST(ProjectFile, SaveBeyondTheFileSizeLimitFailsWithAMessage) {
    CTempFolder folder;
    const std::string path = folder.Write("keep.rovan", "previous contents");
    const int status = StatusOfChild([&] {
        // Unlike the test with the ignored signal above, this one leaves SIGXFSZ to the program's
        // own set-up, which must keep it from ending the process.
        InstallSaveSignalHandlers();
        STestProject t;
        for (int i = 0; i < 200; ++i)
            t.Add(i * 5, i * 5);
        t.ComputeDistances();
        struct rlimit small {};
        getrlimit(RLIMIT_FSIZE, &small);
        // The limit holds for the child alone and goes away with it, so nothing needs to be
        // restored.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = t.project.OnSaveDocument(path);
        const bool told = t.host.errors.size() == 1 &&
                          t.host.errors[0] == "Cannot use file " + path + ": File too large";
        // A failed check in the child would not reach the parent's results, so the outcome travels
        // as the exit code: 0 if the save failed with exactly the one expected message, 1
        // otherwise.
        _exit(!saved && told ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileText(path), "previous contents");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.rovan"});
}

// Here the save fails before anything is written, since no file can be created in a missing
// folder. The result is false plus one message, as for a save that fails halfway.
TEST(ProjectFile, SaveIntoAMissingFolderReportsTheFile) {
    STestProject t;
    EXPECT_FALSE(t.project.OnSaveDocument("/nonexistent/folder/x.rovan"));
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0],
              "Cannot use file /nonexistent/folder/x.rovan: No such file or directory");
}

TEST(ProjectFile, OpeningWritesTheReportToAnOpenLog) {
    CTempFolder folder;
    const std::string path = folder.File("sample.rovan");
    {
        STestProject saved;
        BuildSample(saved);
        ASSERT_TRUE(saved.project.OnSaveDocument(path));
    }
    STestProject t;
    // The log has to be open before the project is, because the report is written during the open.
    t.host.OpenOutputLog(folder.File("log.txt"));
    ASSERT_TRUE(t.project.OnOpenDocument(path));
    const std::string log = ReadFileText(folder.File("log.txt"));
    EXPECT_NE(log.find("Project Name = Sample Project\n"), std::string::npos);
    EXPECT_NE(log.find("Project File Name = " + path + "\n"), std::string::npos);
    // The Initial Load row's record follows the report at report level 3.
    EXPECT_NE(log.find("Algorithm = Initial Load"), std::string::npos);
}

TEST(NewProject, AfterTheWizardIsModifiedTitledAndReportedToAnOpenLog) {
    CTempFolder folder;
    STestProject t;
    t.host.OpenOutputLog(folder.File("log.txt"));
    t.project.OnNewProjectCreated();
    EXPECT_EQ(t.project.GetTitle(), "New Project");
    EXPECT_TRUE(t.project.IsModified());
    // A new project has no tour yet, so no row is recorded.
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_NE(ReadFileText(folder.File("log.txt")).find("Project Name = New Project\n"),
              std::string::npos);
}

TEST(NewProject, MissingMapFileEndsTheCommandAfterItsMessage) {
    STestProject t;
    t.project.mapFileName = "/nonexistent/map.bmp";
    // This command ends with an exception, where opening and saving return false. The host must
    // have shown the message exactly once by then.
    EXPECT_THROW(t.project.OnNewProjectCreated(), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "Cannot use file /nonexistent/map.bmp: No such file or directory");
}

} // namespace
