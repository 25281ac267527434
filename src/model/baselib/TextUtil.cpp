#include "model/baselib/TextUtil.h"

#include "framework/Exceptions.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {
// Where from_chars starts: after one optional "+", which it does not take itself. A "-"
// after the "+" would be a second sign, so then nothing is left to read (end).
const char* SkipPlusSign(const char* begin, const char* end) {
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-')
            return end;
    }
    return begin;
}
} // namespace

bool ParseLong(const std::string& text, long& value) {
    const char* begin = SkipPlusSign(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    long parsed = 0;
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return false;
    value = parsed;
    return true;
}

bool ParseDouble(const std::string& text, double& value) {
    const char* begin = SkipPlusSign(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto result = std::from_chars(begin, end, parsed);
    // from_chars also reads "inf" and "nan", which are no decimal numbers.
    if (result.ec != std::errc() || result.ptr != end || begin == end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsDecimalNumeral(const std::string& text, bool whole) {
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t mantissa = digits();
    if (!whole && i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (!whole && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

std::string ExtractStringFromInsideQuotes(const std::string& text) {
    const auto open = text.find('"');
    if (open == std::string::npos)
        return TrimBlanks(text);
    const auto close = text.find('"', open + 1);
    if (close == std::string::npos)
        return text.substr(open + 1);
    return text.substr(open + 1, close - open - 1);
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

std::string DescribeUnreadableLineEnds(std::string_view start) {
    if (start.find('\n') != std::string_view::npos)
        return {};
    // A CR at the very end may be the first half of a CR LF cut off by the sample.
    const size_t cr = start.find('\r');
    if (cr == std::string_view::npos || cr + 1 == start.size())
        return {};
    return "its lines end in CR alone (no LF was found); only LF and CR LF line ends can be read";
}

void StartTextFile(std::istream& file, const std::string& fileName) {
    // The first line ends within the first 64 KiB of any file of ours but a distance file
    // of thousands of facilities, whose line ends are then not checked.
    constexpr std::streamsize kSampleSize = 65536;
    const std::streampos start = file.tellg();
    std::string sample(static_cast<size_t>(kSampleSize), '\0');
    file.read(sample.data(), kSampleSize);
    sample.resize(static_cast<size_t>(file.gcount()));
    file.clear();
    const std::string_view text = WithoutByteOrderMark(sample);
    const std::string problem = DescribeUnreadableLineEnds(text);
    if (!problem.empty())
        throw CFileException(fileName, problem);
    file.seekg(start + static_cast<std::streamoff>(sample.size() - text.size()));
}
