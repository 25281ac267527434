// The project's editing commands, as far as they need no dialog.
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/ChangeJournal.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Random.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace {
// The first label number of a batch of new facilities: one past the facility count,
// moved on by every facility whose label, read as a number, equals it on the way.
long FirstLabelNumber(const std::vector<CNode*>& facilities) {
    // With 3 facilities c starts at 4. Labels 4, 5, 1 in that order move it to 6, but 5, 4, 1 move
    // it only to 5, which is taken. The caller therefore still has to look each number up in the
    // label map.
    long c = static_cast<long>(facilities.size()) + 1;
    for (const CNode* node : facilities) {
        long number = 0;
        if (ParseLong(node->label, number) && number == c)
            ++c;
    }
    return c;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }
} // namespace

void CRovanDoc::AddRandomFacilities(long count, long seed) {
    if (count < 0)
        throw CInvalidArgException("negative facility count");
    // Subtracting from the limit avoids the overflow that adding a huge count to the facility
    // count could cause.
    if (count > kMaxFacilities - GetFacilityCount()) {
        Host().DisplayErrorMessage(Format("Cannot add %ld facilities: a project holds at most %d "
                                          "facilities and this one has %d",
                                          count, kMaxFacilities, GetFacilityCount()));
        throw CUserException();
    }
    CWaitCursor waitCursor(Host());
    // Opened after the refusals above and before the seed is stored, so one step takes in the
    // seed, the facilities and their distances.
    const CChangeStepScope step(*this, "Add Random Facilities");
    if (seed != static_cast<long>(GetSeed())) {
        if (!SetSeed(seed))
            throw CInvalidArgException("seed outside its range");
        SetModifiedFlag();
    }
    struct SAddingMode {
        CRovanDoc& document;
        // Ends the adding mode on each way out: the early return for a count of 0, an exception or
        // the normal end.
        ~SAddingMode() { document.SetIsAdding(false); }
    } addingMode{*this};
    SetIsAdding(true);
    if (count <= 0)
        return;

    const size_t firstNew = facilities.size();
    try {
        long number = FirstLabelNumber(facilities);
        const CLonLatRect limits = GetWorldLimits();
        const bool planar = GetMapProjectionType() == kProjectionPlanar;
        // One allocation up front replaces repeated growth; if it fails, no new facility exists
        // yet.
        facilities.reserve(firstNew + static_cast<size_t>(count));
        for (long k = 0; k < count; ++k) {
            CLonLatPoint point;
            // x is drawn before y; swapping the draws would give other points for the same seed.
            // Outside the planar projection a drawn 123456 is read as 12.3456 degrees.
            const long x = GetUniformInteger(limits.west, limits.east, 0);
            const long y = GetUniformInteger(limits.south, limits.north, 0);
            if (planar) {
                point = CLonLatPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
            } else {
                // The packed form of a drawn angle can round onto a limit's other side.
                point = CLonLatPoint(
                    Clamp(CLonLatPoint::FracDegToDegMinSec(x / 10000.0), limits.west, limits.east),
                    Clamp(CLonLatPoint::FracDegToDegMinSec(y / 10000.0), limits.south, limits.north));
            }
            // Passes over numbers already used as labels, so each new facility gets a label of its
            // own: if 7 and 8 are taken, 7 becomes 9.
            while (labelMap.count(std::to_string(number)) != 0)
                ++number;
            const std::string label = std::to_string(number);
            auto* node = new CNode(*this, point, GetDefaultVertexSize(), 0,
                                   CPRGB::FromPaletteIndex(kNewFacilityColorIndex), label,
                                   Format("%s%ld", "N", number));
            AddFacility(node, false);
            ++number;
        }
        const int n = GetFacilityCount();
        // Sized inside the try block because the memory grows with the square of n: 1,000
        // facilities need 8 MB of doubles, 2,000 need 32 MB. If it fails, the new facilities are
        // taken out again.
        distances.SetSize(n, n);
    } catch (const std::bad_alloc&) {
        // Removes only this batch, newest first. The label leaves the map before the facility that
        // holds its text is deleted.
        while (facilities.size() > firstNew) {
            labelMap.erase(facilities.back()->label);
            delete facilities.back();
            facilities.pop_back();
        }
        Host().DisplayErrorMessage(Format("Not enough memory to add %ld facilities", count));
        throw CUserException();
    }
    // Outside the try block: if this raises, for instance because the route computation was
    // aborted, the new facilities stay in the project.
    ComputeAllDistances();
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kEverything);
}

bool CRovanDoc::OnDeleteAllFacilities() {
    if (!Host().AskYesNo(
            "This command will delete the current tour and all facilities from the project.\r\n"
            "Do you wish to continue?"))
        return false;
    const CChangeStepScope step(*this, "Delete All Facilities");
    // Tours go first, since they are built from pointers to the facilities deleted next.
    DeleteAllTours();
    DeleteAllFacilities();
    // The matrix follows the facilities, so none of its old entries can resurface.
    if (journal != nullptr)
        journal->DistancesDiscarding();
    distances.SetSize(0, 0);
    // A matrix without entries follows any norm, so it can be noted as computed.
    NoteNormDistances();
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    UpdateAllViews(nullptr, EViewHint::kNotes);
    return true;
}

bool CRovanDoc::OnDeleteTour() {
    if (!Host().AskYesNo("This command will delete the current tour.\r\nDo you wish to continue?"))
        return false;
    const CChangeStepScope step(*this, "Delete Tour");
    DeleteAllTours();
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    UpdateAllViews(nullptr, EViewHint::kNotes);
    return true;
}

