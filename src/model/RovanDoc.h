// CRovanDoc: the project. It owns the facilities, the tours (element 0 is the current
// tour), the label map, the distance matrix, the record of the run under way and the
// table of finished runs, and the algorithm parameters. Every project command arrives
// here; the model defines the project's own operations, src/runs the commands that run
// algorithms or read and write files (over the functions of the folders below it).
#pragma once

#include "model/AlgoStat.h"
#include "model/Node.h"
#include "model/RunContext.h"
#include "model/Tour.h"
#include "model/baselib/DoubleMatrix.h"
#include "model/baselib/OrvDocument.h"
#include "model/baselib/OrvWinApp.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IRoutePlanner;

// The most facilities a project may hold: the distance matrix of 32767 facilities
// already takes 8 GiB.
constexpr int kMaxFacilities = 32767;

// What a run that is stopped puts back: deep copies of the tours, one mark per facility
// (1 when on a tour) and the current tour's recorded length and facility count.
struct STourState {
    std::vector<std::unique_ptr<CTour>> tours;
    std::vector<long> marks;
    double distance = 0;
    int32_t tourFacilityCount = 0;
};

// What the facility dialog stores into a facility.
struct SFacilityValues {
    std::string name;
    std::string label;
    CLonLatPoint location;
    CPRGB color;
    int shape = 0;
    long symbolSize = 1;
};

// How RunAlgorithm brackets a run beyond its name and reports.
struct SRunOptions {
    bool announce = true;
    bool logHeader = true;
    std::function<void()> beforeName = {};
};

class CChangeJournal;

class CRovanDoc : public COrvDocument, public IFacilityHost {
public:
    CRovanDoc();
    // A project whose messages, questions and reports go to host.
    explicit CRovanDoc(COrvWinApp& host);
    ~CRovanDoc() override;
    const char* GetRuntimeClassName() const override { return "CRovanDoc"; }

    // --- lifecycle
    void Clear() override;
    void DeleteContents() override;
    void InitializeParameters(bool newProject);
    // Puts every algorithm parameter that lies outside its range back to its default: a
    // start or base facility that was deleted, or a value read from a damaged file.
    void KeepAlgorithmParametersInRange();

    // --- facilities and tours
    int GetFacilityCount() const { return static_cast<int>(facilities.size()); }
    // Takes ownership; gives the facility its index and, when its label is empty, the
    // label index + 1. With computeDistances the matrix grows and the new facility's
    // distances are computed.
    void AddFacility(CNode* facility, bool computeDistances);
    void DeleteFacility(CNode* facility);
    void DeleteAllFacilities();
    void DeleteAllTours();
    // The project owns its tours. Adding one lists it last and lends it back: the pointer
    // stays valid while the tour is listed (until it is removed, taken or all are deleted).
    CTour* AddTour(std::unique_ptr<CTour> tour);
    CTour* AddNewTour() { return AddTour(std::make_unique<CTour>()); }
    // Takes the tour off the list without touching its marks and hands it back; null when
    // it is not listed (the project deleted it meanwhile).
    std::unique_ptr<CTour> TakeTour(const CTour* tour);
    void RemoveTour(int index, bool unmark);
    bool HasTour() const { return !tours.empty(); }
    CTour* GetCurrentTour() const { return tours.empty() ? nullptr : tours.front().get(); }
    // Deep copies of all tours and one mark per facility (1 when on a tour).
    void SaveTourState(std::vector<std::unique_ptr<CTour>>& copy, std::vector<long>& marks) const;
    void RestoreTourState(const std::vector<std::unique_ptr<CTour>>& copy,
                          const std::vector<long>& marks);
    // The same, with the length and count of the current tour kept in currentRun; the
    // restore takes the saved tours over and leaves state empty.
    void SaveTourState(STourState& state) const;
    void RestoreTourState(STourState&& state);
    long FindFacilityIndex(const std::string& label) const;
    CNode* FindFacility(const std::string& label) const;

