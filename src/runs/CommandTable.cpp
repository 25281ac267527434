/*
 * Holds the program's commands as one table of rows and answers questions about them: which row
 * has an id or a cliName, whether it is enabled for a project, and why not. Small rule functions
 * test the state of the project, and the rows point at them. BuildTable lists the rows,
 * WithRuleReasons adds the reason function that belongs to a row's rule, and GetCommandTable keeps
 * the result for the life of the program. The lookups read that table, and RunCommand takes from
 * it the run name and reports that it passes to the project.
 */
#include "runs/CommandTable.h"

#include "framework/Exceptions.h"
#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"
#include "runs/ExactRuns.h"

namespace {
// The size of the whole project. The rules compare K with it to tell a partial tour from a
// complete one.
int N(const CRovanDoc& p) {
    return p.GetFacilityCount();
}
// This count comes from the current run record, while WholeTourRule reads the count of the tour
// object itself. ImproveRule and ChainRule ask HasTour beside it.
int K(const CRovanDoc& p) {
    return p.currentRun.tourFacilityCount;
}
// The rules that need a quiet project start from this test, so a running algorithm disables their
// commands whatever the counts say. WhyRuleFails relies on that and looks for a running algorithm
// before anything else.
bool Idle(const CRovanDoc& p) {
    return !p.IsAlgorithmRunning();
}

// The reverse of the other rules: the Abort row uses it, as there is something to abort only
// during a run. It has no entry in kRuleReasons, so that row ends up without a reason function.
bool Running(const CRovanDoc& p) {
    return p.IsAlgorithmRunning();
}
// Tests the same as Idle, but this is the function that rows and kRuleReasons name. Rows are
// matched by function address, so a row that named Idle itself would find no entry and get no
// reason.
bool IdleRule(const CRovanDoc& p) {
    return Idle(p);
}
// One facility is enough here, as for editing or deleting one. In an empty project the rule fails
// and WhyRuleFails answers that there are no facilities.
bool IdleN0(const CRovanDoc& p) {
    return Idle(p) && N(p) > 0;
}
// A link needs two facilities, so the constructions, the 1-tree bound, the exact solvers and the
// distance commands share this rule. All Algorithms does not: its row uses IdleRule, and its own
// body shows a message when there are fewer than two.
bool IdleN1(const CRovanDoc& p) {
    return Idle(p) && N(p) > 1;
}
// Asks only that a tour exists, partial or complete. Deleting or evaluating it needs no least
// number of facilities.
bool IdleTour(const CRovanDoc& p) {
    return Idle(p) && p.HasTour();
}
// Holds for a partial tour: at least two facilities are on it, so there is a link to insert into,
// and at least one is still free. With N = 10 it accepts K from 2 to 9. With N = 2 no K fits,
// since 1 < K and K < 2 cannot both hold.
bool InsertRule(const CRovanDoc& p) {
    return Idle(p) && N(p) > 1 && 1 < K(p) && K(p) < N(p);
}
// With three facilities every order is the same cycle apart from its direction, so an exchange
// needs a fourth. N is not compared, so a partial tour may be improved too. The all-algorithms run
// calls the row bodies directly, past this rule, and applies its own limit of five facilities.
bool ImproveRule(const CRovanDoc& p) {
    return Idle(p) && p.HasTour() && K(p) >= 4;
}
// The least tour length moves with the chain length. For a chain length of 3 the test is K - 2 >
// 3, so six facilities pass and five do not; raising the parameter to 4 disables the command for
// that same tour of six.
bool ChainRule(const CRovanDoc& p) {
    // K - 2 rather than L + 2: the chain length read from a project file may be as large
    // as a 32-bit value goes, and adding to it would wrap round.
    return Idle(p) && p.HasTour() && K(p) - 2 > p.chainExchangeParameter;
}
// InsertRule with its bounds one higher: three facilities on the tour and at least one free, so N
// = 4 with K = 3 is the smallest case that passes. N > 2 already follows from the two tests of K,
// but WhyRuleFails has a text of its own for a project that is too small.
bool PenaltiesRule(const CRovanDoc& p) {
    return Idle(p) && N(p) > 2 && 2 < K(p) && K(p) < N(p);
}
// Needed for writing a TSPLIB tour file, which takes the current tour only when it visits the
// whole project.
bool WholeTourRule(const CRovanDoc& p) {
    const CTour* tour = p.GetCurrentTour();
    // The order matters: the pointer is tested before facilityCount is read through it, and &&
    // stops at the first false operand. N > 0 keeps an empty tour in an empty project, where 0 ==
    // 0, from passing as complete.
    return Idle(p) && tour != nullptr && N(p) > 0 && tour->facilityCount == N(p);
}
// The service tour needs a route service that answered at start and can order a trip.
const char* RouteServiceTourWhyNot(const CRovanDoc& p) {
    // The first test that fails gives the text, so the user is told one obstacle at a time. A test
    // added here must stand before the null result and after those it depends on.
    if (!Idle(p))
        return "an algorithm is running";
    // Tested ahead of the planner's abilities, so GetRoutePlanner is asked only when the host
    // reports the service as available.
    if (!p.Host().IsMapPointAvailable())
        return "the route service is not available (set it up under Route Planning)";
    if (!p.GetRoutePlanner().CanOrderTrip())
        return "the configured route planner cannot order a trip (a routing server can)";
    // The norm is a setting of the project, not of the service, so it is named only once the
    // service itself could do the work.
    if (p.GetDistanceNorm() != kNormNetwork)
        return "the distance norm is not the transport network";
    // Three facilities are refused and four are accepted, one more than a count of three that
    // would already form a cycle.
    if (N(p) <= 3)
        return "the project has 3 facilities or fewer";
    // Null means that nothing stands in the way. The other results point at string literals, which
    // live as long as the program and are not to be freed.
    return nullptr;
}
// Derives the rule from the reason, the other way round from WhyNot, so a condition added to
// RouteServiceTourWhyNot changes the enabling and the message together. The row of the command
// names both functions, and WithRuleReasons leaves a reason that is already set alone.
bool RouteServiceTourRule(const CRovanDoc& p) {
    return RouteServiceTourWhyNot(p) == nullptr;
}

using TRule = bool (*)(const CRovanDoc&);

// The first condition of a common rule that fails, for the message of a refused command.
const char* WhyRuleFails(TRule rule, const CRovanDoc& p) {
    // Call this only for a rule that has failed: there is no result for one that holds, and the
    // last line would then give a wrong text. The idle test comes first because each rule in
    // kRuleReasons begins with it. It also settles IdleRule, which has no other condition.
    if (!Idle(p))
        return "an algorithm is running";
    // With the idle test passed, the facility count is the one condition of IdleN0 that is left,
    // so no count needs to be read here.
    if (rule == IdleN0)
        return "the project has no facilities";
    // InsertRule takes this text only when N is 0 or 1. With more facilities its obstacle is the
    // tour, which the tests below find; without the condition on N, a project of ten facilities
    // and no tour would be told that it has fewer than two.
    if (rule == IdleN1 || (rule == InsertRule && N(p) < 2))
        return "the project has fewer than two facilities";
    // A project of two facilities without a tour fails twice over. The facility count is named
    // first, because building a tour would not help before there is a third facility.
    if (rule == PenaltiesRule && N(p) < 3)
        return "the project has fewer than three facilities";
    // The six rules that reach this line all need a tour. IdleTour has no further condition and so
    // ends here; the other five go on to the tests of length when a tour exists. This must stay
    // ahead of them, or a project without a tour would be told that its tour is too short.
    if (!p.HasTour())
        return "the project has no tour";
    // Idle and an existing tour are settled by now, so K < 4 is the one condition of ImproveRule
    // that can have failed.
    if (rule == ImproveRule)
        return "the current tour has fewer than four facilities";
    // Says K - 2 > chain length from the other side: for a chain length of 3 and a tour of five, 5
    // is not more than 3 + 2. The text names no numbers because the result is a fixed literal.
    if (rule == ChainRule)
        return "the current tour is not longer than the chain length plus two";
    // Must be settled before the last line, whose text says the opposite and is meant for the two
    // rules that need free facilities.
    if (rule == WholeTourRule)
        return "the current tour does not visit every facility";
    // InsertRule and PenaltiesRule want a partial tour and can fail at either end. This is the
    // short end: a K of 1 for InsertRule, a K of 2 for PenaltiesRule. The inner choice only picks
    // the text with the matching number.
    if ((rule == InsertRule && K(p) < 2) || (rule == PenaltiesRule && K(p) < 3))
        return rule == InsertRule ? "the current tour has fewer than two facilities"
                                  : "the current tour has fewer than three facilities";
    // What remains is InsertRule or PenaltiesRule with K >= N, for example 10 of 10 facilities on
    // the tour, so nothing is free to insert. A new rule in kRuleReasons needs a branch of its own
    // above, or its failure ends in this text.
    return "the current tour already visits every facility";
}

// The rule is a template argument, so each instance takes only the project and fits the
// whyDisabled field of a row. As an ordinary parameter it would have to be stored with the row and
// passed at each call.
template <TRule Rule> const char* WhyNot(const CRovanDoc& p) {
    // The rule is evaluated first because WhyRuleFails has no answer for a rule that holds. Null
    // therefore means enabled, the same convention as in RouteServiceTourWhyNot.
    return Rule(p) ? nullptr : WhyRuleFails(Rule, p);
}

// Ties a shared rule to the function that explains its failure. Both are plain function pointers,
// so the list can be a compile-time constant and a row can be matched by comparing addresses.
struct SRuleReason {
    // The key of the entry. It is compared with the enabled pointer of a row and not called from
    // here.
    TRule rule;
    // Copied into whyDisabled of each matching row that has no reason yet.
    const char* (*why)(const CRovanDoc&);
};

// Both columns of an entry must name the same rule, or a refused command would give the reason of
// another; the compiler does not check this. A shared rule that is left out costs its rows their
// reason. RouteServiceTourRule needs no entry, since its row brings its own function.
constexpr SRuleReason kRuleReasons[] = {
    {IdleRule, WhyNot<IdleRule>},
    {IdleN0, WhyNot<IdleN0>},
    {IdleN1, WhyNot<IdleN1>},
    {IdleTour, WhyNot<IdleTour>},
    {InsertRule, WhyNot<InsertRule>},
    {ImproveRule, WhyNot<ImproveRule>},
    {ChainRule, WhyNot<ChainRule>},
    {PenaltiesRule, WhyNot<PenaltiesRule>},
    {WholeTourRule, WhyNot<WholeTourRule>},
};

// Rows with a common rule and no reason of their own say why that rule fails.
std::vector<SCommandInfo> WithRuleReasons(std::vector<SCommandInfo> table) {
    // Rows are changed in place, hence the reference. The Quad row, for example, has IdleN1 as its
    // rule and gets WhyNot<IdleN1>. The null test keeps a reason that a row set itself, and once a
    // match is stored the remaining entries pass over the row. A row without a rule matches
    // nothing, as no entry has a null rule, and its whyDisabled stays null.
    for (SCommandInfo& row : table)
        for (const SRuleReason& reason : kRuleReasons)
            if (row.whyDisabled == nullptr && row.enabled == reason.rule)
                row.whyDisabled = reason.why;
    // The table came in by value, so the changes were made to this function's own object, and
    // returning the parameter moves the rows out instead of copying them.
    return table;
}

// Turns a method of the project into a free function that takes the project, so methods stand in
// the run field in the same form as free functions such as OnBranchAndCut. The method is fixed at
// compile time, with one instance for each, so nothing has to be stored beside the pointer.
template <void (CRovanDoc::*Method)()> void Call(CRovanDoc& p) {
    (p.*Method)();
}
// The same for methods that return bool, which Call does not accept because its parameter demands
// a void return. The result is dropped here, so code that starts Delete All Facilities, Compute
// Distances or Delete Tour through the table cannot learn it; a caller that needs the answer has
// to call the method itself.
template <bool (CRovanDoc::*Method)()> void CallAsk(CRovanDoc& p) {
    (p.*Method)();
}

using namespace CommandId;
// In the menu paths a slash sets a submenu off from the menu above it, and the ampersand marks the
// letter that selects an entry. Rows of one menu share a constant, so their paths are equal
// character for character. The two paths below begin with this same text, so a change here has to
// be made there as well.
constexpr const char* kFile = "&File";
constexpr const char* kImportFrom = "&File/Import &From";
constexpr const char* kExportTo = "&File/Export &To";
constexpr const char* kEdit = "&Edit";
constexpr const char* kBuild = "&Algorithms/&Build";
constexpr const char* kInsert = "&Algorithms/&Insert";
constexpr const char* kImprove = "&Algorithms/Improve";
constexpr const char* kBounds = "&Algorithms/&Lower Bounds";
constexpr const char* kOptimal = "&Algorithms/Optimal";
// Both the menu of the rows that stand directly under Algorithms and the beginning of the six
// submenu paths around it. The ampersand belongs to the text, so moving it to another letter means
// changing all seven constants.
constexpr const char* kAlgorithms = "&Algorithms";
constexpr const char* kExternal = "&Algorithms/External Algorithms";
constexpr const char* kView = "&View";
constexpr const char* kWindow = "&Window";
constexpr const char* kHelp = "&Help";

// Used by both Quad rows, one under Build and one under Lower Bounds, so their texts cannot drift
// apart. The newline divides the prompt into a sentence and a short name; some rows of the table
// give only the sentence.
const char* const kQuadPrompt = "Construct a tour of the four extreme facilities\nQuad";
// Shared by the two Convex Hull rows for the same reason.
const char* const kHullPrompt =
    "Construct a tour of the facilities on the convex hull\nConvex Hull";

// Lists the rows menu by menu, then those that belong to no menu. Fields that a row leaves out
// keep their defaults, and a null enabled, whyDisabled or cliName is read as none given.
// Designated initializers must follow the order in which the fields are declared, so a new row
// names its fields in the order used here. A row without run describes a command and its rule but
// gives no body to call.
std::vector<SCommandInfo> BuildTable() {
    // Quad and Convex Hull have two rows each, with the same id, rule, body, run name and reports,
    // so a change to one has to be made to its twin. Only the Build rows carry a cliName, which
    // keeps those names unique, and they stand first, which makes them the ones FindCommand
    // returns.
    return {
        {.id = kNew,
         .menu = kFile,
         .text = "&New",
         .shortcut = "Ctrl+N",
         .prompt = "Create a new document\nNew",
         .flags = kShownWithoutProject | kBlockedWhileRunning,
         .toolBarPlace = 10},
        {.id = kOpen,
         .menu = kFile,
         .text = "&Open...",
         .shortcut = "Ctrl+O",
         .prompt = "Open an existing document\nOpen",
         .flags = kShownWithoutProject | kBlockedWhileRunning,
         .toolBarPlace = 11},
        {.id = kClose,
         .menu = kFile,
         .text = "&Close",
         .prompt = "Close the active document\nClose",
         .flags = kBlockedWhileRunning},
        {.id = kSave,
         .menu = kFile,
         .text = "&Save",
         .shortcut = "Ctrl+S",
         .prompt = "Save the active document\nSave",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 12},
        {.id = kSaveAs,
         .menu = kFile,
         .text = "Save &As...",
         .prompt = "Save the active document with a new name\nSave As",
         .flags = kBlockedWhileRunning},
        {.id = kImport,
         .menu = kFile,
         .text = "&Import...",
         .shortcut = "Ctrl+I",
         .prompt = "Import a project from text data files\nImport",
         .separatorBefore = true,
         .flags = kShownWithoutProject | kBlockedWhileRunning},
        {.id = kExport,
         .menu = kFile,
         .text = "&Export",
         .prompt = "Export the current project to text data files\nExport",
         .flags = kBlockedWhileRunning},
        {.id = kReadTsplibTour,
         .menu = kImportFrom,
         .text = "&TSPLIB Tour...",
         .prompt = "Read a tour from a TSPLIB tour file as the current tour\nRead TSPLIB Tour",
         .enabled = IdleN1},
        {.id = kImportCsv,
         .menu = kImportFrom,
         .text = "&CSV Facilities...",
         .prompt = "Add the facilities of a CSV table to the project\nImport CSV",
         .enabled = IdleRule,
         .flags = kBlockedWhileRunning},
        {.id = kImportGeoJson,
         .menu = kImportFrom,
         .text = "&GeoJSON Facilities...",
         .prompt = "Add the Point features of a GeoJSON file to the project\nImport GeoJSON",
         .enabled = IdleRule,
         .flags = kBlockedWhileRunning},
        {.id = kWriteTsplibTour,
         .menu = kExportTo,
         .text = "&TSPLIB Tour...",
         .prompt = "Write the current tour to a TSPLIB tour file\nWrite TSPLIB Tour",
         .enabled = WholeTourRule},
        {.id = kExportCsv,
         .menu = kExportTo,
         .text = "&CSV Facilities...",
         .prompt = "Write the facilities and their tour positions to a CSV table\nExport CSV",
         .enabled = IdleRule},
        {.id = kExportStatisticsCsv,
         .menu = kExportTo,
         .text = "CSV &Statistics...",
         .prompt = "Write the algorithm statistics to a CSV table\nExport Statistics",
         .enabled = IdleRule},
        {.id = kExportGeoJson,
         .menu = kExportTo,
         .text = "&GeoJSON...",
         .prompt = "Write the facilities and the current tour to a GeoJSON file for maps\nExport "
                   "GeoJSON",
         .enabled = IdleRule},
        {.id = kSend,
         .menu = kFile,
         .text = "Sen&d...",
         .prompt = "Send the active document through electronic mail\nSend Mail",
         .flags = kBlockedWhileRunning},
        {.id = kOutputLog,
         .menu = kFile,
         .text = "Output &Log...",
         .prompt = "Create a new output log\nOutput Log",
         .separatorBefore = true,
         .flags = kShownWithoutProject},
        {.id = kCloseLog,
         .menu = kFile,
         .text = "Clo&se Log",
         .prompt = "Close the current output log\nClose Log",
         .flags = kShownWithoutProject},
        {.id = kProperties,
         .menu = kFile,
         .text = "P&roperties",
         .prompt = "Display the document properties\nProperties",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 13},
        {.id = kPrint,
         .menu = kFile,
         .text = "&Print...",
         .shortcut = "Ctrl+P",
         .prompt = "Print the active document\nPrint",
         .separatorBefore = true,
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 22},
        {.id = kPrintPreview,
         .menu = kFile,
         .text = "Print Pre&view",
         .prompt = "Display full pages\nPrint Preview",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 21},
        {.id = kPrintSetup,
         .menu = kFile,
         .text = "P&rint Setup...",
         .prompt = "Change the printer and printing options\nPrint Setup",
         .flags = kShownWithoutProject | kBlockedWhileRunning},
        {.id = kRecentFile,
         .menu = kFile,
         .text = "Recent File",
         .prompt = "Open this document",
         .separatorBefore = true,
         .flags = kShownWithoutProject | kBlockedWhileRunning},
        {.id = kExit,
         .menu = kFile,
         .text = "E&xit",
         .prompt = "Quit the application; prompts to save documents\nExit",
         .separatorBefore = true,
         .flags = kShownWithoutProject | kBlockedWhileRunning},

        // The desktop's history of the project's changes: the menu texts name the step. Redo
        // takes Ctrl+Y: Ctrl+Shift+Z is Zoom's.
        {.id = kUndo,
         .menu = kEdit,
         .text = "&Undo",
         .shortcut = "Ctrl+Z",
         .prompt = "Undo the last action\nUndo",
         .flags = kBlockedWhileRunning},
        {.id = kRedo,
         .menu = kEdit,
         .text = "&Redo",
         .shortcut = "Ctrl+Y",
         .prompt = "Redo the previously undone action\nRedo",
         .flags = kBlockedWhileRunning},
        {.id = kAddFacility,
         .menu = kEdit,
         .text = "Add Facility",
         .prompt = "Add a facility to the project",
         .separatorBefore = true,
         .enabled = IdleRule,
         .run = Call<&CRovanDoc::OnAddFacility>},
        {.id = kAddRandomFacilities,
         .menu = kEdit,
         .text = "Add Random Facilities...",
         .prompt = "Add randomly located facilities",
         .enabled = IdleRule},
        {.id = kEditFacility,
         .menu = kEdit,
         .text = "Edit Facility",
         .prompt = "Edit the data values of a facility",
         .enabled = IdleN0,
         .run = Call<&CRovanDoc::OnEditFacility>},
        {.id = kEditFacilityByLabel,
         .menu = kEdit,
         .text = "Edit Facility by Label...",
         .prompt = "Select a facility by its label for editing its data value",
         .enabled = IdleN0},
        {.id = kSymbolSize,
         .menu = kEdit,
         .text = "Symbol Size...",
         .prompt = "Change symbol display size of all facilities",
         .flags = kBlockedWhileRunning,
         .run = Call<&CRovanDoc::OnSymbolSize>},
        {.id = kDeleteFacility,
         .menu = kEdit,
         .text = "Delete Facility",
         .prompt = "Delete a facility from the project",
         .enabled = IdleN0,
         .run = Call<&CRovanDoc::OnDeleteFacility>},
        {.id = kDeleteFacilityByLabel,
         .menu = kEdit,
         .text = "Delete Facility by Label...",
         .prompt = "Select a facility by its label for deletion",
         .enabled = IdleN0},
        {.id = kDeleteAllFacilities,
         .menu = kEdit,
         .text = "Delete All Facilities",
         .prompt = "Delete all facilities from the project",
         .cliName = "delete-all-facilities",
         .enabled = IdleN0,
         .run = CallAsk<&CRovanDoc::OnDeleteAllFacilities>},
        {.id = kDistance,
         .menu = kEdit,
         .text = "Distance",
         .prompt = "Edit distance between a pair of facilities",
         .separatorBefore = true,
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnDistance>},
        {.id = kAllDistances,
         .menu = kEdit,
         .text = "All Distances...",
         .prompt = "Display and edit the two dimensional distance matrix",
         .enabled = IdleN1},
        {.id = kComputeDistances,
         .menu = kEdit,
         .text = "Compute Distances...",
         .prompt = "Compute all interfacility distances with current norm and distance factor",
         .cliName = "compute-distances",
         .enabled = IdleN1,
         .run = CallAsk<&CRovanDoc::OnComputeDistances>},
        {.id = kDeleteTour,
         .menu = kEdit,
         .text = "Delete Tour",
         .prompt = "Delete the current tour",
         .cliName = "delete-tour",
         .enabled = IdleTour,
         .run = CallAsk<&CRovanDoc::OnDeleteTour>},
        {.id = kReportLevel,
         .menu = kEdit,
         .text = "Report Level...",
         .separatorBefore = true,
         .flags = kBlockedWhileRunning},
        {.id = kMaxReplications,
         .menu = kEdit,
         .text = "Max Replications...",
         .flags = kBlockedWhileRunning},
        {.id = kSeed, .menu = kEdit, .text = "Seed...", .flags = kBlockedWhileRunning},
        {.id = kTimeLimit, .menu = kEdit, .text = "Time Limit...", .flags = kBlockedWhileRunning},
        {.id = kTolerance, .menu = kEdit, .text = "Tolerance...", .flags = kBlockedWhileRunning},
        {.id = kRoutePlanning,
         .menu = kEdit,
         .text = "Route Pla&nning...",
         .prompt = "Choose the route planner of road distances, the service tour and geocoding",
         .flags = kBlockedWhileRunning},
        {.id = kCopy,
         .menu = kEdit,
         .text = "&Copy",
         .shortcut = "Ctrl+C",
         .prompt = "Copy the selection and put it on the Clipboard\nCopy",
         .separatorBefore = true,
         .toolBarPlace = 20},

        {.id = kQuad,
         .menu = kBuild,
         .text = "&Quad",
         .shortcut = "Ctrl+Alt+Q",
         .prompt = kQuadPrompt,
         .cliName = "quad",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnQuad>,
         .runName = RunName::kQuad,
         .reports = {kReportAddNode}},
        {.id = kConvexHull,
         .menu = kBuild,
         .text = "Convex &Hull",
         .shortcut = "Ctrl+Alt+H",
         .prompt = kHullPrompt,
         .cliName = "convex-hull",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnConvexHull>,
         .runName = RunName::kConvexHull,
         .reports = {kReportAddNode, kReportInsertNode, kReportRemoveNode}},
        {.id = kRandom,
         .menu = kBuild,
         .text = "&Random",
         .shortcut = "Ctrl+Alt+R",
         .prompt = "Construct a tour with randomly sequenced facilities\nRandom",
         .separatorBefore = true,
         .cliName = "random",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnRandom>,
         .runName = RunName::kRandom,
         .reports = {kReportAddNode}},
        {.id = kNearestNeighbor,
         .menu = kBuild,
         .text = "&Nearest Neighbor",
         .shortcut = "Ctrl+Alt+N",
         .prompt = "Construct a tour by appending the nearest unvisited facility\nNearest Neighbor",
         .cliName = "nearest-neighbor",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnNearestNeighbor>,
         .runName = RunName::kNearestNeighbor,
         .reports = {kReportAddNode}},
        {.id = kBand,
         .menu = kBuild,
         .text = "&Band",
         .shortcut = "Ctrl+Alt+B",
         .prompt = "Construct a tour by appending facilities in sequence of parallel horizontal "
                   "bands\nBand",
         .cliName = "band",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnBand>,
         .runName = RunName::kBand,
         .reports = {kReportAddNode}},
        {.id = kSpacefillingCurve,
         .menu = kBuild,
         .text = "Spacefilling &Curve",
         .shortcut = "Ctrl+Alt+C",
         .prompt = "Construct a tour by appending facilities in sequence of a Sierpinski "
                   "spacefilling curve\nSpacefilling Curve",
         .cliName = "spacefilling-curve",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnSpacefillingCurve>,
         .runName = RunName::kSpacefillingCurve,
         .reports = {kReportAddNode}},
        {.id = kSweep,
         .menu = kBuild,
         .text = "&Sweep",
         .shortcut = "Ctrl+Alt+S",
         .prompt = "Construct a tour by appending facilities in sequence of intersection with a "
                   "rotating line\nSweep",
         .cliName = "sweep",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnSweep>,
         .runName = RunName::kSweep,
         .reports = {kReportAddNode}},
        {.id = kSavings,
         .menu = kBuild,
         .text = "Sa&vings (Serial)",
         .shortcut = "Ctrl+Alt+V",
         .prompt = "Construct a tour by appending facility with largest shortcut savings\nSavings",
         .cliName = "savings",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnSavings>,
         .runName = RunName::kSavings},
        {.id = kManual,
         .menu = kBuild,
         .text = "Manual",
         .shortcut = "Ctrl+Alt+M",
         .prompt = "Construct a tour manually\nManual",
         .separatorBefore = true,
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnManualBuild>,
         .runName = RunName::kManualBuild},

        {.id = kNearestInsertion,
         .menu = kInsert,
         .text = "Nearest Insertion",
         .prompt = "Insert remaining free facilities next to closest tour facility",
         .cliName = "nearest-insertion",
         .enabled = InsertRule,
         .run = Call<&CRovanDoc::OnNearestInsertion>,
         .runName = RunName::kNearestInsertion,
         .reports = {kReportInsertNode}},
        {.id = kFarthestInsertion,
         .menu = kInsert,
         .text = "&Farthest Insertion",
         .prompt = "Insert remaining free facilities on their best link by decreasing penalty",
         .cliName = "farthest-insertion",
         .enabled = InsertRule,
         .run = Call<&CRovanDoc::OnFarthestInsertion>,
         .runName = RunName::kFarthestInsertion,
         .reports = {kReportInsertNode}},
        {.id = kCheapestInsertion,
         .menu = kInsert,
         .text = "&Cheapest Insertion",
         .prompt = "Insert the remaining free facilities on their best link by increasing penalty",
         .cliName = "cheapest-insertion",
         .enabled = InsertRule,
         .run = Call<&CRovanDoc::OnCheapestInsertion>,
         .runName = RunName::kCheapestInsertion,
         .reports = {kReportInsertNode}},
        {.id = kPriciestInsertion,
         .menu = kInsert,
         .text = "Priciest Insertion",
         .prompt = "Insert the remaining free facilities on their best link by decreasing "
                   "insertion penalty",
         .cliName = "priciest-insertion",
         .enabled = InsertRule,
         .run = Call<&CRovanDoc::OnPriciestInsertion>,
         .runName = RunName::kPriciestInsertion,
         .reports = {kReportInsertNode}},
        {.id = kMinimumRatioInsertion,
         .menu = kInsert,
         .text = "Minimum Ratio Insertion",
         .prompt = "Insert remaining free facilities on best link by increasing penalty to link "
                   "length ratio",
         .cliName = "minimum-ratio-insertion",
         .enabled = InsertRule,
         .run = Call<&CRovanDoc::OnMinimumRatioInsertion>,
         .runName = RunName::kMinimumRatioInsertion,
         .reports = {kReportInsertNode}},
        {.id = kOptimalInsertion,
         .menu = kInsert,
         .text = "Optimal Insertion",
         .prompt = "Insert the free facilities that have zero insertion penalty\nOptimal Insertion",
         .cliName = "optimal-insertion",
         .enabled = InsertRule,
         .toolBarPlace = 51,
         .run = Call<&CRovanDoc::OnOptimalInsertion>,
         .runName = RunName::kOptimalInsertion,
         .reports = {kReportInsertNode}},

        {.id = kTwoExchange,
         .menu = kImprove,
         .text = "2-Opt Exchange",
         .shortcut = "Ctrl+Alt+2",
         .prompt = "Improve the tour with steepest descent two exchanges\n2-Opt",
         .cliName = "two-exchange",
         .enabled = ImproveRule,
         .run = Call<&CRovanDoc::OnTwoExchange>,
         .runName = RunName::kTwoExchange},
        {.id = kChainExchange,
         .menu = kImprove,
         .text = "Chain-Opt Exchange",
         .shortcut = "Ctrl+Alt+O",
         .prompt = "Improve the tour by steepest descent Or exchanges\nChain-Opt",
         .cliName = "chain-exchange",
         .enabled = ChainRule,
         .run = Call<&CRovanDoc::OnChainExchange>,
         .runName = RunName::kChainExchange},
        {.id = kThreeExchange,
         .menu = kImprove,
         .text = "3-Opt Exchange",
         .shortcut = "Ctrl+Alt+3",
         .prompt = "Improve the tour by steepest descent three exchanges\n3-Opt",
         .cliName = "three-exchange",
         .enabled = ImproveRule,
         .run = Call<&CRovanDoc::OnThreeExchange>,
         .runName = RunName::kThreeExchange},
        {.id = kAnnealingExchange,
         .menu = kImprove,
         .text = "Annea&ling Exchange",
         .shortcut = "Ctrl+Alt+L",
         .prompt = "Improve tour by simulated annealing with three exchanges\nAnnealing",
         .cliName = "annealing-exchange",
         .enabled = ImproveRule,
         .toolBarPlace = 54,
         .run = Call<&CRovanDoc::OnAnnealingExchange>,
         .runName = RunName::kAnnealingExchange},
        {.id = kNeighbourExchange,
         .menu = kImprove,
         .text = "2-Opt + Or-Opt with &Neighbour Lists",
         .shortcut = "Ctrl+Alt+4",
         .prompt = "Improve the tour by first-improvement two exchanges and segment moves over "
                   "each facility's nearest neighbours\nNeighbour Lists",
         .separatorBefore = true,
         .cliName = "or-opt-neighbours",
         .enabled = ImproveRule,
         .toolBarPlace = 52,
         .run = Call<&CRovanDoc::OnNeighbourExchange>,
         .runName = RunName::kNeighbourExchange},
        {.id = kLinKernighan,
         .menu = kImprove,
         .text = "Lin-&Kernighan (Iterated)",
         .shortcut = "Ctrl+Alt+K",
         .prompt = "Improve the tour by Lin-Kernighan moves and kicks until the kicks or the "
                   "time limit are used up; the best tour found is kept\nLin-Kernighan",
         .cliName = "lin-kernighan",
         .enabled = ImproveRule,
         .toolBarPlace = 53,
         .run = Call<&CRovanDoc::OnLinKernighan>,
         .runName = RunName::kLinKernighan},

        {.id = kQuad,
         .menu = kBounds,
         .text = "&Quad",
         .shortcut = "Ctrl+Alt+Q",
         .prompt = kQuadPrompt,
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnQuad>,
         .runName = RunName::kQuad,
         .reports = {kReportAddNode}},
        {.id = kConvexHull,
         .menu = kBounds,
         .text = "Convex &Hull",
         .shortcut = "Ctrl+Alt+H",
         .prompt = kHullPrompt,
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnConvexHull>,
         .runName = RunName::kConvexHull,
         .reports = {kReportAddNode, kReportInsertNode, kReportRemoveNode}},
        {.id = kOneTree,
         .menu = kBounds,
         .text = "1-Tree",
         .shortcut = "Ctrl+Alt+1",
         .prompt = "Compute a lower bound based on the 1-tree relaxation\n1-Tree",
         .cliName = "one-tree",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnOneTree>,
         .runName = RunName::kOneTree},

        {.id = kAssignmentBranchAndBound,
         .menu = kOptimal,
         .text = "Assignment Branch-and-Bound",
         .prompt = "Find the optimal tour with assignment based branch-and-bound",
         .cliName = "assignment-branch-and-bound",
         .enabled = IdleN1,
         .run = &OnAssignmentBranchAndBound,
         .runName = RunName::kAssignmentBranchAndBound,
         .reports = {kReportExactSearch}},
        {.id = kTransformedBranchAndBound,
         .menu = kOptimal,
         .text = "Transformed Branch-and-Bound",
         .prompt = "Find the optimal tour with transformed assignment branch-and-bound",
         .cliName = "transformed-branch-and-bound",
         .enabled = IdleN1,
         .run = &OnTransformedBranchAndBound,
         .runName = RunName::kTransformedBranchAndBound,
         .reports = {kReportExactSearch}},
        {.id = kAtspMip,
         .menu = kOptimal,
         .text = "ATSP using MIP Solver",
         .prompt = "Create ATSP problem and solve with MIP solver",
         .cliName = "atsp-mip",
         .enabled = IdleN1,
         .run = Call<&CRovanDoc::OnAtspMip>,
         .runName = RunName::kOptimalAtspMip},
        {.id = kBranchAndCut,
         .menu = kOptimal,
         .text = "Branch-and-&Cut",
         .prompt = "Prove the optimal tour by branch-and-cut with subtour and blossom cuts; the "
                   "time limit is a budget that ends with the best tour and bound\nBranch-and-Cut",
         .cliName = "branch-and-cut",
         .enabled = IdleN1,
         .run = &OnBranchAndCut,
         .runName = RunName::kBranchAndCut,
         .reports = {kReportExactSearch}},

        {.id = kAllAlgorithms,
         .menu = kAlgorithms,
         .text = "All Algorithms",
         .shortcut = "Ctrl+Alt+A",
         .prompt = "Execute all combination of algorithms in sequence\nAll Algorithms",
         .cliName = "all-algorithms",
         .enabled = IdleRule,
         .run = Call<&CRovanDoc::OnAllAlgorithms>,
         .runName = RunName::kAllAlgorithms},
        {.id = kSelect,
         .menu = kAlgorithms,
         .text = "&Select...",
         .shortcut = "Ctrl+Alt+T",
         .prompt = "Select an algorithm and set algorithm parameters\nSelect Algorithm",
         .enabled = IdleN1},
        {.id = kEvaluate,
         .menu = kAlgorithms,
         .text = "&Evaluate",
         .shortcut = "Ctrl+Alt+E",
         .prompt = "Evaluate the current tour\nEvaluate",
         .separatorBefore = true,
         .cliName = "evaluate",
         .enabled = IdleTour,
         .toolBarPlace = 50,
         .run = Call<&CRovanDoc::OnEvaluate>,
         .runName = RunName::kEvaluate},
        {.id = kDisplaySavings,
         .menu = kAlgorithms,
         .text = "Display Savings",
         .prompt = "Display the two-dimensional savings matrix of shortcuts with respect to the "
                   "specified base point",
         // Without facilities there is no base facility to show the savings for.
         .enabled = IdleN0},
        {.id = kDisplayInsertionPenalties,
         .menu = kAlgorithms,
         .text = "Display Insertion Penalties",
         .prompt = "Display the insertion penalties of the free nodes on the tour edges",
         .enabled = PenaltiesRule},

        {.id = kWriteTsp,
         .menu = kExternal,
         .text = "Write TSP Formulation (tsp format)",
         .prompt = "Write a TSP formulation to a text file in the tsp format",
         .enabled = IdleN1},
        {.id = kWriteLp,
         .menu = kExternal,
         .text = "Write TSP Formulation (lp format)",
         .prompt = "Write a TSP formulation to a text file in the lp format",
         .enabled = IdleN1},
        {.id = kReadConcorde,
         .menu = kExternal,
         .text = "Read Concorde TSP Solution",
         .prompt = "Read the solution created by Concorde from a text file",
         .enabled = IdleN1,
         .runName = RunName::kConcordeTour},
        {.id = kReadTspsol,
         .menu = kExternal,
         .text = "Read tspsol TSP Solution",
         .prompt = "Read the solution created by tspsol from a text file",
         .enabled = IdleN1,
         .runName = RunName::kTspsolTour},
        {.id = kMapPointTour,
         .menu = kExternal,
         .text = "Route Service Tour",
         .prompt = "Generate a tour with the route service",
         .cliName = "route-service-tour",
         .enabled = RouteServiceTourRule,
         .whyDisabled = RouteServiceTourWhyNot,
         .run = Call<&CRovanDoc::OnMapPointTour>,
         .runName = RunName::kMapPointTour},

        {.id = kFacilityLabels,
         .menu = kView,
         .text = "Facility &Labels",
         .shortcut = "Ctrl+Shift+L",
         .prompt = "Hide or display facility labels\nLabels",
         .flags = kNeedsGraphView,
         .toolBarPlace = 30},
        {.id = kLinkDistances,
         .menu = kView,
         .text = "Link &Distances",
         .shortcut = "Ctrl+Shift+D",
         .prompt = "Hide or display link distances\nLink Distances",
         .flags = kNeedsGraphView,
         .toolBarPlace = 31},
        {.id = kGrid,
         .menu = kView,
         .text = "&Grid",
         .shortcut = "Ctrl+Shift+G",
         .prompt = "Hide or display grid\nGrid",
         .flags = kNeedsGraphView,
         .toolBarPlace = 32},
        {.id = kMap,
         .menu = kView,
         .text = "&Map",
         .shortcut = "Ctrl+Shift+M",
         .prompt = "Toggle display of the background map\nMap",
         .flags = kNeedsGraphView,
         .toolBarPlace = 33},
        {.id = kLabelSize,
         .menu = kView,
         .text = "Label &Size...",
         .prompt = "Change the size of the facility labels",
         .separatorBefore = true,
         .flags = kNeedsGraphView | kBlockedWhileRunning},
        {.id = kGridSize,
         .menu = kView,
         .text = "Grid Size...",
         .prompt = "Change the distance between grid lines",
         .flags = kNeedsGraphView | kBlockedWhileRunning},
        {.id = kMapStyle,
         .menu = kView,
         .text = "Map Style...",
         .prompt = "Change the way the background map is drawn",
         .flags = kNeedsGraphView},
        {.id = kZoom,
         .menu = kView,
         .text = "&Zoom",
         .shortcut = "Ctrl+Shift+Z",
         .prompt = "Zoom in on a rectangular region\nZoom",
         .separatorBefore = true,
         .flags = kNeedsGraphView,
         .toolBarPlace = 80},
        {.id = kZoomPrevious,
         .menu = kView,
         .text = "Zoom &Previous",
         .shortcut = "Ctrl+Shift+P",
         .prompt = "Display the previous zoom region\nZoom Previous",
         .flags = kNeedsGraphView,
         .toolBarPlace = 81},
        {.id = kZoomOriginal,
         .menu = kView,
         .text = "Zoom &Original",
         .shortcut = "Ctrl+Shift+O",
         .prompt = "Display the original view without any zoom\nZoom Original",
         .flags = kNeedsGraphView,
         .toolBarPlace = 82},
        {.id = kRedraw,
         .menu = kView,
         .text = "&Redraw",
         .shortcut = "Ctrl+R",
         .prompt = "Redraw the current view\nRedraw",
         .separatorBefore = true,
         .toolBarPlace = 60},

        {.id = kNewNotesWindow, .menu = kWindow, .text = "&New Notes Window"},
        {.id = kNewTourWindow,
         .menu = kWindow,
         .text = "New To&ur Window",
         .prompt = "Open another tour window"},
        {.id = kNewStatisticsWindow,
         .menu = kWindow,
         .text = "New Stat&istics Window",
         .prompt = "Open another algorithm statistics window"},
        {.id = kNewChartWindow,
         .menu = kWindow,
         .text = "Ne&w Chart Window",
         .prompt = "Open a chart of the algorithm runs"},
        {.id = kCascade,
         .menu = kWindow,
         .text = "&Cascade",
         .prompt = "Arrange windows so they overlap\nCascade Windows",
         .separatorBefore = true},
        {.id = kTileVertically,
         .menu = kWindow,
         .text = "Tile &Vertically",
         .shortcut = "Ctrl+Shift+V",
         .prompt = "Arrange windows side by side as non-overlapping tiles\nTile Vertically",
         .toolBarPlace = 90},
        {.id = kTileHorizontally,
         .menu = kWindow,
         .text = "Tile &Horizontally",
         .shortcut = "Ctrl+Shift+H",
         .prompt =
             "Arrange windows one above the other as non-overlapping tiles\nTile Horizontally",
         .toolBarPlace = 91},
        {.id = kArrangeIcons,
         .menu = kWindow,
         .text = "&Arrange Icons",
         .prompt = "Arrange icons at the bottom of the window\nArrange Icons"},
        {.id = kToolbar,
         .menu = kWindow,
         .text = "&Toolbar",
         .prompt = "Show or hide the toolbar\nToggle ToolBar",
         .separatorBefore = true,
         .flags = kShownWithoutProject},
        {.id = kStatusBar,
         .menu = kWindow,
         .text = "&Status Bar",
         .prompt = "Show or hide the status bar\nToggle StatusBar",
         .flags = kShownWithoutProject},
        {.id = kHelpTopics,
         .menu = kHelp,
         .text = "&Help Topics",
         .shortcut = "Ctrl+H",
         .prompt = "List Help topics\nHelp Topics",
         .flags = kShownWithoutProject,
         .toolBarPlace = 101},
        {.id = kContextHelp,
         .menu = kHelp,
         .text = "Context-sensitive Help",
         .prompt = "Display help for clicked on buttons, menus and windows\nHelp",
         .flags = kUsableWithoutProject,
         .toolBarPlace = 102},
        {.id = kAbout,
         .menu = kHelp,
         .text = "&About Rovan...",
         .shortcut = "Ctrl+A",
         .prompt = "Display program information, version number and copyright\nAbout",
         .separatorBefore = true,
         .flags = kShownWithoutProject,
         .toolBarPlace = 100},

        {.id = kEditFacilityPopup, .text = "Edit", .prompt = "Edit this facility"},
        // Deleting a facility or editing a distance under a running algorithm (at a pause,
        // in a manual build) would change what it works on.
        {.id = kDeleteFacilityPopup,
         .text = "Delete",
         .prompt = "Delete this facility",
         .enabled = IdleRule},
        {.id = kEditLinkPopup,
         .text = "Edit",
         .prompt = "Edit the distance of this link",
         .enabled = IdleRule},
        {.id = kEdges, .text = "&Edges", .shortcut = "Ctrl+Shift+E", .flags = kNeedsGraphView},
        {.id = kReportLevelDatabase,
         .text = "Report Level Database",
         .prompt = "Set the level of reporting to database\nReport Level Database",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 40},
        {.id = kReportLevelSummary,
         .text = "Report Level Summary",
         .prompt = "Set the level of reporting to summary\nReport Level Summary",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 41},
        {.id = kReportLevelStandard,
         .text = "Report Level Standard",
         .prompt = "Set the level of reporting to standard\nReport Level Standard",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 42},
        {.id = kReportLevelDetailed,
         .text = "Report Level Detailed",
         .prompt = "Set the level of reporting to detailed\nReport Level Detailed",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 43},
        {.id = kReportLevelDebug,
         .text = "Report Level Debug",
         .prompt = "Set the level of reporting to debugging\nReport Level Debug",
         .flags = kBlockedWhileRunning,
         .toolBarPlace = 44},
        // The distance norm dialog, reached from no menu.
        {.id = kDistanceNorm,
         .text = "Distance Norm...",
         .prompt = "Select the distance norm",
         .enabled = IdleRule},
        {.id = kAbort,
         .text = "Abort",
         .prompt = "Abort the current algorithm\nAbort",
         .enabled = Running,
         .toolBarPlace = 70,
         .run = Call<&CRovanDoc::OnAbort>},
    };
}
} // namespace

