// The array tour and the neighbour-list local search that the fast improvements share:
// 2-exchanges and segment moves of one to three facilities over the k nearest
// neighbours of each facility, with don't-look bits (a queue of facilities to look at
// again); Lin–Kernighan moves of bounded depth; segment-local double-bridge kicks; and an
// undo journal that takes a tour back to an earlier state.
//
// Symmetric matrices: every move is examined. Asymmetric matrices: only moves that turn no
// path around are made (segment moves in the segment's own order and the kicks), and
// their savings count each link in its direction, so the tracked length stays the tour's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

class CDoubleMatrix;

// The tour as two arrays: order[q] is the facility index at position q, pos[i] the
// position of facility i. Next and Prev follow the array's direction.
class CArrayTour {
public:
    // Positions are kept for facility indices below facilityCount.
    void Assign(const std::vector<int>& tourOrder, int facilityCount, bool symmetricDistances);
    int Size() const { return n; }
    int Next(int c) const { return order[pos[c] + 1 == n ? 0 : pos[c] + 1]; }
    int Prev(int c) const { return order[pos[c] == 0 ? n - 1 : pos[c] - 1]; }
    int Position(int c) const { return pos[c]; }
    int At(int q) const { return order[q]; }
    const std::vector<int>& Order() const { return order; }

    // Reverses the path from a forward to b. With symmetric distances the shorter of the
    // path and the rest of the tour is turned around (the same cycle, read the other way).
    void ReversePath(int a, int b);
    // Removes the links {a, b} and {c, d}, where b follows a and d follows c in one
    // direction of the tour, and adds {a, c} and {b, d}.
    void Make2Opt(int a, int b, int c, int d);
    // Writes facilities into the positions first, first + 1, ... (modulo the size).
    void WriteWindow(int first, const int* facilities, int count);

    // The undo journal: every change since the mark can be taken back.
    size_t JournalMark() const { return journal.size(); }
    void UndoTo(size_t mark);
    void ClearJournal();

private:
    void ReversePositions(int i, int j);

    struct SEntry {
        int first;
        int last;       // reversal of the positions first .. last
        int saved = -1; // or a window of last facilities saved at windowSaved[saved]
    };
    std::vector<int> order;
    std::vector<int> pos;
    std::vector<SEntry> journal;
    std::vector<int> windowSaved;
    int n = 0;
    bool symmetric = true;
};

// For each facility of the tour the k other tour facilities nearest to it (by
// d(i, j) + d(j, i)), nearest first; fewer when the tour is small. With symmetric
// distances only rows of the matrix are read.
class CCandidateLists {
public:
    void Build(const CDoubleMatrix& distances, const std::vector<int>& tourOrder, int facilityCount,
               int k, bool symmetric);
    const int* Of(int c) const { return lists.data() + static_cast<size_t>(c) * k; }
    int Count() const { return k; }

private:
    std::vector<int> lists;
    int k = 0;
};

// A move as the links it removed and the links it added (facility indices).
struct SLocalMove {
    double savings = 0;
    bool segment = false; // a segment move rather than a 2-exchange or Lin–Kernighan move
    int removedCount = 0;
    int addedCount = 0;
    std::pair<int, int> removed[6];
    std::pair<int, int> added[6];
};

// Moves the segment s..e (between p and f) to between u and w, reversed or in its own
// order, by three 2-exchanges on tour; returns the move's record with the savings given.
SLocalMove MakeSegmentMove(CArrayTour& tour, int p, int s, int e, int f, int u, int w,
                           bool reversed, double savings);

class CLocalSearch {
public:
    // order: the start tour as facility indices below facilityCount (a tour may leave
    // facilities out; only its own take part).
    CLocalSearch(const CDoubleMatrix& distances, int facilityCount, const std::vector<int>& order,
                 bool symmetric, int candidates, double tolerance);

    // Called every few facilities looked at: may throw to stop the run.
    std::function<void()> onCheck;
    // When set, true stops the descent between two facilities (the tour stays whole).
    std::function<bool()> timeUp;
    // When set, called after each improving move.
    std::function<void(const SLocalMove&)> onMove;

    void QueueAll();
    void Queue(int c);
    // Improves until no facility in the queue has an improving move; lkDepth 0 uses
    // 2-exchanges and segment moves only, lkDepth >= 1 Lin–Kernighan moves of that depth
    // and segment moves. Returns the savings.
    double Descend(int lkDepth);
    // Iterated descent: up to kicks double-bridge kicks between local optima, a kick and
    // its descent kept only when they shorten the tour. Stops early when timeUp says so.
    // Returns the savings from the tour it started with; kicksMade the kicks tried.
    double Iterate(int lkDepth, long kicks, uint32_t seed, long& kicksMade);

    const CArrayTour& Tour() const { return tour; }
    // The tour's length, added up link by link.
    double Length() const;
    // The length as the search keeps it: the start's, less every move's savings, plus
    // every kick's change, back to the best after an undone kick.
    double TrackedLength() const { return length; }
    int TwoExchanges() const { return twoExchanges; }
    int SegmentMoves() const { return segmentMoves; }
    int KeptKicks() const { return keptKicks; }

private:
    double D(int a, int b) const { return rows[a][b]; }
    // The best improving move found so far for one facility.
    struct SPendingMove {
        double gain = 0;
        bool segment = false;
        bool reversed = false;
        std::array<int, 4> f{}; // t1, t2, t4, t3 of a 2-exchange; p, s, e, f of a segment
        int u = -1;             // the target link (u, w) of a segment
        int w = -1;
    };
    void FindTwoExchange(int t1, SPendingMove& best) const;
    void FindSegmentMoves(int c, SPendingMove& best) const;
    bool MakePending(const SPendingMove& move);
    bool DescendQueue(int lkDepth);
    bool RescueLongLinks();
    bool TryLinKernighan(int t1, int depth);
    // The best closed sequence met: its gain, the journal mark after it, its links.
    struct SLinKernighanBest {
        double gain = 0;
        size_t mark = 0;
        SLocalMove move;
    };
    bool ExtendLinKernighan(int t1, int t2, double gain, int depth, int maxDepth, SLocalMove& path,
                            SLinKernighanBest& best);
    void Committed(const SLocalMove& move);
    void Kick(std::mt19937& engine);

    std::vector<const double*> rows;
    CArrayTour tour;
    CCandidateLists candidates;
    std::vector<int> queue; // a ring
    std::vector<char> queued;
    size_t queueHead = 0;
    size_t queueTail = 0;
    double savings = 0;
    double length = 0; // tracked by the savings of each move and the change of each kick
    double tolerance = 0;
    bool symmetric = true;
    bool iterating = false;
    int twoExchanges = 0;
    int segmentMoves = 0;
    int keptKicks = 0;
    std::vector<int> window;
    std::vector<int> rescueOrder;
    // The first descent of an iterated run looks at long links too; the kicks' do not.
    bool rescueWhileIterating = false;
};
