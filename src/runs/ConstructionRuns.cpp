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
#include "model/RovanDoc.h"

namespace {
// The savings run opens the Tour Build report itself and closes the Add Node report the
// builder switched to.
void SetReportOpen(EProgressReport kind, bool open) {
    if (COrvWinApp* app = AfxGetOrvApp())
        open ? app->ShowProgressReport(kind) : app->CloseProgressReport(kind);
}
} // namespace

void CRovanDoc::OnNearestNeighbor() {
    const int start = nearestNeighborStart;
    // Checked before the run starts, so a bad start leaves no report open.
    if (start < 0 || start >= GetFacilityCount())
        throw CInvalidArgException("nearest neighbor start facility outside the project");
    RunAlgorithm(RunName::kNearestNeighbor, {kReportAddNode}, [&] {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[static_cast<size_t>(start)];
        BuildNearestNeighborTour(*this, start);
        currentRun.deltaObjective = 0;
        currentRun.lowerBound = 0;
        currentRun.iterations = 1;
        currentRun.count = 0;
        currentRun.parameter = start + 1;
        FinishRun();
    });
}

void CRovanDoc::OnSweep() {
    if (facilities.empty())
        throw CInvalidArgException("sweep of a project without facilities");
    RunAlgorithm(RunName::kSweep, {kReportAddNode}, [&] {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildSweepTour(*this, sweepParameter);
        currentRun.deltaObjective = 0;
        currentRun.lowerBound = 0;
        currentRun.iterations = 1;
        currentRun.count = 0;
        currentRun.parameter = sweepParameter;
        FinishRun();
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
    RunAlgorithm(RunName::kSavings, {}, [&] {
        DeleteAllTours();
        if (IsReporting()) {
            reportFacilityA = reportFacilityB = facilities[static_cast<size_t>(base)];
            SetReportOpen(kReportTourBuild, true);
        }
        BuildSavingsTour(*this, base);
        currentRun.deltaObjective = 0;
        currentRun.iterations = 1;
        currentRun.count = 0;
        currentRun.parameter = base + 1;
        // Whatever the level is now (it can be changed at a pause).
        SetReportOpen(kReportAddNode, false);
        FinishRun();
    });
}

void CRovanDoc::OnRandom() {
    if (facilities.empty())
        throw CInvalidArgException("random tour of a project without facilities");
    RunAlgorithm(RunName::kRandom, {kReportAddNode},
                 [&] {
                     // Nothing but a pause at the debug level interrupts this run.
                     DisableAbortAlgorithm();
                     DeleteAllTours();
                     BuildRandomTour(*this);
                     currentRun.deltaObjective = 0;
                     currentRun.lowerBound = 0;
                     currentRun.iterations = 1;
                     currentRun.count = 0;
                     // A fixed parameter, so the row does not carry the previous run's.
                     currentRun.parameter = 0;
                     FinishRun();
                 },
                 {.announce = false});
}

void CRovanDoc::OnSpacefillingCurve() {
    if (facilities.empty())
        throw CInvalidArgException("space-filling curve of a project without facilities");
    RunAlgorithm(RunName::kSpacefillingCurve, {kReportAddNode},
                 [&] {
                     // Nothing but a pause at the debug level interrupts this run.
                     DisableAbortAlgorithm();
                     DeleteAllTours();
                     if (IsReporting())
                         reportFacilityA = reportFacilityB = facilities[0];
                     BuildSpacefillingTour(*this);
                     currentRun.deltaObjective = 0;
                     currentRun.lowerBound = 0;
                     currentRun.iterations = 1;
                     currentRun.count = 0;
                     currentRun.parameter = 0;
                     FinishRun();
                 },
                 {.announce = false});
}

void CRovanDoc::OnBand() {
    if (facilities.empty())
        throw CInvalidArgException("band tour of a project without facilities");
    if (bandParameter < 0 || bandParameter > 4)
        throw CInvalidArgException("band parameter outside 0 to 4");
    const int bandCount = 2 * bandParameter + 2;
    RunAlgorithm(RunName::kBand, {kReportAddNode}, [&] {
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildBandTour(*this, bandCount);
        currentRun.deltaObjective = 0;
        currentRun.lowerBound = 0;
        currentRun.iterations = 1;
        // A fixed count, so the row does not carry the previous run's.
        currentRun.count = 0;
        currentRun.parameter = bandCount;
        FinishRun();
    });
}

void CRovanDoc::OnQuad() {
    if (facilities.empty())
        throw CInvalidArgException("quad tour of a project without facilities");
    RunAlgorithm(RunName::kQuad, {kReportAddNode}, [&] {
        // Nothing but a pause at the debug level interrupts this run.
        DisableAbortAlgorithm();
        DeleteAllTours();
        if (IsReporting())
            reportFacilityA = reportFacilityB = facilities[0];
        BuildQuadTour(*this);
        currentRun.deltaObjective = 0;
        currentRun.iterations = 1;
        currentRun.parameter = 0;
        // Only under a planar norm is every tour at least this long.
        currentRun.lowerBound = HasPlanarNormDistances() ? currentRun.distance : 0;
        FinishRun();
    });
}

void CRovanDoc::OnConvexHull() {
    if (facilities.empty())
        throw CInvalidArgException("convex hull of a project without facilities");
    RunAlgorithm(RunName::kConvexHull, {kReportAddNode, kReportInsertNode, kReportRemoveNode},
                 [&] {
                     DeleteAllTours();
                     currentRun.deltaObjective = 0;
                     currentRun.count = 0;
                     BuildConvexHullTour(*this);
                     currentRun.iterations = 1;
                     // Only under a planar norm is every tour at least this long.
                     currentRun.lowerBound = HasPlanarNormDistances() ? currentRun.distance : 0;
                     // A fixed parameter, so the row does not carry the previous run's.
                     currentRun.parameter = 0;
                     FinishRun();
                 },
                 {.announce = false});
}
