// The change journal: every edit and run undone gives back exactly the project before it,
// and redone the project after it.
#include "model/ChangeJournal.h"
#include "TestHost.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// The project as the user sees it, facility by facility, in index terms.
struct SFacilityFields {
    // Picture fills this struct by position, so a new member must be added at the same place in
    // both, or values land in the wrong fields.
    std::string label, name;
    int32_t index = 0, tourVisits = 0;
    CLonLatPoint location;
    SPoint viewPoint;
    int32_t symbolSize = 0, shape = 0;
    CPRGB color;
    SRect symbolRect;
    bool operator==(const SFacilityFields&) const = default;
};
struct STourFields {
    // Tours are kept as facility indices, not pointers, so a picture stays comparable after the
    // facilities it came from are deleted.
    std::vector<int> order;
    bool closed = false;
    int32_t count = 0;
    CPRGB color;
    SRect boundingRect;
    bool operator==(const STourFields&) const = default;
};
struct SProjectPicture {
    std::vector<SFacilityFields> facilities;
    std::map<std::string, int> labelMap;
    CDoubleMatrix distances;
    std::vector<STourFields> tours;
    double tourDistance = 0;
    int32_t tourFacilityCount = 0;
    std::vector<int32_t> parameters;
    uint32_t seed = 0;
    int norm = 0;
    bool operator==(const SProjectPicture&) const = default;
};

// Copies plain values out of the project, so a picture taken before an edit is untouched by it.
// The run statistics are left out on purpose of comparison, since undo does not take their rows
// back.
SProjectPicture Picture(const CRovanDoc& p) {
    SProjectPicture s;
    for (const CNode* n : p.facilities)
        s.facilities.push_back({n->label, n->name, n->index, n->tourVisits, n->location,
                                n->viewPoint, n->symbolSize, n->shape, n->color, n->symbolRect});
    for (const auto& [label, node] : p.labelMap)
        s.labelMap[label] = node->index;
    s.distances = p.distances;
    for (const auto& tour : p.tours) {
        STourFields t;
        for (const CNode* n : tour->ToVector())
            t.order.push_back(n->index);
        t.closed = tour->closed;
        t.count = tour->facilityCount;
        t.color = tour->color;
        t.boundingRect = tour->boundingRect;
        s.tours.push_back(t);
    }
    s.tourDistance = p.currentRun.distance;
    s.tourFacilityCount = p.currentRun.tourFacilityCount;
    s.parameters = {p.sweepParameter, p.chainExchangeParameter, p.nearestNeighborStart,
                    p.savingsBase,    p.oneTreeParameter,       p.bandParameter};
    s.seed = p.GetSeed();
    s.norm = p.GetDistanceNorm();
    return s;
}

// Says where two pictures first differ.
std::string Difference(const SProjectPicture& a, const SProjectPicture& b) {
    // The sizes must be compared first, because the loop below indexes both lists with one
    // counter.
    if (a.facilities.size() != b.facilities.size())
        return "facility count " + std::to_string(a.facilities.size()) + " vs " +
               std::to_string(b.facilities.size());
    for (size_t i = 0; i < a.facilities.size(); ++i)
        if (!(a.facilities[i] == b.facilities[i]))
            return "facility " + std::to_string(i) + " (" + a.facilities[i].label + " vs " +
                   b.facilities[i].label + ")";
    if (a.labelMap != b.labelMap)
        return "label map";
    if (!(a.distances == b.distances))
        return "distances";
    if (a.tours != b.tours)
        return "tours";
    // Lengths are compared exactly, without a tolerance: undo has to bring back the stored number,
    // not one that is nearly equal.
    if (a.tourDistance != b.tourDistance || a.tourFacilityCount != b.tourFacilityCount)
        return "tour length or count";
    if (a.parameters != b.parameters || a.seed != b.seed || a.norm != b.norm)
        return "parameters";
    // An empty text means the pictures are equal, which is why the tests compare the result with
    // "".
    return {};
}

