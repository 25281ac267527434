// CSV tables (RFC 4180): the facilities of a spreadsheet, the facilities of the project
// with their tour positions, and the statistics table.
//
// Reading: the first record is the header; its delimiter (comma, semicolon or tab,
// whichever it holds most of outside quotes; comma when it holds none) is the file's. A
// quoted field may hold delimiters, line ends and doubled quotes; any other quote is
// refused. Columns are found by name, in any letter case and order: label, name, x and y
// (a planar table) or longitude and latitude, also lon and lat (a geographic table, in
// fractional degrees), shape (name or number), color or colour (palette name, palette
// number or #RRGGBB). Other columns are left alone. Coordinates are C-locale numbers;
// in a table delimited by semicolons or tabs a decimal comma is taken as well. Planar
// coordinates must be whole numbers. Empty lines and lines of empty fields are skipped.
//
// Writing: comma-delimited, CR LF line ends, fields quoted where they need it, numbers in
// the C locale with the digits that read back to the same value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CRovanDoc;
struct SFacilityTable;

struct SCsvRecord {
    size_t line = 0; // the line the record starts on, from 1
    std::vector<std::string> fields;
};

// ',', ';' or '\t' as the header line of the text holds most of them outside quotes.
char SniffCsvDelimiter(std::string_view text);
// The records of the text, or the message that names the line of bad quoting.
std::string ParseCsvRecords(std::string_view text, char delimiter, std::vector<SCsvRecord>& records);
// The field as written in a record: quoted when it holds the delimiter, a quote, a line
// end or blanks at either end.
std::string CsvField(const std::string& value, char delimiter = ',');

// The facilities of a CSV text, or the message that names the line (and column) that
// cannot be read. The table is geographic when its coordinates are longitudes and
// latitudes.
std::string ParseCsvFacilities(std::string_view text, SFacilityTable& table);

// The project's facilities in project order: label, name, x and y (longitude and latitude
// in fractional degrees for a geographic project), shape, color and tour_position (the
// 1-based place on the current tour, empty when the facility is not on it).
std::string FormatCsvFacilities(const CRovanDoc& project);

// The statistics table, one row per run in run order after a header row: number, name,
// distance, best_distance, penalty, on_tour, lower_bound, best_bound, gap, run_time,
// iterations, count, delta_objective, parameter, seed.
std::string FormatStatisticsCsv(const CRovanDoc& project);
