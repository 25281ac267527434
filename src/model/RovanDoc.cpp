/*
 * Keeps the project's facilities, label map, distance matrix and tours in step while they are
 * added, removed, saved and restored. A facility's index is its position in the list and also its
 * row and column in the matrix, so a deletion has to cut and renumber them together. An attached
 * journal hears of deletions, moves and distance edits before they happen, and it may take over a
 * removed facility instead of letting it be deleted. Tour marks sit on the facilities and not in
 * the tour list, which is why saving and restoring handle the two as a pair.
 */
#include "model/RovanDoc.h"

#include "framework/Exceptions.h"
#include "model/ChangeJournal.h"
#include "model/AlgorithmParameters.h"
#include "model/RoutePlanner.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Random.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

CRovanDoc::CRovanDoc() { CRovanDoc::Clear(); }

CRovanDoc::CRovanDoc(COrvWinApp& host) : CRovanDoc() {
    SetHost(host);
}

CRovanDoc::~CRovanDoc() {
    // The facilities are held by raw pointers, so they have to be deleted here; the vector's own
    // destructor would free none of them.
    CRovanDoc::DeleteContents();
    // The host must not be left pointing at a destroyed project. If it already has another
    // document, that one stays.
    if (COrvWinApp& app = Host(); app.GetDocument() == this)
        app.SetDocument(nullptr);
}

IRoutePlanner& CRovanDoc::GetRoutePlanner() const {
    if (IRoutePlanner* planner = Host().GetRoutePlanner())
        return *planner;
    return GetUnavailableRoutePlanner();
}

void CRovanDoc::Clear() {
    // The base resets the planar projection, the Euclidean norm and the factor 1.
    COrvDocument::Clear();
    distanceFileName.clear();
    ResetAlgorithmParameters();
    isBuildingManually = false;
    toursBeforeManualBuild = {};
    distances.SetSize(0, 0);
    // Comes after the base reset and the emptied matrix: a matrix without entries agrees with
    // whatever norm and factor are now set.
    NoteNormDistances();
    algoStats.clear();
    currentRun.tourFacilityCount = 0;
    reportFacilityA = reportFacilityB = nullptr;
    reportFields.fill(nullptr);
}

void CRovanDoc::DeleteContents() {
    // Nothing of an emptied project can be undone.
    if (journal != nullptr)
        journal->ProjectEmptying();
    // The tours go first, because DeleteAllTours writes to the visit counts of the facilities,
    // which must still exist.
    DeleteAllTours();
    DeleteAllFacilities();
    // Clear empties the distance matrix and the statistics table.
    Clear();
}

void CRovanDoc::ResetAlgorithmParameters() {
    ResetAlgorithmParameterValues(*this);
}

void CRovanDoc::InitializeParameters(bool newProject) {
    const bool importing = Host().IsImporting();
    if (newProject) {
        docDataVersion = kDocDataVersion;
        InitializeBaseParameters();
    }
    // When the project is neither new nor imported, the limits, sizes and algorithm parameters
    // stay as they are, and only the seed and the run record below are set.
    if (newProject || importing) {
        // A planar project derives its world limits from the view; with the other projections the
        // view follows from the world limits.
        if (mapProjectionType == kProjectionPlanar)
            worldLimits = PlanarWorldLimitsFromView(logicalViewLimits);
        else
            logicalViewLimits = ViewLimitsFromWorld(mapProjectionType, worldLimits);
        const SRect& v = logicalViewLimits;
        // The shorter side of the view sets the scale. For a view of 32000 by 20000, s is 20000,
        // and the facility size below is set up with 200, 1, 1250 and 200.
        const long s = std::min(static_cast<long>(v.right) - v.left,
                                static_cast<long>(v.bottom) - v.top);
        facilitySizeParam.Initialize(s / 100, 1, s / 16, s / 100, "Facility Size", 147190);
        labelSizeParam.Initialize(s / 40, 1, s / 5, s / 40, "Label Size", 147189);
        gridSizeParam.Initialize(s / 20, 1, s / 2, s / 20, "Grid Size", 147188);
        ResetAlgorithmParameters();
    }
    // Every project starts its random draws from its own seed.
    SetRandomSeed(GetSeed());
    currentRun.bestDistance = kNoBestDistance;
    currentRun.hasBestDistance = false;
    currentRun.seed = GetSeed();
    currentRun.distance = 0;
    currentRun.penalty = 0;
    currentRun.runTime = 0;
    currentRun.iterations = 0;
    currentRun.deltaObjective = 0;
    currentRun.count = 0;
}

