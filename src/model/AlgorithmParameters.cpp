/*
 * Holds one constant table of the integer settings that algorithms read from a project, and
 * answers questions about it: find a setting by name or by member, give its range, set it, reset
 * it or word a range message. The values themselves live in the project and are reached through
 * the member pointer in each row, so the table carries no state of its own. An upper limit is
 * either the fixed number in the row or follows a size of the project, worked out afresh at each
 * call. A range asked for earlier can therefore be out of date once facilities or the current tour
 * change.
 */
#include "model/AlgorithmParameters.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"

namespace {

// Returns long so that the subtraction in Upper can go below zero for an empty project.
long FacilityCount(const CRovanDoc& p) {
    return p.GetFacilityCount();
}

// Reads the run under way, so the limit built on it moves whenever currentRun gets another tour
// size.
long TourFacilityCount(const CRovanDoc& p) {
    return p.currentRun.tourFacilityCount;
}

// A facility index lies below the facility count.
const SSizeBound kFacilityBound{.size = FacilityCount,
                                .less = 1,
                                .sizeName = "a project of %s facilities",
                                .holder = "the project",
                                .remedy = "add facilities first",
                                .keptAfterChange = true};
// A chain leaves at least three links of the tour outside it.
const SSizeBound kTourBound{.size = TourFacilityCount,
                            .less = 3,
                            .sizeName = "a tour of %s facilities",
                            .holder = "the current tour",
                            .remedy = "run a construction first",
                            .keptAfterChange = false};

// In the order the JSON output lists them.
const std::vector<SAlgorithmParameter> kAlgorithmParameters = {
    {.name = "nearestNeighborStart",
     .member = &CRovanDoc::nearestNeighborStart,
     .byDefault = 0,
     .lower = 0,
     .follows = &kFacilityBound},
    // Degrees.
    {.name = "sweepParameter",
     .member = &CRovanDoc::sweepParameter,
     .byDefault = 0,
     .lower = 0,
     .upper = 359},
    {.name = "savingsBase",
     .member = &CRovanDoc::savingsBase,
     .byDefault = 0,
     .lower = 0,
     .follows = &kFacilityBound},
    // 0 to 4 for 2, 4, 6, 8 and 10 bands.
    {.name = "bandParameter",
     .member = &CRovanDoc::bandParameter,
     .byDefault = 0,
     .lower = 0,
     .upper = 4},
    // The chain length.
    {.name = "chainExchangeParameter",
     .member = &CRovanDoc::chainExchangeParameter,
     .byDefault = 1,
     .lower = 1,
     .follows = &kTourBound},
    // The most ascent trees per iteration.
    {.name = "oneTreeParameter",
     .member = &CRovanDoc::oneTreeParameter,
     .byDefault = 5,
     .lower = 1,
     .upper = 100},
    // The most temperature steps.
    {.name = "annealingParameter",
     .member = &CRovanDoc::annealingParameter,
     .byDefault = 100,
     .lower = 1,
     .upper = 32767},
    // Exchanges tested per temperature step; 0: 30 per tour facility.
    {.name = "annealingTestedExchanges",
     .member = &CRovanDoc::annealingTestedExchanges,
     .byDefault = 0,
     .lower = 0,
     .upper = 1000000000},
    // Exchanges made per temperature step; 0: 3 per tour facility.
    {.name = "annealingExecutedExchanges",
     .member = &CRovanDoc::annealingExecutedExchanges,
     .byDefault = 0,
     .lower = 0,
     .upper = 1000000000},
    // The temperature's factor per step in thousandths; 0: 900.
    {.name = "annealingReductionFactor",
     .member = &CRovanDoc::annealingReductionFactor,
     .byDefault = 0,
     .lower = 0,
     .upper = 999},
    // In distance units; 0: derived from the start tour.
    {.name = "annealingStartTemperature",
     .member = &CRovanDoc::annealingStartTemperature,
     .byDefault = 0,
     .lower = 0,
     .upper = 1000000000},
    // The nearest neighbours each facility's moves look at.
    {.name = "neighbourCandidates",
     .member = &CRovanDoc::neighbourCandidates,
     .byDefault = 10,
     .lower = 1,
     .upper = 100},
    // Kicks between local optima; 0: the first descent only.
    {.name = "linKernighanKicks",
     .member = &CRovanDoc::linKernighanKicks,
     .byDefault = 10000,
     .lower = 0,
     .upper = 1000000000},
    // 2-exchanges per sequential move.
    {.name = "linKernighanDepth",
     .member = &CRovanDoc::linKernighanDepth,
     .byDefault = 5,
     .lower = 1,
     .upper = 5},
    {.name = "linKernighanCandidates",
     .member = &CRovanDoc::linKernighanCandidates,
     .byDefault = 8,
     .lower = 2,
     .upper = 50},
    {.name = "linKernighanSeed",
     .member = &CRovanDoc::linKernighanSeed,
     .byDefault = 12345,
     .lower = 0,
     .upper = 2147483647},
};

// Exact, case-sensitive match. The pointer leads into the constant table and stays valid; an
// unknown name gives nullptr, which callers must test.
const SAlgorithmParameter* FindAlgorithmParameter(const std::string& name) {
    for (const SAlgorithmParameter& parameter : kAlgorithmParameters)
        if (name == parameter.name)
            return &parameter;
    return nullptr;
}

} // namespace

