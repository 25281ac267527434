/*
 * Turns changes to a project into steps that can be undone and redone. The journal holds a picture
 * of the project as the last step left it; closing a step compares the project with the picture
 * and stores the differences. The distance matrix is too large for that, so hooks called before
 * each matrix change record it as it happens. Steps nest by depth, and a hook that finds none open
 * opens one. Finished steps go to onStepRecorded, and their owner hands them back to Undo and Redo
 * in order, since a step only fits the state next to it. When recording fails, the history is
 * given up.
 */
#include "model/ChangeJournal.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {
// Everything of a facility's record but its position and its mark (the facility list and
// the tours hold those).
bool SameRecord(const CNode& a, const CNode& b) {
    return a.label == b.label && a.name == b.name && a.location == b.location &&
           a.viewPoint == b.viewPoint && a.symbolSize == b.symbolSize && a.shape == b.shape &&
           a.color == b.color && a.symbolRect == b.symbolRect;
}

// Location, view point and symbol rectangle are left out, because a move changes them. Two equal
// records pass as well, so this is asked only of records already known to differ.
bool OnlyPlaceDiffers(const CNode& a, const CNode& b) {
    return a.label == b.label && a.name == b.name && a.symbolSize == b.symbolSize &&
           a.shape == b.shape && a.color == b.color;
}

void CopyRecord(CNode& target, const CNode& record) {
    // The record's index and mark date from when it was copied. Apply numbers the facilities from
    // the list and sets marks with the tours, so the target's own values must survive the
    // assignment.
    const int32_t index = target.index;
    const int32_t tourVisits = target.tourVisits;
    target = record;
    target.index = index;
    target.tourVisits = tourVisits;
}

std::unique_ptr<CTour> CopyTour(const CTour& tour) {
    auto copy = std::make_unique<CTour>(tour);
    // The copy rebuilds the rectangle from its facilities; the tour's own may be larger.
    copy->boundingRect = tour.boundingRect;
    return copy;
}

bool SameTour(const CTour& a, const CTour& b) {
    if (a.closed != b.closed || a.facilityCount != b.facilityCount || !(a.color == b.color) ||
        !(a.boundingRect == b.boundingRect))
        return false;
    // Facilities are compared by address and in order, so the same round trip begun at another
    // facility counts as a different tour.
    POSITION pa = a.GetHeadPosition();
    POSITION pb = b.GetHeadPosition();
    while (pa != nullptr && pb != nullptr) {
        if (CTour::GetAt(pa) != CTour::GetAt(pb))
            return false;
        pa = CTour::NextPosition(pa);
        pb = CTour::NextPosition(pb);
    }
    return pa == nullptr && pb == nullptr;
}

// The tours alone: the marks are compared with the facilities' records.
bool SameTours(const std::vector<std::unique_ptr<CTour>>& a, const SJournalTours& b) {
    if (a.size() != b.tours.size())
        return false;
    for (size_t t = 0; t < a.size(); ++t)
        if (!SameTour(*a[t], *b.tours[t]))
            return false;
    return true;
}

// Tells whether FillByNorm can compute a matrix of this norm again. For any other norm the matrix
// itself has to be kept in the step.
bool NormComputesAgain(int norm) {
    switch (norm) {
    case kNormRectilinear:
    case kNormEuclidean:
    case kNormChebyshev:
    case kNormGreatCircle:
        return true;
    default:
        return false;
    }
}

// Row k, then column k.
std::vector<double> ReadLine(const CDoubleMatrix& d, int k) {
    // The line holds 2n values. With n = 3 and k = 1, places 0 to 2 are d[1][0..2] and places 3 to
    // 5 are d[0..2][1], so the diagonal entry is there twice. Only the row count is asked for, so
    // the matrix must be square.
    const int n = d.GetRows();
    std::vector<double> line(static_cast<size_t>(2 * n));
    for (int x = 0; x < n; ++x) {
        line[static_cast<size_t>(x)] = d[k][x];
        line[static_cast<size_t>(n + x)] = d[x][k];
    }
    return line;
}

