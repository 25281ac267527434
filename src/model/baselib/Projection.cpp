/*
 * Converts points and rectangles between world coordinates, with y upwards, and view units, with y
 * downwards. The projection type picks the formula: planar only negates y, while the geographic
 * types go through fractional degrees to arc seconds, Mercator stretching the latitude on the way.
 * ViewLimitsFromWorld projects two opposite corners with ProjectToView, and ProjectToWorld undoes
 * the mapping up to rounding and clamping.
 */
#include "model/baselib/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kMaxMercatorLatitude = 85.0;

// The lower limit is -2147483647, not -2147483648, so that a result can be negated and still fit
// 32 bits.
int32_t ToView(double value) {
    return static_cast<int32_t>(std::clamp(std::llround(value), -2147483647LL, 2147483647LL));
}

// The result is in degrees, so callers scale it by 3600 like a plain latitude: 60 gives about
// 75.46. The clamp keeps the logarithm finite at the poles.
double MercatorY(double latitude) {
    const double phi =
        CLonLatPoint::DegreesToRadians(std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude));
    return std::log(std::tan(std::numbers::pi / 4 + phi / 2)) * 180.0 / std::numbers::pi;
}

double InverseMercatorY(double y) {
    return (2.0 * std::atan(std::exp(y * std::numbers::pi / 180.0)) - std::numbers::pi / 2) * 180.0 /
           std::numbers::pi;
}
} // namespace

// An unknown type counts as geographic too, and is then projected as equirectangular.
bool IsGeographicProjection(int projectionType) { return projectionType != kProjectionPlanar; }

const char* GetMapProjectionName(int projectionType) {
    static const char* const kNames[kMapProjectionCount] = {"Planar", "Equirectangular", "Mercator"};
    if (projectionType < 0 || projectionType >= kMapProjectionCount)
        return "Unknown";
    return kNames[projectionType];
}

SPoint ProjectToView(int projectionType, const CLonLatPoint& world) {
    if (!IsGeographicProjection(projectionType))
        return {world.x, ToView(-static_cast<double>(world.y))};
    const double longitude = CLonLatPoint::DegMinSecToFracDeg(world.x);
    const double latitude = CLonLatPoint::DegMinSecToFracDeg(world.y);
    const double y = projectionType == kProjectionMercator ? MercatorY(latitude) : latitude;
    return {ToView(longitude * 3600.0), ToView(-y * 3600.0)};
}

CLonLatPoint ProjectToWorld(int projectionType, const SPoint& view) {
    if (!IsGeographicProjection(projectionType))
        return {view.x, ToView(-static_cast<double>(view.y))};
    const double longitude = view.x / 3600.0;
    const double y = -view.y / 3600.0;
    const double latitude = projectionType == kProjectionMercator ? InverseMercatorY(y) : y;
    return {CLonLatPoint::FracDegToDegMinSec(longitude), CLonLatPoint::FracDegToDegMinSec(latitude)};
}

SRect ViewLimitsFromWorld(int projectionType, const CLonLatRect& world) {
    const SPoint northWest = ProjectToView(projectionType, {world.west, world.north});
    const SPoint southEast = ProjectToView(projectionType, {world.east, world.south});
    return {northWest.x, northWest.y, southEast.x, southEast.y};
}

CLonLatRect PlanarWorldLimitsFromView(const SRect& view) {
    return {view.left, ToView(-static_cast<double>(view.bottom)), view.right,
            ToView(-static_cast<double>(view.top))};
}
