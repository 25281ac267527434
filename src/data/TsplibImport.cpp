/*
 * Turns the text of a TSPLIB problem into facilities and a distance matrix, in two stages. A
 * reader goes through the lines once, gathers keywords and section data in its public members and
 * checks that they are complete. Only then is the project touched: the weight type picks the
 * world, the norm and the distance factor, the facilities are placed, and the matrix is filled
 * from the type's own formula or from the listed weights. Both stages report a bad file by
 * throwing an exception that carries a line number; the import function catches it, shows the
 * message and empties the project.
 */
#include "data/TsplibImport.h"

#include "data/DataKeys.h"
#include "model/baselib/SafeFile.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {
// Small enough that a scaled coordinate still fits an int32_t, which ends at 2147483647;
// PlanarLayout casts without a further check because of this.
constexpr double kMaxScaledCoordinate = 1e9;
constexpr int kMaxDecimals = 9;
// TSPLIB prescribes this radius and the shortened pi below. More exact values would shift some
// rounded GEO distances by one and so change tour lengths.
constexpr double kTsplibEarthRadius = 6378.388;
constexpr double kTsplibPi = 3.141592;
constexpr int32_t kGlobeLongitude = 1800000; // 180 degrees packed
constexpr int32_t kGlobeLatitude = 900000;   // 90 degrees packed
// The carriage return is among the blanks because the reader splits at line feeds only, so a line
// that ended in CR LF still carries its CR.
constexpr const char* kBlanks = " \t\r\n\v\f";
// The longest tour an explicit matrix may give: 2^53, up to which every sum of whole
// weights is exact in a double. Far larger weights made tour lengths overflow to
// infinity (and penalties and gaps not a number).
constexpr double kMaxTourLength = 9007199254740992.0;

enum class EWeightType { kEuc2D, kCeil2D, kAtt, kMan2D, kMax2D, kGeo, kExplicit };
// kNone stands both for a file without a format line and for FUNCTION. WeightCount refuses it, so
// it matters only where weights are listed.
enum class EWeightFormat { kNone, kFullMatrix, kUpperRow, kLowerRow, kUpperDiagRow, kLowerDiagRow };

struct SWeightTypeName {
    const char* name;
    EWeightType type;
};
// The names are in capitals because they are compared with Upper(value); an entry with a small
// letter would never match.
const SWeightTypeName kWeightTypes[] = {
    {"EUC_2D", EWeightType::kEuc2D},      {"CEIL_2D", EWeightType::kCeil2D},
    {"ATT", EWeightType::kAtt},           {"MAN_2D", EWeightType::kMan2D},
    {"MAX_2D", EWeightType::kMax2D},      {"GEO", EWeightType::kGeo},
    {"EXPLICIT", EWeightType::kExplicit},
};

struct SWeightFormatName {
    const char* name;
    EWeightFormat format;
};
const SWeightFormatName kWeightFormats[] = {
    {"FULL_MATRIX", EWeightFormat::kFullMatrix},
    {"UPPER_ROW", EWeightFormat::kUpperRow},
    {"LOWER_ROW", EWeightFormat::kLowerRow},
    {"UPPER_DIAG_ROW", EWeightFormat::kUpperDiagRow},
    {"LOWER_DIAG_ROW", EWeightFormat::kLowerDiagRow},
};

// Keeps the line number, counted from 1, apart from the text, so that ImportTsplibText can put the
// file name and line in front of the message.
class CTsplibError : public std::runtime_error {
public:
    CTsplibError(int line, const std::string& what) : std::runtime_error(what), line(line) {}
    int line;
};

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // plain char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Decimal places a number's text needs ("12.50" 1, "1.5e+01" 0, "125e-2" 2).
int DecimalsOf(const std::string& text) {
    // Works on the text because a double cannot tell how many decimals were written. Without an
    // exponent, substr takes the whole text as mantissa.
    const size_t exponentAt = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, exponentAt);
    long exponent = 0;
    if (exponentAt != std::string::npos && !ParseLong(text.substr(exponentAt + 1), exponent))
        exponent = 0;
    const size_t point = mantissa.find('.');
    long fractionDigits = 0;
    if (point != std::string::npos) {
        // Trailing zeros do not count. In "12.50" the point is at 2 and the last other character
        // at 3, giving 1; in "12.00" the search stops at the point itself, giving 0.
        const size_t lastNonZero = mantissa.find_last_not_of('0');
        fractionDigits = lastNonZero > point ? static_cast<long>(lastNonZero - point) : 0;
    }
    // A negative exponent adds decimals and a positive one removes them: "125e-2" gives 0 + 2 = 2,
    // while "1.5e3" gives 1 - 3, raised to 0. The upper bound keeps the result within an int.
    return static_cast<int>(std::clamp(fractionDigits - exponent, 0L, 400L));
}

