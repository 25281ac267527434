// The project file: archive bodies of the base document, the project, facilities, tours,
// colours and the distance matrix; open, save and the steps after a new project.
#include "data/ProjectFile.h"

#include "data/DataKeys.h"
#include "data/TextExport.h"
#include "data/TextImport.h"
#include "model/baselib/SafeFile.h"
#include "data/TextLines.h"
#include "data/FacilityTable.h"
#include "data/TsplibImport.h"
#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "maps/GeoMap.h"
#include "model/ArchiveForms.h"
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
// Both ends count as valid, so the allowed range is symmetrical about zero.
bool IsWorldCoordinate(int32_t value) {
    return value >= -kMaxWorldCoordinate && value <= kMaxWorldCoordinate;
}

// Refuses a matrix with an entry the text readers refuse: negative, infinite or not a
// number. The diagonal may hold an edited value, as the file may have stored one.
void CheckDistances(const CRovanDoc& project) {
    // Indexes the matrix by facility position, so it may run only after the matrix is known to be
    // n by n.
    const int n = project.GetFacilityCount();
    for (int i = 0; i < n; ++i) {
        const double* row = project.distances[i];
        for (int j = 0; j < n; ++j) {
            // NaN fails both comparisons and an infinity fails one of them, so this single test
            // catches every refused value; DBL_MAX itself passes.
            if (row[j] >= 0 && row[j] <= DBL_MAX)
                continue;
            project.Host().DisplayErrorMessage(
                FormatInvalidDistance(FormatShortest(row[j]), 0.0, DBL_MAX,
                                      project.facilities[static_cast<size_t>(i)]->label,
                                      project.facilities[static_cast<size_t>(j)]->label));
            // Carries no text, because the message naming the row's and the column's facility has
            // already been shown.
            throw CUserException();
        }
    }
}

// Tells the archive how to create each class it meets by name and which schema number goes with
// it. SerializeProject calls this first in both directions, before the first object is written or
// read.
void RegisterProjectClasses(CArchive& archive) {
    archive.RegisterClass("CNode", [] { return std::make_unique<CNode>(); });
    archive.RegisterClass("CTour", [] { return std::make_unique<CTour>(); });
    archive.SetClassSchema("CNode", kNodeSchema);
    archive.SetClassSchema("CTour", kTourSchema);
}
} // namespace

// ---------------------------------------------------------------- the base part

