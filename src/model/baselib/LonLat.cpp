/*
 * Converts angles between packed and fractional degrees, measures great-circle distances in
 * fractional degrees, and merges view rectangles.
 */
#include "model/baselib/LonLat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

double CLonLatPoint::DegMinSecToFracDeg(int32_t packed) {
    // Widened first, so that even the smallest 32-bit value has a magnitude. For -795856 the parts
    // are 79, 58 and 56, giving about -79.9822.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(packed));
    const double degrees = static_cast<double>(magnitude / 10000) +
                           static_cast<double>((magnitude / 100) % 100) / 60.0 +
                           static_cast<double>(magnitude % 100) / 3600.0;
    return packed < 0 ? -degrees : degrees;
}

int32_t CLonLatPoint::FracDegToDegMinSec(double degrees) {
    const bool negative = degrees < 0;
    // Rounding once, to whole seconds, lets the carry reach minutes and degrees: 59.9999 becomes
    // 216000 seconds and packs as 600000, not as 595960.
    const int64_t totalSeconds = std::llround(std::fabs(degrees) * 3600.0);
    const int64_t wholeDegrees = totalSeconds / 3600;
    const int64_t minutes = (totalSeconds / 60) % 60;
    const int64_t seconds = totalSeconds % 60;
    const int64_t packed = wholeDegrees * 10000 + minutes * 100 + seconds;
    return static_cast<int32_t>(negative ? -packed : packed);
}

double CLonLatPoint::DegreesToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }

double CLonLatPoint::GreatCircleDistance(double latitude1, double longitude1, double latitude2,
                                         double longitude2, double radius) {
    const double phi1 = DegreesToRadians(latitude1);
    const double phi2 = DegreesToRadians(latitude2);
    const double dPhi = phi2 - phi1;
    const double dLambda = DegreesToRadians(longitude2 - longitude1);
    const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                     std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding can push the root slightly above 1, where asin would return NaN.
    return 2.0 * radius * std::asin(std::min(1.0, std::sqrt(a)));
}

void SRect::UnionWith(const SRect& other) {
    if (other.IsEmpty())
        return;
    // Without this, a default rectangle at the origin would stretch the union to include (0, 0).
    if (IsEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}
