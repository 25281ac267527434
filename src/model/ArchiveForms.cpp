// The archive bodies of CNode and CTour (the project file's facility and tour records).
#include "model/ArchiveForms.h"

#include "framework/Archive.h"
#include "model/Node.h"
#include "model/RovanDoc.h"
#include "model/Tour.h"

#include <string>

namespace {
// ReadRect takes the four edges in this same order; a change to one has to be made in the other.
void WriteRect(CArchive& archive, const SRect& rect) {
    archive.WriteInt32(rect.left);
    archive.WriteInt32(rect.top);
    archive.WriteInt32(rect.right);
    archive.WriteInt32(rect.bottom);
}

SRect ReadRect(CArchive& archive) {
    SRect rect;
    rect.left = archive.ReadInt32();
    rect.top = archive.ReadInt32();
    rect.right = archive.ReadInt32();
    rect.bottom = archive.ReadInt32();
    return rect;
}
} // namespace

// Both branches go through the fields in the same order, so a field added, dropped or moved in one
// must change in the other as well. The writing branch ends with its own return, and everything
// below it reads.
void CNode::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(index);
        archive.WriteInt32(location.x);
        archive.WriteInt32(location.y);
        archive.WriteInt32(viewPoint.x);
        archive.WriteInt32(viewPoint.y);
        archive.WriteInt32(symbolSize);
        archive.WriteInt32(shape);
        WriteRect(archive, symbolRect);
        archive.WriteString(label);
        archive.WriteString(name);
        archive.WriteInt32(tourVisits);
        color.Serialize(archive);
        return;
    }
    index = archive.ReadInt32();
    location.x = archive.ReadInt32();
    location.y = archive.ReadInt32();
    viewPoint.x = archive.ReadInt32();
    viewPoint.y = archive.ReadInt32();
    symbolSize = archive.ReadInt32();
    shape = archive.ReadInt32();
    symbolRect = ReadRect(archive);
    label = archive.ReadString();
    name = archive.ReadString();
    tourVisits = archive.ReadInt32();
    // A mark counts the facility's places on the current tour; the tour check reports any
    // inconsistency, but a mark far outside would overflow when the tours are cleared.
    if (tourVisits < 0 || tourVisits > kMaxFacilities)
        archive.Fail("invalid tour mark " + std::to_string(tourVisits) + " of facility " + label);
    color.Serialize(archive);
}

void CTour::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteInt32(facilityCount);
        archive.WriteInt32(closed ? 1 : 0);
        WriteRect(archive, boundingRect);
        color.Serialize(archive);
        // The count goes out twice, as a plain number and as the length of the list, and reading
        // compares the two. The loop below runs to the null link rather than to the count, so
        // facilityCount must equal the number of links for the file to be readable.
        archive.WriteCount(static_cast<size_t>(facilityCount));
        for (STourLink* link = head; link != nullptr; link = link->next)
            archive.WriteObject(link->node);
        return;
    }
    const int32_t count = archive.ReadInt32();
    const bool isClosed = archive.ReadInt32() != 0;
    const SRect rect = ReadRect(archive);
    color.Serialize(archive);
    const size_t listed = archive.ReadCount(kMinNodeReferenceBytes);
    // A negative count is tested before the cast, which would turn -1 into the largest size_t.
    if (count < 0 || static_cast<size_t>(count) != listed)
        archive.Fail("tour facility count differs from its list");
    Clear(false);
    for (size_t i = 0; i < listed; ++i)
        Append(static_cast<CNode*>(archive.ReadExistingObject("CNode")), false);
    // These two are assigned after the list is rebuilt, so the values read stand whatever Clear
    // and Append do to the members.
    closed = isClosed;
    boundingRect = rect;
}
