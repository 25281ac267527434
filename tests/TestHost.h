// The scripted test host: records what the model asks of its front end, answers Yes/No
// questions from a script and can abort a run after a number of continuation checks. The
// document it is given becomes its document and is hosted by it; a test's second host,
// which lives shorter than the project, hands the project back to its first when it goes.
#pragma once

#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/OrvWinApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

class CTestHost : public COrvWinApp {
public:
    CTestHost() = default;
    ~CTestHost() override { SetDocument(nullptr); }

    void SetDocument(COrvDocument* document) override {
        if (served != nullptr && &served->Host() == this)
            served->SetHost(*previousHost);
        served = document;
        if (document != nullptr) {
            previousHost = &document->Host();
            document->SetHost(*this);
        }
        COrvWinApp::SetDocument(document);
    }
    // The project this host serves, or null.
    CRovanDoc* GetCurrentProject() const { return dynamic_cast<CRovanDoc*>(GetDocument()); }

    struct SReportCall {
        char what; // 's' show, 'r' refresh, 'c' close
        EProgressReport kind;
        bool operator==(const SReportCall&) const = default;
    };

    void DisplayErrorMessage(const std::string& text) override { errors.push_back(text); }
    void DisplayInformationMessage(const std::string& text) override { informations.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty())
            return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void WriteExecutionMessage(const std::string& text) override { executionMessages.push_back(text); }
    void ProcessPendingEvents() override {
        ++continuationChecks;
        if (abortAfterChecks >= 0 && continuationChecks >= abortAfterChecks) {
            abortAfterChecks = -1;
            if (CRovanDoc* project = GetCurrentProject())
                project->OnAbort();
        }
    }
    void PauseAlgorithm() override { ++pauses; }
    void ShowProgressReport(EProgressReport kind) override { reportCalls.push_back({'s', kind}); }
    void RefreshProgressReport(EProgressReport kind) override {
        reportCalls.push_back({'r', kind});
        if (onRefresh)
            onRefresh(kind);
    }
    void CloseProgressReport(EProgressReport kind) override { reportCalls.push_back({'c', kind}); }
    void ShowRouteProgress(const std::string& title, long routes) override {
        routeProgressTitle = title;
        routeProgressRange = routes;
        routeProgressDone = 0;
        routeProgressOpen = true;
    }
    void SetRouteProgress(long done) override { routeProgressDone = done; }
    void CloseRouteProgress() override { routeProgressOpen = false; }
    bool IsRouteProgressAborted() const override {
        return abortAfterRoutes >= 0 && routeProgressDone >= abortAfterRoutes;
    }

    std::vector<std::string> errors, informations, questions, executionMessages;
    std::deque<bool> answers;
    bool defaultAnswer = true;
    std::vector<SReportCall> reportCalls;
    // The run is aborted (through the Abort command) at this continuation check; -1 never.
    // When set, called at every refresh of a progress report (what the report would show).
    std::function<void(EProgressReport)> onRefresh;
    int abortAfterChecks = -1;
    int continuationChecks = 0;
    int pauses = 0;
    // The route progress window: its title, range, routes done, whether it is shown, and
    // the number of routes after which its Abort is pressed (-1 never).
    std::string routeProgressTitle;
    long routeProgressRange = 0, routeProgressDone = 0;
    bool routeProgressOpen = false;
    long abortAfterRoutes = -1;

private:
    COrvDocument* served = nullptr;
    COrvWinApp* previousHost = nullptr;
};

// What a stopped run must put back: each tour's facility indices and closed flag, every
// facility's mark, and the current tour's recorded length and count.
struct STourSnapshot {
    std::vector<std::vector<int>> tours;
    std::vector<bool> closed;
    std::vector<int32_t> marks;
    double distance = 0;
    int32_t tourFacilityCount = 0;
    bool operator==(const STourSnapshot&) const = default;
};

inline STourSnapshot TakeTourSnapshot(const CRovanDoc& project) {
    STourSnapshot snapshot;
    for (const auto& tour : project.tours) {
        std::vector<int> order;
        for (const CNode* node : tour->ToVector())
            order.push_back(node->index);
        snapshot.tours.push_back(order);
        snapshot.closed.push_back(tour->closed);
    }
    for (const CNode* node : project.facilities)
        snapshot.marks.push_back(node->tourVisits);
    snapshot.distance = project.currentRun.distance;
    snapshot.tourFacilityCount = project.currentRun.tourFacilityCount;
    return snapshot;
}

inline void PrintTo(const STourSnapshot& s, std::ostream* out) {
    *out << s.tours.size() << " tours (";
    for (const auto& tour : s.tours)
        *out << tour.size() << " facilities, ";
    *out << "), " << std::count(s.marks.begin(), s.marks.end(), 1) << " of " << s.marks.size()
         << " marked, length " << s.distance << ", count " << s.tourFacilityCount;
}

// An output log's text after the heading line every log opens with.
inline std::string LogTextAfterHeading(const std::string& text) {
    const std::string heading = kOutputLogHeading;
    return text.rfind(heading, 0) == 0 ? text.substr(heading.size()) : text;
}

// A path in the test temporary folder that no other test process uses at the same time.
inline std::string UniqueTempPath(const std::string& name) {
    static int calls = 0;
    return ::testing::TempDir() + "rovan-" + std::to_string(getpid()) + "-" + std::to_string(++calls) +
           "-" + name;
}

// A host with a fresh planar project over the world 0..1000 x 0..1000 as its current
// document; the project is initialised as a new one.
struct STestProject {
    STestProject(CLonLatRect world = CLonLatRect(0, 0, 1000, 1000), int projection = 0) {
        host.SetDocument(&project);
        project.SetWorld(projection, world);
        project.InitializeParameters(true);
    }
    ~STestProject() { project.DeleteContents(); }

    // Adds a facility at (x, y) with the default symbol and the next free label.
    CNode* Add(int32_t x, int32_t y, const std::string& label = "") {
        auto* node = new CNode(project, CLonLatPoint(x, y), project.GetDefaultVertexSize(), 0,
                               CPRGB::FromPaletteIndex(4), label, "");
        project.AddFacility(node, false);
        return node;
    }
    // Resizes the matrix to the facilities and computes every distance.
    void ComputeDistances() {
        const int n = project.GetFacilityCount();
        project.distances.SetSize(n, n);
        project.ComputeAllDistances();
    }
    // Makes the current tour from facility indices (marked), closed or open, and records
    // its length and count in the current run.
    CTour* MakeTour(const std::vector<int>& order, bool closed = true) {
        project.DeleteAllTours();
        auto made = std::make_unique<CTour>();
        for (int i : order)
            made->Append(project.facilities[static_cast<size_t>(i)], true);
        if (closed)
            made->Close();
        CTour* tour = project.AddTour(std::move(made));
        project.currentRun.tourFacilityCount = tour->facilityCount;
        project.currentRun.distance = tour->Length(project.distances);
        return tour;
    }
    // The facility indices of the current tour in list order.
    std::vector<int> TourOrder() const {
        std::vector<int> order;
        if (const CTour* tour = project.GetCurrentTour())
            for (const CNode* node : tour->ToVector())
                order.push_back(node->index);
        return order;
    }

    CTestHost host;
    CRovanDoc project;
};