void WriteLine(CDoubleMatrix& d, int k, const std::vector<double>& line) {
    const int n = d.GetRows();
    // An empty line stands for zeros throughout, the short form FacilityDistancesChanging stores.
    if (line.empty()) {
        for (int x = 0; x < n; ++x)
            d[k][x] = d[x][k] = 0;
        return;
    }
    // Checked before the first write, so a line of the wrong length leaves the matrix as it was.
    if (line.size() != static_cast<size_t>(2 * n))
        throw CInvalidArgException("a journal line does not fit the matrix");
    for (int x = 0; x < n; ++x) {
        d[k][x] = line[static_cast<size_t>(x)];
        d[x][k] = line[static_cast<size_t>(n + x)];
    }
}

// The norm leaves the diagonal as it finds it: a matrix is the norm's own only with a
// diagonal of zeros.
bool ZeroDiagonal(const CDoubleMatrix& d, int count) {
    for (int i = 0; i < count && i < d.GetRows() && i < d.GetColumns(); ++i)
        if (d[i][i] != 0)
            return false;
    return true;
}

bool AllZero(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return v == 0; });
}
} // namespace

// ---------------------------------------------------------------- the step

CChangeStep::~CChangeStep() {
    // A step that left the facility list alone owns no facilities.
    if (!listChanged)
        return;
    // The facilities out of the project now: the removed ones while done, the added ones
    // while undone.
    const std::vector<CNode*>& in = done ? afterList : beforeList;
    // If a step took B out of the list A, B, then while it is done B is only in beforeList and is
    // deleted here. Once it is undone the project has B again, and nothing is deleted.
    const std::vector<CNode*>& out = done ? beforeList : afterList;
    const std::unordered_set<CNode*> inProject(in.begin(), in.end());
    for (CNode* node : out)
        if (inProject.count(node) == 0)
            delete node;
}

size_t CChangeStep::GetMemorySize() const {
    size_t bytes = sizeof(*this) + name.capacity();
    bytes += (beforeList.capacity() + afterList.capacity()) * sizeof(CNode*);
    bytes += records.capacity() * sizeof(SRecordChange);
    for (const auto& tours : {beforeTours, afterTours})
        if (tours) {
            // A tour state can be shared by neighbouring steps, one's afterTours being the next
            // one's beforeTours, so a sum over steps may count it twice.
            bytes += tours->marks.capacity() * sizeof(tours->marks.front());
            for (const auto& tour : tours->tours)
                bytes +=
                    sizeof(CTour) + static_cast<size_t>(tour->facilityCount) * sizeof(STourLink);
        }
    for (const auto& change : matrix) {
        bytes += sizeof(change) + change.entries.capacity() * sizeof(SEntryChange) +
                 (change.oldLine.capacity() + change.newLine.capacity()) * sizeof(double);
        if (change.kept)
            bytes += static_cast<size_t>(change.kept->GetRows()) *
                     static_cast<size_t>(change.kept->GetColumns()) * sizeof(double);
    }
    return bytes;
}

// ---------------------------------------------------------------- the journal

CChangeJournal::CChangeJournal(CRovanDoc& project) : project(project) {
    project.journal = this;
    Reset();
}

CChangeJournal::~CChangeJournal() {
    // A step left open is dropped; the facilities it kept go with it. Nobody is told: the
    // owner of the steps is going too.
    onHistoryLost = nullptr;
    if (depth > 0)
        LoseHistory();
    // Another journal may have registered with the project since; its registration is left alone.
    if (project.journal == this)
        project.journal = nullptr;
}

void CChangeJournal::Reset() {
    // A project just read does not say whether its matrix is the norm's: find out once.
    project.HasPlanarNormDistances();
    TakePicture();
}

void CChangeJournal::TakePicture() {
    // pictureRecords runs parallel to pictureList: record i is a copy of facility i as it is now.
    // RecordStep relies on the two having the same length and order.
    pictureList = project.facilities;
    pictureRecords.clear();
    pictureRecords.reserve(pictureList.size());
    for (const CNode* node : pictureList)
        pictureRecords.push_back(*node);
    pictureTours = ReadTours();
    pictureValues = ReadValues();
    pictureRows = project.distances.GetRows();
    pictureColumns = project.distances.GetColumns();
    pictureStale = false;
}