// TSPLIB's nint, kept in a double: distances of large worlds exceed 32 bits.
double NearestInt(double value) {
    // Halves go up, so 2.5 becomes 3. The distances passed in are not negative, so the direction
    // of rounding below zero does not matter.
    return std::floor(value + 0.5);
}

// A pair as the file gives it. For GEO files x is the latitude and y the longitude, the reverse of
// the order CLonLatPoint takes.
struct SPoint2 {
    double x = 0, y = 0;
};

// The TSPLIB GEO angle DDD.MM in radians, as the format defines it.
double GeoRadians(double value) {
    // The cast cuts toward zero, so degrees and minutes keep the same sign: -12.30 splits into -12
    // and -0.30, and 5 * -0.30 / 3 adds -0.5, giving -12.5 degrees. The value must fit a long;
    // BuildProject ensures this by packing every GEO coordinate before it computes distances.
    const double degrees = static_cast<double>(static_cast<long>(value));
    const double minutes = value - degrees;
    return kTsplibPi * (degrees + 5.0 * minutes / 3.0) / 180.0;
}

// The TSPLIB GEO angle DDD.MM packed as degrees, minutes and seconds, or nullopt when its
// magnitude passes `limit` (packed). The magnitude is checked before any integer conversion,
// since a file may give any finite number.
std::optional<int32_t> PackGeoAngle(double value, int32_t limit) {
    const double magnitude = std::fabs(value);
    // Written as a negated comparison so that a value that is not a number is refused too. This
    // bound only makes the conversions below possible; the exact test is the one against limit.
    if (!(magnitude < 1000.0))
        return std::nullopt;
    const double degrees = std::floor(magnitude);
    // Going through total seconds carries full minutes and degrees over. 12.345 is 12 degrees and
    // 34.5 minutes, so 43200 + 2070 = 45270 seconds, packed as 123430. 10.60 gives 39600 seconds,
    // which is packed as 110000.
    const long long totalSeconds =
        static_cast<long long>(degrees) * 3600 + std::llround((magnitude - degrees) * 100.0 * 60.0);
    const long long packed =
        totalSeconds / 3600 * 10000 + (totalSeconds / 60) % 60 * 100 + totalSeconds % 60;
    if (packed > limit)
        return std::nullopt;
    // The sign is put back only here, so angles on both sides of zero round alike.
    return static_cast<int32_t>(value < 0 ? -packed : packed);
}

// The weight between two different nodes as the type defines it, a whole number in each case. The
// coordinates must be the file's own, not the scaled ones of the layout, or the rounding would
// take place at the wrong digit.
double TsplibDistance(EWeightType type, const SPoint2& a, const SPoint2& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    switch (type) {
    case EWeightType::kEuc2D:
        return NearestInt(std::sqrt(dx * dx + dy * dy));
    case EWeightType::kCeil2D:
        return std::ceil(std::sqrt(dx * dx + dy * dy));
    // The effect is rounding up: with dx 10 and dy 0, r is 3.162 and t is 3, which is less than r,
    // so the distance is 4.
    case EWeightType::kAtt: {
        const double r = std::sqrt((dx * dx + dy * dy) / 10.0);
        const double t = NearestInt(r);
        return t < r ? t + 1 : t;
    }
    // The sum is rounded once: 0.4 + 0.4 gives 1, where rounding each part would give 0.
    case EWeightType::kMan2D:
        return NearestInt(std::fabs(dx) + std::fabs(dy));
    case EWeightType::kMax2D:
        return std::max(NearestInt(std::fabs(dx)), NearestInt(std::fabs(dy)));
    case EWeightType::kGeo: {
        const double latA = GeoRadians(a.x), lonA = GeoRadians(a.y);
        const double latB = GeoRadians(b.x), lonB = GeoRadians(b.y);
        const double q1 = std::cos(lonA - lonB);
        const double q2 = std::cos(latA - latB);
        const double q3 = std::cos(latA + latB);
        // Rounding can push the cosine slightly past 1 for points that coincide, and acos would
        // then return not a number.
        const double c = std::clamp(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3), -1.0, 1.0);
        // The cast cuts off the fraction after 1 is added, as TSPLIB prescribes. Two equal points
        // therefore get 1 rather than 0, which is why BuildProject sets the diagonal itself.
        return static_cast<int>(kTsplibEarthRadius * std::acos(c) + 1.0);
    }
    case EWeightType::kExplicit:
        break;
    }
    return 0;
}

