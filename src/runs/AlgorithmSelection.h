// The model side of the algorithm selection sheet: its pages, the values each page edits,
// their validation and storing them in the project. The property sheet of the desktop
// program only moves these values between its controls and these functions. The ranges
// of the algorithm parameters come from the parameter table of the model, which the batch
// front end's --set uses too.
#pragma once

#include "model/AlgorithmParameters.h"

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
    // After the seven: listed only when asked for (GetSelectionPages).
    kLinKernighan,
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
    // The Lin-Kernighan page; its seed is kSeed.
    kKicks = 1106,
    kDepth = 1107,
    kCandidates = 1108,
};
}

inline constexpr const char* kSelectSheetTitle = "Select Algorithm, Set Parameters, and Execute";
inline constexpr const char* kExistingLabelMessage = "Please enter an existing facility label";

const SSelectionPageInfo& GetSelectionPageInfo(ESelectionPage page);
// The sheet's pages in order: the Chain and Annealing Exchange pages only when the current
// tour has more than three links. With withLinKernighan the Lin-Kernighan page follows the
// Annealing Exchange page, under the same condition.
std::vector<ESelectionPage> GetSelectionPages(const CRovanDoc& project,
                                              bool withLinKernighan = false);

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
    long kicks = 0; // Lin-Kernighan; its seed is seed
    long depth = 0;
    long candidates = 0;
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
