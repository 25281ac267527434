// The project document: facilities, deletion, tours, parameters and saved tour states.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tests the project document on five facilities at (100i, 50i), with indices 0 to 4, labels "1" to
// "5" and a computed matrix. Most tests delete or change something and then check that the parts
// which refer to each other still agree: facility indices, label map, matrix, tour, visit marks
// and stray pointers. The parameter tests use their own STestProject and cover the initial values,
// Clear and the range check. A recording observer checks which hints a deletion sends to the
// views.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            t.Add(100 * i, 50 * i);
        t.ComputeDistances();
    }
    CRovanDoc& p() { return t.project; }
    // Looks the facility up by its present index on each call. After a deletion the same i can
    // give another object, so a pointer needed across a deletion must be taken before it.
    CNode* F(int i) { return p().facilities[static_cast<size_t>(i)]; }
    STestProject t;
};

TEST_F(DocumentTest, AddFacilityGivesIndexLabelAndLabelMapEntry) {
    EXPECT_EQ(F(3)->index, 3);
    EXPECT_EQ(F(3)->label, "4");
    EXPECT_EQ(p().FindFacility("4"), F(3));
    EXPECT_EQ(p().FindFacilityIndex("4"), 3);
    EXPECT_EQ(p().FindFacilityIndex("nope"), -1);
    // The empty label is filled in by the project when the facility is added.
    auto* node = new CNode(p(), CLonLatPoint(1, 1), 3, 1, CPRGB::FromPaletteIndex(2), "", "");
    p().AddFacility(node, true);
    // AddFacility has already grown the matrix by a row and a column; the test makes no separate
    // computation. Facility 0 is at the origin, so both new entries are sqrt(2).
    EXPECT_EQ(p().distances.GetRows(), 6);
    EXPECT_DOUBLE_EQ(p().distances[5][0], std::hypot(1.0, 1.0));
    EXPECT_DOUBLE_EQ(p().distances[0][5], std::hypot(1.0, 1.0));
}

// With index 1 gone, new indices 1, 2 and 3 are the old 2, 3 and 4, so the edited entry moves from
// [4][3] to [3][2]. A recomputation would replace 777 by the Euclidean distance, about 111.8.
TEST_F(DocumentTest, DeletingAFacilityShiftsIndicesAndMatrixWithoutRecomputing) {
    p().distances[4][3] = 777; // an edited entry must survive the shift
    const CDoubleMatrix before = p().distances;
    p().DeleteFacility(F(1));
    ASSERT_EQ(p().GetFacilityCount(), 4);
    ASSERT_EQ(p().distances.GetRows(), 4);
    const int old[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(F(i)->index, i);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(p().distances[i][j], before[old[i]][old[j]]);
    }
    EXPECT_EQ(p().FindFacility("2"), nullptr);
    EXPECT_TRUE(p().IsModified());
}

// Taking one facility out of a tour of two leaves a single stop, which is not kept as a tour. The
// mark of the remaining facility must be cleared as well.
TEST_F(DocumentTest, DeletingAFacilityOfATwoFacilityTourDeletesTheTour) {
    t.MakeTour({1, 3});
    p().DeleteFacility(F(1));
    EXPECT_FALSE(p().HasTour());
    EXPECT_EQ(p().currentRun.tourFacilityCount, 0);
    for (const CNode* node : p().facilities)
        EXPECT_EQ(node->tourVisits, 0);
}

TEST_F(DocumentTest, DeletingAFacilityOfALongerTourRemovesItAndUpdatesTheLength) {
    t.MakeTour({0, 1, 2, 3});
    p().DeleteFacility(F(2));
    ASSERT_TRUE(p().HasTour());
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2})); // old 0, 1, 3
    EXPECT_EQ(p().currentRun.tourFacilityCount, 3);
    // The stored run length must match the tour measured with the shrunken matrix, not keep the
    // length from before the deletion.
    EXPECT_DOUBLE_EQ(p().currentRun.distance, p().GetCurrentTour()->Length(p().distances));
    EXPECT_NO_THROW(p().CheckTour());
}