SJournalValues CChangeJournal::ReadValues() const {
    SJournalValues v;
    // Apply reads these back by position, 0 to 6, so the order here and the assignments there must
    // change together.
    v.parameters = {project.sweepParameter,       project.chainExchangeParameter,
                    project.nearestNeighborStart, project.savingsBase,
                    project.oneTreeParameter,     project.annealingParameter,
                    project.bandParameter};
    v.seed = project.GetSeed();
    v.symbolSize = project.facilitySizeParam.Get();
    v.norm = project.GetDistanceNorm();
    v.factor = project.GetDistanceFactor();
    v.tourDistance = project.currentRun.distance;
    v.tourFacilityCount = project.currentRun.tourFacilityCount;
    v.normValid = project.normDistances.valid;
    v.normKnown = project.normDistances.known;
    v.normNorm = project.normDistances.norm;
    v.normFactor = project.normDistances.factor;
    return v;
}

std::shared_ptr<const SJournalTours> CChangeJournal::ReadTours() const {
    auto state = std::make_shared<SJournalTours>();
    for (const auto& tour : project.tours)
        state->tours.push_back(CopyTour(*tour));
    // Only marks other than zero are stored; Apply sets every mark to zero before it puts these
    // back.
    for (CNode* node : project.facilities)
        if (node->tourVisits != 0)
            state->marks.emplace_back(node, node->tourVisits);
    return state;
}

void CChangeJournal::BeginStep(const std::string& name) {
    if (applying)
        return;
    if (depth > 0 && openedByItself && depth == 1) {
        // A command after a change that opened its own step: that step is the change's.
        CloseOpenStep();
    }
    // An inner step only raises the depth: its changes join the outermost step, whose name stands.
    if (depth++ > 0)
        return;
    // After a lost history the old picture no longer matches the project, and comparing with it
    // would record changes that belong to no step.
    if (pictureStale)
        TakePicture();
    step = std::make_unique<CChangeStep>();
    step->name = name;
    openedByItself = false;
    pendingMatrixChange = -1;
    // movedInStep covers the whole step, while movedSinceWhole starts again at each change of the
    // whole matrix. They decide whether the old and the new matrix may be left to the norm.
    movedInStep = movedSinceWhole = false;
    keptInStep.clear();
}

void CChangeJournal::EndStep() {
    // LoseHistory sets the depth to 0 even inside nested brackets; the EndStep calls still to come
    // then end here.
    if (applying || depth == 0)
        return;
    if (--depth > 0)
        return;
    openedByItself = false;
    // An exception from RecordStep stops here and costs the history instead. EndStep also runs in
    // the destructor of CChangeStepScope, where an escaping exception would end the program.
    try {
        RecordStep();
    } catch (...) {
        LoseHistory();
    }
}

void CChangeJournal::CloseOpenStep() {
    // A step opened by a command is left to that command's own EndStep.
    if (depth == 1 && openedByItself)
        EndStep();
}

void CChangeJournal::OpenStepByItself() {
    // Inside an open step the change simply joins it.
    if (depth > 0)
        return;
    // Named when it closes, after what it holds.
    BeginStep("");
    // Set after BeginStep, which clears the flag. The hook does not close this step: it stays open
    // and gathers further changes until CloseOpenStep, EndStep or the next BeginStep.
    openedByItself = true;
    if (onStepOpened)
        onStepOpened();
}

void CChangeJournal::LoseHistory() {
    // The facilities the open step kept are in no step now.
    const std::unordered_set<CNode*> inProject(project.facilities.begin(),
                                               project.facilities.end());
    // Only facilities kept by the open step are deleted here; those of finished steps belong to
    // the steps. One that is back in the project's list is spared.
    for (CNode* node : keptInStep)
        if (inProject.count(node) == 0)
            delete node;
    keptInStep.clear();
    step.reset();
    depth = 0;
    openedByItself = false;
    pendingMatrixChange = -1;
    // Makes the next BeginStep take a new picture. The owner is told last, when the journal's own
    // state is already reset.
    pictureStale = true;
    if (onHistoryLost)
        onHistoryLost();
}

// ---------------------------------------------------------------- what the project tells

void CChangeJournal::FacilityMoving(const CNode& /*facility*/) {
    if (applying)
        return;
    OpenStepByItself();
    // After a move, the norm over the step's last positions need not give a matrix that was
    // computed earlier in the step, so it may not stand in for keeping that matrix.
    movedInStep = movedSinceWhole = true;
}

