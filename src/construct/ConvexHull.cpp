// Convex Hull construction.
#include "construct/ConvexHull.h"

#include "model/ConstructionStep.h"
#include "construct/Quad.h"
#include "framework/Exceptions.h"
#include "model/ListedStepTour.h"
#include "model/RovanDoc.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// The slope of a vertical side: the largest single-precision magnitude.
constexpr double kVerticalSlope = 3.4028234663852886e+38;

double Difference(int32_t a, int32_t b) {
    return static_cast<double>(static_cast<int64_t>(a) - b);
}

// One side of the quad: its start and end facility, then the facilities outside it.
struct SSide {
    std::vector<CNode*> nodes;
    std::vector<long> keys;
    SPoint start;
    double slope = 0;
};

// Sides 0 and 1 run by increasing x, sides 2 and 3 by decreasing x.
long SideKey(int side, const CNode* node) {
    return side < 2 ? static_cast<long>(node->viewPoint.x) : -static_cast<long>(node->viewPoint.x);
}

void TakeLink(SSide& side, int k, CNode* u, CNode* v, int n) {
    side.nodes.reserve(static_cast<size_t>(n) + 2);
    side.keys.reserve(static_cast<size_t>(n) + 2);
    side.nodes = {u, v};
    side.keys = {SideKey(k, u), SideKey(k, v)};
    side.start = u->viewPoint;
    if (v->viewPoint.x == u->viewPoint.x)
        side.slope = k % 2 == 0 ? kVerticalSlope : -kVerticalSlope;
    else
        side.slope =
            Difference(u->viewPoint.y, v->viewPoint.y) / Difference(v->viewPoint.x, u->viewPoint.x);
}

// Walks the quad links in tour order; each side takes the first link that heads its way.
void AssignSides(const CTour& quad, std::array<SSide, 4>& sides, int n) {
    const std::vector<CNode*> nodes = quad.ToVector();
    int k = 0;
    for (size_t i = 0; i < nodes.size() && k < 4; ++i) {
        CNode* u = nodes[i];
        CNode* v = nodes[(i + 1) % nodes.size()];
        const SPoint& a = u->viewPoint;
        const SPoint& b = v->viewPoint;
        int taker = -1;
        // A level link heading right (left) is the top (bottom) edge and belongs to side
        // 0 (2); passing it on would shift every later link to the wrong side.
        if (k == 0) {
            if (b.y < a.y || (b.y == a.y && b.x > a.x))
                taker = 0;
            k = 1;
        }
        if (taker < 0 && k == 1) {
            if (b.x >= a.x)
                taker = 1;
            k = 2;
        }
        if (taker < 0 && k == 2) {
            if (b.y > a.y || (b.y == a.y && b.x < a.x))
                taker = 2;
            k = 3;
        }
        if (taker < 0 && k == 3) {
            taker = 3;
            k = 4;
        }
        if (taker >= 0)
            TakeLink(sides[static_cast<size_t>(taker)], taker, u, v, n);
    }
}

bool LiesOutside(const SSide& side, int k, const SPoint& p) {
    const double across = Difference(p.x, side.start.x) * side.slope;
    const double rise = Difference(side.start.y, p.y);
    return k < 2 ? across < rise : across > rise;
}

// Each facility off the quad joins the first side it lies outside of.
void ClassifyOutsideFacilities(const CRovanDoc& project, std::array<SSide, 4>& sides) {
    for (CNode* node : project.facilities) {
        if (node->tourVisits > 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            SSide& side = sides[static_cast<size_t>(k)];
            if (!side.nodes.empty() && LiesOutside(side, k, node->viewPoint)) {
                side.nodes.push_back(node);
                side.keys.push_back(SideKey(k, node));
                break;
            }
        }
    }
}

