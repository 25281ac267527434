// The tspsol solution file: a solver report with the objective (times 1000) on line 6, a
// table of rows and a table of columns, each under a line of dashes. Column lines hold
// number, name, a word, activity and more; a column at activity 1 is a chosen arc whose
// name carries the two facility numbers (1 to n) split by "-" or "*".
#include "external/SolutionReader.h"

#include "external/ExternalFile.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/TextUtil.h"

#include <cmath>
#include <utility>

namespace {
constexpr const char* kFileKind = "tspsol solution file";

bool IsDashLine(const std::string& line) {
    // A line shorter than six characters compares unequal, and whatever follows the six dashes is
    // ignored.
    return line.compare(0, 6, "------") == 0;
}

// The index after the next line of dashes at or after first, or 0 when there is none.
size_t SkipPastDashLine(const std::vector<std::string>& lines, size_t first) {
    // The result is at least 1 when a line is found, which leaves 0 free for "none". It equals
    // lines.size() when the dashes are on the last line.
    for (size_t k = first; k < lines.size(); ++k)
        if (IsDashLine(lines[k]))
            return k + 1;
    return 0;
}

// The two facility numbers of an arc name such as "3-17" or "3*17".
bool ParseArcName(const std::string& name, long& a, long& b) {
    // "3-17" gives 3 and 17. Pieces after the second are ignored, and since "-" is a delimiter no
    // number comes out negative.
    const std::vector<std::string> pieces = SplitWords(name, "-*");
    return pieces.size() >= 2 && ParseLong(pieces[0], a) && ParseLong(pieces[1], b);
}

// The neighbours of each facility along the chosen arcs; -1 for none.
struct SNeighbours {
    explicit SNeighbours(int n)
        : first(static_cast<size_t>(n), -1), second(static_cast<size_t>(n), -1) {}
    // Fills the first free slot of a and returns false when both are taken. Only a's side is
    // stored, so the caller adds each arc from both ends.
    bool Add(int a, int b) {
        if (first[static_cast<size_t>(a)] == -1)
            first[static_cast<size_t>(a)] = b;
        else if (second[static_cast<size_t>(a)] == -1)
            second[static_cast<size_t>(a)] = b;
        else
            return false;
        return true;
    }
    // Takes the next neighbour of c off both facilities' lists; -1 when c has none left.
    int TakeNext(int c) {
        int& slot = first[static_cast<size_t>(c)] != -1 ? first[static_cast<size_t>(c)]
                                                        : second[static_cast<size_t>(c)];
        // The value is copied before the slot is cleared, because slot is a reference into the
        // list.
        const int next = slot;
        if (next == -1)
            return -1;
        slot = -1;
        // Relies on each arc being stored at both ends. Without clearing the far entry, the walk
        // could turn straight back to c over the arc it came by. If two arcs join the same pair,
        // one entry per side goes and the other stays.
        int& back = first[static_cast<size_t>(next)] == c ? first[static_cast<size_t>(next)]
                                                          : second[static_cast<size_t>(next)];
        back = -1;
        return next;
    }
    std::vector<int> first, second;
};

// Reads column lines up to the first blank line or the end of the file and stores the chosen arcs;
// returns an empty string when all of them fit.
std::string ReadChosenArcs(const CRovanDoc& project, const std::vector<std::string>& lines,
                           size_t firstColumnLine, SNeighbours& neighbours) {
    const int n = project.GetFacilityCount();
    for (size_t k = firstColumnLine; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (TrimBlanks(line).empty())
            break;
        const std::vector<std::string> words = SplitWords(line);
        long number = 0;
        double activity = 0;
        // The size test comes first because words[3] is read after it. The column number must
        // parse but is not used further.
        if (words.size() < 4 || !ParseLong(words[0], number) || !ParseDouble(words[3], activity))
            return Format("Line %zu of the %s is not a column line:\r\n%s", k + 1, kFileKind,
                          line.c_str());
        // Allows for rounding in the report: 0.9995 counts as chosen, 0.99 does not. Columns left
        // out here may have any name, since names are checked only below.
        if (std::fabs(activity - 1) > 0.001)
            continue;
        long a = 0, b = 0;
        // An arc from a facility to itself is refused too; it would fill both slots of that
        // facility.
        if (!ParseArcName(words[1], a, b) || a < 1 || a > n || b < 1 || b > n || a == b)
            return Format("Line %zu of the %s chooses the column %s, which names no arc between "
                          "two of the facilities 1 to %d",
                          k + 1, kFileKind, words[1].c_str(), n);
        const int i = static_cast<int>(a - 1), j = static_cast<int>(b - 1);
        // Entering both directions lets the walk follow an arc from either end: "3-17" makes 16 a
        // neighbour of 2 and 2 a neighbour of 16. The failing side is the facility named in the
        // message.
        for (const auto& [from, to] : {std::pair{i, j}, std::pair{j, i}})
            if (!neighbours.Add(from, to))
                return Format("Line %zu of the %s chooses a third arc at facility %s", k + 1,
                              kFileKind, project.facilities[from]->label.c_str());
    }
    return {};
}

// Starts at facility 0 and uses up one arc per step: n - 1 steps add facilities, the last closes
// the tour. Arcs 1-2, 2-3 and 3-1 with n = 3 give 0, 1, 2, and the third step returns to 0.
std::string WalkArcs(const CRovanDoc& project, SNeighbours& neighbours, std::vector<int>& order) {
    const int n = project.GetFacilityCount();
    std::vector<char> onTour(static_cast<size_t>(n), 0);
    order.assign(1, 0);
    onTour[0] = 1;
    int c = 0;
    for (int step = 0; step < n; ++step) {
        const int next = neighbours.TakeNext(c);
        if (next == -1)
            return Format("The arcs of the %s break off at facility %s, which has no arc left",
                          kFileKind, project.facilities[c]->label.c_str());
        // Must precede the onTour test: the closing arc leads to facility 0, which is already
        // marked and would look like an early return.
        if (static_cast<int>(order.size()) == n) {
            if (next != 0)
                return Format("The arcs of the %s do not lead from facility %s back to facility "
                              "%s, where the tour begins",
                              kFileKind, project.facilities[c]->label.c_str(),
                              project.facilities[0]->label.c_str());
            break;
        }
        // Catches separate loops: with 6 facilities in two triangles the third step is back at
        // facility 0 with only 3 on the tour.
        if (onTour[static_cast<size_t>(next)])
            return Format("The arcs of the %s come back to facility %s before the tour holds "
                          "every facility",
                          kFileKind, project.facilities[next]->label.c_str());
        onTour[static_cast<size_t>(next)] = 1;
        order.push_back(next);
        c = next;
    }
    return {};
}
} // namespace