CChangeStep::SMatrixChange& CChangeJournal::AddMatrixChange(CChangeStep::EMatrixKind kind) {
    step->matrix.emplace_back();
    step->matrix.back().kind = kind;
    return step->matrix.back();
}

// A matrix that grew since the journal last looked (a facility added, the matrix sized
// for the facilities) is one change of its own; one that shrank unseen cannot be followed.
void CChangeJournal::NoteMatrixSize() {
    const CDoubleMatrix& d = project.distances;
    if (d.GetRows() == pictureRows && d.GetColumns() == pictureColumns)
        return;
    // The exception is caught in RecordMatrixChange or EndStep, which give up the history.
    if (d.GetRows() < pictureRows || d.GetColumns() < pictureColumns)
        throw CInvalidArgException("the distance matrix shrank without the journal");
    auto& change = AddMatrixChange(CChangeStep::EMatrixKind::kGrow);
    change.oldRows = pictureRows;
    change.oldColumns = pictureColumns;
    // The picture's size moves along with the record, so the same growth is not noted twice.
    // Adding one facility to ten gives a change from 10 to 11 rows.
    change.newRows = pictureRows = d.GetRows();
    change.newColumns = pictureColumns = d.GetColumns();
}

// The hooks run before the matrix changes, so the new values are unknown at that moment. They are
// read here, at the next matrix hook or when the step closes, before a later change can overwrite
// them.
void CChangeJournal::FinishPendingMatrixChange() {
    if (pendingMatrixChange < 0)
        return;
    auto& change = step->matrix[static_cast<size_t>(pendingMatrixChange)];
    pendingMatrixChange = -1;
    const CDoubleMatrix& d = project.distances;
    switch (change.kind) {
    case CChangeStep::EMatrixKind::kEntries: {
        // Only the last entry can be waiting: each earlier one was finished when the hook for the
        // following change ran.
        auto& entry = change.entries.back();
        entry.newValue = d[entry.i][entry.j];
        break;
    }
    case CChangeStep::EMatrixKind::kLine:
        change.newLine = ReadLine(d, change.i);
        break;
    // Without the norm, the new matrix is not copied at all: it stays in the project, and undoing
    // the step moves it into the change.
    case CChangeStep::EMatrixKind::kWhole: {
        // At the step's end the facilities are the step's last ones: a matrix the norm
        // computed over them needs no keeping while the step is undone.
        const auto& norm = project.normDistances;
        const int n = project.GetFacilityCount();
        // EndStep has brought the depth to 0 before the step's last call of this method. Called
        // from a hook, the depth is at least 1, and later changes could still part the matrix from
        // the norm.
        if (depth == 0 && norm.valid && norm.known && NormComputesAgain(norm.norm) &&
            !movedSinceWhole && d.GetRows() == n && d.GetColumns() == n && ZeroDiagonal(d, n)) {
            change.newByNorm = true;
            change.newNorm = {n, n, norm.norm, norm.factor};
        }
        break;
    }
    default:
        break;
    }
}

// What every hook of the matrix does around its own record: nothing while a step is being
// applied, a step of its own when no command opened one, the pending change finished and
// the size noted first, and the history given up when recording fails (out of memory).
template <class FRecord> void CChangeJournal::RecordMatrixChange(FRecord&& record) {
    if (applying)
        return;
    OpenStepByItself();
    try {
        FinishPendingMatrixChange();
        NoteMatrixSize();
        record();
    } catch (...) {
        LoseHistory();
    }
}

void CChangeJournal::DistanceChanging(int i, int j) {
    RecordMatrixChange([&] {
        // Entry changes in a row share one record. Any other kind of change in between starts a
        // new one, so the order of the changes is kept.
        if (step->matrix.empty() || step->matrix.back().kind != CChangeStep::EMatrixKind::kEntries)
            AddMatrixChange(CChangeStep::EMatrixKind::kEntries);
        // The old value is read now, before the caller writes; FinishPendingMatrixChange fills in
        // the new one.
        step->matrix.back().entries.push_back({i, j, project.distances[i][j], 0});
        pendingMatrixChange = static_cast<int>(step->matrix.size()) - 1;
    });
}

