// Helpers of the exchange tests: seeded instances of several matrix kinds, tour lengths
// and moves on plain arrays (to measure what an exchange really saves), and a literal
// reference of the descents that follows the enumeration step by step on the tour list,
// zero-length links included.
#pragma once

#include "TestHost.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace exchange_test {

enum class EMatrix { kEuclidean, kRectilinear, kAsymmetric, kNonMetric };

inline const char* MatrixName(EMatrix kind) {
    switch (kind) {
    case EMatrix::kEuclidean:
        return "Euclidean";
    case EMatrix::kRectilinear:
        return "Rectilinear";
    case EMatrix::kAsymmetric:
        return "Asymmetric";
    case EMatrix::kNonMetric:
        return "NonMetric";
    }
    return "?";
}

// Uniform draws from the standard's fixed Mersenne twister sequence.
class CDraws {
public:
    explicit CDraws(uint32_t seed) : engine(seed) {}
    int Integer(int low, int high) {
        return low + static_cast<int>((engine() / 4294967296.0) * (high - low + 1));
    }
    double Real(double low, double high) { return low + (engine() / 4294967296.0) * (high - low); }
    std::vector<int> Permutation(int n) {
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[i] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(order[i], order[Integer(0, i)]);
        return order;
    }

private:
    std::mt19937 engine;
};

// n facilities and a matrix of the kind: planar norms over random integer points, or
// random entries (asymmetric; or symmetric without the triangle inequality). The
// diagonal is 0.
inline void FillInstance(STestProject& t, EMatrix kind, int n, uint32_t seed) {
    CDraws draws(seed);
    for (int i = 0; i < n; ++i)
        t.Add(draws.Integer(0, 1000), draws.Integer(0, 1000));
    if (kind == EMatrix::kEuclidean || kind == EMatrix::kRectilinear) {
        t.project.SetDistanceNorm(kind == EMatrix::kEuclidean ? kNormEuclidean : kNormRectilinear);
        t.ComputeDistances();
        return;
    }
    t.project.distances.SetSize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                t.project.distances[i][j] = 0;
            else if (kind == EMatrix::kAsymmetric || j > i)
                t.project.distances[i][j] = draws.Real(1, 100);
            else
                t.project.distances[i][j] = t.project.distances[j][i];
        }
}

// Lets a test call the passes outside a command.
inline void StartRun(CRovanDoc& project) {
    project.SetIsAlgorithmRunning(true);
    project.SetStopTime(1e300);
}

// Length of the closed tour through the facility indices in order.
inline double CycleLength(const std::vector<int>& order, const CDoubleMatrix& d) {
    double length = 0;
    for (size_t q = 0; q < order.size(); ++q)
        length += d[order[q]][order[(q + 1) % order.size()]];
    return length;
}

// The facilities at cyclic positions first .. last (unwrapped, first <= last + 1).
inline std::vector<int> Path(const std::vector<int>& order, int first, int last) {
    std::vector<int> path;
    const int m = static_cast<int>(order.size());
    for (int q = first; q <= last; ++q)
        path.push_back(order[q % m]);
    return path;
}

inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline std::vector<int> Reversed(std::vector<int> path) {
    std::reverse(path.begin(), path.end());
    return path;
}

// The tour after the two-exchange of links i and j (unwrapped, i+2 <= j <= i+m-2): a, c,
// ..., b, d.
inline std::vector<int> AfterTwoExchange(const std::vector<int>& order, int i, int j) {
    const int m = static_cast<int>(order.size());
    return Join({Path(order, j + 1, i + m), Reversed(Path(order, i + 1, j))});
}

// The tour after the three-exchange of links i < k < l (unwrapped, l <= i+m-1), in list
// order from b: kind 1 b..c, a..f, d..e; kind 0 b..c, f..a, d..e.
inline std::vector<int> AfterThreeExchange(const std::vector<int>& order, int i, int k, int l,
                                           int kind) {
    const int m = static_cast<int>(order.size());
    const std::vector<int> fa = Path(order, l + 1, i + m);
    return Join({Path(order, i + 1, k), kind == 1 ? Reversed(fa) : fa, Path(order, k + 1, l)});
}

// The tour after moving the chain of length L after position q onto the link at position
// target (unwrapped, q+L+1 <= target <= q+m-1).
inline std::vector<int> AfterChainMove(const std::vector<int>& order, int q, int L, int target,
                                       int kind) {
    const int m = static_cast<int>(order.size());
    const std::vector<int> chain = Path(order, q + 1, q + L);
    return Join({Path(order, q + L + 1, target), kind == 1 ? Reversed(chain) : chain,
                 Path(order, target + 1, q + m)});
}

