// Text data import: the parameter file, the facility file with the tour rebuilt from the
// successor labels, and the distance file of the network norm.
#include "data/TextImport.h"

#include "data/DataKeys.h"
#include "data/FacilityLine.h"
#include "data/ProjectFile.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "maps/GeoMap.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
// A distance line may mix commas and blanks. A run of delimiters counts as one in SplitWords, so
// "3, 4" and "3 4" both give two words.
constexpr const char* kDistanceDelimiters = " ,\t\n\r";
constexpr const char* kBlanks = " \t\r\n\v\f";

// How ReadParameterFile treats a value: kBase passes the bare word on, kText passes it through
// TextValue so that it may be quoted, and the other three also name the variable that receives the
// result.
enum class EValueKind { kBase, kText, kCount, kPointsFile, kDistanceFile };

// One accepted key spelling, the item it sets and how its value is read. Several spellings may
// share an item.
struct SParameterKey {
    const char* key;
    unsigned long item;
    EValueKind kind;
};

// The entries from kNormName to the end are second spellings for items already listed above. They
// carry the same item and kind as the first spelling, and should stay in step with it when an
// entry changes.
const SParameterKey kParameterKeys[] = {
    {ParameterKey::kDataVersion, kItemDataVersion, EValueKind::kBase},
    {ParameterKey::kProjectName, kItemProjectName, EValueKind::kText},
    {ParameterKey::kMapProjection, kItemMapProjection, EValueKind::kBase},
    {ParameterKey::kMinimumX, kItemMinimumX, EValueKind::kBase},
    {ParameterKey::kMaximumX, kItemMaximumX, EValueKind::kBase},
    {ParameterKey::kMinimumY, kItemMinimumY, EValueKind::kBase},
    {ParameterKey::kMaximumY, kItemMaximumY, EValueKind::kBase},
    {ParameterKey::kWestLimit, kItemWestLimit, EValueKind::kBase},
    {ParameterKey::kEastLimit, kItemEastLimit, EValueKind::kBase},
    {ParameterKey::kSouthLimit, kItemSouthLimit, EValueKind::kBase},
    {ParameterKey::kNorthLimit, kItemNorthLimit, EValueKind::kBase},
    {ParameterKey::kWorldRadius, kItemWorldRadius, EValueKind::kBase},
    {ParameterKey::kOutputLogFile, kItemOutputLogFile, EValueKind::kText},
    // Norm names may hold a blank ("Great Circle"), so they are read like texts.
    {ParameterKey::kDistanceNorm, kItemDistanceNorm, EValueKind::kText},
    {ParameterKey::kDistanceFactor, kItemDistanceFactor, EValueKind::kBase},
    {ParameterKey::kDistanceFileName, kItemDistanceFileName, EValueKind::kDistanceFile},
    {ParameterKey::kMapFile, kItemMapFile, EValueKind::kText},
    {ParameterKey::kReportLevel, kItemReportLevel, EValueKind::kBase},
    {ParameterKey::kTimeLimit, kItemTimeLimit, EValueKind::kBase},
    {ParameterKey::kTolerance, kItemTolerance, EValueKind::kBase},
    {ParameterKey::kMaxIterations, kItemMaxIterations, EValueKind::kBase},
    {ParameterKey::kSeed, kItemSeed, EValueKind::kBase},
    {ParameterKey::kNumberOfPoints, kItemNumberOfPoints, EValueKind::kCount},
    {ParameterKey::kPointsFileName, kItemPointsFileName, EValueKind::kPointsFile},
    {ParameterKey::kNormName, kItemDistanceNorm, EValueKind::kText},
    {ParameterKey::kMaximumIterations, kItemMaxIterations, EValueKind::kBase},
    {ParameterKey::kMinimumXCoord, kItemMinimumX, EValueKind::kBase},
    {ParameterKey::kMaximumXCoord, kItemMaximumX, EValueKind::kBase},
    {ParameterKey::kMinimumYCoord, kItemMinimumY, EValueKind::kBase},
    {ParameterKey::kMaximumYCoord, kItemMaximumY, EValueKind::kBase},
};

