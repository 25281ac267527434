// Shared pieces of the construction command tests: facilities placed by view point, a
// host that aborts at a pause or runs into the time limit, and the checks every run and
// every aborted run must pass.
#pragma once

#include "TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

// A planar project whose view area is left..right x top..bottom (view y grows downward,
// the planar view point being (x, -y)).
struct SViewProject : STestProject {
    SViewProject(int32_t left = 0, int32_t top = 0, int32_t right = 1000, int32_t bottom = 1000)
        : STestProject(CLonLatRect(left, -bottom, right, -top)) {}
    CNode* AddView(int32_t x, int32_t y, const std::string& label = "") {
        return Add(x, -y, label);
    }
    // Fills the matrix from a row-major table (asymmetric tables allowed).
    void SetDistances(const std::vector<std::vector<double>>& table) {
        const int n = project.GetFacilityCount();
        project.distances.SetSize(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                project.distances[i][j] = table[static_cast<size_t>(i)][static_cast<size_t>(j)];
    }
    void SetAllDistances(double value) {
        const int n = project.GetFacilityCount();
        project.distances.SetSize(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                project.distances[i][j] = i == j ? 0 : value;
    }
    const CAlgoStat& LastRow() const { return *project.algoStats.back(); }
};

// A host that aborts the run at a given pause, or lets the time limit pass at a given
// continuation check.
class CInterruptingHost : public CTestHost {
public:
    void PauseAlgorithm() override {
        ++pauses;
        if (pauses == levelChangeAtPause)
            if (CRovanDoc* project = GetCurrentProject())
                project->SetReportLevel(levelAfterChange);
        if (pauses == abortAtPause)
            if (CRovanDoc* project = GetCurrentProject())
                project->OnAbort();
    }
    void ProcessPendingEvents() override {
        CTestHost::ProcessPendingEvents();
        if (continuationChecks == stopTimeAtCheck)
            if (CRovanDoc* project = GetCurrentProject())
                project->SetStopTime(-1);
    }
    int abortAtPause = -1;
    int stopTimeAtCheck = -1;
    // The report level can be changed while a run pauses.
    int levelChangeAtPause = -1;
    long levelAfterChange = 3;
};

// A view project served by an interrupting host.
struct SInterruptedProject : SViewProject {
    SInterruptedProject(int32_t left = 0, int32_t top = 0, int32_t right = 1000,
                        int32_t bottom = 1000)
        : SViewProject(left, top, right, bottom) {
        interrupting.SetDocument(&project);
    }
    CInterruptingHost interrupting;
};

inline bool ReportClosed(const std::vector<CTestHost::SReportCall>& calls, EProgressReport kind) {
    return std::find(calls.begin(), calls.end(), CTestHost::SReportCall{'c', kind}) != calls.end();
}

// Every report shown by the calls is closed again after it.
inline bool AllReportsClosed(const std::vector<CTestHost::SReportCall>& calls) {
    std::vector<EProgressReport> open;
    for (const CTestHost::SReportCall& call : calls) {
        const auto found = std::find(open.begin(), open.end(), call.kind);
        if (call.what == 's' && found == open.end())
            open.push_back(call.kind);
        else if (call.what == 'c' && found != open.end())
            open.erase(found);
    }
    return open.empty();
}

// What an aborted run leaves: the tours, marks, length and count from before it (no tour
// and no facility marked when before is not given), no statistics row, the run state
// cleared and the run's reports closed.
inline void ExpectAbortedRun(const CRovanDoc& project,
                             const std::vector<CTestHost::SReportCall>& calls,
                             std::initializer_list<EProgressReport> reports,
                             const std::optional<STourSnapshot>& before = std::nullopt) {
    if (before) {
        EXPECT_EQ(TakeTourSnapshot(project), *before);
    } else {
        EXPECT_TRUE(project.tours.empty());
        for (const CNode* node : project.facilities)
            EXPECT_EQ(node->tourVisits, 0);
    }
    EXPECT_TRUE(project.algoStats.empty());
    EXPECT_EQ(project.currentRun.runStatus, -1);
    EXPECT_FALSE(project.IsAlgorithmRunning());
    EXPECT_FALSE(project.IsAbortEnabled());
    for (EProgressReport kind : reports)
        EXPECT_TRUE(ReportClosed(calls, kind)) << "report " << kind;
}

// The row fields every construction run sets the same way.
struct SRowExpectation {
    int32_t parameter;
    int32_t iterations;
    int32_t count;
    double lowerBound;
    double deltaObjective;
};

inline void ExpectRow(const CAlgoStat& row, const char* name, const SRowExpectation& expected) {
    EXPECT_EQ(row.name, name);
    EXPECT_EQ(row.parameter, expected.parameter);
    EXPECT_EQ(row.iterations, expected.iterations);
    EXPECT_EQ(row.count, expected.count);
    EXPECT_DOUBLE_EQ(row.lowerBound, expected.lowerBound);
    EXPECT_DOUBLE_EQ(row.deltaObjective, expected.deltaObjective);
    EXPECT_EQ(row.runStatus, 1);
}

// The current tour's facilities in list order as view points.
inline std::vector<SPoint> TourViewPoints(const CRovanDoc& project) {
    std::vector<SPoint> points;
    if (const CTour* tour = project.GetCurrentTour())
        for (const CNode* node : tour->ToVector())
            points.push_back(node->viewPoint);
    return points;
}
