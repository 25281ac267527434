// GeoJSON (RFC 7946): Point features as facilities, and the project as a FeatureCollection
// that any GIS or web map opens.
//
// Reading: a FeatureCollection or a single Feature. Every feature whose geometry is a
// Point [longitude, latitude] (an altitude after them is ignored) becomes a facility; the
// others (lines, polygons, features without geometry) are passed over. Its label is the
// property "label" (a string or a whole number), else the feature's "id"; its name is the
// property "name", else "title"; "shape" and "color" as in a CSV table. A document this
// program wrote of a planar project carries "rovan": {"projection": "planar"} and x and y
// in its coordinates, which are read back as such; its title comes back too.
//
// Writing: one Point feature per facility (properties label, name, shape, color and
// tourPosition, null when off the tour), then the current tour as a LineString feature,
// closed (its first point repeated) when the tour is, with the properties title,
// tourLength, facilityCount and closed. Coordinates of a geographic project are
// fractional degrees with the digits that read back to the same value, hence to the same
// packed second.
#pragma once

#include <string>
#include <string_view>

class CRovanDoc;
struct SFacilityTable;

// The facilities of a GeoJSON text, or the message that names the feature (or the place
// where the text is no JSON) and says why it cannot be read.
std::string ParseGeoJsonFacilities(std::string_view text, SFacilityTable& table);

std::string FormatGeoJson(const CRovanDoc& project);
