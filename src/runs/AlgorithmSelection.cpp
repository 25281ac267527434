/*
 * Moves the settings of each algorithm between the project document and the plain values a
 * selection page edits. LoadSelectionPage fills the values from the project, ValidateSelectionPage
 * reports the first field that fails, IsSelectionPageModified compares, and ApplySelectionPage
 * writes back. Applying checks nothing itself, so the same values must have passed validation for
 * the same page first. Facilities travel as labels on a page but as indexes in the project, so
 * they are translated in both directions. The time limit belongs to every page, whereas the other
 * fields matter only to the pages that name them.
 */
#include "runs/AlgorithmSelection.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

#include <cstdint>

namespace {

// The pages but One-Tree accept less than the time limit parameter holds.
constexpr double kMaxPageTimeLimit = 32767.0;

// Row order matters: GetSelectionPages walks this table to build its list. The Lin-Kernighan row
// is the exception, as its place in that list is decided there and not by its position here.
const SSelectionPageInfo kPages[] = {
    {ESelectionPage::kNearestNeighbor, "CNearestNeighbor", 143, "Nearest Neighbor",
     CommandId::kNearestNeighbor},
    {ESelectionPage::kBand, "CBand", 154, "Band", CommandId::kBand},
    {ESelectionPage::kSweep, "CSweep", 144, "Sweep", CommandId::kSweep},
    {ESelectionPage::kSavings, "CSavings", 145, "Savings", CommandId::kSavings},
    {ESelectionPage::kChainExchange, "CSelectAlgorithmOrExchange", 158, "Chain Exchange",
     CommandId::kChainExchange},
    {ESelectionPage::kAnnealingExchange, "CSelectAlgorithmAnnealExchange", 164,
     "Annealing Exchange", CommandId::kAnnealingExchange},
    {ESelectionPage::kOneTree, "CSelectAlgorithmOneTree", 163, "One-Tree", CommandId::kOneTree},
    {ESelectionPage::kLinKernighan, "CSelectAlgorithmLinKernighan", 165, "Lin-Kernighan",
     CommandId::kLinKernighan},
};

// Turns a stored index into the label a page shows. An index outside the facilities, including -1,
// throws instead of reading past the array.
std::string FacilityLabelAt(const CRovanDoc& project, int32_t index) {
    if (index < 0 || index >= project.GetFacilityCount())
        throw CInvalidArgException("facility index of a selection page outside the facilities");
    return project.facilities[static_cast<size_t>(index)]->label;
}

// Both bounds are accepted. An empty result means the value passed; a failure carries the control
// it belongs to and a message naming the range.
std::optional<SSelectionFailure> CheckInteger(long value, long lower, long upper, int control) {
    if (value >= lower && value <= upper)
        return std::nullopt;
    return SSelectionFailure{control, FormatIntegerRangeMessage(lower, upper), false};
}

// Written as a test for being inside the range, so a NaN, which fails both comparisons, is
// refused.
std::optional<SSelectionFailure> CheckReal(double value, double lower, double upper, int control) {
    if (value >= lower && value <= upper)
        return std::nullopt;
    return SSelectionFailure{control, FormatRealRangeMessage(lower, upper), false};
}

// A label passes when the project can find it. Unlike the range checks, this failure sets the last
// member to true.
std::optional<SSelectionFailure> CheckLabel(const CRovanDoc& project, const std::string& label,
                                            int control) {
    if (project.FindFacilityIndex(label) != -1)
        return std::nullopt;
    return SSelectionFailure{control, kExistingLabelMessage, true};
}

// The range check of an algorithm parameter, from its row of the parameter table.
std::optional<SSelectionFailure>
CheckParameter(const CRovanDoc& project, int32_t CRovanDoc::*member, long value, int control) {
    // The lower bound is fixed in the row, but the upper one is computed from the project, so the
    // same value can pass for one project and fail for another.
    const SAlgorithmParameter& parameter = GetAlgorithmParameter(member);
    return CheckInteger(value, parameter.lower, parameter.Upper(project), control);
}

// A limit of 40000 is refused on the other pages, whose ceiling is 32767, while One-Tree accepts
// it if the parameter's own upper bound does.
double MaxTimeLimit(const CRovanDoc& project, ESelectionPage page) {
    return page == ESelectionPage::kOneTree ? project.timeLimitParam.GetUpperBound()
                                            : kMaxPageTimeLimit;
}

// The first failing check, in the order the fields are listed.
template <class... Checks>
std::optional<SSelectionFailure> FirstFailure(std::optional<SSelectionFailure> first,
                                              Checks... rest) {
    // The checks are arguments, so all of them have already run by now; only the choice of which
    // failure to report stops at the first.
    if (first)
        return first;
    // Must be decided at compile time: with no checks left, a call without arguments would match
    // no overload.
    if constexpr (sizeof...(rest) > 0)
        return FirstFailure(rest...);
    else
        return std::nullopt;
}

// Stores a value that differs from the project's and marks the project modified.
template <class T, class Store>
void StoreIfChanged(CRovanDoc& project, const T& current, const T& value, Store store) {
    // Leaving early on an equal value keeps the modified flag untouched when a page is applied
    // without changes.
    if (value == current)
        return;
    store();
    project.SetModifiedFlag();
}

// Gives -1 for an unknown label. That is harmless in a comparison, but storing it would make
// FacilityLabelAt throw at the next load, hence the need to validate before applying.
int32_t LabelIndex(const CRovanDoc& project, const std::string& label) {
    return static_cast<int32_t>(project.FindFacilityIndex(label));
}

} // namespace

