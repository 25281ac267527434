// Text data export (parameter, facility and distance files) and the project report.
#include "data/TextExport.h"

#include "data/DataKeys.h"
#include "data/FacilityLine.h"
#include "model/baselib/SafeFile.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/Headings.h"
#include "model/NotesText.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <unordered_map>

namespace {
// "%s\t\"%s\"\n" for a text with a blank, "%s\t%s\n" otherwise. The reader splits words at
// tabs, vertical tabs and form feeds as well as at spaces, so each of them counts as a blank;
// it cuts a plain word after kMaxWordLength characters, so a longer text is quoted too.
std::string TextLine(const char* key, const std::string& value) {
    if (value.find_first_of(" \t\v\f") != std::string::npos || value.size() > kMaxWordLength)
        return Format("%s\t\"%s\"\n", key, value.c_str());
    return Format("%s\t%s\n", key, value.c_str());
}

// The line naming a data file, by its bare name when it lies in folder. A name the reader
// could not take back whole (a double quote or a line end in it, or longer than a line)
// raises CFileException for the file.
std::string FileNameLine(const char* key, const std::string& path, const std::string& folder) {
    const std::string name = DataFileNameFor(path, folder);
    const std::string line = TextLine(key, name);
    if (name.find_first_of("\"\r\n") != std::string::npos ||
        line.size() - 1 > kMaxParameterLineLength)
        throw CFileException(path, "its name cannot be written in a parameter file");
    return line;
}

// The project name as one quoted parameter line can hold it: line ends (they would end the
// line) and NUL become blanks, a double quote (it would end the value) becomes a single one,
// and the text is cut, at a character boundary, to what a line may hold.
std::string TitleForParameterFile(const std::string& title) {
    const size_t limit = kMaxParameterLineLength - std::strlen(ParameterKey::kProjectName) - 3;
    std::string clean;
    for (const char c : title)
        clean += c == '\n' || c == '\r' || c == '\0' ? ' ' : c == '"' ? '\'' : c;
    if (clean.size() > limit) {
        size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        clean.resize(cut);
    }
    return clean.empty() ? std::string("Untitled") : clean;
}

// True when every distance is the one the norm computes, so the import, which computes
// them again, reads back the same matrix (TSPLIB rounding or edited entries it would not).
bool DistancesFollowTheNorm(const CRovanDoc& project) {
    return project.GetDistanceNorm() == kNormNetwork ||
           project.DistancesFollowNorm(project.GetDistanceNorm(), project.GetDistanceFactor());
}

bool Exists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(std::filesystem::symlink_status(path, code));
}

// Asks before the export replaces files the user did not choose, and before it writes a data
// set that will read back with other distances; false when the user declined.
bool ConfirmExport(const CRovanDoc& project, const std::string& parameterFileName,
                   const std::string& pointsFile, const std::string& distanceFile) {
    COrvWinApp& app = project.Host();
    // The parameter file was chosen (its dialog asks before replacing it); the files beside
    // it were not.
    std::string replaced;
    for (const std::string& file : {pointsFile, distanceFile})
        if (!file.empty() && Exists(file))
            replaced += file + "\n";
    if (!replaced.empty() &&
        !app.AskYesNoDefaultNo(
            Format(kExportReplacesFormat, parameterFileName.c_str(), replaced.c_str())))
        return false;
    if (!DistancesFollowTheNorm(project) &&
        !app.AskYesNoDefaultNo(Format(kExportRecomputesFormat, project.GetDistanceNormName())))
        return false;
    return true;
}

void WriteInto(CSafeFileWriter& file, const std::string& text) {
    file.Write(text.data(), text.size());
}
} // namespace