// The largest saving of any two-exchange of the tour, measured on the tours it makes.
// firstLinks limits the first link to positions 0 .. firstLinks-1 (which path of an
// asymmetric tour is turned around depends on it).
inline double BestTwoExchangeSaving(const std::vector<int>& order, const CDoubleMatrix& d,
                                    int firstLinks = -1) {
    const int m = static_cast<int>(order.size());
    const double length = CycleLength(order, d);
    double best = 0;
    for (int i = 0; i < (firstLinks < 0 ? m : firstLinks); ++i)
        for (int j = i + 2; j <= i + m - 2; ++j)
            best = std::max(best, length - CycleLength(AfterTwoExchange(order, i, j), d));
    return best;
}

// The largest saving of any three-exchange of three distinct links.
inline double BestThreeExchangeSaving(const std::vector<int>& order, const CDoubleMatrix& d) {
    const int m = static_cast<int>(order.size());
    const double length = CycleLength(order, d);
    double best = 0;
    for (int i = 0; i < m; ++i)
        for (int k = i + 1; k < i + m - 1; ++k)
            for (int l = k + 1; l <= i + m - 1; ++l)
                for (int kind = 0; kind <= 1; ++kind)
                    best = std::max(
                        best, length - CycleLength(AfterThreeExchange(order, i, k, l, kind), d));
    return best;
}

inline double BestChainSaving(const std::vector<int>& order, const CDoubleMatrix& d, int L) {
    const int m = static_cast<int>(order.size());
    const double length = CycleLength(order, d);
    double best = 0;
    for (int q = 0; q < m; ++q)
        for (int target = q + L + 1; target <= q + m - 1; ++target)
            for (int kind = 0; kind <= 1; ++kind)
                best = std::max(best,
                                length - CycleLength(AfterChainMove(order, q, L, target, kind), d));
    return best;
}

// ---- the literal reference: the descents exactly as described, on the tour list

struct SReference {
    int exchangeCount = 0, moveCount = 0;
    double exchangeSavings = 0, moveSavings = 0, distance = 0;
    bool stoppedAtPassLimit = false;
};

inline POSITION NextCyclic(const CTour& tour, POSITION position) {
    POSITION next = CTour::NextPosition(position);
    return next != nullptr ? next : tour.GetHeadPosition();
}

inline std::vector<POSITION> Positions(const CTour& tour) {
    std::vector<POSITION> positions;
    for (POSITION p = tour.GetHeadPosition(); p != nullptr; p = CTour::NextPosition(p))
        positions.push_back(p);
    return positions;
}

// Walks forward from start, moving each facility next to anchor, up to stop (included
// or not).
inline void WalkAndMove(CTour& tour, POSITION start, const CNode* stop, bool includeStop,
                        POSITION anchor, bool after) {
    POSITION position = start;
    for (;;) {
        CNode* node = CTour::GetAt(position);
        if (node == stop && !includeStop)
            return;
        const POSITION next = NextCyclic(tour, position);
        if (after)
            tour.MoveAfter(node, position, anchor);
        else
            tour.MoveBefore(node, position, anchor);
        if (node == stop)
            return;
        position = next;
    }
}

inline double D(const CDoubleMatrix& d, const CNode* x, const CNode* y) {
    return d[x->index][y->index];
}

// One literal two-exchange pass and move; returns the pass's best.
inline double ReferenceTwoStep(CTour& tour, const CDoubleMatrix& d, double tolerance,
                               SReference& result) {
    const std::vector<CNode*> t = tour.ToVector();
    const std::vector<POSITION> pos = Positions(tour);
    const int m = static_cast<int>(t.size());
    double best = 0;
    int bi = -1, bj = -1;
    for (int i = 0; i <= m - 2; ++i) {
        CNode* a = t[i];
        CNode* b = t[i + 1];
        for (int j = i + 2; t[(j + 1) % m] != a; ++j) {
            CNode* c = t[j % m];
            CNode* dd = t[(j + 1) % m];
            const double s = ((D(d, c, dd) + D(d, a, b)) - D(d, a, c)) - D(d, b, dd);
            if (s > best + tolerance) {
                best = s;
                bi = i;
                bj = j % m;
            }
        }
    }
    if (best > tolerance) {
        result.distance -= best;
        result.exchangeSavings += best;
        ++result.exchangeCount;
        WalkAndMove(tour, pos[bi + 1], t[bj], false, pos[bj], true);
    }
    return best;
}