void CChangeJournal::FacilityDistancesChanging(int k) {
    RecordMatrixChange([&] {
        auto& change = AddMatrixChange(CChangeStep::EMatrixKind::kLine);
        change.i = k;
        change.oldLine = ReadLine(project.distances, k);
        // A new facility's line is all zeros: nothing to keep.
        if (AllZero(change.oldLine))
            change.oldLine.clear();
        pendingMatrixChange = static_cast<int>(step->matrix.size()) - 1;
    });
}

void CChangeJournal::AllDistancesChanging() {
    RecordMatrixChange([&] {
        // The old matrix need not be kept when the norm gave it over the facilities the
        // step started with and nothing but their matrix's growth happened since.
        const bool onlyGrown =
            std::all_of(step->matrix.begin(), step->matrix.end(),
                        [](const auto& c) { return c.kind == CChangeStep::EMatrixKind::kGrow; });
        const auto& facilities = project.facilities;
        // The facilities of the picture must still come first and in the same order; new ones may
        // only follow them.
        const bool sameStart =
            facilities.size() >= pictureList.size() &&
            std::equal(pictureList.begin(), pictureList.end(), facilities.begin());
        const SJournalValues& start = pictureValues;
        const int rows = project.distances.GetRows();
        auto& change = AddMatrixChange(CChangeStep::EMatrixKind::kWhole);
        // The limit of 2 already counts the change just added, which leaves room for one growth
        // before it.
        if (start.normValid && start.normKnown && NormComputesAgain(start.normNorm) && onlyGrown &&
            sameStart && !movedInStep && step->matrix.size() <= 2 && // at most the growth before it
            project.distances.GetColumns() == rows && ZeroDiagonal(project.distances, rows)) {
            change.oldByNorm = true;
            // With 10 facilities at the start and a matrix since grown to 11 rows, this stores
            // count 10 and rows 11. Undoing computes the 10 by 10 part, enlarges it to 11, and the
            // growth's own undo then cuts it back to 10.
            change.oldNorm = {static_cast<int>(pictureList.size()), rows, start.normNorm,
                              start.normFactor};
        } else {
            change.kept = std::make_unique<CDoubleMatrix>(project.distances);
        }
        pendingMatrixChange = static_cast<int>(step->matrix.size()) - 1;
        movedSinceWhole = false;
    });
}

void CChangeJournal::DistancesDiscarding() {
    RecordMatrixChange([&] {
        auto& change = AddMatrixChange(CChangeStep::EMatrixKind::kWhole);
        // Taken over, not copied: the project's matrix is emptied anyway.
        change.kept = std::make_unique<CDoubleMatrix>(std::move(project.distances));
        // A matrix that was moved from need not be empty by itself, so an empty one is assigned.
        project.distances = CDoubleMatrix();
        // The new state is already known, so nothing is left pending: redoing fills a matrix for 0
        // facilities, which is the empty one. The picture's size follows at once, or
        // NoteMatrixSize would take the discarding for an unseen shrinking and throw.
        change.newByNorm = true;
        change.newNorm = {0, 0, 0, 0};
        pictureRows = pictureColumns = 0;
    });
}

void CChangeJournal::FacilityRemoving(int k) {
    RecordMatrixChange([&] {
        auto& change = AddMatrixChange(CChangeStep::EMatrixKind::kLineDeleted);
        change.i = k;
        change.oldLine = ReadLine(project.distances, k);
        // The matrix loses its row and column after this hook, so the picture is reduced ahead of
        // it. The removal has to follow before another matrix hook runs or the step closes, as
        // both compare the sizes.
        --pictureRows;
        --pictureColumns;
    });
}

bool CChangeJournal::KeepFacility(CNode* facility) {
    // False leaves the facility with the caller. After true the journal holds it, and the caller
    // must not delete it: the step may need it for an undo.
    if (applying || depth == 0)
        return false;
    keptInStep.push_back(facility);
    return true;
}

void CChangeJournal::ProjectEmptying() {
    if (applying)
        return;
    // Emptying the project is not recorded as a step that could be undone.
    LoseHistory();
}

// ---------------------------------------------------------------- closing a step

