// The solution-reading commands: each reads the file, makes its tour the current tour
// and records the run, inside the run bracket.
#include "runs/SolutionReaderRuns.h"

#include "external/ExternalFile.h"
#include "model/RovanDoc.h"

#include <vector>

void ReadConcordeSolutionCommand(CRovanDoc& project, const std::string& fileName) {
    project.RunAlgorithm(RunName::kConcordeTour, {},
                         [&] {
                             project.DeleteAllTours();
                             std::vector<int> order;
                             RefuseUnlessEmpty(
                                 ParseConcordeTour(project, ReadTextLines(fileName), order));
                             MakeReadTourCurrent(project, order);
                             project.FinishRun();
                         },
                         {.logHeader = false});
}

void ReadTspsolSolutionCommand(CRovanDoc& project, const std::string& fileName) {
    project.RunAlgorithm(RunName::kTspsolTour, {},
                         [&] {
                             project.DeleteAllTours();
                             STspsolSolution solution;
                             RefuseUnlessEmpty(
                                 ParseTspsolTour(project, ReadTextLines(fileName), solution));
                             MakeReadTourCurrent(project, solution.order);
                             CAlgoStat& run = project.currentRun;
                             run.deltaObjective = run.distance - solution.objective;
                             project.FinishRun();
                         },
                         {.logHeader = false});
}
