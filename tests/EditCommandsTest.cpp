// The project's editing commands: random facilities, deletions, symbol size, distances.
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the project's editing commands and checks what each leaves behind in the facility array,
// label map, distance matrix, mode flags and modified mark. Commands that ask for confirmation
// take their reply from t.host.answers, which a test must fill before the call; questions and
// error messages are collected in the host and read afterwards. Several tests check that a refused
// command changes nothing. The helper here lists labels from a given index on, so that a test can
// look at just the facilities a command appended.
std::vector<std::string> Labels(const CRovanDoc& p, size_t from = 0) {
    std::vector<std::string> labels;
    for (size_t i = from; i < p.facilities.size(); ++i)
        labels.push_back(p.facilities[i]->label);
    return labels;
}

struct SLabelCase {
    const char* name;
    std::vector<std::string> existing;
    std::vector<std::string> expected;
};

class RandomFacilityLabels : public ::testing::TestWithParam<SLabelCase> {};

TEST_P(RandomFacilityLabels, FollowTheLabellingWalk) {
    const SLabelCase& c = GetParam();
    STestProject t;
    // The facilities share one point, since only their labels matter here.
    for (const std::string& label : c.existing)
        t.Add(1, 1, label);
    t.project.AddRandomFacilities(3, 12345);
    EXPECT_EQ(Labels(t.project, c.existing.size()), c.expected);
    for (size_t i = c.existing.size(); i < t.project.facilities.size(); ++i)
        EXPECT_EQ(t.project.facilities[i]->name, "N" + t.project.facilities[i]->label);
}