void SerializeBaseDocument(COrvDocument& document, CArchive& archive) {
    // The order and width of these writes are the file format. The reading half below must take
    // the fields in the same order, so a field added here needs its matching read and a version
    // test for older files.
    if (archive.IsStoring()) {
        archive.WriteUInt32(document.docDataVersion);
        archive.WriteString(document.GetTitle());
        archive.WriteString(document.mapFileName);
        archive.WriteInt32(document.mapProjectionType);
        archive.WriteInt32(document.worldLimits.west);
        archive.WriteInt32(document.worldLimits.south);
        archive.WriteInt32(document.worldLimits.east);
        archive.WriteInt32(document.worldLimits.north);
        archive.WriteDouble(document.worldRadius);
        // The norm is written here without a version test, which fits because SerializeProject
        // sets the current data version before it stores the base part.
        archive.WriteInt32(document.distanceNorm.Get());
        archive.WriteDouble(document.distanceFactor);
        archive.WriteInt32(static_cast<int32_t>(document.maxIterationsParam.Get()));
        archive.WriteInt32(document.reportLevelParam.Get());
        archive.WriteUInt32(document.seedParam.Get());
        archive.WriteDouble(document.timeLimitParam.Get());
        archive.WriteDouble(document.toleranceParam.Get());
        archive.WriteInt32(static_cast<int32_t>(document.facilitySizeParam.Get()));
        archive.WriteInt32(static_cast<int32_t>(document.labelSizeParam.Get()));
        archive.WriteInt32(static_cast<int32_t>(document.gridSizeParam.Get()));
        archive.WriteInt32(document.routeObjective);
        // No count is stored: the length of roadPreferences is itself part of the format, and
        // changing it would shift everything that follows.
        for (double preference : document.roadPreferences)
            archive.WriteDouble(preference);
        return;
    }
    // Read first, because the version decides where the norm is found, here and later in
    // SerializeProject.
    document.docDataVersion = archive.ReadUInt32();
    if (document.docDataVersion < kOldestDataVersion)
        archive.Fail(CArchive::kBadSchema);
    document.SetTitle(archive.ReadString());
    document.mapFileName = archive.ReadString();
    // The projection and limits go into locals and are checked before SetWorld, so the document
    // does not take on an impossible world.
    const int32_t projection = archive.ReadInt32();
    CLonLatRect limits;
    limits.west = archive.ReadInt32();
    limits.south = archive.ReadInt32();
    limits.east = archive.ReadInt32();
    limits.north = archive.ReadInt32();
    if (projection < kProjectionPlanar || projection > kProjectionMercator)
        archive.Fail("unknown map projection " + std::to_string(projection));
    // Limits may be equal, giving a world of no width or height, but not reversed: west 10 with
    // east 10 passes, west 11 with east 10 fails.
    if (!IsWorldCoordinate(limits.west) || !IsWorldCoordinate(limits.east) ||
        !IsWorldCoordinate(limits.south) || !IsWorldCoordinate(limits.north) ||
        limits.west > limits.east || limits.south > limits.north)
        archive.Fail("invalid world limits");
    document.SetWorld(projection, limits);
    document.worldRadius = archive.ReadDouble();
    // Written as "not greater than zero" so that NaN is refused too; a plain "<= 0" would let it
    // through to the next test.
    if (!(document.worldRadius > 0) || !std::isfinite(document.worldRadius))
        archive.Fail("invalid world radius");
    // Version 20007 and later hold the norm at this point. For 20006 and earlier nothing is read
    // here, and SerializeProject reads it after the facility counts.
    if (document.docDataVersion > kLastVersionWithNormField) {
        document.distanceNorm.Set(archive.ReadInt32());
        if (!document.distanceNorm.IsValid())
            archive.Fail("unknown distance norm " + std::to_string(document.distanceNorm.Get()));
    }
    document.distanceFactor = archive.ReadDouble();
    if (!(document.distanceFactor > 0) || !std::isfinite(document.distanceFactor))
        archive.Fail("invalid distance factor");
    // Values outside a parameter's range keep the parameter's initial value.
    document.InitializeBaseParameters();
    // These values are set after InitializeBaseParameters, so they are judged against freshly set
    // ranges and are not overwritten by the initial values.
    document.maxIterationsParam.Set(archive.ReadInt32());
    document.reportLevelParam.Set(archive.ReadInt32());
    document.SetSeed(static_cast<long>(archive.ReadUInt32()));
    document.timeLimitParam.Set(archive.ReadDouble());
    document.toleranceParam.Set(archive.ReadDouble());
    const SRect& v = document.logicalViewLimits;
    // The shorter side of the view scales the three drawing sizes. The sides are widened to long
    // before subtracting.
    const long s =
        std::min(static_cast<long>(v.right) - v.left, static_cast<long>(v.bottom) - v.top);
    // The ranges must be set up before the stored sizes are applied below. With a shorter side of
    // 8000, the facility size gets 80 with limits 1 and 500, the label size 200 with 1 and 1600,
    // and the grid size 400 with 1 and 4000.
    document.facilitySizeParam.Initialize(s / 100, 1, s / 16, s / 100, "Facility Size", 147190);
    document.labelSizeParam.Initialize(s / 40, 1, s / 5, s / 40, "Label Size", 147189);
    document.gridSizeParam.Initialize(s / 20, 1, s / 2, s / 20, "Grid Size", 147188);
    document.facilitySizeParam.Set(archive.ReadInt32());
    document.labelSizeParam.Set(archive.ReadInt32());
    document.gridSizeParam.Set(archive.ReadInt32());
    document.routeObjective = archive.ReadInt32();
    for (double& preference : document.roadPreferences)
        preference = archive.ReadDouble();
}

// ---------------------------------------------------------------- the project