void CRovanDoc::KeepAlgorithmParametersInRange() {
    KeepAlgorithmParameterValuesInRange(*this);
}

void CRovanDoc::AddFacility(CNode* facility, bool computeDistances) {
    // The step is named before the label is settled. With three facilities present, an unlabelled
    // fourth gives "Add Facility 4", even if the search below ends at another number.
    const CChangeStepScope step(
        *this, "Add Facility " + (facility->label.empty() ? std::to_string(facilities.size() + 1)
                                                          : facility->label));
    facilities.push_back(facility);
    facility->index = static_cast<int32_t>(facilities.size() - 1);
    if (facility->label.empty()) {
        // Its number, or the next one that no other facility holds as its label.
        long number = facility->index + 1;
        // If the fourth facility finds 4 already used as a label, it gets 5. Without the search,
        // its map entry would replace the other facility's.
        while (labelMap.count(std::to_string(number)) != 0)
            ++number;
        facility->label = std::to_string(number);
    }
    labelMap[facility->label] = facility;
    if (computeDistances) {
        const int n = GetFacilityCount();
        // The matrix needs its new row and column before the distances can be filled in.
        distances.SetSize(n, n);
        ComputeFacilityDistances(facility);
    } else {
        // Its row and column are the caller's to fill.
        ForgetNormDistances();
    }
}

// A facility of the project that moves keeps its distances (nothing recomputes them
// behind the user's back), which then are no longer the norm's.
void CRovanDoc::FacilityMoving(const CNode& facility, const CLonLatPoint& point) {
    // The index alone proves nothing, since a facility outside the project may carry one that is
    // in range; the slot must hold this very object.
    const bool inProject = facility.index >= 0 && facility.index < GetFacilityCount() &&
                           facilities[static_cast<size_t>(facility.index)] == &facility;
    if (inProject && journal != nullptr)
        journal->FacilityMoving(facility);
    // A move to the same location leaves the distances as they were, so they still count as the
    // norm's.
    if (inProject && point != facility.location)
        ForgetNormDistances();
}

void CRovanDoc::ShowFacilityError(const std::string& message) const {
    Host().DisplayErrorMessage(message);
}

