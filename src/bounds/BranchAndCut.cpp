#include "bounds/BranchAndCut.h"

#include "bounds/BlossomSeparation.h"
#include "bounds/GraphComponents.h"
#include "bounds/SolverThread.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"
#include "model/baselib/MemoryInfo.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <limits>

#include <glpk.h>

namespace {
// Support edges lighter than this are left out of the components.
constexpr double kSupportEpsilon = 1e-6;
// A cut lighter than two by more than this is a violated subtour constraint.
constexpr double kViolation = 1e-6;
// Subtour constraints added at most per round of fractional separation.
constexpr size_t kCutsPerRound = 20;
// The longest stretch of the root relaxation's simplex without a look at a stop request.
constexpr int kSimplexSliceMilliseconds = 100;
// Columns added to the model between two looks at the clock.
constexpr size_t kColumnsPerLook = 1 << 16;
// What the model takes a column, GLPK's share and the separator's together (measured:
// 2.1 GB for the 4.6 million columns of 3038 facilities).
constexpr double kBytesPerColumn = 450;
// Above this many facilities the root relaxation is solved by the dual simplex.
constexpr int kDualRootLimit = 200;
// How long past its budget the run waits for the solver before it takes the time limit's
// abort. GLPK looks at the clock only between its own steps, and on millions of columns
// one step (the simplex method's first pass, the model's deletion) takes seconds; the run
// must wait for the thread either way, and waiting keeps the tour and the bound.
constexpr double kStopGraceSeconds = 10.0;

// The model's columns and what the callback needs, allocated once before the search.
class CSubtourSeparator {
public:
    explicit CSubtourSeparator(const SExactProblem& problem)
        : problem(problem), n(problem.n), column(Square(), 0), weight(Square(), 0.0),
          merged(Square(), 0.0), component(static_cast<size_t>(n), -1),
          stack(static_cast<size_t>(n)), nextMember(static_cast<size_t>(n)),
          attach(static_cast<size_t>(n)), active(static_cast<size_t>(n)),
          added(static_cast<size_t>(n)), inSet(static_cast<size_t>(n)), blossoms(n) {
        // Column k (1-based) is the arc or edge ends[k - 1].
        for (int i = 0; i < n; ++i)
            for (int j = problem.symmetric ? i + 1 : 0; j < n; ++j) {
                if (i == j)
                    continue;
                ends.push_back({i, j});
                column[Index(i, j)] = static_cast<int>(ends.size());
                if (problem.symmetric)
                    column[Index(j, i)] = static_cast<int>(ends.size());
            }
    }

    // Adds the columns and the degree rows to an empty problem; false when keepGoing()
    // said to stop first (millions of columns take seconds).
    template <typename TKeepGoing> bool BuildModel(glp_prob* lp, TKeepGoing keepGoing) {
        glp_set_obj_dir(lp, GLP_MIN);
        glp_add_cols(lp, static_cast<int>(ends.size()));
        for (size_t k = 0; k < ends.size(); ++k) {
            if (k % kColumnsPerLook == 0 && !keepGoing())
                return false;
            glp_set_col_kind(lp, static_cast<int>(k) + 1, GLP_BV);
            glp_set_obj_coef(lp, static_cast<int>(k) + 1,
                             problem.Distance(ends[k].first, ends[k].second));
        }
        std::vector<int> index(static_cast<size_t>(n) + 1);
        std::vector<double> ones(static_cast<size_t>(n) + 1, 1.0);
        const int rowKinds = problem.symmetric ? 1 : 2;
        for (int kind = 0; kind < rowKinds; ++kind)
            for (int i = 0; i < n; ++i) {
                if (!keepGoing())
                    return false;
                int length = 0;
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        index[static_cast<size_t>(++length)] =
                            column[kind == 0 ? Index(i, j) : Index(j, i)];
                const int row = glp_add_rows(lp, 1);
                const double degree = problem.symmetric ? 2.0 : 1.0;
                glp_set_row_bnds(lp, row, GLP_FX, degree, degree);
                glp_set_mat_row(lp, row, length, index.data(), ones.data());
            }
        return true;
    }

    // The tour as column values (1-based, as GLPK takes a heuristic solution).
    std::vector<double> ColumnValues(const std::vector<int32_t>& tour) const {
        std::vector<double> values(ends.size() + 1, 0.0);
        for (size_t k = 0; k < tour.size(); ++k)
            values[static_cast<size_t>(column[Index(tour[k], tour[(k + 1) % tour.size()])])] = 1;
        return values;
    }