// The undo stack of a front end, over the journal.
struct SHistory {
    // Both callbacks capture this, so a history must stay at one address while its journal lives.
    // The fixture therefore holds it through a unique_ptr.
    explicit SHistory(CRovanDoc& project) : journal(project) {
        journal.onStepRecorded = [this](std::unique_ptr<CChangeStep> step) {
            // Recording after an undo drops the steps that could still be redone. With three steps
            // and one undone, done is 2: the third step is cut off, the new one takes its place
            // and done becomes 3.
            steps.resize(done);
            steps.push_back(std::move(step));
            ++done;
            ++recorded;
        };
        journal.onHistoryLost = [this] {
            // The list and the position have to be reset together, or the next Undo would index an
            // empty list.
            steps.clear();
            done = 0;
            ++lost;
        };
    }
    bool Undo() {
        // The zero test comes first so that done - 1 cannot wrap around. If the journal refuses,
        // done stays as it was and the same step can be tried again.
        if (done == 0 || !journal.Undo(*steps[done - 1]))
            return false;
        --done;
        return true;
    }
    bool Redo() {
        // The step at position done is the oldest undone one. When done equals the size there is
        // nothing left to redo.
        if (done == steps.size() || !journal.Redo(*steps[done]))
            return false;
        ++done;
        return true;
    }

    CChangeJournal journal;
    std::vector<std::unique_ptr<CChangeStep>> steps;
    // Steps below this position are applied and those from it onwards are undone, so it stays
    // between 0 and steps.size().
    size_t done = 0;
    // Grows with each recorded step and is not lowered by undo, so comparing it before and after
    // an action tells whether that action recorded anything.
    int recorded = 0;
    int lost = 0;
};

// The id must be in the command table, as the entry is dereferenced at once. A command that is
// disabled for the project is skipped without an error, so a call may change nothing.
void RunCommand(CRovanDoc& project, int id) {
    const SCommandInfo& entry = *FindCommand(id);
    if (IsCommandEnabled(entry, project))
        entry.run(project);
}

class ChangeJournal : public ::testing::Test {
protected:
    ChangeJournal() {
        // Questions are answered with yes, so that commands such as Delete Tour go ahead. The test
        // of refused changes switches this to no.
        t.host.defaultAnswer = true;
        // Spreads the facilities without random numbers: i = 1 gives 37 % 11 = 4 and the point
        // (120, 370), i = 2 gives 8 and (190, 690). The first eleven y values differ, and i = 11
        // returns to 50.
        for (int i = 0; i < 12; ++i)
            t.Add(50 + 70 * i, 50 + (i * 37 % 11) * 80);
        t.ComputeDistances();
        RunCommand(t.project, CommandId::kNearestNeighbor);
        // The history is attached only after the distances and the first tour exist, so each test
        // starts with a tour and an empty list of steps.
        history = std::make_unique<SHistory>(t.project);
    }
    // The history goes first, while the project its journal was built on still exists.
    ~ChangeJournal() override { history.reset(); }

    CNode* Facility(int i) { return t.project.facilities[static_cast<size_t>(i)]; }

    STestProject t;
    std::unique_ptr<SHistory> history;
};

