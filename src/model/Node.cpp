/*
 * Keeps a facility's location, view point and symbol rectangle in step, and checks texts and
 * numbers before they are taken over. Limits, view coordinates, label lookup and error display
 * come from the host passed into the calls, so the facility stores no link to its project. The two
 * validators write to the caller's target, and only on success; a refusal shows one message and
 * returns false, whereas a refused location also throws.
 */
#include "model/Node.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cstdint>

CNode::CNode(IFacilityHost& host, const CLonLatPoint& point, long size, int newShape,
             CPRGB newColor, const std::string& newLabel, const std::string& newName) {
    // Comes first so that a point outside the limits throws before the other members are set.
    // symbolSize is still 0 here, so the rectangle is provisional until the UpdateSymbolRect call
    // below.
    SetLocation(host, point);
    symbolSize = static_cast<int32_t>(size);
    UpdateSymbolRect();
    shape = newShape;
    color = newColor;
    // An empty text is skipped because ValidateText would refuse it with a message. The label goes
    // before the name, since the messages about a name quote the label.
    if (!newLabel.empty())
        ValidateText(host, kValidateLabel, newLabel, label, nullptr);
    if (!newName.empty())
        ValidateText(host, kValidateName, newName, name, nullptr);
}

void CNode::SetLocation(IFacilityHost& host, const CLonLatPoint& point) {
    const CLonLatRect& limits = host.FacilityLimits();
    if (!limits.PtInRect(point)) {
        host.ShowFacilityError(FormatOutOfLimitsMessage(point, limits));
        throw CUserException();
    }
    // The members still hold the old location and view point during this call, so the host can
    // read them beside the new point.
    host.FacilityMoving(*this, point);
    location = point;
    // The symbol rectangle is built around viewPoint, so it can be refreshed only after this
    // assignment.
    viewPoint = host.FacilityViewPoint(point);
    UpdateSymbolRect();
}

// The range of 1 to 1024 is tested in ValidateNumber, not here. The rectangle depends on the size
// and has to be rebuilt with it.
void CNode::SetSymbolSize(long size) {
    symbolSize = static_cast<int32_t>(size);
    UpdateSymbolRect();
}

// Taken in 64 bits and held to the 32-bit range: a facility at the edge of the view
// coordinates would otherwise wrap its rectangle around.
void CNode::UpdateSymbolRect() {
    auto held = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    const int64_t x = viewPoint.x, y = viewPoint.y, size = symbolSize;
    // The extra 1 makes the width odd, 2 * size + 1: x = 100 with size 3 gives left 97 and right
    // 104, a width of 7.
    symbolRect = {held(x - size), held(y - size), held(x + size + 1), held(y + size + 1)};
}

void CNode::ReportInvalid(const IFacilityHost& host, const std::string& message, const char* line) {
    host.ShowFacilityError(line != nullptr ? message + FormatLineContext(line) : message);
}

namespace {
// The first character that is not a letter, digit or "_" (or blank when allowed), or 0.
char FirstInvalidCharacter(const std::string& text, bool blankAllowed) {
    for (char c : text)
        if (!IsAsciiAlnum(c) && c != '_' && !(blankAllowed && c == ' '))
            return c;
    return 0;
}
} // namespace

// The tests run from empty to length to characters, and the first failure ends the check. Labels
// and successor labels share these; the reserved words and the duplicate lookup apply to labels
// alone, so a successor may be "0" or name a facility that already exists.
bool CNode::ValidateText(const IFacilityHost& host, int kind, const std::string& text,
                         std::string& target, const char* line) const {
    const int length = static_cast<int>(text.size());
    if (kind == kValidateLabel || kind == kValidateSuccessor) {
        if (text.empty()) {
            ReportInvalid(host, "Invalid empty (null) facility label", line);
            return false;
        }
        if (length > kMaxLabelLength) {
            ReportInvalid(
                host,
                Format("Invalid facility label \"%s\" with length %d outside range [1, %d]",
                       text.c_str(), length, kMaxLabelLength),
                line);
            return false;
        }
        if (const char bad = FirstInvalidCharacter(text, false)) {
            ReportInvalid(
                host,
                Format("Invalid character \"%c\" in facility label \"%s\"", bad, text.c_str()),
                line);
            return false;
        }
        if (kind == kValidateLabel) {
            // "nul" is matched in any case, so "NUL" is refused too, while "0" must match exactly:
            // "00" passes this test.
            if (text == "0" || EqualsIgnoreCase(text, "nul")) {
                ReportInvalid(host,
                              Format("Invalid facility label %s equal to reserved labels 0 or nul",
                                     text.c_str()),
                              line);
                return false;
            }
            const CNode* holder = host.FacilityLabelled(text);
            // Finding this facility itself is no duplicate, so it can be given the label it
            // already holds.
            if (holder != nullptr && holder != this) {
                ReportInvalid(host, Format("Invalid duplicate facility label \"%s\"", text.c_str()),
                              line);
                return false;
            }
        }
        target = text;
        return true;
    }
    if (kind == kValidateName) {
        if (text.empty()) {
            ReportInvalid(
                host, Format("Invalid empty (null) facility name for facility %s", label.c_str()),
                line);
            return false;
        }
        if (length > kMaxNameLength) {
            ReportInvalid(
                host,
                Format("Invalid facility name \"%s\" with length %d outside range [1, %d] "
                       "for facility %s",
                       text.c_str(), length, kMaxNameLength, label.c_str()),
                line);
            return false;
        }
        if (const char bad = FirstInvalidCharacter(text, true)) {
            ReportInvalid(host,
                          Format("Invalid character \"%c\" in facility name \"%s\" for facility %s",
                                 bad, text.c_str(), label.c_str()),
                          line);
            return false;
        }
        target = text;
        return true;
    }
    // Reached by the kinds that belong to ValidateNumber, such as kValidateX, and by unknown ones.
    ReportInvalid(host, FormatInvalidItemMessage(kind), line);
    return false;
}