// Compares without regard to case and returns the first match. Null means a key unknown to the
// table, which ReadParameterFile puts to the user instead of refusing outright.
const SParameterKey* FindParameterKey(const std::string& key) {
    for (const SParameterKey& entry : kParameterKeys)
        if (EqualsIgnoreCase(key, entry.key))
            return &entry;
    return nullptr;
}

// Shows the message before throwing, since ImportDataSet catches CUserException silently and only
// empties the project. A throw without a message would leave the user with no cause.
[[noreturn]] void Refuse(const CRovanDoc& project, const std::string& message) {
    project.Host().DisplayErrorMessage(message);
    throw CUserException();
}

std::ifstream OpenForReading(const std::string& path) {
    // A data set may name any file; devices and pipes (/dev/zero, a FIFO) would never end.
    std::error_code code;
    // A missing path passes this test on purpose, so that the open below fails and errno supplies
    // the cause. The error_code overloads report through code instead of throwing a filesystem
    // exception that ImportDataSet does not catch.
    if (std::filesystem::exists(path, code) && !std::filesystem::is_regular_file(path, code))
        throw CFileException(path, "not a regular file");
    // Cleared so that a failed open does not report a cause left by an earlier call.
    errno = 0;
    // Binary mode keeps positions equal to byte offsets, which the tellg and seekg pair in
    // HasAnotherDataLine relies on. The CR of a CR LF therefore reaches ReadTextLine, which drops
    // it.
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        throw CFileException(path, errno != 0 ? std::strerror(errno) : "cannot be opened");
    return file;
}

// A text file of the data set, past a byte-order mark; refused when its line ends cannot
// be read.
std::ifstream OpenTextForReading(const std::string& path) {
    std::ifstream file = OpenForReading(path);
    StartTextFile(file, path);
    return file;
}

// The value of a text key: the text between double quotes when it starts with one.
std::string TextValue(const std::string& line, const std::string& word) {
    // word is the second word of line as SplitWords cut it, so a quoted value with a blank arrives
    // incomplete. For a value written as "Great Circle", word is "Great with its opening quote,
    // and the full text has to be taken from line again.
    if (word.empty() || word[0] != '"')
        return word;
    // The search for the quote starts behind the key, so a quote inside the key cannot be mistaken
    // for the start of the value. It succeeds because word itself begins with a quote.
    const size_t keyEnd = line.find_first_of(kBlanks, line.find_first_not_of(kBlanks));
    const size_t quote = line.find('"', keyEnd == std::string::npos ? 0 : keyEnd);
    return ExtractStringFromInsideQuotes(line.substr(quote));
}
// True when a line that is neither blank nor a comment follows; the stream is left
// before that line.
bool HasAnotherDataLine(std::istream& file) {
    std::string line;
    for (;;) {
        // Taken before each line, so that the stream can return to the start of the first data
        // line found and not to the comments or blank lines passed over.
        const std::streampos position = file.tellg();
        if (!ReadTextLine(file, line, kUnlimitedLineLength))
            return false;
        if ((!line.empty() && line[0] == ';') || TrimBlanks(line).empty())
            continue;
        // Reading a last line without a LF sets eofbit, and ReadTextLine reads nothing from a
        // stream that is not good. The state is reset so that the line can be read again.
        file.clear();
        file.seekg(position);
        return true;
    }
}
} // namespace

