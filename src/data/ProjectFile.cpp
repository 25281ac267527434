// The project file: archive bodies of the base document, the project, facilities, tours,
// colours and the distance matrix; open, save and the steps after a new project.
#include "data/ProjectFile.h"

#include "data/DataKeys.h"
#include "model/baselib/SafeFile.h"
#include "data/TextLines.h"
#include "data/TsplibImport.h"
#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr size_t kMinNodeReferenceBytes = 2;

void WriteRect(CArchive& archive, const SRect& rect) {
    archive.WriteInt32(rect.left);
    archive.WriteInt32(rect.top);
    archive.WriteInt32(rect.right);
    archive.WriteInt32(rect.bottom);
}

SRect ReadRect(CArchive& archive) {
    SRect rect;
    rect.left = archive.ReadInt32();
    rect.top = archive.ReadInt32();
    rect.right = archive.ReadInt32();
    rect.bottom = archive.ReadInt32();
    return rect;
}

bool IsWorldCoordinate(int32_t value) {
    return value >= -kMaxWorldCoordinate && value <= kMaxWorldCoordinate;
}

// Refuses a matrix with an entry the text readers refuse: negative, infinite or not a
// number. The diagonal may hold an edited value, as the file may have stored one.
void CheckDistances(const CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    for (int i = 0; i < n; ++i) {
        const double* row = project.distances[i];
        for (int j = 0; j < n; ++j) {
            if (row[j] >= 0 && row[j] <= DBL_MAX)
                continue;
            if (COrvWinApp* app = AfxGetOrvApp())
                app->DisplayErrorMessage(
                    FormatInvalidDistance(FormatShortest(row[j]), 0.0, DBL_MAX,
                                          project.facilities[static_cast<size_t>(i)]->label,
                                          project.facilities[static_cast<size_t>(j)]->label));
            throw CUserException();
        }
    }
}

void RegisterProjectClasses(CArchive& archive) {
    archive.RegisterClass("CNode", [] { return std::make_unique<CNode>(); });
    archive.RegisterClass("CTour", [] { return std::make_unique<CTour>(); });
    archive.SetClassSchema("CNode", kNodeSchema);
    archive.SetClassSchema("CTour", kTourSchema);
}
} // namespace

// ---------------------------------------------------------------- value archive forms

void CPRGB::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        archive.WriteUInt32(value);
    else
        value = archive.ReadUInt32();
}

void CDoubleMatrix::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(rows);
        archive.WriteInt32(columns);
        archive.WriteDoubles(values.data(), values.size());
        return;
    }
    const int32_t newRows = archive.ReadInt32();
    const int32_t newColumns = archive.ReadInt32();
    if (newRows < 0 || newColumns < 0)
        archive.Fail("negative matrix size");
    const uint64_t entries = static_cast<uint64_t>(newRows) * static_cast<uint64_t>(newColumns);
    if (entries > archive.GetRemaining() / sizeof(double))
        archive.Fail(CArchive::kEndOfFile);
    SetSize(0, 0);
    SetSize(newRows, newColumns);
    archive.ReadDoubles(values.data(), values.size());
}

// ---------------------------------------------------------------- the base part

