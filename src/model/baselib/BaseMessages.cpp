/*
 * Builds message texts from values through Format, and shortens or replaces values that would not
 * print well.
 */
#include "model/baselib/BaseMessages.h"

#include "framework/Format.h"

std::string FormatOutOfLimitsMessage(const CLonLatPoint& point, const CLonLatRect& limits) {
    return Format("Point (latitude %d, longitude %d) lies outside the world limits: "
                  "latitude [%d, %d], longitude [%d, %d]",
                  point.y, point.x, limits.south, limits.north, limits.west, limits.east);
}

std::string FormatInvalidItemMessage(int kind) { return Format("Invalid data item kind %d", kind); }

std::string FormatLineContext(const char* line) {
    // A null line prints as empty text, because %s needs a real string.
    return Format("\nin data line:\n%s", line == nullptr ? "" : line);
}

std::string FormatFileErrorMessage(const std::string& fileName, const std::string& cause) {
    return Format("Cannot use file %s: %s", fileName.c_str(), cause.c_str());
}

std::string ValueForMessage(const std::string& text) {
    constexpr size_t kMaxShown = 24;
    // The margin of 8 leaves texts of up to 32 characters whole; one of 33 is cut to its first 24,
    // followed by the full length.
    if (text.size() <= kMaxShown + 8)
        return text;
    return Format("%s... (%zu characters)", text.substr(0, kMaxShown).c_str(), text.size());
}

const char* GetEditModeName(int mode) {
    switch (mode) {
    case 0:
        return "Add";
    case 1:
        return "Edit";
    case 2:
        return "Delete";
    default:
        return "";
    }
}
