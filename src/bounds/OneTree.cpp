#include "bounds/OneTree.h"

#include "construct/SpacefillingCurve.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ListedStepTour.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

namespace {
constexpr double kInitialLambda = 2.0;
constexpr double kMinimumLambda = 1e-06;

double Adjusted(const CRovanDoc& project, const SOneTreeArrays& a, int u, int v) {
    const double d = a.symmetric ? project.distances[u][v]
                                 : std::min(project.distances[u][v], project.distances[v][u]);
    return (a.penalty[static_cast<size_t>(u)] + a.penalty[static_cast<size_t>(v)]) + d;
}

void WriteAdjustedMatrix(CRovanDoc& project, SOneTreeArrays& a) {
    const int n = project.GetFacilityCount();
    a.adjusted = project.distances;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            a.adjusted[i][j] = a.adjusted[j][i] = Adjusted(project, a, i, j);
    project.WriteToLog(
        Format("Adjusted Edge Distances for Iteration %d\n\n", project.currentRun.iterations + 1));
    project.WriteToLog(a.adjusted.Write("%8.5lf  ", 10, 80, false, 0, -1, 0, -1));
}

// Shows a tree edge at the detailed and debug levels: the link (from, to) as a temporary
// tour, at the debug level drawn, paused at and logged.
void ShowTreeEdge(CRovanDoc& project, CNode* from, CNode* to, const std::string& logLine) {
    const int level = project.GetReportLevel();
    if (level < CReportLevel::kDetailed)
        return;
    auto step = std::make_unique<CTour>();
    step->Append(from, false);
    step->Append(to, false);
    if (level >= CReportLevel::kDebug) {
        // While listed, the step belongs to the project: an abort during the pause
        // deletes it with the other tours.
        step->color = CPRGB::FromPaletteIndex(kStepNewLinkColorIndex);
        ShowStepAndPause(project, step, kReportAddNode);
        if (!step)
            return;
    }
    if (level >= CReportLevel::kDebug && project.IsLogging())
        project.WriteToLog(logLine);
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph, step.get());
    project.RefreshReport(kReportAddNode);
    project.RedrawAllGraphicalViews();
}

// The leaf whose cheapest edge outside the tree is the longest, with that edge's other
// end x and length e. False when no leaf has such an edge (two facilities).
bool FindExtraEdge(const CRovanDoc& project, const SOneTreeArrays& a, int& leaf, int& x,
                   double& e) {
    const int n = project.GetFacilityCount();
    bool found = false;
    for (int v = 0; v < n; ++v) {
        if (a.degree[static_cast<size_t>(v)] != 1)
            continue;
        int cheapest = -1;
        double cheapestLength = 0;
        const double* rowV = project.distances[v];
        const double penaltyV = a.penalty[static_cast<size_t>(v)];
        const int32_t parentV = a.parent[static_cast<size_t>(v)];
        for (int candidate = 0; candidate < n; ++candidate) {
            const bool neighbour =
                v != 0 ? candidate == parentV : a.parent[static_cast<size_t>(candidate)] == 0;
            if (candidate == v || neighbour)
                continue;
            const double d = a.symmetric
                                 ? rowV[candidate]
                                 : std::min(rowV[candidate], project.distances[candidate][v]);
            const double length = (penaltyV + a.penalty[static_cast<size_t>(candidate)]) + d;
            if (cheapest < 0 || length < cheapestLength) {
                cheapest = candidate;
                cheapestLength = length;
            }
        }
        if (cheapest >= 0 && (!found || cheapestLength > e)) {
            found = true;
            leaf = v;
            x = cheapest;
            e = cheapestLength;
        }
    }
    return found;
}

// The facility outside the tree with the smallest key; the lowest index wins ties.
int FirstClosest(const SOneTreeArrays& a) {
    int best = -1;
    for (const int32_t i : a.outside)
        if (best < 0 || a.key[static_cast<size_t>(i)] < a.key[static_cast<size_t>(best)])
            best = i;
    return best;
}