void COrvDocument::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteUInt32(docDataVersion);
        archive.WriteString(GetTitle());
        archive.WriteString(mapFileName);
        archive.WriteInt32(mapProjectionType);
        archive.WriteInt32(worldLimits.west);
        archive.WriteInt32(worldLimits.south);
        archive.WriteInt32(worldLimits.east);
        archive.WriteInt32(worldLimits.north);
        archive.WriteDouble(worldRadius);
        archive.WriteInt32(distanceNorm.Get());
        archive.WriteDouble(distanceFactor);
        archive.WriteInt32(static_cast<int32_t>(maxIterationsParam.Get()));
        archive.WriteInt32(reportLevelParam.Get());
        archive.WriteUInt32(seedParam.Get());
        archive.WriteDouble(timeLimitParam.Get());
        archive.WriteDouble(toleranceParam.Get());
        archive.WriteInt32(static_cast<int32_t>(facilitySizeParam.Get()));
        archive.WriteInt32(static_cast<int32_t>(labelSizeParam.Get()));
        archive.WriteInt32(static_cast<int32_t>(gridSizeParam.Get()));
        archive.WriteInt32(routeObjective);
        for (double preference : roadPreferences)
            archive.WriteDouble(preference);
        return;
    }
    docDataVersion = archive.ReadUInt32();
    if (docDataVersion < kOldestDataVersion)
        archive.Fail(CArchive::kBadSchema);
    SetTitle(archive.ReadString());
    mapFileName = archive.ReadString();
    const int32_t projection = archive.ReadInt32();
    CLonLatRect limits;
    limits.west = archive.ReadInt32();
    limits.south = archive.ReadInt32();
    limits.east = archive.ReadInt32();
    limits.north = archive.ReadInt32();
    if (projection < kProjectionPlanar || projection > kProjectionMercator)
        archive.Fail("unknown map projection " + std::to_string(projection));
    if (!IsWorldCoordinate(limits.west) || !IsWorldCoordinate(limits.east) ||
        !IsWorldCoordinate(limits.south) || !IsWorldCoordinate(limits.north) ||
        limits.west > limits.east || limits.south > limits.north)
        archive.Fail("invalid world limits");
    SetWorld(projection, limits);
    worldRadius = archive.ReadDouble();
    if (!(worldRadius > 0) || !std::isfinite(worldRadius))
        archive.Fail("invalid world radius");
    if (docDataVersion > kLastVersionWithNormField) {
        distanceNorm.Set(archive.ReadInt32());
        if (!distanceNorm.IsValid())
            archive.Fail("unknown distance norm " + std::to_string(distanceNorm.Get()));
    }
    distanceFactor = archive.ReadDouble();
    if (!(distanceFactor > 0) || !std::isfinite(distanceFactor))
        archive.Fail("invalid distance factor");
    // Values outside a parameter's range keep the parameter's initial value.
    InitializeBaseParameters();
    maxIterationsParam.Set(archive.ReadInt32());
    reportLevelParam.Set(archive.ReadInt32());
    SetSeed(static_cast<long>(archive.ReadUInt32()));
    timeLimitParam.Set(archive.ReadDouble());
    toleranceParam.Set(archive.ReadDouble());
    const SRect& v = logicalViewLimits;
    const long s =
        std::min(static_cast<long>(v.right) - v.left, static_cast<long>(v.bottom) - v.top);
    facilitySizeParam.Initialize(s / 100, 1, s / 16, s / 100, "Facility Size", 147190);
    labelSizeParam.Initialize(s / 40, 1, s / 5, s / 40, "Label Size", 147189);
    gridSizeParam.Initialize(s / 20, 1, s / 2, s / 20, "Grid Size", 147188);
    facilitySizeParam.Set(archive.ReadInt32());
    labelSizeParam.Set(archive.ReadInt32());
    gridSizeParam.Set(archive.ReadInt32());
    routeObjective = archive.ReadInt32();
    for (double& preference : roadPreferences)
        preference = archive.ReadDouble();
}

// ---------------------------------------------------------------- facilities and tours

void CNode::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(index);
        archive.WriteInt32(location.x);
        archive.WriteInt32(location.y);
        archive.WriteInt32(viewPoint.x);
        archive.WriteInt32(viewPoint.y);
        archive.WriteInt32(symbolSize);
        archive.WriteInt32(shape);
        WriteRect(archive, symbolRect);
        archive.WriteString(label);
        archive.WriteString(name);
        archive.WriteInt32(tourVisits);
        color.Serialize(archive);
        return;
    }
    index = archive.ReadInt32();
    location.x = archive.ReadInt32();
    location.y = archive.ReadInt32();
    viewPoint.x = archive.ReadInt32();
    viewPoint.y = archive.ReadInt32();
    symbolSize = archive.ReadInt32();
    shape = archive.ReadInt32();
    symbolRect = ReadRect(archive);
    label = archive.ReadString();
    name = archive.ReadString();
    tourVisits = archive.ReadInt32();
    // A mark counts the facility's places on the current tour; the tour check reports any
    // inconsistency, but a mark far outside would overflow when the tours are cleared.
    if (tourVisits < 0 || tourVisits > kMaxFacilities)
        archive.Fail("invalid tour mark " + std::to_string(tourVisits) + " of facility " + label);
    color.Serialize(archive);
}

void CTour::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(facilityCount);
        archive.WriteInt32(closed ? 1 : 0);
        WriteRect(archive, boundingRect);
        color.Serialize(archive);
        archive.WriteCount(static_cast<size_t>(facilityCount));
        for (STourLink* link = head; link != nullptr; link = link->next)
            archive.WriteObject(link->node);
        return;
    }
    const int32_t count = archive.ReadInt32();
    const bool isClosed = archive.ReadInt32() != 0;
    const SRect rect = ReadRect(archive);
    color.Serialize(archive);
    const size_t listed = archive.ReadCount(kMinNodeReferenceBytes);
    if (count < 0 || static_cast<size_t>(count) != listed)
        archive.Fail("tour facility count differs from its list");
    Clear(false);
    for (size_t i = 0; i < listed; ++i)
        Append(static_cast<CNode*>(archive.ReadExistingObject("CNode")), false);
    closed = isClosed;
    boundingRect = rect;
}

// ---------------------------------------------------------------- the project

