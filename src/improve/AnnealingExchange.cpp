/*
 * Runs simulated annealing on an array copy of the project's current tour and writes the best
 * order met back to the project. The constructor copies tour and row pointers, Run drives the
 * cooling, and TryMove draws a facility and a near neighbour and passes them to one of two move
 * methods. Each prices its move from the changed links alone, asks Accept, calls Leaving while the
 * old tour still stands, changes the tour and ends in Made. The best tour lives either in the
 * working tour or in bestOrder, and currentIsBest tells which.
 */
#include "improve/AnnealingExchange.h"

#include "framework/Exceptions.h"
#include "improve/ArrayTourRun.h"

#include <cmath>
#include <random>

namespace {

constexpr int kAnnealingCandidates = 10;
constexpr long kTestsPerCheck = 4096;

class CAnnealingRun {
public:
    CAnnealingRun(CRovanDoc& project, bool symmetric)
        : project(project), symmetric(symmetric), engine(project.GetSeed()) {
        const std::vector<int> order = CurrentTourOrder(project);
        m = static_cast<int>(order.size());
        tour.Assign(order, project.GetFacilityCount(), symmetric);
        // Candidates come from the facilities of this tour only, so a drawn neighbour always has a
        // position in it.
        candidates.Build(project.distances, order, project.GetFacilityCount(), kAnnealingCandidates,
                         symmetric);
        rows.resize(static_cast<size_t>(project.GetFacilityCount()));
        for (int i = 0; i < project.GetFacilityCount(); ++i)
            rows[static_cast<size_t>(i)] = project.distances[i];
        current = 0;
        // The link from the last facility back to the first counts too, hence the wrap to position
        // 0.
        for (int q = 0; q < m; ++q)
            current += D(tour.At(q), tour.At(q + 1 == m ? 0 : q + 1));
        best = current;
        bestOrder = order;
    }

    // Returns the iterations run.
    int Run() {
        const long iterations = std::max(1L, project.GetMaxIterations());
        const long steps = std::max(1, project.annealingParameter);
        const long tested = OrDefault(project.annealingTestedExchanges, 30L * m);
        const long executed = OrDefault(project.annealingExecutedExchanges, 3L * m);
        const double factor = OrDefault(project.annealingReductionFactor, 900) / 1000.0;
        const double startTemperature = project.annealingStartTemperature != 0
                                            ? static_cast<double>(project.annealingStartTemperature)
                                            : DeriveAnnealingTemperature(current, m);
        // Draw(0) would divide by zero, so an empty candidate list must end the run here.
        // bestOrder already holds the start order, so Result stays valid.
        if (m < 5 || candidates.Count() == 0)
            return 0;
        int iteration = 0;
        while (iteration < iterations) {
            ++iteration;
            // Each iteration cools again from the best tour, not from where the last one stopped.
            // The random engine runs on, so the iterations still differ.
            RestoreBest();
            double temperature = startTemperature;
            for (long step = 0; step < steps; ++step) {
                long made = 0;
                for (long test = 0; test < tested && made < executed; ++test) {
                    // The check after each step is enough for short steps; this one serves longer
                    // ones. With the default of 30 tests per facility it is first reached at 137
                    // facilities (4110 tests).
                    if ((test + 1) % kTestsPerCheck == 0)
                        project.CheckAlgorithmContinuation();
                    if (TryMove(temperature))
                        ++made;
                }
                project.CheckAlgorithmContinuation();
                temperature *= factor;
                if (made == 0)
                    break;
            }
        }
        RestoreBest();
        return iteration;
    }

    const std::vector<int>& Result() const { return bestOrder; }

private:
    double D(int a, int b) const { return rows[static_cast<size_t>(a)][b]; }
    // Below must not be 0. The standard fixes the engine's output but not that of its
    // distributions, so the plain remainder keeps a seed's tour the same with every library.
    uint32_t Draw(uint32_t below) { return engine() % below; }
    // The upper 24 of 32 bits divided by 2^24, so the result can be 0 but never 1.
    double Uniform() { return static_cast<double>(engine() >> 8) / 16777216.0; }

    // A move that does not lengthen the tour is taken without using a random number. Otherwise,
    // with delta 3 and temperature 6, it passes with probability exp(-0.5), about 0.61. A
    // temperature of 0 or less refuses every lengthening move and avoids the division.
    bool Accept(double delta, double temperature) {
        if (delta <= 0)
            return true;
        return temperature > 0 && Uniform() < std::exp(-delta / temperature);
    }

    // Before a move that leaves the best tour met, the best tour is kept.
    void Leaving(double delta) {
        // Must run before the tour array changes. Copying only here keeps a chain of improving
        // moves free of copies; a move with delta 0 leaves a tour that is just as good, so nothing
        // is saved.
        if (currentIsBest && delta > 0) {
            bestOrder = tour.Order();
            currentIsBest = false;
        }
    }

    // Expects the tour to hold the move already, because RecordLocalMove may copy its order into
    // the project's tour.
    void Made(const SLocalMove& move, double delta) {
        tour.ClearJournal();
        current += delta;
        if (current < best) {
            best = current;
            currentIsBest = true;
        }
        RecordLocalMove(project, tour, move, current);
    }

    // Afterwards the working tour, current, best and bestOrder all describe the same tour.
    void RestoreBest() {
        if (!currentIsBest) {
            tour.Assign(bestOrder, project.GetFacilityCount(), symmetric);
            current = best;
            currentIsBest = true;
        }
        // Improving moves do not touch bestOrder, so it can lag behind the working tour and is
        // refreshed here.
        if (currentIsBest)
            bestOrder = tour.Order();
    }