TEST_F(ChangeJournal, RandomEditsAndUndosGiveBackEveryStateExactly) {
    CRovanDoc& p = t.project;
    SHistory& h = *history;
    // The seed fixes the engine's numbers, but the standard leaves open how the distribution maps
    // them and in which order several draws in one argument list run. Another toolchain may
    // therefore walk through other edits.
    std::mt19937 random(20261218);
    auto draw = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The pictures before and after each recorded step, in step order.
    std::vector<SProjectPicture> before, after;
    int undos = 0, redos = 0;
    std::map<std::string, int> kinds;

    for (int action = 0; action < 200; ++action) {
        const int n = p.GetFacilityCount();
        // Of the 19 values, 0 to 2 ask for an undo, 4 to 12 choose an edit, and 3 and 13 to 15 a
        // run. Values 16 to 18 ask for a redo. An undo or redo that is not possible falls through,
        // and these values then end as a run.
        const int kind = draw(0, 18);
        if (kind <= 2 && h.done > 0) {
            // The index is taken before the call because Undo lowers done.
            const size_t k = h.done - 1;
            ASSERT_TRUE(h.Undo());
            ASSERT_EQ(Difference(Picture(p), before[k]), "") << "undo of " << h.steps[k]->GetName();
            ++undos;
            continue;
        }
        // Apart from 16 to 18, any other value that gets this far still turns into a redo one time
        // in three, as long as something is undone.
        if ((kind >= 16 || draw(0, 2) == 0) && h.done < h.steps.size()) {
            const size_t k = h.done;
            ASSERT_TRUE(h.Redo());
            ASSERT_EQ(Difference(Picture(p), after[k]), "") << "redo of " << h.steps[k]->GetName();
            ++redos;
            continue;
        }
        const SProjectPicture was = Picture(p);
        const int recorded = h.recorded;
        std::string what;
        // An action may be refused with a CUserException. That is no failure here, but the checks
        // after it still apply: a refused action must have left the project unchanged or recorded
        // its change.
        try {
            // Adding is forced below three facilities. This also keeps draw(0, n - 1) valid in the
            // other branches, since an empty project would give the range 0 to -1.
            if (kind == 4 || n < 3) {
                what = "add";
                auto* node = new CNode(p, CLonLatPoint(draw(0, 1000), draw(0, 1000)),
                                       p.GetDefaultVertexSize(), draw(0, 4),
                                       CPRGB::FromPaletteIndex(draw(0, 34)),
                                       "A" + std::to_string(action), "");
                p.AddFacility(node, true);
            } else if (kind == 5) {
                what = "move";
                Facility(draw(0, n - 1))->SetLocation(p, draw(0, 1000), draw(0, 1000));
                // A move leaves its step open, so without this call nothing would be recorded and
                // the changed location would fail the check below.
                h.journal.CloseOpenStep();
            } else if (kind == 6) {
                // As the facility dialog does: the record first, the location last.
                what = "edit";
                CNode* node = Facility(draw(0, n - 1));
                const std::string label = "L" + std::to_string(action);
                // The old entry is erased while the node still carries the old label. After the
                // assignment the key would be lost and the map would keep a stale entry.
                p.labelMap.erase(node->label);
                node->label = label;
                p.labelMap[label] = node;
                node->name = "Name " + std::to_string(action);
                node->shape = draw(0, 4);
                node->color = CPRGB::FromPaletteIndex(draw(0, 34));
                node->SetSymbolSize(draw(1, 30));
                node->SetLocation(p, draw(0, 1000), draw(0, 1000));
                p.ComputeFacilityDistances(node);
                h.journal.CloseOpenStep();
            } else if (kind == 7) {
                what = "delete";
                p.DeleteFacility(Facility(draw(0, n - 1)));
            } else if (kind == 8) {
                what = "distance";
                p.StoreEditedDistance(draw(0, n - 1), draw(0, n - 1), draw(0, 5000));
            } else if (kind == 9) {
                what = "grid";
                // Two cells are written before the step is closed, so both belong to one step.
                // Dividing by 7 and 3 mostly gives fractions that a double cannot hold exactly,
                // which makes the exact comparison stricter.
                p.SetDistance(draw(0, n - 1), draw(0, n - 1), draw(0, 5000) / 7.0);
                p.SetDistance(draw(0, n - 1), draw(0, n - 1), draw(0, 5000) / 3.0);
                h.journal.CloseOpenStep();
            } else if (kind == 10) {
                what = "delete tour";
                if (p.HasTour())
                    p.OnDeleteTour();
            } else if (kind == 11) {
                // One time in five everything is deleted, otherwise one to four facilities are
                // added. One addition in four brings a new seed, and as the seed is part of the
                // picture, undo must restore it too.
                what = draw(0, 4) == 0 ? "delete all" : "random";
                if (what == "delete all")
                    p.OnDeleteAllFacilities();
                else
                    p.AddRandomFacilities(draw(1, 4),
                                          draw(0, 3) == 0 ? draw(0, 32767) : p.GetSeed());
            } else if (kind == 12) {
                what = "norm";
                // The second argument is 0.5, 1.0 or 1.5.
                p.ChangeDistanceNorm(draw(1, 3), draw(1, 3) / 2.0);
            } else {
                what = "run";
                const int runs[] = {CommandId::kNearestNeighbor,   CommandId::kSweep,
                                    CommandId::kFarthestInsertion, CommandId::kTwoExchange,
                                    CommandId::kConvexHull,        CommandId::kOneTree};
                // The range 0 to 5 must follow the length of the array above.
                RunCommand(p, runs[draw(0, 5)]);
            }
        } catch (const CUserException&) {
        }
        ++kinds[what];
        if (h.recorded == recorded) {
            // A change that no step holds could never be undone.
            ASSERT_EQ(Difference(Picture(p), was), "") << what << " changed the project unrecorded";
            continue;
        }
        // One action may record one step at most; an edit split into two would need two undos.
        ASSERT_EQ(h.recorded, recorded + 1) << what;
        // The step is already counted in done, so its own index is done - 1. If four of six steps
        // were applied, done is now 5: the lists are cut to 4 and the new pictures land at index
        // 4.
        before.resize(h.done - 1);
        after.resize(h.done - 1);
        before.push_back(was);
        after.push_back(Picture(p));
    }
    EXPECT_EQ(h.lost, 0);
    EXPECT_GT(undos, 20);
    EXPECT_GT(redos, 10);
    // There are eleven action names in the loop, so this holds only if each was drawn at least
    // once.
    EXPECT_GE(kinds.size(), 11u);

    // All the way back to the start and forward to the end.
    while (h.done > 0) {
        const size_t k = h.done - 1;
        ASSERT_TRUE(h.Undo());
        ASSERT_EQ(Difference(Picture(p), before[k]), "") << "undo of " << h.steps[k]->GetName();
    }
    // This also covers the steps that were still undone when the random walk ended.
    while (h.done < h.steps.size()) {
        const size_t k = h.done;
        ASSERT_TRUE(h.Redo());
        ASSERT_EQ(Difference(Picture(p), after[k]), "") << "redo of " << h.steps[k]->GetName();
    }
}