// Prim's key update after u joined: a key falls only to a strictly shorter penalised
// distance. The same pass finds the next facility to join (smallest key, lowest index
// first, as the facilities outside the tree are kept in index order); -1 when none is
// left.
int UpdateKeysFrom(const CRovanDoc& project, SOneTreeArrays& a, int u) {
    const double* rowU = project.distances[u];
    const double penaltyU = a.penalty[static_cast<size_t>(u)];
    const double* penalty = a.penalty.data();
    double* key = a.key.data();
    int32_t* parent = a.parent.data();
    const bool symmetric = a.symmetric;
    int next = -1;
    double nextKey = std::numeric_limits<double>::infinity();
    for (const int32_t v : a.outside) {
        const double d = symmetric ? rowU[v] : std::min(rowU[v], project.distances[v][u]);
        const double candidate = (penaltyU + penalty[v]) + d;
        // Selects rather than branches: which keys fall is data-dependent.
        const double keyV = key[v];
        const bool shorter = candidate < keyV;
        const double newKey = shorter ? candidate : keyV;
        key[v] = newKey;
        parent[v] = shorter ? u : parent[v];
        const bool closer = newKey < nextKey;
        nextKey = closer ? newKey : nextKey;
        next = closer ? v : next;
    }
    if (next < 0 && !a.outside.empty())
        next = a.outside.front(); // keys that compare false (not a number) still join
    return next;
}

// Appends a tree edge's facility to the path tours: a new path begins unless the
// edge continues the newest one.
void AppendToPaths(CRovanDoc& project, CNode* parent, CNode* node, CNode*& last) {
    if (parent != last) {
        CTour* path = project.AddNewTour();
        path->Append(parent, true);
    }
    project.tours.back()->Append(node, true);
    last = node;
}
} // namespace

SOneTreeArrays::SOneTreeArrays(int n)
    : penalty(static_cast<size_t>(n), 0.0), bestPenalty(static_cast<size_t>(n), 0.0),
      key(static_cast<size_t>(n), 0.0), degree(static_cast<size_t>(n), 0),
      bestDegree(static_cast<size_t>(n), 0), parent(static_cast<size_t>(n), 0) {
    outside.reserve(static_cast<size_t>(n));
}

double BuildOneTree(CRovanDoc& project, SOneTreeArrays& a) {
    const int n = project.GetFacilityCount();
    if (n < 2)
        throw CInvalidArgException("a 1-tree needs at least two facilities");
    if (project.IsDebugReporting() && project.IsLogging())
        WriteAdjustedMatrix(project, a);
    std::fill(a.degree.begin(), a.degree.end(), 0);
    if (project.HasTour())
        project.DeleteAllTours();
    CAlgoStat& run = project.currentRun;
    double length = 0;
    run.tourFacilityCount = 0;
    std::fill(a.parent.begin(), a.parent.end(), 0);
    a.outside.resize(static_cast<size_t>(n - 1));
    std::iota(a.outside.begin(), a.outside.end(), 1);
    for (int i = 1; i < n; ++i)
        a.key[static_cast<size_t>(i)] = Adjusted(project, a, 0, i);
    CTour* first = project.AddNewTour();
    first->Append(project.facilities[0], true);
    CNode* last = project.facilities[0];

    int u = FirstClosest(a);
    for (int edge = 1; edge < n; ++edge) {
        const int p = a.parent[static_cast<size_t>(u)];
        const double key = a.key[static_cast<size_t>(u)];
        ++a.degree[static_cast<size_t>(p)];
        ++a.degree[static_cast<size_t>(u)];
        a.outside.erase(std::find(a.outside.begin(), a.outside.end(), u));
        length += key;
        CNode* parentNode = project.facilities[static_cast<size_t>(p)];
        CNode* node = project.facilities[static_cast<size_t>(u)];
        AppendToPaths(project, parentNode, node, last);
        ++run.tourFacilityCount;
        run.distance += key;
        run.stepDistance = key;
        if (project.GetReportLevel() >= CReportLevel::kDetailed) {
            project.reportFacilityA = node;
            project.reportFacilityB = parentNode;
            ShowTreeEdge(project, parentNode, node,
                         Format("MST edge %d from node %s to node %s with adjusted length %lf and "
                                "total MST length %lf\n",
                                edge, parentNode->label.c_str(), node->label.c_str(), key,
                                run.distance));
        }
        u = UpdateKeysFrom(project, a, u);
    }

    int v = 1, x = 0;
    double e = 0;
    // Two facilities have no edge outside the tree: the tree's one edge is taken twice,
    // which makes the 1-tree the tour there and back.
    if (!FindExtraEdge(project, a, v, x, e)) {
        v = 1;
        x = a.parent[1];
        e = Adjusted(project, a, v, x);
    }
    ++a.degree[static_cast<size_t>(x)];
    ++a.degree[static_cast<size_t>(v)];
    length += e;
    CNode* xNode = project.facilities[static_cast<size_t>(x)];
    CNode* vNode = project.facilities[static_cast<size_t>(v)];
    CTour* extra = project.AddNewTour();
    extra->Append(xNode, true);
    extra->Append(vNode, true);
    ++run.tourFacilityCount;
    run.distance += e;
    if (project.GetReportLevel() >= CReportLevel::kDetailed) {
        run.stepDistance = e;
        project.reportFacilityA = vNode;
        project.reportFacilityB = xNode;
        ShowTreeEdge(project, xNode, vNode,
                     Format("1-Tree edge %d from node %s to node %s with adjusted length %lf and "
                            "total 1-Tree length %lf\n\n",
                            n, xNode->label.c_str(), vNode->label.c_str(), e, run.distance));
    }
    return length;
}

