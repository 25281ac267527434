// The neighbour-list local search. See LocalSearch.h.
//
// Segment moves as 2-exchanges. Moving the segment s .. e (after p, before f) onto the
// link (u, w) turns paths around twice: first s .. u, giving p, u .. f, e .. s, w; then
// u .. f, giving p, f .. u, e .. s, w, the segment reversed between u and w. A third turn
// of e .. s puts it back in its own order. Each turn is a 2-exchange on the nodes, so it
// holds whichever side of the tour the array turns around; the only long turns are the
// first two, and with symmetric distances each costs at most half the tour.
#include "improve/LocalSearch.h"

#include "model/baselib/DoubleMatrix.h"

#include <algorithm>
#include <utility>

void CArrayTour::Assign(const std::vector<int>& tourOrder, int facilityCount,
                        bool symmetricDistances) {
    order = tourOrder;
    n = static_cast<int>(order.size());
    pos.assign(static_cast<size_t>(facilityCount), -1);
    for (int q = 0; q < n; ++q)
        pos[order[q]] = q;
    symmetric = symmetricDistances;
    ClearJournal();
}

void CArrayTour::ReversePositions(int i, int j) {
    int length = j - i;
    if (length < 0)
        length += n;
    length += 1;
    for (int k = 0; k < length / 2; ++k) {
        const int a = order[i];
        const int b = order[j];
        order[i] = b;
        pos[b] = i;
        order[j] = a;
        pos[a] = j;
        if (++i == n)
            i = 0;
        if (--j < 0)
            j = n - 1;
    }
}

void CArrayTour::ReversePath(int a, int b) {
    int i = pos[a];
    int j = pos[b];
    int length = j - i;
    if (length < 0)
        length += n;
    length += 1;
    if (symmetric && 2 * length > n) {
        // The rest of the tour, read the other way, is the same cycle.
        if (length == n)
            return;
        const int first = j + 1 == n ? 0 : j + 1;
        const int last = i == 0 ? n - 1 : i - 1;
        i = first;
        j = last;
    }
    journal.push_back({i, j});
    ReversePositions(i, j);
}

void CArrayTour::Make2Opt(int a, int b, int c, [[maybe_unused]] int d) {
    if (Next(a) == b)
        ReversePath(b, c); // a, b .. c, d becomes a, c .. b, d
    else
        ReversePath(c, b); // d, c .. b, a becomes d, b .. c, a
}

void CArrayTour::WriteWindow(int first, const int* facilities, int count) {
    journal.push_back({first, count, static_cast<int>(windowSaved.size())});
    int q = first;
    for (int k = 0; k < count; ++k) {
        windowSaved.push_back(order[q]);
        order[q] = facilities[k];
        pos[facilities[k]] = q;
        if (++q == n)
            q = 0;
    }
}

void CArrayTour::UndoTo(size_t mark) {
    while (journal.size() > mark) {
        const SEntry entry = journal.back();
        journal.pop_back();
        if (entry.saved < 0) {
            ReversePositions(entry.first, entry.last);
            continue;
        }
        int q = entry.first;
        for (int k = 0; k < entry.last; ++k) {
            const int c = windowSaved[static_cast<size_t>(entry.saved + k)];
            order[q] = c;
            pos[c] = q;
            if (++q == n)
                q = 0;
        }
        windowSaved.resize(static_cast<size_t>(entry.saved));
    }
}

void CArrayTour::ClearJournal() {
    journal.clear();
    windowSaved.clear();
}

