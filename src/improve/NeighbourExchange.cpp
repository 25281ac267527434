/*
 * Runs the neighbour-list descent on an array form of the current tour, reporting each improving
 * move to the project as it happens, then hands over the final order and fills in the run's
 * results.
 */
#include "improve/NeighbourExchange.h"

#include "framework/Exceptions.h"
#include "improve/ArrayTourRun.h"

void ImproveByNeighbourExchange(CRovanDoc& project) {
    const CTour* tour = &StartArrayRun(project, "a neighbour-list run");
    CAlgoStat& run = project.currentRun;
    // Taken by value before any move, because run is a reference and FinishArrayRun needs the
    // starting length.
    const double startDistance = run.distance;
    const bool symmetric = IsSymmetricOnTour(*tour, project.distances);
    CLocalSearch search(project.distances, project.GetFacilityCount(), CurrentTourOrder(project),
                        symmetric, project.neighbourCandidates, project.GetTolerance());
    search.onCheck = [&] { project.CheckAlgorithmContinuation(); };
    search.onMove = [&](const SLocalMove& move) {
        RecordLocalMove(project, search.Tour(), move, search.TrackedLength());
    };
    search.QueueAll();
    search.Descend(0);
    // If this throws, FinishArrayRun and everything after it are skipped.
    project.CheckAlgorithmContinuation();
    const bool changed = FinishArrayRun(project, search.Tour().Order(), startDistance);
    CheckTourAfterChanges(project, changed);
    run.count = run.exchangeCount + run.moveCount;
    run.parameter = project.neighbourCandidates;
    CloseReports(project, {kReportThreeExchange});
}