// Works through the report in file order and returns the first problem found. The solution is
// reset at the start, and its objective is set only once the tour is complete.
std::string ParseTspsolTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                            STspsolSolution& solution) {
    solution = STspsolSolution();
    // Guards the direct access to lines[4] and lines[5] below.
    if (lines.size() < 6)
        return Format("The %s ends after %zu lines, before its objective line 6", kFileKind,
                      lines.size());
    if (SplitWords(lines[4]).size() < 2)
        return Format("Line 5 of the %s does not hold two words:\r\n%s", kFileKind,
                      lines[4].c_str());
    const std::vector<std::string> objectiveWords = SplitWords(lines[5]);
    double objective = 0;
    if (objectiveWords.size() < 2 || !ParseDouble(objectiveWords[1], objective))
        return Format("Line 6 of the %s does not hold a word and the objective value:\r\n%s",
                      kFileKind, lines[5].c_str());
    const size_t afterRowHeader = SkipPastDashLine(lines, 5);
    // The column table follows the second dash line. The test for 0 matters: a search from 0 would
    // start over at the top of the file.
    const size_t firstColumnLine =
        afterRowHeader == 0 ? 0 : SkipPastDashLine(lines, afterRowHeader);
    if (firstColumnLine == 0)
        return Format("The %s ends before its two lines beginning with \"------\"", kFileKind);
    SNeighbours neighbours(project.GetFacilityCount());
    if (std::string problem = ReadChosenArcs(project, lines, firstColumnLine, neighbours);
        !problem.empty())
        return problem;
    if (std::string problem = WalkArcs(project, neighbours, solution.order); !problem.empty()) {
        // WalkArcs may have stored part of a tour before it failed.
        solution.order.clear();
        return problem;
    }
    solution.objective = objective / 1000;
    return {};
}
