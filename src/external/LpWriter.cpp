// The asymmetric tour problem as a mixed-integer programme in the LP text format: binary
// arc variables x, flow variables q (single-commodity flow from facility 1) and the
// objective variable total_cost.
#include "external/FormulationWriter.h"

#include "external/ExternalFile.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"

namespace {
// Variable names carry both facility numbers in fields of at least three digits. Up to
// 1000 facilities such names are all distinct; beyond, both fields take the width of the
// largest number, or x1001001 would stand for both (1001, 1) and (100, 1001).
class CNames {
public:
    explicit CNames(int n) : width(n > 1000 ? static_cast<int>(std::to_string(n).size()) : 3) {}
    std::string Arc(int i, int j) const { return Name('x', i, j); }
    std::string Flow(int i, int j) const { return Name('q', i, j); }

private:
    std::string Name(char kind, int i, int j) const {
        return Format("%c%0*d%0*d", kind, width, i, width, j);
    }
    int width;
};

// How a number of the model is written: with three decimals in the exported file, to
// the last digit in the model the exact solver reads, whose optimum must be the tour's
// own length.
using NumberText = std::string (*)(double);
std::string ThreeDecimals(double value) {
    return Format("%.3lf", value);
}

void AppendCostRow(const CRovanDoc& project, const CNames& names, NumberText number,
                   std::string& text) {
    const int n = project.GetFacilityCount();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text +=
                    "+ " + number(project.distances[i - 1][j - 1]) + " " + names.Arc(i, j) + "\t";
        text += "\n";
    }
    text += "- total_cost = 0\n";
}

void AppendAssignmentRows(int n, const CNames& names, std::string& text) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += "+ " + names.Arc(i, j) + "\t";
        text += "= 1\n";
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += "+ " + names.Arc(j, i) + "\t";
        text += "= 1\n";
    }
}

void AppendFlowRows(int n, const CNames& names, std::string& text) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += Format("%s - %3d %s <= 0\n", names.Flow(i, j).c_str(), n,
                               names.Arc(i, j).c_str());
    for (int j = 2; j <= n; ++j)
        text += "+ " + names.Flow(1, j) + "\t";
    text += Format("= %3d\n", n);
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += "+ " + names.Flow(j, i) + "\t";
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += "- " + names.Flow(i, j) + "\t";
        text += "= 1\n";
    }
    for (int j = 2; j <= n; ++j)
        text += "+ " + names.Flow(j, 1) + "\t";
    text += "= 1\n";
}

// The whole model. The bound rows constrain z, which the objective does not contain:
// they cannot change the optimum, but rows that contradict each other make the model
// infeasible. With onlyBoundsTheTourAllows a lower bound above the current complete tour
// (left by an earlier run whose bound does not hold for these distances) is left out.
std::string FormatModel(const CRovanDoc& project, NumberText number, bool onlyBoundsTheTourAllows) {
    const int n = project.GetFacilityCount();
    const CNames names(n);
    std::string text = "Min total_cost\ns.t.\n";
    AppendCostRow(project, names, number, text);
    AppendAssignmentRows(n, names, text);
    AppendFlowRows(n, names, text);
    const CAlgoStat& run = project.currentRun;
    const bool completeTour = run.tourFacilityCount == n;
    const double lower = run.lowerBound * (1 - 1e-06);
    const double upper = run.distance * (1e-06 + 1.0);
    const bool contradicted = completeTour && lower > upper;
    if (run.lowerBound > 0 && !(onlyBoundsTheTourAllows && contradicted))
        text += "z >= " + number(lower) + "\n";
    if (completeTour)
        text += "z <= " + number(upper) + "\n";
    text += "binary\n";
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (j != i)
                text += names.Arc(i, j) + "\n";
    text += "end\n";
    return text;
}
} // namespace

std::string FormatLpFormulation(const CRovanDoc& project) {
    return FormatModel(project, ThreeDecimals, false);
}

std::string FormatLpModelForSolver(const CRovanDoc& project) {
    return FormatModel(project, FormatShortest, true);
}

std::string LpArcVariableName(int n, int i, int j) {
    return CNames(n).Arc(i, j);
}

void WriteLpFormulation(const CRovanDoc& project, const std::string& fileName) {
    WriteCrLfTextFile(fileName, FormatLpFormulation(project));
}

void WriteLpModelForSolver(const CRovanDoc& project, const std::string& fileName) {
    WriteCrLfTextFile(fileName, FormatLpModelForSolver(project));
}
