/*
 * Turns "\n" text into CR LF files and files back into plain lines, and cuts lines into words.
 * Both directions handle line ends in their own code: the writer expands them before the safe
 * writer gets the text, the reader opens in binary mode and strips them.
 */
#include "external/ExternalFile.h"

#include "framework/Exceptions.h"
#include "model/baselib/SafeFile.h"
#include "model/baselib/TextUtil.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
std::string CrLfText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
} // namespace

void WriteCrLfTextFile(const std::string& fileName, const std::string& text) {
    WriteFileSafely(fileName, CrLfText(text));
}

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw CFileException(fileName, std::strerror(errno));
    StartTextFile(file, fileName);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // Binary mode leaves the CR of a CR LF on the line; a last line without a line end passes
        // unchanged.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // getline stops alike at the end of the file and on a failed read; bad() tells them apart.
    if (file.bad())
        throw CFileException(fileName, "the file could not be read");
    return lines;
}

std::vector<std::string> SplitWords(const std::string& line, const char* delimiters) {
    std::vector<std::string> words;
    size_t start = line.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const size_t end = line.find_first_of(delimiters, start);
        words.push_back(
            line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : line.find_first_not_of(delimiters, end);
    }
    return words;
}