// Walks the (row, column) entries of a matrix format in the order of the file.
class SMatrixCursor {
public:
    // The body runs after the member defaults are in place, so StartRow sets up row 0.
    SMatrixCursor(EWeightFormat format, int n) : format(format), n(n) { StartRow(); }

    // Returns the current entry and moves one column on. It is meant to be called once for each
    // number in the file, diagonal entries included, or all later positions would shift.
    std::pair<int, int> Next() {
        // A loop and not a single test, because a row can be empty. For LOWER_ROW with n = 3, row
        // 0 ends at column -1 and is skipped, so the entries are (1,0), (2,0), (2,1). The test on
        // i stops the walk after the last row.
        while (j > rowEnd && i < n) {
            ++i;
            StartRow();
        }
        return {i, j++};
    }

private:
    // Sets the first and last column of row i, both inclusive; a last column before the first
    // marks an empty row. The ranges must agree with WeightCount and FillExplicitDistances.
    void StartRow() {
        switch (format) {
        case EWeightFormat::kUpperRow:
            j = i + 1, rowEnd = n - 1;
            break;
        case EWeightFormat::kLowerRow:
            j = 0, rowEnd = i - 1;
            break;
        case EWeightFormat::kUpperDiagRow:
            j = i, rowEnd = n - 1;
            break;
        case EWeightFormat::kLowerDiagRow:
            j = 0, rowEnd = i;
            break;
        // Serves FULL_MATRIX. kNone does not get here from ReadSection, since WeightCount fails
        // before the cursor is made.
        default:
            j = 0, rowEnd = n - 1;
            break;
        }
    }

    EWeightFormat format;
    int n;
    int i = 0, j = 0, rowEnd = 0;
};

class CTsplibReader {
public:
    // The lines are views into text, which must outlive the reader.
    explicit CTsplibReader(std::string_view text) {
        // Splits at line feeds without copying. A last line without a line feed is kept, and a
        // line feed at the very end adds no empty line.
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines.emplace_back(text.data() + start, end - start);
            start = end + 1;
        }
    }

    // Fills the public members, which are complete only once this returns. DIMENSION must come
    // before any data section and EDGE_WEIGHT_FORMAT before the weights, as they set how many
    // numbers are read. EDGE_WEIGHT_TYPE may also follow the data, because it is consulted only
    // after the loop. ReadSection moves lineIndex to the last line it used, so the loop goes on
    // right behind the section.
    void Read() {
        for (lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
            const std::string line = TrimBlanks(std::string(lines[lineIndex]));
            if (line.empty())
                continue;
            const size_t colon = line.find(':');
            // Without a colon the whole line is the key, so a section name is recognised with or
            // without one. Only the first colon splits, so a value may contain more.
            const std::string key = Upper(TrimBlanks(line.substr(0, colon)));
            const std::string value =
                colon == std::string::npos ? std::string() : TrimBlanks(line.substr(colon + 1));
            // EOF is optional, and whatever follows it is ignored.
            if (key == "EOF")
                break;
            // The size must exceed 8, the length of the suffix, so a bare "_SECTION" is not taken
            // for a section.
            if (key.size() > 8 && key.compare(key.size() - 8, 8, "_SECTION") == 0)
                ReadSection(key);
            else if (colon == std::string::npos)
                Fail(Format("unknown line \"%s\"", LineForMessage(line).c_str()));
            else
                ReadKeywordLine(key, value);
        }
        if (dimension <= 0)
            Fail("the file gives no DIMENSION");
        // A section that was read has its full count, so a difference in size means that it is
        // absent. A LOWER_ROW matrix with DIMENSION 1 needs no weights, so there the section may
        // be left out.
        const auto n = static_cast<size_t>(dimension);
        if (weightType == EWeightType::kExplicit ? weights.size() != WeightCount()
                                                 : coordinates.size() != n)
            Fail(weightType == EWeightType::kExplicit ? "the file has no EDGE_WEIGHT_SECTION"
                                                      : "the file has no NODE_COORD_SECTION");
        if (!display.empty() && display.size() != n)
            display.clear();
    }

    // Reports the line now being read, counted from 1. Once the reading is over, as when
    // BuildProject calls it, that is the line where the reading stopped.
    [[noreturn]] void Fail(const std::string& what) const {
        throw CTsplibError(static_cast<int>(std::min(lineIndex, lines.size())) + 1, what);
    }

    std::string name;
    int dimension = 0;
    EWeightType weightType = EWeightType::kEuc2D;
    bool weightTypeGiven = false;
    EWeightFormat weightFormat = EWeightFormat::kNone;
    std::vector<SPoint2> coordinates;
    // The x and y words of node i at 2 * i and 2 * i + 1, kept so that PlanarLayout can count the
    // decimals as written.
    std::vector<std::string> coordinateTexts;
    std::vector<SPoint2> display;
    // The weights in file order, with diagonal entries already set to 0. Triangular formats hold
    // one half only; FillExplicitDistances mirrors it.
    std::vector<double> weights;

