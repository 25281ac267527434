/*
 * Keeps numeric settings within their limits: each Set tests the new value first and, on refusal,
 * returns false with the old value intact. Edit passes the parameter itself to the host, whose
 * default editors return false and change nothing.
 */
#include "model/baselib/Parameters.h"

#include "model/baselib/OrvWinApp.h"

void CLongParameter::Initialize(long newValue, long lower, long upper, long reset,
                                std::string newName, long topic) {
    // The starting value is stored without a comparison with the bounds, so the caller must pass
    // one that fits them.
    value = newValue;
    lowerBound = lower;
    upperBound = upper;
    resetValue = reset;
    name = std::move(newName);
    helpTopic = topic;
}

bool CLongParameter::Set(long newValue) {
    if (newValue < lowerBound || newValue > upperBound)
        return false;
    value = newValue;
    return true;
}

bool CLongParameter::Edit(COrvWinApp& host) {
    return host.EditLongParameter(*this);
}

void CDoubleParameter::Initialize(double newValue, double lower, double upper, double reset,
                                  std::string newName, long topic) {
    value = newValue;
    lowerBound = lower;
    upperBound = upper;
    resetValue = reset;
    name = std::move(newName);
    helpTopic = topic;
}

bool CDoubleParameter::Set(double newValue) {
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(newValue >= lowerBound && newValue <= upperBound))
        return false;
    value = newValue;
    return true;
}

bool CDoubleParameter::Edit(COrvWinApp& host) {
    return host.EditDoubleParameter(*this);
}

bool CSeed::Set(long seed) {
    // Checked while still a signed long, because the cast below would turn -1 into a huge seed.
    if (seed < 0 || seed > static_cast<long>(kMaximum))
        return false;
    value = static_cast<uint32_t>(seed);
    return true;
}

bool CSeed::Edit(COrvWinApp& host) {
    return host.EditSeed(*this);
}

bool CReportLevel::Set(long level) {
    if (level < kDatabase || level > kDebug)
        return false;
    value = static_cast<int>(level);
    return true;
}

bool CReportLevel::Edit(COrvWinApp& host) {
    return host.EditReportLevel(*this);
}

const char* CReportLevel::GetLevelName(int level) {
    static const char* const kNames[] = {"Database", "Summary", "Standard", "Detailed", "Debug"};
    if (level < kDatabase || level > kDebug)
        return "";
    // Names start at level 1, so level 3 gives "Standard".
    return kNames[level - 1];
}