void CRovanDoc::Serialize(CArchive& archive) {
    RegisterProjectClasses(archive);
    if (archive.IsStoring()) {
        docDataVersion = kDocDataVersion;
        COrvDocument::Serialize(archive);
        archive.WriteInt32(GetFacilityCount());
        archive.WriteInt32(currentRun.tourFacilityCount);
        archive.WriteInt32(bandParameter);
        archive.WriteInt32(sweepParameter);
        archive.WriteInt32(chainExchangeParameter);
        archive.WriteInt32(nearestNeighborStart);
        archive.WriteInt32(savingsBase);
        archive.WriteInt32(oneTreeParameter);
        archive.WriteInt32(annealingParameter);
        archive.WriteCount(facilities.size());
        for (const CNode* node : facilities)
            archive.WriteObject(node);
        archive.WriteCount(tours.size());
        for (const CTour* tour : tours)
            archive.WriteObject(tour);
        // The label map is written in facility order, so equal projects give equal files.
        archive.WriteCount(facilities.size());
        for (const CNode* node : facilities) {
            archive.WriteString(node->label);
            archive.WriteObject(labelMap.at(node->label));
        }
        distances.Serialize(archive);
        return;
    }
    COrvDocument::Serialize(archive);
    const int32_t n = archive.ReadInt32();
    if (n < 0 || n > kMaxFacilities)
        archive.Fail("impossible facility count " + std::to_string(n));
    const int32_t tourFacilityCount = archive.ReadInt32();
    if (tourFacilityCount < 0 || tourFacilityCount > n) {
        if (COrvWinApp* app = AfxGetOrvApp())
            app->DisplayErrorMessage(
                Format("Invalid number of routed facilities %d outside valid range [%d, %d]",
                       tourFacilityCount, 0, n));
        throw CUserException();
    }
    if (docDataVersion <= kLastVersionWithNormField) {
        distanceNorm.Set(archive.ReadInt32());
        if (!distanceNorm.IsValid())
            archive.Fail("unknown distance norm " + std::to_string(distanceNorm.Get()));
    }
    bandParameter = archive.ReadInt32();
    sweepParameter = archive.ReadInt32();
    chainExchangeParameter = archive.ReadInt32();
    nearestNeighborStart = archive.ReadInt32();
    savingsBase = archive.ReadInt32();
    oneTreeParameter = archive.ReadInt32();
    annealingParameter = archive.ReadInt32();

    if (archive.ReadCount(kMinNodeReferenceBytes) != static_cast<size_t>(n))
        archive.Fail("facility array count differs from the facility count");
    for (int32_t i = 0; i < n; ++i) {
        facilities.push_back(static_cast<CNode*>(archive.ReadNewObject("CNode").release()));
        if (facilities.back()->index != i)
            archive.Fail("facility " + std::to_string(i) + " carries index " +
                         std::to_string(facilities.back()->index));
    }
    const size_t tourCount = archive.ReadCount(kMinNodeReferenceBytes);
    for (size_t i = 0; i < tourCount; ++i)
        tours.push_back(static_cast<CTour*>(archive.ReadNewObject("CTour").release()));
    if (archive.ReadCount(1 + kMinNodeReferenceBytes) != static_cast<size_t>(n))
        archive.Fail("label map count differs from the facility count");
    for (int32_t i = 0; i < n; ++i) {
        std::string label = archive.ReadString();
        auto* node = static_cast<CNode*>(archive.ReadExistingObject("CNode"));
        if (node->label != label || !labelMap.emplace(std::move(label), node).second)
            archive.Fail("label map entry does not match its facility");
    }
    distances.Serialize(archive);
    if (distances.GetRows() != n || distances.GetColumns() != n)
        archive.Fail("distance matrix size differs from the facility count");
    CheckDistances(*this);
    FindNormDistancesWhenAsked();
    currentRun.tourFacilityCount = tourFacilityCount;
    KeepAlgorithmParametersInRange();
}

void LoadProjectFromBytes(CRovanDoc& project, const std::string& fileName, std::string bytes) {
    CArchive archive(fileName, std::move(bytes));
    project.Serialize(archive);
}

void LoadProjectFromFile(CRovanDoc& project, const std::string& path) {
    std::error_code code;
    if (std::filesystem::exists(path, code) && !std::filesystem::is_regular_file(path, code))
        throw CFileException(path, "not a regular file");
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        throw CFileException(path, std::strerror(errno != 0 ? errno : EIO));
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) != 0)
        throw CFileException(path, std::strerror(errno));
    bool readError = false;
    CArchive archive(
        path,
        [&](char* data, size_t size) {
            const size_t got = std::fread(data, 1, size, file.get());
            readError = readError || std::ferror(file.get()) != 0;
            return got;
        },
        static_cast<uint64_t>(status.st_size));
    try {
        project.Serialize(archive);
    } catch (const CArchiveException&) {
        if (readError)
            throw CFileException(path, std::strerror(errno != 0 ? errno : EIO));
        throw;
    }
}

