// CChangeJournal: records the project's changes as steps that can be undone and redone.
//
// The project tells an attached journal before it changes: a step is opened by a command
// (CChangeStepScope, nested brackets join the outermost one) or, for a change that comes
// without one (a facility moved by the mouse, a distance set in a grid), by the change
// itself; such a step stays open until CloseOpenStep. When a step closes, the journal
// compares the project with its picture of the project after the previous step and keeps
// only what differs: the facilities added or removed (their objects, which the step then
// owns while they are out of the project), the changed facility records, the tours and
// marks when they changed, a few values (algorithm parameters, seed, symbol size, norm,
// factor, the current tour's length and count), and the distance changes in the order they
// happened: single entries, one facility's row and column, a grown matrix, a deleted row and
// column, or the whole matrix (kept once, or not at all when the norm computes it again).
// The statistics rows are a log of the runs and are never taken back.
//
// Without a journal the project records nothing. The journal keeps no history itself: each
// closed step is handed to onStepRecorded, whose owner (an undo stack) keeps it and later
// asks Undo or Redo of it, newest first.
#pragma once

#include "model/Node.h"
#include "model/Tour.h"
#include "model/baselib/DoubleMatrix.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CRovanDoc;

// The values of the project that a step brings back besides facilities, tours and distances.
struct SJournalValues {
    std::array<int32_t, 7> parameters{};
    uint32_t seed = 0;
    long symbolSize = 0;
    int norm = 0;
    double factor = 0;
    double tourDistance = 0;
    int32_t tourFacilityCount = 0;
    bool normValid = false;
    bool normKnown = false;
    int normNorm = 0;
    double normFactor = 0;
    bool operator==(const SJournalValues&) const = default;
};

// The tours and the marks of the facilities on them (every other facility has none).
struct SJournalTours {
    std::vector<std::unique_ptr<CTour>> tours;
    std::vector<std::pair<CNode*, int32_t>> marks;
};

// A whole matrix that the norm gives again: computed over the first count facilities,
// then grown with zeros to rows x rows.
struct SJournalRecompute {
    int count = 0;
    int rows = 0;
    int norm = 0;
    double factor = 0;
};

class CChangeStep {
public:
    CChangeStep() = default;
    CChangeStep(const CChangeStep&) = delete;
    CChangeStep& operator=(const CChangeStep&) = delete;
    // Deletes the facilities that are out of the project in the step's present state.
    ~CChangeStep();

    const std::string& GetName() const { return name; }
    bool IsDone() const { return done; }
    // About how many bytes the step keeps (its tours counted whole, though a step shares them
    // with the steps beside it).
    size_t GetMemorySize() const;

private:
    friend class CChangeJournal;

    struct SRecordChange {
        CNode* node = nullptr;
        CNode before;
        CNode after;
    };
    enum class EMatrixKind { kEntries, kLine, kGrow, kLineDeleted, kWhole };
    struct SEntryChange {
        int i = 0;
        int j = 0;
        double oldValue = 0;
        double newValue = 0;
    };
    struct SMatrixChange {
        EMatrixKind kind = EMatrixKind::kEntries;
        // kEntries: single entries in the order they were set (a grid's edits one after
        // the other stay one change).
        std::vector<SEntryChange> entries;
        // kLine and kLineDeleted: the facility.
        int i = 0;
        // kLine and kLineDeleted: row k then column k (n values each); empty old values
        // of a line mean zeros.
        std::vector<double> oldLine;
        std::vector<double> newLine;
        // kGrow: the sizes before and after.
        int oldRows = 0, oldColumns = 0, newRows = 0, newColumns = 0;
        // kWhole: the matrix not in the project (the old one while done, the new one while
        // undone), unless the norm gives it back.
        std::unique_ptr<CDoubleMatrix> kept;
        bool oldByNorm = false;
        bool newByNorm = false;
        SJournalRecompute oldNorm;
        SJournalRecompute newNorm;
    };

