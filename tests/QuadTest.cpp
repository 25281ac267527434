// Quad: the extreme facilities, shared extremes without repeats, the row and abort.
#include "construct/Quad.h"
#include "ConstructionFixture.h"

#include <functional>

namespace {

struct SQuadCase {
    const char* name;
    std::vector<SPoint> points; // view points
    std::vector<int> tour;
    int32_t links;
    SRect view = {0, 0, 1000, 1000}; // left, top, right, bottom
};

class QuadCases : public ::testing::TestWithParam<SQuadCase> {};

TEST_P(QuadCases, VisitsEachExtremeOnce) {
    const SQuadCase& c = GetParam();
    SViewProject t(c.view.left, c.view.top, c.view.right, c.view.bottom);
    for (const SPoint& p : c.points)
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnQuad();
    EXPECT_EQ(t.TourOrder(), c.tour);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_EQ(t.LastRow().count, static_cast<int32_t>(c.tour.size()));
    EXPECT_EQ(t.LastRow().tourFacilityCount, c.links);
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, std::count(c.tour.begin(), c.tour.end(), node->index));
}

const SQuadCase kQuadCases[] = {
    // X- (0, 5), Y- (5, 0), X+ (10, 5), Y+ (5, 10), listed out of order.
    {"Diamond", {{10, 5}, {5, 10}, {0, 5}, {5, 0}, {5, 5}}, {2, 3, 0, 1}, 4},
    // X- = Y+ and Y- = X+: closed at the fourth extreme.
    {"TwoFacilities", {{0, 1}, {1, 0}}, {0, 1}, 2},
    // Each extreme is the first facility holding it.
    {"FirstHolderWins", {{0, 5}, {0, 5}, {5, 0}, {10, 5}, {5, 10}, {5, 0}}, {0, 2, 3, 4}, 4},
    // One view x: X- = X+ = facility 0, which the stated steps would append twice.
    {"SharedViewXPutsNoFacilityTwice", {{5, 5}, {5, 0}, {5, 10}}, {0, 1, 2}, 3},
    // One view y: Y- = Y+ = facility 0.
    {"SharedViewYPutsNoFacilityTwice", {{5, 5}, {0, 5}, {10, 5}}, {1, 0, 2}, 3},
    // All facilities on one point: a closed tour of one facility without links.
    {"OnePoint", {{7, 7}, {7, 7}}, {0}, 0},
    // Extremes at the limits of the view coordinates are still found: the greatest view
    // x here is the least one, and the least view y the greatest one.
    {"AllAtTheLeastViewX", {{INT32_MIN, 0}, {INT32_MIN, 5}}, {0, 1}, 2, {INT32_MIN, 0, 0, 5}},
    {"AllAtTheGreatestViewY", {{0, INT32_MAX}, {5, INT32_MAX}}, {0, 1}, 2, {0, 0, 5, INT32_MAX}},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuadCases, ::testing::ValuesIn(kQuadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quad, RowRecordsTheLengthAsLowerBound) {
    SViewProject t;
    for (const SPoint& p : {SPoint{0, 3}, SPoint{4, 0}, SPoint{8, 3}, SPoint{4, 6}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.OnQuad();
    ExpectRow(t.LastRow(), "Quad", {0, 1, 4, 20, 0});
    EXPECT_DOUBLE_EQ(t.LastRow().distance, 20);
    // The closing link (Y+, X-) is the last step shown.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[0]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[3]);
}

// The quad's length bounds every tour only while the distances are a planar norm's over
// the facilities' locations: an edit, a lone factor or norm change, a moved facility or a
// facility added without its distances leave a matrix for which it bounds nothing.
struct SBoundCase {
    const char* name;
    std::function<void(SViewProject&)> change;
    double lowerBound;
};

CNode* NewFacility(SViewProject& t, int32_t x, int32_t y) {
    return new CNode(t.project, CLonLatPoint(x, -y), t.project.GetDefaultVertexSize(), 0,
                     CPRGB::FromPaletteIndex(4), "", "");
}

const SBoundCase kBoundCases[] = {
    {"Computed", [](SViewProject&) {}, 20},
    {"EditedDistance", [](SViewProject& t) { t.project.StoreEditedDistance(0, 1, 4); }, 0},
    {"EditedThenRecomputed",
     [](SViewProject& t) {
         t.project.StoreEditedDistance(0, 1, 4);
         t.project.ChangeDistanceNorm(kNormEuclidean, 1.0);
     },
     20},
    {"FactorChangedAlone", [](SViewProject& t) { t.project.SetDistanceFactor(2); }, 0},
    {"FactorChangedAndBack",
     [](SViewProject& t) {
         t.project.SetDistanceFactor(2);
         t.project.SetDistanceFactor(1);
     },
     20},
    {"NormChangedAlone", [](SViewProject& t) { t.project.SetDistanceNorm(kNormChebyshev); }, 0},
    {"OtherPlanarNorm",
     [](SViewProject& t) { t.project.ChangeDistanceNorm(kNormRectilinear, 0.5); }, 14},
    {"FacilityMoved",
     [](SViewProject& t) { t.project.facilities[1]->SetLocation(t.project, 4, -1); }, 0},
    {"FacilityAddedWithItsDistances",
     [](SViewProject& t) { t.project.AddFacility(NewFacility(t, 4, 3), true); }, 20},
    {"FacilityAddedWithoutDistances",
     [](SViewProject& t) {
         t.project.AddFacility(NewFacility(t, 4, 3), false);
         t.project.distances.SetSize(5, 5);
     },
     0},
};

class QuadBound : public ::testing::TestWithParam<SBoundCase> {};

TEST_P(QuadBound, IsRecordedOnlyForDistancesOfAPlanarNorm) {
    SViewProject t;
    for (const SPoint& p : {SPoint{0, 3}, SPoint{4, 0}, SPoint{8, 3}, SPoint{4, 6}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    GetParam().change(t);
    t.project.OnQuad();
    EXPECT_DOUBLE_EQ(t.LastRow().lowerBound, GetParam().lowerBound);
    EXPECT_DOUBLE_EQ(t.LastRow().bestBound, GetParam().lowerBound);
}

INSTANTIATE_TEST_SUITE_P(Changes, QuadBound, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quad, NeverChecksContinuation) {
    SViewProject t;
    for (const SPoint& p : {SPoint{0, 3}, SPoint{4, 0}, SPoint{8, 3}, SPoint{4, 6}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.host.abortAfterChecks = 1;
    t.project.OnQuad();
    EXPECT_EQ(t.host.continuationChecks, 0);
    EXPECT_EQ(t.project.algoStats.size(), 1u);
}

TEST(Quad, AbortAtADebugPauseLeavesNothing) {
    SInterruptedProject t;
    for (const SPoint& p : {SPoint{0, 3}, SPoint{4, 0}, SPoint{8, 3}, SPoint{4, 6}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    t.interrupting.abortAtPause = 4;
    EXPECT_THROW(t.project.OnQuad(), CUserException);
    ExpectAbortedRun(t.project, t.interrupting.reportCalls, {kReportAddNode});
}

} // namespace