void CCandidateLists::Build(const CDoubleMatrix& distances, const std::vector<int>& tourOrder,
                            int facilityCount, int wanted, bool symmetric) {
    const int m = static_cast<int>(tourOrder.size());
    k = std::max(0, std::min(wanted, m - 1));
    lists.assign(static_cast<size_t>(facilityCount) * static_cast<size_t>(k), -1);
    std::vector<std::pair<double, int>> row;
    row.reserve(static_cast<size_t>(m));
    for (int c : tourOrder) {
        row.clear();
        const double* from = distances[c];
        for (int j : tourOrder)
            if (j != c)
                row.emplace_back(symmetric ? from[j] : from[j] + distances[j][c], j);
        auto kth = row.begin() + k;
        std::nth_element(row.begin(), kth, row.end());
        std::sort(row.begin(), kth);
        // Facilities at distance 0 are interchangeable: they fill at most half of the list,
        // so that a crowd on one spot leaves room for the way out of it.
        const int zeros = static_cast<int>(
            std::count_if(row.begin(), kth, [](const auto& entry) { return entry.first <= 0; }));
        const int keptZeros = std::max(1, k / 2);
        if (zeros > keptZeros) {
            const auto positive = std::partition(row.begin() + keptZeros, row.end(),
                                                 [](const auto& entry) { return entry.first > 0; });
            const auto end = row.begin() + std::min<long>(k, positive - row.begin());
            std::partial_sort(row.begin() + keptZeros, end, positive);
        }
        int* list = lists.data() + static_cast<size_t>(c) * static_cast<size_t>(k);
        for (int q = 0; q < k; ++q)
            list[q] = row[static_cast<size_t>(q)].second;
    }
}

CLocalSearch::CLocalSearch(const CDoubleMatrix& distances, int facilityCount,
                           const std::vector<int>& order, bool symmetricDistances,
                           int candidateCount, double searchTolerance)
    : tolerance(searchTolerance), symmetric(symmetricDistances) {
    rows.resize(static_cast<size_t>(facilityCount));
    for (int i = 0; i < facilityCount; ++i)
        rows[static_cast<size_t>(i)] = distances[i];
    tour.Assign(order, facilityCount, symmetric);
    candidates.Build(distances, order, facilityCount, candidateCount, symmetric);
    queue.assign(order.size() + 1, 0);
    queued.assign(static_cast<size_t>(facilityCount), 0);
    window.reserve(order.size());
    length = Length();
}

void CLocalSearch::QueueAll() {
    for (int c : tour.Order())
        Queue(c);
}

// A ring of at most m facilities, each at most once.
void CLocalSearch::Queue(int c) {
    if (queued[static_cast<size_t>(c)])
        return;
    queued[static_cast<size_t>(c)] = 1;
    queue[queueTail] = c;
    queueTail = queueTail + 1 == queue.size() ? 0 : queueTail + 1;
}

double CLocalSearch::Length() const {
    const int m = tour.Size();
    double length = 0;
    for (int q = 0; q < m; ++q)
        length += D(tour.At(q), tour.At(q + 1 == m ? 0 : q + 1));
    return length;
}

double CLocalSearch::Descend(int lkDepth) {
    const double before = savings;
    while (DescendQueue(lkDepth) && (!iterating || rescueWhileIterating) && RescueLongLinks()) {
    }
    return savings - before;
}

// A link longer than every listed neighbour of both its ends may have its better partner
// outside the lists (many facilities at one distance, a crowd on one spot): its
// 2-exchanges with every other link are examined, and the best one is made.
bool CLocalSearch::RescueLongLinks() {
    const int k = candidates.Count();
    if (!symmetric || k == 0)
        return false;
    const int m = tour.Size();
    rescueOrder = tour.Order();
    bool any = false;
    for (int t1 : rescueOrder) {
        const int t2 = tour.Next(t1);
        const double link = D(t1, t2);
        if (link <= D(t1, candidates.Of(t1)[k - 1]) || link <= D(t2, candidates.Of(t2)[k - 1]))
            continue;
        if (onCheck)
            onCheck();
        double bestGain = tolerance;
        int bestX = -1;
        for (int q = 0; q < m; ++q) {
            const int x = tour.At(q);
            const int y = tour.At(q + 1 == m ? 0 : q + 1);
            if (x == t1 || x == t2 || y == t1)
                continue;
            const double gain = link + D(x, y) - D(t1, x) - D(t2, y);
            if (gain > bestGain) {
                bestGain = gain;
                bestX = x;
            }
        }
        if (bestX < 0)
            continue;
        const int y = tour.Next(bestX);
        tour.Make2Opt(t1, t2, bestX, y);
        SLocalMove move;
        move.savings = bestGain;
        move.removedCount = move.addedCount = 2;
        move.removed[0] = {t1, t2};
        move.removed[1] = {bestX, y};
        move.added[0] = {t1, bestX};
        move.added[1] = {t2, y};
        ++twoExchanges;
        Committed(move);
        any = true;
    }
    return any;
}