// One literal three-exchange pass, zero-length links (b, b) and (d, d) included, and its
// move; returns the pass's best.
inline double ReferenceThreeStep(CTour& tour, const CDoubleMatrix& d, double tolerance,
                                 SReference& result) {
    const std::vector<CNode*> t = tour.ToVector();
    const std::vector<POSITION> pos = Positions(tour);
    const int m = static_cast<int>(t.size());
    double best = 0;
    int kind = 0;
    std::array<int, 6> chosen{}; // positions of a..f
    for (int i = 0; i < m; ++i) {
        const int pa = i, pb = (i + 1) % m;
        // Second links: (b, b), then links k = i+1 .. i+m-1.
        for (int k = i; k <= i + m - 1; ++k) {
            const bool zeroSecond = k == i;
            const int pc = zeroSecond ? pb : k % m;
            const int pd = zeroSecond ? pb : (k + 1) % m;
            const int dUnwrapped = zeroSecond ? i + 1 : k + 1;
            // Third links: (d, d), then from (d, next d) up to the link that ends in a;
            // only (a, a) when d is a.
            std::vector<std::pair<int, int>> thirds;
            if (dUnwrapped == i + m) {
                thirds.push_back({pa, pa});
            } else {
                thirds.push_back({pd, pd});
                for (int l = dUnwrapped; l <= i + m - 1; ++l)
                    thirds.push_back({l % m, (l + 1) % m});
            }
            for (const auto& [pe, pf] : thirds) {
                const CNode *a = t[pa], *b = t[pb], *c = t[pc], *dd = t[pd], *e = t[pe], *f = t[pf];
                const double r = (D(d, a, b) + D(d, c, dd)) + D(d, e, f);
                const double s1 = ((r - D(d, a, c)) - D(d, b, e)) - D(d, dd, f);
                if (s1 > best) {
                    best = s1;
                    kind = 1;
                    chosen = {pa, pb, pc, pd, pe, pf};
                }
                const double s0 = ((r - D(d, a, dd)) - D(d, e, b)) - D(d, c, f);
                if (s0 > best) {
                    best = s0;
                    kind = 0;
                    chosen = {pa, pb, pc, pd, pe, pf};
                }
            }
        }
    }
    if (best > tolerance) {
        result.distance -= best;
        result.moveSavings += best;
        ++result.moveCount;
        if (kind == 1)
            WalkAndMove(tour, pos[chosen[5]], t[chosen[0]], true, pos[chosen[2]], true);
        else
            WalkAndMove(tour, pos[chosen[5]], t[chosen[0]], true, pos[chosen[3]], false);
    }
    return best;
}

// One literal chain pass over chains of length L, and its move; returns the pass's best.
inline double ReferenceChainStep(CTour& tour, const CDoubleMatrix& d, int L, double tolerance,
                                 SReference& result) {
    const std::vector<CNode*> t = tour.ToVector();
    const std::vector<POSITION> pos = Positions(tour);
    const int m = static_cast<int>(t.size());
    double best = 0;
    int kind = 0, chosenS = -1, chosenU = -1, chosenW = -1;
    // p, s, e, f as list positions, moved on by one after each chain.
    int p = 0, s = 1 % m, e = L % m, f = (L + 1) % m;
    for (int chain = 0; chain < m; ++chain) {
        const double gain = (D(d, t[p], t[s]) + D(d, t[e], t[f])) - D(d, t[p], t[f]);
        if (f != p)
            for (int u = f;; u = (u + 1) % m) {
                const int w = (u + 1) % m;
                const double s0 = ((D(d, t[u], t[w]) + gain) - D(d, t[u], t[s])) - D(d, t[e], t[w]);
                if (s0 > best) {
                    best = s0;
                    kind = 0;
                    chosenS = s, chosenU = u, chosenW = w;
                }
                const double s1 = ((D(d, t[u], t[w]) + gain) - D(d, t[u], t[e])) - D(d, t[s], t[w]);
                if (s1 > best) {
                    best = s1;
                    kind = 1;
                    chosenS = s, chosenU = u, chosenW = w;
                }
                if (w == p)
                    break;
            }
        p = s;
        s = (s + 1) % m;
        e = f;
        f = (e + 1) % m;
    }
    if (best > tolerance) {
        result.distance -= best;
        result.moveSavings += best;
        ++result.moveCount;
        for (int step = 0, q = chosenS; step < L; ++step, q = (q + 1) % m) {
            if (kind == 0)
                tour.MoveBefore(t[q], pos[q], pos[chosenW]);
            else
                tour.MoveAfter(t[q], pos[q], pos[chosenU]);
        }
    }
    return best;
}

inline SReference ReferenceChainDescent(CRovanDoc& project, int L) {
    CTour& tour = *project.GetCurrentTour();
    const double tolerance = project.GetTolerance();
    SReference result;
    result.distance = project.currentRun.distance;
    while (ReferenceChainStep(tour, project.distances, L, tolerance, result) > tolerance) {
    }
    return result;
}

// The literal 2-opt (threeOpt false) or 3-opt descent on the project's current tour from
// the recorded distance; stops after passLimit passes.
inline SReference ReferenceDescent(CRovanDoc& project, bool threeOpt, int passLimit = 100000) {
    CTour& tour = *project.GetCurrentTour();
    const double tolerance = project.GetTolerance();
    SReference result;
    result.distance = project.currentRun.distance;
    int passes = 0;
    for (;;) {
        while (ReferenceTwoStep(tour, project.distances, tolerance, result) > tolerance)
            if (++passes > passLimit) {
                result.stoppedAtPassLimit = true;
                return result;
            }
        if (!threeOpt ||
            ReferenceThreeStep(tour, project.distances, tolerance, result) <= tolerance)
            return result;
        if (++passes > passLimit) {
            result.stoppedAtPassLimit = true;
            return result;
        }
    }
}

} // namespace exchange_test