void WriteParameters(const CRovanDoc& project, std::ostream& file) {
    namespace K = ParameterKey;
    const CLonLatRect& w = project.worldLimits;
    const std::string folder = project.GetDataFolder();
    const COrvWinApp& app = project.Host();
    std::string text;
    text += Format("%s\t%lu\n", K::kDataVersion,
                   static_cast<unsigned long>(project.GetDocDataVersion()));
    text += TextLine(K::kProjectName, TitleForParameterFile(project.GetTitle()));
    text += Format("%s\t%s\n", K::kMapProjection, GetMapProjectionName(project.mapProjectionType));
    text += Format("%s\t%d\n", K::kMinimumX, w.west);
    text += Format("%s\t%d\n", K::kMaximumX, w.east);
    text += Format("%s\t%d\n", K::kMinimumY, w.south);
    text += Format("%s\t%d\n", K::kMaximumY, w.north);
    text += Format("%s\t%d\n", K::kWestLimit, w.west);
    text += Format("%s\t%d\n", K::kEastLimit, w.east);
    text += Format("%s\t%d\n", K::kSouthLimit, w.south);
    text += Format("%s\t%d\n", K::kNorthLimit, w.north);
    // A norm name may hold a blank ("Great Circle"): it is quoted like a text.
    text += TextLine(K::kDistanceNorm, project.GetDistanceNormName());
    // Numbers in their usual form when it reads back to the same double, else in full.
    text +=
        Format("%s\t%s\n", K::kWorldRadius, FormatExactNumber(project.GetWorldRadius(), 1).c_str());
    text += Format("%s\t%s\n", K::kDistanceFactor,
                   FormatExactNumber(project.distanceFactor, 3).c_str());
    text += Format("%s\t%d\n", K::kNumberOfPoints, project.GetFacilityCount());
    if (project.GetFacilityCount() > 0)
        text += FileNameLine(K::kPointsFileName, project.pointsFileName, folder);
    if (!project.mapFileName.empty())
        text += FileNameLine(K::kMapFile, project.mapFileName, folder);
    if (!project.distanceFileName.empty())
        text += FileNameLine(K::kDistanceFileName, project.distanceFileName, folder);
    if (app.HasOutputLogFile())
        text += FileNameLine(K::kOutputLogFile, app.GetOutputLogFileName(), folder);
    text += Format("%s\t%d\n", K::kReportLevel, project.GetReportLevel());
    text += Format("%s\t%u\n", K::kSeed, project.GetSeed());
    text += Format("%s\t%ld\n", K::kMaxIterations, project.GetMaxIterations());
    text += Format("%s\t%s\n", K::kTimeLimit, FormatExactNumber(project.GetTimeLimit(), 6).c_str());
    text += Format("%s\t%s\n", K::kTolerance, FormatExactNumber(project.GetTolerance(), 6).c_str());
    WriteText(file, text);
}

void WriteFacilities(const CRovanDoc& project, std::ostream& file) {
    // The successor of each facility on the current tour; the last one's is the first.
    std::unordered_map<const CNode*, const CNode*> successors;
    if (const CTour* tour = project.GetCurrentTour()) {
        const std::vector<CNode*> order = tour->ToVector();
        for (size_t i = 0; i < order.size(); ++i)
            successors[order[i]] = order[(i + 1) % order.size()];
    }
    const std::string none = "0";
    for (const CNode* node : project.facilities) {
        const auto found = successors.find(node);
        const bool onTour = node->tourVisits > 0 && found != successors.end();
        WriteFacilityLine(*node, file, onTour ? found->second->label : none);
    }
}

void WriteDistanceMatrix(const CRovanDoc& project, std::ostream& file) {
    std::string text = " ";
    for (const CNode* node : project.facilities)
        text += "\t" + node->label;
    text += "\n";
    WriteText(file, text);
    const int n = project.GetFacilityCount();
    for (int i = 0; i < n; ++i) {
        text = project.facilities[static_cast<size_t>(i)]->label;
        const double* row = project.distances[i];
        for (int j = 0; j < n; ++j)
            text += "\t" + FormatExactNumber(row[j], 3);
        text += "\n";
        WriteText(file, text);
    }
}