// When follows is set, the row's own upper is ignored. With 10 facilities a facility index may
// reach 10 - 1 = 9, and with a tour of 10 a chain may reach 10 - 3 = 7. An empty project gives -1,
// which is below the lower limit of 0: no value fits then, and callers must expect such an empty
// range.
long SAlgorithmParameter::Upper(const CRovanDoc& project) const {
    return follows != nullptr ? follows->size(project) - follows->less : upper;
}

const std::vector<SAlgorithmParameter>& GetAlgorithmParameters() {
    return kAlgorithmParameters;
}

// Finds the row by comparing member pointers, so a caller that names the field in code needs no
// string.
const SAlgorithmParameter& GetAlgorithmParameter(int32_t CRovanDoc::*member) {
    for (const SAlgorithmParameter& parameter : kAlgorithmParameters)
        if (parameter.member == member)
            return parameter;
    // A reference cannot stand for "not found", so a member without a row raises an exception.
    throw CInvalidArgException("member not in the algorithm parameter table");
}

// Writes the defaults without looking at the project's size, so a default may lie above Upper
// while there are too few facilities or no tour.
void ResetAlgorithmParameterValues(CRovanDoc& project) {
    for (const SAlgorithmParameter& parameter : kAlgorithmParameters)
        project.*(parameter.member) = parameter.byDefault;
}

// Puts a value that no longer fits back to its default instead of moving it to the nearest limit:
// index 12 in a project cut to 10 facilities becomes 0, not 9.
void KeepAlgorithmParameterValuesInRange(CRovanDoc& project) {
    for (const SAlgorithmParameter& parameter : kAlgorithmParameters) {
        const bool kept = parameter.follows == nullptr || parameter.follows->keptAfterChange;
        // A chain length is not measured against the current tour here, so it survives a tour that
        // is short or absent. No int32_t exceeds INT32_MAX, which leaves only the lower limit to
        // be tested.
        const long upper = kept ? parameter.Upper(project) : INT32_MAX;
        int32_t& value = project.*(parameter.member);
        if (value < parameter.lower || value > upper)
            value = parameter.byDefault;
    }
}

// True means only that the name is known; the range may still be empty, with upper below lower.
// For an unknown name both outputs stay untouched.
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
    // Without a project the size-bound limit is unknown, so the top is left open at INT32_MAX and
    // the last field, true, marks it as depending on a project.
    if (parameter->follows != nullptr)
        return SFixedParameterRange{parameter->lower, INT32_MAX, true};
    return SFixedParameterRange{parameter->lower, parameter->upper, false};
}

// False stands for an unknown name as well as a value out of range, and the project is then
// unchanged. The comparison is made in long before the cast, so a value too large is refused and
// not wrapped.
bool SetAlgorithmParameter(CRovanDoc& project, const std::string& name, long value) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr || value < parameter->lower || value > parameter->Upper(project))
        return false;
    project.*(parameter->member) = static_cast<int32_t>(value);
    return true;
}

// Words the range that SetAlgorithmParameter enforces; unlike the other lookups by name, it raises
// an exception for an unknown one.
std::string FormatAlgorithmParameterRangeMessage(const CRovanDoc& project,
                                                 const std::string& name) {
    const SAlgorithmParameter* parameter = FindAlgorithmParameter(name);
    if (parameter == nullptr)
        throw CInvalidArgException("unknown algorithm parameter " + name);
    const SSizeBound* bound = parameter->follows;
    if (bound == nullptr)
        return Format("%s must lie in %ld..%ld", name.c_str(), parameter->lower, parameter->upper);
    // The size goes into sizeName as text, because the same pattern also takes the letter N when
    // no value fits. A tour of 2 gives upper -1, and the message reads "1..N-3 for a tour of N
    // facilities, and the current tour has 2 facilities; run a construction first".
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
