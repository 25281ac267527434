#include "model/Node.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/OrvWinApp.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cstdint>

CNode::CNode(const CLonLatPoint& point, long size, int newShape, CPRGB newColor,
             const std::string& newLabel, const std::string& newName) {
    SetLocation(point);
    symbolSize = static_cast<int32_t>(size);
    UpdateSymbolRect();
    shape = newShape;
    color = newColor;
    if (!newLabel.empty())
        ValidateText(kValidateLabel, newLabel, label, nullptr);
    if (!newName.empty())
        ValidateText(kValidateName, newName, name, nullptr);
}

void CNode::SetLocation(const CLonLatPoint& point) {
    CRovanDoc* project = GetCurrentProject();
    if (project == nullptr)
        throw CInvalidArgException("a facility needs a current project");
    const CLonLatRect& limits = project->GetWorldLimits();
    if (!limits.PtInRect(point)) {
        if (COrvWinApp* app = AfxGetOrvApp())
            app->DisplayErrorMessage(FormatOutOfLimitsMessage(point, limits));
        throw CUserException();
    }
    // A facility of the project that moves keeps its distances (nothing recomputes them
    // behind the user's back), which then are no longer the norm's.
    const bool inProject = index >= 0 && index < project->GetFacilityCount() &&
                           project->facilities[static_cast<size_t>(index)] == this;
    if (inProject && point != location)
        project->ForgetNormDistances();
    location = point;
    viewPoint = project->WorldToView(point);
    UpdateSymbolRect();
}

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
    symbolRect = {held(x - size), held(y - size), held(x + size + 1), held(y + size + 1)};
}

void CNode::ReportInvalid(const std::string& message, const char* line) const {
    COrvWinApp* app = AfxGetOrvApp();
    if (app == nullptr)
        return;
    app->DisplayErrorMessage(line != nullptr ? message + FormatLineContext(line) : message);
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

bool CNode::ValidateText(int kind, const std::string& text, std::string& target,
                         const char* line) const {
    const int length = static_cast<int>(text.size());
    if (kind == kValidateLabel || kind == kValidateSuccessor) {
        if (text.empty()) {
            ReportInvalid("Invalid empty (null) facility label", line);
            return false;
        }
        if (length > kMaxLabelLength) {
            ReportInvalid(Format("Invalid facility label \"%s\" with length %d outside range [1, %d]",
                                 text.c_str(), length, kMaxLabelLength),
                          line);
            return false;
        }
        if (const char bad = FirstInvalidCharacter(text, false)) {
            ReportInvalid(
                Format("Invalid character \"%c\" in facility label \"%s\"", bad, text.c_str()), line);
            return false;
        }
        if (kind == kValidateLabel) {
            if (text == "0" || EqualsIgnoreCase(text, "nul")) {
                ReportInvalid(Format("Invalid facility label %s equal to reserved labels 0 or nul",
                                     text.c_str()),
                              line);
                return false;
            }
            const CRovanDoc* project = GetCurrentProject();
            const CNode* holder = project != nullptr ? project->FindFacility(text) : nullptr;
            if (holder != nullptr && holder != this) {
                ReportInvalid(Format("Invalid duplicate facility label \"%s\"", text.c_str()), line);
                return false;
            }
        }
        target = text;
        return true;
    }
    if (kind == kValidateName) {
        if (text.empty()) {
            ReportInvalid(Format("Invalid empty (null) facility name for facility %s", label.c_str()),
                          line);
            return false;
        }
        if (length > kMaxNameLength) {
            ReportInvalid(Format("Invalid facility name \"%s\" with length %d outside range [1, %d] "
                                 "for facility %s",
                                 text.c_str(), length, kMaxNameLength, label.c_str()),
                          line);
            return false;
        }
        if (const char bad = FirstInvalidCharacter(text, true)) {
            ReportInvalid(Format("Invalid character \"%c\" in facility name \"%s\" for facility %s",
                                 bad, text.c_str(), label.c_str()),
                          line);
            return false;
        }
        target = text;
        return true;
    }
    ReportInvalid(FormatInvalidItemMessage(kind), line);
    return false;
}

bool CNode::ValidateNumber(int kind, const std::string& text, long& target,
                           const char* line) const {
    const CRovanDoc* project = GetCurrentProject();
    const CLonLatRect limits = project != nullptr ? project->GetWorldLimits() : CLonLatRect();
    const std::string trimmed = TrimBlanks(text);
    long value = 0;
    const bool isNumber = ParseLong(trimmed, value);
    const std::string shown = ValueForMessage(text);
    const char* valueText = shown.c_str();
    const char* labelText = label.c_str();
    // A word that is no whole number at all is not "outside" a range.
    auto refuseNonNumber = [&](const char* what) {
        ReportInvalid(
            Format("Invalid %s %s for facility %s: not a whole number", what, valueText, labelText),
            line);
        return false;
    };
    switch (kind) {
    case kValidateX:
        if (isNumber && value >= limits.west && value <= limits.east)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("x coordinate");
        ReportInvalid(Format("Invalid x coordinate %s for facility %s outside world x range [%d, %d]",
                             valueText, labelText, limits.west, limits.east),
                      line);
        return false;
    case kValidateY:
        if (isNumber && value >= limits.south && value <= limits.north)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("y coordinate");
        ReportInvalid(Format("Invalid y coordinate %s for facility %s outside world y range [%d, %d]",
                             valueText, labelText, limits.south, limits.north),
                      line);
        return false;
    case kValidateColor: {
        const long packed = DecodeColor(trimmed);
        const CPRGB color = CPRGB::FromPacked(static_cast<uint32_t>(packed < 0 ? 0 : packed));
        if (packed >= 0 && color.IsPaletteIndex() && color.GetPaletteIndex() < kPaletteSize) {
            value = packed;
            break;
        }
        ReportInvalid(Format("Invalid color %s for facility %s", valueText, labelText), line);
        return false;
    }
    case kValidateShape:
        value = DecodeShape(trimmed);
        if (value >= 0 && value < kShapeCount)
            break;
        ReportInvalid(Format("Invalid shape %s for facility %s", valueText, labelText), line);
        return false;
    case kValidateSize:
        if (isNumber && value >= kMinSymbolSize && value <= kMaxSymbolSize)
            break;
        if (!IsDecimalNumeral(trimmed, true))
            return refuseNonNumber("size");
        ReportInvalid(Format("Invalid size %s for facility %s outside range [%d, %d]", valueText,
                             labelText, static_cast<int>(kMinSymbolSize),
                             static_cast<int>(kMaxSymbolSize)),
                      line);
        return false;
    case kValidateSuccessor:
        if (isNumber && value >= 0)
            break;
        ReportInvalid(Format("Invalid successor facility label %s for facility %s", valueText,
                             labelText),
                      line);
        return false;
    default:
        ReportInvalid(FormatInvalidItemMessage(kind), line);
        return false;
    }
    target = value;
    return true;
}