    // --- the host its facilities move and check their values in
    const CLonLatRect& FacilityLimits() const override { return GetWorldLimits(); }
    SPoint FacilityViewPoint(const CLonLatPoint& point) const override {
        return WorldToView(point);
    }
    const CNode* FacilityLabelled(const std::string& label) const override {
        return FindFacility(label);
    }
    void FacilityMoving(const CNode& facility, const CLonLatPoint& point) override;
    void ShowFacilityError(const std::string& message) const override;
    bool SetManualBuild(bool flag) { return isBuildingManually = flag; }
    bool SetDistance(int i, int j, double value);
    void UpdateTourLength();

    // --- distances
    void ComputeAllDistances();
    void ComputeFacilityDistances(CNode* facility);
    // The distance between two facilities with the current norm and factor; raises
    // CUserException for an unknown norm.
    double ComputeDistance(const CNode& a, const CNode& b) const;
    // The route planner of the network norm and the service tour: the host's, or the one
    // that refuses every request (CRoutePlannerError, which the project shows through its
    // host).
    IRoutePlanner& GetRoutePlanner() const;
    // True while every distance is what ComputeAllDistances gives with a planar norm over
    // the facilities' locations and the current factor, the view points being those of the
    // locations: no entry edited or read from a file, no facility moved, no other norm or
    // factor since. Bounds that hold only for such metric, symmetric distances (the savings
    // triangle, the quad and hull perimeters) are recorded only then.
    bool HasPlanarNormDistances() const;
    // True when the matrix holds exactly what ComputeAllDistances gives with the norm and
    // factor (the network norm, whose routes only the service knows, never).
    bool DistancesFollowNorm(int norm, double factor) const;
    // Every change of the matrix or of a location that does not recompute the distances.
    void ForgetNormDistances();
    // For a project read from its file, which does not say: the matrix itself tells,
    // compared with the norm when a bound first asks (so that opening costs nothing more).
    void FindNormDistancesWhenAsked();
    // Fills d (count x count) with what the norm and factor give over the first count
    // facilities, as ComputeAllDistances does (the planar and great circle norms).
    void FillNormDistances(CDoubleMatrix& d, int count, int norm, double factor) const;

    // --- the change journal (model/ChangeJournal.h) that undo and redo work from; none
    // unless a front end attaches one
    CChangeJournal* GetChangeJournal() const { return journal; }

    // --- the run bracket shared by every algorithm command
    // Runs body between run start and run end: the body builds or changes the tours and
    // returns the run's result, which the bracket takes into currentRun before it finishes
    // the run (FinishRun). A run that does not get there is stopped as RunStoppable says,
    // and puts back the tours it found.
    // options.announce false writes no "Executing" message (a few commands do not);
    // options.logHeader false writes no header to the output log (the exact solver and the
    // solution readers); options.beforeName, when given, runs once the stop time is set and
    // before the run is named (a check that may stop the run before it is announced).
    void RunAlgorithm(const char* name, const std::vector<EProgressReport>& reports,
                      const std::function<SRunResult(CRunContext&)>& body,
                      const SRunOptions& options = {});
    // One step of the manual build (a click), which keeps the build's run open: a step that
    // is stopped as RunStoppable says ends the build (StopManualBuild) and puts back the
    // tours from before it, unless the abort already did or the finished tour was recorded.
    void RunManualBuildStep(const std::function<void(CRunContext&)>& step);
    // How a stopped run ends: it counts as aborted, the tours, marks, length and count from
    // before it come back (taken from before) and every view redraws everything.
    void PutBackTours(STourState& before);
    // Run finish: run time, close the run's reports, RecordRun.
    void FinishRun();
    // The result's fields into currentRun (those it leaves empty stay).
    void TakeRunResult(const SRunResult& result);
    double GetRunStartSeconds() const { return runStartSeconds; }
    void RecordRun();
    void CheckTour();
    // Appends text to the output log when it is open (raises CFileException on failure).
    void WriteToLog(const std::string& text) const;
    // The log header of the run named currentRun.name, at report level 3 or more with the
    // log open.
    void WriteLogHeader() const;
    bool IsLogging() const;
    // True at report level 3 or more.
    bool IsReporting() const { return GetReportLevel() >= CReportLevel::kStandard; }
    bool IsDebugReporting() const { return GetReportLevel() >= CReportLevel::kDebug; }
    void RefreshReport(EProgressReport kind) const;