// Returns 1 with *value set, or 0 after a message with *value untouched.
int DecodeAttribute(CRovanDoc& project, unsigned long id, const std::string& text, long* value,
                    const char* line) {
    // The cast selects the overload for COrvDocument. Without it the call would resolve to this
    // same function and recurse without end.
    if (id != kItemNumberOfPoints)
        return DecodeAttribute(static_cast<COrvDocument&>(project), id, text, value, line);
    long count = 0;
    // At most the facilities a project may hold: a larger count could only end in a
    // distance matrix too large to allocate.
    const std::string trimmed = TrimBlanks(text);
    // Zero is accepted and means a data set without facilities. A negative count must be refused
    // here, because ReadFacilityFile takes it as the order to read the whole file.
    if (!ParseLong(trimmed, count) || count < 0 || count > kMaxFacilities) {
        const std::string shown = ValueForMessage(text);
        // The wording depends on the text and not on which test failed: a numeral that ParseLong
        // rejects is still reported as out of range, and other text as not a whole number.
        project.Host().DisplayErrorMessage(
            (IsDecimalNumeral(trimmed, true)
                 ? Format("Invalid number of facilities %s outside range [%d,%d]", shown.c_str(), 0,
                          kMaxFacilities)
                 : Format("Invalid number of facilities %s: not a whole number", shown.c_str())) +
            FormatLineContext(line));
        return 0;
    }
    *value = count;
    return 1;
}

// Same contract as the overload for long: 1 with *value set, or 0 after a message with *value
// untouched. The distance file name also arrives here and goes on to the base decoder.
int DecodeAttribute(CRovanDoc& project, unsigned long id, const std::string& text,
                    std::string* value, const char* line) {
    if (id != kItemPointsFileName)
        return DecodeAttribute(static_cast<COrvDocument&>(project), id, text, value, line);
    COrvWinApp& app = project.Host();
    if (text.empty()) {
        app.DisplayErrorMessage(Format(kMissingNameFormat, "points file name") +
                                FormatLineContext(line));
        return 0;
    }
    // The expanded name is what gets stored, so ImportDataSet later opens the same path that is
    // tested here.
    const std::string expanded = project.ExpandDataFileName(text);
    try {
        // Opened only as a test; the stream is closed at once. A bad name is thus reported
        // together with its parameter line, before the facility step begins.
        OpenForReading(expanded);
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(
            Format("node data: %s", COrvWinApp::ConstructFileErrorMessage(error).c_str()) +
            FormatLineContext(line));
        return 0;
    }
    *value = expanded;
    return 1;
}

// Reads key and value lines until a blank line or the end of the file. A line starting with ";" is
// skipped and does not end the parameters. numberOfPoints keeps the caller's value when no line
// sets it.
void ReadParameterFile(CRovanDoc& project, std::istream& file, long& numberOfPoints) {
    COrvWinApp& app = project.Host();
    // Adds the general failure message after the specific one that the failing step has already
    // shown, then leaves the import.
    auto fail = [&]() {
        app.DisplayErrorMessage(kParameterFileFailure);
        throw CUserException();
    };
    std::string text;
    while (ReadTextLine(file, text, kMaxParameterLineLength)) {
        if (!text.empty() && text[0] == ';')
            continue;
        // At most two words are taken, so text after the value is ignored: "key 5 note" yields
        // "key" and "5". A line with a key alone yields one word and is refused below.
        const std::vector<std::string> words = SplitWords(text, kBlanks, kMaxWordLength, 2);
        if (words.empty())
            break; // an empty line ends the parameters
        // line points into shown, so shown must live as long as the messages of this pass use the
        // pointer.
        const std::string shown = LineForMessage(text);
        const char* line = shown.c_str();
        if (words.size() != 2) {
            app.DisplayErrorMessage(
                Format(kItemCountFormat, static_cast<int>(words.size()), 2, line));
            fail();
        }
        const SParameterKey* key = FindParameterKey(words[0]);
        if (key == nullptr) {
            // Answering yes skips this line and goes on with the next; answering no ends the
            // import.
            const bool goOn = app.AskYesNo(Format(kForeignKeyFormat, words[0].c_str(), line));
            if (!goOn)
                fail();
            continue;
        }
        int decoded = 0;
        switch (key->kind) {
        case EValueKind::kBase:
            decoded = DecodeAttribute(project, key->item, words[1], line);
            break;
        case EValueKind::kText:
            decoded = DecodeAttribute(project, key->item, TextValue(text, words[1]), line);
            break;
        case EValueKind::kCount:
            decoded = DecodeAttribute(project, key->item, words[1], &numberOfPoints, line);
            break;
        case EValueKind::kPointsFile:
            decoded = DecodeAttribute(project, key->item, TextValue(text, words[1]),
                                      &project.pointsFileName, line);
            break;
        case EValueKind::kDistanceFile:
            decoded = DecodeAttribute(project, key->item, TextValue(text, words[1]),
                                      &project.distanceFileName, line);
            break;
        }
        if (!decoded)
            fail();
    }
    // Checked after the loop because the keys may come in any order and the name may be on the
    // last line.
    if (project.GetTitle().empty()) {
        app.DisplayErrorMessage(Format(kMissingNameFormat, "project name"));
        fail();
    }
    if (project.mapProjectionType == kProjectionPlanar) {
        // Subtracted as long long because the span of two 32-bit limits may not fit 32 bits:
        // 2000000000 minus -2000000000 is 4000000000.
        const long long width =
            static_cast<long long>(project.worldLimits.east) - project.worldLimits.west;
        const long long height =
            static_cast<long long>(project.worldLimits.north) - project.worldLimits.south;
        // The derived size passes through the decoder as text, so it can be refused like a value
        // from the file. The line is null because no line of the file holds it.
        if (!DecodeAttribute(project, kItemWorldWidth, std::to_string(width), nullptr) ||
            !DecodeAttribute(project, kItemWorldHeight, std::to_string(height), nullptr))
            fail();
    }
}

