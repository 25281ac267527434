// Text data export (parameter, facility and distance files) and the project report.
#include "data/DataKeys.h"
#include "data/SafeFile.h"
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
// tabs, vertical tabs and form feeds as well as at spaces, so each of them counts as a blank.
std::string TextLine(const char* key, const std::string& value) {
    if (value.find_first_of(" \t\v\f") != std::string::npos)
        return Format("%s\t\"%s\"\n", key, value.c_str());
    return Format("%s\t%s\n", key, value.c_str());
}
} // namespace

void CRovanDoc::WriteParameters(std::ostream& file) const {
    namespace K = ParameterKey;
    const CLonLatRect& w = worldLimits;
    const std::string folder = GetDataFolder();
    const COrvWinApp* app = AfxGetOrvApp();
    std::string text;
    text += Format("%s\t%lu\n", K::kDataVersion, static_cast<unsigned long>(GetDocDataVersion()));
    text += TextLine(K::kProjectName, GetTitle().empty() ? std::string("Untitled") : GetTitle());
    text += Format("%s\t%s\n", K::kMapProjection, GetMapProjectionName(mapProjectionType));
    text += Format("%s\t%d\n", K::kMinimumX, w.west);
    text += Format("%s\t%d\n", K::kMaximumX, w.east);
    text += Format("%s\t%d\n", K::kMinimumY, w.south);
    text += Format("%s\t%d\n", K::kMaximumY, w.north);
    text += Format("%s\t%d\n", K::kWestLimit, w.west);
    text += Format("%s\t%d\n", K::kEastLimit, w.east);
    text += Format("%s\t%d\n", K::kSouthLimit, w.south);
    text += Format("%s\t%d\n", K::kNorthLimit, w.north);
    // A norm name may hold a blank ("Great Circle"): it is quoted like a text.
    text += TextLine(K::kDistanceNorm, GetDistanceNormName());
    text += Format("%s\t%.1lf\n", K::kWorldRadius, GetWorldRadius());
    text += Format("%s\t%.3lf\n", K::kDistanceFactor, distanceFactor);
    text += Format("%s\t%d\n", K::kNumberOfPoints, GetFacilityCount());
    if (GetFacilityCount() > 0)
        text += TextLine(K::kPointsFileName, DataFileNameFor(pointsFileName, folder));
    if (!mapFileName.empty())
        text += TextLine(K::kMapFile, DataFileNameFor(mapFileName, folder));
    if (!distanceFileName.empty())
        text += TextLine(K::kDistanceFileName, DataFileNameFor(distanceFileName, folder));
    if (app != nullptr && app->HasOutputLogFile())
        text += TextLine(K::kOutputLogFile, DataFileNameFor(app->GetOutputLogFileName(), folder));
    text += Format("%s\t%d\n", K::kReportLevel, GetReportLevel());
    text += Format("%s\t%u\n", K::kSeed, GetSeed());
    text += Format("%s\t%ld\n", K::kMaxIterations, GetMaxIterations());
    text += Format("%s\t%lf\n", K::kTimeLimit, GetTimeLimit());
    text += Format("%s\t%lf\n", K::kTolerance, GetTolerance());
    WriteText(file, text);
}

void CRovanDoc::WriteFacilities(std::ostream& file) const {
    // The successor of each facility on the current tour; the last one's is the first.
    std::unordered_map<const CNode*, const CNode*> successors;
    if (const CTour* tour = GetCurrentTour()) {
        const std::vector<CNode*> order = tour->ToVector();
        for (size_t i = 0; i < order.size(); ++i)
            successors[order[i]] = order[(i + 1) % order.size()];
    }
    const std::string none = "0";
    for (const CNode* node : facilities) {
        const auto found = successors.find(node);
        const bool onTour = node->tourVisits > 0 && found != successors.end();
        node->WriteDataLine(file, onTour ? found->second->label : none);
    }
}