// The reference points into the static table, so it stays valid for the whole run of the program.
const SSelectionPageInfo& GetSelectionPageInfo(ESelectionPage page) {
    for (const SSelectionPageInfo& info : kPages)
        if (info.page == page)
            return info;
    throw CInvalidArgException("unknown selection page");
}

// Lists the pages to offer, in display order. With 4 facilities in the tour and Lin-Kernighan
// wanted, the result is Nearest Neighbor, Band, Sweep, Savings, Chain Exchange, Annealing
// Exchange, Lin-Kernighan, One-Tree.
std::vector<ESelectionPage> GetSelectionPages(const CRovanDoc& project, bool withLinKernighan) {
    std::vector<ESelectionPage> pages;
    // With 3 or fewer facilities in the tour, both exchange pages drop out, and Lin-Kernighan with
    // them even if the caller asked for it.
    const bool exchangePages = project.currentRun.tourFacilityCount > 3;
    for (const SSelectionPageInfo& info : kPages) {
        if (info.page == ESelectionPage::kLinKernighan)
            continue;
        const bool exchange = info.page == ESelectionPage::kChainExchange ||
                              info.page == ESelectionPage::kAnnealingExchange;
        if (!exchange || exchangePages)
            pages.push_back(info.page);
        // Inserted right behind Annealing Exchange, which puts it ahead of One-Tree although its
        // row comes last.
        if (info.page == ESelectionPage::kAnnealingExchange && exchangePages && withLinKernighan)
            pages.push_back(ESelectionPage::kLinKernighan);
    }
    return pages;
}