    std::string name;
    bool done = true;
    bool listChanged = false;
    std::vector<CNode*> beforeList;
    std::vector<CNode*> afterList;
    std::vector<SRecordChange> records;
    std::shared_ptr<const SJournalTours> beforeTours;
    std::shared_ptr<const SJournalTours> afterTours;
    bool valuesChanged = false;
    SJournalValues beforeValues;
    SJournalValues afterValues;
    std::vector<SMatrixChange> matrix;
};

class CChangeJournal {
public:
    // Attaches itself to the project and takes the project as it is as the start.
    explicit CChangeJournal(CRovanDoc& project);
    ~CChangeJournal();
    CChangeJournal(const CChangeJournal&) = delete;
    CChangeJournal& operator=(const CChangeJournal&) = delete;

    // A closed step that changed something.
    std::function<void(std::unique_ptr<CChangeStep>)> onStepRecorded;
    // A change opened a step by itself; its owner closes it soon (CloseOpenStep).
    std::function<void()> onStepOpened;
    // The project changed in a way no step holds (emptied, read anew): the steps recorded so
    // far no longer fit it and must be dropped.
    std::function<void()> onHistoryLost;

    void BeginStep(const std::string& name);
    void EndStep();
    // Ends a step that a change opened by itself.
    void CloseOpenStep();
    bool IsInStep() const { return depth > 0; }
    // Takes the project as it is now as the start of the history.
    void Reset();

    // Bring the project back to the state before the step, or again to the state after it.
    // Refused (false) while a step is open.
    bool Undo(CChangeStep& step);
    bool Redo(CChangeStep& step);

    // --- what the project tells before it changes
    void FacilityMoving(const CNode& facility);
    void DistanceChanging(int i, int j);
    // Facility k's row and column are about to be computed (the matrix has its new size).
    void FacilityDistancesChanging(int k);
    // The whole matrix is about to be computed (it has its new size).
    void AllDistancesChanging();
    // The whole matrix is about to be emptied: the journal takes it (the project's is left
    // empty).
    void DistancesDiscarding();
    // Facility k's row and column are about to be deleted.
    void FacilityRemoving(int k);
    // A facility that the project removes: true when the journal keeps it (the project must
    // not delete it then).
    bool KeepFacility(CNode* facility);
    // The project is about to be emptied as a whole (closed, read anew).
    void ProjectEmptying();

private:
    void OpenStepByItself();
    template <class FRecord> void RecordMatrixChange(FRecord&& record);
    void FinishPendingMatrixChange();
    void NoteMatrixSize();
    CChangeStep::SMatrixChange& AddMatrixChange(CChangeStep::EMatrixKind kind);
    void RecordStep();
    void LoseHistory();
    void TakePicture();
    SJournalValues ReadValues() const;
    std::shared_ptr<const SJournalTours> ReadTours() const;
    std::string NameFromContents(const CChangeStep& step) const;
    void Apply(CChangeStep& step, bool forward);
    void ApplyMatrixChange(CChangeStep::SMatrixChange& change, bool forward);
    void FillByNorm(const SJournalRecompute& recompute);

    CRovanDoc& project;
    int depth = 0;
    bool openedByItself = false;
    bool applying = false;
    bool pictureStale = false;
    std::unique_ptr<CChangeStep> step;
    int pendingMatrixChange = -1;
    bool movedInStep = false;
    bool movedSinceWhole = false;
    std::vector<CNode*> keptInStep;
    // The project after the last step (or at the start).
    std::vector<CNode*> pictureList;
    std::vector<CNode> pictureRecords;
    std::shared_ptr<const SJournalTours> pictureTours;
    SJournalValues pictureValues;
    int pictureRows = 0;
    int pictureColumns = 0;
};

// Brackets one command's changes as one step named name (nested brackets join the
// outermost). Does nothing when the project has no journal.
class CChangeStepScope {
public:
    CChangeStepScope(CRovanDoc& project, const std::string& name);
    ~CChangeStepScope();
    CChangeStepScope(const CChangeStepScope&) = delete;
    CChangeStepScope& operator=(const CChangeStepScope&) = delete;

private:
    CChangeJournal* journal;
};
