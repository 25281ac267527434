// The one checked printf-style formatting helper. The compiler checks every call's
// arguments against its format; the result is sized to fit, never a fixed buffer.
// Numbers are written in the C locale's notation whatever the process locale is.
#pragma once

#include <cstdarg>
#include <string>

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);
// The shortest text that reads back as the same double ("0.1", "1e+300", "nan").
std::string FormatShortest(double value);
