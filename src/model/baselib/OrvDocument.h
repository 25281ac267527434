// COrvDocument: the base document of the in-house library. It holds the generic
// parameters (time limit, tolerance, replications, seed, report level, display sizes),
// the distance norm and factor, the world limits and projection, the edit modes, the run
// flags, the modified flag and the list of views (observers) it notifies.
#pragma once

#include "framework/Object.h"
#include "model/baselib/DistanceNorm.h"
#include "model/baselib/LonLat.h"
#include "model/baselib/Parameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COrvDocument;
class COrvWinApp;
class CGeoMap; // the background map, read by the map layer (src/maps)

// What a document asks of its views. The numbers are the ones the views have always
// been sent; the fixed underlying type keeps them.
enum class EViewHint : int {
    kEverything = 0,            // every view shows the document anew
    kNotes = 1,                 // the notes view rebuilds
    kStatisticsRow = 2,         // the statistics view appends the newest row
    kRepaintGraph = 3,          // graph views repaint the rectangle of the CNode or CTour
                                // passed, or the whole view when none is
    kEraseAndRepaintGraph = -3, // as kRepaintGraph, erasing the background under it first
    kPaintPending = 4,          // graph views paint what earlier hints invalidated, at once
};

// What a view implements to hear of document changes.
class IDocumentObserver {
public:
    virtual ~IDocumentObserver() = default;
    virtual void OnUpdate(IDocumentObserver* sender, EViewHint hint, CObject* object) = 0;
};

constexpr uint32_t kDocDataVersion = 20013;
constexpr double kDefaultWorldRadius = 6371.0; // kilometres, the mean radius of the earth

class COrvDocument : public CObject {
public:
    COrvDocument();
    ~COrvDocument() override;
    COrvDocument(const COrvDocument&) = delete;
    COrvDocument& operator=(const COrvDocument&) = delete;

    // --- lifecycle
    // Resets the base members to a new, empty project's values.
    virtual void Clear();
    // Empties the document (the framework's step before reuse or close).
    virtual void DeleteContents() {}
    virtual bool IsModified() const { return modified; }
    virtual void SetModifiedFlag(bool flag = true) { modified = flag; }
    const std::string& GetTitle() const { return title; }
    void SetTitle(const std::string& newTitle) { title = newTitle; }
    const std::string& GetPathName() const { return pathName; }
    void SetPathName(const std::string& path) { pathName = path; }
    uint32_t GetDocDataVersion() const { return docDataVersion; }

    // --- the front end that hosts the document: messages, questions, reports, the pause.
    // Never null: a document whose creator gave it no host uses a silent host that shows
    // nothing and answers No. The host must outlive the document (or be replaced first).
    COrvWinApp& Host() const;
    void SetHost(COrvWinApp& newHost) { host = &newHost; }

    // --- views
    void AddObserver(IDocumentObserver* observer);
    void RemoveObserver(IDocumentObserver* observer);
    void UpdateAllViews(IDocumentObserver* sender, EViewHint hint = EViewHint::kEverything,
                        CObject* object = nullptr);
    // Paints at once what the graph views have pending; invalidates nothing more, so a
    // step of an algorithm repaints only the rectangles its hints named.
    void RedrawAllGraphicalViews() { UpdateAllViews(nullptr, EViewHint::kPaintPending, nullptr); }

    // --- parameters
    double GetTimeLimit() const { return timeLimitParam.Get(); }
    double GetTolerance() const { return toleranceParam.Get(); }
    long GetMaxIterations() const { return maxIterationsParam.Get(); }
    uint32_t GetSeed() const { return seedParam.Get(); }
    // Stores the seed and restarts the random generator with it.
    bool SetSeed(long seed);
    int GetReportLevel() const { return reportLevelParam.Get(); }
    bool SetReportLevel(int level) { return reportLevelParam.Set(level); }
    long GetDefaultVertexSize() const { return facilitySizeParam.Get(); }

    // --- norm, world and projection
    int GetDistanceNorm() const { return distanceNorm.Get(); }
    void SetDistanceNorm(int norm) { distanceNorm.Set(norm); }
    const char* GetDistanceNormName() const { return distanceNorm.GetName(); }
    double GetDistanceFactor() const { return distanceFactor; }
    void SetDistanceFactor(double factor) { distanceFactor = factor; }
    const CLonLatRect& GetWorldLimits() const { return worldLimits; }
    // Sets the world limits and the projection together and derives the view limits.
    void SetWorld(int projectionType, const CLonLatRect& limits);
    double GetWorldRadius() const { return worldRadius; }
    int GetMapProjectionType() const { return mapProjectionType; }
    const SRect& GetLogicalViewLimits() const { return logicalViewLimits; }
    SPoint WorldToView(const CLonLatPoint& point) const;
    CLonLatPoint ViewToWorld(const SPoint& point) const;
    // The largest view coordinate magnitude this document produces.
    int32_t GetMaxCoord() const;

