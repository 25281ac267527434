// CTour: an ordered sequence of facilities (non-owning pointers) in a doubly linked list.
//
// Positions are opaque handles to list elements; they stay valid until their element is
// removed (moves keep them). Removed elements are kept on a free list and reused, so
// editing a tour does not allocate once it has reached its size. Operations that take a
// "mark" flag keep each facility's tourVisits in step: +1 on insertion, -1 on removal.
#pragma once

#include "framework/Object.h"
#include "model/baselib/LonLat.h"
#include "model/baselib/PRGB.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNode;
class CDoubleMatrix;

struct STourLink {
    STourLink* prev = nullptr;
    STourLink* next = nullptr;
    CNode* node = nullptr;
};
using POSITION = STourLink*;

constexpr int kTourColorIndex = 1;
constexpr int kStepNewLinkColorIndex = 10;
constexpr int kStepRemovedLinkColorIndex = 13;
constexpr int kTakenBackLinkColorIndex = 7;

class CTour : public CObject {
public:
    CTour() = default;
    // Same facilities in the same order, closed flag and colour; marks untouched.
    CTour(const CTour& other);
    CTour& operator=(const CTour&) = delete;
    ~CTour() override = default;
    const char* GetRuntimeClassName() const override { return "CTour"; }

    POSITION Append(CNode* node, bool mark);
    POSITION Prepend(CNode* node, bool mark);
    POSITION InsertBefore(CNode* node, POSITION position, bool mark);
    POSITION InsertAfter(CNode* node, POSITION position, bool mark);
    // Inserts after the first element (from the head) that holds existing.
    void InsertAfterFacility(CNode* node, CNode* existing, bool mark);
    // Removes the element at the position, which must hold node.
    void Remove(CNode* node, POSITION position, bool mark);
    // Removes the first element (from the head) that holds node; node must be listed.
    void Remove(CNode* node, bool mark);
    void MoveBefore(CNode* node, POSITION oldPosition, POSITION newPosition);
    void MoveAfter(CNode* node, POSITION oldPosition, POSITION newPosition);
    // Moves the facilities from the start position up to, and without, the stop facility
    // to just after the anchor, in reverse order. The stop facility must follow.
    void ReverseSegment(POSITION start, CNode* stop, POSITION anchor);

    // The position of node in the elements after startAfter (from the head when null).
    POSITION Find(const CNode* node, POSITION startAfter = nullptr) const;
    // The first facility; position becomes the element after it.
    CNode* GetHead(POSITION& position) const;
    // The facility at position; position moves to the next element.
    CNode* GetNext(POSITION& position) const;
    CNode* GetPredecessor(const CNode* node) const;

    POSITION GetHeadPosition() const { return head; }
    POSITION GetTailPosition() const { return tail; }
    static POSITION NextPosition(POSITION position);
    static CNode* GetAt(POSITION position);
    CNode* GetFirst() const;
    CNode* GetLast() const;
    bool IsEmpty() const { return facilityCount == 0; }
    int GetCount() const { return facilityCount; }
    // The facilities in list order: an array view for algorithms that scan a tour.
    std::vector<CNode*> ToVector() const;
    void FillVector(std::vector<CNode*>& nodes) const;

    void Close() { closed = true; }
    // Empties the tour; with unmark each listed facility's mark goes down by one.
    void Clear(bool unmark);

    // Length over the given distances (the project's, as a rule).
    double Length(const CDoubleMatrix& distances) const;
    // The link (from, to) where facility index k is inserted most cheaply, the closing
    // link (last, first) included; the first of equal costs wins. The tour must not be
    // empty.
    void CheapestInsertion(const CDoubleMatrix& distances, int k, int& from, int& to,
                           double& cost) const;
    // The smallest distance from facility index k to a tour facility.
    void MinimumDistanceTo(const CDoubleMatrix& distances, int k, double& distance) const;

    // Project file body (model/ArchiveForms.cpp); the facilities are back-references.
    void Serialize(CArchive& archive) override;

    bool closed = false;
    int32_t facilityCount = 0;
    CPRGB color = CPRGB::FromPaletteIndex(kTourColorIndex);
    SRect boundingRect;

private:
    STourLink* NewLink(CNode* node);
    void FreeLink(STourLink* link);
    void LinkAfter(STourLink* link, STourLink* after);
    void Unlink(STourLink* link);
    void Added(CNode* node, bool mark);
    static void Require(bool condition, const char* what);

    STourLink* head = nullptr;
    STourLink* tail = nullptr;
    STourLink* freeList = nullptr;
    std::vector<std::unique_ptr<STourLink[]>> blocks;
};
