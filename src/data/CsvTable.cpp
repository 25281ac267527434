/*
 * Turns CSV text into a facility table, and writes a project's facilities and run statistics as
 * CSV. For reading, ParseCsvFacilities drops a byte order mark, has SniffCsvDelimiter pick the
 * delimiter and ParseCsvRecords split the text, then maps the header names to columns and converts
 * the rows. Problems come back as a message string; an empty string means success. The table is
 * only a description at that point: whether labels are free and whether the world holds the
 * locations is judged later, in AddFacilityTable. Both writers build the whole text in memory,
 * with CsvField for texts and ExactNumber for fractions.
 */
#include "data/CsvTable.h"

#include "data/FacilityTable.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

namespace {
constexpr const char* kCsvLineEnd = "\r\n";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The shortest text that reads back to the same double, in the C locale.
std::string ExactNumber(double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer suffices. to_chars writes no terminating null, hence the string built from two
    // pointers.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsBlankRecord(const SCsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return TrimBlanks(field).empty(); });
}

// The column names a facility table knows, each with the field it fills.
enum class EColumn { kLabel, kName, kX, kY, kLongitude, kLatitude, kShape, kColor };
// Keys must stay in lower case, since header names are lowered before the lookup. Spellings of one
// column share a value, so a header with both lon and longitude is refused as naming the column
// twice.
const std::map<std::string, EColumn>& ColumnNames() {
    static const std::map<std::string, EColumn> names = {
        {"label", EColumn::kLabel},         {"name", EColumn::kName},
        {"x", EColumn::kX},                 {"y", EColumn::kY},
        {"longitude", EColumn::kLongitude}, {"lon", EColumn::kLongitude},
        {"latitude", EColumn::kLatitude},   {"lat", EColumn::kLatitude},
        {"shape", EColumn::kShape},         {"color", EColumn::kColor},
        {"colour", EColumn::kColor},
    };
    return names;
}

// Messages use these full names whatever the header said: a bad value under lon is reported as
// longitude.
const char* ColumnTitle(EColumn column) {
    switch (column) {
    case EColumn::kLabel: return "label";
    case EColumn::kName: return "name";
    case EColumn::kX: return "x";
    case EColumn::kY: return "y";
    case EColumn::kLongitude: return "longitude";
    case EColumn::kLatitude: return "latitude";
    case EColumn::kShape: return "shape";
    case EColumn::kColor: return "color";
    }
    return "";
}

// A number of a field: C-locale notation, or a decimal comma where commas do not
// delimit fields.
std::optional<double> FieldNumber(const std::string& field, char delimiter) {
    std::string text = TrimBlanks(field);
    // Exactly one comma and no point make a decimal comma: in a semicolon table "3,5" reads as
    // 3.5, and "1,234" as 1.234, not as a thousand. "1,234.5" and "1,234,567" are passed on
    // unchanged.
    if (delimiter != ',' && std::count(text.begin(), text.end(), ',') == 1 &&
        text.find('.') == std::string::npos)
        std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    if (!ParseDouble(text, value))
        return std::nullopt;
    return value;
}
} // namespace