std::string CChangeJournal::NameFromContents(const CChangeStep& s) const {
    // Matrix changes do not matter for this name: a facility that moved and had its distances
    // computed again is still a single move.
    if (!s.listChanged && s.records.size() == 1) {
        const auto& change = s.records.front();
        const char* what =
            OnlyPlaceDiffers(change.before, change.after) ? "Move Facility " : "Edit Facility ";
        // The label from before the change is used, so a renamed facility appears under its old
        // label.
        return what + change.before.label;
    }
    if (!s.listChanged && s.records.empty() && !s.matrix.empty())
        return "Edit Distances";
    return "Edit";
}

void CChangeJournal::RecordStep() {
    FinishPendingMatrixChange();
    NoteMatrixSize();
    std::unique_ptr<CChangeStep> s = std::move(step);
    const std::vector<CNode*>& facilities = project.facilities;

    // The comparison is by address and order, so a mere reordering counts as a changed list too.
    s->listChanged = facilities != pictureList;
    if (s->listChanged) {
        s->beforeList = pictureList;
        s->afterList = facilities;
    }
    // Records that changed, of the facilities that stayed; and whether a mark changed (a
    // new facility has none, a removed one had none).
    bool marksChanged = false;
    if (!s->listChanged) {
        // With the list unchanged, facility i and record i of the picture belong together, and no
        // lookup is needed.
        for (size_t i = 0; i < facilities.size(); ++i) {
            if (!SameRecord(*facilities[i], pictureRecords[i]))
                s->records.push_back({facilities[i], pictureRecords[i], *facilities[i]});
            marksChanged =
                marksChanged || facilities[i]->tourVisits != pictureRecords[i].tourVisits;
        }
    } else {
        // With a changed list the positions may have shifted, so the records are found by the
        // facility's address.
        std::unordered_map<const CNode*, size_t> before;
        for (size_t i = 0; i < pictureList.size(); ++i)
            before.emplace(pictureList[i], i);
        for (CNode* node : facilities) {
            const auto found = before.find(node);
            if (found == before.end()) {
                marksChanged = marksChanged || node->tourVisits != 0;
                continue;
            }
            const CNode& record = pictureRecords[found->second];
            if (!SameRecord(*node, record))
                s->records.push_back({node, record, *node});
            marksChanged = marksChanged || node->tourVisits != record.tourVisits;
            // What is left in the map after the loop are the removed facilities; one that had a
            // mark was on a tour, so the tours must be stored.
            before.erase(found);
        }
        for (const auto& [node, i] : before)
            marksChanged = marksChanged || pictureRecords[i].tourVisits != 0;
    }
    bool lost = false;
    if (s->listChanged || !keptInStep.empty()) {
        // Every facility the step removed must be one the journal kept.
        const std::unordered_set<CNode*> kept(keptInStep.begin(), keptInStep.end());
        const std::unordered_set<CNode*> now(facilities.begin(), facilities.end());
        if (s->listChanged)
            for (CNode* node : s->beforeList)
                if (now.count(node) == 0 && kept.count(node) == 0)
                    lost = true;
        if (lost) {
            // A facility went without the journal: the step cannot bring it back. The step
            // owns nothing then; the kept facilities out of the project go.
            s->listChanged = false;
            s.reset();
            LoseHistory();
            return;
        }
        // Facilities added and removed again within the step are in no state of it.
        const std::unordered_set<CNode*> before(pictureList.begin(), pictureList.end());
        for (CNode* node : keptInStep)
            if (before.count(node) == 0 && now.count(node) == 0)
                delete node;
        // From here on the step answers for the removed facilities, through its lists and its
        // destructor.
        keptInStep.clear();
    }

    // The tours are copied only when they changed.
    if (marksChanged || !SameTours(project.tours, *pictureTours)) {
        // The state before is the picture's own object, shared and not copied; the state after
        // becomes the picture for the next step.
        s->beforeTours = pictureTours;
        s->afterTours = ReadTours();
        pictureTours = s->afterTours;
    }
    const SJournalValues values = ReadValues();
    if (!(values == pictureValues)) {
        s->valuesChanged = true;
        s->beforeValues = pictureValues;
        s->afterValues = values;
    }

    // The picture follows.
    if (s->listChanged) {
        pictureList = facilities;
        pictureRecords.clear();
        pictureRecords.reserve(facilities.size());
        for (const CNode* node : facilities)
            pictureRecords.push_back(*node);
    } else {
        // Only records that differ are copied again, so a small edit does not copy every facility.
        for (size_t i = 0; i < facilities.size(); ++i)
            if (!SameRecord(*facilities[i], pictureRecords[i]) ||
                facilities[i]->tourVisits != pictureRecords[i].tourVisits)
                pictureRecords[i] = *facilities[i];
    }
    pictureValues = values;
    pictureRows = project.distances.GetRows();
    pictureColumns = project.distances.GetColumns();

    // A step that changed nothing is dropped without reaching the owner, so it leaves no empty
    // entry in the history.
    const bool changed = s->listChanged || !s->records.empty() || s->afterTours ||
                         s->valuesChanged || !s->matrix.empty();
    if (!changed)
        return;
    if (s->name.empty())
        s->name = NameFromContents(*s);
    // Set before the step is handed over, because its destructor decides by this flag which
    // facilities to delete. With no onStepRecorded the step ends here, and the facilities it
    // removed are deleted with it.
    s->done = true;
    if (onStepRecorded)
        onStepRecorded(std::move(s));
}

