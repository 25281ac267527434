// The Concorde solution file: a header line, one coordinate line per facility and one
// edge line "from to length" per tour edge, with 0-based facility indices and lengths
// times 1000. The tour follows the "to" facilities from facility 0; "from" and the
// length only serve the check against the project's distances.
#include "external/SolutionReader.h"

#include "external/ExternalFile.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/TextUtil.h"

#include <cmath>

namespace {
constexpr const char* kFileKind = "Concorde solution file";

// Words after the first count are ignored. The values array must have room for count numbers and
// may be partly filled when this returns false.
bool ParseWholeNumbers(const std::string& line, int count, long* values) {
    const std::vector<std::string> words = SplitWords(line);
    if (static_cast<int>(words.size()) < count)
        return false;
    for (int k = 0; k < count; ++k)
        if (!ParseLong(words[static_cast<size_t>(k)], values[k]))
            return false;
    return true;
}

// Only tests that the line begins with two numbers; the values are dropped, as the project has its
// own positions.
bool ParseTwoReals(const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    double value = 0;
    return words.size() >= 2 && ParseDouble(words[0], value) && ParseDouble(words[1], value);
}

std::string BadLine(int number, const char* what, const std::string& line) {
    return Format("Line %d of the %s does not begin with %s:\r\n%s", number, kFileKind, what,
                  line.c_str());
}
} // namespace

// Returns an empty string when the tour is valid, otherwise the message to show. After a failure
// order may hold part of a tour and must not be used.
std::string ParseConcordeTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                              std::vector<int>& order) {
    const int n = project.GetFacilityCount();
    order.clear();
    // One header line, n coordinate lines and n edge lines: 11 for 5 facilities. Further lines are
    // ignored.
    const size_t expected = 2 * static_cast<size_t>(n) + 1;
    if (lines.size() < expected)
        return Format("The %s ends after %zu lines, but %zu lines are expected for %d facilities",
                      kFileKind, lines.size(), expected, n);
    long header[2];
    if (!ParseWholeNumbers(lines[0], 2, header))
        return BadLine(1, "two whole numbers", lines[0]);
    for (int k = 1; k <= n; ++k)
        if (!ParseTwoReals(lines[static_cast<size_t>(k)]))
            return BadLine(k + 1, "two numbers", lines[static_cast<size_t>(k)]);
    // Marks the facilities already in order. Facility 0 is entered before any edge is read, so the
    // project must have at least one facility.
    std::vector<char> onTour(static_cast<size_t>(n), 0);
    order.push_back(0);
    onTour[0] = 1;
    int previous = 0;
    for (int k = 0; k < n; ++k) {
        const int lineNumber = n + 2 + k;
        const std::string& line = lines[static_cast<size_t>(lineNumber - 1)];
        long edge[3];
        if (!ParseWholeNumbers(line, 3, edge))
            return BadLine(lineNumber, "three whole numbers", line);
        // Must precede the casts and the matrix access below, which use both numbers as indices.
        if (edge[0] < 0 || edge[0] >= n || edge[1] < 0 || edge[1] >= n)
            return Format("Line %d of the %s names a facility index outside 0 to %d:\r\n%s",
                          lineNumber, kFileKind, n - 1, line.c_str());
        const int from = static_cast<int>(edge[0]);
        const int to = static_cast<int>(edge[1]);
        const double length = static_cast<double>(edge[2]) / 1000;
        const double stored = project.distances[from][to];
        // The file holds whole thousandths, so a stored 12.3456 may appear as 12345 or 12346; the
        // tolerance accepts both.
        if (std::fabs(stored - length) > 0.001)
            return Format("Invalid edge distance read %lf <> %lf distance stored between nodes "
                          "%s and %s",
                          length, stored, project.facilities[previous]->label.c_str(),
                          project.facilities[to]->label.c_str());
        // The first n - 1 edges each add a facility, and the last one must lead back to 0. With 4
        // facilities, "to" values 2, 3, 1, 0 give the order 0, 2, 3, 1.
        const bool complete = static_cast<int>(order.size()) == n;
        if (complete && to != 0)
            return Format("The last edge of the %s ends at facility %s instead of %s, where the "
                          "tour begins",
                          kFileKind, project.facilities[to]->label.c_str(),
                          project.facilities[0]->label.c_str());
        if (!complete) {
            // This also catches an early return to facility 0, which would leave a shorter closed
            // tour.
            if (onTour[static_cast<size_t>(to)])
                return Format("Line %d of the %s comes back to facility %s before the tour "
                              "holds every facility",
                              lineNumber, kFileKind, project.facilities[to]->label.c_str());
            onTour[static_cast<size_t>(to)] = 1;
            order.push_back(to);
            previous = to;
        }
    }
    return {};
}

// Takes the text ParseConcordeTour returns. It shows the message before throwing, so code after
// the call runs only for a valid tour.
void RefuseUnlessEmpty(COrvWinApp& host, const std::string& problem) {
    if (problem.empty())
        return;
    host.DisplayErrorMessage(problem);
    throw CUserException();
}

// Expects an order of valid facility indices, such as ParseConcordeTour fills. The length is
// computed from the project's distances, not from the lengths in the file.
SRunResult MakeReadTourCurrent(CRovanDoc& project, const std::vector<int>& order) {
    CTour* tour = project.AddNewTour();
    CAlgoStat& run = project.currentRun;
    for (int index : order) {
        tour->Append(project.facilities[static_cast<size_t>(index)], true);
        ++run.tourFacilityCount;
    }
    tour->Close();
    run.distance = tour->Length(project.distances);
    // The solution file supplies no bound, so the tour's own length is entered as the lower bound
    // too.
    return {.deltaObjective = 0, .lowerBound = run.distance, .iterations = 1, .count = 0,
            .parameter = 0};
}
