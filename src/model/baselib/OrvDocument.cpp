/*
 * Holds the state that a document shares with its algorithms and views: world and distance
 * settings, run parameters, edit flags and observers. SetWorld stores the projection and the
 * limits together with the view limits derived from them, and the coordinate conversions use that
 * same projection. CheckAlgorithmContinuation and PauseAlgorithm end a run by throwing
 * CUserException, so code that calls them must be ready to unwind. Clear resets the project
 * settings but leaves the run parameters as they are.
 */
#include "model/baselib/OrvDocument.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Clock.h"
#include "model/baselib/OrvWinApp.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Random.h"

#include <algorithm>
#include <filesystem>

const char* CDistanceNorm::GetName() const {
    switch (value) {
    case kNormGreatCircle: return "Great Circle";
    case kNormRectilinear: return "Rectilinear";
    case kNormEuclidean: return "Euclidean";
    case kNormChebyshev: return "Chebyshev";
    case kNormNetwork: return "Network";
    default: return "Unknown";
    }
}

COrvDocument::COrvDocument() {
    InitializeBaseParameters();
    COrvDocument::Clear();
}

COrvDocument::~COrvDocument() = default;

COrvWinApp& COrvDocument::Host() const {
    return host != nullptr ? *host : SilentHost();
}

void COrvDocument::InitializeBaseParameters() {
    maxIterationsParam.Initialize(20, 1, 32767, 20, "Maximum Replications", 147182);
    reportLevelParam.Initialize(CReportLevel::kStandard);
    seedParam.Initialize(12345);
    timeLimitParam.Initialize(30.0, 1.0, 360000.0, 120.0, "Time Limit", 147183);
    toleranceParam.Initialize(0.001, 0.0, 9.0, 0.001, "Tolerance", 147184);
}

void COrvDocument::Clear() {
    // A new project is planar with the world 0..1000 in both directions.
    SetWorld(kProjectionPlanar, CLonLatRect(0, 0, 1000, 1000));
    distanceNorm.Set(kNormEuclidean);
    distanceFactor = 1.0;
    worldRadius = kDefaultWorldRadius;
    mapFileName.clear();
    backgroundMap.reset();
    ClearEditModes();
    selectedObject = nullptr;
}

// Adding an observer twice has no effect, so it is notified once per update. The list holds plain
// pointers, so an observer must be removed before it is destroyed.
void COrvDocument::AddObserver(IDocumentObserver* observer) {
    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void COrvDocument::RemoveObserver(IDocumentObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void COrvDocument::UpdateAllViews(IDocumentObserver* sender, EViewHint hint, CObject* object) {
    // A view may close itself while it handles the notification.
    const std::vector<IDocumentObserver*> listeners = observers;
    // The loop runs over the copy, but each observer is looked up in the live list again, so one
    // removed by an earlier handler is skipped. One added meanwhile waits for the next update.
    for (IDocumentObserver* observer : listeners)
        if (observer != sender &&
            std::find(observers.begin(), observers.end(), observer) != observers.end())
            observer->OnUpdate(sender, hint, object);
}

bool COrvDocument::SetSeed(long seed) {
    // A rejected seed returns here, before the random generator is touched.
    if (!seedParam.Set(seed))
        return false;
    SetRandomSeed(seedParam.Get());
    return true;
}

void COrvDocument::SetWorld(int projectionType, const CLonLatRect& limits) {
    mapProjectionType = projectionType;
    worldLimits = limits;
    logicalViewLimits = ViewLimitsFromWorld(projectionType, limits);
}

SPoint COrvDocument::WorldToView(const CLonLatPoint& point) const {
    return ProjectToView(mapProjectionType, point);
}

CLonLatPoint COrvDocument::ViewToWorld(const SPoint& point) const {
    return ProjectToWorld(mapProjectionType, point);
}

int32_t COrvDocument::GetMaxCoord() const {
    const SRect& v = logicalViewLimits;
    // Negated in 64 bits, because the smallest 32-bit value has no positive counterpart; its
    // magnitude of 2147483648 is then capped at 2147483647.
    auto magnitude = [](int32_t value) { return value < 0 ? -static_cast<int64_t>(value) : value; };
    return static_cast<int32_t>(std::min<int64_t>(
        2147483647, std::max({magnitude(v.left), magnitude(v.top), magnitude(v.right),
                              magnitude(v.bottom)})));
}

void COrvDocument::CheckAlgorithmContinuation() {
    COrvWinApp& app = Host();
    // Pending events are handled first, so that an abort they request is seen by the check that
    // follows.
    app.ProcessPendingEvents();
    if (!algorithmRunning || app.IsAlgorithmAborting())
        throw CUserException();
    if (GetClockSeconds() > stopTime) {
        // The run is over: its reports go before the message says why.
        app.CloseAllProgressReports();
        app.DisplayErrorMessage(Format(kTimeLimitReachedFormat, GetTimeLimit()));
        throw CUserException();
    }
}

void COrvDocument::PauseAlgorithm() {
    COrvWinApp& app = Host();
    app.PauseAlgorithm();
    // Checked again, since the run may have been aborted during the pause.
    if (!algorithmRunning || app.IsAlgorithmAborting())
        throw CUserException();
}

void COrvDocument::ClearEditModes() {
    isAdding = isEditing = isDeleting = isFindingNode = false;
    isFindingLink = isFindingLinkFrom = isFindingLinkTo = false;
    linkFromObject = linkToObject = nullptr;
}

std::string COrvDocument::ExpandDataFileName(const std::string& name) const {
    const std::filesystem::path path(name);
    // Only a relative name is joined to the data folder; an empty name stays empty instead of
    // turning into the folder itself.
    if (name.empty() || path.is_absolute() || dataFolder.empty())
        return name;
    return (std::filesystem::path(dataFolder) / path).string();
}

std::string COrvDocument::GetBaseDataFileName(const std::string& path) {
    std::filesystem::path result(path);
    // Strips just the last extension: "runs/a.b.txt" becomes "runs/a.b".
    result.replace_extension();
    return result.string();
}
