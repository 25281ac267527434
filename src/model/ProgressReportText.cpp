/*
 * Supplies the title, layout number and text lines of the report that goes with an algorithm step.
 * GetProgressReportText starts from the layout of the kind and fills its lines through one builder
 * per kind. The builders only read the project's current run, its two report facilities and its
 * report fields, so these must be set for the step before the text is requested. The slots are
 * shared, and their meaning changes with the kind: count stands for insertions, removals, ascent
 * iterations or cuts.
 */
#include "model/ProgressReportText.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"

namespace {
constexpr const char* kNone = "None";

const char* LabelOf(const CNode* facility) {
    // The pointer leads into the facility's own label, so it must be used before that label
    // changes; the builders format it at once.
    return facility != nullptr ? facility->label.c_str() : kNone;
}

// A pair of facilities: when the first holds nothing both places show "None".
std::string FormatPair(const char* format, const CNode* first, const CNode* second) {
    if (first == nullptr)
        return Format(format, kNone, kNone);
    // The second place is resolved by itself: a first facility "A7" with no second gives "(A7 -
    // None)".
    return Format(format, LabelOf(first), LabelOf(second));
}

std::vector<std::string> TourBuildLines(const CRovanDoc& p) {
    // Needs only the run record, so this report does not depend on the report facilities.
    const CAlgoStat& run = p.currentRun;
    return {Format("# Facilities on Tour = %d", run.tourFacilityCount),
            Format("Tour Distance = %.2lf", run.distance), Format("Run Time = %.2lf", run.runTime)};
}

std::vector<std::string> AddNodeLines(const CRovanDoc& p) {
    // Facility A is the one appended and B its anchor. stepDistance is the length added by this
    // step, distance the total.
    const CAlgoStat& run = p.currentRun;
    return {Format("# Tour Facilities = %d", run.tourFacilityCount),
            Format("Append Facility = %s", LabelOf(p.reportFacilityA)),
            Format("Anchor Facility = %s", LabelOf(p.reportFacilityB)),
            Format("Append Distance = %.2lf", run.stepDistance),
            Format("Total Distance = %.2lf", run.distance)};
}

std::vector<std::string> InsertNodeLines(const CRovanDoc& p) {
    // The link is split over two slots, B and the first report field. With A = "7", B = "3" and
    // "5" in the field, the lines read "Insertion Facility = 7" and "Insertion Link = (3 - 5)".
    const CAlgoStat& run = p.currentRun;
    return {Format("Number of Insertions = %d", run.count),
            Format("Insertion Facility = %s", LabelOf(p.reportFacilityA)),
            FormatPair("Insertion Link = (%s - %s)", p.reportFacilityB, p.reportFields[0]),
            Format("Insertion Penalty = %.2lf", run.stepDistance),
            Format("Total Distance = %.2lf", run.distance)};
}

std::vector<std::string> RemoveNodeLines(const CRovanDoc& p) {
    // Uses the same slots as the insertion report, but stepDistance now holds the gain of the
    // removal instead of a penalty.
    const CAlgoStat& run = p.currentRun;
    return {Format("Number of Removals = %d", run.count),
            Format("Removal Facility = %s", LabelOf(p.reportFacilityA)),
            FormatPair("Removal Link = (%s - %s)", p.reportFacilityB, p.reportFields[0]),
            Format("Removal Gain = %.2lf", run.stepDistance),
            Format("Total Distance = %.2lf", run.distance)};
}

std::vector<std::string> TwoExchangeLines(const CRovanDoc& p) {
    // Here A and B are the two ends of the first link, and the first two report fields are the
    // ends of the second. The empty line stands where the three-exchange report has its third
    // link, so both reports have seven lines and the savings fall on the same rows.
    const CAlgoStat& run = p.currentRun;
    return {Format("Number of Exchanges = %ld", static_cast<long>(run.exchangeCount)),
            FormatPair("Exchange Link 1 = (%s - %s)", p.reportFacilityA, p.reportFacilityB),
            FormatPair("Exchange Link 2 = (%s - %s)", p.reportFields[0], p.reportFields[1]),
            "",
            Format("Exchange Savings = %.2lf", run.stepDistance),
            Format("Total Savings = %.2lf", run.exchangeSavings),
            Format("Total Distance = %.2lf", run.distance)};
}

std::vector<std::string> ThreeExchangeLines(const CRovanDoc& p) {
    // Counts and sums come from moveCount and moveSavings, not from the exchange members that the
    // two-exchange report reads. The third link takes report fields 2 and 3, so all four fields
    // must be set.
    const CAlgoStat& run = p.currentRun;
    return {Format("Number of Exchanges = %ld", static_cast<long>(run.moveCount)),
            FormatPair("Exchange Link 1 = (%s - %s)", p.reportFacilityA, p.reportFacilityB),
            FormatPair("Exchange Link 2 = (%s - %s)", p.reportFields[0], p.reportFields[1]),
            FormatPair("Exchange Link 3 = (%s - %s)", p.reportFields[2], p.reportFields[3]),
            Format("Exchange Savings = %.2lf", run.stepDistance),
            Format("Total Savings = %.2lf", run.moveSavings),
            Format("Total Distance = %.2lf", run.distance)};
}

std::vector<std::string> OneTreeLines(const CRovanDoc& p) {
    // stepDistance carries the scalar here, shown with six decimals because it may be small:
    // 0.0125 reads "0.012500". The gap is padded to six places, so 1.25 prints with a leading
    // blank as " 1.250".
    const CAlgoStat& run = p.currentRun;
    return {Format("Number Iterations = %ld", static_cast<long>(run.iterations)),
            Format("Number Ascent Iterations = %ld", static_cast<long>(run.count)),
            Format("Scalar = %8.6lf", run.stepDistance),
            Format("Lower Bound = %.2lf", run.lowerBound),
            Format("Best Bound = %.2lf", run.bestBound),
            Format("Total Distance = %.2lf", run.distance),
            Format("Relative Gap = %6.3lf", run.gap),
            Format("Run Time = %.2lf", run.runTime)};
}
// The exact searches: the incumbent, the proven bound and the gap between them.
std::vector<std::string> ExactSearchLines(const CRovanDoc& p) {
    // iterations counts search nodes here and count the cuts, while distance is the length of the
    // best tour.
    const CAlgoStat& run = p.currentRun;
    return {Format("Search Nodes = %ld", static_cast<long>(run.iterations)),
            Format("Cuts = %ld", static_cast<long>(run.count)),
            Format("Best Tour = %.2lf", run.distance),
            Format("Lower Bound = %.2lf", run.lowerBound),
            Format("Relative Gap = %6.3lf", run.gap),
            Format("Run Time = %.2lf", run.runTime)};
}
} // namespace