// All lookups go through this function, so they see the same rows. The table is constant once
// built and its vector does not grow again, so pointers and references to rows stay valid and may
// be kept.
const std::vector<SCommandInfo>& GetCommandTable() {
    // Built on the first call and only then; later calls just return the reference. The language
    // makes other threads that arrive meanwhile wait until the initialization is finished. The
    // reasons are filled in before the table becomes constant, so no caller sees a row with its
    // shared reason still missing.
    static const std::vector<SCommandInfo> table = WithRuleReasons(BuildTable());
    return table;
}

// Searches from the top and returns the first row with the id, which matters for the ids that
// occur twice. The all-algorithms run calls run on the result without a null test, so the
// constructions, insertions and improvements it lists must keep their rows, each with a run
// function.
const SCommandInfo* FindCommand(int id) {
    for (const SCommandInfo& command : GetCommandTable())
        if (command.id == id)
            return &command;
    // An unknown id is no error at this level: HasCommandFlag reads the null as no flag set, and
    // GetCommand turns it into an exception.
    return nullptr;
}

// For callers that cannot go on without the row, such as RunCommand. They get a reference and need
// no null test, but must expect CInvalidArgException for an id that has no row.
const SCommandInfo& GetCommand(int id) {
    if (const SCommandInfo* command = FindCommand(id))
        return *command;
    // The message gives the id as a number, as there is no row from which to take a text.
    throw CInvalidArgException("no command " + std::to_string(id) + " in the command table");
}