void SerializeProject(CRovanDoc& project, CArchive& archive) {
    RegisterProjectClasses(archive);
    if (archive.IsStoring()) {
        // Saving changes the project: a project read from an older file takes the current version,
        // so the norm goes into the base part and no second norm field is written below.
        project.docDataVersion = kDocDataVersion;
        SerializeBaseDocument(project, archive);
        archive.WriteInt32(project.GetFacilityCount());
        archive.WriteInt32(project.currentRun.tourFacilityCount);
        archive.WriteInt32(project.bandParameter);
        archive.WriteInt32(project.sweepParameter);
        archive.WriteInt32(project.chainExchangeParameter);
        archive.WriteInt32(project.nearestNeighborStart);
        archive.WriteInt32(project.savingsBase);
        archive.WriteInt32(project.oneTreeParameter);
        archive.WriteInt32(project.annealingParameter);
        // Facilities go first because the label map further down refers back to them, and the
        // reader expects those nodes to exist by then.
        archive.WriteCount(project.facilities.size());
        for (const CNode* node : project.facilities)
            archive.WriteObject(node);
        archive.WriteCount(project.tours.size());
        for (const auto& tour : project.tours)
            archive.WriteObject(tour.get());
        // The label map is written in facility order, so equal projects give equal files.
        archive.WriteCount(project.facilities.size());
        for (const CNode* node : project.facilities) {
            archive.WriteString(node->label);
            // The lookup with at() relies on every facility's label being a key of the label map;
            // a missing one raises std::out_of_range.
            archive.WriteObject(project.labelMap.at(node->label));
        }
        project.distances.Serialize(archive);
        return;
    }
    // Must come first: it sets docDataVersion, which the norm test below depends on.
    SerializeBaseDocument(project, archive);
    const int32_t n = archive.ReadInt32();
    // Checked before the count drives any loop or comparison; zero facilities is a valid project.
    if (n < 0 || n > kMaxFacilities)
        archive.Fail("impossible facility count " + std::to_string(n));
    // Kept in a local and stored in currentRun only after all later checks have passed. With 50
    // facilities, 0 and 50 are accepted and 51 is refused.
    const int32_t tourFacilityCount = archive.ReadInt32();
    if (tourFacilityCount < 0 || tourFacilityCount > n) {
        project.Host().DisplayErrorMessage(
            Format("Invalid number of routed facilities %d outside valid range [%d, %d]",
                   tourFacilityCount, 0, n));
        throw CUserException();
    }
    // The counterpart of the version test in SerializeBaseDocument: exactly one of the two reads
    // the norm, this one for version 20006 and the other for 20007.
    if (project.docDataVersion <= kLastVersionWithNormField) {
        project.distanceNorm.Set(archive.ReadInt32());
        if (!project.distanceNorm.IsValid())
            archive.Fail("unknown distance norm " + std::to_string(project.distanceNorm.Get()));
    }
    // Taken as stored, without a check here; KeepAlgorithmParametersInRange deals with them at the
    // end, when the facilities and the routed count are in place.
    project.bandParameter = archive.ReadInt32();
    project.sweepParameter = archive.ReadInt32();
    project.chainExchangeParameter = archive.ReadInt32();
    project.nearestNeighborStart = archive.ReadInt32();
    project.savingsBase = archive.ReadInt32();
    project.oneTreeParameter = archive.ReadInt32();
    project.annealingParameter = archive.ReadInt32();

    // The file repeats the facility count before the array, and the two must agree.
    if (archive.ReadCount(kMinNodeReferenceBytes) != static_cast<size_t>(n))
        archive.Fail("facility array count differs from the facility count");
    for (int32_t i = 0; i < n; ++i) {
        // The list holds plain pointers, so release() hands the node over. It is added before its
        // index is tested, so a refused node is already in the project when the load is abandoned.
        project.facilities.push_back(static_cast<CNode*>(archive.ReadNewObject("CNode").release()));
        // Each index must equal the node's position, since the same number selects its row and
        // column in the distance matrix.
        if (project.facilities.back()->index != i)
            archive.Fail("facility " + std::to_string(i) + " carries index " +
                         std::to_string(project.facilities.back()->index));
    }
    const size_t tourCount = archive.ReadCount(kMinNodeReferenceBytes);
    for (size_t i = 0; i < tourCount; ++i)
        project.tours.push_back(
            std::unique_ptr<CTour>(static_cast<CTour*>(archive.ReadNewObject("CTour").release())));
    if (archive.ReadCount(1 + kMinNodeReferenceBytes) != static_cast<size_t>(n))
        archive.Fail("label map count differs from the facility count");
    for (int32_t i = 0; i < n; ++i) {
        std::string label = archive.ReadString();
        // Only a node already read is accepted here, so the map points at the project's own nodes
        // and makes no copies.
        auto* node = static_cast<CNode*>(archive.ReadExistingObject("CNode"));
        // The label is compared before it is moved into the map. A duplicate label makes emplace
        // report false, so two entries with the same label fail as well.
        if (node->label != label || !project.labelMap.emplace(std::move(label), node).second)
            archive.Fail("label map entry does not match its facility");
    }
    project.distances.Serialize(archive);
    // Must precede CheckDistances, which would otherwise read outside a smaller matrix.
    if (project.distances.GetRows() != n || project.distances.GetColumns() != n)
        archive.Fail("distance matrix size differs from the facility count");
    CheckDistances(project);
    project.FindNormDistancesWhenAsked();
    project.currentRun.tourFacilityCount = tourFacilityCount;
    project.KeepAlgorithmParametersInRange();
}

