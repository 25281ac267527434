// Writing a user's files without ever losing the previous version.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Writes into a new temporary file in the folder of the target; Commit flushes it to
// disk and renames it over the target. Until then, and whenever anything fails, the old
// file stays as it was; an uncommitted temporary file is removed (also when the process is
// ended by a signal, see InstallSaveSignalHandlers). A target that is a symbolic link is
// written through: the file it points to is replaced and the link stays. Failures raise
// CFileException naming the target as given and the cause.
class CSafeFileWriter {
public:
    explicit CSafeFileWriter(std::string path);
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    void Write(const char* data, size_t size);
    void Commit();

private:
    friend class CSafeFileGroup;
    // Gives the temporary file its permissions, flushes it to disk and closes it.
    void Finish();
    // Renames the finished temporary file over the target.
    void Install();
    [[noreturn]] void Fail(int error);
    void RemoveTemporary();

    std::string path;   // as the caller named it, for messages
    std::string target; // the file that is replaced: path with symbolic links resolved
    std::string temporaryName;
    int fd = -1;
    int pendingSlot = -1;
};

// Several files that belong together (a text data set) written as one: each goes into its
// own temporary file, and Commit renames them only when every one is complete. When one
// fails, all temporary files are removed and every old file stays; when a rename fails
// half-way, the files already renamed are put back as they were.
class CSafeFileGroup {
public:
    CSafeFileWriter& Add(const std::string& path);
    void Commit();

private:
    std::vector<std::unique_ptr<CSafeFileWriter>> writers;
};

// The whole text written safely in one go.
void WriteFileSafely(const std::string& path, const std::string& bytes);
// Reads a whole file; CFileException when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// For both front ends, once at start: a write past the file-size limit fails with "File
// too large" in place of killing the process, and SIGINT, SIGTERM and SIGHUP remove the
// temporary files of saves under way before the process ends as the signal would end it.
void InstallSaveSignalHandlers();