    // --- commands of the run record (src/model)
    void OnEvaluate();
    void OnAbort();

    // --- editing commands (src/model/EditCommands.cpp)
    // Adds count random facilities drawn with the seed (the add-random dialog's values).
    void AddRandomFacilities(long count, long seed);
    // Ask, then delete (the Edit menu commands); false when the user said No.
    bool OnDeleteAllFacilities();
    bool OnDeleteTour();
    // Symbol Size: edits the facility size parameter, then applies it.
    void OnSymbolSize();
    void ApplySymbolSize(long size);
    // The edit-distance operation's store: both directions.
    void StoreEditedDistance(int i, int j, double value);
    // The distance grid's store on Ok: each entry in its one direction (row i, column j).
    struct SDistanceEntry {
        int i, j;
        double value;
    };
    void StoreGridDistances(const std::vector<SDistanceEntry>& entries);
    // Compute Distances after its dialog: asks, then computes; false on No.
    bool OnComputeDistances();
    // A norm chosen in the distance norm dialog: computes without asking.
    void ChangeDistanceNorm(int norm, double factor);
    // The edit modes the Edit menu sets for the graph view and dialogs.
    void OnAddFacility();
    void OnEditFacility();
    void OnDeleteFacility();
    // Distance: the graph view picks a link's two facilities, from the first one on.
    void OnDistance();
    // A facility the user made (a click in adding mode, the facility dialog's OK): takes
    // ownership, computes its distances, marks the project modified and tells the views.
    void AddNewFacility(CNode* facility);
    // A facility dragged to a new place; outside the world limits it is refused with its
    // message (CUserException) and stays. The distances stay as they are.
    void MoveFacility(CNode& facility, const CLonLatPoint& point);
    // The facility dialog's OK on a facility of the project: name, label (and the label
    // map), colour, shape, size and location. A location outside the world limits is
    // refused with its message (CUserException) before anything changes.
    void ChangeFacility(CNode& facility, const SFacilityValues& values);

    // --- project files and text data: the commands (src/runs) over the functions of src/data
    // Opens a project file, or imports a text data set (".dat" or while importing), as
    // the open steps of a project describe; false after a message when it fails.
    bool OnOpenDocument(const std::string& path);
    // Saves the project file safely (a temporary file renamed over the old one).
    bool OnSaveDocument(const std::string& path);
    // The steps after the New Project wizard said OK.
    void OnNewProjectCreated();
    // Export: parameter, facility and distance files beside the parameter file.
    bool ExportProject(const std::string& parameterFileName);
    void WriteReport(const std::string& fileName);
    // Empties the project after an open or import failed, names and path included.
    void EmptyAfterFailedLoad();

    // --- construction (src/runs over src/construct)
    void OnNearestNeighbor();
    void OnSweep();
    void OnSavings();
    void OnRandom();
    void OnSpacefillingCurve();
    void OnBand();
    void OnQuad();
    void OnConvexHull();

    // --- manual build, selection and the all-algorithms run (src/runs)
    void OnManualBuild();
    // The manual build's steps, called by the graph view on clicks; the view sets the
    // report facilities first (reportFields[0] the first facility, reportFacilityA the
    // last, reportFacilityB the one before it).
    void StartManualTour();
    void AppendManualFacility();
    void RemoveLastManualFacility();
    void FinishManualTour();
    // Ends the build; with putBack (and the build not yet ended) the tours from before
    // it come back.
    void StopManualBuild(bool putBack);
    void OnAllAlgorithms();

    // --- insertion (src/runs over src/insert)
    void OnNearestInsertion();
    void OnFarthestInsertion();
    void OnCheapestInsertion();
    void OnPriciestInsertion();
    void OnMinimumRatioInsertion();