SSelectionValues LoadSelectionPage(const CRovanDoc& project, ESelectionPage page,
                                   double sheetTimeLimit) {
    SSelectionValues values;
    // Comes from the caller rather than the project, so a limit not yet applied can be carried
    // from page to page.
    values.timeLimit = sheetTimeLimit;
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        values.facilityLabel = FacilityLabelAt(project, project.nearestNeighborStart);
        break;
    case ESelectionPage::kSavings:
        values.facilityLabel = FacilityLabelAt(project, project.savingsBase);
        break;
    case ESelectionPage::kBand:
        values.band = project.bandParameter;
        break;
    case ESelectionPage::kSweep:
        values.startingAngle = project.sweepParameter;
        break;
    case ESelectionPage::kChainExchange:
        values.chainLength = project.chainExchangeParameter;
        break;
    case ESelectionPage::kAnnealingExchange:
        values.maxIterations = project.GetMaxIterations();
        values.temperatureSteps = project.annealingParameter;
        // This page uses the project's general seed; Lin-Kernighan keeps a separate one, though
        // both pass through the same field.
        values.seed = static_cast<long>(project.GetSeed());
        break;
    case ESelectionPage::kOneTree:
        values.maxIterations = project.GetMaxIterations();
        values.tolerance = project.GetTolerance();
        values.ascentTrees = project.oneTreeParameter;
        break;
    case ESelectionPage::kLinKernighan:
        values.kicks = project.linKernighanKicks;
        values.depth = project.linKernighanDepth;
        values.candidates = project.linKernighanCandidates;
        values.seed = project.linKernighanSeed;
        break;
    }
    return values;
}

std::optional<SSelectionFailure>
ValidateSelectionPage(const CRovanDoc& project, ESelectionPage page, const SSelectionValues& v) {
    using namespace SelectionControl;
    // Computed once for all pages and listed first in each case, so a bad time limit is reported
    // ahead of any other bad field.
    const auto timeLimit = CheckReal(v.timeLimit, project.timeLimitParam.GetLowerBound(),
                                     MaxTimeLimit(project, page), kTimeLimit);
    const long maxIterations = project.maxIterationsParam.GetUpperBound();
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        return FirstFailure(timeLimit, CheckLabel(project, v.facilityLabel, kStartingFacility));
    case ESelectionPage::kSavings:
        return FirstFailure(timeLimit, CheckLabel(project, v.facilityLabel, kBaseFacility));
    case ESelectionPage::kBand:
        return FirstFailure(timeLimit,
                            CheckParameter(project, &CRovanDoc::bandParameter, v.band, kBandTwo));
    case ESelectionPage::kSweep:
        return FirstFailure(timeLimit, CheckParameter(project, &CRovanDoc::sweepParameter,
                                                      v.startingAngle, kStartingAngle));
    case ESelectionPage::kChainExchange:
        return FirstFailure(timeLimit, CheckParameter(project, &CRovanDoc::chainExchangeParameter,
                                                      v.chainLength, kChainLength));
    case ESelectionPage::kAnnealingExchange:
        return FirstFailure(timeLimit,
                            CheckInteger(v.maxIterations, 1, maxIterations, kMaxIterations),
                            CheckParameter(project, &CRovanDoc::annealingParameter,
                                           v.temperatureSteps, kTemperatureSteps),
                            CheckInteger(v.seed, 0, CSeed::kMaximum, kSeed));
    case ESelectionPage::kOneTree:
        return FirstFailure(
            timeLimit, CheckInteger(v.maxIterations, 1, maxIterations, kMaxIterations),
            CheckReal(v.tolerance, 0.0, project.toleranceParam.GetUpperBound(), kTolerance),
            CheckParameter(project, &CRovanDoc::oneTreeParameter, v.ascentTrees, kAscentTrees));
    case ESelectionPage::kLinKernighan:
        return FirstFailure(
            timeLimit, CheckParameter(project, &CRovanDoc::linKernighanKicks, v.kicks, kKicks),
            CheckParameter(project, &CRovanDoc::linKernighanDepth, v.depth, kDepth),
            CheckParameter(project, &CRovanDoc::linKernighanCandidates, v.candidates, kCandidates),
            CheckParameter(project, &CRovanDoc::linKernighanSeed, v.seed, kSeed));
    }
    return std::nullopt;
}