// Numbering goes on from the facility count plus one and passes over taken labels; lower gaps stay
// open. With 4, 1, 2 the first candidate is 4, which is taken, so 5, 6 and 7 follow and 3 stays
// unused. With 1, 2, 5 the label 4 is free, 5 is passed over, and 6 and 7 come next.
const SLabelCase kLabelCases[] = {
    {"AfterOneTwoThree", {"1", "2", "3"}, {"4", "5", "6"}},
    {"WalkMovesPastFour", {"4", "1", "2"}, {"5", "6", "7"}},
    {"SkipsTakenFive", {"1", "2", "5"}, {"4", "6", "7"}},
    {"EmptyProject", {}, {"1", "2", "3"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RandomFacilityLabels, ::testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddRandomFacilities, SameSeedSameProjectAndInsideTheWorld) {
    std::vector<CLonLatPoint> points;
    {
        // The project lives only in this block, so the locations are copied out by value for the
        // comparison with the second project. The world does not contain the origin, so a draw
        // that ignored the lower limits would fall outside.
        STestProject a(CLonLatRect(-50, 10, 50, 20));
        a.project.AddRandomFacilities(30, 7);
        for (const CNode* node : a.project.facilities) {
            EXPECT_TRUE(a.project.GetWorldLimits().PtInRect(node->location));
            EXPECT_EQ(node->color.GetPaletteIndex(), 4);
            EXPECT_EQ(node->shape, 0);
            EXPECT_EQ(node->symbolSize, a.project.GetDefaultVertexSize());
            points.push_back(node->location);
        }
    }
    STestProject b(CLonLatRect(-50, 10, 50, 20));
    b.project.AddRandomFacilities(30, 7);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(b.project.facilities[i]->location, points[i]);
    EXPECT_EQ(b.project.GetSeed(), 7u);
    EXPECT_EQ(b.project.distances.GetRows(), 30);
    EXPECT_FALSE(b.project.IsAdding());
}

// Packed values have gaps: the last two digit pairs are minutes and seconds and must stay below
// 60. A plain integer draw between the limits could give 1219999, which reads as 121 degrees 99
// minutes 99 seconds. The left limit itself ends in 67 seconds, so copying it would fail too.
TEST(AddRandomFacilities, GeographicDrawsArePackedInsideTheLimits) {
    STestProject t(CLonLatRect(-1234567, -450000, -1200000, 450000), 1);
    t.project.AddRandomFacilities(200, 3);
    for (const CNode* node : t.project.facilities) {
        EXPECT_TRUE(t.project.GetWorldLimits().PtInRect(node->location));
        const int32_t magnitude = std::abs(node->location.x);
        EXPECT_LT((magnitude / 100) % 100, 60) << "minutes";
        EXPECT_LT(magnitude % 100, 60) << "seconds";
    }
}

// One above the maximum is refused as a whole: no facilities are added up to the limit, and one
// message is reported.
TEST(AddRandomFacilities, RefusesMoreThanAProjectHolds) {
    STestProject t;
    EXPECT_THROW(t.project.AddRandomFacilities(kMaxFacilities + 1, 1), CUserException);
    EXPECT_EQ(t.project.GetFacilityCount(), 0);
    EXPECT_EQ(t.host.errors.size(), 1u);
}

TEST(EditCommands, QuestionsGuardTheDeletions) {
    STestProject t;
    t.project.AddRandomFacilities(4, 1);
    t.MakeTour({0, 1, 2, 3});
    // The replies are given in the order of the calls. After a no, both the tour and the
    // facilities must still be there.
    t.host.answers = {false, false};
    EXPECT_FALSE(t.project.OnDeleteTour());
    EXPECT_FALSE(t.project.OnDeleteAllFacilities());
    EXPECT_TRUE(t.project.HasTour());
    EXPECT_EQ(t.project.GetFacilityCount(), 4);
    EXPECT_EQ(t.host.questions[0], "This command will delete the current tour.\r\nDo you wish to continue?");
    EXPECT_EQ(t.host.questions[1], "This command will delete the current tour and all facilities from the "
                                   "project.\r\nDo you wish to continue?");
    t.host.answers = {true, true};
    EXPECT_TRUE(t.project.OnDeleteTour());
    EXPECT_FALSE(t.project.HasTour());
    EXPECT_TRUE(t.project.OnDeleteAllFacilities());
    EXPECT_EQ(t.project.GetFacilityCount(), 0);
    EXPECT_EQ(t.project.distances.GetRows(), 0);
    EXPECT_TRUE(t.project.labelMap.empty());
}

// StoreEditedDistance writes both directions, while SetDistance writes only the one it is given.
TEST(EditCommands, EditedDistanceIsStoredBothWays) {
    STestProject t;
    t.project.AddRandomFacilities(3, 1);
    t.project.StoreEditedDistance(0, 2, 42.0);
    EXPECT_EQ(t.project.distances[0][2], 42.0);
    EXPECT_EQ(t.project.distances[2][0], 42.0);
    EXPECT_TRUE(t.project.distances.IsSymmetric());
}

// NaN needs its own check, since it compares false with everything and would slip through a test
// for value < 0. SetDistance reports a bad value by returning false, StoreEditedDistance by
// throwing.
TEST(EditCommands, AnEditedDistanceMustBeFiniteAndNonnegative) {
    STestProject t;
    t.project.AddRandomFacilities(3, 1);
    for (double value : {-1.0, HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(t.project.SetDistance(0, 2, value)) << value;
        EXPECT_THROW(t.project.StoreEditedDistance(0, 2, value), CInvalidArgException) << value;
    }
    EXPECT_TRUE(std::isfinite(t.project.distances[0][2]));
}

TEST(EditCommands, SymbolSizeAppliesToEveryFacility) {
    STestProject t;
    t.project.AddRandomFacilities(3, 1);
    t.project.ApplySymbolSize(7);
    for (const CNode* node : t.project.facilities) {
        EXPECT_EQ(node->symbolSize, 7);
        // The symbol reaches 7 to each side of its centre, so the width is 2 * 7 + 1 = 15. The
        // rectangle is derived from the size and must be updated with it.
        EXPECT_EQ(node->symbolRect.right - node->symbolRect.left, 15);
    }
}

TEST(EditCommands, NormChangeRecomputesAndComputeDistancesAsksFirst) {
    STestProject t;
    t.Add(0, 0);
    t.Add(3, 4);
    t.ComputeDistances();
    t.project.ChangeDistanceNorm(kNormRectilinear, 2.0);
    // ChangeDistanceNorm recomputes at once, unlike the plain setters: (3 + 4) * 2 = 14.
    EXPECT_EQ(t.project.distances[0][1], 14.0);
    // Moving a facility leaves the matrix alone. The declined command therefore still shows 14,
    // and only the accepted one gives (6 + 8) * 2 = 28.
    t.project.facilities[1]->SetLocation(t.project, 6, 8);
    t.host.answers = {false};
    EXPECT_FALSE(t.project.OnComputeDistances());
    EXPECT_EQ(t.project.distances[0][1], 14.0);
    // No further answer is scripted for this call, and it goes ahead.
    EXPECT_TRUE(t.project.OnComputeDistances());
    EXPECT_EQ(t.project.distances[0][1], 28.0);
}

// The edit modes each Edit menu command leaves for the graph view, which then picks the
// facility or the link on the next click.
struct SModeCase {
    const char* name;
    int command;
    bool adding, editing, deleting, findingNode, findingLink, linkFrom, linkTo;
};

class EditModeCommands : public ::testing::TestWithParam<SModeCase> {};

TEST_P(EditModeCommands, SetTheModesOfTheGraphView) {
    const SModeCase& c = GetParam();
    STestProject t;
    t.Add(0, 0);
    t.Add(3, 4);
    // Left over from an earlier pick; the link command must start from the first object.
    t.project.SetIsFindingNode(c.command == CommandId::kDistance);
    t.project.SetIsFindingLinkToObject(c.command == CommandId::kDistance);
    // Going through the command table also checks that the command number leads to an enabled
    // entry with a handler. The assertions stop the test before a null entry or handler could be
    // used.
    const SCommandInfo* command = FindCommand(c.command);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(IsCommandEnabled(*command, t.project));
    ASSERT_NE(command->run, nullptr);
    command->run(t.project);
    EXPECT_EQ(t.project.IsAdding(), c.adding);
    EXPECT_EQ(t.project.IsEditing(), c.editing);
    EXPECT_EQ(t.project.IsDeleting(), c.deleting);
    EXPECT_EQ(t.project.IsFindingNode(), c.findingNode);
    EXPECT_EQ(t.project.IsFindingLink(), c.findingLink);
    EXPECT_EQ(t.project.IsFindingLinkFromObject(), c.linkFrom);
    EXPECT_EQ(t.project.IsFindingLinkToObject(), c.linkTo);
}

// The seven flags follow the member order of SModeCase. Editing and deleting both wait for a
// facility to be picked, so findingNode is set with them; the distance command waits for the first
// end of a link.
const SModeCase kModeCases[] = {
    {"AddFacility", CommandId::kAddFacility, true, false, false, false, false, false, false},
    {"EditFacility", CommandId::kEditFacility, false, true, false, true, false, false, false},
    {"DeleteFacility", CommandId::kDeleteFacility, false, false, true, true, false, false, false},
    {"Distance", CommandId::kDistance, false, false, false, false, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditModeCommands, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The modes exclude one another, so a command must clear the flags of the one before as well as
// set its own. Adding must also end the wait for a facility that editing began.
TEST(EditCommands, EachModeCommandEndsTheModesOthersLeft) {
    STestProject t;
    t.Add(0, 0);
    t.project.OnDeleteFacility();
    t.project.OnEditFacility();
    EXPECT_FALSE(t.project.IsDeleting());
    EXPECT_TRUE(t.project.IsEditing());
    t.project.OnAddFacility();
    EXPECT_FALSE(t.project.IsEditing());
    EXPECT_FALSE(t.project.IsFindingNode());
}

// The number index + 1 may be held by another facility after deletions: the label map
// must keep one facility per label.
TEST(EditCommands, ANewFacilityWithoutLabelGetsAFreeNumber) {
    STestProject t;
    CNode* one = t.Add(0, 0, "1");
    // The next facility gets index 2, so index + 1 would be 3, the label held here. The free
    // number is 4.
    CNode* three = t.Add(5, 5, "3");
    t.ComputeDistances();
    auto* fresh = new CNode(t.project, CLonLatPoint(10, 10), 3, 0, CPRGB::FromPaletteIndex(4), "",
                            "N4");
    t.project.AddNewFacility(fresh);
    EXPECT_EQ(fresh->label, "4");
    EXPECT_EQ(t.project.labelMap.size(), 3u);
    EXPECT_EQ(t.project.FindFacility("1"), one);
    EXPECT_EQ(t.project.FindFacility("3"), three);
    EXPECT_EQ(t.project.FindFacility("4"), fresh);
    EXPECT_EQ(t.project.distances.GetRows(), 3);
    // The new facility has index 2 and its distances are filled in by AddNewFacility itself, with
    // no call to compute them here.
    EXPECT_DOUBLE_EQ(t.project.distances.At(0, 2), std::hypot(10.0, 10.0));
    EXPECT_TRUE(t.project.IsModified());
}

TEST(EditCommands, ChangeFacilityStoresEveryValueAndRenamesTheLabel) {
    STestProject t;
    CNode* node = t.Add(1, 2, "A");
    SFacilityValues values{"Depot", "B", CLonLatPoint(30, 40), CPRGB::FromRgb(1, 2, 3), 2, 9};
    // The label is also the key of the label map, so a rename must remove the entry for "A" and
    // add one for "B" that points to the same object.
    t.project.ChangeFacility(*node, values);
    EXPECT_EQ(node->name, "Depot");
    EXPECT_EQ(node->label, "B");
    EXPECT_EQ(t.project.FindFacility("B"), node);
    EXPECT_EQ(t.project.FindFacility("A"), nullptr);
    EXPECT_EQ(node->location, CLonLatPoint(30, 40));
    // The view point is derived from the location and would show the facility at its old place if
    // it were not updated too.
    EXPECT_EQ(node->viewPoint, t.project.WorldToView(CLonLatPoint(30, 40)));
    EXPECT_EQ(node->color, CPRGB::FromRgb(1, 2, 3));
    EXPECT_EQ(node->shape, 2);
    EXPECT_EQ(node->symbolSize, 9);
    EXPECT_TRUE(t.project.IsModified());
}

// A refused place must not leave a half-stored edit behind.
TEST(EditCommands, ChangeFacilityOutsideTheWorldChangesNothing) {
    STestProject t;
    CNode* node = t.Add(1, 2, "A");
    node->name = "Depot";
    // Copied after the name is set, so the comparisons below see the state right before the call.
    const CNode before = *node;
    // Only the place is meant to be refused, by its x of 1001. All the other values differ from
    // the current ones, so storing any of them before the check on the place would show up below.
    SFacilityValues values{"Store", "B", CLonLatPoint(1001, 40), CPRGB::FromPaletteIndex(3), 1, 5};
    EXPECT_THROW(t.project.ChangeFacility(*node, values), CUserException);
    EXPECT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(node->name, before.name);
    EXPECT_EQ(node->label, before.label);
    // A rename done before the refusal would have taken "A" out of the map.
    EXPECT_EQ(t.project.FindFacility("A"), node);
    EXPECT_EQ(node->location, before.location);
    EXPECT_EQ(node->symbolSize, before.symbolSize);
    EXPECT_EQ(node->color, before.color);
    EXPECT_FALSE(t.project.IsModified());
}

} // namespace