// The step display of one replacement: the new links (colour 10) take the place of the
// old ones (colour 13) in the views and the report.
void ShowReplacement(CRovanDoc& project, CTour& newLinks, CTour& oldLinks, EProgressReport report) {
    std::unique_ptr<CTour> shownNew, shownOld;
    CTour* drawnNew = &newLinks;
    CTour* drawnOld = &oldLinks;
    if (project.IsDebugReporting()) {
        shownNew = ColouredStepTour(newLinks, kStepNewLinkColorIndex);
        shownOld = ColouredStepTour(oldLinks, kStepRemovedLinkColorIndex);
        drawnNew = shownNew.get();
        drawnOld = shownOld.get();
        CListedStepTour listedNew(project, shownNew);
        CListedStepTour listedOld(project, shownOld);
        project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, drawnNew);
        project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, drawnOld);
        project.RedrawAllGraphicalViews();
        project.RefreshReport(report);
        project.PauseAlgorithm();
    }
    project.UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, drawnOld);
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, drawnNew);
    project.RedrawAllGraphicalViews();
    project.RefreshReport(report);
}

void ShowInsertion(CRovanDoc& project, CConstructionStep& step, CNode* a, CNode* c, CNode* b,
                   double penalty) {
    if (!project.IsReporting())
        return;
    project.currentRun.stepDistance = penalty;
    project.reportFacilityA = c;
    project.reportFacilityB = a;
    project.reportFields[0] = b;
    ShowReplacement(project, step.Scratch(0, {a, c, b}), step.Scratch(1, {a, b}),
                    kReportInsertNode);
}

void ShowRemoval(CRovanDoc& project, CConstructionStep& step, CNode* p, CNode* c, CNode* n,
                 double gain) {
    if (!project.IsReporting())
        return;
    project.currentRun.stepDistance = gain;
    project.reportFacilityA = c;
    project.reportFacilityB = p;
    project.reportFields[0] = n;
    ShowReplacement(project, step.Scratch(0, {p, n}), step.Scratch(1, {p, c, n}),
                    kReportRemoveNode);
}

// The order of two list entries of side k: by key, then facilities with equal keys
// (one view x) in the direction the side runs there, sides 0 and 3 climbing (view y
// falling) and sides 1 and 2 descending, then by index. In index order a column of
// facilities can double back, a zero turn that keeps inside facilities on the hull.
bool ComesFirstOnSide(const SSide& side, int k, long a, long b) {
    const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    if (side.keys[i] != side.keys[j])
        return side.keys[i] < side.keys[j];
    const int32_t ya = side.nodes[i]->viewPoint.y, yb = side.nodes[j]->viewPoint.y;
    return k == 0 || k == 3 ? ya > yb : ya < yb;
}

// Inserts the side's outside facilities between its start and end, by the side's key.
void InsertOutsideFacilities(CRovanDoc& project, CConstructionStep& step, CTour& tour, SSide& side,
                             int k, std::vector<long>& order) {
    const size_t size = side.nodes.size();
    for (size_t p = 2; p < size; ++p)
        order[p] = static_cast<long>(p);
    if (size > 3)
        std::stable_sort(order.begin() + 2, order.begin() + static_cast<long>(size),
                         [&side, k](long a, long b) { return ComesFirstOnSide(side, k, a, b); });
    const CDoubleMatrix& d = project.distances;
    CNode* a = side.nodes[0];
    CNode* b = side.nodes[1];
    POSITION position = tour.Find(a);
    for (size_t p = 2; p < size; ++p) {
        CNode* c = side.nodes[static_cast<size_t>(order[p])];
        const double penalty =
            d[a->index][c->index] + d[c->index][b->index] - d[a->index][b->index];
        position = tour.InsertAfter(c, position, true);
        ++project.currentRun.count;
        ++project.currentRun.tourFacilityCount;
        project.currentRun.distance += penalty;
        project.currentRun.deltaObjective += penalty;
        ShowInsertion(project, step, a, c, b, penalty);
        a = c;
        project.CheckAlgorithmContinuation();
    }
}