// An unknown label becomes -1 and so counts as a change from any valid stored index.
bool IsSelectionPageModified(const CRovanDoc& project, ESelectionPage page,
                             const SSelectionValues& v) {
    // Compared with the project's limit, not the one the page was loaded with, so an unapplied
    // limit marks every page holding it as modified.
    if (v.timeLimit != project.GetTimeLimit())
        return true;
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        return LabelIndex(project, v.facilityLabel) != project.nearestNeighborStart;
    case ESelectionPage::kSavings:
        return LabelIndex(project, v.facilityLabel) != project.savingsBase;
    case ESelectionPage::kBand:
        return v.band != project.bandParameter;
    case ESelectionPage::kSweep:
        return v.startingAngle != project.sweepParameter;
    case ESelectionPage::kChainExchange:
        return v.chainLength != project.chainExchangeParameter;
    case ESelectionPage::kAnnealingExchange:
        return v.maxIterations != project.GetMaxIterations() ||
               v.temperatureSteps != project.annealingParameter ||
               v.seed != static_cast<long>(project.GetSeed());
    case ESelectionPage::kOneTree:
        return v.maxIterations != project.GetMaxIterations() ||
               v.tolerance != project.GetTolerance() || v.ascentTrees != project.oneTreeParameter;
    case ESelectionPage::kLinKernighan:
        return v.kicks != project.linKernighanKicks || v.depth != project.linKernighanDepth ||
               v.candidates != project.linKernighanCandidates || v.seed != project.linKernighanSeed;
    }
    return false;
}

void ApplySelectionPage(CRovanDoc& project, ESelectionPage page, const SSelectionValues& v) {
    CRovanDoc& p = project;
    // The member is widened to long because StoreIfChanged needs both values to have one type.
    // Narrowing back relies on the range check having passed.
    auto setInt = [&](int32_t& member, long value) {
        StoreIfChanged(p, static_cast<long>(member), value,
                       [&] { member = static_cast<int32_t>(value); });
    };
    auto setMaxIterations = [&] {
        StoreIfChanged(p, p.GetMaxIterations(), v.maxIterations,
                       [&] { p.maxIterationsParam.Set(v.maxIterations); });
    };
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        setInt(p.nearestNeighborStart, LabelIndex(p, v.facilityLabel));
        break;
    case ESelectionPage::kSavings:
        setInt(p.savingsBase, LabelIndex(p, v.facilityLabel));
        break;
    case ESelectionPage::kBand:
        setInt(p.bandParameter, v.band);
        break;
    case ESelectionPage::kSweep:
        setInt(p.sweepParameter, v.startingAngle);
        break;
    case ESelectionPage::kChainExchange:
        setInt(p.chainExchangeParameter, v.chainLength);
        break;
    case ESelectionPage::kAnnealingExchange:
        setMaxIterations();
        setInt(p.annealingParameter, v.temperatureSteps);
        StoreIfChanged(p, static_cast<long>(p.GetSeed()), v.seed, [&] { p.SetSeed(v.seed); });
        break;
    case ESelectionPage::kOneTree:
        setMaxIterations();
        StoreIfChanged(p, p.GetTolerance(), v.tolerance,
                       [&] { p.toleranceParam.Set(v.tolerance); });
        setInt(p.oneTreeParameter, v.ascentTrees);
        break;
    case ESelectionPage::kLinKernighan:
        setInt(p.linKernighanKicks, v.kicks);
        setInt(p.linKernighanDepth, v.depth);
        setInt(p.linKernighanCandidates, v.candidates);
        setInt(p.linKernighanSeed, v.seed);
        break;
    }
    // Outside the switch because every page carries the time limit.
    StoreIfChanged(p, p.GetTimeLimit(), v.timeLimit, [&] { p.timeLimitParam.Set(v.timeLimit); });
}

std::string FormatIntegerRangeMessage(long lower, long upper) {
    return Format("Enter an integer between %ld and %ld.", lower, upper);
}

std::string FormatRealRangeMessage(double lower, double upper) {
    return Format("Enter a number between %.15g and %.15g.", lower, upper);
}