char SniffCsvDelimiter(std::string_view text) {
    size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the flag twice and leaves it as it was, which spares this scan any
        // look-ahead.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    // A tie with the comma goes to the comma, a tie between semicolon and tab to the semicolon.
    // The header "name;x;y,z" counts two semicolons against one comma and gives ';'.
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

// Walks the text once: an outer turn reads one record, an inner turn one field, and line follows
// the line ends for the messages. After a failure, records still holds what came before the bad
// record, so use it only when the message is empty.
std::string ParseCsvRecords(std::string_view text, char delimiter,
                            std::vector<SCsvRecord>& records) {
    records.clear();
    const size_t n = text.size();
    size_t i = 0;
    size_t line = 1;
    while (i < n) {
        SCsvRecord record;
        // Taken before the fields are read, because line ends inside a quoted field move line on.
        record.line = line;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                const size_t openedOn = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        return Format("Line %zu: the quoted field that opens here is never closed",
                                      openedOn);
                    const char c = text[i];
                    if (c == '"') {
                        // Two quotes in a row stand for one: "a""b" yields a"b. A quote on its own
                        // ends the field.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field += c;
                    ++i;
                }
                // Only a delimiter, a line end or the end of the text may follow a closing quote;
                // even a blank is refused.
                if (i < n && text[i] != delimiter && text[i] != '\r' && text[i] != '\n')
                    return Format("Line %zu: text follows the closing quote of a field (a quote "
                                  "inside a quoted field is written twice)",
                                  line);
            } else {
                while (i < n && text[i] != delimiter && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return Format("Line %zu: a quote inside a field that does not begin with "
                                      "one (such a field is quoted, and its quotes written twice)",
                                      line);
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            // Going round again after a delimiter, even at the end of the text, gives "a," its
            // second, empty field; otherwise such a row would be one field short of the header.
            if (i < n && text[i] == delimiter) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) {
            // CR LF, LF or a CR alone.
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            // For CR LF the CR was stepped over above, so the pair counts as one line. A line end
            // that closes the text starts no further record, as the outer loop stops there.
            ++i;
            ++line;
        }
        // Dropped only after line has moved on, so the records behind a blank one keep their true
        // line numbers.
        if (!IsBlankRecord(record))
            records.push_back(std::move(record));
    }
    return {};
}

std::string CsvField(const std::string& value, char delimiter) {
    // The emptiness test must come before front and back, which are undefined on an empty string.
    // An empty value is written as nothing at all.
    const bool needsQuotes =
        value.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos ||
        (!value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '\t' ||
                            value.back() == '\t'));
    if (!needsQuotes)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Works in two stages: the header settles the columns and the kind of table, then the later
// records are converted accordingly. The first fault ends the reading with the earlier rows still
// in the table, so use it only when the returned message is empty.
std::string ParseCsvFacilities(std::string_view text, SFacilityTable& table) {
    table = {};
    // Must come before the header is looked at: left in place, the mark would become part of the
    // first column name, which would then not be recognized.
    text = WithoutByteOrderMark(text);
    const char delimiter = SniffCsvDelimiter(text);
    std::vector<SCsvRecord> records;
    if (std::string problem = ParseCsvRecords(text, delimiter, records); !problem.empty())
        return problem;
    if (records.empty())
        return "The file holds no header row";
    const SCsvRecord& header = records.front();
    std::map<EColumn, size_t> columns;
    for (size_t k = 0; k < header.fields.size(); ++k) {
        const auto found = ColumnNames().find(Lower(TrimBlanks(header.fields[k])));
        if (found == ColumnNames().end())
            continue;
        // emplace leaves an existing entry alone and reports false, which reveals a repeated
        // column. Unknown names were skipped above and may repeat.
        if (!columns.emplace(found->second, k).second)
            return Format("Line %zu: the header row names the %s column twice", header.line,
                          ColumnTitle(found->second));
    }
    // One column of a pair is enough to fix the kind: a header with lat but no longitude counts as
    // geographic and is then refused as incomplete.
    const bool planar = columns.count(EColumn::kX) != 0 || columns.count(EColumn::kY) != 0;
    const bool geographic =
        columns.count(EColumn::kLongitude) != 0 || columns.count(EColumn::kLatitude) != 0;
    if (planar && geographic)
        return Format("Line %zu: the header row names both x and y and longitude and latitude "
                      "columns; a table holds one kind",
                      header.line);
    const EColumn first = geographic ? EColumn::kLongitude : EColumn::kX;
    const EColumn second = geographic ? EColumn::kLatitude : EColumn::kY;
    if (columns.count(first) == 0 || columns.count(second) == 0)
        return Format("Line %zu: the header row has no %s columns (x and y, or longitude and "
                      "latitude, or lon and lat)",
                      header.line, geographic ? "longitude and latitude" : "x and y");
    table.geographic = geographic;
    // Tells a missing column (no value) from an empty field (empty string). The index comes from
    // the header, so it is valid only for a record that has passed the field count test below.
    auto fieldOf = [&](const SCsvRecord& record, EColumn column) -> std::optional<std::string> {
        const auto found = columns.find(column);
        if (found == columns.end())
            return std::nullopt;
        return TrimBlanks(record.fields[found->second]);
    };
    for (size_t r = 1; r < records.size(); ++r) {
        const SCsvRecord& record = records[r];
        if (record.fields.size() != header.fields.size())
            return Format("Line %zu has %zu fields, but the header row (line %zu) has %zu",
                          record.line, record.fields.size(), header.line, header.fields.size());
        // Stops an oversized file before the table outgrows the limit; AddFacilityTable compares
        // again with the room left in the project.
        if (table.records.size() >= static_cast<size_t>(kMaxFacilities))
            return Format("Line %zu: the file holds more than %d facilities, the most a project "
                          "may hold",
                          record.line, kMaxFacilities);
        SFacilityRecord facility;
        facility.where = Format("line %zu", record.line);
        facility.label = fieldOf(record, EColumn::kLabel).value_or("");
        facility.name = fieldOf(record, EColumn::kName).value_or("");
        int32_t coordinates[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const EColumn column = k == 0 ? first : second;
            // Can be dereferenced because a header without both coordinate columns was refused
            // above.
            const std::string value = *fieldOf(record, column);
            const char* title = ColumnTitle(column);
            if (value.empty())
                return Format("Line %zu: the %s field is empty", record.line, title);
            const std::optional<double> number = FieldNumber(value, delimiter);
            if (!number)
                return Format("Line %zu: the %s \"%s\" is not a number", record.line, title,
                              ValueForMessage(value).c_str());
            std::optional<int32_t> packed;
            if (geographic)
                packed = PackDegrees(*number, k == 0 ? 180.0 : 90.0);
            else
                packed = PlanarCoordinate(*number);
            if (!packed)
                return geographic
                           ? Format("Line %zu: the %s %s lies outside -%d to %d degrees",
                                    record.line, title, ValueForMessage(value).c_str(),
                                    k == 0 ? 180 : 90, k == 0 ? 180 : 90)
                           : Format("Line %zu: the %s %s is no whole number within -%d to %d",
                                    record.line, title, ValueForMessage(value).c_str(),
                                    1073741823, 1073741823);
            coordinates[k] = *packed;
        }
        facility.location = CLonLatPoint(coordinates[0], coordinates[1]);
        // An absent column or an empty field leaves the shape unset, and AddFacilityTable then
        // uses shape 0.
        if (const auto shape = fieldOf(record, EColumn::kShape); shape && !shape->empty()) {
            const long value = DecodeShape(*shape);
            if (value < 0 || value >= kShapeCount)
                return Format("Line %zu: \"%s\" is no shape (Ellipse, Rectangle, Triangle, "
                              "Diamond, Hexagon, or 0 to 4)",
                              record.line, ValueForMessage(*shape).c_str());
            facility.shape = static_cast<int32_t>(value);
        }
        if (const auto color = fieldOf(record, EColumn::kColor); color && !color->empty()) {
            const long packed = DecodeColor(*color);
            // A negative result means the text gave no color. Zero replaces it only for the cast;
            // the test below still refuses on packed itself, and also refuses a palette number
            // past the end of the palette.
            const CPRGB value = CPRGB::FromPacked(static_cast<uint32_t>(packed < 0 ? 0 : packed));
            if (packed < 0 || (value.IsPaletteIndex() && value.GetPaletteIndex() >= kPaletteSize))
                return Format("Line %zu: \"%s\" is no color (a palette name, a palette number "
                              "0 to %d, or #RRGGBB)",
                              record.line, ValueForMessage(*color).c_str(), kPaletteSize - 1);
            facility.color = value.GetPacked();
        }
        table.records.push_back(std::move(facility));
    }
    return {};
}

// Notes the tour places in a first pass and writes the rows in a second, so the rows keep project
// order. ParseCsvFacilities knows these column names except tour_position, which it skips.
std::string FormatCsvFacilities(const CRovanDoc& project) {
    const bool geographic = IsGeographicProjection(project.GetMapProjectionType());
    // Indexed by facility index. 0 marks a facility off the tour, which works because places start
    // at 1; without a current tour every entry stays 0.
    std::vector<long> position(static_cast<size_t>(project.GetFacilityCount()), 0);
    if (const CTour* tour = project.GetCurrentTour()) {
        long place = 0;
        for (const CNode* node : tour->ToVector())
            if (node->index >= 0 && node->index < project.GetFacilityCount())
                position[static_cast<size_t>(node->index)] = ++place;
    }
    std::string text = geographic ? "label,name,longitude,latitude,shape,color,tour_position"
                                  : "label,name,x,y,shape,color,tour_position";
    text += kCsvLineEnd;
    for (const CNode* node : project.facilities) {
        // A geographic location is packed as degrees, minutes and seconds: 13000, 1 degree 30
        // minutes, goes out as 1.5, the fractional form the import takes.
        const std::string x = geographic
                                  ? ExactNumber(CLonLatPoint::DegMinSecToFracDeg(node->location.x))
                                  : std::to_string(node->location.x);
        const std::string y = geographic
                                  ? ExactNumber(CLonLatPoint::DegMinSecToFracDeg(node->location.y))
                                  : std::to_string(node->location.y);
        const long place = position[static_cast<size_t>(node->index)];
        text += CsvField(node->label) + ',' + CsvField(node->name) + ',' + x + ',' + y + ',' +
                CsvField(GetShapeName(node->shape)) + ',' + CsvField(GetColorName(node->color)) +
                ',' + (place > 0 ? std::to_string(place) : std::string()) + kCsvLineEnd;
    }
    return text;
}

std::string FormatStatisticsCsv(const CRovanDoc& project) {
    // Only position ties these names to the values appended below, so change both together.
    std::string text = "number,name,distance,best_distance,penalty,on_tour,lower_bound,best_bound,"
                       "gap,run_time,iterations,count,delta_objective,parameter,seed";
    text += kCsvLineEnd;
    for (const auto& row : project.algoStats) {
        text += std::to_string(row->number) + ',' + CsvField(row->name) + ',' +
                ExactNumber(row->distance) + ',' + ExactNumber(row->bestDistance) + ',' +
                ExactNumber(row->penalty) + ',' + std::to_string(row->tourFacilityCount) + ',' +
                ExactNumber(row->lowerBound) + ',' + ExactNumber(row->bestBound) + ',' +
                ExactNumber(row->gap) + ',' + ExactNumber(row->runTime) + ',' +
                std::to_string(row->iterations) + ',' + std::to_string(row->count) + ',' +
                ExactNumber(row->deltaObjective) + ',' + std::to_string(row->parameter) + ',' +
                std::to_string(row->seed) + kCsvLineEnd;
    }
    return text;
}