// Progress reports of a later run read these facilities when they open, before the run
// resets them, so none may point at a deleted facility.
TEST_F(DocumentTest, DeletionsLeaveNoPointerToADeletedFacility) {
    p().reportFacilityA = F(1);
    p().reportFacilityB = F(2);
    p().reportFields = {F(1), F(3), nullptr, F(1)};
    p().selectedObject = F(1);
    p().linkToObject = F(1);
    p().DeleteFacility(F(1));
    EXPECT_EQ(p().reportFacilityA, nullptr);
    // Entries for the deleted facility are set to null in place and the array is not closed up.
    // The old facility 3 keeps its slot and is now found as F(2).
    EXPECT_EQ(p().reportFields, (std::array<CNode*, 4>{nullptr, F(2), nullptr, nullptr}));
    EXPECT_EQ(p().reportFacilityB, F(1)) << "the old facility 2, now at index 1, stays";
    EXPECT_EQ(p().selectedObject, nullptr);
    EXPECT_EQ(p().linkToObject, nullptr);
    t.host.answers = {true};
    ASSERT_TRUE(p().OnDeleteAllFacilities());
    EXPECT_EQ(p().reportFacilityB, nullptr);
    EXPECT_EQ(p().reportFields, (std::array<CNode*, 4>{}));
}

TEST_F(DocumentTest, DeleteAllToursUnmarksAndZeroesTheRun) {
    t.MakeTour({0, 2, 4});
    p().DeleteAllTours();
    EXPECT_FALSE(p().HasTour());
    EXPECT_EQ(p().currentRun.distance, 0);
    for (const CNode* node : p().facilities)
        EXPECT_EQ(node->tourVisits, 0);
}

TEST_F(DocumentTest, SaveAndRestoreTourStateUseDeepCopies) {
    t.MakeTour({4, 3, 2});
    std::vector<std::unique_ptr<CTour>> copy;
    std::vector<long> marks;
    p().SaveTourState(copy, marks);
    // The marks are listed by facility index, not in tour order: the tour 4, 3, 2 visits none of
    // the first two facilities.
    EXPECT_EQ(marks, (std::vector<long>{0, 0, 1, 1, 1}));
    t.MakeTour({0, 1});
    p().RestoreTourState(copy, marks);
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{4, 3, 2}));
    EXPECT_TRUE(p().GetCurrentTour()->closed);
    // The project gets a tour object of its own, so the saved copy stays with its owner and later
    // changes to the current tour do not reach it.
    EXPECT_NE(p().GetCurrentTour(), copy[0].get());
    // Facility 0 was marked by the tour made in between; restoring must bring back the zeros as
    // well as the ones.
    EXPECT_EQ(F(0)->tourVisits, 0);
    EXPECT_EQ(F(2)->tourVisits, 1);
}

// The valid indices are 0 to 4, so 5 and -1 are both refused, as is a negative distance. The
// opposite entry keeps its computed value of about 111.8, and a refused call leaves the earlier
// 3.5 in place.
TEST_F(DocumentTest, SetDistanceStoresOneDirectionAndRefusesBadInput) {
    EXPECT_TRUE(p().SetDistance(0, 1, 3.5));
    EXPECT_EQ(p().distances[0][1], 3.5);
    EXPECT_NE(p().distances[1][0], 3.5);
    EXPECT_FALSE(p().SetDistance(0, 5, 1.0));
    EXPECT_FALSE(p().SetDistance(-1, 0, 1.0));
    EXPECT_FALSE(p().SetDistance(0, 1, -0.5));
    EXPECT_EQ(p().distances[0][1], 3.5);
}

TEST(DocumentParameters, NewProjectInitialisesTheTabledValues) {
    STestProject t(CLonLatRect(0, 0, 1000, 600));
    const CRovanDoc& p = t.project;
    EXPECT_EQ(p.GetMaxIterations(), 20);
    EXPECT_EQ(p.maxIterationsParam.GetUpperBound(), 32767);
    EXPECT_EQ(p.GetReportLevel(), 3);
    EXPECT_EQ(p.GetSeed(), 12345u);
    EXPECT_EQ(p.GetTimeLimit(), 30.0);
    // The reset value is separate from the value a new project starts with: 120 against 30.
    EXPECT_EQ(p.timeLimitParam.GetResetValue(), 120.0);
    EXPECT_EQ(p.GetTolerance(), 0.001);
    // s = min(1000, 600) = 600: sizes 6, 15 and 30 with bounds 600/16 = 37, 120 and 300.
    EXPECT_EQ(p.GetDefaultVertexSize(), 6);
    EXPECT_EQ(p.facilitySizeParam.GetUpperBound(), 37);
    EXPECT_EQ(p.labelSizeParam.Get(), 15);
    EXPECT_EQ(p.labelSizeParam.GetUpperBound(), 120);
    EXPECT_EQ(p.gridSizeParam.Get(), 30);
    EXPECT_EQ(p.gridSizeParam.GetUpperBound(), 300);
    EXPECT_EQ(p.currentRun.bestDistance, 9999999999.99);
    EXPECT_EQ(p.GetWorldLimits(), CLonLatRect(0, 0, 1000, 600));
    EXPECT_EQ(p.GetDocDataVersion(), 20013u);
}