private:
    void ReadKeywordLine(const std::string& key, const std::string& value) {
        // Sizes and formats fix how the sections are read: each may be given once.
        if (key == "DIMENSION" || key == "EDGE_WEIGHT_TYPE" || key == "EDGE_WEIGHT_FORMAT") {
            if (!givenKeys.insert(key).second)
                Fail(Format("%s is given twice", key.c_str()));
        }
        if (key == "NAME") {
            name = value;
        } else if (key == "TYPE") {
            // Some files add a note after the type ("TSP (M.~Hofmeister)").
            const std::string type = Upper(value.substr(0, value.find_first_of(kBlanks)));
            if (type != "TSP" && type != "ATSP")
                Fail(Format("problems of TYPE %s cannot be opened, only TSP and ATSP",
                            value.c_str()));
        } else if (key == "DIMENSION") {
            long parsed = 0;
            // The range is checked while the number is still a long, so the cast to int below
            // cannot cut it.
            if (!ParseLong(value, parsed) || parsed < 1 || parsed > kMaxFacilities)
                Fail(Format("DIMENSION %s outside range [1, %d]", value.c_str(), kMaxFacilities));
            dimension = static_cast<int>(parsed);
        } else if (key == "EDGE_WEIGHT_TYPE") {
            const auto found =
                std::find_if(std::begin(kWeightTypes), std::end(kWeightTypes),
                             [&](const SWeightTypeName& t) { return Upper(value) == t.name; });
            if (found == std::end(kWeightTypes))
                Fail(Format("EDGE_WEIGHT_TYPE %s is not supported", value.c_str()));
            weightType = found->type;
            weightTypeGiven = true;
        } else if (key == "EDGE_WEIGHT_FORMAT") {
            // Leaves the format at kNone. That is enough for types computed from coordinates; an
            // explicit matrix then fails in WeightCount.
            if (Upper(value) == "FUNCTION")
                return;
            const auto found =
                std::find_if(std::begin(kWeightFormats), std::end(kWeightFormats),
                             [&](const SWeightFormatName& f) { return Upper(value) == f.name; });
            if (found == std::end(kWeightFormats))
                Fail(Format("EDGE_WEIGHT_FORMAT %s is not supported", value.c_str()));
            weightFormat = found->format;
        }
        // COMMENT, CAPACITY, NODE_COORD_TYPE, DISPLAY_DATA_TYPE and the like change nothing.
    }

    void RequireDimension(const std::string& section) const {
        if (dimension <= 0)
            Fail(section + " comes before DIMENSION");
    }

    // The numbers an EDGE_WEIGHT_SECTION must hold: for n = 4 that is 16 for a full matrix, 6 for
    // a triangle without its diagonal and 10 with it. The dimension must be at least 1, since n -
    // 1 is unsigned; both callers check this first.
    size_t WeightCount() const {
        const auto n = static_cast<size_t>(dimension);
        switch (weightFormat) {
        case EWeightFormat::kFullMatrix:
            return n * n;
        case EWeightFormat::kUpperRow:
        case EWeightFormat::kLowerRow:
            return n * (n - 1) / 2;
        case EWeightFormat::kUpperDiagRow:
        case EWeightFormat::kLowerDiagRow:
            return n * (n + 1) / 2;
        case EWeightFormat::kNone:
            break;
        }
        Fail("EDGE_WEIGHT_SECTION without a supported EDGE_WEIGHT_FORMAT");
    }

    // The next count numbers after the section's line, across as many lines as needed;
    // check sees each word while its line is the current one.
    std::vector<std::string>
    ReadNumbers(const std::string& section, size_t count,
                const std::function<void(const std::string&)>& check = {}) {
        std::vector<std::string> words;
        while (words.size() < count) {
            // Reading starts on the line after lineIndex and leaves lineIndex on the last line
            // used, which is what Read relies on to continue.
            if (lineIndex + 1 >= lines.size())
                Fail(Format("%s ends after %zu of %zu numbers", section.c_str(), words.size(),
                            count));
            ++lineIndex;
            const std::string line(lines[lineIndex]);
            // The last argument is the count of numbers still missing, so the words collected do
            // not run past count.
            const std::vector<std::string> found =
                SplitWords(line, kBlanks, std::string::npos, count - words.size());
            // A line that begins with a letter is taken for the next keyword, so the data ended
            // early. INF and NAN are let through so that the check can refuse them as invalid
            // numbers instead.
            if (!found.empty() && std::isalpha(static_cast<unsigned char>(found[0][0])) &&
                Upper(found[0]) != "INF" && Upper(found[0]) != "NAN")
                Fail(Format("%s ends after %zu of %zu numbers", section.c_str(), words.size(),
                            count));
            for (const std::string& word : found)
                if (check)
                    check(word);
            words.insert(words.end(), found.begin(), found.end());
        }
        return words;
    }

    double Number(const std::string& word) const {
        double value = 0;
        if (!ParseDouble(word, value)) // finite numbers only
            Fail(Format("invalid number \"%s\"", LineForMessage(word).c_str()));
        return value;
    }

    // "id x y" lines: the points in id order.
    std::vector<SPoint2> ReadPoints(const std::string& section, std::vector<std::string>* texts) {
        RequireDimension(section);
        const auto n = static_cast<size_t>(dimension);
        // Three words per node, wherever the lines break. Number is called here only for its
        // check, so a bad word is reported on its own line; the conversions further down cannot
        // fail any more.
        const std::vector<std::string> words =
            ReadNumbers(section, 3 * n, [&](const std::string& word) { Number(word); });
        std::vector<SPoint2> points(n);
        std::vector<bool> seen(n, false);
        if (texts != nullptr)
            texts->assign(2 * n, std::string());
        for (size_t k = 0; k < n; ++k) {
            long id = 0;
            // Node numbers may come in any order, but n different ones within 1 to n leave no gap,
            // so every point ends up filled.
            if (!ParseLong(words[3 * k], id) || id < 1 || id > dimension ||
                seen[static_cast<size_t>(id - 1)])
                Fail(Format("invalid or repeated node number \"%s\" in %s",
                            LineForMessage(words[3 * k]).c_str(), section.c_str()));
            const auto i = static_cast<size_t>(id - 1);
            seen[i] = true;
            points[i] = {Number(words[3 * k + 1]), Number(words[3 * k + 2])};
            if (texts != nullptr) {
                (*texts)[2 * i] = words[3 * k + 1];
                (*texts)[2 * i + 1] = words[3 * k + 2];
            }
        }
        return points;
    }

    void ReadSection(const std::string& section) {
        if (!givenKeys.insert(section).second)
            Fail(Format("%s is given twice", section.c_str()));
        if (section == "NODE_COORD_SECTION") {
            coordinates = ReadPoints(section, &coordinateTexts);
        } else if (section == "DISPLAY_DATA_SECTION") {
            display = ReadPoints(section, nullptr);
        } else if (section == "EDGE_WEIGHT_SECTION") {
            // Must come first: WeightCount and the division by dimension below both need a
            // dimension of at least 1.
            RequireDimension(section);
            const size_t count = WeightCount();
            // No tour of n weights may sum beyond the limit.
            const double maxWeight = kMaxTourLength / dimension;
            weights.clear();
            SMatrixCursor cursor(weightFormat, dimension);
            // The weights are stored by the check, not taken from the returned words, because the
            // cursor must advance with each word and a bad weight must be reported on its own
            // line.
            ReadNumbers(section, count, [&](const std::string& word) {
                const double value = Number(word);
                const auto [i, j] = cursor.Next();
                // The diagonal is taken as 0, whatever the file puts there.
                if (i != j && !(value >= 0 && value <= maxWeight))
                    Fail(FormatInvalidDistance(word, 0.0, maxWeight, std::to_string(i + 1),
                                               std::to_string(j + 1)));
                weights.push_back(i == j ? 0.0 : value);
            });
        } else {
            Fail(Format("%s is not supported", section.c_str()));
        }
    }

    std::vector<std::string_view> lines;
    // Index of the line being handled, shared by Read, ReadNumbers and Fail.
    size_t lineIndex = 0;
    // Holds both the single-use keywords and the section names seen so far.
    std::set<std::string> givenKeys;
};