    // --- improvement (src/runs over src/improve)
    void OnTwoExchange();
    void OnThreeExchange();
    void OnChainExchange();
    void OnAnnealingExchange();
    void OnNeighbourExchange();
    void OnLinKernighan();
    void OnOptimalInsertion();

    // --- bounds and exact solution (src/runs over src/bounds)
    void OnOneTree();
    void OnAtspMip();

    // --- outside solvers and services (src/runs over src/external)
    void OnMapPointTour();

    // --- data
    std::string pointsFileName;
    std::string distanceFileName;
    std::vector<CNode*> facilities;
    std::vector<std::unique_ptr<CTour>> tours; // element 0 is the current tour
    std::unordered_map<std::string, CNode*> labelMap;
    CDoubleMatrix distances;
    CAlgoStat currentRun;
    std::vector<std::unique_ptr<CAlgoStat>> algoStats;
    CNode* reportFacilityA = nullptr;
    CNode* reportFacilityB = nullptr;
    std::array<CNode*, 4> reportFields{};
    // The algorithm parameters: defaults and ranges in model/AlgorithmParameters.cpp.
    int32_t sweepParameter = 0;
    int32_t chainExchangeParameter = 0;
    int32_t nearestNeighborStart = 0;
    int32_t savingsBase = 0;
    int32_t oneTreeParameter = 0;
    int32_t annealingParameter = 0;
    int32_t bandParameter = 0;
    int32_t annealingTestedExchanges = 0;
    int32_t annealingExecutedExchanges = 0;
    int32_t annealingReductionFactor = 0;
    int32_t annealingStartTemperature = 0;
    int32_t neighbourCandidates = 0;
    int32_t linKernighanKicks = 0;
    int32_t linKernighanDepth = 0;
    int32_t linKernighanCandidates = 0;
    int32_t linKernighanSeed = 0;
    bool isBuildingManually = false;

private:
    // Runs body, which a user exception, running out of memory, a file error or an
    // internal error may stop. Then the progress reports close, stop(putBack) ends the run
    // (putBack is false only when the output log failed after the run recorded its row),
    // the failure's message is shown, and the failure passes on: as CUserException for the
    // first three, unchanged for an internal error.
    void RunStoppable(const std::function<void()>& body,
                      const std::function<void(bool putBack)>& stop);

    friend class CChangeJournal;
    CChangeJournal* journal = nullptr;

    // Clears every pointer the project keeps to the facility, which is about to be deleted:
    // the selected and link objects of the views and the progress-report facilities.
    void ForgetFacility(const CNode* node);
    // The algorithm parameters' values of a new or cleared project.
    void ResetAlgorithmParameters();
    void ResetReportValues();
    void DeleteToursKeepingMarks();
    void SetMarks(const std::vector<long>& marks);
    void WriteRunRecordToLog() const;
    void WriteDistancesToLog() const;
    // Road distances from each facility position of sources to each of destinations
    // through the host's route planner, with its progress window; routes is the window's
    // range. Ends with CUserException after the planner's message, or on Abort, keeping
    // every distance already stored.
    void ComputeNetworkDistances(const std::vector<int>& sources, const std::vector<int>& destinations,
                                 long routes);
    // The distances are the current norm's, with the current factor.
    void NoteNormDistances();
    bool ViewPointsFollowLocations() const;

    double runStartSeconds = 0;
    std::vector<EProgressReport> runReports;
    // Whether the whole matrix is what the norm and factor give; while known is false
    // (a project just read) HasPlanarNormDistances finds out once from the matrix.
    struct SNormDistances {
        bool valid = true;
        bool known = true;
        int norm = kNormEuclidean;
        double factor = 1.0;
    };
    mutable SNormDistances normDistances;
    // The tours from before a manual build, put back when the build stops.
    STourState toursBeforeManualBuild;
};

// Raised by a command whose algorithm this build does not have yet.
class CNotBuiltException : public std::runtime_error {
public:
    explicit CNotBuiltException(const std::string& command)
        : std::runtime_error("the command " + command + " is not built yet") {}
};
