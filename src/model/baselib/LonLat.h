// Points and rectangles in world coordinates.
//
// Planar projects use plain integers. Geographic projects pack an angle into one signed
// integer as degrees * 10000 + minutes * 100 + seconds, the sign carried by the whole
// value: 40 deg 26' 46" north is 402646, 79 deg 58' 56" west is -795856. The packed form thus
// runs on a scale of degrees * 10000, like the random draws that create facilities.
#pragma once

#include <cstdint>

class CLonLatPoint {
public:
    CLonLatPoint() = default;
    CLonLatPoint(int32_t x, int32_t y) : x(x), y(y) {}

    int32_t GetLongitude() const { return x; }
    int32_t GetLatitude() const { return y; }
    bool operator==(const CLonLatPoint&) const = default;

    // Packed degrees-minutes-seconds to fractional degrees.
    static double DegMinSecToFracDeg(int32_t packed);
    // Fractional degrees to the packed form, rounded to the nearest second.
    static int32_t FracDegToDegMinSec(double degrees);
    static double DegreesToRadians(double degrees);
    // Great-circle distance on a sphere of the given radius (haversine formula); all
    // angles in fractional degrees.
    static double GreatCircleDistance(double latitude1, double longitude1, double latitude2,
                                      double longitude2, double radius);

    int32_t x = 0; // x or longitude
    int32_t y = 0; // y or latitude
};

class CLonLatRect {
public:
    CLonLatRect() = default;
    CLonLatRect(int32_t west, int32_t south, int32_t east, int32_t north)
        : west(west), south(south), east(east), north(north) {}

    // Points on the edges are inside.
    bool PtInRect(const CLonLatPoint& point) const {
        return point.x >= west && point.x <= east && point.y >= south && point.y <= north;
    }
    bool operator==(const CLonLatRect&) const = default;

    int32_t west = 0, south = 0, east = 0, north = 0;
};

// Rectangle of four 32-bit integers in view units; top < bottom on screen.
struct SRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Union that treats an empty rectangle as nothing.
    void UnionWith(const SRect& other);
    bool operator==(const SRect&) const = default;
};

struct SPoint {
    int32_t x = 0, y = 0;
    bool operator==(const SPoint&) const = default;
};
