#include "ui/NewProjectChecks.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <filesystem>

namespace {
constexpr long kPackedDegree = 10000;

SNewProjectCheck Refuse(ENewProjectField field, std::string message) {
    return {field, std::move(message)};
}

// The range check of a whole-number field.
bool ReadInteger(const std::string& text, long low, long high, long& value, std::string& message) {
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

SNewProjectCheck CheckLimits(const SNewProjectInput& in, SNewProjectValues& out) {
    const bool geographic = IsGeographicProjection(in.projection);
    const long xLimit = geographic ? 180 : kMaxPlanarLimit;
    const long yLimit = geographic ? 90 : kMaxPlanarLimit;
    long minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::string message;
    // Step 1: the range checks of the four fields.
    if (!ReadInteger(in.minX, -xLimit, xLimit, minX, message))
        return Refuse(ENewProjectField::kMinX, message);
    if (!ReadInteger(in.maxX, -xLimit, xLimit, maxX, message))
        return Refuse(ENewProjectField::kMaxX, message);
    if (!ReadInteger(in.minY, -yLimit, yLimit, minY, message))
        return Refuse(ENewProjectField::kMinY, message);
    if (!ReadInteger(in.maxY, -yLimit, yLimit, maxY, message))
        return Refuse(ENewProjectField::kMaxY, message);
    if (geographic) {
        minX *= kPackedDegree;
        maxX *= kPackedDegree;
        minY *= kPackedDegree;
        maxY *= kPackedDegree;
    }
    if (maxX - minX <= 0)
        return Refuse(ENewProjectField::kMaxX,
                      Format(geographic ? "The longitude span %ld must be positive: the east "
                                          "longitude must lie east of the west longitude."
                                        : "The x span %ld must be positive: the maximum x "
                                          "must be greater than the minimum x.",
                             maxX - minX));
    if (maxY - minY <= 0)
        return Refuse(ENewProjectField::kMaxY,
                      Format(geographic ? "The latitude span %ld must be positive: the north "
                                          "latitude must lie north of the south latitude."
                                        : "The y span %ld must be positive: the maximum y "
                                          "must be greater than the minimum y.",
                             maxY - minY));
    out.limits = CLonLatRect(static_cast<int32_t>(minX), static_cast<int32_t>(minY),
                             static_cast<int32_t>(maxX), static_cast<int32_t>(maxY));
    return {};
}
} // namespace

bool IsProjectNameText(const std::string& text) {
    if (text.size() > static_cast<size_t>(kMaxProjectNameLength))
        return false;
    for (char c : text)
        if (!IsAsciiAlnum(c) && c != ' ' && c != '_')
            return false;
    return true;
}

SNewProjectCheck CheckNewProject(const SNewProjectInput& in, SNewProjectValues& out) {
    const std::string name = TrimBlanks(in.name);
    if (name.empty() || !IsProjectNameText(in.name))
        return Refuse(ENewProjectField::kName,
                      Format("Invalid project name \"%s\": give 1 to %d letters, digits, blanks "
                             "or underscores.",
                             in.name.c_str(), kMaxProjectNameLength));
    out.name = name;
    if (in.projection < 0 || in.projection >= kMapProjectionCount)
        return Refuse(ENewProjectField::kProjection,
                      Format("Invalid map projection %d: choose one of the %d projections.",
                             in.projection, kMapProjectionCount));
    out.projection = in.projection;
    if (SNewProjectCheck limits = CheckLimits(in, out); limits.field != ENewProjectField::kNone)
        return limits;
    if (IsGeographicProjection(in.projection))
        out.norm = in.normPosition == kNormNetworkPosition ? kNormNetwork : kNormGreatCircle;
    else if (in.normPosition >= kNormRectilinearPosition && in.normPosition <= kNormChebyshevPosition)
        out.norm = in.normPosition - 1;
    else
        out.norm = kNormEuclidean;
    double radius = 0;
    if (!ParseDouble(TrimBlanks(in.radius), radius) || !(radius > 0) || radius > 1e9)
        return Refuse(ENewProjectField::kRadius,
                      Format("Invalid world radius \"%s\": give a number above 0 and at most "
                             "1000000000.",
                             in.radius.c_str()));
    out.radius = radius;
    double factor = 0;
    if (!ParseDouble(TrimBlanks(in.factor), factor) || !(factor > 0) || factor > 1e9)
        return Refuse(ENewProjectField::kFactor,
                      Format("Invalid distance factor \"%s\": give a number above 0 and at most "
                             "1000000000.",
                             in.factor.c_str()));
    out.factor = factor;
    const std::string map = TrimBlanks(in.mapFile);
    if (!map.empty()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(map, error))
            return Refuse(ENewProjectField::kMapFile,
                          Format("Cannot find the map file %s.", map.c_str()));
    }
    out.mapFile = map;
    return {};
}

void StoreNewProject(const SNewProjectValues& values, CRovanDoc& project) {
    project.SetTitle(values.name);
    project.SetWorld(values.projection, values.limits);
    project.worldRadius = values.radius;
    project.SetDistanceNorm(values.norm);
    project.SetDistanceFactor(values.factor);
    project.mapFileName = values.mapFile;
}
