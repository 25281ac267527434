/*
 * Supplies the text handling beneath the data readers and writers: cutting streams into lines and
 * words, writing text and numbers, and comparing paths. ReadTextLine is the base of line reading,
 * and ReadDataTextLine repeats it to pass over comments; SplitWords then works on the line in
 * memory. The path functions compare locations through Resolved, so different spellings of one
 * folder can match. The functions share no state, apart from the position and state of the stream
 * handed to them.
 */
#include "data/TextLines.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

// Works on the stream buffer directly, so it must set eofbit itself. An empty line returns true
// with line empty; false means that nothing at all was left to read.
bool ReadTextLine(std::istream& file, std::string& line, size_t maxLength) {
    line.clear();
    bool readAny = false;
    std::streambuf* buffer = file.rdbuf();
    if (buffer == nullptr || !file.good())
        return false;
    while (line.size() < maxLength) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            file.setstate(std::ios::eofbit);
            break;
        }
        readAny = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    // With a limit of 4, "abcd" followed by CR LF is returned whole and its line end consumed
    // here; otherwise the next call would report an empty line. For "abcdef" nothing is consumed,
    // and the next call returns "ef".
    if (line.size() == maxLength) {
        // A line of exactly the limit ends here, not in an empty line after it.
        if (buffer->sgetc() == '\r')
            buffer->sbumpc();
        if (buffer->sgetc() == '\n')
            buffer->sbumpc();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return readAny;
}

// Blank lines are returned, and a ";" after leading blanks does not make a comment. When maxLength
// cuts a long comment, its remaining pieces are judged on their own.
bool ReadDataTextLine(std::istream& file, std::string& line, size_t maxLength) {
    while (ReadTextLine(file, line, maxLength))
        if (line.empty() || line[0] != ';')
            return true;
    return false;
}

// A run of delimiters separates once, so no empty words arise. maxWordLength must be above 0, or
// position would never advance.
std::vector<std::string> SplitWords(const std::string& text, const char* delimiters,
                                    size_t maxWordLength, size_t maxWords) {
    std::vector<std::string> words;
    size_t position = 0;
    while (words.size() < maxWords) {
        position = text.find_first_not_of(delimiters, position);
        if (position == std::string::npos)
            break;
        size_t end = text.find_first_of(delimiters, position);
        if (end == std::string::npos)
            end = text.size();
        // The next word starts right at the cut: "abcdef gh" with a limit of 4 gives "abcd", "ef"
        // and "gh".
        if (end - position > maxWordLength)
            end = position + maxWordLength;
        words.push_back(text.substr(position, end - position));
        position = end;
    }
    return words;
}

void WriteText(std::ostream& file, const std::string& text) {
    errno = 0; // so that a cause left over from earlier calls is not reported
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // EIO stands in when the stream failed without setting errno, so the message still has a
    // cause.
    if (!file)
        throw CFileException("", std::strerror(errno != 0 ? errno : EIO));
}

std::string LineForMessage(const std::string& line) {
    constexpr size_t kMaxShown = 200;
    if (line.size() <= kMaxShown)
        return line;
    return line.substr(0, kMaxShown) + " ...";
}

std::string FormatExactNumber(double value, int decimals) {
    std::string text = Format("%.*lf", decimals, value);
    double readBack = 0;
    // 0.5 with two decimals gives "0.50", which reads back equal. 1.234 gives "1.23", which does
    // not, so the shortest exact form "1.234" is returned.
    if (ParseDouble(text, readBack) && readBack == value)
        return text;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string EscapeControlCharacters(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Converted to unsigned first: where char is signed, bytes from 0x80 up would be negative
        // and be escaped as control characters. They pass unchanged, which keeps UTF-8 text
        // intact.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            escaped += Format("\\x%02X", byte);
        else
            escaped += c;
    }
    return escaped;
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

namespace {
// Does not need the path to exist. When links cannot be resolved, it falls back to tidying "." and
// ".." by text alone.
std::filesystem::path Resolved(const std::string& path) {
    std::error_code code;
    std::filesystem::path absolute = std::filesystem::absolute(path, code);
    if (code)
        absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, code);
    return code ? absolute.lexically_normal() : resolved;
}
} // namespace

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    const std::filesystem::path file = Resolved(path);
    const std::filesystem::path base = Resolved(folder.empty() ? "." : folder);
    // Compared by path component, not by prefix: /data/set2/a.dat seen from /data/set becomes
    // ../set2/a.dat and is outside. The folder itself gives "." and does not count as inside.
    const std::filesystem::path relative = file.lexically_relative(base);
    if (relative.empty() || relative.is_absolute())
        return false;
    const std::string first = relative.begin()->string();
    return first != ".." && first != ".";
}

std::string DataFileNameFor(const std::string& path, const std::string& folder) {
    const std::filesystem::path file(path);
    if (file.parent_path().empty())
        return path;
    // Both folders are resolved first, so "./a.dat" with an empty folder, meaning the current one,
    // is shortened to "a.dat".
    if (Resolved(file.parent_path().string()) == Resolved(folder.empty() ? "." : folder))
        return file.filename().string();
    return path;
}

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string FormatInvalidDistance(const std::string& value, double low, double high,
                                  const std::string& from, const std::string& to) {
    // The limits in %g form: the largest double has 309 digits.
    return Format("Invalid distance %s outside range [%g, %g] between nodes %s and %s",
                  ValueForMessage(value).c_str(), low, high, from.c_str(), to.c_str());
}