// Adds the facilities in file order, then rebuilds the tour by following successor labels. The
// tour can be linked only after the whole list is read, since a successor may stand further down
// the file.
void ReadFacilityFile(CRovanDoc& project, std::istream& file, long count) {
    // A count of -1 (no "[number_of_points]" line) reads every line of the file.
    const bool readAll = count < 0;
    std::vector<std::string> successors;
    bool hasTour = false;
    for (long i = 0; readAll || i < count; ++i) {
        if (readAll) {
            // Looks ahead so that comments or blank lines at the end of the file are not taken for
            // one more facility.
            if (!HasAnotherDataLine(file))
                break;
            // Tested only once a further data line is known to exist, so a file with exactly
            // kMaxFacilities facilities is accepted. A given count was already limited by
            // DecodeAttribute.
            if (i >= kMaxFacilities)
                Refuse(project, Format("Invalid number of facilities %ld outside range [%d,%d]",
                                       i + 1, 0, kMaxFacilities));
        }
        auto node = std::make_unique<CNode>();
        std::string successor;
        if (!ReadFacilityLine(project, *node, file, successor))
            throw CUserException();
        if (node->tourVisits > 0)
            hasTour = true;
        // The project takes over the node here. successors must grow in step with the facilities,
        // because the walk below uses one index for both.
        project.AddFacility(node.release(), false);
        successors.push_back(successor);
    }
    // When no facility has a positive visit count, no tour is created and the successor labels are
    // not checked.
    if (!hasTour)
        return;
    CTour* tour = project.AddNewTour();
    const int n = project.GetFacilityCount();
    int current = 0;
    // Stays within the list because hasTour guarantees at least one facility with a positive visit
    // count.
    while (project.facilities[static_cast<size_t>(current)]->tourVisits <= 0)
        ++current;
    const int start = current;
    // Follows the chain from the first visited facility. With facilities A, B, C and successors C,
    // A, B it appends A, C, B and stops when B leads back to A.
    for (;;) {
        CNode* node = project.facilities[static_cast<size_t>(current)];
        const std::string& successor = successors[static_cast<size_t>(current)];
        CNode* next = project.FindFacility(successor);
        if (next == nullptr)
            Refuse(project, Format("Invalid successor facility label %s for facility %s",
                                   successor.c_str(), node->label.c_str()));
        // The count from the file has served to find the start, and is reset before the node is
        // appended to the tour.
        node->tourVisits = 0;
        tour->Append(node, true);
        ++project.currentRun.tourFacilityCount;
        current = next->index;
        // The second test ends a chain that never returns to its start. With three facilities and
        // A to B, B to C, C to B, the walk appends A, B, C, B and stops because 4 exceeds 3.
        if (current == start || project.currentRun.tourFacilityCount > n)
            break;
    }
    tour->Close();
}

