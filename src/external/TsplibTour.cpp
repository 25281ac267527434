/*
 * Converts between a TSPLIB tour file and facility indices of the project. Reading runs in two
 * passes over one line counter: header keys up to TOUR_SECTION, then numbers until -1, EOF or the
 * last line. Each refusal returns a message at once, and an empty string means success. Numbers in
 * the file start at 1, indices at 0, so both directions shift by one.
 */
#include "external/TsplibTour.h"

#include "external/ExternalFile.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr const char* kFileKind = "TSPLIB tour file";
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string LineProblem(size_t index, const std::string& what) {
    return Format("Line %zu of the %s: %s", index + 1, kFileKind, what.c_str());
}

// A line shortened for a message: outside input may hold a line of any length.
std::string Shown(const std::string& text) {
    std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    // Control characters become blanks so that a quoted piece of the file cannot break the message
    // into several lines.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return shown;
}

// Splits "KEY : value" (also "KEY: value", "KEY :value", a bare "KEY").
void SplitKeyLine(const std::string& line, std::string& key, std::string& value) {
    // Only the first colon splits: "COMMENT : a: b" keeps "a: b" as its value. Without a colon the
    // whole line is the key.
    const size_t colon = line.find(':');
    key = Upper(TrimBlanks(line.substr(0, colon)));
    value = colon == std::string::npos ? std::string() : TrimBlanks(line.substr(colon + 1));
}
} // namespace

// Checks while reading and stores as it goes, so order is a full tour only when the returned text
// is empty. With 5 facilities, "3 1 5 2 4 -1" gives 2, 0, 4, 1, 3.
std::string ParseTsplibTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                            std::vector<int>& order) {
    const int n = project.GetFacilityCount();
    order.clear();
    bool typeSeen = false;
    size_t at = 0;
    for (; at < lines.size(); ++at) {
        std::string key, value;
        SplitKeyLine(lines[at], key, value);
        if (key.empty())
            continue;
        if (key == "TOUR_SECTION")
            break;
        if (key == "EOF")
            return LineProblem(at, "the file ends before its TOUR_SECTION");
        if (key == "TYPE") {
            if (Upper(value) != "TOUR")
                return LineProblem(at, Format("the file is of TYPE \"%s\", not a TOUR",
                                              Shown(value).c_str()));
            typeSeen = true;
        } else if (key == "DIMENSION") {
            long dimension = 0;
            if (!ParseLong(value, dimension))
                return LineProblem(at, Format("DIMENSION \"%s\" is not a whole number",
                                              Shown(value).c_str()));
            // The DIMENSION line may be absent; the count after the section then still catches a
            // tour of another size.
            if (dimension != n)
                return LineProblem(at, Format("the tour has DIMENSION %ld, but the project has "
                                              "%d facilities",
                                              dimension, n));
        } else if (key != "NAME" && key != "COMMENT") {
            return LineProblem(at, Format("\"%s\" is no key of a tour file", Shown(key).c_str()));
        }
    }
    if (at == lines.size())
        return Format("The %s has no TOUR_SECTION", kFileKind);
    if (!typeSeen)
        return LineProblem(at, "TOUR_SECTION comes before the line \"TYPE : TOUR\"");
    std::vector<size_t> firstLine(static_cast<size_t>(n), 0);
    std::vector<char> onTour(static_cast<size_t>(n), 0);
    bool ended = false;
    // Starts at the TOUR_SECTION line, so a section without numbers is reported there.
    size_t lastLine = at;
    for (++at; at < lines.size() && !ended; ++at) {
        const std::vector<std::string> words = SplitWords(lines[at], kBlanks);
        // EOF on a line of its own ends the section as -1 does, so a file without -1 is accepted.
        if (words.size() == 1 && Upper(words[0]) == "EOF")
            break;
        for (const std::string& word : words) {
            long number = 0;
            if (!ParseLong(word, number))
                return LineProblem(at, Format("\"%s\" is not a facility number",
                                              Shown(word).c_str()));
            // Tested before the range check, which would refuse -1. The rest of the line and the
            // lines after it are not read.
            if (number == -1) {
                ended = true;
                break;
            }
            // Must come before the shift to an index: 0 would wrap to a huge size_t and reach past
            // both vectors.
            if (number < 1 || number > n)
                return LineProblem(at, Format("facility number %ld lies outside 1 to %d", number,
                                              n));
            const auto index = static_cast<size_t>(number - 1);
            if (onTour[index])
                return LineProblem(at, Format("facility number %ld (%s) comes again; it was "
                                              "on line %zu",
                                              number, project.facilities[index]->label.c_str(),
                                              firstLine[index] + 1));
            onTour[index] = 1;
            firstLine[index] = at;
            order.push_back(static_cast<int>(index));
        }
        lastLine = at;
    }
    // Every stored number is in range and differs from the others, so the count alone proves that
    // no facility is missing. With 3 facilities, "1 3 -1" stops here with 2 of 3.
    if (static_cast<int>(order.size()) != n) {
        const size_t count = order.size();
        order.clear();
        return LineProblem(lastLine, Format("the tour ends after %zu of the project's %d "
                                            "facilities",
                                            count, n));
    }
    return {};
}

std::string FormatTsplibTour(const CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    std::string title = project.GetTitle();
    // A line end in the title would otherwise split the NAME line and start a header line of its
    // own.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // Without a current tour the length is 0 and the section holds only its closing -1.
    const double length = tour != nullptr ? tour->Length(project.distances) : 0.0;
    std::string text = Format("NAME : %s.tour\n", title.c_str());
    text += Format("COMMENT : Tour of length %.2f through %d facilities, numbered in project "
                   "order\n",
                   length, project.GetFacilityCount());
    text += "TYPE : TOUR\n";
    text += Format("DIMENSION : %d\n", project.GetFacilityCount());
    text += "TOUR_SECTION\n";
    if (tour != nullptr)
        for (const CNode* node : tour->ToVector())
            text += Format("%d\n", node->index + 1);
    text += "-1\nEOF\n";
    return text;
}