// Needs no project, so a caller can get the title and layout number before there is anything to
// report; the lines stay empty.
SProgressReportText GetProgressReportLayout(EProgressReport kind) {
    switch (kind) {
    case kReportTourBuild:
        return {"Tour Build Report", 34, {}};
    case kReportAddNode:
        return {"Add Node Report", 52, {}};
    case kReportInsertNode:
        return {"Insert Node Report", 52, {}};
    case kReportRemoveNode:
        return {"Remove Node Report", 52, {}};
    case kReportTwoExchange:
        return {"Two Exchange Report", 72, {}};
    case kReportThreeExchange:
        return {"Three Exchange Report", 72, {}};
    case kReportOneTreeBound:
        return {"One-Tree Build Report", 84, {}};
    case kReportExactSearch:
        return {"Exact Search Report", 66, {}};
    default:
        break;
    }
    // An unknown kind ends here with an exception, so a caller never receives a layout without a
    // title.
    throw CInvalidArgException("unknown progress report kind");
}

SProgressReportText GetProgressReportText(EProgressReport kind, const CRovanDoc& project) {
    // Runs first, so an unknown kind throws before any text is built. A new kind needs a case in
    // both switches: with the layout case alone, the default below would return a titled report
    // without lines.
    SProgressReportText text = GetProgressReportLayout(kind);
    switch (kind) {
    case kReportTourBuild:
        text.lines = TourBuildLines(project);
        break;
    case kReportAddNode:
        text.lines = AddNodeLines(project);
        break;
    case kReportInsertNode:
        text.lines = InsertNodeLines(project);
        break;
    case kReportRemoveNode:
        text.lines = RemoveNodeLines(project);
        break;
    case kReportTwoExchange:
        text.lines = TwoExchangeLines(project);
        break;
    case kReportThreeExchange:
        text.lines = ThreeExchangeLines(project);
        break;
    case kReportOneTreeBound:
        text.lines = OneTreeLines(project);
        break;
    case kReportExactSearch:
        text.lines = ExactSearchLines(project);
        break;
    default:
        break;
    }
    return text;
}
