/*
 * Prices every way of inserting a free facility into the current tour and lays the prices out as
 * text. The links are collected first, and each row then holds its penalties in link order, so the
 * formatter can match header and cells by position alone. Nothing in the project is changed.
 */
#include "insert/InsertionPenalties.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"

#include <limits>

SInsertionPenaltyTable ComputeInsertionPenalties(const CRovanDoc& project) {
    SInsertionPenaltyTable table;
    const CTour* tour = project.GetCurrentTour();
    if (tour == nullptr || tour->IsEmpty())
        return table;
    const std::vector<CNode*> nodes = tour->ToVector();
    // The modulo adds the closing link. A tour of one facility t yields the single link (t, t).
    for (size_t i = 0; i < nodes.size(); ++i)
        table.links.emplace_back(nodes[i], nodes[(i + 1) % nodes.size()]);
    const CDoubleMatrix& d = project.distances;
    for (const CNode* facility : project.facilities) {
        if (facility->tourVisits > 0)
            continue;
        SInsertionPenaltyRow row;
        row.facility = facility;
        row.minimum = std::numeric_limits<double>::max();
        const int f = facility->index;
        for (const auto& [from, to] : table.links) {
            const int a = from->index;
            const int b = to->index;
            // With d(a, f) = 5, d(f, b) = 4 and d(a, b) = 6 the detour costs 3. The value is
            // negative where the direct link is longer than the way through f.
            const double value = d[a][f] + d[f][b] - d[a][b];
            row.penalties.push_back(value);
            if (value < row.minimum)
                row.minimum = value;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::vector<std::string>>
FormatInsertionPenaltyGrid(const SInsertionPenaltyTable& table) {
    std::vector<std::vector<std::string>> grid;
    std::vector<std::string> header{""};
    for (const auto& [from, to] : table.links)
        header.push_back(Format("(%s-%s)", from->label.c_str(), to->label.c_str()));
    header.push_back("min");
    grid.push_back(std::move(header));
    for (const SInsertionPenaltyRow& row : table.rows) {
        std::vector<std::string> cells{row.facility->label};
        for (double value : row.penalties)
            cells.push_back(Format("%.2lf", value));
        cells.push_back(Format("%.2lf", row.minimum));
        grid.push_back(std::move(cells));
    }
    return grid;
}