// Positions for facilities of an explicit matrix: the display data fitted into the
// globe, or a circle.
std::vector<CLonLatPoint> ExplicitPositions(const CTsplibReader& reader) {
    // The positions serve only to place the facilities; the distances come from the listed weights
    // whatever is chosen here.
    const auto n = static_cast<size_t>(reader.dimension);
    std::vector<CLonLatPoint> points(n);
    if (reader.display.size() == n && n > 0) {
        double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
        for (const SPoint2& p : reader.display) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const double spanX = maxX - minX, spanY = maxY - minY;
        // One scale for both axes keeps the proportions, and 320 by 160 degrees leaves a border
        // inside the globe. Spans of 100 by 100 give min(3.2, 1.6) = 1.6, so the points reach 80
        // degrees from the centre on each axis.
        const double scale =
            std::min(spanX > 0 ? 320.0 / spanX : DBL_MAX, spanY > 0 ? 160.0 / spanY : DBL_MAX);
        // DBL_MAX is left only when both spans are 0; a scale of 0 then puts every point at the
        // centre.
        const double usable = scale == DBL_MAX ? 0.0 : scale;
        for (size_t i = 0; i < n; ++i) {
            const double longitude = (reader.display[i].x - (minX + maxX) / 2) * usable;
            const double latitude = (reader.display[i].y - (minY + maxY) / 2) * usable;
            points[i] = {CLonLatPoint::FracDegToDegMinSec(std::clamp(longitude, -160.0, 160.0)),
                         CLonLatPoint::FracDegToDegMinSec(std::clamp(latitude, -80.0, 80.0))};
        }
        return points;
    }
    // Spreads the nodes evenly by angle, starting at longitude 120 on the equator. With n = 4 the
    // second node lies at longitude 0, latitude 60.
    for (size_t i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        points[i] = {CLonLatPoint::FracDegToDegMinSec(120.0 * std::cos(angle)),
                     CLonLatPoint::FracDegToDegMinSec(60.0 * std::sin(angle))};
    }
    return points;
}

