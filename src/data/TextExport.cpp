// Text data export (parameter, facility and distance files) and the project report.
#include "data/DataKeys.h"
#include "data/SafeFile.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <locale.h>
#include <sstream>
#include <unordered_map>

namespace {
std::string BareName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// "%s\t\"%s\"\n" for a text with a blank, "%s\t%s\n" otherwise.
std::string TextLine(const char* key, const std::string& value) {
    if (value.find(' ') != std::string::npos)
        return Format("%s\t\"%s\"\n", key, value.c_str());
    return Format("%s\t%s\n", key, value.c_str());
}

// Today's date as "%A, %B %d, %Y" from the local time, in English whatever the locale.
std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char text[128];
    const size_t size = cLocale != static_cast<locale_t>(0)
                            ? strftime_l(text, sizeof text, "%A, %B %d, %Y", &local, cLocale)
                            : std::strftime(text, sizeof text, "%A, %B %d, %Y", &local);
    return std::string(text, size);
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
    if (app != nullptr)
        app->BeginWaitCursor();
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
            app->EndWaitCursor();
        }
        return false;
    }
    if (app != nullptr)
        app->EndWaitCursor();
    return true;
}

void CRovanDoc::WriteReport(const std::string& fileName) {
    const COrvWinApp* app = AfxGetOrvApp();
    const CLonLatRect& w = worldLimits;
    const bool planar = mapProjectionType == kProjectionPlanar;
    const char* projection = GetMapProjectionName(mapProjectionType);
    std::string text;
    text += Format("Project Report: %s, %s\n", GetTitle().c_str(), TodayText().c_str());
    text += Format("Project Name = %s\n", GetTitle().c_str());
    text += Format("Map Projection = %s\n", projection);
    if (planar) {
        text += Format("Minimum X = %d\n", w.west);
        text += Format("Maximum X = %d\n", w.east);
        text += Format("Minimum Y = %d\n", w.south);
        text += Format("Maximum Y = %d\n", w.north);
    } else {
        text += Format("West Limit = %d\n", w.west);
        text += Format("East Limit = %d\n", w.east);
        text += Format("South Limit = %d\n", w.south);
        text += Format("North Limit = %d\n", w.north);
    }
    text += Format("Distance Norm = %s\n", GetDistanceNormName());
    if (!planar)
        text += Format("World Radius = %.1lf\n", GetWorldRadius());
    text += Format("Number of Facilities = %d\n", GetFacilityCount());
    if (GetFacilityCount() > 0)
        text += Format("Facility File Name = %s\n", BareName(pointsFileName).c_str());
    text += "\n";
    text += Format("Project File Name = %s\n", GetPathName().c_str());
    text += Format("Data Version = %lu\n", static_cast<unsigned long>(GetDocDataVersion()));
    text += Format("Map Projection = %s\n", projection);
    text += Format("Map File Name = %s\n", BareName(mapFileName).c_str());
    text += Format("Distance File Name = %s\n", BareName(distanceFileName).c_str());
    text += Format("Output Log File Name = %s\n",
                   app != nullptr ? app->GetOutputLogFileName().c_str() : "");
    text += Format("Report Level = %d\n", GetReportLevel());
    text += Format("Maximum Replications = %ld\n", GetMaxIterations());
    text += Format("Seed = %u\n", GetSeed());
    text += Format("Time Limit = %.2lf\n", GetTimeLimit());
    text += Format("Tolerance = %.6lf\n", GetTolerance());

    errno = 0;
    std::FILE* file = std::fopen(fileName.c_str(), "a");
    if (file == nullptr)
        throw CFileException(fileName, std::strerror(errno != 0 ? errno : EIO));
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = errno;
    if (std::fclose(file) != 0 || !written)
        throw CFileException(fileName, std::strerror(error != 0 ? error : EIO));
}
