// The manual build: the user draws the tour by clicking facilities in the graph view. The
// command puts the project into the building state; the view then calls one of the four
// steps per click. The build stays an algorithm run (running flag set) until it is
// finished or aborted, but has no time limit.
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ChangeJournal.h"
#include "model/ListedStepTour.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"
#include "runs/CommandTable.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<CTour> MakeLinkTour(CNode* from, CNode* to, int paletteIndex) {
    auto tour = std::make_unique<CTour>();
    tour->Append(from, false);
    tour->Append(to, false);
    tour->color = CPRGB::FromPaletteIndex(paletteIndex);
    return tour;
}

bool IsPausing(const CRovanDoc& project) {
    return project.GetReportLevel() >= CReportLevel::kDetailed;
}

// Lists the link, draws it (erasing under it for a link taken back) and, at the detailed
// level and above, pauses on it.
void ShowListedLink(CRovanDoc& project, std::unique_ptr<CTour>& link, EViewHint hint) {
    CTour* shown = link.get();
    CListedStepTour listed(project, link);
    project.UpdateAllViews(nullptr, hint, shown);
    project.RefreshReport(kReportAddNode);
    project.RedrawAllGraphicalViews();
    if (IsPausing(project))
        project.PauseAlgorithm();
}

// Closes the report whatever the level is now: the level can be changed between clicks,
// and closing a report that is not open does nothing.
void CloseAddNodeReport(CRovanDoc& project) {
    project.Host().CloseProgressReport(kReportAddNode);
}

void EndManualBuild(CRovanDoc& project) {
    project.SetIsAlgorithmRunning(false);
    project.SetManualBuild(false);
}

CTour& ManualTour(CRovanDoc& project) {
    CTour* tour = project.GetCurrentTour();
    if (tour == nullptr || tour->IsEmpty())
        throw CInvalidArgException("the manual build has no tour");
    return *tour;
}

} // namespace

void CRovanDoc::OnManualBuild() {
    SaveTourState(toursBeforeManualBuild);
    SetIsAlgorithmRunning(true);
    SetManualBuild(true);
    currentRun.runStatus = 0;
    RunManualBuildStep([&](CRunContext&) {
        const char* name = GetCommand(CommandId::kManual).runName;
        currentRun.name = name;
        COrvWinApp& app = Host();
        app.WriteExecutionMessage(Format("Executing %s algorithm\n", name));
        // The start of the build, kept here until the finish; the status bar's clock
        // counts from the run's start.
        runStartSeconds = GetClockSeconds();
        currentRun.runTime = runStartSeconds;
        DeleteAllTours();
        reportFacilityA = reportFacilityB = reportFields[0] = nullptr;
        WriteLogHeader();
        if (IsReporting()) {
            currentRun.distance = 0;
            currentRun.stepDistance = 0;
            currentRun.tourFacilityCount = 0;
            app.ShowProgressReport(kReportAddNode);
        }
    });
}

void CRovanDoc::StartManualTour() {
    RunManualBuildStep([&](CRunContext&) {
        CNode* first = reportFields[0];
        if (first == nullptr)
            throw CInvalidArgException("the manual tour needs its first facility");
        CTour* tour = AddNewTour();
        tour->Append(first, true);
        if (IsReporting()) {
            currentRun.stepDistance = 0;
            RefreshReport(kReportAddNode);
            if (IsPausing(*this))
                PauseAlgorithm();
        }
    });
}

void CRovanDoc::AppendManualFacility() {
    RunManualBuildStep([&](CRunContext&) {
        CNode* facility = reportFacilityA;
        CNode* previous = reportFacilityB;
        if (facility == nullptr || previous == nullptr)
            throw CInvalidArgException("the facility to append and its predecessor are needed");
        ManualTour(*this).Append(facility, true);
        const double d = distances[previous->index][facility->index];
        currentRun.tourFacilityCount += 1;
        currentRun.distance += d;
        if (!IsReporting())
            return;
        currentRun.stepDistance = d;
        auto link = MakeLinkTour(previous, facility, kStepNewLinkColorIndex);
        if (IsPausing(*this))
            ShowListedLink(*this, link, EViewHint::kRepaintGraph);
        UpdateAllViews(nullptr, EViewHint::kRepaintGraph, link.get());
        RefreshReport(kReportAddNode);
        RedrawAllGraphicalViews();
    });
}

void CRovanDoc::RemoveLastManualFacility() {
    RunManualBuildStep([&](CRunContext&) {
        CNode* last = reportFacilityA;
        CNode* previous = reportFacilityB;
        CNode* first = reportFields[0];
        if (last == nullptr || previous == nullptr || first == nullptr)
            throw CInvalidArgException("the manual build has no last facility");
        CTour& tour = ManualTour(*this);
        currentRun.distance -= distances[previous->index][last->index];
        currentRun.tourFacilityCount -= 1;
        tour.Remove(last, true);
        if (last != first) {
            reportFacilityA = previous;
            if (previous != first)
                reportFacilityB = tour.GetPredecessor(previous);
            currentRun.stepDistance = distances[reportFacilityB->index][reportFacilityA->index];
        } else {
            // The only facility was taken back: the next click starts a new tour.
            reportFacilityA = reportFacilityB = reportFields[0] = nullptr;
            RemoveTour(0, true);
            currentRun.stepDistance = 0;
            currentRun.tourFacilityCount = 0;
        }
        if (IsReporting()) {
            auto link = MakeLinkTour(previous, last, kTakenBackLinkColorIndex);
            ShowListedLink(*this, link, EViewHint::kEraseAndRepaintGraph);
        }
    });
}

void CRovanDoc::FinishManualTour() {
    // The whole build, from the tours before it, is one step.
    const CChangeStepScope step(*this, RunName::kManualBuild);
    RunManualBuildStep([&](CRunContext&) {
        if (!HasTour() || GetCurrentTour()->IsEmpty()) {
            // Escape before the first facility: nothing to close, the build ends as a
            // stopped one.
            CloseAddNodeReport(*this);
            StopManualBuild(true);
            return;
        }
        CTour& tour = ManualTour(*this);
        CNode* last = tour.GetLast();
        CNode* first = tour.GetFirst();
        tour.Close();
        const double d = distances[last->index][first->index];
        currentRun.distance += d;
        currentRun.tourFacilityCount += 1;
        reportFacilityB = last;
        reportFacilityA = first;
        if (IsReporting()) {
            currentRun.stepDistance = d;
            if (IsPausing(*this)) {
                auto link = MakeLinkTour(last, first, kStepNewLinkColorIndex);
                ShowListedLink(*this, link, EViewHint::kRepaintGraph);
            }
        }
        currentRun.deltaObjective = 0;
        currentRun.iterations = 1;
        currentRun.lowerBound = 0;
        currentRun.count = 0;
        currentRun.runTime = GetClockSeconds() - currentRun.runTime;
        CloseAddNodeReport(*this);
        SetModifiedFlag();
        RecordRun();
        EndManualBuild(*this);
        toursBeforeManualBuild = {};
    });
}
