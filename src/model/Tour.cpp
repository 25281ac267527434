/*
 * Keeps the tour as a doubly linked list whose links are drawn from a free list and returned to
 * it. An insertion takes a link with NewLink, threads it in with LinkAfter and books it with
 * Added; a removal runs Unlink, then FreeLink, and lowers the count. Moves relink an existing
 * element, so the count, the marks and the position handles stay as they were. Positions are bare
 * link pointers, so the caller must pass them to the tour they came from.
 */
#include "model/Tour.h"

#include "framework/Exceptions.h"
#include "model/Node.h"
#include "model/baselib/DoubleMatrix.h"

#include <limits>

namespace {
constexpr int kFirstBlockSize = 10;
} // namespace

// The count and the bounding rectangle are not copied but rebuilt by Append, so the copy's
// rectangle covers just the facilities now listed.
CTour::CTour(const CTour& other) : CObject(other), closed(other.closed), color(other.color) {
    for (STourLink* link = other.head; link != nullptr; link = link->next)
        Append(link->node, false);
}

void CTour::Require(bool condition, const char* what) {
    if (!condition)
        throw CInvalidArgException(what);
}

STourLink* CTour::NewLink(CNode* node) {
    if (freeList == nullptr) {
        // Blocks double in size, so a tour of n facilities makes O(log n) allocations.
        const size_t size = blocks.empty() ? kFirstBlockSize : kFirstBlockSize << blocks.size();
        // The links live in heap arrays owned through blocks, so growing the vector moves only the
        // owning pointers and existing positions stay valid.
        blocks.push_back(std::make_unique<STourLink[]>(size));
        STourLink* block = blocks.back().get();
        for (size_t i = 0; i < size; ++i) {
            block[i].next = freeList;
            freeList = &block[i];
        }
    }
    STourLink* link = freeList;
    freeList = link->next;
    *link = STourLink{nullptr, nullptr, node};
    return link;
}

void CTour::FreeLink(STourLink* link) {
    link->node = nullptr;
    link->prev = nullptr;
    link->next = freeList;
    freeList = link;
}

void CTour::LinkAfter(STourLink* link, STourLink* after) {
    link->prev = after;
    // Read before after->next is overwritten below; a null after means the head of the list. On an
    // empty list next becomes null, and the link ends up as both head and tail.
    link->next = after != nullptr ? after->next : head;
    if (link->next != nullptr)
        link->next->prev = link;
    else
        tail = link;
    if (after != nullptr)
        after->next = link;
    else
        head = link;
}

void CTour::Unlink(STourLink* link) {
    if (link->prev != nullptr)
        link->prev->next = link->next;
    else
        head = link->next;
    if (link->next != nullptr)
        link->next->prev = link->prev;
    else
        tail = link->prev;
    link->prev = link->next = nullptr;
}

void CTour::Added(CNode* node, bool mark) {
    ++facilityCount;
    if (mark)
        ++node->tourVisits;
    // The rectangle only grows here. Remove leaves it alone and Clear resets it, so it can be
    // larger than the remaining facilities need.
    boundingRect.UnionWith(node->symbolRect);
}

POSITION CTour::Append(CNode* node, bool mark) {
    Require(node != nullptr, "null facility appended to a tour");
    STourLink* link = NewLink(node);
    LinkAfter(link, tail);
    Added(node, mark);
    return link;
}

POSITION CTour::Prepend(CNode* node, bool mark) {
    Require(node != nullptr, "null facility prepended to a tour");
    STourLink* link = NewLink(node);
    LinkAfter(link, nullptr);
    Added(node, mark);
    return link;
}

POSITION CTour::InsertBefore(CNode* node, POSITION position, bool mark) {
    Require(node != nullptr && position != nullptr, "invalid tour insertion");
    STourLink* link = NewLink(node);
    LinkAfter(link, position->prev);
    Added(node, mark);
    return link;
}

POSITION CTour::InsertAfter(CNode* node, POSITION position, bool mark) {
    Require(node != nullptr && position != nullptr, "invalid tour insertion");
    STourLink* link = NewLink(node);
    LinkAfter(link, position);
    Added(node, mark);
    return link;
}

void CTour::InsertAfterFacility(CNode* node, CNode* existing, bool mark) {
    POSITION position = Find(existing);
    Require(position != nullptr, "facility to insert after is not on the tour");
    InsertAfter(node, position, mark);
}

void CTour::Remove(CNode* node, POSITION position, bool mark) {
    Require(position != nullptr && position->node == node, "invalid tour position to remove");
    // Unlink must come first, because FreeLink reuses next for the free list.
    Unlink(position);
    FreeLink(position);
    --facilityCount;
    if (mark)
        --node->tourVisits;
}

void CTour::Remove(CNode* node, bool mark) {
    POSITION position = Find(node);
    Require(position != nullptr, "facility to remove is not on the tour");
    Remove(node, position, mark);
}

void CTour::MoveBefore(CNode* node, POSITION oldPosition, POSITION newPosition) {
    Require(oldPosition != nullptr && newPosition != nullptr && oldPosition->node == node,
            "invalid tour move");
    if (oldPosition == newPosition)
        return;
    Unlink(oldPosition);
    // newPosition->prev is read after the unlink. When A is moved before B in the list A B, it is
    // null by then, so A returns to the head instead of being linked after itself.
    LinkAfter(oldPosition, newPosition->prev);
}