TEST_F(ChangeJournal, StepsAreNamedForTheMenu) {
    CRovanDoc& p = t.project;
    Facility(11)->SetLocation(p, 10, 10);
    history->journal.CloseOpenStep();
    p.StoreEditedDistance(0, 1, 5);
    p.DeleteFacility(Facility(3));
    RunCommand(p, CommandId::kNearestNeighbor);
    p.OnDeleteTour();
    p.AddRandomFacilities(2, p.GetSeed());
    p.OnDeleteAllFacilities();
    std::vector<std::string> names;
    for (const auto& step : history->steps)
        names.push_back(step->GetName());
    // The names show the facility numbers, one above the index: Facility(11) appears as 12 and
    // Facility(3) as 4.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Move Facility 12", "Edit Distance", "Delete Facility 4",
                                        "Nearest Neighbor", "Delete Tour", "Add Random Facilities",
                                        "Delete All Facilities"}));
}

TEST_F(ChangeJournal, RunThenUndoGivesBackTheToursFromBeforeIt) {
    CRovanDoc& p = t.project;
    const STourSnapshot nearest = TakeTourSnapshot(p);
    const size_t rows = p.algoStats.size();
    RunCommand(p, CommandId::kRandom);
    RunCommand(p, CommandId::kSweep);
    ASSERT_EQ(history->steps.size(), 2u);
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
    EXPECT_EQ(TakeTourSnapshot(p), nearest);
    // The statistics are a log of the runs: they stay.
    EXPECT_EQ(p.algoStats.size(), rows + 2);
}