// Points in node order, the world around them, and the factor that turns world units back into the
// file's units.
struct SPlanarLayout {
    std::vector<CLonLatPoint> points;
    CLonLatRect limits;
    double factor = 1.0;
};

SPlanarLayout PlanarLayout(const CTsplibReader& reader) {
    double largest = 0;
    int decimals = 0;
    for (const SPoint2& p : reader.coordinates)
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    for (const std::string& text : reader.coordinateTexts)
        decimals = std::max(decimals, DecimalsOf(text));
    // Refused here because the loop below can only lower the scale to 1, not shrink the
    // coordinates further.
    if (largest > kMaxScaledCoordinate)
        reader.Fail(Format("coordinates up to %.15g exceed the world's range of %.15g", largest,
                           kMaxScaledCoordinate));
    decimals = std::min(decimals, kMaxDecimals);
    // Gives up decimals until the largest coordinate fits. For 12345.678901, 6 and 5 decimals pass
    // the limit and 4 give 123456789.01, so the scale is 10^4 and the factor 0.0001. The digits
    // lost affect positions only, since the matrix is computed from the unscaled coordinates.
    while (decimals > 0 && largest * std::pow(10.0, decimals) > kMaxScaledCoordinate)
        --decimals;
    const double scale = std::pow(10.0, decimals);
    SPlanarLayout layout;
    layout.factor = 1.0 / scale;
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const SPoint2& p : reader.coordinates) {
        const auto x = static_cast<int32_t>(std::llround(p.x * scale));
        const auto y = static_cast<int32_t>(std::llround(p.y * scale));
        layout.points.emplace_back(x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // A twentieth of the longer side: spans of 1000 and 400 give 50 all round. At least 1, so that
    // the limits still enclose an area when all points coincide.
    const int64_t margin =
        std::max<int64_t>(1, std::max<int64_t>(int64_t{maxX} - minX, int64_t{maxY} - minY) / 20);
    auto clampWorld = [](int64_t value) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(value, -kMaxWorldCoordinate, kMaxWorldCoordinate));
    };
    layout.limits = CLonLatRect(clampWorld(minX - margin), clampWorld(minY - margin),
                                clampWorld(maxX + margin), clampWorld(maxY + margin));
    return layout;
}

