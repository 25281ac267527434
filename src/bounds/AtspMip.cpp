#include "bounds/AtspMip.h"

#include "bounds/MipSolver.h"
#include "bounds/SolverThread.h"
#include "external/FormulationWriter.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
constexpr int kStatusOptimal = 5;
constexpr int kTimeLimitCode = 9;

[[noreturn]] void Fail(const CRovanDoc& project, const std::string& message) {
    project.Host().DisplayErrorMessage(message);
    throw CUserException();
}

// A fresh, uniquely named LP file in the temporary folder, removed when it goes: a name
// derived from the project file could hit an unrelated file of the user.
class CTemporaryLpFile {
public:
    CTemporaryLpFile() {
        std::error_code code;
        std::filesystem::path folder = std::filesystem::temp_directory_path(code);
        if (code)
            folder = ".";
        name = (folder / "rovan-atsp-XXXXXX.lp").string();
        const int descriptor = mkstemps(name.data(), 3);
        if (descriptor < 0)
            throw CFileException(name, "a temporary file could not be created");
        close(descriptor);
    }
    ~CTemporaryLpFile() {
        std::error_code code;
        std::filesystem::remove(name, code);
    }
    CTemporaryLpFile(const CTemporaryLpFile&) = delete;
    CTemporaryLpFile& operator=(const CTemporaryLpFile&) = delete;
    std::string name;
};

std::vector<std::string> ArcColumnNames(int n) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            names.push_back(i == j ? std::string() : LpArcVariableName(n, i, j));
    return names;
}

void CheckSolverResult(const CRovanDoc& project, const SMipJobResult& result) {
    if (result.code == kTimeLimitCode)
        Fail(project,
             Format("The MIP solver could not find the optimal solution within the %lf seconds "
                    "time limit",
                    project.GetTimeLimit()));
    if (result.code != 0)
        Fail(project, Format("The MIP solver terminated with the general error condition %d and no "
                             "solution was found",
                             result.code));
    if (result.status != kStatusOptimal)
        Fail(project,
             Format("The MIP solver could not find the optimal solution and terminated with "
                    "status code %d",
                    result.status));
}

// The tour along the arcs at value 1 from facility 1; returns its length.
double RebuildTour(CRovanDoc& project, const std::vector<double>& arcValues) {
    const int n = project.GetFacilityCount();
    project.DeleteAllTours();
    CTour* tour = project.AddNewTour();
    tour->Append(project.facilities[0], true);
    project.currentRun.tourFacilityCount = 1;
    double length = 0;
    int c = 0;
    for (int step = 0; step < n; ++step) {
        int next = -1;
        for (int j = 0; j < n && next < 0; ++j)
            if (j != c && std::fabs(arcValues[static_cast<size_t>(c * n + j)] - 1) < 1e-06)
                next = j;
        if (next < 0 ||
            (next != 0 && project.facilities[static_cast<size_t>(next)]->tourVisits > 0))
            Fail(project, Format("The MIP solver's solution has no tour arc leaving facility %s",
                                 project.facilities[static_cast<size_t>(c)]->label.c_str()));
        length += project.distances[c][next];
        c = next;
        if (next == 0) {
            tour->Close();
            return length;
        }
        tour->Append(project.facilities[static_cast<size_t>(next)], true);
        ++project.currentRun.tourFacilityCount;
    }
    Fail(project, "The MIP solver's solution does not lead back to the first facility");
}
} // namespace

SRunResult SolveAtspMip(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    CAlgoStat& run = project.currentRun;
    // The run start clears the recorded length at the standard report level; the upper
    // bound row of the model needs the current tour's.
    if (project.HasTour() && run.tourFacilityCount == n)
        project.UpdateTourLength();
    CTemporaryLpFile lpFile;
    WriteLpModelForSolver(project, lpFile.name);
    SMipJobInput input;
    input.lpFileName = lpFile.name;
    input.problemName = std::filesystem::path(project.GetPathName()).stem().string();
    input.reportedColumns = ArcColumnNames(n);
    input.timeLimitMilliseconds = static_cast<int>(project.GetTimeLimit() * 1000);
    SMipJobResult result;
    // Declared after what the work uses, so that it stops and joins the work first.
    CSolverThread thread;
    RunSolverThread(
        project, thread, [&] { result = SolveMipModel(input, thread); }, project.GetTimeLimit(),
        kMipStopGraceSeconds);
    CheckSolverResult(project, result);
    const double length = RebuildTour(project, result.columnValues);
    // The solver sums the costs in its own order and within its own tolerances, so its
    // objective can come out a rounding above the length of the tour it proves optimal.
    run.distance = length;
    project.CheckTour();
    return {.deltaObjective = 0,
            .lowerBound = std::min(result.objective, length),
            .iterations = 1,
            .count = 0,
            .parameter = 0};
}
