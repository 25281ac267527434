// The construction commands: each checks what its builder needs, then runs the builder
// of its algorithm folder inside the run bracket and fills the run's statistics row.
// The builders themselves know nothing of the bracket.
#include "construct/Band.h"
#include "construct/ConvexHull.h"
#include "construct/NearestNeighbor.h"
#include "construct/Quad.h"
#include "construct/Random.h"
#include "construct/Savings.h"
#include "construct/SpacefillingCurve.h"
#include "construct/Sweep.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/AlgorithmParameters.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

namespace {
// The savings run opens the Tour Build report itself and closes the Add Node report the
// builder switched to.
void SetReportOpen(COrvWinApp& host, EProgressReport kind, bool open) {
    open ? host.ShowProgressReport(kind) : host.CloseProgressReport(kind);
}
} // namespace

void CRovanDoc::OnNearestNeighbor() {
    const int start = nearestNeighborStart;
    // Checked before the run starts, so a bad start leaves no report open.
    if (start < 0 || start >= GetFacilityCount())
        throw CInvalidArgException("nearest neighbor start facility outside the project");
    RunCommand(*this, CommandId::kNearestNeighbor, [&](CRunContext&) -> SRunResult {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[static_cast<size_t>(start)];
        BuildNearestNeighborTour(*this, start);
        return {.deltaObjective = 0,
                .lowerBound = 0,
                .iterations = 1,
                .count = 0,
                .parameter = start + 1};
    });
}

void CRovanDoc::OnSweep() {
    if (facilities.empty())
        throw CInvalidArgException("sweep of a project without facilities");
    RunCommand(*this, CommandId::kSweep, [&](CRunContext&) -> SRunResult {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildSweepTour(*this, sweepParameter);
        return {.deltaObjective = 0,
                .lowerBound = 0,
                .iterations = 1,
                .count = 0,
                .parameter = sweepParameter};
    });
}

void CRovanDoc::OnSavings() {
    // Savings need a base and two more facilities; with fewer nothing happens at all.
    if (GetFacilityCount() < 3)
        return;
    const int base = savingsBase;
    if (base < 0 || base >= GetFacilityCount())
        throw CInvalidArgException("savings base facility outside the project");
    // The reports change during the run, so the body opens and closes them itself.
    RunCommand(*this, CommandId::kSavings, [&](CRunContext& context) -> SRunResult {
        DeleteAllTours();
        if (IsReporting()) {
            reportFacilityA = reportFacilityB = facilities[static_cast<size_t>(base)];
            SetReportOpen(context.host, kReportTourBuild, true);
        }
        BuildSavingsTour(*this, base);
        // The builder set the lower bound. The row is complete before the body closes the
        // Add Node report, which shows it, so the result goes in here.
        TakeRunResult({.deltaObjective = 0, .iterations = 1, .count = 0, .parameter = base + 1});
        // Whatever the level is now (it can be changed at a pause).
        SetReportOpen(context.host, kReportAddNode, false);
        return {};
    });
}

void CRovanDoc::OnRandom() {
    if (facilities.empty())
        throw CInvalidArgException("random tour of a project without facilities");
    RunCommand(
        *this, CommandId::kRandom,
        [&](CRunContext&) -> SRunResult {
            // Nothing but a pause at the debug level interrupts this run.
            DisableAbortAlgorithm();
            DeleteAllTours();
            BuildRandomTour(*this);
            // A fixed parameter, so the row does not carry the previous run's.
            return {
                .deltaObjective = 0, .lowerBound = 0, .iterations = 1, .count = 0, .parameter = 0};
        },
        {.announce = false});
}

void CRovanDoc::OnSpacefillingCurve() {
    if (facilities.empty())
        throw CInvalidArgException("space-filling curve of a project without facilities");
    RunCommand(
        *this, CommandId::kSpacefillingCurve,
        [&](CRunContext&) -> SRunResult {
            // Nothing but a pause at the debug level interrupts this run.
            DisableAbortAlgorithm();
            DeleteAllTours();
            if (IsReporting())
                reportFacilityA = reportFacilityB = facilities[0];
            BuildSpacefillingTour(*this);
            return {
                .deltaObjective = 0, .lowerBound = 0, .iterations = 1, .count = 0, .parameter = 0};
        },
        {.announce = false});
}

void CRovanDoc::OnBand() {
    if (facilities.empty())
        throw CInvalidArgException("band tour of a project without facilities");
    const SAlgorithmParameter& range = GetAlgorithmParameter(&CRovanDoc::bandParameter);
    if (bandParameter < range.lower || bandParameter > range.Upper(*this))
        throw CInvalidArgException(
            Format("band parameter outside %ld to %ld", range.lower, range.Upper(*this)));
    const int bandCount = 2 * bandParameter + 2;
    RunCommand(*this, CommandId::kBand, [&](CRunContext&) -> SRunResult {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildBandTour(*this, bandCount);
        // A fixed count, so the row does not carry the previous run's.
        return {.deltaObjective = 0,
                .lowerBound = 0,
                .iterations = 1,
                .count = 0,
                .parameter = bandCount};
    });
}

void CRovanDoc::OnQuad() {
    if (facilities.empty())
        throw CInvalidArgException("quad tour of a project without facilities");
    RunCommand(*this, CommandId::kQuad, [&](CRunContext&) -> SRunResult {
        // Nothing but a pause at the debug level interrupts this run.
        DisableAbortAlgorithm();
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildQuadTour(*this);
        // Only under a planar norm is every tour at least this long.
        return {.deltaObjective = 0,
                .lowerBound = HasPlanarNormDistances() ? currentRun.distance : 0,
                .iterations = 1,
                .parameter = 0};
    });
}

void CRovanDoc::OnConvexHull() {
    if (facilities.empty())
        throw CInvalidArgException("convex hull of a project without facilities");
    RunCommand(*this, CommandId::kConvexHull,
               [&](CRunContext&) -> SRunResult {
                   DeleteAllTours();
                   // The hull's insertions count from 0.
                   currentRun.deltaObjective = 0;
                   currentRun.count = 0;
                   BuildConvexHullTour(*this);
                   // Only under a planar norm is every tour at least this long. A fixed
                   // parameter, so the row does not carry the previous run's.
                   return {.lowerBound = HasPlanarNormDistances() ? currentRun.distance : 0,
                           .iterations = 1,
                           .parameter = 0};
               },
               {.announce = false});
}
