// Project parameters with a value, bounds, a reset value, a display name and a help
// topic. Initialize takes the four numbers in the order value, lower bound, upper bound,
// reset value: the first is the value a new project starts with, the fourth the value
// the parameter editor offers as its default.
#pragma once

#include <cstdint>
#include <string>

class COrvWinApp;

class CLongParameter {
public:
    void Initialize(long value, long lowerBound, long upperBound, long resetValue,
                    std::string name, long helpTopic);
    long Get() const { return value; }
    // Stores the value when it lies within the bounds; returns whether it did.
    bool Set(long newValue);
    long GetLowerBound() const { return lowerBound; }
    long GetUpperBound() const { return upperBound; }
    long GetResetValue() const { return resetValue; }
    const std::string& GetName() const { return name; }
    long GetHelpTopic() const { return helpTopic; }
    // Lets the user edit the value through the host's parameter editor; true on OK.
    bool Edit(COrvWinApp& host);

private:
    long value = 0, lowerBound = 0, upperBound = 0, resetValue = 0;
    std::string name;
    long helpTopic = 0;
};

class CDoubleParameter {
public:
    void Initialize(double value, double lowerBound, double upperBound, double resetValue,
                    std::string name, long helpTopic);
    double Get() const { return value; }
    bool Set(double newValue);
    double GetLowerBound() const { return lowerBound; }
    double GetUpperBound() const { return upperBound; }
    double GetResetValue() const { return resetValue; }
    const std::string& GetName() const { return name; }
    long GetHelpTopic() const { return helpTopic; }
    bool Edit(COrvWinApp& host);

private:
    double value = 0, lowerBound = 0, upperBound = 0, resetValue = 0;
    std::string name;
    long helpTopic = 0;
};

// The random seed, 0 to 32767 as the add-random dialog allows.
class CSeed {
public:
    static constexpr uint32_t kMaximum = 32767;
    void Initialize(uint32_t seed) { value = seed > kMaximum ? kMaximum : seed; }
    uint32_t Get() const { return value; }
    bool Set(long seed);
    bool Edit(COrvWinApp& host);

private:
    uint32_t value = 12345;
};

// Report levels 1 (database) to 5 (debug).
class CReportLevel {
public:
    static constexpr int kDatabase = 1, kSummary = 2, kStandard = 3, kDetailed = 4, kDebug = 5;
    void Initialize(int level) { Set(level); }
    int Get() const { return value; }
    bool Set(long level);
    bool Edit(COrvWinApp& host);
    // "Database", "Summary", "Standard", "Detailed", "Debug".
    static const char* GetLevelName(int level);

private:
    int value = kStandard;
};