    // Adds the subtour constraints the current solution breaks; returns how many.
    int Separate(glp_prob* lp) {
        std::fill(weight.begin(), weight.end(), 0.0);
        for (size_t k = 0; k < ends.size(); ++k) {
            const double x = glp_get_col_prim(lp, static_cast<int>(k) + 1);
            weight[Index(ends[k].first, ends[k].second)] += x;
            weight[Index(ends[k].second, ends[k].first)] += x;
        }
        const int components = MarkComponents();
        int cuts = 0;
        if (components > 1) {
            for (int c = 0; c < components; ++c) {
                for (int i = 0; i < n; ++i)
                    inSet[static_cast<size_t>(i)] = component[static_cast<size_t>(i)] == c;
                AddSubtourConstraint(lp);
                ++cuts;
            }
            return cuts;
        }
        cuts = SeparateMinimumCuts(lp);
        if (problem.symmetric)
            cuts += SeparateBlossoms(lp);
        return cuts;
    }

    std::vector<int32_t> TourOf(const std::vector<double>& values) const {
        std::vector<int32_t> next(static_cast<size_t>(n), -1), other(static_cast<size_t>(n), -1);
        for (size_t k = 0; k < ends.size(); ++k) {
            if (values[k] < 0.5)
                continue;
            const auto [i, j] = ends[k];
            if (!problem.symmetric)
                next[static_cast<size_t>(i)] = j;
            else {
                (next[static_cast<size_t>(i)] < 0 ? next : other)[static_cast<size_t>(i)] = j;
                (next[static_cast<size_t>(j)] < 0 ? next : other)[static_cast<size_t>(j)] = i;
            }
        }
        std::vector<int32_t> tour;
        int32_t previous = -1, current = 0;
        do {
            tour.push_back(current);
            int32_t step = next[static_cast<size_t>(current)];
            if (problem.symmetric && step == previous)
                step = other[static_cast<size_t>(current)];
            previous = current;
            current = step;
        } while (current > 0 && tour.size() <= static_cast<size_t>(n));
        if (current != 0 || tour.size() != static_cast<size_t>(n))
            tour.clear();
        return tour;
    }

    size_t ColumnCount() const { return ends.size(); }
    int FacilityCount() const { return n; }

private:
    size_t Square() const { return static_cast<size_t>(n) * static_cast<size_t>(n); }
    size_t Index(int i, int j) const {
        return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
    }

    int MarkComponents() {
        return LabelComponents(
            n, [this](int i, int j) { return weight[Index(i, j)] > kSupportEpsilon; }, component,
            stack);
    }

    // Stoer and Wagner's minimum cut: every phase's cut lighter than two gives a
    // constraint (their sets differ from phase to phase).
    int SeparateMinimumCuts(glp_prob* lp) {
        merged = weight;
        for (int i = 0; i < n; ++i) {
            nextMember[static_cast<size_t>(i)] = -1;
            active[static_cast<size_t>(i)] = 1;
        }
        int cuts = 0;
        for (int phase = n - 1; phase > 0 && static_cast<size_t>(cuts) < kCutsPerRound; --phase) {
            std::fill(added.begin(), added.end(), 0);
            std::fill(attach.begin(), attach.end(), 0.0);
            int previous = -1, last = -1;
            for (int k = 0; k <= phase; ++k) {
                last = -1;
                for (int v = 0; v < n; ++v)
                    if (active[static_cast<size_t>(v)] && !added[static_cast<size_t>(v)] &&
                        (last < 0 ||
                         attach[static_cast<size_t>(v)] > attach[static_cast<size_t>(last)]))
                        last = v;
                added[static_cast<size_t>(last)] = 1;
                if (k == phase)
                    break;
                for (int v = 0; v < n; ++v)
                    if (active[static_cast<size_t>(v)] && !added[static_cast<size_t>(v)])
                        attach[static_cast<size_t>(v)] += merged[Index(last, v)];
                previous = last;
            }
            if (attach[static_cast<size_t>(last)] < 2 - kViolation) {
                std::fill(inSet.begin(), inSet.end(), 0);
                for (int v = last; v >= 0; v = nextMember[static_cast<size_t>(v)])
                    inSet[static_cast<size_t>(v)] = 1;
                AddSubtourConstraint(lp);
                ++cuts;
            }
            Merge(last, previous);
        }
        return cuts;
    }

