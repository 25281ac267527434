#include "runs/CommandTable.h"

#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"

namespace {
int N(const CRovanDoc& p) {
    return p.GetFacilityCount();
}
int K(const CRovanDoc& p) {
    return p.currentRun.tourFacilityCount;
}
bool Idle(const CRovanDoc& p) {
    return !p.IsAlgorithmRunning();
}

bool Never(const CRovanDoc&) {
    return false;
}
bool Running(const CRovanDoc& p) {
    return p.IsAlgorithmRunning();
}
bool IdleRule(const CRovanDoc& p) {
    return Idle(p);
}
bool IdleN0(const CRovanDoc& p) {
    return Idle(p) && N(p) > 0;
}
bool IdleN1(const CRovanDoc& p) {
    return Idle(p) && N(p) > 1;
}
bool IdleTour(const CRovanDoc& p) {
    return Idle(p) && p.HasTour();
}
bool InsertRule(const CRovanDoc& p) {
    return Idle(p) && N(p) > 1 && 1 < K(p) && K(p) < N(p);
}
bool ImproveRule(const CRovanDoc& p) {
    return Idle(p) && p.HasTour() && K(p) >= 4;
}
bool ChainRule(const CRovanDoc& p) {
    // K - 2 rather than L + 2: the chain length read from a project file may be as large
    // as a 32-bit value goes, and adding to it would wrap round.
    return Idle(p) && p.HasTour() && K(p) - 2 > p.chainExchangeParameter;
}
bool PenaltiesRule(const CRovanDoc& p) {
    return Idle(p) && N(p) > 2 && 2 < K(p) && K(p) < N(p);
}
bool MapPointRule(const CRovanDoc& p) {
    const COrvWinApp* app = AfxGetOrvApp();
    return Idle(p) && app != nullptr && app->IsMapPointAvailable() &&
           p.GetDistanceNorm() == kNormNetwork && N(p) > 3;
}

template <void (CRovanDoc::*Method)()> void Call(CRovanDoc& p) {
    (p.*Method)();
}
template <bool (CRovanDoc::*Method)()> void CallAsk(CRovanDoc& p) {
    (p.*Method)();
}

using namespace CommandId;
constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kBuild = "&Algorithms/&Build";
constexpr const char* kInsert = "&Algorithms/&Insert";
constexpr const char* kImprove = "&Algorithms/Improve";
constexpr const char* kBounds = "&Algorithms/&Lower Bounds";
constexpr const char* kOptimal = "&Algorithms/Optimal";
constexpr const char* kAlgorithms = "&Algorithms";
constexpr const char* kExternal = "&Algorithms/External Algorithms";
constexpr const char* kView = "&View";
constexpr const char* kWindow = "&Window";
constexpr const char* kHelp = "&Help";

const char* const kQuadPrompt = "Construct a tour of the four extreme facilities\nQuad";
const char* const kHullPrompt =
    "Construct a tour of the facilities on the convex hull\nConvex Hull";

std::vector<SCommandInfo> BuildTable() {
    return {
        {kNew, kFile, "&New", "Ctrl+N", "Create a new document\nNew", nullptr, nullptr, nullptr},
        {kOpen, kFile, "&Open...", "Ctrl+O", "Open an existing document\nOpen", nullptr, nullptr,
         nullptr},
        {kClose, kFile, "&Close", "", "Close the active document\nClose", nullptr, nullptr,
         nullptr},
        {kSave, kFile, "&Save", "Ctrl+S", "Save the active document\nSave", nullptr, nullptr,
         nullptr},
        {kSaveAs, kFile, "Save &As...", "", "Save the active document with a new name\nSave As",
         nullptr, nullptr, nullptr},
        {kImport, kFile, "&Import...", "Ctrl+I", "Import a project from text data files\nImport",
         nullptr, nullptr, nullptr, true},
        {kExport, kFile, "&Export", "", "Export the current project to text data files\nExport",
         nullptr, nullptr, nullptr},
        {kSend, kFile, "Sen&d...", "",
         "Send the active document through electronic mail\nSend Mail", nullptr, Never, nullptr},
        {kOutputLog, kFile, "Output &Log...", "", "Create a new output log\nOutput Log", nullptr,
         nullptr, nullptr, true},
        {kCloseLog, kFile, "Clo&se Log", "", "Close the current output log\nClose Log", nullptr,
         nullptr, nullptr},
        {kProperties, kFile, "P&roperties", "", "Display the document properties\nProperties",
         nullptr, nullptr, nullptr},
        {kPrint, kFile, "&Print...", "Ctrl+P", "Print the active document\nPrint", nullptr, nullptr,
         nullptr, true},
        {kPrintPreview, kFile, "Print Pre&view", "", "Display full pages\nPrint Preview", nullptr,
         nullptr, nullptr},
        {kPrintSetup, kFile, "P&rint Setup...", "",
         "Change the printer and printing options\nPrint Setup", nullptr, nullptr, nullptr},
        {kRecentFile, kFile, "Recent File", "", "Open this document", nullptr, nullptr, nullptr,
         true},
        {kExit, kFile, "E&xit", "", "Quit the application; prompts to save documents\nExit",
         nullptr, nullptr, nullptr, true},

        {kAddFacility, kEdit, "Add Facility", "", "Add a facility to the project", nullptr,
         IdleRule, Call<&CRovanDoc::OnAddFacility>},
        {kAddRandomFacilities, kEdit, "Add Random Facilities...", "",
         "Add randomly located facilities", nullptr, IdleRule, nullptr},
        {kEditFacility, kEdit, "Edit Facility", "", "Edit the data values of a facility", nullptr,
         IdleN0, Call<&CRovanDoc::OnEditFacility>},
        {kEditFacilityByLabel, kEdit, "Edit Facility by Label...", "",
         "Select a facility by its label for editing its data value", nullptr, IdleN0, nullptr},
        {kSymbolSize, kEdit, "Symbol Size...", "", "Change symbol display size of all facilities",
         nullptr, nullptr, Call<&CRovanDoc::OnSymbolSize>},
        {kDeleteFacility, kEdit, "Delete Facility", "", "Delete a facility from the project",
         nullptr, IdleN0, Call<&CRovanDoc::OnDeleteFacility>},
        {kDeleteFacilityByLabel, kEdit, "Delete Facility by Label...", "",
         "Select a facility by its label for deletion", nullptr, IdleN0, nullptr},
        {kDeleteAllFacilities, kEdit, "Delete All Facilities", "",
         "Delete all facilities from the project", "delete-all-facilities", IdleN0,
         CallAsk<&CRovanDoc::OnDeleteAllFacilities>},
        {kDistance, kEdit, "Distance", "", "Edit distance between a pair of facilities", nullptr,
         IdleN1, Call<&CRovanDoc::OnDistance>, true},
        {kAllDistances, kEdit, "All Distances...", "",
         "Display and edit the two dimensional distance matrix", nullptr, IdleN1, nullptr},
        {kComputeDistances, kEdit, "Compute Distances...", "",
         "Compute all interfacility distances with current norm and distance factor",
         "compute-distances", IdleN1, CallAsk<&CRovanDoc::OnComputeDistances>},
        {kDeleteTour, kEdit, "Delete Tour", "", "Delete the current tour", "delete-tour", IdleTour,
         CallAsk<&CRovanDoc::OnDeleteTour>},
        {kReportLevel, kEdit, "Report Level...", "", "", nullptr, nullptr, nullptr, true},
        {kMaxReplications, kEdit, "Max Replications...", "", "", nullptr, nullptr, nullptr},
        {kSeed, kEdit, "Seed...", "", "", nullptr, nullptr, nullptr},
        {kTimeLimit, kEdit, "Time Limit...", "", "", nullptr, nullptr, nullptr},
        {kTolerance, kEdit, "Tolerance...", "", "", nullptr, nullptr, nullptr},
        {kCopy, kEdit, "&Copy", "Ctrl+C", "Copy the selection and put it on the Clipboard\nCopy",
         nullptr, nullptr, nullptr, true},

        {kQuad, kBuild, "&Quad", "Ctrl+Alt+Q", kQuadPrompt, "quad", IdleN1,
         Call<&CRovanDoc::OnQuad>},
        {kConvexHull, kBuild, "Convex &Hull", "Ctrl+Alt+H", kHullPrompt, "convex-hull", IdleN1,
         Call<&CRovanDoc::OnConvexHull>},
        {kRandom, kBuild, "&Random", "Ctrl+Alt+R",
         "Construct a tour with randomly sequenced facilities\nRandom", "random", IdleN1,
         Call<&CRovanDoc::OnRandom>, true},
        {kNearestNeighbor, kBuild, "&Nearest Neighbor", "Ctrl+Alt+N",
         "Construct a tour by appending the nearest unvisited facility\nNearest Neighbor",
         "nearest-neighbor", IdleN1, Call<&CRovanDoc::OnNearestNeighbor>},
        {kBand, kBuild, "&Band", "Ctrl+Alt+B",
         "Construct a tour by appending facilities in sequence of parallel horizontal bands\nBand",
         "band", IdleN1, Call<&CRovanDoc::OnBand>},
        {kSpacefillingCurve, kBuild, "Spacefilling &Curve", "Ctrl+Alt+C",
         "Construct a tour by appending facilities in sequence of a Sierpinski spacefilling "
         "curve\nSpacefilling Curve",
         "spacefilling-curve", IdleN1, Call<&CRovanDoc::OnSpacefillingCurve>},
        {kSweep, kBuild, "&Sweep", "Ctrl+Alt+S",
         "Construct a tour by appending facilities in sequence of intersection with a rotating "
         "line\nSweep",
         "sweep", IdleN1, Call<&CRovanDoc::OnSweep>},
        {kSavings, kBuild, "Sa&vings (Serial)", "Ctrl+Alt+V",
         "Construct a tour by appending facility with largest shortcut savings\nSavings", "savings",
         IdleN1, Call<&CRovanDoc::OnSavings>},
        {kManual, kBuild, "Manual", "Ctrl+Alt+M", "Construct a tour manually\nManual", nullptr,
         IdleN1, Call<&CRovanDoc::OnManualBuild>, true},

        {kNearestInsertion, kInsert, "Nearest Insertion", "",
         "Insert remaining free facilities next to closest tour facility", "nearest-insertion",
         InsertRule, Call<&CRovanDoc::OnNearestInsertion>},
        {kFarthestInsertion, kInsert, "&Farthest Insertion", "",
         "Insert remaining free facilities on their best link by decreasing penalty",
         "farthest-insertion", InsertRule, Call<&CRovanDoc::OnFarthestInsertion>},
        {kCheapestInsertion, kInsert, "&Cheapest Insertion", "",
         "Insert the remaining free facilities on their best link by increasing penalty",
         "cheapest-insertion", InsertRule, Call<&CRovanDoc::OnCheapestInsertion>},
        {kPriciestInsertion, kInsert, "Priciest Insertion", "",
         "Insert the remaining free facilities on their best link by decreasing insertion penalty",
         "priciest-insertion", InsertRule, Call<&CRovanDoc::OnPriciestInsertion>},
        {kMinimumRatioInsertion, kInsert, "Minimum Ratio Insertion", "",
         "Insert remaining free facilities on best link by increasing penalty to link length ratio",
         "minimum-ratio-insertion", InsertRule, Call<&CRovanDoc::OnMinimumRatioInsertion>},
        {kOptimalInsertion, kInsert, "Optimal Insertion", "",
         "Insert the free facilities that have zero insertion penalty", nullptr, Never, nullptr},

        {kTwoExchange, kImprove, "2-Opt Exchange", "Ctrl+Alt+2",
         "Improve the tour with steepest descent two exchanges\n2-Opt", "two-exchange", ImproveRule,
         Call<&CRovanDoc::OnTwoExchange>},
        {kChainExchange, kImprove, "Chain-Opt Exchange", "Ctrl+Alt+O",
         "Improve the tour by steepest descent Or exchanges\nChain-Opt", "chain-exchange",
         ChainRule, Call<&CRovanDoc::OnChainExchange>},
        {kThreeExchange, kImprove, "3-Opt Exchange", "Ctrl+Alt+3",
         "Improve the tour by steepest descent three exchanges\n3-Opt", "three-exchange",
         ImproveRule, Call<&CRovanDoc::OnThreeExchange>},
        {kAnnealingExchange, kImprove, "Annea&ling Exchange", "Ctrl+Alt+L",
         "Improve tour by simulated annealing with three exchanges\nAnnealing",
         "annealing-exchange", ImproveRule, Call<&CRovanDoc::OnAnnealingExchange>},

        {kQuad, kBounds, "&Quad", "Ctrl+Alt+Q", kQuadPrompt, nullptr, IdleN1,
         Call<&CRovanDoc::OnQuad>},
        {kConvexHull, kBounds, "Convex &Hull", "Ctrl+Alt+H", kHullPrompt, nullptr, IdleN1,
         Call<&CRovanDoc::OnConvexHull>},
        {kOneTree, kBounds, "1-Tree", "Ctrl+Alt+1",
         "Compute a lower bound based on the 1-tree relaxation\n1-Tree", "one-tree", IdleN1,
         Call<&CRovanDoc::OnOneTree>},

        {kAssignmentBranchAndBound, kOptimal, "Assignment Branch-and-Bound", "",
         "Find the optimal tour with assignment based branch-and-bound", nullptr, Never, nullptr},
        {kTransformedBranchAndBound, kOptimal, "Transformed Branch-and-Bound", "",
         "Find the optimal tour with transformed assignment branch-and-bound", nullptr, Never,
         nullptr},
        {kAtspMip, kOptimal, "ATSP using MIP Solver", "",
         "Create ATSP problem and solve with MIP solver", "atsp-mip", IdleN1,
         Call<&CRovanDoc::OnAtspMip>},

        {kAllAlgorithms, kAlgorithms, "All Algorithms", "Ctrl+Alt+A",
         "Execute all combination of algorithms in sequence\nAll Algorithms", "all-algorithms",
         IdleRule, Call<&CRovanDoc::OnAllAlgorithms>},
        {kSelect, kAlgorithms, "&Select...", "Ctrl+Alt+T",
         "Select an algorithm and set algorithm parameters\nSelect Algorithm", nullptr, IdleN1,
         nullptr},
        {kEvaluate, kAlgorithms, "&Evaluate", "Ctrl+Alt+E", "Evaluate the current tour\nEvaluate",
         "evaluate", IdleTour, Call<&CRovanDoc::OnEvaluate>, true},
        {kDisplaySavings, kAlgorithms, "Display Savings", "",
         "Display the two-dimensional savings matrix of shortcuts with respect to the specified "
         "base point",
         nullptr, nullptr, nullptr},
        {kDisplayInsertionPenalties, kAlgorithms, "Display Insertion Penalties", "",
         "Display the insertion penalties of the free nodes on the tour edges", nullptr,
         PenaltiesRule, nullptr},

        {kWriteTsp, kExternal, "Write TSP Formulation (tsp format)", "",
         "Write a TSP formulation to a text file in the tsp format", nullptr, IdleN1, nullptr},
        {kWriteLp, kExternal, "Write TSP Formulation (lp format)", "",
         "Write a TSP formulation to a text file in the lp format", nullptr, IdleN1, nullptr},
        {kReadConcorde, kExternal, "Read Concorde TSP Solution", "",
         "Read the solution created by Concorde from a text file", nullptr, IdleN1, nullptr},
        {kReadTspsol, kExternal, "Read tspsol TSP Solution", "",
         "Read the solution created by tspsol from a text file", nullptr, IdleN1, nullptr},
        {kMapPointTour, kExternal, "MapPoint Tour", "",
         "Generate a tour with the MapPoint application", "mappoint-tour", MapPointRule,
         Call<&CRovanDoc::OnMapPointTour>},

        {kFacilityLabels, kView, "Facility &Labels", "Ctrl+Shift+L",
         "Hide or display facility labels\nLabels", nullptr, nullptr, nullptr},
        {kLinkDistances, kView, "Link &Distances", "Ctrl+Shift+D",
         "Hide or display link distances\nLink Distances", nullptr, nullptr, nullptr},
        {kGrid, kView, "&Grid", "Ctrl+Shift+G", "Hide or display grid\nGrid", nullptr, nullptr,
         nullptr},
        {kMap, kView, "&Map", "Ctrl+Shift+M", "Toggle display of the background map\nMap", nullptr,
         nullptr, nullptr},
        {kLabelSize, kView, "Label &Size...", "", "Change the size of the facility labels", nullptr,
         nullptr, nullptr, true},
        {kGridSize, kView, "Grid Size...", "", "Change the distance between grid lines", nullptr,
         nullptr, nullptr},
        {kMapStyle, kView, "Map Style...", "", "Change the way the background map is drawn",
         nullptr, nullptr, nullptr},
        {kZoom, kView, "&Zoom", "Ctrl+Shift+Z", "Zoom in on a rectangular region\nZoom", nullptr,
         nullptr, nullptr, true},
        {kZoomPrevious, kView, "Zoom &Previous", "Ctrl+Shift+P",
         "Display the previous zoom region\nZoom Previous", nullptr, nullptr, nullptr},
        {kZoomOriginal, kView, "Zoom &Original", "Ctrl+Shift+O",
         "Display the original view without any zoom\nZoom Original", nullptr, nullptr, nullptr},
        {kRedraw, kView, "&Redraw", "Ctrl+R", "Redraw the current view\nRedraw", nullptr, nullptr,
         nullptr, true},

        {kNewNotesWindow, kWindow, "&New Notes Window", "", "", nullptr, nullptr, nullptr},
        {kNewTourWindow, kWindow, "New To&ur Window", "", "Open another tour window", nullptr,
         nullptr, nullptr},
        {kNewStatisticsWindow, kWindow, "New Stat&istics Window", "",
         "Open another algorithm statistics window", nullptr, nullptr, nullptr},
        {kCascade, kWindow, "&Cascade", "", "Arrange windows so they overlap\nCascade Windows",
         nullptr, nullptr, nullptr, true},
        {kTileVertically, kWindow, "Tile &Vertically", "Ctrl+Shift+V",
         "Arrange windows side by side as non-overlapping tiles\nTile Vertically", nullptr, nullptr,
         nullptr},
        {kTileHorizontally, kWindow, "Tile &Horizontally", "Ctrl+Shift+H",
         "Arrange windows one above the other as non-overlapping tiles\nTile Horizontally", nullptr,
         nullptr, nullptr},
        {kArrangeIcons, kWindow, "&Arrange Icons", "",
         "Arrange icons at the bottom of the window\nArrange Icons", nullptr, nullptr, nullptr},
        {kToolbar, kWindow, "&Toolbar", "", "Show or hide the toolbar\nToggle ToolBar", nullptr,
         nullptr, nullptr, true},
        {kStatusBar, kWindow, "&Status Bar", "", "Show or hide the status bar\nToggle StatusBar",
         nullptr, nullptr, nullptr},
        {kHelpTopics, kHelp, "&Help Topics", "Ctrl+H", "List Help topics\nHelp Topics", nullptr,
         nullptr, nullptr},
        {kContextHelp, kHelp, "Context-sensitive Help", "",
         "Display help for clicked on buttons, menus and windows\nHelp", nullptr, nullptr, nullptr},
        {kAbout, kHelp, "&About Rovan...", "Ctrl+A",
         "Display program information, version number and copyright\nAbout", nullptr, nullptr,
         nullptr, true},

        {kEditFacilityPopup, "", "Edit", "", "Edit this facility", nullptr, nullptr, nullptr},
        {kDeleteFacilityPopup, "", "Delete", "", "Delete this facility", nullptr, nullptr, nullptr},
        {kEditLinkPopup, "", "Edit", "", "Edit the distance of this link", nullptr, nullptr,
         nullptr},
        {kEdges, "", "&Edges", "Ctrl+Shift+E", "", nullptr, nullptr, nullptr},
        {kReportLevelDatabase, "", "Report Level Database", "",
         "Set the level of reporting to database\nReport Level Database", nullptr, nullptr,
         nullptr},
        {kReportLevelSummary, "", "Report Level Summary", "",
         "Set the level of reporting to summary\nReport Level Summary", nullptr, nullptr, nullptr},
        {kReportLevelStandard, "", "Report Level Standard", "",
         "Set the level of reporting to standard\nReport Level Standard", nullptr, nullptr,
         nullptr},
        {kReportLevelDetailed, "", "Report Level Detailed", "",
         "Set the level of reporting to detailed\nReport Level Detailed", nullptr, nullptr,
         nullptr},
        {kReportLevelDebug, "", "Report Level Debug", "",
         "Set the level of reporting to debugging\nReport Level Debug", nullptr, nullptr, nullptr},
        {kAbort, "", "Abort", "", "Abort the current algorithm\nAbort", nullptr, Running,
         Call<&CRovanDoc::OnAbort>},
    };
}
} // namespace

const std::vector<SCommandInfo>& GetCommandTable() {
    static const std::vector<SCommandInfo> table = BuildTable();
    return table;
}

const SCommandInfo* FindCommand(int id) {
    for (const SCommandInfo& command : GetCommandTable())
        if (command.id == id)
            return &command;
    return nullptr;
}

const SCommandInfo* FindCommandByCliName(const std::string& name) {
    for (const SCommandInfo& command : GetCommandTable())
        if (command.cliName != nullptr && name == command.cliName)
            return &command;
    return nullptr;
}

bool IsCommandEnabled(const SCommandInfo& command, const CRovanDoc& project) {
    return command.enabled == nullptr || command.enabled(project);
}
