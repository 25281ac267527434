#include "runs/AlgorithmSelection.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

#include <cstdint>

namespace {

constexpr double kMinTimeLimit = 1.0;
constexpr double kMaxPageTimeLimit = 32767.0;
constexpr long kMaxSeed = 32767;
// A chain leaves at least three links of the tour outside it.
constexpr long kLinksBesideChain = 3;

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
};

std::string FacilityLabelAt(const CRovanDoc& project, int32_t index) {
    if (index < 0 || index >= project.GetFacilityCount())
        throw CInvalidArgException("facility index of a selection page outside the facilities");
    return project.facilities[static_cast<size_t>(index)]->label;
}

std::optional<SSelectionFailure> CheckInteger(long value, long lower, long upper, int control) {
    if (value >= lower && value <= upper)
        return std::nullopt;
    return SSelectionFailure{control, FormatIntegerRangeMessage(lower, upper), false};
}

std::optional<SSelectionFailure> CheckReal(double value, double lower, double upper, int control) {
    if (value >= lower && value <= upper)
        return std::nullopt;
    return SSelectionFailure{control, FormatRealRangeMessage(lower, upper), false};
}

std::optional<SSelectionFailure> CheckLabel(const CRovanDoc& project, const std::string& label,
                                            int control) {
    if (project.FindFacilityIndex(label) != -1)
        return std::nullopt;
    return SSelectionFailure{control, kExistingLabelMessage, true};
}

long MaxChainLength(const CRovanDoc& project) {
    return static_cast<long>(project.currentRun.tourFacilityCount) - kLinksBesideChain;
}

double MaxTimeLimit(const CRovanDoc& project, ESelectionPage page) {
    return page == ESelectionPage::kOneTree ? project.timeLimitParam.GetUpperBound()
                                            : kMaxPageTimeLimit;
}

// The first failing check, in the order the fields are listed.
template <class... Checks>
std::optional<SSelectionFailure> FirstFailure(std::optional<SSelectionFailure> first,
                                              Checks... rest) {
    if (first)
        return first;
    if constexpr (sizeof...(rest) > 0)
        return FirstFailure(rest...);
    else
        return std::nullopt;
}

// Stores a value that differs from the project's and marks the project modified.
template <class T, class Store>
void StoreIfChanged(CRovanDoc& project, const T& current, const T& value, Store store) {
    if (value == current)
        return;
    store();
    project.SetModifiedFlag();
}

int32_t LabelIndex(const CRovanDoc& project, const std::string& label) {
    return static_cast<int32_t>(project.FindFacilityIndex(label));
}

} // namespace

const SSelectionPageInfo& GetSelectionPageInfo(ESelectionPage page) {
    for (const SSelectionPageInfo& info : kPages)
        if (info.page == page)
            return info;
    throw CInvalidArgException("unknown selection page");
}

std::vector<ESelectionPage> GetSelectionPages(const CRovanDoc& project) {
    std::vector<ESelectionPage> pages;
    const bool exchangePages = project.currentRun.tourFacilityCount > 3;
    for (const SSelectionPageInfo& info : kPages) {
        const bool exchange = info.page == ESelectionPage::kChainExchange ||
                              info.page == ESelectionPage::kAnnealingExchange;
        if (!exchange || exchangePages)
            pages.push_back(info.page);
    }
    return pages;
}

SSelectionValues LoadSelectionPage(const CRovanDoc& project, ESelectionPage page,
                                   double sheetTimeLimit) {
    SSelectionValues values;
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
        values.seed = static_cast<long>(project.GetSeed());
        break;
    case ESelectionPage::kOneTree:
        values.maxIterations = project.GetMaxIterations();
        values.tolerance = project.GetTolerance();
        values.ascentTrees = project.oneTreeParameter;
        break;
    }
    return values;
}

std::optional<SSelectionFailure>
ValidateSelectionPage(const CRovanDoc& project, ESelectionPage page, const SSelectionValues& v) {
    using namespace SelectionControl;
    const auto timeLimit =
        CheckReal(v.timeLimit, kMinTimeLimit, MaxTimeLimit(project, page), kTimeLimit);
    const long maxIterations = project.maxIterationsParam.GetUpperBound();
    switch (page) {
    case ESelectionPage::kNearestNeighbor:
        return FirstFailure(timeLimit, CheckLabel(project, v.facilityLabel, kStartingFacility));
    case ESelectionPage::kSavings:
        return FirstFailure(timeLimit, CheckLabel(project, v.facilityLabel, kBaseFacility));
    case ESelectionPage::kBand:
        return FirstFailure(timeLimit, CheckInteger(v.band, 0, kMaxBandIndex, kBandTwo));
    case ESelectionPage::kSweep:
        return FirstFailure(timeLimit,
                            CheckInteger(v.startingAngle, 0, kMaxSweepAngle, kStartingAngle));
    case ESelectionPage::kChainExchange:
        return FirstFailure(timeLimit,
                            CheckInteger(v.chainLength, 1, MaxChainLength(project), kChainLength));
    case ESelectionPage::kAnnealingExchange:
        return FirstFailure(
            timeLimit, CheckInteger(v.maxIterations, 1, maxIterations, kMaxIterations),
            CheckInteger(v.temperatureSteps, 1, kMaxTemperatureSteps, kTemperatureSteps),
            CheckInteger(v.seed, 0, kMaxSeed, kSeed));
    case ESelectionPage::kOneTree:
        return FirstFailure(
            timeLimit, CheckInteger(v.maxIterations, 1, maxIterations, kMaxIterations),
            CheckReal(v.tolerance, 0.0, project.toleranceParam.GetUpperBound(), kTolerance),
            CheckInteger(v.ascentTrees, 1, kMaxAscentTrees, kAscentTrees));
    }
    return std::nullopt;
}