    // Folds vertex from into vertex into: weights add up, members join.
    void Merge(int from, int into) {
        for (int v = 0; v < n; ++v) {
            merged[Index(into, v)] += merged[Index(from, v)];
            merged[Index(v, into)] = merged[Index(into, v)];
        }
        merged[Index(into, into)] = 0;
        active[static_cast<size_t>(from)] = 0;
        int tail = into;
        while (nextMember[static_cast<size_t>(tail)] >= 0)
            tail = nextMember[static_cast<size_t>(tail)];
        nextMember[static_cast<size_t>(tail)] = from;
    }

    int SeparateBlossoms(glp_prob* lp) {
        found.clear();
        blossoms.Find(weight, kViolation, found);
        for (const SBlossom& blossom : found)
            AddBlossom(lp, blossom);
        return static_cast<int>(found.size());
    }

    void AddBlossom(glp_prob* lp, const SBlossom& blossom) {
        rowIndex.assign(1, 0);
        rowValue.assign(1, 0.0);
        for (size_t a = 0; a < blossom.handle.size(); ++a)
            for (size_t b = a + 1; b < blossom.handle.size(); ++b) {
                rowIndex.push_back(column[Index(blossom.handle[a], blossom.handle[b])]);
                rowValue.push_back(1.0);
            }
        for (const auto& [inside, outside] : blossom.teeth) {
            rowIndex.push_back(column[Index(inside, outside)]);
            rowValue.push_back(1.0);
        }
        const double right = static_cast<double>(blossom.handle.size()) +
                             static_cast<double>(blossom.teeth.size() - 1) / 2;
        const int row = glp_add_rows(lp, 1);
        glp_set_row_bnds(lp, row, GLP_UP, 0.0, right);
        glp_set_mat_row(lp, row, static_cast<int>(rowIndex.size()) - 1, rowIndex.data(),
                        rowValue.data());
    }

    // x(E(S)) <= |S| - 1 over the smaller of the set marked in inSet and its complement
    // (the two are the same constraint given the degree rows).
    void AddSubtourConstraint(glp_prob* lp) {
        const auto size = static_cast<int>(std::count(inSet.begin(), inSet.end(), 1));
        const uint8_t side = size <= n - size ? 1 : 0;
        const int sideSize = side ? size : n - size;
        rowIndex.assign(1, 0);
        rowValue.assign(1, 0.0);
        for (int i = 0; i < n; ++i) {
            if (inSet[static_cast<size_t>(i)] != side)
                continue;
            for (int j = problem.symmetric ? i + 1 : 0; j < n; ++j)
                if (j != i && inSet[static_cast<size_t>(j)] == side) {
                    rowIndex.push_back(column[Index(i, j)]);
                    rowValue.push_back(1.0);
                }
        }
        const int row = glp_add_rows(lp, 1);
        glp_set_row_bnds(lp, row, GLP_UP, 0.0, sideSize - 1.0);
        glp_set_mat_row(lp, row, static_cast<int>(rowIndex.size()) - 1, rowIndex.data(),
                        rowValue.data());
    }

    const SExactProblem& problem;
    const int n;
    std::vector<int> column;
    std::vector<std::pair<int, int>> ends;
    std::vector<double> weight, merged;
    std::vector<int> component, stack, nextMember;
    std::vector<double> attach;
    std::vector<uint8_t> active, added, inSet;
    CBlossomSeparator blossoms;
    std::vector<SBlossom> found;
    std::vector<int> rowIndex;
    std::vector<double> rowValue;
};

struct SCallbackData {
    CSubtourSeparator* separator;
    const CSolverThread* thread;
    SBranchAndCutProgress* progress;
    std::vector<double>* firstTour;
    bool firstTourOffered = false;
};

void ReportProgress(glp_tree* tree, SCallbackData& data) {
    int active = 0, current = 0, total = 0;
    glp_ios_tree_size(tree, &active, &current, &total);
    data.progress->nodes.store(total);
    const int bestNode = glp_ios_best_node(tree);
    if (bestNode > 0) {
        const double bound = glp_ios_node_bound(tree, bestNode);
        if (bound > data.progress->bound.load())
            data.progress->bound.store(bound);
    }
}

void SearchCallback(glp_tree* tree, void* info) {
    auto& data = *static_cast<SCallbackData*>(info);
    if (data.thread->IsStopRequested()) {
        glp_ios_terminate(tree);
        return;
    }
    glp_prob* lp = glp_ios_get_prob(tree);
    switch (glp_ios_reason(tree)) {
    case GLP_IROWGEN:
        data.progress->cuts.fetch_add(data.separator->Separate(lp));
        break;
    case GLP_IHEUR:
        if (!data.firstTourOffered) {
            data.firstTourOffered = true;
            glp_ios_heur_sol(tree, data.firstTour->data());
        }
        break;
    case GLP_IBINGO:
        data.progress->incumbent.store(glp_mip_obj_val(lp));
        break;
    default:
        break;
    }
    ReportProgress(tree, data);
}

// A GLPK error would otherwise end the process; the hook jumps back to the search and
// the thread's environment is freed with everything in it.
void ErrorHook(void* info) {
    std::longjmp(*static_cast<std::jmp_buf*>(info), 1);
}

// The milliseconds left until the deadline, at least one (GLPK takes 0 as no limit).
int MillisecondsUntil(TDeadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 1, 1 << 30));
}