    // --- algorithm runs
    void SetIsAlgorithmRunning(bool flag) { algorithmRunning = flag; }
    bool IsAlgorithmRunning() const { return algorithmRunning; }
    void SetStopTime(double seconds) { stopTime = seconds; }
    double GetStopTime() const { return stopTime; }
    void EnableAbortAlgorithm() { abortEnabled = true; }
    void DisableAbortAlgorithm() { abortEnabled = false; }
    bool IsAbortEnabled() const { return abortEnabled; }
    // Lets the host process pending input, then returns while the run may go on. Raises
    // CUserException when the run was aborted or its stop time has passed (after a
    // message that says so).
    void CheckAlgorithmContinuation();
    // The debug level's pause: waits for the user, then checks as above.
    void PauseAlgorithm();

    // --- edit modes, set by the editing commands and cleared by the views and dialogs
    void SetIsAdding(bool flag) { isAdding = flag; }
    bool IsAdding() const { return isAdding; }
    void SetIsEditing(bool flag) { isEditing = flag; }
    bool IsEditing() const { return isEditing; }
    void SetIsDeleting(bool flag) { isDeleting = flag; }
    bool IsDeleting() const { return isDeleting; }
    void SetIsFindingNode(bool flag) { isFindingNode = flag; }
    bool IsFindingNode() const { return isFindingNode; }
    void SetIsFindingLink(bool flag) { isFindingLink = flag; }
    bool IsFindingLink() const { return isFindingLink; }
    void SetIsFindingLinkFromObject(bool flag) { isFindingLinkFrom = flag; }
    bool IsFindingLinkFromObject() const { return isFindingLinkFrom; }
    void SetIsFindingLinkToObject(bool flag) { isFindingLinkTo = flag; }
    bool IsFindingLinkToObject() const { return isFindingLinkTo; }
    void ClearEditModes();
    CObject* linkFromObject = nullptr;
    CObject* linkToObject = nullptr;
    CObject* selectedObject = nullptr;

    // --- data file names: relative names in a data set are relative to its folder
    void SetDataFolder(const std::string& folder) { dataFolder = folder; }
    const std::string& GetDataFolder() const { return dataFolder; }
    std::string ExpandDataFileName(const std::string& name) const;
    // The path without its extension ("/a/b/case.dat" -> "/a/b/case").
    static std::string GetBaseDataFileName(const std::string& path);

    // --- base members the project reads and writes directly
    uint32_t docDataVersion = kDocDataVersion;
    std::string mapFileName;
    // The map imported from mapFileName; null while the project has none. Shared, so that
    // a view may keep drawing the map it holds while a new one is read.
    std::shared_ptr<const CGeoMap> backgroundMap;
    const CGeoMap* GetMap() const { return backgroundMap.get(); }
    CLongParameter maxIterationsParam;
    CLongParameter labelSizeParam;
    CLongParameter gridSizeParam;
    CLongParameter facilitySizeParam;
    CReportLevel reportLevelParam;
    CSeed seedParam;
    CDoubleParameter timeLimitParam;
    CDoubleParameter toleranceParam;
    CDistanceNorm distanceNorm;
    double worldRadius = kDefaultWorldRadius;
    double distanceFactor = 1.0;
    CLonLatRect worldLimits;
    SRect logicalViewLimits;
    int mapProjectionType = 0;
    // Route preferences of the network norm: the route objective and the preferences of
    // four road types.
    int32_t routeObjective = 0;
    std::array<double, 4> roadPreferences{0.5, 0.5, 0.5, 0.5};

    // The base parameters' initial values (shared by construction, new projects and the
    // readers of src/data).
    void InitializeBaseParameters();

private:
    // The document is written and read by the project file's functions (src/data), not by
    // the archive's object mechanism: hidden, so that a call cannot silently write nothing.
    using CObject::Serialize;
    std::vector<IDocumentObserver*> observers;
    COrvWinApp* host = nullptr;
    std::string title;
    std::string pathName;
    std::string dataFolder;
    bool modified = false;
    bool algorithmRunning = false;
    bool abortEnabled = false;
    double stopTime = 0;
    bool isAdding = false, isEditing = false, isDeleting = false, isFindingNode = false;
    bool isFindingLink = false, isFindingLinkFrom = false, isFindingLinkTo = false;
};