void ConvertOneTreeToTour(CRovanDoc& project) {
    auto& tours = project.tours;
    CTour* main = tours.front().get();
    if (tours.size() == 2) {
        project.RemoveTour(1, true);
        main->Close();
        return;
    }
    CNode* const start = main->GetFirst();
    std::vector<char> used(tours.size(), 0);
    std::vector<CNode*> nodes;
    // Paths that go on from the end of tour 0.
    for (;;) {
        size_t i = 1;
        while (i < tours.size() && (used[i] || tours[i]->GetFirst() != main->GetLast()))
            ++i;
        if (i == tours.size())
            break;
        used[i] = 1;
        tours[i]->FillVector(nodes);
        tours[i]->Remove(nodes.front(), tours[i]->GetHeadPosition(), true);
        for (size_t k = 1; k < nodes.size(); ++k)
            main->Append(nodes[k], false);
    }
    // Paths that end where tour 0 ends, walked backwards; the one back to the start
    // closes the tour.
    while (!main->closed) {
        size_t i = 1;
        while (i < tours.size() && (used[i] || tours[i]->GetLast() != main->GetLast()))
            ++i;
        if (i == tours.size())
            break;
        used[i] = 1;
        tours[i]->FillVector(nodes);
        tours[i]->Remove(nodes.back(), tours[i]->GetTailPosition(), true);
        for (size_t k = nodes.size() - 1; k-- > 0;) {
            if (k == 0 && nodes[0] == start) {
                tours[i]->Remove(nodes[0], tours[i]->GetHeadPosition(), true);
                main->Close();
            } else {
                main->Append(nodes[k], false);
            }
        }
    }
    while (tours.size() > 1)
        project.RemoveTour(static_cast<int>(tours.size() - 1), false);
    if (!main->closed || main->facilityCount != project.GetFacilityCount())
        throw CInvalidArgException("the 1-tree with all degrees 2 did not make one tour");
}

namespace {
// Puts the report level back however the tour build ends.
struct SReportLevelGuard {
    CRovanDoc& project;
    int level;
    ~SReportLevelGuard() { project.SetReportLevel(level); }
};

// A space-filling curve tour for a project without a complete tour, built one report
// level lower than the run's.
void BuildStartTour(CRovanDoc& project) {
    const int r = project.GetReportLevel();
    COrvWinApp& app = project.Host();
    SReportLevelGuard restore{project, r};
    if (r > 2)
        project.SetReportLevel(r - 1);
    project.DeleteAllTours();
    if (r > 3)
        app.ShowProgressReport(kReportAddNode);
    BuildSpacefillingTour(project);
    if (r > 3)
        app.CloseProgressReport(kReportAddNode);
}

int Infeasibility(const std::vector<int32_t>& degree) {
    int sum = 0;
    for (int32_t d : degree)
        sum += (2 - d) * (2 - d);
    return sum;
}

void LogStep(CRovanDoc& project, const SOneTreeArrays& a, int iteration, double t) {
    std::string text = Format("Node Degrees of Iteration %d and Penalties for Iteration %d\n\n",
                              iteration, iteration + 1);
    text += Format("Step Size %.6lf\n", t);
    text += "Node\tDegree\tPenalty\n";
    for (size_t i = 0; i < a.degree.size(); ++i)
        text += Format("%d\t%d\t%.3lf\n", static_cast<int>(i), a.degree[i], a.penalty[i]);
    project.WriteToLog(text + "\n");
}
} // namespace