// The simplex method has no callback, so the root relaxation is solved in slices that
// resume from the basis reached, and a stop request is seen between two slices.
// On large models the dual simplex solves it in half the primal's time (400 facilities;
// 800 in 12 s, where the primal took over 20), and every basis it passes is dual feasible:
// its value is a lower bound of every tour even when the budget ends before the optimum.
// On small ones either takes a fraction of a second, and the primal's optimum (the
// relaxation is degenerate, with many) led the TSPLIB files to their proofs twice as fast.
int SolveRootRelaxation(glp_prob* lp, int facilities, TDeadline deadline,
                        const CSolverThread& thread, SBranchAndCutProgress& progress) {
    glp_smcp simplex;
    glp_init_smcp(&simplex);
    simplex.msg_lev = GLP_MSG_OFF;
    simplex.meth = facilities > kDualRootLimit ? GLP_DUALP : GLP_PRIMAL;
    for (;;) {
        simplex.tm_lim = std::min(MillisecondsUntil(deadline), kSimplexSliceMilliseconds);
        const int code = glp_simplex(lp, &simplex);
        if (glp_get_dual_stat(lp) == GLP_FEAS)
            progress.bound.store(std::max(progress.bound.load(), glp_get_obj_val(lp)));
        if (code != GLP_ETMLIM || std::chrono::steady_clock::now() >= deadline)
            return code;
        if (thread.IsStopRequested())
            return GLP_ESTOP;
    }
}

// Pseudo-cost branching proves the hard small files (p43, pr76) far sooner than the other
// rules, but it starts its pseudo-costs by strong branching on every fractional link, one
// simplex run each, with no look at a stop request: 0.2 s on 76 facilities, 2.4 s on 200,
// 45 s on 400. Beyond this size the most fractional link is branched on instead, which
// was also the faster rule on every file above it.
constexpr int kPseudoCostBranchingLimit = 100;

int BranchingFor(int facilities) {
    return facilities <= kPseudoCostBranchingLimit ? GLP_BR_PCH : GLP_BR_MFV;
}

// Between setjmp and the return only plain data and objects made before it are used.
int RunSearch(CSubtourSeparator& separator, SCallbackData& data, TDeadline deadline,
              std::vector<double>& values, bool& foundTour) {
    std::jmp_buf onError;
    glp_prob* volatile lp = nullptr;
    if (setjmp(onError) != 0) {
        glp_error_hook(nullptr, nullptr);
        return -1;
    }
    glp_error_hook(ErrorHook, &onError);
    glp_term_out(GLP_OFF);
    lp = glp_create_prob();
    const auto keepGoing = [&data, deadline] {
        return !data.thread->IsStopRequested() && std::chrono::steady_clock::now() < deadline;
    };
    int code = separator.BuildModel(lp, keepGoing) ? 0 : GLP_ETMLIM;
    if (code == 0)
        code = SolveRootRelaxation(lp, separator.FacilityCount(), deadline, *data.thread,
                                   *data.progress);
    if (code == 0 && glp_get_status(lp) == GLP_OPT) {
        glp_iocp parameters;
        glp_init_iocp(&parameters);
        parameters.msg_lev = GLP_MSG_OFF;
        parameters.tm_lim = MillisecondsUntil(deadline);
        parameters.presolve = GLP_OFF;
        parameters.sr_heur = GLP_OFF;
        parameters.br_tech = BranchingFor(separator.FacilityCount());
        parameters.cb_func = SearchCallback;
        parameters.cb_info = &data;
        code = glp_intopt(lp, &parameters);
        const int status = glp_mip_status(lp);
        foundTour = status == GLP_OPT || status == GLP_FEAS;
        if (code == 0 && status != GLP_OPT)
            code = -1;
        for (size_t k = 0; foundTour && k < separator.ColumnCount(); ++k)
            values[k] = glp_mip_col_val(lp, static_cast<int>(k) + 1);
    } else if (code == 0) {
        code = -1;
    }
    glp_delete_prob(lp);
    glp_error_hook(nullptr, nullptr);
    return code;
}
} // namespace