// Expects a header line with the n labels, then one line per facility with its label and n
// distances. Rows and columns must follow the project's facility order, as nothing is rearranged.
// The matrix must already be n by n; ImportDataSet sizes it first.
void ReadDistanceFile(CRovanDoc& project, std::istream& file) {
    const int n = project.GetFacilityCount();
    project.ForgetNormDistances();
    // Compares the label exactly, including case. Messages count nodes from 1 while node counts
    // from 0.
    auto checkLabel = [&](const std::vector<std::string>& words, size_t position, int node,
                          const std::string& line) {
        const std::string context = FormatLineContext(LineForMessage(line).c_str());
        if (position >= words.size())
            Refuse(project,
                   Format("Invalid empty (null) node label for node %d", node + 1) + context);
        const std::string& expected = project.facilities[static_cast<size_t>(node)]->label;
        if (words[position] != expected)
            Refuse(project, Format("Invalid node label %s different from label %s for node %d",
                                   words[position].c_str(), expected.c_str(), node + 1) +
                                context);
    };
    std::string line;
    // Without a data line the header stays empty, and checkLabel refuses it at node 1 unless the
    // project has no facilities.
    if (!ReadDataTextLine(file, line, kUnlimitedLineLength))
        line.clear();
    // Words are not cut here, unlike in the parameter file, so a long label is compared whole.
    // Words beyond the n labels are ignored.
    const std::vector<std::string> header =
        SplitWords(line, kDistanceDelimiters, std::string::npos, static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        checkLabel(header, static_cast<size_t>(j), j, line);
    for (int i = 0; i < n; ++i) {
        const std::string& from = project.facilities[static_cast<size_t>(i)]->label;
        // Only comment lines are passed over. A blank line between two rows is taken as a row and
        // refused for its missing label.
        if (!ReadDataTextLine(file, line, kUnlimitedLineLength))
            Refuse(project, Format("Missing distance data line for node %s", from.c_str()));
        const std::vector<std::string> words =
            SplitWords(line, kDistanceDelimiters, std::string::npos, static_cast<size_t>(n) + 1);
        checkLabel(words, 0, i, line);
        const std::string context = FormatLineContext(LineForMessage(line).c_str());
        double* row = project.distances[i];
        for (int j = 0; j < n; ++j) {
            const std::string& to = project.facilities[static_cast<size_t>(j)]->label;
            // Word 0 is the row's label, so the distance to facility j is word j + 1.
            const size_t position = static_cast<size_t>(j) + 1;
            if (position >= words.size())
                Refuse(project, Format("Invalid empty distance (null) between nodes %s and %s",
                                       from.c_str(), to.c_str()) +
                                    context);
            const std::string& word = words[position];
            double value = 0;
            const bool isNumber = ParseDouble(word, value);
            // The distance of a facility to itself must be exactly 0. Elsewhere the limit DBL_MAX
            // admits finite values and shuts out infinity.
            const double high = i == j ? 0.0 : DBL_MAX;
            // Text that is no numeral is refused here. A numeral that ParseDouble could not
            // convert goes on to the range message below.
            if (!isNumber && !IsDecimalNumeral(word, false))
                Refuse(project, Format("Invalid distance %s between nodes %s and %s: not a number",
                                       ValueForMessage(word).c_str(), from.c_str(), to.c_str()) +
                                    context);
            // Written as a negated range test so that a NaN, for which both comparisons are false,
            // is refused too.
            if (!isNumber || !(value >= 0.0 && value <= high))
                Refuse(project, FormatInvalidDistance(word, 0.0, high, from, to) + context);
            // Each direction is stored as read, so the distance from A to B may differ from that
            // of B to A.
            row[j] = value;
        }
    }
}

// Runs parameters, facilities, distances, map and tour in that order, each step using what the
// earlier ones stored. step and currentFile follow the progress so that the handlers at the end
// can name the failing step and file.
bool ImportDataSet(CRovanDoc& project, const std::string& path) {
    COrvWinApp& app = project.Host();
    const CWaitCursor waitCursor(app);
    const char* step = "Import Data";
    std::string currentFile = path;
    // No partial project stays open after a refusal.
    auto fail = [&] {
        project.EmptyAfterFailedLoad();
        return false;
    };
    try {
        std::ifstream parameterFile = OpenTextForReading(path);
        project.SetDataFolder(FolderOf(path));
        // The default view is a square centred on the origin: a maximum coordinate of 1000 gives
        // limits from -500 to 500.
        const int32_t halfSide = project.GetMaxCoord() / 2;
        project.logicalViewLimits = {-halfSide, -halfSide, halfSide, halfSide};
        project.InitializeBaseParameters();
        // These defaults must precede ReadParameterFile, whose lines replace them. Set afterwards,
        // they would overwrite what the file says.
        project.distanceNorm.Set(kNormEuclidean);
        project.distanceFactor = 1.0;
        project.mapProjectionType = kProjectionPlanar;
        project.docDataVersion = 60;
        // Stays -1 when the parameter file gives no count, which makes ReadFacilityFile read to
        // the end of the file.
        long numberOfPoints = -1;
        project.SetPathName(path);
        ReadParameterFile(project, parameterFile, numberOfPoints);
        parameterFile.close();
        project.InitializeParameters(false);

        step = "Import Node Data";
        // A data set without facilities names no facility file.
        if (!project.pointsFileName.empty() || numberOfPoints > 0) {
            currentFile = project.pointsFileName;
            std::ifstream pointsFile = OpenTextForReading(project.pointsFileName);
            ReadFacilityFile(project, pointsFile, numberOfPoints);
        }
        const int n = project.GetFacilityCount();
        // Sized before either branch below fills it, and also for a project without facilities.
        project.distances.SetSize(n, n);

        if (project.GetDistanceNorm() == kNormNetwork) {
            step = "Import Distance Data";
            if (project.distanceFileName.empty())
                Refuse(
                    project,
                    Format("Distance norm is set to %s but the distance file name is not defined",
                           project.GetDistanceNormName()));
            currentFile = project.distanceFileName;
            std::ifstream distanceFile = OpenTextForReading(project.distanceFileName);
            ReadDistanceFile(project, distanceFile);
        } else {
            // For the other norms the matrix is computed, and a distance file name in the
            // parameters is not opened.
            project.ComputeAllDistances();
        }
        // A map that cannot be read ends the import (after its message).
        currentFile = project.mapFileName;
        ImportBackgroundMap(project);
        // Left until last, when the facilities, the tour and the distance matrix are all in place.
        if (project.HasTour()) {
            project.UpdateTourLength();
            project.CheckTour();
            project.currentRun.runTime = 0;
        }
    } catch (const CFileException& error) {
        // An exception raised without a file name is charged to the file being worked on.
        const CFileException charged(error.fileName.empty() ? currentFile : error.fileName,
                                     error.cause);
        app.DisplayErrorMessage(
            Format("%s: %s", step, COrvWinApp::ConstructFileErrorMessage(charged).c_str()));
        return fail();
    } catch (const CUserException&) {
        // The message was shown before the throw, so none is added here.
        return fail();
    } catch (const std::bad_alloc&) {
        // The matrix grows with the square of the facility count: 1000 facilities need 1000 x 1000
        // doubles, about 8 MB, and ten times as many need a hundred times that.
        app.DisplayErrorMessage(Format("%s: not enough memory for the data set", step));
        return fail();
    }
    return true;
}
