#include "external/ExternalFile.h"

#include "framework/Exceptions.h"
#include "model/baselib/TextUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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

// A new, uniquely named file in the folder of path, open for writing.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
    return mkstemp(temporary.data());
}
} // namespace

void WriteCrLfTextFile(const std::string& fileName, const std::string& text) {
    std::string temporary;
    const int descriptor = CreateTemporaryBeside(fileName, temporary);
    if (descriptor < 0)
        throw CFileException(fileName, std::strerror(errno));
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(descriptor);
        std::remove(temporary.c_str());
        throw CFileException(fileName, std::strerror(error));
    }
    const std::string bytes = CrLfText(text);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        throw CFileException(fileName, written ? std::strerror(errno) : std::strerror(writeError));
    }
    // mkstemp makes the file readable by its owner only; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary.c_str(), 0666 & ~mask);
    std::error_code code;
    std::filesystem::rename(temporary, fileName, code);
    if (code) {
        std::remove(temporary.c_str());
        throw CFileException(fileName, code.message());
    }
}

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw CFileException(fileName, std::strerror(errno));
    StartTextFile(file, fileName);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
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
