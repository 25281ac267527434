// A run that is stopped puts back the tours, marks, length and count it found, adds no row
// and shows its message: every way a run stops, for a construction, two improvements, an
// insertion and the all-algorithms run, at the quiet, standard and debug report levels.
#include "ConstructionFixture.h"
#include "TestHost.h"
#include "framework/Format.h"
#include "model/baselib/BaseMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

enum class EStop { kAbort, kTimeLimit, kOutOfMemory, kInternalError };

const char* StopName(EStop stop) {
    switch (stop) {
    case EStop::kAbort:
        return "Abort";
    case EStop::kTimeLimit:
        return "TimeLimit";
    case EStop::kOutOfMemory:
        return "OutOfMemory";
    case EStop::kInternalError:
        return "InternalError";
    }
    return "?";
}

// Stops the run at the given continuation check in the given way, and notes how many rows
// the project had then.
class CStoppingHost : public CTestHost {
public:
    void ProcessPendingEvents() override {
        if (++continuationChecks != stopAtCheck)
            return;
        CRovanDoc& project = *GetCurrentProject();
        rowsWhenStopped = project.algoStats.size();
        switch (stop) {
        case EStop::kAbort:
            project.OnAbort();
            break;
        case EStop::kTimeLimit:
            project.SetStopTime(-1);
            break;
        case EStop::kOutOfMemory:
            throw std::bad_alloc();
        case EStop::kInternalError:
            throw CInvalidArgException("a fault inside the algorithm");
        }
    }
    EStop stop = EStop::kAbort;
    int stopAtCheck = -1;
    size_t rowsWhenStopped = SIZE_MAX;
};

struct SStoppedProject : STestProject {
    SStoppedProject() { stopping.SetDocument(&project); }
    CStoppingHost stopping;
};

struct SCommand {
    const char* name;
    void (CRovanDoc::*run)();
    bool partialTour; // an insertion completes a partial tour
};

const SCommand kCommands[] = {
    {"NearestNeighbor", &CRovanDoc::OnNearestNeighbor, false},
    {"TwoExchange", &CRovanDoc::OnTwoExchange, false},
    {"ThreeExchange", &CRovanDoc::OnThreeExchange, false},
    {"CheapestInsertion", &CRovanDoc::OnCheapestInsertion, true},
    {"AllAlgorithms", &CRovanDoc::OnAllAlgorithms, false},
};

constexpr int kFacilities = 30;

// The messages the stop shows through the model; an internal error is reported by the
// front end that catches it.
std::vector<std::string> ExpectedMessages(EStop stop, const CRovanDoc& project) {
    switch (stop) {
    case EStop::kAbort:
        return {kAlgorithmAbortedMessage};
    case EStop::kTimeLimit:
        return {Format(kTimeLimitReachedFormat, project.GetTimeLimit())};
    case EStop::kOutOfMemory:
        return {kNotEnoughMemoryMessage};
    case EStop::kInternalError:
        return {};
    }
    return {};
}

class StoppedRun
    : public ::testing::TestWithParam<std::tuple<SCommand, EStop, int /*check*/, int /*level*/>> {};

TEST_P(StoppedRun, PutsBackTheToursFromBeforeItAndRecordsNoRow) {
    const auto& [command, stop, check, level] = GetParam();
    SStoppedProject t;
    std::mt19937 random(7);
    for (int i = 0; i < kFacilities; ++i)
        t.Add(static_cast<int32_t>(random() % 1001), static_cast<int32_t>(random() % 1001));
    t.ComputeDistances();
    std::vector<int> order(kFacilities);
    for (int i = 0; i < kFacilities; ++i)
        order[static_cast<size_t>(i)] = (i * 7) % kFacilities;
    if (command.partialTour)
        order.resize(5);
    t.MakeTour(order);
    t.project.SetReportLevel(level);
    const STourSnapshot before = TakeTourSnapshot(t.project);
    t.stopping.stop = stop;
    t.stopping.stopAtCheck = check;

    if (stop == EStop::kInternalError)
        EXPECT_THROW((t.project.*command.run)(), CInvalidArgException);
    else
        EXPECT_THROW((t.project.*command.run)(), CUserException);

    ASSERT_NE(t.stopping.rowsWhenStopped, SIZE_MAX) << "the run ended before the stop";
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_EQ(t.project.algoStats.size(), t.stopping.rowsWhenStopped);
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    EXPECT_FALSE(t.project.IsAbortEnabled());
    EXPECT_EQ(t.stopping.errors, ExpectedMessages(stop, t.project));
    EXPECT_TRUE(AllReportsClosed(t.stopping.reportCalls));
    EXPECT_NO_THROW(t.project.CheckTour());
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, StoppedRun,
    ::testing::Combine(::testing::ValuesIn(kCommands),
                       ::testing::Values(EStop::kAbort, EStop::kTimeLimit, EStop::kOutOfMemory,
                                         EStop::kInternalError),
                       ::testing::Values(1, 7),
                       ::testing::Values(CReportLevel::kSummary, CReportLevel::kStandard,
                                         CReportLevel::kDebug)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + StopName(std::get<1>(info.param)) +
               "_AtCheck" + std::to_string(std::get<2>(info.param)) + "_Level" +
               std::to_string(std::get<3>(info.param));
    });

} // namespace