TEST(DocumentParameters, ClearRestoresDefaults) {
    STestProject t;
    CRovanDoc& p = t.project;
    p.sweepParameter = 3;
    p.chainExchangeParameter = 4;
    p.SetDistanceNorm(kNormChebyshev);
    p.distanceFactor = 2.5;
    p.distanceFileName = "d.txt";
    p.Clear();
    EXPECT_EQ(p.sweepParameter, 0);
    EXPECT_EQ(p.chainExchangeParameter, 1);
    // This parameter and the next were not changed above; they show that Clear leaves nonzero
    // defaults and does not simply zero everything.
    EXPECT_EQ(p.oneTreeParameter, 5);
    EXPECT_EQ(p.annealingParameter, 100);
    EXPECT_EQ(p.GetDistanceNorm(), kNormEuclidean);
    EXPECT_EQ(p.GetDistanceFactor(), 1.0);
    EXPECT_TRUE(p.distanceFileName.empty());
}

class CRecordingView : public IDocumentObserver {
public:
    void OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) override {
        hints.push_back({hint, object});
    }
    std::vector<std::pair<EViewHint, CObject*>> hints;
};

TEST_F(DocumentTest, ViewsHearTheHintsOfADeletion) {
    CTour* tour = t.MakeTour({0, 1, 2});
    CRecordingView view;
    // Registered after MakeTour, so that only the hints of the deletion are recorded.
    p().AddObserver(&view);
    p().DeleteFacility(F(1));
    // The project was given the address of a local object that is destroyed before the fixture's
    // project, so it must be taken off the list first.
    p().RemoveObserver(&view);
    // Comparing whole vectors fixes the number and order of the hints too. The tour pointer is
    // only compared, never followed.
    EXPECT_EQ(view.hints,
              (std::vector<std::pair<EViewHint, CObject*>>{{EViewHint::kEraseAndRepaintGraph, tour},
                                                           {EViewHint::kRepaintGraph, nullptr},
                                                           {EViewHint::kNotes, nullptr}}));
}

} // namespace

namespace {

TEST_F(DocumentTest, DeletingTheStartFacilityPutsTheStartBackToTheFirst) {
    p().nearestNeighborStart = 4;
    p().savingsBase = 3;
    p().DeleteFacility(F(4));
    EXPECT_EQ(p().nearestNeighborStart, 0) << "facility 4 is gone";
    EXPECT_EQ(p().savingsBase, 3) << "facility 3 is still there";
    p().DeleteAllFacilities();
    EXPECT_EQ(p().savingsBase, 0);
}

// The bad values sit just outside their ranges: 360 above 359, 101 above 100, and start 2 with two
// facilities, whose indices are 0 and 1. Each goes to its own default, not to the nearest limit:
// 101 becomes 5, not 100.
TEST(DocumentParameters, DamagedAlgorithmParametersGetTheirDefaults) {
    STestProject t;
    t.Add(0, 0);
    t.Add(5, 5);
    CRovanDoc& p = t.project;
    p.sweepParameter = 360;
    p.bandParameter = -1;
    p.chainExchangeParameter = 0;
    p.annealingParameter = 0;
    p.oneTreeParameter = 101;
    p.nearestNeighborStart = 2;
    p.KeepAlgorithmParametersInRange();
    EXPECT_EQ(p.sweepParameter, 0);
    EXPECT_EQ(p.bandParameter, 0);
    EXPECT_EQ(p.chainExchangeParameter, 1);
    EXPECT_EQ(p.annealingParameter, 100);
    EXPECT_EQ(p.oneTreeParameter, 5);
    EXPECT_EQ(p.nearestNeighborStart, 0);
    // The second pass uses values on the limits and one ordinary value, which must stay untouched.
    p.sweepParameter = 359;
    p.oneTreeParameter = 100;
    p.chainExchangeParameter = 7;
    p.KeepAlgorithmParametersInRange();
    EXPECT_EQ(p.sweepParameter, 359);
    EXPECT_EQ(p.oneTreeParameter, 100);
    EXPECT_EQ(p.chainExchangeParameter, 7);
}

} // namespace