void CRovanDoc::OnSymbolSize() {
    if (facilitySizeParam.Edit(Host()))
        ApplySymbolSize(facilitySizeParam.Get());
}

void CRovanDoc::ApplySymbolSize(long size) {
    const CChangeStepScope step(*this, "Symbol Size");
    for (CNode* node : facilities)
        node->SetSymbolSize(size);
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
}

void CRovanDoc::StoreEditedDistance(int i, int j, double value) {
    const CChangeStepScope step(*this, "Edit Distance");
    // An edited distance counts for both directions. If the first call refuses the value, the
    // second is not made.
    if (!SetDistance(i, j, value) || !SetDistance(j, i, value))
        throw CInvalidArgException("edited distance outside the matrix or negative");
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
}

// Takes all entries or none, because each is checked before the step opens and the first is
// stored. Unlike StoreEditedDistance it sets only the direction given; when an entry occurs twice,
// the later value stays.
void CRovanDoc::StoreGridDistances(const std::vector<SDistanceEntry>& entries) {
    const int n = GetFacilityCount();
    // The value test is a negated range so that NaN, which fails both comparisons, is refused
    // along with negative and infinite values.
    for (const SDistanceEntry& entry : entries)
        if (entry.i < 0 || entry.i >= n || entry.j < 0 || entry.j >= n ||
            !(entry.value >= 0 && entry.value <= DBL_MAX))
            throw CInvalidArgException("grid distance outside the matrix or negative");
    const CChangeStepScope step(*this, "Edit Distances");
    for (const SDistanceEntry& entry : entries)
        SetDistance(entry.i, entry.j, entry.value);
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
}

bool CRovanDoc::OnComputeDistances() {
    if (!Host().AskYesNo(
            "This command will compute all distances based on current facility locations.\r\n"
            "These calculations may require long computation times for network distance using "
            "the route service.\r\nDo you wish to continue?"))
        return false;
    const CChangeStepScope step(*this, "Compute Distances");
    ComputeAllDistances(); // under its own wait cursor
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    return true;
}

void CRovanDoc::ChangeDistanceNorm(int norm, double factor) {
    const CChangeStepScope step(*this, "Distance Norm");
    // The norm and factor are set first because ComputeAllDistances reads them. If it raises, they
    // keep their new values and the view updates are skipped.
    SetDistanceNorm(norm);
    SetDistanceFactor(factor);
    ComputeAllDistances();
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
    UpdateAllViews(nullptr, EViewHint::kNotes);
}

// The modes exclude each other: a command that starts one ends whatever another left, so
// that an Edit after an unfinished Delete can never delete.
void CRovanDoc::OnAddFacility() {
    ClearEditModes();
    SetIsAdding(true);
}

void CRovanDoc::OnEditFacility() {
    ClearEditModes();
    SetIsEditing(true);
    SetIsFindingNode(true);
}

void CRovanDoc::OnDeleteFacility() {
    ClearEditModes();
    SetIsDeleting(true);
    SetIsFindingNode(true);
}

void CRovanDoc::OnDistance() {
    ClearEditModes();
    SetIsFindingLink(true);
    SetIsFindingLinkFromObject(true);
    SetIsFindingLinkToObject(false);
    SetIsFindingNode(false);
}

// --- the user's edits of single facilities (the graph view's mouse and the facility dialog)

void CRovanDoc::AddNewFacility(CNode* facility) {
    if (GetFacilityCount() >= kMaxFacilities) {
        // The facility belongs to this method from the call on, so it is deleted even when
        // refused, and the caller must not use its pointer after the exception.
        delete facility;
        Host().DisplayErrorMessage(
            Format("Cannot add the facility: a project holds at most %d facilities", kMaxFacilities));
        throw CUserException();
    }
    AddFacility(facility, true);
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph, facility);
    UpdateAllViews(nullptr, EViewHint::kNotes);
}

void CRovanDoc::MoveFacility(CNode& facility, const CLonLatPoint& point) {
    const CChangeStepScope step(*this, "Move Facility " + facility.label);
    // Refused outside the world limits with the facility's message; it then stays.
    facility.SetLocation(*this, point);
    SetModifiedFlag();
    // The tours through it move too: every graph view draws anew.
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
}

void CRovanDoc::ChangeFacility(CNode& facility, const SFacilityValues& values) {
    const CChangeStepScope step(*this, "Edit Facility " + facility.label);
    // The location is checked before anything is stored, so a refused one changes nothing.
    if (!GetWorldLimits().PtInRect(values.location)) {
        facility.SetLocation(*this, values.location); // shows the message and raises
        // Ends the edit even if SetLocation should return, so that none of the assignments below
        // can run for a refused location.
        throw CUserException();
    }
    facility.name = values.name;
    if (values.label != facility.label) {
        // The old entry goes while the old label is still at hand; changing the label first would
        // leave its key in the map. The new label must not belong to another facility, because the
        // assignment below would replace that facility's entry.
        labelMap.erase(facility.label);
        facility.label = values.label;
        labelMap[facility.label] = &facility;
    }
    facility.color = values.color;
    facility.shape = values.shape;
    facility.SetSymbolSize(values.symbolSize);
    facility.SetLocation(*this, values.location);
    SetModifiedFlag();
    UpdateAllViews(nullptr, EViewHint::kRepaintGraph);
}