// Takes the weights in the order ReadSection stored them, so each loop must visit the entries as
// SMatrixCursor does. The matrix must already have its n by n size.
void FillExplicitDistances(const CTsplibReader& reader, CRovanDoc& project) {
    const int n = reader.dimension;
    CDoubleMatrix& d = project.distances;
    size_t k = 0;
    // Uses up one weight per call. For UPPER_ROW with n = 3 the weights go to (0,1), (0,2) and
    // (1,2), each copied to its mirror entry.
    auto store = [&](int i, int j, bool symmetric) {
        const double value = reader.weights[k++];
        d[i][j] = value;
        if (symmetric)
            d[j][i] = value;
    };
    for (int i = 0; i < n; ++i) {
        switch (reader.weightFormat) {
        // Not mirrored: both directions are in the file and may differ, as in ATSP problems.
        case EWeightFormat::kFullMatrix:
            for (int j = 0; j < n; ++j)
                store(i, j, false);
            break;
        case EWeightFormat::kUpperRow:
            for (int j = i + 1; j < n; ++j)
                store(i, j, true);
            break;
        case EWeightFormat::kLowerRow:
            for (int j = 0; j < i; ++j)
                store(i, j, true);
            break;
        case EWeightFormat::kUpperDiagRow:
            for (int j = i; j < n; ++j)
                store(i, j, true);
            break;
        case EWeightFormat::kLowerDiagRow:
            for (int j = 0; j <= i; ++j)
                store(i, j, true);
            break;
        case EWeightFormat::kNone:
            break;
        }
    }
}