void LoadProjectFromFile(CRovanDoc& project, const std::string& path) {
    std::error_code code;
    // A folder or a pipe is refused before it is opened. A missing path passes this test, so that
    // fopen fails and supplies the system's own reason.
    if (std::filesystem::exists(path, code) && !std::filesystem::is_regular_file(path, code))
        throw CFileException(path, "not a regular file");
    // Cleared so that a failure that sets no errno is reported as EIO and not with a stale cause.
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        throw CFileException(path, std::strerror(errno != 0 ? errno : EIO));
    struct stat status {};
    if (::fstat(::fileno(file.get()), &status) != 0)
        throw CFileException(path, std::strerror(errno));
    // To the archive a failed read looks like a file that ends early. This flag, once set, stays
    // set and lets the handler below tell the two apart.
    bool readError = false;
    // Declared after the file it reads through, so it is destroyed before the file is closed.
    CArchive archive(
        path,
        [&](char* data, size_t size) {
            const size_t got = std::fread(data, 1, size, file.get());
            readError = readError || std::ferror(file.get()) != 0;
            return got;
        },
        static_cast<uint64_t>(status.st_size));
    try {
        SerializeProject(project, archive);
    } catch (const CArchiveException&) {
        // A disk error is reported as a file error and not as a corrupt project. A CUserException
        // passes by untouched.
        if (readError)
            throw CFileException(path, std::strerror(errno != 0 ? errno : EIO));
        throw;
    }
}

std::string SaveProjectToBytes(CRovanDoc& project, const std::string& fileName) {
    // Given no write function, this archive collects its bytes in memory.
    CArchive archive(fileName);
    SerializeProject(project, archive);
    return archive.GetBytes();
}

// ---------------------------------------------------------------- open, save, new

