/*
 * Builds the heading lines as plain strings. The application line uses only compile-time values,
 * while the project line takes its title and moment from the caller and its date from
 * FormatLongDate.
 */
#include "model/Headings.h"

#include "framework/Format.h"

#ifndef ROVAN_VERSION
#define ROVAN_VERSION "0.1.0"
#endif

std::string FormatApplicationHeading() {
    return Format("%s Version %s, built %s", kApplicationName, ROVAN_VERSION, __DATE__);
}

std::string FormatLongDate(std::time_t now) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January", "February", "March",     "April",
                                          "May",     "June",     "July",      "August",
                                          "September", "October", "November", "December"};
    std::tm local{};
    localtime_r(&now, &local);
    // tm_wday and tm_mon count from 0 as the tables do, and tm_year from 1900: 5, 11, 18 and 126
    // give "Friday, December 18, 2026".
    return Format("%s, %s %02d, %d", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                  local.tm_mday, local.tm_year + 1900);
}

std::string FormatProjectHeading(const std::string& title, std::time_t now) {
    return Format("Project %s, %s", title.c_str(), FormatLongDate(now).c_str());
}