// True when the queue ran empty, false when the time was up.
bool CLocalSearch::DescendQueue(int lkDepth) {
    int sinceCheck = 0;
    while (queueHead != queueTail) {
        if (++sinceCheck >= 64) {
            sinceCheck = 0;
            if (onCheck)
                onCheck();
            if (timeUp && timeUp())
                return false;
        }
        const int c = queue[queueHead];
        queueHead = queueHead + 1 == queue.size() ? 0 : queueHead + 1;
        queued[static_cast<size_t>(c)] = 0;
        // The best move of c: Lin-Kernighan's first, else the best 2-exchange or segment move
        // over all of c's neighbours.
        bool improved = symmetric && lkDepth > 0 && TryLinKernighan(c, lkDepth);
        if (!improved) {
            SPendingMove best;
            best.gain = tolerance;
            if (symmetric && lkDepth == 0)
                FindTwoExchange(c, best);
            FindSegmentMoves(c, best);
            improved = MakePending(best);
        }
        if (improved)
            Queue(c);
    }
    return true;
}

void CLocalSearch::Committed(const SLocalMove& move) {
    savings += move.savings;
    length -= move.savings;
    for (int q = 0; q < move.removedCount; ++q) {
        Queue(move.removed[q].first);
        Queue(move.removed[q].second);
    }
    if (onMove)
        onMove(move);
    if (!iterating)
        tour.ClearJournal();
}

// Links (t1, t2) and (t4, t3) out, (t2, t3) and (t1, t4) in, t3 a near neighbour of t2.
void CLocalSearch::FindTwoExchange(int t1, SPendingMove& best) const {
    for (int side = 0; side < 2; ++side) {
        const int t2 = side == 0 ? tour.Next(t1) : tour.Prev(t1);
        const double g0 = D(t1, t2);
        const int* list = candidates.Of(t2);
        for (int k = 0; k < candidates.Count(); ++k) {
            const int t3 = list[k];
            const double g1 = g0 - D(t2, t3);
            if (t3 == t1)
                continue;
            const int t4 = side == 0 ? tour.Prev(t3) : tour.Next(t3);
            if (t4 == t2)
                continue;
            const double gain = g1 + D(t3, t4) - D(t4, t1);
            if (gain > best.gain) {
                best.gain = gain;
                best.segment = false;
                best.f = {t1, t2, t4, t3};
            }
        }
    }
}

// Segments of one to three facilities that start or end at c, moved next to a near
// neighbour of that end: onto (g, next of g) or (previous of g, g), in their own order or,
// with symmetric distances, reversed.
void CLocalSearch::FindSegmentMoves(int c, SPendingMove& best) const {
    const int m = tour.Size();
    for (int length = 1; length <= 3 && m >= length + 3; ++length) {
        for (int at = 0; at < (length == 1 ? 1 : 2); ++at) {
            int s = c;
            int e = c;
            for (int q = 1; q < length; ++q) {
                if (at == 0)
                    e = tour.Next(e);
                else
                    s = tour.Prev(s);
            }
            const int p = tour.Prev(s);
            const int f = tour.Next(e);
            const double removeGain = D(p, s) + D(e, f) - D(p, f);
            if (removeGain <= tolerance)
                continue;
            const int first = tour.Position(s);
            auto inSegment = [&](int x) {
                int r = tour.Position(x) - first;
                if (r < 0)
                    r += m;
                return r < length;
            };
            const int anchor = at == 0 ? s : e;
            const int* list = candidates.Of(anchor);
            for (int k = 0; k < candidates.Count(); ++k) {
                const int g = list[k];
                if (inSegment(g))
                    continue;
                const int options = symmetric && length > 1 ? 2 : 1;
                for (int option = 0; option < options; ++option) {
                    const bool reversed = option == 1;
                    // The new link at the anchor end is (g, anchor) or (anchor, g).
                    const bool gBefore = (at == 0) != reversed;
                    const int u = gBefore ? g : tour.Prev(g);
                    const int w = gBefore ? tour.Next(g) : g;
                    if (inSegment(u) || inSegment(w))
                        continue;
                    const double added = reversed ? D(u, e) + D(s, w) : D(u, s) + D(e, w);
                    const double gain = removeGain + D(u, w) - added;
                    if (gain > best.gain) {
                        best.gain = gain;
                        best.segment = true;
                        best.reversed = reversed;
                        best.f = {p, s, e, f};
                        best.u = u;
                        best.w = w;
                    }
                }
            }
        }
    }
}

