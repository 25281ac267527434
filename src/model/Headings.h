// The heading lines that open the notes, the statistics listing and the project report.
#pragma once

#include <ctime>
#include <string>

inline constexpr const char* kApplicationName = "Rovan";

// "Rovan Version 0.1.0, built Dec 18 2026"
std::string FormatApplicationHeading();
// "Project NAME, Friday, December 18, 2026": the date in English whatever the locale.
std::string FormatProjectHeading(const std::string& title, std::time_t now);
// The date as "%A, %B %d, %Y" with English names.
std::string FormatLongDate(std::time_t now);