SRunResult ComputeOneTreeBound(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    COrvWinApp& app = project.Host();
    CAlgoStat& run = project.currentRun;
    const double bestBoundBefore = run.bestBound;
    if (run.tourFacilityCount != n || !project.HasTour())
        BuildStartTour(project);
    else
        project.UpdateTourLength(); // the run start clears the length when reporting
    const double U = run.distance;
    // The start tour, put back when the ascent ends without a tour of its own.
    STourState startTour;
    project.SaveTourState(startTour);
    const bool reporting = project.IsReporting();
    if (reporting) {
        run.deltaObjective = 0;
        run.iterations = 0;
        run.stepDistance = 0;
        run.count = 0;
        run.lowerBound = 0;
        run.bestBound = 0;
        run.gap = 0;
        run.runTime = 0;
        project.reportFacilityA = project.reportFacilityB = nullptr;
        app.ShowProgressReport(kReportAddNode);
        app.ShowProgressReport(kReportOneTreeBound);
    }

    project.DeleteAllTours();
    SOneTreeArrays a(n);
    a.symmetric = project.distances.IsSymmetric();
    double lambda = kInitialLambda, best = 0, current = U, gap = 0;
    int sinceImprovement = 0, iteration = 0, infeasibility = 0;
    // A run that does not finish leaves the project's best bound as it was (the record
    // shows the run's own best while it goes); the run bracket puts back its tours.
    try {
        do {
            project.CheckAlgorithmContinuation();
            double w = BuildOneTree(project, a);
            for (int i = 0; i < n; ++i)
                w -= 2 * a.penalty[static_cast<size_t>(i)];
            ++sinceImprovement;
            ++iteration;
            infeasibility = Infeasibility(a.degree);
            gap = (U - w) / std::fabs(w);
            if (project.IsDebugReporting() && project.IsLogging())
                project.WriteToLog(Format("Primal tour length %lf, Lagrangean lower bound %lf, "
                                          "infeasibility %d for Iteration %d\n",
                                          U, w, infeasibility, iteration));
            if (infeasibility == 0) {
                best = w;
                current = w;
                gap = 0;
                ConvertOneTreeToTour(project);
            } else {
                if (w > best) {
                    best = w;
                    gap = (U - w) / w;
                    sinceImprovement = 0;
                    a.bestPenalty = a.penalty;
                    a.bestDegree = a.degree;
                }
                if (sinceImprovement == project.oneTreeParameter) {
                    lambda *= 0.5;
                    sinceImprovement = 0;
                    w = best;
                    gap = (U - best) / best;
                    a.penalty = a.bestPenalty;
                    a.degree = a.bestDegree;
                }
                const double t = ((U - w) * lambda) / infeasibility;
                for (int i = 0; i < n; ++i)
                    a.penalty[static_cast<size_t>(i)] = (a.degree[static_cast<size_t>(i)] - 2) * t +
                                                        a.penalty[static_cast<size_t>(i)];
                if (project.IsDebugReporting() && project.IsLogging())
                    LogStep(project, a, iteration, t);
            }
            if (reporting) {
                run.stepDistance = lambda;
                run.iterations = iteration;
                run.lowerBound = w;
                run.count = sinceImprovement;
                run.bestBound = best;
                run.distance = current;
                run.gap = gap;
                run.runTime = GetClockSeconds() - project.GetRunStartSeconds();
                project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
                project.RefreshReport(kReportOneTreeBound);
                project.RedrawAllGraphicalViews();
                if (project.GetReportLevel() >= CReportLevel::kDetailed)
                    project.PauseAlgorithm();
            }
        } while (infeasibility != 0 && gap > project.GetTolerance() && current > best &&
                 iteration < project.GetMaxIterations() && lambda > kMinimumLambda);
    } catch (...) {
        run.bestBound = bestBoundBefore;
        throw;
    }

    double deltaObjective = 0;
    if (infeasibility != 0) {
        project.DeleteAllTours();
        project.RestoreTourState(std::move(startTour));
    } else {
        // The tour's own length: with asymmetric distances it differs from the bound.
        project.UpdateTourLength();
        deltaObjective = U - run.distance;
        run.tourFacilityCount = project.GetCurrentTour()->facilityCount;
    }
    run.bestBound = bestBoundBefore;
    if (reporting) {
        app.CloseProgressReport(kReportAddNode);
        app.CloseProgressReport(kReportOneTreeBound);
    }
    project.CheckTour();
    return {.deltaObjective = deltaObjective, .lowerBound = best, .iterations = iteration};
}