void CRovanDoc::WriteDistanceMatrix(std::ostream& file) const {
    std::string text = " ";
    for (const CNode* node : facilities)
        text += "\t" + node->label;
    text += "\n";
    WriteText(file, text);
    const int n = GetFacilityCount();
    for (int i = 0; i < n; ++i) {
        text = facilities[static_cast<size_t>(i)]->label;
        const double* row = distances[i];
        for (int j = 0; j < n; ++j)
            text += Format("\t%.3lf", row[j]);
        text += "\n";
        WriteText(file, text);
    }
}

bool CRovanDoc::ExportProject(const std::string& parameterFileName) {
    COrvWinApp* app = AfxGetOrvApp();
    const CWaitCursor waitCursor;
    docDataVersion = kDocDataVersion;
    const std::string base = GetBaseDataFileName(parameterFileName);
    std::string currentFile = parameterFileName;
    try {
        SetDataFolder(FolderOf(parameterFileName));
        if (GetFacilityCount() > 0) {
            pointsFileName = base + ".pts";
            currentFile = pointsFileName;
            std::ostringstream text;
            WriteFacilities(text);
            WriteFileSafely(pointsFileName, text.str());
        }
        if (GetDistanceNorm() == kNormNetwork) {
            distanceFileName = base + ".dist";
            currentFile = distanceFileName;
            std::ostringstream text;
            WriteDistanceMatrix(text);
            WriteFileSafely(distanceFileName, text.str());
        } else {
            distanceFileName.clear();
        }
        currentFile = parameterFileName;
        std::ostringstream text;
        WriteParameters(text);
        WriteFileSafely(parameterFileName, text.str());
    } catch (const CFileException& error) {
        if (app != nullptr) {
            const CFileException charged(error.fileName.empty() ? currentFile : error.fileName,
                                         error.cause);
            app->DisplayErrorMessage(
                Format("Export Data: %s", COrvWinApp::ConstructFileErrorMessage(charged).c_str()));
        }
        return false;
    }
    return true;
}

void CRovanDoc::WriteReport(const std::string& fileName) {
    namespace L = ProjectLine;
    const COrvWinApp* app = AfxGetOrvApp();
    const CLonLatRect& w = worldLimits;
    const bool planar = mapProjectionType == kProjectionPlanar;
    const char* projection = GetMapProjectionName(mapProjectionType);
    // The lines the notes also show use the notes' texts, so that both read the same.
    std::string text = FormatProjectHeading(GetTitle(), std::time(nullptr)) + "\n";
    auto add = [&text](const std::string& line) { text += line + "\n"; };
    add(Format(L::kProjectName, GetTitle().c_str()));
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
    add(Format(L::kDistanceNorm, GetDistanceNormName()));
    if (!planar)
        add(Format(L::kWorldRadius, GetWorldRadius()));
    add(Format(L::kFacilityCount, GetFacilityCount()));
    if (GetFacilityCount() > 0)
        add(Format("Facility File Name = %s", BareFileName(pointsFileName).c_str()));
    add("");
    add(Format(L::kProjectFile, GetPathName().c_str()));
    add(Format(L::kDataVersion, GetDocDataVersion()));
    add(Format(L::kMapProjection, projection));
    add(Format(L::kMapFile, BareFileName(mapFileName).c_str()));
    add(Format(L::kDistanceFile, BareFileName(distanceFileName).c_str()));
    add(Format(L::kOutputLogFile, app != nullptr ? app->GetOutputLogFileName().c_str() : ""));
    add(Format(L::kReportLevel, GetReportLevel()));
    add(Format(L::kMaxReplications, GetMaxIterations()));
    add(Format(L::kSeed, GetSeed()));
    add(Format(L::kTimeLimit, GetTimeLimit()));
    add(Format(L::kTolerance, GetTolerance()));

    errno = 0;
    std::FILE* file = std::fopen(fileName.c_str(), "a");
    if (file == nullptr)
        throw CFileException(fileName, std::strerror(errno != 0 ? errno : EIO));
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeError = errno;
    // A full disk often shows only when fclose flushes the buffer: its errno is the cause.
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    const int error = written ? errno : writeError;
    if (!written || !closed)
        throw CFileException(fileName, std::strerror(error != 0 ? error : EIO));
}