// ---------------------------------------------------------------- undo and redo

bool CChangeJournal::Undo(CChangeStep& s) {
    // Refused while a step is open or when this one is already undone; the project is then
    // untouched.
    if (depth > 0 || !s.done)
        return false;
    Apply(s, false);
    return true;
}

bool CChangeJournal::Redo(CChangeStep& s) {
    // The counterpart of the test in Undo: only a step that is undone, with no other step open,
    // can be done again.
    if (depth > 0 || s.done)
        return false;
    Apply(s, true);
    return true;
}

void CChangeJournal::FillByNorm(const SJournalRecompute& recompute) {
    CDoubleMatrix& d = project.distances;
    // The norm does not write the diagonal, so the old matrix is dropped first to keep its
    // diagonal from carrying over.
    d.SetSize(0, 0);
    project.FillNormDistances(d, recompute.count, recompute.norm, recompute.factor);
    if (recompute.rows != recompute.count)
        d.SetSize(recompute.rows, recompute.rows);
}

void CChangeJournal::ApplyMatrixChange(CChangeStep::SMatrixChange& change, bool forward) {
    CDoubleMatrix& d = project.distances;
    using EKind = CChangeStep::EMatrixKind;
    switch (change.kind) {
    case EKind::kEntries:
        if (forward) {
            for (const auto& entry : change.entries)
                d[entry.i][entry.j] = entry.newValue;
        } else {
            // Backwards, because an entry may be listed twice. For 1 to 5 and then 5 to 7, this
            // writes 5 and then 1; in forward order the entry would end at 5.
            for (auto it = change.entries.rbegin(); it != change.entries.rend(); ++it)
                d[it->i][it->j] = it->oldValue;
        }
        break;
    case EKind::kLine:
        WriteLine(d, change.i, forward ? change.newLine : change.oldLine);
        break;
    case EKind::kGrow:
        if (forward)
            d.SetSize(change.newRows, change.newColumns);
        else
            d.SetSize(change.oldRows, change.oldColumns);
        break;
    case EKind::kLineDeleted:
        if (forward) {
            d.DeleteRowAndColumn(change.i);
        } else {
            // Inserting restores the size and the place of the line; its values then come from the
            // stored line, which has the length of the enlarged matrix.
            d.InsertRowAndColumn(change.i);
            WriteLine(d, change.i, change.oldLine);
        }
        break;
    case EKind::kWhole: {
        // The matrix leaving the project is kept unless the norm gives it back; the one
        // coming in is the kept one unless the norm gives it.
        const bool leavingByNorm = forward ? change.oldByNorm : change.newByNorm;
        const bool comingByNorm = forward ? change.newByNorm : change.oldByNorm;
        std::unique_ptr<CDoubleMatrix> coming;
        // The change has one slot for whichever matrix is out of the project, so the incoming one
        // is taken out before the outgoing one goes in.
        if (!comingByNorm)
            coming = std::move(change.kept);
        if (!leavingByNorm)
            change.kept = std::make_unique<CDoubleMatrix>(std::move(d));
        d = CDoubleMatrix();
        if (comingByNorm)
            FillByNorm(forward ? change.newNorm : change.oldNorm);
        else
            d = std::move(*coming);
        break;
    }
    }
}

