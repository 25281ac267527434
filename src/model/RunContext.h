// What a run body receives and what it gives back. The run bracket (CRovanDoc::RunAlgorithm)
// hands the body a context, takes the result it returns into the run's statistics row and
// records the row; the body itself only builds or changes the tours.
#pragma once

#include <cstdint>
#include <optional>

class CRovanDoc;
class COrvWinApp;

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
// where there is none).
class CRunContext {
public:
    explicit CRunContext(CRovanDoc& project);
    CRovanDoc& project;
    COrvWinApp& host;
};