void CRovanDoc::DeleteFacility(CNode* node) {
    const auto found = std::find(facilities.begin(), facilities.end(), node);
    if (found == facilities.end())
        throw CInvalidArgException("facility to delete is not in the project");
    const CChangeStepScope step(*this, "Delete Facility " + node->label);
    if (node->tourVisits > 0) {
        CTour* tour = GetCurrentTour();
        if (tour == nullptr)
            throw CInvalidArgException("a facility marked on a tour needs a current tour");
        // Removing one of exactly two facilities would leave a tour of one, so all tours are
        // deleted instead.
        if (currentRun.tourFacilityCount == 2) {
            // The hint carries a pointer to the tour, so the views must be told while it still
            // exists.
            UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, tour);
            DeleteAllTours();
        } else {
            if (POSITION position = tour->Find(node)) {
                tour->Remove(node, position, true);
                --currentRun.tourFacilityCount;
            }
            UpdateAllViews(nullptr, EViewHint::kEraseAndRepaintGraph, tour);
            // Measured while matrix and facility indexes still match; between the cut of the row
            // below and the renumbering they do not.
            currentRun.distance = tour->Length(distances);
        }
    }
    // The journal is told before the matrix, the label map and the list lose the facility, while
    // their old contents can still be read.
    if (journal != nullptr)
        journal->FacilityRemoving(node->index);
    distances.DeleteRowAndColumn(node->index);
    labelMap.erase(node->label);
    // Kept as a number, because the erase invalidates the iterator.
    const auto position = found - facilities.begin();
    facilities.erase(found);
    // Facilities behind the gap move up one place, as their matrix rows did: after index 2 of five
    // is deleted, the former 3 and 4 become 2 and 3. Labels that are not empty stay unchanged.
    for (auto i = static_cast<size_t>(position); i < facilities.size(); ++i) {
        facilities[i]->index = static_cast<int32_t>(i);
        if (facilities[i]->label.empty()) {
            facilities[i]->label = std::to_string(i + 1);
            labelMap[facilities[i]->label] = facilities[i];
        }
    }
    // Needed even when the journal keeps the object alive, since it no longer belongs to the
    // project.
    ForgetFacility(node);
    // While a step is open its journal keeps the facility, for undo.
    if (journal == nullptr || !journal->KeepFacility(node))
        delete node;
    KeepAlgorithmParametersInRange();
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    UpdateAllViews(nullptr, EViewHint::kNotes);
}

void CRovanDoc::DeleteAllFacilities() {
    // The distance matrix is not resized here; in DeleteContents the Clear that follows does that.
    while (!facilities.empty()) {
        ForgetFacility(facilities.back());
        if (journal == nullptr || !journal->KeepFacility(facilities.back()))
            delete facilities.back();
        facilities.pop_back();
    }
    labelMap.clear();
    KeepAlgorithmParametersInRange();
}

void CRovanDoc::ForgetFacility(const CNode* node) {
    // A progress report opened later reads its facilities before the run resets them.
    auto forget = [node](auto*& pointer) {
        // The pointer comes in by reference, so the project's own member is cleared and not a copy
        // of it.
        if (pointer == node)
            pointer = nullptr;
    };
    forget(selectedObject);
    forget(linkFromObject);
    forget(linkToObject);
    forget(reportFacilityA);
    forget(reportFacilityB);
    for (CNode*& field : reportFields)
        forget(field);
}

void CRovanDoc::DeleteAllTours() {
    while (!tours.empty()) {
        // At run status -1 the tours are dropped without being cleared one by one; the loop at the
        // end zeroes the visit counts in either case.
        if (currentRun.runStatus != -1)
            tours.back()->Clear(true);
        tours.pop_back();
    }
    currentRun.distance = 0;
    currentRun.tourFacilityCount = 0;
    if (GetReportLevel() > 2)
        UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    for (CNode* node : facilities)
        node->tourVisits = 0;
}

namespace {
auto FindListedTour(std::vector<std::unique_ptr<CTour>>& tours, const CTour* tour) {
    return std::find_if(tours.begin(), tours.end(),
                        [tour](const auto& listed) { return listed.get() == tour; });
}
} // namespace

CTour* CRovanDoc::AddTour(std::unique_ptr<CTour> tour) {
    tours.push_back(std::move(tour));
    return tours.back().get();
}

std::unique_ptr<CTour> CRovanDoc::TakeTour(const CTour* tour) {
    // The pointer is only compared with the listed ones and nothing is read through it, so a
    // caller may ask about a tour that the project has since deleted.
    const auto found = FindListedTour(tours, tour);
    if (found == tours.end())
        return nullptr;
    // Ownership moves out first; erasing the element before that would destroy the tour.
    std::unique_ptr<CTour> taken = std::move(*found);
    tours.erase(found);
    return taken;
}

void CRovanDoc::RemoveTour(int index, bool unmark) {
    if (index < 0 || index >= static_cast<int>(tours.size()))
        throw CInvalidArgException("tour index out of range");
    tours[static_cast<size_t>(index)]->Clear(unmark);
    // Erasing element 0 makes the next tour in the list the current one.
    tours.erase(tours.begin() + index);
}

