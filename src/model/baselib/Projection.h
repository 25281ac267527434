// Map projections from world coordinates to view units.
//
// View units are 32-bit integers with y growing downwards, as on a screen.
// - Type 0, planar: one view unit per world unit, y negated: view (x, -y). The world
//   limits follow from the view limits and back exactly.
// - Type 1, geographic equirectangular: one view unit per arc second of longitude and of
//   latitude: view (lon * 3600, -lat * 3600), angles in fractional degrees.
// - Type 2, geographic Mercator: x as type 1, y = -3600 * (180 / pi) * ln(tan(pi/4 + lat/2)),
//   latitudes clamped to +-85 degrees.
#pragma once

#include "model/baselib/LonLat.h"

constexpr int kProjectionPlanar = 0;
constexpr int kProjectionEquirectangular = 1;
constexpr int kProjectionMercator = 2;

SPoint ProjectToView(int projectionType, const CLonLatPoint& world);
// The inverse, rounded to the nearest world unit (planar) or second (geographic).
CLonLatPoint ProjectToWorld(int projectionType, const SPoint& view);
// The view rectangle that holds the world limits.
SRect ViewLimitsFromWorld(int projectionType, const CLonLatRect& worldLimits);
// The planar world limits of a view rectangle (the inverse of the planar mapping).
CLonLatRect PlanarWorldLimitsFromView(const SRect& viewLimits);
bool IsGeographicProjection(int projectionType);

constexpr int kMapProjectionCount = 3;
// "Planar", "Equirectangular", "Mercator"; "Unknown" for any other type.
const char* GetMapProjectionName(int projectionType);

// The world radius choices of a geographic project.
constexpr double kWorldRadiusKilometres = 6371.0;
constexpr double kWorldRadiusMiles = 3958.8;