// Expects a reader whose Read has returned. It can still fail through reader.Fail after the world
// has been set, so the caller has to empty the project on an exception.
void BuildProject(const CTsplibReader& reader, CRovanDoc& project, const std::string& fileName) {
    const int n = reader.dimension;
    const EWeightType type = reader.weightType;
    std::vector<CLonLatPoint> points;
    if (type == EWeightType::kGeo || type == EWeightType::kExplicit) {
        project.SetWorld(kProjectionEquirectangular, CLonLatRect(-kGlobeLongitude, -kGlobeLatitude,
                                                                 kGlobeLongitude, kGlobeLatitude));
        if (type == EWeightType::kGeo) {
            for (const SPoint2& p : reader.coordinates) {
                const std::optional<int32_t> latitude = PackGeoAngle(p.x, kGlobeLatitude);
                const std::optional<int32_t> longitude = PackGeoAngle(p.y, kGlobeLongitude);
                if (!latitude || !longitude)
                    reader.Fail(Format("GEO coordinates %g %g lie outside the globe", p.x, p.y));
                // Longitude goes first here, although the file gives latitude first.
                points.emplace_back(*longitude, *latitude);
            }
        } else {
            points = ExplicitPositions(reader);
        }
        project.InitializeParameters(true);
        project.SetDistanceNorm(type == EWeightType::kGeo ? kNormGreatCircle : kNormNetwork);
        project.worldRadius = kTsplibEarthRadius;
        project.distanceFactor = 1.0;
    } else {
        SPlanarLayout layout = PlanarLayout(reader);
        project.SetWorld(kProjectionPlanar, layout.limits);
        project.InitializeParameters(true);
        // CEIL_2D and ATT fall under the Euclidean norm together with EUC_2D; their special
        // rounding exists only in the matrix filled below.
        project.SetDistanceNorm(type == EWeightType::kMan2D   ? kNormRectilinear
                                : type == EWeightType::kMax2D ? kNormChebyshev
                                                              : kNormEuclidean);
        // ATT distances are Euclidean ones divided by the square root of 10.
        project.distanceFactor =
            type == EWeightType::kAtt ? layout.factor / std::sqrt(10.0) : layout.factor;
        points = std::move(layout.points);
    }
    project.SetTitle(!reader.name.empty() ? reader.name
                                          : std::filesystem::path(fileName).stem().string());
    // Facility i takes points[i] and will own row i of the matrix, so this order must not change.
    // The labels run from 1 and thus equal the node numbers of the file.
    for (int i = 0; i < n; ++i) {
        const std::string label = std::to_string(i + 1);
        project.AddFacility(
            new CNode(project, points[static_cast<size_t>(i)], project.GetDefaultVertexSize(), 0,
                      CPRGB::FromPaletteIndex(kNewFacilityColorIndex), label, "N" + label),
            false);
    }
    project.distances.SetSize(n, n);
    // TSPLIB's own distance functions, not the norms.
    project.ForgetNormDistances();
    if (type == EWeightType::kExplicit) {
        FillExplicitDistances(reader, project);
        return;
    }
    // Computes both halves of the matrix from the reader's coordinates, since those in the
    // facilities have been scaled or packed.
    for (int i = 0; i < n; ++i) {
        double* row = project.distances[i];
        for (int j = 0; j < n; ++j)
            row[j] = i == j ? 0.0
                            : TsplibDistance(type, reader.coordinates[static_cast<size_t>(i)],
                                             reader.coordinates[static_cast<size_t>(j)]);
    }
}
} // namespace

// Expects the extension in small letters and with its dot.
bool IsTsplibExtension(const std::string& lowerExtension) {
    return lowerExtension == ".tsp" || lowerExtension == ".atsp";
}

// Every failure caught here ends with an emptied project and false. A CUserException adds no
// message here, unlike the other two.
bool ImportTsplibText(CRovanDoc& project, const std::string& fileName, const std::string& text) {
    COrvWinApp& app = project.Host();
    try {
        if (const std::string problem = DescribeUnreadableLineEnds(text); !problem.empty())
            throw CTsplibError(1, problem);
        CTsplibReader reader(WithoutByteOrderMark(text));
        reader.Read();
        BuildProject(reader, project, fileName);
    } catch (const CTsplibError& error) {
        app.DisplayErrorMessage(
            Format("TSPLIB file %s, line %d: %s", fileName.c_str(), error.line, error.what()));
        project.EmptyAfterFailedLoad();
        return false;
    } catch (const CUserException&) {
        project.EmptyAfterFailedLoad();
        return false;
    } catch (const std::bad_alloc&) {
        app.DisplayErrorMessage("TSPLIB file " + fileName + ": not enough memory");
        project.EmptyAfterFailedLoad();
        return false;
    }
    // Reached only after a complete import, so a refused file does not give the project its path
    // or folder.
    project.SetPathName(fileName);
    project.SetDataFolder(FolderOf(fileName));
    project.SetModifiedFlag();
    return true;
}

// Deals only with failures to read the file; problems in its content are reported by
// ImportTsplibText.
bool ImportTsplibProject(CRovanDoc& project, const std::string& path) {
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const CFileException& error) {
        project.Host().DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        project.EmptyAfterFailedLoad();
        return false;
    }
    return ImportTsplibText(project, path, text);
}
