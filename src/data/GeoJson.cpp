/*
 * Turns GeoJSON text into facility records and a project into GeoJSON text. On the way in,
 * ParseGeoJsonFacilities parses the whole text under a depth limit, then ReadDocument settles
 * whether coordinates are planar or geographic before ReadFeature handles the features in file
 * order. Problems travel back as message strings, where an empty string means success, and the
 * first one ends the reading. On the way out, FormatGeoJson gathers the tour first, because the
 * facility features need their places in it, and then joins the separately written pieces. Both
 * directions share the projection names, so these must match.
 */
#include "data/GeoJson.h"

#include "data/FacilityTable.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

using nlohmann::json;

namespace {
// Deeper nesting than any feature needs is refused while the text is read.
constexpr int kMaxDepth = 64;

// Kept apart from the json::exception family, so that ParseGeoJsonFacilities can catch it
// separately and report nesting rather than bad syntax.
class CTooDeep : public std::runtime_error {
public:
    CTooDeep() : std::runtime_error("too deep") {}
};

// Counterpart of ProjectionFromName: a name changed here must change there too, or the program's
// own files lose their projection on reading. Any value other than planar or mercator is written
// as equirectangular.
const char* ProjectionName(int projection) {
    switch (projection) {
    case kProjectionPlanar: return "planar";
    case kProjectionMercator: return "mercator";
    default: return "equirectangular";
    }
}

// The match is exact and case-sensitive. An unknown name gives nullopt, which ReadDocument treats
// as not planar, so the coordinates are then read as degrees.
std::optional<int> ProjectionFromName(const std::string& name) {
    if (name == "planar")
        return kProjectionPlanar;
    if (name == "equirectangular")
        return kProjectionEquirectangular;
    if (name == "mercator")
        return kProjectionMercator;
    return std::nullopt;
}

// A property as text: a string as it is, a whole number written out; nullopt for
// anything else (or when missing).
std::optional<std::string> TextProperty(const json& object, const char* key) {
    // Callers may pass a null value, as ReadFeature does when a feature has no properties; every
    // lookup then simply finds nothing.
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (found->is_string())
        return found->get<std::string>();
    // Only numbers written as integers count: 7 gives "7", while 7.0 is held as floating point and
    // gives nullopt.
    if (found->is_number_integer())
        return std::to_string(found->get<long long>());
    return std::nullopt;
}

// The replace handler matters because dump throws on invalid UTF-8 by default, which would lose
// the message being built.
std::string Shown(const json& value) {
    return ValueForMessage(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Reads one feature into the table; a message naming it when it cannot be read, "" when it
// is a facility or passed over.
std::string ReadFeature(const json& feature, size_t number, bool planar, SFacilityTable& table) {
    std::string where = Format("feature %zu", number);
    // The object test has to come first, since value() throws on anything that is not an object. A
    // missing type arrives as null and so fails the comparison too.
    if (!feature.is_object() || feature.value("type", json()) != "Feature")
        return "The " + where + " is no Feature object";
    if (const auto id = TextProperty(feature, "id"))
        where += Format(" (id \"%s\")", ValueForMessage(*id).c_str());
    // A missing geometry member is an error, whereas a geometry of null is accepted and the
    // feature passed over.
    const auto geometry = feature.find("geometry");
    if (geometry == feature.end())
        return "The " + where + " has no geometry member";
    if (geometry->is_null())
        return {};
    if (!geometry->is_object() || !geometry->contains("type"))
        return "The geometry of the " + where + " is no geometry object";
    // Returns the same empty string as a successful read, so other geometry kinds neither stop the
    // file nor add a record. Their coordinates are not examined.
    if ((*geometry)["type"] != "Point")
        return {};
    const auto coordinates = geometry->find("coordinates");
    if (coordinates == geometry->end() || !coordinates->is_array() || coordinates->size() < 2 ||
        coordinates->size() > 3)
        return "The Point of the " + where + " has no [longitude, latitude] coordinates";
    int32_t packed[2] = {0, 0};
    for (size_t k = 0; k < 2; ++k) {
        const json& value = (*coordinates)[k];
        const char* what = planar ? (k == 0 ? "x" : "y") : (k == 0 ? "longitude" : "latitude");
        if (!value.is_number())
            return Format("The %s of the %s is %s, not a number", what, where.c_str(),
                          Shown(value).c_str());
        const double number = value.get<double>();
        // The first coordinate is checked against 180 degrees and the second against 90. For
        // example, [200, 10] in feature 1 fails at k = 0 with "The longitude 200 of the feature 1
        // lies outside -180 to 180 degrees". Planar values take the whole-number check instead.
        const std::optional<int32_t> coordinate =
            planar ? PlanarCoordinate(number) : PackDegrees(number, k == 0 ? 180.0 : 90.0);
        if (!coordinate)
            return planar ? Format("The %s %s of the %s is no whole number within -%d to %d",
                                   what, Shown(value).c_str(), where.c_str(), 1073741823,
                                   1073741823)
                          : Format("The %s %s of the %s lies outside -%d to %d degrees", what,
                                   Shown(value).c_str(), where.c_str(), k == 0 ? 180 : 90,
                                   k == 0 ? 180 : 90);
        packed[k] = *coordinate;
    }
    // Tested after the geometry checks, so only Point features count towards the limit; lines and
    // polygons may follow a full table.
    if (table.records.size() >= static_cast<size_t>(kMaxFacilities))
        return Format("The %s is more than the %d facilities a project may hold", where.c_str(),
                      kMaxFacilities);
    SFacilityRecord record;
    record.where = where;
    record.location = CLonLatPoint(packed[0], packed[1]);
    // Missing properties and properties of null both become null here and are allowed; any other
    // non-object is refused below.
    const json properties = feature.value("properties", json());
    if (!properties.is_null() && !properties.is_object())
        return "The properties of the " + where + " are no object";
    // The id steps in only when label is missing or neither a string nor an integer. A label that
    // is an empty string is kept as empty and does not fall back to the id.
    record.label = TrimBlanks(
        TextProperty(properties, "label").value_or(TextProperty(feature, "id").value_or("")));
    record.name = TrimBlanks(
        TextProperty(properties, "name").value_or(TextProperty(properties, "title").value_or("")));
    // A shape that is null, a fraction or a boolean yields no text and leaves record.shape unset,
    // without a message. The same holds for color below.
    if (const auto shape = TextProperty(properties, "shape")) {
        const long value = DecodeShape(TrimBlanks(*shape));
        if (value < 0 || value >= kShapeCount)
            return Format("The shape \"%s\" of the %s is none of Ellipse, Rectangle, Triangle, "
                          "Diamond, Hexagon, or 0 to 4",
                          ValueForMessage(*shape).c_str(), where.c_str());
        record.shape = static_cast<int32_t>(value);
    }
    if (const auto color = TextProperty(properties, "color")) {
        // A negative result means the text was not understood. The 0 put in its place only lets
        // value be constructed; the test that follows still refuses the color.
        const long packedColor = DecodeColor(TrimBlanks(*color));
        const CPRGB value =
            CPRGB::FromPacked(static_cast<uint32_t>(packedColor < 0 ? 0 : packedColor));
        if (packedColor < 0 || (value.IsPaletteIndex() && value.GetPaletteIndex() >= kPaletteSize))
            return Format("The color \"%s\" of the %s is no palette name, palette number 0 to %d "
                          "or #RRGGBB",
                          ValueForMessage(*color).c_str(), where.c_str(), kPaletteSize - 1);
        record.color = value.GetPacked();
    }
    // Appended only after every check has passed, so a refused feature leaves no partial record.
    table.records.push_back(std::move(record));
    return {};
}
// Declared ahead because ParseGeoJsonFacilities calls it before its definition in the second
// unnamed namespace.
std::string ReadDocument(const json& document, SFacilityTable& table);
} // namespace

// Returns an empty string on success. The table is cleared first, but after a failure it can still
// hold the title, projection and records read before the faulty feature, so callers must go by the
// message.
std::string ParseGeoJsonFacilities(std::string_view text, SFacilityTable& table) {
    table = {};
    text = WithoutByteOrderMark(text);
    json document;
    try {
        // The callback runs during parsing, so throwing from it stops the work before a deeply
        // nested tree is built. Returning true keeps the value; false would discard it.
        document = json::parse(
            text.begin(), text.end(),
            [](int depth, json::parse_event_t, json&) {
                if (depth > kMaxDepth)
                    throw CTooDeep();
                return true;
            });
    } catch (const json::exception& error) {
        // Syntax, a number too large for a double, text that is no UTF-8.
        return Format("The file is no JSON text: %s", error.what());
    } catch (const CTooDeep&) {
        return Format("The file nests objects and arrays deeper than %d levels", kMaxDepth);
    }
    try {
        return ReadDocument(document, table);
    } catch (const json::exception& error) {
        // A member of an unexpected kind that the checks above did not foresee.
        return Format("The file is no GeoJSON the program can read: %s", error.what());
    }
}

namespace {
std::string ReadDocument(const json& document, SFacilityTable& table) {
    if (!document.is_object())
        return "The file holds no GeoJSON object";
    const json type = document.value("type", json());
    bool planar = false;
    // Has to be settled before any feature is read, because planar decides how each coordinate is
    // checked. Without this member, or with one that is no object, the document counts as
    // geographic.
    if (const auto own = document.find("rovan"); own != document.end() && own->is_object()) {
        if (const auto projection = TextProperty(*own, "projection"))
            table.projection = ProjectionFromName(*projection);
        if (const auto title = TextProperty(*own, "title"))
            table.title = *title;
        planar = table.projection == kProjectionPlanar;
    }
    table.geographic = !planar;
    if (type == "Feature")
        return ReadFeature(document, 1, planar, table);
    if (type != "FeatureCollection")
        return Format("The file's GeoJSON object is of type %s, not a FeatureCollection or a "
                      "Feature",
                      Shown(type).c_str());
    const auto features = document.find("features");
    if (features == document.end() || !features->is_array())
        return "The FeatureCollection has no features array";
    // Features are numbered from 1 in messages. An empty array is no error and leaves the table
    // without records.
    for (size_t k = 0; k < features->size(); ++k)
        if (std::string problem = ReadFeature((*features)[k], k + 1, planar, table);
            !problem.empty())
            return problem;
    return {};
}
} // namespace

std::string FormatGeoJson(const CRovanDoc& project) {
    // Written in the order a reader expects (type first), one feature per line.
    using ordered = nlohmann::ordered_json;
    const bool geographic = IsGeographicProjection(project.GetMapProjectionType());
    auto coordinates = [geographic](const CNode& node) {
        if (geographic)
            return ordered::array({CLonLatPoint::DegMinSecToFracDeg(node.location.x),
                                   CLonLatPoint::DegMinSecToFracDeg(node.location.y)});
        return ordered::array({node.location.x, node.location.y});
    };
    auto dump = [](const ordered& value) {
        return value.dump(-1, ' ', false, ordered::error_handler_t::replace);
    };
    const CTour* tour = project.GetCurrentTour();
    // Indexed by a node's index, with 0 meaning off the tour. A tour visiting indexes 2 and then 0
    // of three facilities gives position {2, 0, 1}, and the facility with index 1 is written with
    // a tourPosition of null.
    std::vector<long> position(static_cast<size_t>(project.GetFacilityCount()), 0);
    ordered line = ordered::array();
    if (tour != nullptr) {
        long place = 0;
        for (const CNode* node : tour->ToVector()) {
            // A tour node whose index lies outside the facilities gets no place number, yet its
            // point still joins the line.
            if (node->index >= 0 && node->index < project.GetFacilityCount())
                position[static_cast<size_t>(node->index)] = ++place;
            line.push_back(coordinates(*node));
        }
        if (tour->closed && !line.empty())
            line.push_back(line.front());
    }
    std::vector<std::string> features;
    for (const CNode* node : project.facilities) {
        const long place = position[static_cast<size_t>(node->index)];
        // The library turns a brace list into an object only when every element is a pair starting
        // with a string, so each member must keep that form.
        ordered feature = {{"type", "Feature"},
                           {"geometry", {{"type", "Point"}, {"coordinates", coordinates(*node)}}},
                           {"properties",
                            {{"label", node->label},
                             {"name", node->name},
                             {"shape", GetShapeName(node->shape)},
                             {"color", GetColorName(node->color)},
                             {"tourPosition", place > 0 ? ordered(place) : ordered()}}}};
        features.push_back(dump(feature));
    }
    // A LineString needs at least two positions, so an empty tour or an open one with a single
    // node gets no line feature.
    if (tour != nullptr && line.size() >= 2) {
        ordered feature = {{"type", "Feature"},
                           {"geometry", {{"type", "LineString"}, {"coordinates", line}}},
                           {"properties",
                            {{"title", project.GetTitle()},
                             {"tourLength", tour->Length(project.distances)},
                             {"facilityCount", tour->facilityCount},
                             {"closed", tour->closed}}}};
        features.push_back(dump(feature));
    }
    // Written for geographic projects too, so that ReadDocument can restore the title and
    // projection as well as recognize planar coordinates.
    const ordered own = {{"title", project.GetTitle()},
                         {"projection", ProjectionName(project.GetMapProjectionType())}};
    // Put together by hand because dump would give either one single line or fully indented
    // output, not one feature per line. Each inserted piece is already valid JSON.
    std::string text = "{\"type\": \"FeatureCollection\",\n\"rovan\": " + dump(own) +
                       ",\n\"features\": [";
    for (size_t k = 0; k < features.size(); ++k)
        text += (k == 0 ? "\n" : ",\n") + features[k];
    text += "\n]}\n";
    return text;
}
