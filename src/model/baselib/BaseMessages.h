// Texts of the base library's own messages.
#pragma once

#include "model/baselib/LonLat.h"

#include <string>

// "Point (latitude %d, longitude %d) lies outside the world limits: latitude [%d, %d],
// longitude [%d, %d]"
std::string FormatOutOfLimitsMessage(const CLonLatPoint& point, const CLonLatRect& limits);
// "Invalid data item kind %d"
std::string FormatInvalidItemMessage(int kind);
// "\nin data line:\n%s" appended to a validation message read from a file.
std::string FormatLineContext(const char* line);
// A value as the user wrote it, for a message: a long one is cut to its first characters,
// followed by "... (N characters)", so that a 300-digit number does not fill the screen.
std::string ValueForMessage(const std::string& text);
// "Cannot use file %s: %s"
std::string FormatFileErrorMessage(const std::string& fileName, const std::string& cause);

// Shown by Abort.
inline constexpr const char* kAlgorithmAbortedMessage = "The algorithm was aborted by the user.";
// Shown when a command runs out of memory.
inline constexpr const char* kNotEnoughMemoryMessage =
    "There is not enough memory to finish the command.";
// Shown when a run reaches its stop time; the value is the time limit in seconds.
inline constexpr const char* kTimeLimitReachedFormat =
    "The algorithm was stopped because its time limit of %.2lf seconds was reached.";

// The word for a facility dialog's mode: "Add" (0), "Edit" (1), "Delete" (2); "" otherwise.
const char* GetEditModeName(int mode);