// Joins the work of a command to the project's run bracket: the caller brings the body and the
// options, the table adds the run name and the reports. OnOneTree, for example, passes kOneTree
// and a body that computes the bound, and the run is named RunName::kOneTree. The enabling rule of
// the row is not asked here, so a caller that wants it applied tests IsCommandEnabled beforehand.
void RunCommand(CRovanDoc& project, int id, const std::function<SRunResult(CRunContext&)>& body,
                const SRunOptions& options) {
    // Looked up before RunAlgorithm is called, so an unknown id throws while no run has begun. For
    // kQuad and kConvexHull the Build row answers, whichever menu the command came from.
    const SCommandInfo& command = GetCommand(id);
    project.RunAlgorithm(command.runName, command.reports, body, options);
}

// Finds a command by the name in its cliName field. The comparison is exact and distinguishes
// upper and lower case, so "quad" finds the Build row of Quad and "Quad" finds nothing.
const SCommandInfo* FindCommandByCliName(const std::string& name) {
    // The null test has to come first: many rows have no cliName, and comparing a std::string with
    // a null pointer is undefined.
    for (const SCommandInfo& command : GetCommandTable())
        if (command.cliName != nullptr && name == command.cliName)
            return &command;
    // Also the result for commands that exist but have no cliName, such as Manual, so null does
    // not mean that the command is missing from the table.
    return nullptr;
}

// Judges by the rule of the row alone and does not look at its flags. The Save row, for example,
// has no rule and counts as enabled here even while an algorithm runs; its kBlockedWhileRunning is
// a separate question, answered by HasCommandFlag.
bool IsCommandEnabled(const SCommandInfo& command, const CRovanDoc& project) {
    // A row without a rule is enabled in any state of the project. The test also guards the call,
    // since || does not evaluate its right side once the left is true.
    return command.enabled == nullptr || command.enabled(project);
}

// Takes the id instead of the row, so a caller can ask about a command without looking it up
// first. Where an id has two rows, the flags of the first one count.
bool HasCommandFlag(int id, ECommandFlag flag) {
    const SCommandInfo* command = FindCommand(id);
    // A row may combine flags with |, so the bit is masked out rather than compared for equality:
    // New has kShownWithoutProject and kBlockedWhileRunning, and a question about either gives
    // true. An unknown id gives false.
    return command != nullptr && (command->flags & flag) != 0;
}
