// The model side of the algorithm selection sheet: its pages, the values each page edits,
// their validation and storing them in the project. The property sheet of the desktop
// program only moves these values between its controls and these functions; the batch
// front end's --set uses the same ranges for the algorithm parameters.
#pragma once

#include <optional>
#include <string>

#include <vector>

class CRovanDoc;

enum class ESelectionPage {
    kNearestNeighbor,
    kBand,
    kSweep,
    kSavings,
    kChainExchange,
    kAnnealingExchange,
    kOneTree,
};

struct SSelectionPageInfo {
    ESelectionPage page;
    const char* className;
    int templateId;
    const char* title;
    // The command OK starts while the page shows.
    int commandId;
};

// Control ids of the page fields.
namespace SelectionControl {
enum : int {
    kTimeLimit = 1035,
    kStartingFacility = 1034,
    kBandTwo = 1058, // Four 1059, Six 1060, Eight 1061, Ten 1062
    kStartingAngle = 1036,
    kBaseFacility = 1038,
    kChainLength = 1063,
    kMaxIterations = 1098,
    kMaxTestedExchanges = 1105,
    kMaxExecutedExchanges = 1104,
    kTemperatureSteps = 1100,
    kReductionFactor = 1101,
    kSeed = 1084,
    kTolerance = 1099,
    kAscentTrees = 1097,
};
}

inline constexpr const char* kSelectSheetTitle = "Select Algorithm, Set Parameters, and Execute";
inline constexpr const char* kExistingLabelMessage = "Please enter an existing facility label";

const SSelectionPageInfo& GetSelectionPageInfo(ESelectionPage page);
// The sheet's pages in order: the Chain and Annealing Exchange pages only when the current
// tour has more than three links.
std::vector<ESelectionPage> GetSelectionPages(const CRovanDoc& project);

// The values of one page's fields; each page uses its own and ignores the rest.
struct SSelectionValues {
    double timeLimit = 0;
    std::string facilityLabel; // Nearest Neighbor: starting facility; Savings: base facility
    long band = 0;             // 0 to 4 for two to ten bands
    long startingAngle = 0;
    long chainLength = 0;
    long maxIterations = 0;
    long maxTestedExchanges = 0;
    long maxExecutedExchanges = 0;
    long temperatureSteps = 0;
    double reductionFactor = 0;
    long seed = 0;
    double tolerance = 0;
    long ascentTrees = 0;
};

// The values a page shows when it is first shown, with the sheet's time limit. A start or
// base index outside the facilities raises CInvalidArgException.
SSelectionValues LoadSelectionPage(const CRovanDoc& project, ESelectionPage page,
                                   double sheetTimeLimit);

struct SSelectionFailure {
    int controlId;       // the field that gets the focus
    std::string message; // shown in a message box
    bool beep;           // an exclamation beep comes first
};

// The checks when a page is left or on OK and Apply; no value when the page is valid.
std::optional<SSelectionFailure> ValidateSelectionPage(const CRovanDoc& project,
                                                       ESelectionPage page,
                                                       const SSelectionValues& values);
// True when a value of the page differs from the project's.
bool IsSelectionPageModified(const CRovanDoc& project, ESelectionPage page,
                             const SSelectionValues& values);
// Apply: stores each value of a validated page that differs from the project's, marking
// the project modified for each. The annealing page's reduction factor and exchange
// counts are not stored.
void ApplySelectionPage(CRovanDoc& project, ESelectionPage page, const SSelectionValues& values);

// The framework's range texts: "Enter an integer between %ld and %ld." and
// "Enter a number between %.15g and %.15g."
std::string FormatIntegerRangeMessage(long lower, long upper);
std::string FormatRealRangeMessage(double lower, double upper);

// The range the pages accept for an algorithm parameter, by its member name
// (nearestNeighborStart and savingsBase as facility indices); false for another name.
bool GetAlgorithmParameterRange(const CRovanDoc& project, const std::string& name, long& lower,
                                long& upper);
// Stores the parameter when the name is known and the value lies in its range.
bool SetAlgorithmParameter(CRovanDoc& project, const std::string& name, long value);

// The part of an algorithm parameter's range that holds for every project, so that a
// value can be checked before there is a project; when the upper bound follows the
// project (a facility index, the chain length), upper is the largest the member holds.
struct SFixedParameterRange {
    long lower;
    long upper;
    bool followsProject;
};
std::optional<SFixedParameterRange> GetFixedAlgorithmParameterRange(const std::string& name);
// Why a value outside the range is refused, with the range for this project and, when
// it follows the project, what it follows: "chainExchangeParameter must lie in 1..7 for
// a tour of 10 facilities"; when no value fits, the rule with N and what to do first.
std::string FormatAlgorithmParameterRangeMessage(const CRovanDoc& project, const std::string& name);