namespace {
// The steps every open and every new project end with: the project report to an open
// log and, with a tour, the "Initial Load" row.
void FinishOpening(CRovanDoc& project, bool recordInitialLoad) {
    COrvWinApp& app = project.Host();
    project.UpdateAllViews(nullptr, EViewHint::kEverything);
    if (app.HasOutputLogFile()) {
        try {
            WriteProjectReport(project, app.GetOutputLogFileName());
        } catch (const CFileException& error) {
            app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
            // A log that cannot be written ends the steps here, so the "Initial Load" row is not
            // recorded either.
            return;
        }
    }
    if (recordInitialLoad && project.HasTour()) {
        // The row describes the tour as loaded, so the fields an algorithm run would fill are
        // reset before RecordRun.
        project.currentRun.name = RunName::kInitialLoad;
        project.currentRun.deltaObjective = 0;
        project.currentRun.iterations = 0;
        project.currentRun.count = 0;
        project.currentRun.runTime = 0;
        project.RecordRun();
    }
}

bool OpenProjectFile(CRovanDoc& project, const std::string& path) {
    COrvWinApp& app = project.Host();
    project.SetPathName(path);
    project.SetDataFolder(FolderOf(path));
    try {
        LoadProjectFromFile(project, path);
        project.InitializeParameters(false);
        // A map that has gone or cannot be read is said, and the project opens without it.
        ReimportBackgroundMap(project);
        // Cleared after the load and the map import, so that changes they mark do not count as
        // edits.
        project.SetModifiedFlag(false);
        if (project.HasTour()) {
            project.UpdateTourLength();
            project.CheckTour();
        }
        return true;
    } catch (const CArchiveException& error) {
        app.DisplayErrorMessage(
            Format("Cannot open the project file %s: %s", path.c_str(), error.cause.c_str()));
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
    } catch (const CUserException&) {
    } catch (const std::bad_alloc&) {
        app.DisplayErrorMessage("Cannot open the project file " + path + ": not enough memory");
    }
    // Every handled failure arrives here with a project that may be half filled. CUserException
    // adds no message above because its thrower has shown one.
    project.EmptyAfterFailedLoad();
    return false;
}
} // namespace

bool OpenDocument(CRovanDoc& project, const std::string& path) {
    COrvWinApp& app = project.Host();
    // When the current document is not closed, the command ends before anything has changed.
    if (app.GetDocument() != nullptr && !app.CloseCurrentDocument())
        return false;
    app.SetDocument(&project);
    const std::string extension = LowerExtension(path);
    // If an import is already under way, the extension is ignored and every path goes to
    // ImportDataSet. Otherwise ".dat" is imported, TSPLIB and facility table extensions have their
    // own readers, and anything else is opened as a project file.
    const bool importing = app.IsImporting();
    bool opened = false;
    if (!importing && IsTsplibExtension(extension)) {
        opened = ImportTsplibProject(project, path);
    } else if (!importing && IsFacilityTableExtension(extension)) {
        opened = OpenFacilityTableAsProject(project, path);
    } else if (!importing && extension != ".dat") {
        opened = OpenProjectFile(project, path);
    } else {
        app.SetImporting(true);
        opened = ImportDataSet(project, path);
        // Switched off only if it was off on entry, so a surrounding import keeps its state.
        if (!importing)
            app.SetImporting(false);
        // Imported data has no project file that matches it yet, so it counts as modified.
        if (opened)
            project.SetModifiedFlag();
    }
    if (!opened)
        return false;
    const bool modified = project.IsModified();
    FinishOpening(project, true);
    // The "Initial Load" row marks the project modified; a project just read from its
    // file still equals the file.
    project.SetModifiedFlag(modified);
    return true;
}

bool SaveDocument(CRovanDoc& project, const std::string& path) {
    COrvWinApp& app = project.Host();
    try {
        // Declared before the archive, whose write function refers to it. If anything below
        // throws, its destructor removes the temporary file.
        CSafeFileWriter writer(path);
        CArchive archive(path,
                         [&writer](const char* data, size_t size) { writer.Write(data, size); });
        SerializeProject(project, archive);
        // Must come before Commit, or bytes still held by the archive would be missing from the
        // file that replaces the old one.
        archive.Flush();
        writer.Commit();
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        return false;
    } catch (const CArchiveException& error) {
        app.DisplayErrorMessage(
            Format("Cannot save the project file %s: %s", path.c_str(), error.cause.c_str()));
        return false;
    }
    // Reached only after the commit, so a failed save keeps the former path, data folder and
    // modified flag.
    project.SetPathName(path);
    project.SetDataFolder(FolderOf(path));
    project.SetModifiedFlag(false);
    return true;
}

void FinishNewProject(CRovanDoc& project) {
    project.InitializeParameters(true);
    project.SetTitle("New Project");
    // A map that cannot be read ends the command (after its message).
    ImportBackgroundMap(project);
    project.SetModifiedFlag();
    // No "Initial Load" row is asked for, as nothing was loaded.
    FinishOpening(project, false);
}
