// Band: band numbers, the serpentine order, the pauses of levels 4 and 5, the row, abort.
#include "construct/Band.h"
#include "ConstructionFixture.h"

namespace {

struct SBandOfCase {
    int32_t y;
    int bandCount;
    int band;
};

class BandOfCases : public ::testing::TestWithParam<SBandOfCase> {};

TEST_P(BandOfCases, TruncatesAndClamps) {
    const SRect view{0, 0, 99, 99}; // H = 100
    EXPECT_EQ(BandOf(GetParam().y, view, GetParam().bandCount), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandOfCases,
                         ::testing::Values(SBandOfCase{99, 2, 0}, SBandOfCase{50, 2, 0},
                                           SBandOfCase{49, 2, 1}, SBandOfCase{0, 2, 1},
                                           SBandOfCase{0, 10, 9}, SBandOfCase{90, 10, 0},
                                           SBandOfCase{89, 10, 1},
                                           // Outside the view area: the nearest band.
                                           SBandOfCase{-100, 2, 1}, SBandOfCase{300, 2, 0}));

TEST(BandOf, WideViewAreasDoNotOverflow) {
    const SRect view{0, -1000000000, 0, 1000000000};
    EXPECT_EQ(BandOf(-1000000000, view, 10), 9);
    EXPECT_EQ(BandOf(1000000000, view, 10), 0);
}

struct SBandCase {
    const char* name;
    int bandParameter;
    std::vector<SPoint> points; // view points in a 0..99 view area
    std::vector<int> tour;
};

class BandCases : public ::testing::TestWithParam<SBandCase> {};

TEST_P(BandCases, VisitsTheBandsInTurn) {
    const SBandCase& c = GetParam();
    SViewProject t(0, 0, 99, 99);
    for (const SPoint& p : c.points)
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.bandParameter = c.bandParameter;
    t.project.OnBand();
    EXPECT_EQ(t.TourOrder(), c.tour);
    EXPECT_NEAR(t.LastRow().distance, t.project.GetCurrentTour()->Length(t.project.distances),
                1e-9);
    EXPECT_EQ(t.LastRow().tourFacilityCount, static_cast<int32_t>(c.points.size()));
}

const SBandCase kBandCases[] = {
    // Bottom band left to right, top band right to left.
    {"Serpentine", 0, {{30, 90}, {5, 10}, {10, 60}, {40, 20}, {20, 99}}, {2, 4, 0, 3, 1}},
    // Only band 1 (odd) holds facilities: start at its largest x, run right to left.
    {"OnlyOddBand", 0, {{30, 10}, {5, 20}, {60, 0}}, {2, 0, 1}},
    // Four bands, band 1 empty: band 2 still runs left to right.
    {"EmptyBandKeepsTheRule", 1, {{50, 90}, {10, 95}, {70, 40}, {20, 30}}, {1, 0, 3, 2}},
    // Starting in band 1 (odd) and going on in band 2 (even).
    {"StartInOddBand", 1, {{10, 60}, {80, 70}, {40, 30}, {90, 45}}, {1, 0, 2, 3}},
    {"SingleFacilityBands", 0, {{10, 80}, {90, 10}}, {0, 1}},
    // Equal x keep index order within a band.
    {"EqualXKeepIndexOrder", 0, {{10, 80}, {10, 70}, {0, 60}}, {2, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BandCases, ::testing::ValuesIn(kBandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Band, RowShowsTheNumberOfBands) {
    SViewProject t(0, 0, 99, 99);
    t.AddView(10, 10);
    t.AddView(20, 80);
    t.ComputeDistances();
    t.project.bandParameter = 2;
    t.project.currentRun.count = 9; // left by an earlier run
    t.project.OnBand();
    ExpectRow(t.LastRow(), "Band", {6, 1, 0, 0, 0});
    // The closing link goes through the step display: (1, 0) at the end.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[1]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[0]);
}

struct SPauseCase {
    int reportLevel;
    int pauses;
};

class BandPauses : public ::testing::TestWithParam<SPauseCase> {};

TEST_P(BandPauses, FollowTheReportLevel) {
    SViewProject t(0, 0, 99, 99);
    // Four bands with facilities in bands 0, 2 and 3: 5 links in all.
    for (const SPoint& p :
         {SPoint{10, 95}, SPoint{20, 90}, SPoint{30, 40}, SPoint{40, 10}, SPoint{50, 5}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.bandParameter = 1;
    t.project.SetReportLevel(GetParam().reportLevel);
    t.project.OnBand();
    EXPECT_EQ(t.host.pauses, GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(Levels, BandPauses,
                         ::testing::Values(SPauseCase{3, 0}, SPauseCase{4, 3}, SPauseCase{5, 5}));

TEST(Band, AbortAtAnyCheckLeavesNothing) {
    for (int k = 1; k <= 4; ++k) {
        SViewProject t(0, 0, 99, 99);
        t.AddView(10, 10);
        t.AddView(20, 80);
        t.AddView(30, 20);
        t.ComputeDistances();
        t.host.abortAfterChecks = k; // before and after the sort, then one per link
        EXPECT_THROW(t.project.OnBand(), CUserException) << k;
        ExpectAbortedRun(t.project, t.host.reportCalls, {kReportAddNode});
    }
}

TEST(Band, TimeLimitTellsTheViewsToRedrawEverything) {
    struct CHintRecorder : IDocumentObserver {
        void OnUpdate(IDocumentObserver*, EViewHint hint, CObject*) override {
            hints.push_back(hint);
        }
        std::vector<EViewHint> hints;
    };
    SInterruptedProject t(0, 0, 99, 99);
    t.AddView(10, 10);
    t.AddView(20, 80);
    t.AddView(30, 20);
    t.ComputeDistances();
    t.project.SetReportLevel(1);
    t.interrupting.stopTimeAtCheck = 3;
    CHintRecorder recorder;
    t.project.AddObserver(&recorder);
    EXPECT_THROW(t.project.OnBand(), CUserException);
    t.project.RemoveObserver(&recorder);
    ExpectAbortedRun(t.project, t.interrupting.reportCalls, {});
    EXPECT_EQ(t.interrupting.errors.size(), 1u); // the time limit message
    ASSERT_FALSE(recorder.hints.empty());
    EXPECT_EQ(recorder.hints.back(), EViewHint::kEverything);
}

TEST(Band, BandParameterOutsideItsRangeIsAProgrammingError) {
    SViewProject t(0, 0, 99, 99);
    t.AddView(10, 10);
    t.AddView(20, 80);
    t.ComputeDistances();
    t.project.bandParameter = 5;
    EXPECT_THROW(t.project.OnBand(), CInvalidArgException);
}

} // namespace