SBranchAndCutResult SearchBranchAndCut(const SExactProblem& problem,
                                       const std::vector<int32_t>& incumbent, TDeadline deadline,
                                       const CSolverThread& thread,
                                       SBranchAndCutProgress& progress) {
    SBranchAndCutResult result;
    result.outcome.tour = incumbent;
    CSubtourSeparator separator(problem);
    std::vector<double> firstTour = separator.ColumnValues(incumbent);
    progress.incumbent.store(TourCost(problem, incumbent));
    SCallbackData data{&separator, &thread, &progress, &firstTour};
    std::vector<double> values(separator.ColumnCount(), 0.0);
    bool foundTour = false;
    result.code = RunSearch(separator, data, deadline, values, foundTour);
    glp_free_env();
    if (foundTour) {
        std::vector<int32_t> tour = separator.TourOf(values);
        if (tour.empty())
            result.code = -1;
        else if (TourCost(problem, tour) < TourCost(problem, incumbent))
            result.outcome.tour = std::move(tour);
    }
    result.outcome.proven = result.code == 0;
    const double length = TourCost(problem, result.outcome.tour);
    result.outcome.lowerBound =
        result.outcome.proven ? length : std::min(progress.bound.load(), length);
    result.outcome.nodes = progress.nodes.load();
    result.outcome.cuts = progress.cuts.load();
    return result;
}

namespace {
// Two or three facilities have one tour each way round: the shorter is optimal.
SExactOutcome SolveByHand(const SExactProblem& problem, std::vector<int32_t> tour) {
    std::vector<int32_t> reversed(tour.rbegin(), tour.rend());
    if (TourCost(problem, reversed) < TourCost(problem, tour))
        tour = std::move(reversed);
    SExactOutcome outcome;
    outcome.lowerBound = TourCost(problem, tour);
    outcome.tour = std::move(tour);
    outcome.proven = true;
    return outcome;
}
} // namespace

SRunResult SolveBranchAndCut(CRovanDoc& project) {
    const SExactProblem problem = CopyDistances(project);
    const double n = problem.n;
    RequireMemory(project, "Branch-and-Cut",
                  kBytesPerColumn * (problem.symmetric ? n * (n - 1) / 2 : n * (n - 1)),
                  AvailableMemoryBytes());
    const SSearchControl control = MakeBudgetControl(project);
    const std::vector<int32_t> incumbent = FirstIncumbent(project, problem, control.keepGoing);
    // The report shows the first tour while the search gets ready (on thousands of
    // facilities the model or the 1-tree ascent takes seconds).
    control.progress(TourCost(problem, incumbent), 0, 0, 0);
    if (problem.n <= 3)
        return TakeExactOutcome(project, SolveByHand(problem, incumbent));
    const double budget =
        std::max(0.0, project.GetRunStartSeconds() + project.GetTimeLimit() - GetClockSeconds());
    // The solver's own clock: building the model counts against the budget too.
    const TDeadline deadline = std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(budget));
    SBranchAndCutProgress progress;
    SBranchAndCutResult result;
    // Declared after what the work uses, so that it stops and joins the work first.
    CSolverThread thread;
    RunSolverThread(
        project, thread,
        [&] { result = SearchBranchAndCut(problem, incumbent, deadline, thread, progress); },
        budget, kStopGraceSeconds,
        [&] {
            CAlgoStat& run = project.currentRun;
            run.distance = progress.incumbent.load();
            run.lowerBound = std::min(progress.bound.load(), run.distance);
            run.gap = run.distance > 0 ? 100 * (run.distance - run.lowerBound) / run.distance : 0;
            run.iterations = progress.nodes.load();
            run.count = progress.cuts.load();
            run.runTime = GetClockSeconds() - project.GetRunStartSeconds();
            project.RefreshReport(kReportExactSearch);
        });
    if (result.code != 0 && result.code != GLP_ETMLIM) {
        project.Host().DisplayErrorMessage(Format(
            "The branch-and-cut search failed with the solver's error condition %d", result.code));
        throw CUserException();
    }
    return TakeExactOutcome(project, result.outcome);
}
