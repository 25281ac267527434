// Tour list operations, marks, lengths and cheapest insertion.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

// Facility i stands at x = 10 * i, so the distance between facilities i and j is 10 * |i - j|. The
// expected lengths and costs below follow from this unless a test overwrites entries of the
// matrix.
class TourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A line of facilities at x = 0, 10, 20, 30, 40 with Euclidean distances.
        for (int i = 0; i < 5; ++i)
            t.Add(10 * i, 0);
        t.ComputeDistances();
    }
    CNode* F(int i) { return t.project.facilities[static_cast<size_t>(i)]; }
    // Turns a tour into facility indices so that a failed comparison prints a readable order
    // instead of node pointers.
    static std::vector<int> Order(const CTour& tour) {
        std::vector<int> order;
        for (const CNode* node : tour.ToVector())
            order.push_back(node->index);
        return order;
    }
    STestProject t;
};

TEST_F(TourTest, InsertionsKeepOrderCountMarksAndBoundingRect) {
    CTour tour;
    POSITION p2 = tour.Append(F(2), true);
    tour.Prepend(F(0), true);
    // p2 must keep pointing at facility 2 while neighbours are linked in on both sides. The list
    // grows as 2, then 0 2, 0 1 2, 0 1 2 4 and finally 0 1 2 3 4.
    tour.InsertBefore(F(1), p2, true);
    tour.InsertAfter(F(4), p2, true);
    tour.InsertAfterFacility(F(3), F(2), false);
    EXPECT_EQ(Order(tour), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(tour.facilityCount, 5);
    // Facility 3 was inserted with false: it counts in facilityCount, but its mark is left alone.
    EXPECT_EQ(F(3)->tourVisits, 0);
    EXPECT_EQ(F(4)->tourVisits, 1);
    SRect expected = F(0)->symbolRect;
    expected.UnionWith(F(4)->symbolRect);
    EXPECT_EQ(tour.boundingRect, expected);
}

TEST_F(TourTest, RemoveAndMovesKeepPositionsValid) {
    CTour tour;
    std::vector<POSITION> positions;
    for (int i = 0; i < 5; ++i)
        positions.push_back(tour.Append(F(i), true));
    tour.MoveAfter(F(0), positions[0], positions[4]);
    EXPECT_EQ(Order(tour), (std::vector<int>{1, 2, 3, 4, 0}));
    // positions[4] was fetched before the first move and must still hold facility 4, so moving
    // relinks entries without invalidating positions that callers keep.
    tour.MoveBefore(F(4), positions[4], positions[1]);
    EXPECT_EQ(Order(tour), (std::vector<int>{4, 1, 2, 3, 0}));
    EXPECT_EQ(F(0)->tourVisits, 1);
    tour.Remove(F(2), positions[2], true);
    // This overload gets no position and has to find the facility itself.
    tour.Remove(F(4), true);
    EXPECT_EQ(Order(tour), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(tour.facilityCount, 3);
    EXPECT_EQ(F(2)->tourVisits, 0);
    EXPECT_EQ(CTour::GetAt(positions[3]), F(3));
}

TEST_F(TourTest, InvalidPositionsAreProgrammingErrors) {
    CTour tour;
    POSITION none = nullptr;
    EXPECT_THROW(tour.GetHead(none), CInvalidArgException);
    EXPECT_THROW(tour.GetNext(none), CInvalidArgException);
    EXPECT_THROW(tour.Remove(F(0), true), CInvalidArgException);
    EXPECT_THROW(tour.InsertAfter(F(0), nullptr, true), CInvalidArgException);
    POSITION p = tour.Append(F(0), false);
    // The position is valid but holds facility 0, so naming facility 1 with it is refused instead
    // of removing the wrong entry.
    EXPECT_THROW(tour.Remove(F(1), p, false), CInvalidArgException);
    CTour empty;
    int from = 0, to = 0;
    double cost = 0;
    // An empty tour has no link to insert into, so there is no pair to return.
    EXPECT_THROW(empty.CheapestInsertion(t.project.distances, 0, from, to, cost),
                 CInvalidArgException);
}

TEST_F(TourTest, WalkWithGetHeadAndGetNext) {
    CTour tour;
    for (int i : {3, 1, 4})
        tour.Append(F(i), false);
    POSITION position;
    std::vector<int> seen{tour.GetHead(position)->index};
    // GetHead and GetNext return the current facility and move the position on to the following
    // one. The position turns null once the last facility has been returned, which ends the loop
    // after 3, 1, 4.
    while (position != nullptr)
        seen.push_back(tour.GetNext(position)->index);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(tour.GetPredecessor(F(4)), F(1));
    EXPECT_EQ(tour.GetPredecessor(F(3)), nullptr);
    // The head and a facility that is not on the tour both give nullptr, so a caller cannot tell
    // the two cases apart from this result.
    EXPECT_EQ(tour.GetPredecessor(F(0)), nullptr);
    EXPECT_EQ(tour.Find(F(1)), tour.Find(F(1), tour.GetHeadPosition()));
    // The search begins after the given position: facility 3 sits at the head itself and is
    // therefore not found.
    EXPECT_EQ(tour.Find(F(3), tour.GetHeadPosition()), nullptr);
}

TEST_F(TourTest, ReverseSegmentReversesUpToTheStopFacility) {
    CTour tour;
    std::vector<POSITION> positions;
    for (int i = 0; i < 5; ++i)
        positions.push_back(tour.Append(F(i), true));
    // The stop facility stays outside the reversed part, and the last argument is the position
    // just before it. 0 [1 2 3] 4 becomes 0 [3 2 1] 4.
    tour.ReverseSegment(positions[1], F(4), positions[0]);
    EXPECT_EQ(Order(tour), (std::vector<int>{0, 3, 2, 1, 4}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(F(i)->tourVisits, 1);
    EXPECT_EQ(tour.facilityCount, 5);
    // A start position that holds the stop facility changes nothing.
    tour.ReverseSegment(positions[4], F(4), positions[0]);
    EXPECT_EQ(Order(tour), (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST_F(TourTest, LengthOfOpenClosedAndSingleFacilityTours) {
    CTour tour;
    EXPECT_EQ(tour.Length(t.project.distances), 0.0);
    tour.Append(F(1), false);
    EXPECT_EQ(tour.Length(t.project.distances), 0.0);
    // A closed tour of one facility has a single link from the facility to itself, so its length
    // is the diagonal entry. The value 7 makes that visible, while the open tour still has length
    // 0.
    t.project.distances[1][1] = 7.0;
    tour.Close();
    EXPECT_EQ(tour.Length(t.project.distances), 7.0);
    tour.closed = false;
    tour.Append(F(4), false);
    tour.Append(F(0), false);
    // The open tour 1, 4, 0 measures 30 + 40 = 70; closing it adds the link from 0 back to 1,
    // which is 10.
    EXPECT_EQ(tour.Length(t.project.distances), 70.0);
    tour.Close();
    EXPECT_EQ(tour.Length(t.project.distances), 80.0);
}

TEST_F(TourTest, CheapestInsertionConsidersTheClosingLinkAndKeepsTheFirstTie) {
    CTour single;
    single.Append(F(2), false);
    int from = 0, to = 0;
    double cost = 0;
    single.CheapestInsertion(t.project.distances, 0, from, to, cost);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 2);
    // With one facility the pair is (2, 2): 20 there plus 20 back, minus the zero diagonal, gives
    // 40.
    EXPECT_EQ(cost, 40.0);

    CTour tour;
    for (int i : {0, 4, 2})
        tour.Append(F(i), false);
    // Facility 3 lies on the links (0, 4) and (4, 2) alike: the first wins.
    tour.CheapestInsertion(t.project.distances, 3, from, to, cost);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);
    EXPECT_EQ(cost, 0.0);
    // The closing pair (2, 0) counts although the tour is open.
    t.project.distances[2][1] = 0;
    t.project.distances[1][0] = 0;
    tour.CheapestInsertion(t.project.distances, 1, from, to, cost);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 0);
    EXPECT_EQ(cost, -20.0);
}

TEST_F(TourTest, ClearAndCopyHandleMarksAsAsked) {
    CTour tour;
    for (int i = 0; i < 3; ++i)
        tour.Append(F(i), true);
    tour.Close();
    CTour copy(tour);
    EXPECT_EQ(Order(copy), Order(tour));
    EXPECT_TRUE(copy.closed);
    EXPECT_EQ(F(0)->tourVisits, 1) << "copying must not mark again";
    // The copy shares the facilities with the original, so it must be cleared without touching
    // marks that still belong to the original.
    copy.Clear(false);
    EXPECT_EQ(F(0)->tourVisits, 1);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(copy.closed);
    EXPECT_TRUE(copy.boundingRect.IsEmpty());
    tour.Clear(true);
    EXPECT_EQ(F(0)->tourVisits, 0);
}

TEST_F(TourTest, MinimumDistanceTo) {
    CTour tour;
    double distance = 0;
    tour.MinimumDistanceTo(t.project.distances, 0, distance);
    // An empty tour yields the largest double, so any real distance compares smaller.
    EXPECT_EQ(distance, std::numeric_limits<double>::max());
    tour.Append(F(4), false);
    tour.Append(F(2), false);
    tour.MinimumDistanceTo(t.project.distances, 0, distance);
    EXPECT_EQ(distance, 20.0);
}

} // namespace
