// The algorithm parameters of a project, in one table: each row gives the parameter's name
// (its member's name, as rovan-cli --set and the JSON output spell it), the member, its
// default, its range and how the range follows the project. A new or cleared project takes
// the defaults from it, loading and deleting facilities keep the values in range with it,
// and the selection sheet and --set check and report ranges through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRovanDoc;

// An upper bound that follows the project: a size of it less a fixed number.
struct SSizeBound {
    long (*size)(const CRovanDoc&);
    long less;
    const char* sizeName; // what N counts, after "for": "a tour of N facilities"
    const char* holder;   // what has the size now
    const char* remedy;   // how the project gets a size with a valid value
    // Whether loading and deleting facilities put a value above the bound back to its
    // default. The tour changes with every run, so the chain length is checked where it is
    // used (the command's enabling rule) instead.
    bool keptAfterChange;
};

struct SAlgorithmParameter {
    const char* name;
    int32_t CRovanDoc::*member;
    int32_t byDefault;
    long lower;
    long upper = 0;                      // the fixed upper bound, without a size bound
    const SSizeBound* follows = nullptr; // the upper bound that follows the project, if any

    // The upper bound for this project.
    long Upper(const CRovanDoc& project) const;
};

const std::vector<SAlgorithmParameter>& GetAlgorithmParameters();
// The row of the member; an invalid-argument error for a member not in the table.
const SAlgorithmParameter& GetAlgorithmParameter(int32_t CRovanDoc::*member);

// Every parameter to its default.
void ResetAlgorithmParameterValues(CRovanDoc& project);
// A value outside its range goes back to its default (see SSizeBound::keptAfterChange).
void KeepAlgorithmParameterValuesInRange(CRovanDoc& project);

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
