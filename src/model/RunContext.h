// What a run body receives and what it gives back. The run bracket (CRovanDoc::RunAlgorithm)
// hands the body a context, takes the result it returns into the run's statistics row and
// records the row; the body itself only builds or changes the tours.
#pragma once

#include "model/baselib/OrvWinApp.h"

#include <cstdint>
#include <optional>
#include <vector>

class CRovanDoc;
class CNode;
class CDoubleMatrix;
class CConstructionStep;

// The statistics fields a run body sets. A field left empty keeps what the run record
// holds: the value a builder accumulated there, or the previous run's.
struct SRunResult {
    std::optional<double> deltaObjective = {};
    std::optional<double> lowerBound = {};
    std::optional<int32_t> iterations = {};
    std::optional<int32_t> count = {};
    std::optional<int32_t> parameter = {};
};

// The project a run works on and the front end that hosts it (never null: a silent host
// where there is none), with read access to what a run needs. The accessors are thin
// forwards to the project; the algorithms themselves still take the project, since they
// build its tours and fill its run record.
class CRunContext {
public:
    explicit CRunContext(CRovanDoc& project);
    CRovanDoc& project;
    COrvWinApp& host;

    // --- what the run works on
    const std::vector<CNode*>& Facilities() const;
    int GetFacilityCount() const;
    const CDoubleMatrix& Distances() const;
    // An algorithm parameter's value, by its member in the parameter table
    // (model/AlgorithmParameters.h): context.Parameter(&CRovanDoc::sweepParameter).
    int32_t Parameter(int32_t CRovanDoc::*member) const;
    double GetTimeLimit() const;
    double GetTolerance() const;
    long GetMaxIterations() const;

    // --- the step display (model/ConstructionStep.h) and the progress reports
    bool IsReporting() const;
    bool IsDebugReporting() const;
    CConstructionStep StepDisplay() const;
    void RefreshReport(EProgressReport kind) const;

    // --- the continuation check and the pause: both raise CUserException when the run
    // must stop (aborted, or its time limit passed)
    void CheckContinuation() const;
    void Pause() const;
};