void CChangeJournal::Apply(CChangeStep& s, bool forward) {
    // Clears the flag on every way out, exceptions included. While it is set, the hooks return at
    // once, so the project's methods called below record nothing.
    struct SApplying {
        bool& flag;
        ~SApplying() { flag = false; }
    } applyingGuard{applying};
    applying = true;

    std::vector<CNode*>& facilities = project.facilities;
    if (s.listChanged) {
        const std::vector<CNode*>& list = forward ? s.afterList : s.beforeList;
        const std::unordered_set<CNode*> staying(list.begin(), list.end());
        // The facilities going out are forgotten by the project but not deleted: they remain in
        // the step's lists, and the step owns them once its done flag changes.
        for (CNode* node : facilities)
            if (staying.count(node) == 0)
                project.ForgetFacility(node);
        facilities = list;
    }
    for (size_t i = 0; i < facilities.size(); ++i)
        facilities[i]->index = static_cast<int32_t>(i);
    // List and records come before the matrix, because FillByNorm computes from the project's
    // facilities and needs the positions of the state being restored.
    for (const auto& change : s.records)
        CopyRecord(*change.node, forward ? change.after : change.before);

    if (forward) {
        for (auto& change : s.matrix)
            ApplyMatrixChange(change, true);
    } else {
        // Each matrix change fits only the size and content left by the one before it, so undoing
        // starts with the last.
        for (auto it = s.matrix.rbegin(); it != s.matrix.rend(); ++it)
            ApplyMatrixChange(*it, false);
    }

    if (const auto& tours = forward ? s.afterTours : s.beforeTours) {
        project.tours.clear();
        // Copied again, since the stored state may be shared with another step and must not change
        // with the project's tours.
        for (const auto& tour : tours->tours)
            project.tours.push_back(CopyTour(*tour));
        for (CNode* node : facilities)
            node->tourVisits = 0;
        for (const auto& [node, visits] : tours->marks)
            node->tourVisits = visits;
    }
    if (s.valuesChanged) {
        const SJournalValues& v = forward ? s.afterValues : s.beforeValues;
        project.sweepParameter = v.parameters[0];
        project.chainExchangeParameter = v.parameters[1];
        project.nearestNeighborStart = v.parameters[2];
        project.savingsBase = v.parameters[3];
        project.oneTreeParameter = v.parameters[4];
        project.annealingParameter = v.parameters[5];
        project.bandParameter = v.parameters[6];
        project.seedParam.Set(static_cast<long>(v.seed));
        project.facilitySizeParam.Set(v.symbolSize);
        project.SetDistanceNorm(v.norm);
        project.SetDistanceFactor(v.factor);
        project.currentRun.distance = v.tourDistance;
        project.currentRun.tourFacilityCount = v.tourFacilityCount;
        // Assigned after the norm and the factor, so that whatever their setters do to this state,
        // the recorded one stands.
        project.normDistances = {v.normValid, v.normKnown, v.normNorm, v.normFactor};
    }
    // Rebuilt from the list, since the step may have renamed, added or removed facilities. If two
    // share a label, the later one is found.
    project.labelMap.clear();
    for (CNode* node : facilities)
        project.labelMap[node->label] = node;
    // This also changes which facilities the step's destructor would delete.
    s.done = forward;
    // The next step is compared with the state just restored, not with the one before the undo or
    // redo.
    TakePicture();
    project.SetModifiedFlag();
    project.UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    project.UpdateAllViews(nullptr, EViewHint::kNotes);
}

// ---------------------------------------------------------------- the bracket

CChangeStepScope::CChangeStepScope(CRovanDoc& project, const std::string& name)
    : journal(project.GetChangeJournal()) {
    // A project without a journal makes the bracket do nothing. The pointer is held until the
    // bracket ends, so the journal must live at least that long.
    if (journal != nullptr)
        journal->BeginStep(name);
}

CChangeStepScope::~CChangeStepScope() {
    // This runs when the command leaves by an exception too, so whatever it had changed by then
    // still becomes a step that can be undone.
    if (journal != nullptr)
        journal->EndStep();
}