// A facility leaves a side's chain where the chain turns inward, and where it shares
// the point of a neighbour: a zero turn would keep both copies even inside the hull,
// and dropping one copy keeps the other to be judged.
bool TurnsInward(const SPoint& p, const SPoint& c, const SPoint& n) {
    if (c == p || c == n)
        return true;
    return HullTurn(p, c, n) < 0;
}

POSITION NextOnTour(const CTour& tour, POSITION position) {
    POSITION next = CTour::NextPosition(position);
    return next != nullptr ? next : tour.GetHeadPosition();
}

// Removes, pass after pass until a pass removes nothing, every facility of the side's
// chain where it turns inward; a facility on a straight passage between its neighbours
// (a zero turn) stays.
void RemoveInwardTurns(CRovanDoc& project, CConstructionStep& step, CTour& tour,
                       const SSide& side) {
    const CDoubleMatrix& d = project.distances;
    CNode* end = side.nodes[1];
    const POSITION start = tour.Find(side.nodes[0]);
    bool removed = true;
    while (removed) {
        removed = false;
        POSITION beforePrevious = start, previous = start;
        POSITION current = NextOnTour(tour, start);
        POSITION next = NextOnTour(tour, current);
        while (CTour::GetAt(current) != end) {
            CNode* p = CTour::GetAt(previous);
            CNode* c = CTour::GetAt(current);
            CNode* n = CTour::GetAt(next);
            if (current != previous && TurnsInward(p->viewPoint, c->viewPoint, n->viewPoint)) {
                const double gain =
                    d[p->index][c->index] + d[c->index][n->index] - d[p->index][n->index];
                tour.Remove(c, current, true);
                ++project.currentRun.count;
                --project.currentRun.tourFacilityCount;
                project.currentRun.distance -= gain;
                project.currentRun.deltaObjective -= gain;
                ShowRemoval(project, step, p, c, n, gain);
                // Step back one facility; the one before it stays put.
                current = previous;
                previous = beforePrevious;
                removed = true;
            } else {
                beforePrevious = previous;
                previous = current;
                current = next;
                next = NextOnTour(tour, current);
            }
            project.CheckAlgorithmContinuation();
        }
    }
}
} // namespace

int64_t HullTurn(const SPoint& p, const SPoint& c, const SPoint& n) {
    // The products of two 33-bit differences need more than 64 bits.
    using Wide = __int128;
    const Wide turn = Wide(int64_t(c.y) - n.y) * Wide(int64_t(p.x) - c.x) +
                      Wide(int64_t(p.y) - c.y) * Wide(int64_t(n.x) - c.x);
    return turn < 0 ? -1 : turn > 0 ? 1 : 0;
}

void BuildConvexHullTour(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    BuildQuadTour(project);
    const int32_t quadCount = project.currentRun.count;
    project.currentRun.count = 0;
    project.CheckAlgorithmContinuation();
    CTour& tour = *project.GetCurrentTour();
    std::array<SSide, 4> sides;
    AssignSides(tour, sides, n);
    project.CheckAlgorithmContinuation();
    ClassifyOutsideFacilities(project, sides);

    CConstructionStep step(project);
    std::vector<long> order(static_cast<size_t>(n) + 2);
    int32_t insertions = 0, removals = 0;
    for (int k = 0; k < 4; ++k) {
        SSide& side = sides[static_cast<size_t>(k)];
        if (side.nodes.size() > 2) {
            InsertOutsideFacilities(project, step, tour, side, k, order);
            insertions = project.currentRun.count;
            project.currentRun.count = removals;
            RemoveInwardTurns(project, step, tour, side);
            removals = project.currentRun.count;
            project.currentRun.count = insertions;
        }
        if (project.GetReportLevel() == CReportLevel::kDetailed)
            project.PauseAlgorithm();
    }
    project.currentRun.count = quadCount + insertions + removals;
}