bool ExportDataSet(CRovanDoc& project, const std::string& parameterFileName) {
    COrvWinApp& app = project.Host();
    const CWaitCursor waitCursor(app);
    const std::string base = project.GetBaseDataFileName(parameterFileName);
    const bool withFacilities = project.GetFacilityCount() > 0;
    const bool withDistances = project.GetDistanceNorm() == kNormNetwork;
    const std::string pointsFile = base + ".pts";
    const std::string distanceFile = base + ".dist";
    if (!ConfirmExport(project, parameterFileName, withFacilities ? pointsFile : "",
                       withDistances ? distanceFile : ""))
        return false;
    project.docDataVersion = kDocDataVersion;
    try {
        project.SetDataFolder(FolderOf(parameterFileName));
        // All files are complete before any old one is replaced: a failure keeps them all.
        CSafeFileGroup files;
        if (withFacilities) {
            project.pointsFileName = pointsFile;
            std::ostringstream text;
            WriteFacilities(project, text);
            WriteInto(files.Add(project.pointsFileName), text.str());
        }
        if (withDistances) {
            project.distanceFileName = distanceFile;
            std::ostringstream text;
            WriteDistanceMatrix(project, text);
            WriteInto(files.Add(project.distanceFileName), text.str());
        } else {
            project.distanceFileName.clear();
        }
        std::ostringstream text;
        WriteParameters(project, text);
        WriteInto(files.Add(parameterFileName), text.str());
        files.Commit();
    } catch (const CFileException& error) {
        const CFileException charged(error.fileName.empty() ? parameterFileName : error.fileName,
                                     error.cause);
        app.DisplayErrorMessage(
            Format("Export Data: %s", COrvWinApp::ConstructFileErrorMessage(charged).c_str()));
        return false;
    }
    return true;
}

void WriteProjectReport(const CRovanDoc& project, const std::string& fileName) {
    namespace L = ProjectLine;
    const COrvWinApp& app = project.Host();
    const CLonLatRect& w = project.worldLimits;
    const bool planar = project.mapProjectionType == kProjectionPlanar;
    const char* projection = GetMapProjectionName(project.mapProjectionType);
    // Names come from outside input (a data set, a project file): a control character in
    // them is written escaped, so that it cannot end a line or steer a terminal.
    auto safe = [](const std::string& name) { return EscapeControlCharacters(name); };
    const std::string title = safe(project.GetTitle());
    // The lines the notes also show use the notes' texts, so that both read the same.
    std::string text = FormatProjectHeading(title, std::time(nullptr)) + "\n";
    auto add = [&text](const std::string& line) { text += line + "\n"; };
    add(Format(L::kProjectName, title.c_str()));
    add(Format(L::kMapProjection, projection));
    if (planar) {
        add(Format(L::kMinimumX, w.west));
        add(Format(L::kMaximumX, w.east));
        add(Format(L::kMinimumY, w.south));
        add(Format(L::kMaximumY, w.north));
    } else {
        add(Format(L::kWestLimit, w.west));
        add(Format(L::kEastLimit, w.east));
        add(Format(L::kSouthLimit, w.south));
        add(Format(L::kNorthLimit, w.north));
    }
    add(Format(L::kDistanceNorm, project.GetDistanceNormName()));
    if (!planar)
        add(Format(L::kWorldRadius, project.GetWorldRadius()));
    add(Format(L::kFacilityCount, project.GetFacilityCount()));
    if (project.GetFacilityCount() > 0)
        add(Format("Facility File Name = %s", safe(BareFileName(project.pointsFileName)).c_str()));
    add("");
    add(Format(L::kProjectFile, safe(project.GetPathName()).c_str()));
    add(Format(L::kDataVersion, project.GetDocDataVersion()));
    add(Format(L::kMapProjection, projection));
    add(Format(L::kMapFile, safe(BareFileName(project.mapFileName)).c_str()));
    add(Format(L::kDistanceFile, safe(BareFileName(project.distanceFileName)).c_str()));
    add(Format(L::kOutputLogFile, safe(app.GetOutputLogFileName()).c_str()));
    add(Format(L::kReportLevel, project.GetReportLevel()));
    add(Format(L::kMaxReplications, project.GetMaxIterations()));
    add(Format(L::kSeed, project.GetSeed()));
    add(Format(L::kTimeLimit, project.GetTimeLimit()));
    add(Format(L::kTolerance, project.GetTolerance()));

    AppendTextToFile(fileName, text);
}