std::string SaveProjectToBytes(CRovanDoc& project, const std::string& fileName) {
    CArchive archive(fileName);
    project.Serialize(archive);
    return archive.GetBytes();
}

// ---------------------------------------------------------------- open, save, new

namespace {
// The steps every open and every new project end with: the project report to an open
// log and, with a tour, the "Initial Load" row.
void FinishOpening(CRovanDoc& project, bool recordInitialLoad) {
    COrvWinApp* app = AfxGetOrvApp();
    project.UpdateAllViews(nullptr, 0);
    if (app != nullptr && app->HasOutputLogFile()) {
        try {
            project.WriteReport(app->GetOutputLogFileName());
        } catch (const CFileException& error) {
            app->DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
            return;
        }
    }
    if (recordInitialLoad && project.HasTour()) {
        project.currentRun.name = RunName::kInitialLoad;
        project.currentRun.deltaObjective = 0;
        project.currentRun.iterations = 0;
        project.currentRun.count = 0;
        project.currentRun.runTime = 0;
        project.RecordRun();
    }
}

bool OpenProjectFile(CRovanDoc& project, const std::string& path) {
    COrvWinApp* app = AfxGetOrvApp();
    project.SetPathName(path);
    project.SetDataFolder(FolderOf(path));
    try {
        LoadProjectFromFile(project, path);
        project.InitializeParameters(false);
        project.SetModifiedFlag(false);
        if (project.HasTour()) {
            project.UpdateTourLength();
            project.CheckTour();
        }
        return true;
    } catch (const CArchiveException& error) {
        if (app != nullptr)
            app->DisplayErrorMessage(
                Format("Cannot open the project file %s: %s", path.c_str(), error.cause.c_str()));
    } catch (const CFileException& error) {
        if (app != nullptr)
            app->DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
    } catch (const CUserException&) {
    } catch (const std::bad_alloc&) {
        if (app != nullptr)
            app->DisplayErrorMessage("Cannot open the project file " + path +
                                     ": not enough memory");
    }
    project.EmptyAfterFailedLoad();
    return false;
}
} // namespace

bool CRovanDoc::OnOpenDocument(const std::string& path) {
    COrvWinApp* app = AfxGetOrvApp();
    if (app != nullptr) {
        if (app->GetDocument() != nullptr && !app->CloseCurrentDocument())
            return false;
        app->SetDocument(this);
    }
    const std::string extension = LowerExtension(path);
    const bool importing = app != nullptr && app->IsImporting();
    bool opened = false;
    if (!importing && IsTsplibExtension(extension)) {
        opened = ImportTsplibProject(*this, path);
    } else if (!importing && extension != ".dat") {
        opened = OpenProjectFile(*this, path);
    } else {
        if (app != nullptr)
            app->SetImporting(true);
        opened = ImportProject(path);
        if (app != nullptr && !importing)
            app->SetImporting(false);
        if (opened)
            SetModifiedFlag();
    }
    if (!opened)
        return false;
    const bool modified = IsModified();
    FinishOpening(*this, true);
    // The "Initial Load" row marks the project modified; a project just read from its
    // file still equals the file.
    SetModifiedFlag(modified);
    return true;
}

bool CRovanDoc::OnSaveDocument(const std::string& path) {
    COrvWinApp* app = AfxGetOrvApp();
    try {
        CSafeFileWriter writer(path);
        CArchive archive(path,
                         [&writer](const char* data, size_t size) { writer.Write(data, size); });
        Serialize(archive);
        archive.Flush();
        writer.Commit();
    } catch (const CFileException& error) {
        if (app != nullptr)
            app->DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        return false;
    } catch (const CArchiveException& error) {
        if (app != nullptr)
            app->DisplayErrorMessage(
                Format("Cannot save the project file %s: %s", path.c_str(), error.cause.c_str()));
        return false;
    }
    SetPathName(path);
    SetDataFolder(FolderOf(path));
    SetModifiedFlag(false);
    return true;
}

void CRovanDoc::OnNewProjectCreated() {
    InitializeParameters(true);
    SetTitle("New Project");
    if (!mapFileName.empty()) {
        // The background map is drawn by the graph view; here it must at least be readable.
        try {
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> map(
                std::fopen(mapFileName.c_str(), "rb"), &std::fclose);
            if (!map)
                throw CFileException(mapFileName, std::strerror(errno != 0 ? errno : EIO));
        } catch (const CFileException& error) {
            if (COrvWinApp* app = AfxGetOrvApp())
                app->DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
            throw CUserException();
        }
    }
    SetModifiedFlag();
    FinishOpening(*this, false);
}
