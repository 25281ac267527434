// The solution-reading commands: each reads the file, makes its tour the current tour
// and records the run, inside the run bracket.
#include "runs/SolutionReaderRuns.h"

#include "external/ExternalFile.h"
#include "model/RovanDoc.h"
#include "runs/CommandTable.h"

#include <vector>

void ReadConcordeSolutionCommand(CRovanDoc& project, const std::string& fileName) {
    RunCommand(project, CommandId::kReadConcorde,
               [&](CRunContext& context) {
                   // The current tours go before the file is opened, so a failure in reading or
                   // parsing leaves no tour behind. The TSPLIB reader works the other way round
                   // and keeps them.
                   project.DeleteAllTours();
                   std::vector<int> order;
                   // The parser reports success with an empty string; only then does control reach
                   // the next statement with a usable order.
                   RefuseUnlessEmpty(context.host,
                                     ParseConcordeTour(project, ReadTextLines(fileName), order));
                   return MakeReadTourCurrent(project, order);
               },
               {.logHeader = false});
}

void ReadTspsolSolutionCommand(CRovanDoc& project, const std::string& fileName) {
    RunCommand(project, CommandId::kReadTspsol,
               [&](CRunContext& context) {
                   project.DeleteAllTours();
                   STspsolSolution solution;
                   RefuseUnlessEmpty(context.host,
                                     ParseTspsolTour(project, ReadTextLines(fileName), solution));
                   SRunResult result = MakeReadTourCurrent(project, solution.order);
                   // Has to follow MakeReadTourCurrent, so that the distance belongs to the tour
                   // just read. The difference is positive when the project measures the tour as
                   // longer than the file's objective: 105 against 100 gives 5.
                   result.deltaObjective = project.currentRun.distance - solution.objective;
                   return result;
               },
               {.logHeader = false});
}