void CRovanDoc::SaveTourState(std::vector<std::unique_ptr<CTour>>& copy,
                              std::vector<long>& marks) const {
    copy.clear();
    for (const auto& tour : tours)
        copy.push_back(std::make_unique<CTour>(*tour));
    marks.assign(facilities.size(), 0);
    // Visit counts shrink to a yes or no: 0, 2 and 1 are saved as 0, 1 and 1.
    for (size_t i = 0; i < facilities.size(); ++i)
        marks[i] = facilities[i]->tourVisits > 0 ? 1 : 0;
}

void CRovanDoc::RestoreTourState(const std::vector<std::unique_ptr<CTour>>& copy,
                                 const std::vector<long>& marks) {
    // Emptying the list is enough, because SetMarks overwrites the mark of every facility. The
    // saved tours are copied again, so the same save can be restored more than once.
    DeleteToursKeepingMarks();
    for (const auto& tour : copy)
        tours.push_back(std::make_unique<CTour>(*tour));
    SetMarks(marks);
}

void CRovanDoc::SaveTourState(STourState& state) const {
    SaveTourState(state.tours, state.marks);
    state.distance = currentRun.distance;
    state.tourFacilityCount = currentRun.tourFacilityCount;
}

void CRovanDoc::RestoreTourState(STourState&& state) {
    // The saved tours are handed over, not copied again: a run that ran out of memory
    // can still be put back.
    DeleteToursKeepingMarks();
    for (auto& tour : state.tours)
        tours.push_back(std::move(tour));
    // After the moves the vector still holds null pointers, which are removed here.
    state.tours.clear();
    SetMarks(state.marks);
    currentRun.distance = state.distance;
    currentRun.tourFacilityCount = state.tourFacilityCount;
}

void CRovanDoc::DeleteToursKeepingMarks() {
    tours.clear();
}

void CRovanDoc::SetMarks(const std::vector<long>& marks) {
    // Facilities beyond the end of the saved marks, such as ones added since the save, count as
    // unmarked.
    for (size_t i = 0; i < facilities.size(); ++i)
        facilities[i]->tourVisits = (i < marks.size() && marks[i] != 0) ? 1 : 0;
}

long CRovanDoc::FindFacilityIndex(const std::string& label) const {
    const CNode* node = FindFacility(label);
    return node != nullptr ? node->index : -1;
}

CNode* CRovanDoc::FindFacility(const std::string& label) const {
    const auto found = labelMap.find(label);
    return found != labelMap.end() ? found->second : nullptr;
}

bool CRovanDoc::SetDistance(int i, int j, double value) {
    const int n = GetFacilityCount();
    // The negated range test also refuses NaN, for which both comparisons are false, along with
    // negative and infinite values.
    if (i < 0 || i >= n || j < 0 || j >= n || !(value >= 0 && value <= DBL_MAX))
        return false;
    if (journal != nullptr)
        journal->DistanceChanging(i, j);
    // Only the direction from i to j changes, so a caller that wants a symmetric matrix has to
    // store j to i as well.
    distances[i][j] = value;
    ForgetNormDistances();
    return true;
}

void CRovanDoc::UpdateTourLength() {
    const CTour* tour = GetCurrentTour();
    if (tour == nullptr)
        throw CInvalidArgException("UpdateTourLength needs a tour");
    currentRun.distance = tour->Length(distances);
}

void CRovanDoc::EmptyAfterFailedLoad() {
    DeleteContents();
    SetTitle("");
    SetPathName("");
    SetModifiedFlag(false);
    pointsFileName.clear();
    // The same two steps that InitializeParameters takes for a new project, so that no version or
    // base value from the failed load lingers.
    docDataVersion = kDocDataVersion;
    InitializeBaseParameters();
}
