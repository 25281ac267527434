// The construction step display: what the views are told, in which colours, and when
// the temporary tours are listed in the project.
#include "model/ConstructionStep.h"
#include "ConstructionFixture.h"

namespace {

// One view notification: the hint, the tour passed (by colour index, -1 for none) and
// whether that tour was listed in the project's tours at the time.
struct SNotice {
    EViewHint hint;
    int colorIndex;
    bool listed;
    // Whole lists of notices are compared through this, both by EXPECT_EQ and by std::search, so a
    // field added here becomes part of every expectation.
    bool operator==(const SNotice&) const = default;
};

// Observes the project from construction to destruction. Declare it after the project so that it
// is destroyed first, since its destructor still calls the project. Tests set the report level
// before creating it, so the notices start with the step under test.
class CRecordingView : public IDocumentObserver {
public:
    explicit CRecordingView(CRovanDoc& project) : project(project) { project.AddObserver(this); }
    ~CRecordingView() override { project.RemoveObserver(this); }
    void OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) override {
        auto* tour = dynamic_cast<CTour*>(object);
        // Stays -1 when the notice carries no tour, and also when the tour's colour matches no
        // palette entry.
        int color = -1;
        if (tour != nullptr)
            for (int i = 0; i < kPaletteSize; ++i)
                if (tour->color == CPRGB::FromPaletteIndex(i))
                    color = i;
        // Looked up during the notification because a step lists its tour only for a while; by the
        // time the test compares, the project's tours are empty again. Only addresses are
        // compared, and no pointer to the tour is kept.
        const bool listed =
            tour != nullptr &&
            std::any_of(project.tours.begin(), project.tours.end(),
                        [tour](const auto& listedTour) { return listedTour.get() == tour; });
        notices.push_back({hint, color, listed});
    }
    CRovanDoc& project;
    std::vector<SNotice> notices;
};

// A 3-4-5 triangle: link 0-1 measures 3, 1-2 measures 4 and 2-0 measures 5, so a step distance
// tells which link was shown. The running flag is set by hand because the tests call the steps
// directly, without a command.
struct SStepProject : SViewProject {
    SStepProject() {
        AddView(0, 0);
        AddView(3, 0);
        AddView(3, 4);
        ComputeDistances();
        project.SetIsAlgorithmRunning(true);
    }
};

TEST(ConstructionStep, DebugLevelListsTheLinkInStepColourThenRedrawsIt) {
    SStepProject t;
    t.project.SetReportLevel(5);
    CRecordingView view(t.project);
    CConstructionStep step(t.project);
    step.ShowLink(t.project.facilities[0], t.project.facilities[1], 3);
    const std::vector<SNotice> expected = {
        {EViewHint::kRepaintGraph, 10, true},
        {EViewHint::kPaintPending, -1, false}, // shown while listed, then the views redrawn
        {EViewHint::kRepaintGraph, 10, false},
        {EViewHint::kPaintPending, -1, false}, // after the pause: taken back, drawn, redrawn
    };
    EXPECT_EQ(view.notices, expected);
    EXPECT_EQ(t.host.pauses, 1);
    EXPECT_TRUE(t.project.tours.empty());
    // The facility passed second lands in A and the first in B.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[1]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[0]);
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 3);
    EXPECT_EQ(std::count(t.host.reportCalls.begin(), t.host.reportCalls.end(),
                         CTestHost::SReportCall{'r', kReportAddNode}),
              2);
    // The temporary tour must leave no visit marks on the facilities it linked.
    for (const CNode* node : t.project.facilities)
        EXPECT_EQ(node->tourVisits, 0);
}

TEST(ConstructionStep, StandardLevelDrawsTheLinkWithoutListingOrPausing) {
    SStepProject t;
    CRecordingView view(t.project);
    CConstructionStep step(t.project);
    step.ShowLink(t.project.facilities[1], t.project.facilities[2], 4);
    step.ShowClosingLink(t.project.facilities[2], t.project.facilities[0]); // debug level only
    const std::vector<SNotice> expected = {{EViewHint::kRepaintGraph, kTourColorIndex, false},
                                           {EViewHint::kPaintPending, -1, false}};
    EXPECT_EQ(view.notices, expected);
    EXPECT_EQ(t.host.pauses, 0);
    // Still the end of the 1-2 link: a closing link that was shown would have put facility 0 here.
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[2]);
}

TEST(ConstructionStep, SummaryLevelShowsNothing) {
    SStepProject t;
    t.project.SetReportLevel(2);
    CRecordingView view(t.project);
    CConstructionStep step(t.project);
    step.ShowLink(t.project.facilities[1], t.project.facilities[2], 4);
    EXPECT_TRUE(view.notices.empty());
    // Facility and distance keep their initial values although a link of length 4 was passed in.
    EXPECT_EQ(t.project.reportFacilityA, nullptr);
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 0);
}

TEST(ConstructionStep, ClosingLinkAtTheDebugLevel) {
    SStepProject t;
    t.project.SetReportLevel(5);
    CRecordingView view(t.project);
    CConstructionStep step(t.project);
    step.ShowClosingLink(t.project.facilities[2], t.project.facilities[0]);
    const std::vector<SNotice> expected = {{EViewHint::kRepaintGraph, 10, true},
                                           {EViewHint::kPaintPending, -1, false}};
    EXPECT_EQ(view.notices, expected);
    // No length is passed to ShowClosingLink; 5 is the distance between facilities 2 and 0.
    EXPECT_DOUBLE_EQ(t.project.currentRun.stepDistance, 5);
    EXPECT_EQ(t.project.reportFacilityA, t.project.facilities[0]);
    EXPECT_EQ(t.project.reportFacilityB, t.project.facilities[2]);
    EXPECT_TRUE(t.project.tours.empty());
}

// Runs the whole command instead of a single step. Of the five facilities only (2, 2) lies outside
// the quad, beyond the side from (0, 10) to (10, 0), as 2 + 2 < 10, so exactly one insertion takes
// place.
TEST(ConvexHullStep, InsertionShowsNewLinksThenErasesTheReplacedOne) {
    SViewProject t;
    for (const SPoint& p :
         {SPoint{0, 10}, SPoint{10, 0}, SPoint{20, 10}, SPoint{10, 20}, SPoint{2, 2}})
        t.AddView(p.x, p.y);
    t.ComputeDistances();
    t.project.SetReportLevel(5);
    CRecordingView view(t.project);
    t.project.OnConvexHull();
    // The one insertion: new links (10) and the replaced link (13) listed, the redraw,
    // then the replaced link erased (-3) and the new links drawn.
    const std::vector<SNotice> insertion = {
        {EViewHint::kRepaintGraph, 10, true},  {EViewHint::kRepaintGraph, 13, true},
        {EViewHint::kPaintPending, -1, false}, {EViewHint::kEraseAndRepaintGraph, 13, false},
        {EViewHint::kRepaintGraph, 10, false}, {EViewHint::kPaintPending, -1, false}};
    // The run also notifies the views about other steps, such as the quad's links, so the six
    // notices are searched for as one unbroken stretch anywhere in the list.
    const auto found =
        std::search(view.notices.begin(), view.notices.end(), insertion.begin(), insertion.end());
    EXPECT_NE(found, view.notices.end());
    EXPECT_EQ(t.project.reportFields[0], t.project.facilities[1]); // the side's end facility
}

} // namespace