TEST_F(ChangeJournal, ManualBuildIsOneStepFromTheToursBeforeIt) {
    CRovanDoc& p = t.project;
    const STourSnapshot nearest = TakeTourSnapshot(p);
    p.OnManualBuild();
    // The build starts with both report facilities on the first one. From then on A is the
    // facility just chosen and B the one before it.
    p.reportFields[0] = p.reportFacilityA = p.reportFacilityB = Facility(0);
    p.StartManualTour();
    for (int i : {5, 9}) {
        p.reportFacilityB = p.reportFacilityA;
        p.reportFacilityA = Facility(i);
        p.AppendManualFacility();
    }
    p.reportFacilityB = p.reportFacilityA;
    // Choosing the first facility again closes the tour. The pairs of B and A were 0 and 5, 5 and
    // 9, and now 9 and 0, which gives the order 0, 5, 9.
    p.reportFacilityA = Facility(0);
    p.FinishManualTour();
    ASSERT_EQ(history->steps.size(), 1u);
    EXPECT_EQ(history->steps[0]->GetName(), "Manual Build");
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 5, 9}));
    const STourSnapshot manual = TakeTourSnapshot(p);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(TakeTourSnapshot(p), nearest);
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(TakeTourSnapshot(p), manual);
}

TEST_F(ChangeJournal, RefusedMoveAndUnchangedRunRecordNothing) {
    CRovanDoc& p = t.project;
    EXPECT_THROW(Facility(0)->SetLocation(p, 5000, 5000), CUserException);
    // If the refused move had left a step open, closing it here would bring it into the count.
    history->journal.CloseOpenStep();
    p.OnEvaluate();
    t.host.defaultAnswer = false;
    p.OnDeleteTour();
    EXPECT_EQ(history->recorded, 0);
}

// Network distances without the route-planning service: the computation is refused before
// it touches the matrix, so the user's distances stay and no empty step reaches the menu.
TEST(ChangeJournalNetwork, RefusedNetworkComputationRecordsNothing) {
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), 1);
    t.Add(0, 0);
    t.Add(10000, 0);
    t.Add(0, 10000);
    t.project.distances.SetSize(3, 3);
    // The two directions get different values, so a matrix that was recomputed or made symmetric
    // would not pass as unchanged.
    t.project.SetDistance(0, 1, 7);
    t.project.SetDistance(1, 0, 9);
    t.project.SetDistanceNorm(kNormNetwork);
    const CDoubleMatrix before = t.project.distances;
    SHistory history(t.project);
    t.host.defaultAnswer = true;
    EXPECT_THROW(t.project.OnComputeDistances(), CUserException);
    history.journal.CloseOpenStep();
    EXPECT_EQ(history.recorded, 0);
    EXPECT_TRUE(t.project.distances == before);
}

// Evaluate measures the tour anew after a distance edit: it is a step of its own, so undoing
// the edit gives back the length the tour had over the old distances.
TEST_F(ChangeJournal, EvaluateAfterADistanceEditUndoesToTheLengthsBeforeIt) {
    CRovanDoc& p = t.project;
    const SProjectPicture beforeEdit = Picture(p);
    const std::vector<CNode*> order = p.GetCurrentTour()->ToVector();
    const int from = order[0]->index;
    const int to = order[1]->index;
    // The first leg of the tour grows by 100, so measuring the tour again must give a length 100
    // greater.
    p.StoreEditedDistance(from, to, p.distances[from][to] + 100);
    const SProjectPicture afterEdit = Picture(p);
    p.OnEvaluate();
    EXPECT_NEAR(p.currentRun.distance, beforeEdit.tourDistance + 100, 1e-6);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(Difference(Picture(p), afterEdit), "");
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(Difference(Picture(p), beforeEdit), "");
    ASSERT_TRUE(history->Redo());
    ASSERT_TRUE(history->Redo());
    EXPECT_NEAR(p.currentRun.distance, beforeEdit.tourDistance + 100, 1e-6);
}

