#include "framework/Format.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {
// Numbers are always written the C way, whatever locale the program runs under.
class CCLocaleScope {
public:
    CCLocaleScope() : previous(uselocale(CLocale())) {}
    ~CCLocaleScope() { uselocale(previous); }
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous;
};
} // namespace

std::string FormatV(const char* format, va_list args) {
    CCLocaleScope cLocale;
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