bool CLocalSearch::MakePending(const SPendingMove& pending) {
    if (pending.gain <= tolerance)
        return false;
    SLocalMove move;
    move.savings = pending.gain;
    if (!pending.segment) {
        const auto [t1, t2, t4, t3] = pending.f;
        tour.Make2Opt(t1, t2, t4, t3);
        move.removedCount = move.addedCount = 2;
        move.removed[0] = {t1, t2};
        move.removed[1] = {t4, t3};
        move.added[0] = {t2, t3};
        move.added[1] = {t1, t4};
        ++twoExchanges;
    } else {
        const auto [p, s, e, f] = pending.f;
        move =
            MakeSegmentMove(tour, p, s, e, f, pending.u, pending.w, pending.reversed, pending.gain);
        ++segmentMoves;
    }
    Committed(move);
    return true;
}

SLocalMove MakeSegmentMove(CArrayTour& tour, int p, int s, int e, int f, int u, int w,
                           bool reversed, double savings) {
    tour.Make2Opt(p, s, u, w);
    tour.Make2Opt(p, u, f, e);
    if (!reversed)
        tour.Make2Opt(u, e, s, w);
    SLocalMove move;
    move.savings = savings;
    move.segment = true;
    move.removedCount = move.addedCount = 3;
    move.removed[0] = {p, s};
    move.removed[1] = {e, f};
    move.removed[2] = {u, w};
    move.added[0] = {p, f};
    move.added[1] = reversed ? std::pair{u, e} : std::pair{u, s};
    move.added[2] = reversed ? std::pair{s, w} : std::pair{e, w};
    return move;
}

// A sequence of 2-exchanges from t1: each breaks the link (t1, t2) of the tour as it is,
// joins t2 to a near neighbour t3 and t1 to t4, the neighbour of t3 that keeps one cycle;
// t4 is the next step's t2. The sequence is cut back to its best closed gain.
bool CLocalSearch::TryLinKernighan(int t1, int depth) {
    for (int side = 0; side < 2; ++side) {
        const int t2 = side == 0 ? tour.Next(t1) : tour.Prev(t1);
        const size_t mark = tour.JournalMark();
        SLocalMove path;
        path.removedCount = 1;
        path.removed[0] = {t1, t2};
        SLinKernighanBest best;
        best.gain = tolerance;
        best.mark = mark;
        if (ExtendLinKernighan(t1, t2, D(t1, t2), 1, depth, path, best)) {
            tour.UndoTo(best.mark);
            best.move.savings = best.gain;
            ++twoExchanges;
            Committed(best.move);
            return true;
        }
        tour.UndoTo(mark);
    }
    return false;
}

bool CLocalSearch::ExtendLinKernighan(int t1, int t2, double gain, int depth, int maxDepth,
                                      SLocalMove& path, SLinKernighanBest& best) {
    constexpr int kBreadth[] = {5, 3, 1};
    const int breadth = kBreadth[std::min(depth, 3) - 1];
    struct SAlternative {
        double value;
        int t3;
        int t4;
    };
    SAlternative alternatives[5];
    int count = 0;
    const bool forward = tour.Next(t1) == t2;
    const int* list = candidates.Of(t2);
    for (int k = 0; k < candidates.Count(); ++k) {
        const int t3 = list[k];
        if (gain - D(t2, t3) <= 0)
            break;
        if (t3 == t1)
            continue;
        const int t4 = forward ? tour.Prev(t3) : tour.Next(t3);
        if (t4 == t2 || t4 == t1)
            continue;
        // A link added by this sequence stays.
        bool added = false;
        for (int q = 0; q < path.addedCount; ++q)
            if ((path.added[q].first == t3 && path.added[q].second == t4) ||
                (path.added[q].first == t4 && path.added[q].second == t3))
                added = true;
        if (added)
            continue;
        const double value = D(t3, t4) - D(t2, t3);
        int slot = count < breadth ? count++ : breadth;
        while (slot > 0 && alternatives[slot - 1].value < value) {
            if (slot < breadth)
                alternatives[slot] = alternatives[slot - 1];
            --slot;
        }
        if (slot < breadth)
            alternatives[slot] = {value, t3, t4};
    }
    for (int a = 0; a < count; ++a) {
        const int t3 = alternatives[a].t3;
        const int t4 = alternatives[a].t4;
        const size_t mark = tour.JournalMark();
        tour.Make2Opt(t1, t2, t4, t3);
        path.removed[path.removedCount++] = {t4, t3};
        path.added[path.addedCount++] = {t2, t3};
        const double opened = gain - D(t2, t3) + D(t3, t4);
        const double closed = opened - D(t4, t1);
        bool found = false;
        if (closed > best.gain) {
            best.gain = closed;
            best.mark = tour.JournalMark();
            best.move = path;
            best.move.added[best.move.addedCount++] = {t4, t1};
            found = true;
        }
        if (depth < maxDepth && ExtendLinKernighan(t1, t4, opened, depth + 1, maxDepth, path, best))
            found = true;
        --path.removedCount;
        --path.addedCount;
        if (found)
            return true;
        tour.UndoTo(mark);
    }
    return false;
}

