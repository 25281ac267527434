#include "framework/Format.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {
// Numbers in files, logs and messages are always written in the C locale's notation,
// whatever locale the process runs under: the C locale is installed for this thread
// while formatting.
class CCLocaleScope {
public:
    CCLocaleScope() {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (cLocale != static_cast<locale_t>(0))
            previous = uselocale(cLocale);
    }
    ~CCLocaleScope() {
        if (previous != static_cast<locale_t>(0))
            uselocale(previous);
    }
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    locale_t previous = static_cast<locale_t>(0);
};
} // namespace

std::string FormatV(const char* format, va_list args) {
    const CCLocaleScope cLocale;
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    std::string text(static_cast<size_t>(size), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

std::string FormatShortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
