/*
 * Turns the field texts of a new project into checked values, and stores them in the project in a
 * separate step. CheckNewProject first reads the limits and the factor as numbers, then passes the
 * name, limits, radius, factor and map file through the project's attribute decoder, filling the
 * output as it goes. The first refusal ends the run and names the field to correct. Because a
 * refused run can leave the output partly filled, StoreNewProject must be called only after a
 * result of kNone.
 */
#include "ui/NewProjectChecks.h"

#include "data/DataKeys.h"
#include "data/TextImport.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <filesystem>

namespace {
// Geographic limits are stored as whole degrees times this factor: 12 degrees becomes 120000. The
// largest, 180, gives 1800000, which fits the 32-bit limits.
constexpr long kPackedDegree = 10000;
constexpr long kLongitudeLimit = 180;
constexpr long kLatitudeLimit = 90;

// An empty message means the decoder has already reported the refusal, so nothing is shown a
// second time. The text is moved into the result only after the host has displayed it.
SNewProjectCheck Refuse(COrvWinApp& host, ENewProjectField field, std::string message) {
    if (!message.empty())
        host.DisplayErrorMessage(message);
    return {field, std::move(message)};
}

// The range check of a whole-number field (the toolkit's messages).
bool ReadInteger(const std::string& text, long low, long high, long& value, std::string& message) {
    // Blanks around the number are allowed. The caller may use value only when the result is true,
    // since a number out of range can already have been written to it.
    if (!ParseLong(TrimBlanks(text), value)) {
        message = "Please enter an integer.";
        return false;
    }
    if (value < low || value > high) {
        message = Format("Please enter an integer between %ld and %ld.", low, high);
        return false;
    }
    return true;
}

// Asks the decoder for its verdict on a whole-number item and drops the decoded value; the limits
// that are kept come from ReadFieldNumbers.
bool Decode(CRovanDoc& project, unsigned long item, const std::string& text) {
    long value = 0;
    return DecodeAttribute(project, item, text, &value, nullptr) != 0;
}

// The four limit fields as whole numbers: x then y, or west, east, south and north.
struct SLimitNumbers {
    long minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The fields' own checks, which come before any value goes to the decoder: the limits as
// whole numbers in the projection's range, the distance factor as a number.
SNewProjectCheck ReadFieldNumbers(COrvWinApp& host, const SNewProjectInput& in, bool geographic,
                                  SLimitNumbers& limits) {
    // The largest 32-bit signed number, so the later casts to int32_t lose nothing. The range is
    // symmetric: -2147483647 is accepted and -2147483648 is refused.
    const long any = 2147483647L;
    const long xLimit = geographic ? kLongitudeLimit : any;
    const long yLimit = geographic ? kLatitudeLimit : any;
    std::string message;
    if (!ReadInteger(in.minX, -xLimit, xLimit, limits.minX, message))
        return Refuse(host, ENewProjectField::kMinX, message);
    if (!ReadInteger(in.maxX, -xLimit, xLimit, limits.maxX, message))
        return Refuse(host, ENewProjectField::kMaxX, message);
    if (!ReadInteger(in.minY, -yLimit, yLimit, limits.minY, message))
        return Refuse(host, ENewProjectField::kMinY, message);
    if (!ReadInteger(in.maxY, -yLimit, yLimit, limits.maxY, message))
        return Refuse(host, ENewProjectField::kMaxY, message);
    // Tests just that the text is a number. The value is dropped here, and CheckNewProject decodes
    // the same text again for the output.
    double factor = 0;
    if (!ParseDouble(TrimBlanks(in.factor), factor))
        return Refuse(host, ENewProjectField::kFactor, "Please enter a number.");
    return {};
}

// Besides the four limits, the decoder judges the width and height worked out from them: X from 20
// to 120 is passed on as a width of 100. A refused width or height is blamed on the maximum field,
// so the focus goes there.
SNewProjectCheck CheckPlanarLimits(const SNewProjectInput& in, const SLimitNumbers& numbers,
                                   CRovanDoc& project, SNewProjectValues& out) {
    COrvWinApp& host = project.Host();
    const long minX = numbers.minX, maxX = numbers.maxX, minY = numbers.minY, maxY = numbers.maxY;
    if (!Decode(project, kItemMinimumX, in.minX))
        return Refuse(host, ENewProjectField::kMinX, "");
    if (!Decode(project, kItemMaximumX, in.maxX) ||
        !Decode(project, kItemWorldWidth, Format("%ld", maxX - minX)))
        return Refuse(host, ENewProjectField::kMaxX, "");
    if (!Decode(project, kItemMinimumY, in.minY))
        return Refuse(host, ENewProjectField::kMinY, "");
    if (!Decode(project, kItemMaximumY, in.maxY) ||
        !Decode(project, kItemWorldHeight, Format("%ld", maxY - minY)))
        return Refuse(host, ENewProjectField::kMaxY, "");
    out.limits = CLonLatRect(static_cast<int32_t>(minX), static_cast<int32_t>(minY),
                             static_cast<int32_t>(maxX), static_cast<int32_t>(maxY));
    return {};
}

// Equal limits give a span of 0 and are refused. West 170 and east -170 give -1700000 - 1700000 =
// -3400000, so an area across the 180 degree meridian is refused as well.
SNewProjectCheck CheckGeographicLimits(COrvWinApp& host, const SLimitNumbers& numbers,
                                       SNewProjectValues& out) {
    const long west = numbers.minX * kPackedDegree, east = numbers.maxX * kPackedDegree;
    const long south = numbers.minY * kPackedDegree, north = numbers.maxY * kPackedDegree;
    if (east - west <= 0)
        return Refuse(host, ENewProjectField::kMaxX,
                      Format("The longitude span %ld must be positive: the east longitude must "
                             "lie east of the west longitude.",
                             east - west));
    if (north - south <= 0)
        return Refuse(host, ENewProjectField::kMaxY,
                      Format("The latitude span %ld must be positive: the north latitude must "
                             "lie north of the south latitude.",
                             north - south));
    out.limits = CLonLatRect(static_cast<int32_t>(west), static_cast<int32_t>(south),
                             static_cast<int32_t>(east), static_cast<int32_t>(north));
    return {};
}
} // namespace

// An empty text passes, so a caller that needs a name must check for that separately. The name
// field's validator also calls this with one character at a time.
bool IsProjectNameText(const std::string& text) {
    if (text.size() > static_cast<size_t>(kMaxProjectNameLength))
        return false;
    for (char c : text)
        if (!IsAsciiAlnum(c) && c != ' ' && c != '_')
            return false;
    return true;
}

SNewProjectCheck CheckNewProject(const SNewProjectInput& in, CRovanDoc& project,
                                 SNewProjectValues& out) {
    COrvWinApp& host = project.Host();
    const bool geographic = IsGeographicProjection(in.projection);
    SLimitNumbers numbers;
    // These checks run before the name is looked at, so with both a bad limit and a bad name the
    // limit is reported.
    if (SNewProjectCheck fields = ReadFieldNumbers(host, in, geographic, numbers);
        fields.field != ENewProjectField::kNone)
        return fields;
    const std::string name = TrimBlanks(in.name);
    // The length and characters are tested on the text as typed, so blanks around the name count
    // towards the limit, while the decoder gets the trimmed name.
    if (!IsProjectNameText(in.name))
        return Refuse(host, ENewProjectField::kName,
                      Format("Invalid project name \"%s\": give 1 to %d letters, digits, blanks "
                             "or underscores.",
                             in.name.c_str(), kMaxProjectNameLength));
    if (DecodeAttribute(project, kItemProjectName, name, &out.name, nullptr) == 0)
        return Refuse(host, ENewProjectField::kName, "");
    // Also catches -1, which a combo box gives when nothing is selected.
    if (in.projection < 0 || in.projection >= kMapProjectionCount)
        return Refuse(host, ENewProjectField::kProjection,
                      Format("Invalid map projection %d: choose one of the %d projections.",
                             in.projection, kMapProjectionCount));
    out.projection = in.projection;
    SNewProjectCheck limits = geographic ? CheckGeographicLimits(host, numbers, out)
                                         : CheckPlanarLimits(in, numbers, project, out);
    if (limits.field != ENewProjectField::kNone)
        return limits;
    // The radio positions and the norm values differ. With a geographic projection, a position
    // other than Network means great circle. Otherwise positions 2 to 4 map to norms 1 to 3, so
    // Chebyshev at position 4 gives 3, and the remaining positions, including -1 for no choice,
    // fall back to Euclidean.
    if (geographic)
        out.norm = in.normPosition == kNormNetworkPosition ? kNormNetwork : kNormGreatCircle;
    else if (in.normPosition >= kNormRectilinearPosition &&
             in.normPosition <= kNormChebyshevPosition)
        out.norm = in.normPosition - 1;
    else
        out.norm = kNormEuclidean;
    // The radius is decoded for planar projections too, so its text has to be acceptable even
    // where the norm does not need it.
    if (DecodeAttribute(project, kItemWorldRadius, in.radius, &out.radius, nullptr) == 0)
        return Refuse(host, ENewProjectField::kRadius, "");
    if (DecodeAttribute(project, kItemDistanceFactor, in.factor, &out.factor, nullptr) == 0)
        return Refuse(host, ENewProjectField::kFactor, "");
    // Cleared first so that a blank field means no map, whatever the caller's structure held
    // before.
    out.mapFile.clear();
    const std::string map = TrimBlanks(in.mapFile);
    if (!map.empty()) {
        if (DecodeAttribute(project, kItemMapFile, map, &out.mapFile, nullptr) == 0)
            return Refuse(host, ENewProjectField::kMapFile, "");
        // The new project reads its map at once; a missing one is better caught here.
        std::error_code error;
        // The error_code overload returns false instead of throwing when the path cannot be
        // examined, so that case is refused like a missing file.
        if (!std::filesystem::is_regular_file(out.mapFile, error))
            return Refuse(host, ENewProjectField::kMapFile,
                          Format("Cannot find the map file %s.", out.mapFile.c_str()));
    }
    return {};
}

// Checks nothing itself and overwrites the project's settings, so the values must come from an
// accepted CheckNewProject.
void StoreNewProject(const SNewProjectValues& values, CRovanDoc& project) {
    project.SetTitle(values.name);
    project.SetWorld(values.projection, values.limits);
    project.worldRadius = values.radius;
    project.SetDistanceNorm(values.norm);
    project.SetDistanceFactor(values.factor);
    project.mapFileName = values.mapFile;
}