    bool TryMove(double temperature) {
        const int c = tour.At(static_cast<int>(Draw(static_cast<uint32_t>(m))));
        const int g = candidates.Of(c)[Draw(static_cast<uint32_t>(candidates.Count()))];
        // Symmetric matrices split the tests evenly between both kinds of move; asymmetric ones
        // skip this draw and use segment moves only.
        if (symmetric && Draw(2) == 0)
            return TryTwoExchange(c, g, temperature);
        return TrySegmentMove(c, g, temperature);
    }

    // Links (t1, t2) and (t4, t3) out, (t2, t3) and (t1, t4) in; t2 = c, t3 = g.
    bool TryTwoExchange(int t2, int t3, double temperature) {
        // t1 and t4 must lie on the same side of t2 and t3, or the new links would close two
        // separate rings. In 0 1 2 3 4 5 with t2 = 1 and t3 = 4, taking predecessors gives t1 = 0
        // and t4 = 3, and the result is 0 3 2 1 4 5.
        const bool next = Draw(2) == 0;
        const int t1 = next ? tour.Prev(t2) : tour.Next(t2);
        if (t3 == t1)
            return false;
        const int t4 = next ? tour.Prev(t3) : tour.Next(t3);
        // Here t2 and t3 are already linked, or are the same facility, so there is nothing to
        // exchange.
        if (t4 == t2 || t4 == t1)
            return false;
        const double delta = D(t2, t3) + D(t1, t4) - D(t1, t2) - D(t3, t4);
        if (!Accept(delta, temperature))
            return false;
        Leaving(delta);
        tour.Make2Opt(t1, t2, t4, t3);
        SLocalMove move;
        move.savings = -delta;
        move.removedCount = move.addedCount = 2;
        move.removed[0] = {t1, t2};
        move.removed[1] = {t4, t3};
        move.added[0] = {t2, t3};
        move.added[1] = {t1, t4};
        Made(move, delta);
        return true;
    }

    // The segment of 1 to 3 facilities from c on, next to g.
    bool TrySegmentMove(int s, int g, double temperature) {
        const int length = 1 + static_cast<int>(Draw(3));
        // At least three facilities must stay outside the segment: with m = 5 a segment of 3 is
        // refused, one of 2 is not.
        if (m < length + 3)
            return false;
        int e = s;
        for (int q = 1; q < length; ++q)
            e = tour.Next(e);
        const int first = tour.Position(s);
        // Counts positions from the segment's start, wrapping at the array's end. With m = 10,
        // first = 9 and length 3, position 1 gives -8 + 10 = 2 and is inside.
        auto inSegment = [&](int x) {
            int r = tour.Position(x) - first;
            if (r < 0)
                r += m;
            return r < length;
        };
        if (inSegment(g))
            return false;
        const bool reversed = symmetric && length > 1 && Draw(2) == 0;
        // The new link at s is (g, s) in the segment's own order, (s, g) reversed.
        const int u = reversed ? tour.Prev(g) : g;
        const int w = reversed ? g : tour.Next(g);
        // The link to open would touch the segment itself, so (u, w) would be one of the links
        // already being removed.
        if (inSegment(u) || inSegment(w))
            return false;
        const int p = tour.Prev(s);
        const int f = tour.Next(e);
        // In 0 1 2 3 4 5 6 with segment 1 2 and g = 5, its own order gives 0 3 4 5 1 2 6 and
        // reversed gives 0 3 4 2 1 5 6; s ends up beside g both times. Links inside the segment
        // cancel out, as reversal is limited to symmetric matrices.
        const double added = reversed ? D(u, e) + D(s, w) : D(u, s) + D(e, w);
        const double delta = added + D(p, f) - D(p, s) - D(e, f) - D(u, w);
        if (!Accept(delta, temperature))
            return false;
        Leaving(delta);
        Made(MakeSegmentMove(tour, p, s, e, f, u, w, reversed, -delta), delta);
        return true;
    }

    CRovanDoc& project;
    const bool symmetric;
    // Every draw advances this one engine, so adding, dropping or reordering draws changes the
    // tour a seed leads to.
    std::mt19937 engine;
    CArrayTour tour;
    CCandidateLists candidates;
    // Pointers into the project's matrix, which must stay in place while the run lasts.
    std::vector<const double*> rows;
    std::vector<int> bestOrder;
    double current = 0;
    double best = 0;
    bool currentIsBest = true;
    int m = 0;
};

} // namespace

double DeriveAnnealingTemperature(double tourLength, int facilityCount) {
    // For length 1000 and 50 facilities this is 0.3 * 20 = 6. A tour without facilities gives 0
    // instead of a division by zero.
    return facilityCount > 0 ? 0.3 * tourLength / facilityCount : 0;
}

void ImproveByAnnealingExchange(CRovanDoc& project) {
    const CTour* tour = &StartArrayRun(project, "an annealing run");
    CAlgoStat& run = project.currentRun;
    // Taken before the run, because RecordLocalMove overwrites run.distance with every move.
    const double startDistance = run.distance;
    CAnnealingRun annealing(project, IsSymmetricOnTour(*tour, project.distances));
    const int iterations = annealing.Run();
    const bool changed = FinishArrayRun(project, annealing.Result(), startDistance);
    CheckTourAfterChanges(project, changed);
    run.count = run.exchangeCount + run.moveCount;
    run.iterations = iterations;
    run.parameter = project.annealingParameter;
    CloseReports(project, {kReportThreeExchange});
}
