// Writing a user's file without ever losing the previous version.
#pragma once

#include <cstddef>
#include <string>

// Writes into a new temporary file in the folder of the target; Commit flushes it to
// disk and renames it over the target. Until then, and whenever anything fails, the old
// file stays as it was; an uncommitted temporary file is removed. Failures raise
// CFileException naming the target and the cause.
class CSafeFileWriter {
public:
    explicit CSafeFileWriter(std::string path);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    void Write(const char* data, size_t size);
    void Commit();

private:
    [[noreturn]] void Fail(int error);

    std::string path;
    std::string temporaryName;
    int fd = -1;
};

// The whole text written safely in one go.
void WriteFileSafely(const std::string& path, const std::string& bytes);
// Reads a whole file; CFileException when it cannot be read.
std::string ReadWholeFile(const std::string& path);