// Segments B, C, D of up to 30 facilities after a random position are put back as D, C, B:
// four links change and no path is turned around.
void CLocalSearch::Kick(std::mt19937& engine) {
    const int m = tour.Size();
    const int longest = std::max(1, std::min(30, (m - 2) / 3));
    const int q = static_cast<int>(engine() % static_cast<uint32_t>(m));
    int lengths[3];
    for (int& l : lengths)
        l = 1 + static_cast<int>(engine() % static_cast<uint32_t>(longest));
    auto at = [&](int offset) { return tour.At((q + offset) % m); };
    const int total = lengths[0] + lengths[1] + lengths[2];
    const int a = at(0);
    const int b1 = at(1);
    const int b2 = at(lengths[0]);
    const int c1 = at(lengths[0] + 1);
    const int c2 = at(lengths[0] + lengths[1]);
    const int d1 = at(lengths[0] + lengths[1] + 1);
    const int d2 = at(total);
    const int e1 = at(total + 1);
    const double delta =
        D(a, d1) + D(d2, c1) + D(c2, b1) + D(b2, e1) - D(a, b1) - D(b2, c1) - D(c2, d1) - D(d2, e1);
    window.clear();
    for (int k = lengths[0] + lengths[1] + 1; k <= total; ++k)
        window.push_back(at(k));
    for (int k = lengths[0] + 1; k <= lengths[0] + lengths[1]; ++k)
        window.push_back(at(k));
    for (int k = 1; k <= lengths[0]; ++k)
        window.push_back(at(k));
    tour.WriteWindow((q + 1) % m, window.data(), total);
    length += delta;
    for (int c : {a, b1, b2, c1, c2, d1, d2, e1})
        Queue(c);
}

double CLocalSearch::Iterate(int lkDepth, long kicks, uint32_t seed, long& kicksMade) {
    iterating = true;
    const double start = length;
    QueueAll();
    rescueWhileIterating = true;
    Descend(lkDepth);
    rescueWhileIterating = false;
    tour.ClearJournal();
    double best = length;
    std::mt19937 engine(seed);
    kicksMade = 0;
    // A kick needs a + three segments + e, and one facility more, so that a and e differ.
    const bool canKick = tour.Size() >= 8;
    while (canKick && kicksMade < kicks) {
        if (timeUp && timeUp())
            break;
        if (onCheck && kicksMade % 16 == 0)
            onCheck();
        ++kicksMade;
        Kick(engine);
        Descend(lkDepth);
        if (length < best - tolerance && length < best) {
            best = length;
            ++keptKicks;
            tour.ClearJournal();
        } else {
            tour.UndoTo(0);
            length = best;
            // What the undone descent left queued belongs to the tour it undid.
            while (queueHead != queueTail) {
                queued[static_cast<size_t>(queue[queueHead])] = 0;
                queueHead = queueHead + 1 == queue.size() ? 0 : queueHead + 1;
            }
        }
    }
    iterating = false;
    tour.ClearJournal();
    return start - length;
}