void CTour::MoveAfter(CNode* node, POSITION oldPosition, POSITION newPosition) {
    Require(oldPosition != nullptr && newPosition != nullptr && oldPosition->node == node,
            "invalid tour move");
    if (oldPosition == newPosition)
        return;
    Unlink(oldPosition);
    LinkAfter(oldPosition, newPosition);
}

// Each element moves to directly after the anchor, so later ones end up in front of earlier ones.
// With P A B C S, start A, stop S and anchor P, the list becomes P B A C S and then P C B A S.
// Stop C with the anchor at C gives the same result. If the list ends before stop is met, this
// throws and the moves already made stay.
void CTour::ReverseSegment(POSITION start, CNode* stop, POSITION anchor) {
    Require(start != nullptr && anchor != nullptr, "invalid segment to reverse");
    STourLink* current = start;
    while (current->node != stop) {
        // Saved first, since LinkAfter gives current a new next.
        STourLink* following = current->next;
        Require(following != nullptr, "stop facility does not follow the segment start");
        if (current != anchor) {
            Unlink(current);
            LinkAfter(current, anchor);
        }
        current = following;
    }
}

POSITION CTour::Find(const CNode* node, POSITION startAfter) const {
    for (STourLink* link = startAfter != nullptr ? startAfter->next : head; link != nullptr;
         link = link->next)
        if (link->node == node)
            return link;
    return nullptr;
}

CNode* CTour::GetHead(POSITION& position) const {
    Require(head != nullptr, "the tour is empty");
    position = head->next;
    return head->node;
}

CNode* CTour::GetNext(POSITION& position) const {
    Require(position != nullptr, "no tour position");
    CNode* node = position->node;
    position = position->next;
    return node;
}

// Null means that the facility is not listed or that it is first; the closing link is not
// followed, even on a closed tour.
CNode* CTour::GetPredecessor(const CNode* node) const {
    POSITION position = Find(node);
    if (position == nullptr || position->prev == nullptr)
        return nullptr;
    return position->prev->node;
}

POSITION CTour::NextPosition(POSITION position) {
    Require(position != nullptr, "no tour position");
    return position->next;
}

CNode* CTour::GetAt(POSITION position) {
    Require(position != nullptr, "no tour position");
    return position->node;
}

CNode* CTour::GetFirst() const {
    Require(head != nullptr, "the tour is empty");
    return head->node;
}

CNode* CTour::GetLast() const {
    Require(tail != nullptr, "the tour is empty");
    return tail->node;
}

std::vector<CNode*> CTour::ToVector() const {
    std::vector<CNode*> nodes;
    FillVector(nodes);
    return nodes;
}

void CTour::FillVector(std::vector<CNode*>& nodes) const {
    nodes.clear();
    nodes.reserve(static_cast<size_t>(facilityCount));
    for (STourLink* link = head; link != nullptr; link = link->next)
        nodes.push_back(link->node);
}

void CTour::Clear(bool unmark) {
    while (head != nullptr) {
        STourLink* link = head;
        // Lowered once per link, so a facility listed twice loses two visits.
        if (unmark)
            --link->node->tourVisits;
        Unlink(link);
        FreeLink(link);
    }
    facilityCount = 0;
    closed = false;
    boundingRect = SRect();
}

double CTour::Length(const CDoubleMatrix& distances) const {
    if (head == nullptr)
        return 0.0;
    double length = 0.0;
    for (STourLink* link = head; link->next != nullptr; link = link->next)
        length += distances[link->node->index][link->next->node->index];
    // Read from last to first, the direction of travel, which matters when the matrix is not
    // symmetric.
    if (closed)
        length += distances[tail->node->index][head->node->index];
    return length;
}

void CTour::CheapestInsertion(const CDoubleMatrix& d, int k, int& from, int& to,
                              double& cost) const {
    Require(head != nullptr, "cheapest insertion into an empty tour");
    cost = std::numeric_limits<double>::max();
    from = to = -1;
    auto consider = [&](int i, int j) {
        // The detour caused by putting k between i and j: with 5 to k, 7 onward and 8 direct, the
        // cost is 4.
        const double c = d[i][k] + d[k][j] - d[i][j];
        if (c < cost) {
            cost = c;
            from = i;
            to = j;
        }
    };
    for (STourLink* link = head; link->next != nullptr; link = link->next)
        consider(link->node->index, link->next->node->index);
    // Considered whether or not the tour is closed. With a single facility it is the only
    // candidate, and from equals to.
    consider(tail->node->index, head->node->index);
}

// Reads row k, thus distances from k towards the tour; an empty tour gives the largest double.
void CTour::MinimumDistanceTo(const CDoubleMatrix& d, int k, double& distance) const {
    distance = std::numeric_limits<double>::max();
    for (STourLink* link = head; link != nullptr; link = link->next)
        if (d[k][link->node->index] < distance)
            distance = d[k][link->node->index];
}