TEST_F(ChangeJournal, DeletedFacilityComesBackAsTheSameObjectWithItsDistances) {
    CRovanDoc& p = t.project;
    p.StoreEditedDistance(2, 7, 1234);
    CNode* third = Facility(2);
    const SProjectPicture was = Picture(p);
    p.DeleteFacility(third);
    ASSERT_TRUE(history->Undo());
    // The pointers are compared, so an equal copy of the facility would not do.
    EXPECT_EQ(Facility(2), third);
    EXPECT_EQ(p.FindFacility(third->label), third);
    EXPECT_EQ(Difference(Picture(p), was), "");
    EXPECT_EQ(p.distances[2][7], 1234);
}

TEST_F(ChangeJournal, AddingToALargeProjectKeepsOnlyItsOwnLine) {
    // The matrix need not be kept whole for a step that changes one facility's line: a
    // random addition under a computing norm keeps nothing of it.
    CRovanDoc& p = t.project;
    p.AddRandomFacilities(300, p.GetSeed());
    const SProjectPicture was = Picture(p);
    p.AddRandomFacilities(5, p.GetSeed());
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(Difference(Picture(p), was), "");
    ASSERT_TRUE(history->Redo());
    // 12 from the fixture, 300 and 5 make 317.
    EXPECT_EQ(p.GetFacilityCount(), 317);
}

TEST_F(ChangeJournal, NoUndoWhileAStepIsOpen) {
    CRovanDoc& p = t.project;
    p.StoreEditedDistance(0, 1, 5);
    Facility(1)->SetLocation(p, 10, 10); // opens a step that is not closed yet
    // The distance edit is already a finished step, yet it cannot be undone while the move is
    // open.
    EXPECT_FALSE(history->Undo());
    history->journal.CloseOpenStep();
    EXPECT_TRUE(history->Undo());
    EXPECT_TRUE(history->Undo());
}

TEST_F(ChangeJournal, EmptyingTheProjectDropsTheHistory) {
    t.project.StoreEditedDistance(0, 1, 5);
    t.project.DeleteContents();
    EXPECT_EQ(history->lost, 1);
    EXPECT_TRUE(history->steps.empty());
}

TEST_F(ChangeJournal, FacilityRemovedBehindTheJournalDropsTheHistoryAndRecordingGoesOn) {
    CRovanDoc& p = t.project;
    p.StoreEditedDistance(0, 1, 5);
    {
        const CChangeStepScope step(p, "Behind");
        // The tours go first, so that none still refers to the facility deleted below.
        p.DeleteAllTours();
        CNode* last = p.facilities.back();
        p.facilities.pop_back();
        // The label is read from the node, so this has to come before the delete.
        p.labelMap.erase(last->label);
        delete last;
    }
    EXPECT_EQ(history->lost, 1);
    EXPECT_TRUE(history->steps.empty());
    const SProjectPicture was = Picture(p);
    p.StoreEditedDistance(0, 1, 7);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(Difference(Picture(p), was), "");
}

TEST(DoubleMatrix, InsertRowAndColumnUndoesDeleteRowAndColumn) {
    for (int k = 0; k < 4; ++k) {
        CDoubleMatrix d;
        d.SetSize(4, 4);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                d[i][j] = 10 * i + j + 1;
        CDoubleMatrix e = d;
        e.DeleteRowAndColumn(k);
        e.InsertRowAndColumn(k);
        // Inserting brings back the place but not the contents: the new row and column are zero.
        // For k = 1, the 24 at row 2, column 3 returns to its place while the 22 beside it becomes
        // 0.
        for (int x = 0; x < 4; ++x)
            d[k][x] = d[x][k] = 0;
        EXPECT_EQ(e, d) << "row and column " << k;
    }
}

} // namespace