// Parses the text once, then lets the case for the kind decide: it either breaks with value ready
// to store or shows a message and returns false. Color and shape replace the parsed number with a
// decoded one.
bool CNode::ValidateNumber(const IFacilityHost& host, int kind, const std::string& text,
                           long& target, const char* line) const {
    const CLonLatRect& limits = host.FacilityLimits();
    const std::string trimmed = TrimBlanks(text);
    long value = 0;
    const bool isNumber = ParseLong(trimmed, value);
    // Held in a local so that valueText points to live storage until the last message is built.
    const std::string shown = ValueForMessage(text);
    const char* valueText = shown.c_str();
    const char* labelText = label.c_str();
    // A word that is no whole number at all is not "outside" a range.
    auto refuseNonNumber = [&](const char* what) {
        ReportInvalid(
            host,
            Format("Invalid %s %s for facility %s: not a whole number", what, valueText, labelText),
            line);
        return false;
    };
    switch (kind) {
    case kValidateX:
        // Both limits are inclusive: with limits 0 and 100, "100" passes and "101" gets the range
        // message. A decimal numeral gets that message even if ParseLong could not read it; other
        // text is reported as no whole number.
        if (isNumber && value >= limits.west && value <= limits.east)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("x coordinate");
        ReportInvalid(
            host,
            Format("Invalid x coordinate %s for facility %s outside world x range [%d, %d]",
                   valueText, labelText, limits.west, limits.east),
            line);
        return false;
    case kValidateY:
        if (isNumber && value >= limits.south && value <= limits.north)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("y coordinate");
        ReportInvalid(
            host,
            Format("Invalid y coordinate %s for facility %s outside world y range [%d, %d]",
                   valueText, labelText, limits.south, limits.north),
            line);
        return false;
    case kValidateColor: {
        const long packed = DecodeColor(trimmed);
        // A negative result means that no color was decoded. The 0 only gives FromPacked a usable
        // argument; the packed >= 0 test below still refuses the text.
        const CPRGB color = CPRGB::FromPacked(static_cast<uint32_t>(packed < 0 ? 0 : packed));
        // Only palette colors with an index below kPaletteSize pass. The packed form goes to
        // target, not the palette index.
        if (packed >= 0 && color.IsPaletteIndex() && color.GetPaletteIndex() < kPaletteSize) {
            value = packed;
            break;
        }
        ReportInvalid(host, Format("Invalid color %s for facility %s", valueText, labelText), line);
        return false;
    }
    case kValidateShape:
        value = DecodeShape(trimmed);
        if (value >= 0 && value < kShapeCount)
            break;
        ReportInvalid(host, Format("Invalid shape %s for facility %s", valueText, labelText), line);
        return false;
    case kValidateSize:
        // Sizes 1 and 1024 pass; 0 and 1025 get the range message.
        if (isNumber && value >= kMinSymbolSize && value <= kMaxSymbolSize)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("size");
        ReportInvalid(host,
                      Format("Invalid size %s for facility %s outside range [%d, %d]", valueText,
                             labelText, static_cast<int>(kMinSymbolSize),
                             static_cast<int>(kMaxSymbolSize)),
                      line);
        return false;
    case kValidateSuccessor:
        // Checks only for a whole number from 0 up; no facility is looked up here.
        if (isNumber && value >= 0)
            break;
        ReportInvalid(
            host,
            Format("Invalid successor facility label %s for facility %s", valueText, labelText),
            line);
        return false;
    default:
        ReportInvalid(host, FormatInvalidItemMessage(kind), line);
        return false;
    }
    // Reached only through a break above, so a refused value leaves target as it was.
    target = value;
    return true;
}
