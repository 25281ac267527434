/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target, and
 * reads whole files into memory. A writer is constructed, written to any number of times and
 * committed once. Its state lies in two fields: an fd of -1 means that writing is over, and an
 * empty temporaryName means that nothing is left to remove. Fail and the destructor both clean up
 * by these two, so each step must keep them up to date.
 */
#include "data/SafeFile.h"

#include "framework/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string ErrorText(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

// The permissions of the file being replaced, or those a new file gets.
mode_t PermissionsFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

CSafeFileWriter::CSafeFileWriter(std::string target) : path(std::move(target)) {
    const std::filesystem::path file(path);
    // The same folder keeps both names on one file system, which rename needs.
    const std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the chosen name into its argument, hence a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkstemp(name.data());
    if (fd < 0)
        throw CFileException(path, ErrorText(errno));
    temporaryName = name.data();
}

CSafeFileWriter::~CSafeFileWriter() {
    if (fd >= 0)
        ::close(fd);
    if (!temporaryName.empty())
        ::unlink(temporaryName.c_str());
}

void CSafeFileWriter::Fail(int error) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!temporaryName.empty())
        ::unlink(temporaryName.c_str());
    temporaryName.clear();
    throw CFileException(path, ErrorText(error));
}

void CSafeFileWriter::Write(const char* data, size_t size) {
    if (fd < 0)
        Fail(EBADF);
    size_t written = 0;
    while (written < size) {
        // One call may take only part of the data, so the loop goes on from what was written.
        const ssize_t count = ::write(fd, data + written, size - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        written += static_cast<size_t>(count);
    }
}

void CSafeFileWriter::Commit() {
    if (fd < 0)
        Fail(EBADF);
    // mkstemp creates a file private to its owner, so the permissions are set here. The sync
    // precedes the rename, so the target name does not point to data still unwritten.
    if (::fchmod(fd, PermissionsFor(path)) != 0 || ::fsync(fd) != 0)
        Fail(errno);
    const int closing = ::close(fd);
    // Reset before the result is tested, so Fail does not close the descriptor again.
    fd = -1;
    if (closing != 0)
        Fail(errno);
    if (std::rename(temporaryName.c_str(), path.c_str()) != 0)
        Fail(errno);
    temporaryName.clear();
}

void WriteFileSafely(const std::string& path, const std::string& bytes) {
    CSafeFileWriter writer(path);
    writer.Write(bytes.data(), bytes.size());
    writer.Commit();
}

std::string ReadWholeFile(const std::string& path) {
    std::error_code code;
    if (std::filesystem::exists(path, code) && !std::filesystem::is_regular_file(path, code))
        throw CFileException(path, "not a regular file");
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw CFileException(path, ErrorText(errno));
    std::string bytes;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && status.st_size > 0)
        bytes.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed)
        throw CFileException(path, ErrorText(error));
    return bytes;
}
