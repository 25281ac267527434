// The command registry: one row per command with its id, menu place, text, shortcut,
// status-bar prompt, batch name, enabling rule, the flags the desktop adds to that rule,
// its toolbar place, where it needs no dialog its body, and for a run its run name and the
// progress reports the run bracket opens. The desktop's menus, toolbar and enabling,
// rovan-cli's --run and --list-commands, the all-algorithms run, the run bodies (through
// RunCommand) and the invariant suites all iterate it: adding a command means one row here
// and one run body.
#pragma once

#include "model/RovanDoc.h"

#include <functional>
#include <string>
#include <vector>

// What the front ends add to a command's enabling rule.
enum ECommandFlag : unsigned {
    // Listed on the menu bar shown while no project window is open, and usable there.
    kShownWithoutProject = 1u << 0,
    // Usable while no project window is open (toolbar, shortcut), though not on that menu.
    kUsableWithoutProject = 1u << 1,
    // Replaces, closes or saves the project or changes its parameters: a running algorithm
    // works on the project, so the command waits until it has finished.
    kBlockedWhileRunning = 1u << 2,
    // Acts on the active graph view.
    kNeedsGraphView = 1u << 3,
};

// One row of the command registry. Rows are written with named fields; what a row leaves
// out is empty, null or zero.
struct SCommandInfo {
    int id = 0;
    // Menu path of the entry, levels separated by "/" ("&Algorithms/&Build"); empty for
    // commands reached only from pop-up menus and the toolbar.
    const char* menu = "";
    const char* text = "";
    const char* shortcut = "";
    // The status-bar prompt; after a line feed, the tool tip.
    const char* prompt = "";
    // A separator stands before this entry in its menu.
    bool separatorBefore = false;
    // The batch front end's name for the command, or null.
    const char* cliName = nullptr;
    // Null: always enabled while a project is open.
    bool (*enabled)(const CRovanDoc& project) = nullptr;
    // Why the rule is false now, for messages, or null (the rule says nothing more).
    const char* (*whyDisabled)(const CRovanDoc& project) = nullptr;
    // ECommandFlag bits.
    unsigned flags = 0;
    // Place on the toolbar, left to right, or 0 when not there; a new tens digit starts a
    // new group of buttons, set apart by a gap.
    int toolBarPlace = 0;
    // The action when it needs no dialog, or null.
    void (*run)(CRovanDoc& project) = nullptr;
    // The name the command's run records in the statistics table (RunName::...), or null
    // for a command that records no run.
    const char* runName = nullptr;
    // The progress reports the run bracket opens for the run; none for a run whose body
    // opens and closes its reports itself (savings, the exchanges, the one-tree bound).
    std::vector<EProgressReport> reports = {};
};

// clang-format off
namespace CommandId {
enum : int {
    kNew = 57600, kOpen = 57601, kClose = 57602, kSave = 57603, kSaveAs = 57604,
    kImport = 30002, kExport = 30003, kSend = 57612, kOutputLog = 30001, kCloseLog = 30005,
    kProperties = 30004, kPrint = 57607, kPrintPreview = 57609, kPrintSetup = 57606,
    kRecentFile = 57616, kExit = 57665,
    kAddFacility = 552, kAddRandomFacilities = 544, kEditFacility = 545,
    kEditFacilityByLabel = 547, kSymbolSize = 553, kDeleteFacility = 548,
    kDeleteFacilityByLabel = 549, kDeleteAllFacilities = 550, kDistance = 576,
    kAllDistances = 578, kComputeDistances = 577, kDeleteTour = 551,
    kReportLevel = 30009, kMaxReplications = 30011, kSeed = 30010, kTimeLimit = 30012,
    kTolerance = 30013, kCopy = 57634, kUndo = 57643, kRedo = 57644, kRoutePlanning = 30091,
    kQuad = 524, kConvexHull = 525, kRandom = 519, kNearestNeighbor = 517, kBand = 523,
    kSpacefillingCurve = 522, kSweep = 518, kSavings = 520, kManual = 526,
    kNearestInsertion = 530, kFarthestInsertion = 539, kCheapestInsertion = 527,
    kPriciestInsertion = 541, kMinimumRatioInsertion = 531, kOptimalInsertion = 532,
    kTwoExchange = 535, kChainExchange = 537, kThreeExchange = 536, kAnnealingExchange = 538,
    kNeighbourExchange = 589, kLinKernighan = 590,
    kOneTree = 529, kAssignmentBranchAndBound = 533, kTransformedBranchAndBound = 534,
    kAtspMip = 582, kBranchAndCut = 595, kAllAlgorithms = 542, kSelect = 516, kEvaluate = 30064,
    kDisplaySavings = 521, kDisplayInsertionPenalties = 585, kWriteTsp = 556, kWriteLp = 580,
    kReadConcorde = 587, kReadTspsol = 588, kMapPointTour = 584,
    kFacilityLabels = 30032, kLinkDistances = 30033, kGrid = 30034, kMap = 30044,
    kLabelSize = 30035, kGridSize = 30036, kMapStyle = 30045, kZoom = 30037,
    kZoomPrevious = 30038, kZoomOriginal = 30039, kRedraw = 30040,
    kNewNotesWindow = 30084, kNewTourWindow = 30081, kNewStatisticsWindow = 30080,
    kCascade = 57650, kTileVertically = 57652, kTileHorizontally = 57651,
    kArrangeIcons = 57649, kToolbar = 59392, kStatusBar = 59393, kHelpTopics = 57667,
    kContextHelp = 57669, kAbout = 57664,
    kEditFacilityPopup = 512, kDeleteFacilityPopup = 513, kEditLinkPopup = 514, kEdges = 30041,
    kReportLevelDatabase = 30016, kReportLevelSummary = 30017, kReportLevelStandard = 30018,
    kReportLevelDetailed = 30019, kReportLevelDebug = 30020, kAbort = 30065,
    kDistanceNorm = 30090,
    kReadTsplibTour = 30150, kImportCsv = 30151, kImportGeoJson = 30152,
    kWriteTsplibTour = 30153, kExportCsv = 30154, kExportStatisticsCsv = 30155,
    kExportGeoJson = 30156, kNewChartWindow = 30157,
};
}
// clang-format on

// Every command in menu order, then the pop-up and toolbar commands.
const std::vector<SCommandInfo>& GetCommandTable();
// The first entry with the id, or null.
const SCommandInfo* FindCommand(int id);
// The entry with the batch name, or null.
const SCommandInfo* FindCommandByCliName(const std::string& name);
// The first entry with the id; an invalid-argument error for an id not in the table.
const SCommandInfo& GetCommand(int id);
bool IsCommandEnabled(const SCommandInfo& command, const CRovanDoc& project);
// The run bracket (CRovanDoc::RunAlgorithm) under the run name and with the reports of the
// command's row.
void RunCommand(CRovanDoc& project, int id, const std::function<SRunResult(CRunContext&)>& body,
                const SRunOptions& options = {});
// Whether the first entry with the id has the flag; false for an id not in the table.
bool HasCommandFlag(int id, ECommandFlag flag);