bool IsSelectionPageModified(const CRovanDoc& project, ESelectionPage page,
                             const SSelectionValues& v) {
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
    }
    return false;
}

void ApplySelectionPage(CRovanDoc& project, ESelectionPage page, const SSelectionValues& v) {
    CRovanDoc& p = project;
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
    }
    StoreIfChanged(p, p.GetTimeLimit(), v.timeLimit, [&] { p.timeLimitParam.Set(v.timeLimit); });
}

std::string FormatIntegerRangeMessage(long lower, long upper) {
    return Format("Enter an integer between %ld and %ld.", lower, upper);
}

std::string FormatRealRangeMessage(double lower, double upper) {
    return Format("Enter a number between %.15g and %.15g.", lower, upper);
}

namespace {

// An upper bound that follows the project: its size less a fixed number.
struct SSizeBound {
    long (*size)(const CRovanDoc&);
    long less;
    const char* sizeName; // what N counts, after "for": "a tour of N facilities"
    const char* holder;   // what has the size now
    const char* remedy;   // how the project gets a size with a valid value
};

long FacilityCount(const CRovanDoc& p) {
    return p.GetFacilityCount();
}

long TourFacilityCount(const CRovanDoc& p) {
    return p.currentRun.tourFacilityCount;
}

const SSizeBound kFacilityBound{FacilityCount, 1, "a project of %s facilities", "the project",
                                "add facilities first"};
const SSizeBound kTourBound{TourFacilityCount, kLinksBesideChain, "a tour of %s facilities",
                            "the current tour", "run a construction first"};

struct SAlgorithmParameter {
    const char* name;
    int32_t CRovanDoc::*member;
    long lower;
    long upper;                // the fixed upper bound, without a size bound
    const SSizeBound* follows; // or null

    long Upper(const CRovanDoc& project) const {
        return follows != nullptr ? follows->size(project) - follows->less : upper;
    }
};

const SAlgorithmParameter kAlgorithmParameters[] = {
    {"nearestNeighborStart", &CRovanDoc::nearestNeighborStart, 0, 0, &kFacilityBound},
    {"savingsBase", &CRovanDoc::savingsBase, 0, 0, &kFacilityBound},
    {"sweepParameter", &CRovanDoc::sweepParameter, 0, kMaxSweepAngle, nullptr},
    {"bandParameter", &CRovanDoc::bandParameter, 0, kMaxBandIndex, nullptr},
    {"chainExchangeParameter", &CRovanDoc::chainExchangeParameter, 1, 0, &kTourBound},
    {"annealingParameter", &CRovanDoc::annealingParameter, 1, kMaxTemperatureSteps, nullptr},
    {"oneTreeParameter", &CRovanDoc::oneTreeParameter, 1, kMaxAscentTrees, nullptr},
};

const SAlgorithmParameter* FindAlgorithmParameter(const std::string& name) {
    for (const SAlgorithmParameter& parameter : kAlgorithmParameters)
        if (name == parameter.name)
            return &parameter;
    return nullptr;
}

} // namespace

bool GetAlgorithmParameterRange(const CRovanDoc& project, const std::string& name, long& lower,
                                long& upper) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr)
        return false;
    lower = parameter->lower;
    upper = parameter->Upper(project);
    return true;
}

std::optional<SFixedParameterRange> GetFixedAlgorithmParameterRange(const std::string& name) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr)
        return std::nullopt;
    if (parameter->follows != nullptr)
        return SFixedParameterRange{parameter->lower, INT32_MAX, true};
    return SFixedParameterRange{parameter->lower, parameter->upper, false};
}

bool SetAlgorithmParameter(CRovanDoc& project, const std::string& name, long value) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr || value < parameter->lower || value > parameter->Upper(project))
        return false;
    project.*(parameter->member) = static_cast<int32_t>(value);
    return true;
}

std::string FormatAlgorithmParameterRangeMessage(const CRovanDoc& project,
                                                 const std::string& name) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr)
        throw CInvalidArgException("unknown algorithm parameter " + name);
    const SSizeBound* bound = parameter->follows;
    if (bound == nullptr)
        return Format("%s must lie in %ld..%ld", name.c_str(), parameter->lower, parameter->upper);
    const long size = bound->size(project);
    const long upper = parameter->Upper(project);
    if (upper >= parameter->lower)
        return Format("%s must lie in %ld..%ld for ", name.c_str(), parameter->lower, upper) +
               Format(bound->sizeName, std::to_string(size).c_str());
    // No value fits the project as it is: the rule, what the project has, and the way out.
    return Format("%s must lie in %ld..N-%ld for ", name.c_str(), parameter->lower, bound->less) +
           Format(bound->sizeName, "N") +
           Format(", and %s has %ld facilities; %s", bound->holder, size, bound->remedy);
}
