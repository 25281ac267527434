#include "model/baselib/SafeFile.h"

#include "framework/Exceptions.h"

#include <cerrno>
#include <climits>
#include <csignal>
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a path names once its symbolic links are followed (the path itself when it is
// none); a dangling link gives the file it would point to.
std::string FollowSymbolicLinks(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr int kMaxLinks = 40;
    fs::path file(path);
    std::error_code code;
    for (int hop = 0; hop < kMaxLinks && fs::is_symlink(fs::symlink_status(file, code)); ++hop) {
        const fs::path pointed = fs::read_symlink(file, code);
        if (code)
            break;
        file = pointed.is_absolute() ? pointed : file.parent_path() / pointed;
    }
    return file.string();
}

// The temporary files of saves under way, for the signal handler: fixed buffers, filled
// before a slot is marked used, so the handler never reads a half-written name.
constexpr int kPendingSlots = 8;
struct SPendingFile {
    volatile std::sig_atomic_t used = 0;
    char name[PATH_MAX] = {};
};
SPendingFile pendingFiles[kPendingSlots];

int RegisterPending(const std::string& name) {
    if (name.size() >= sizeof pendingFiles[0].name)
        return -1;
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        if (pendingFiles[slot].used)
            continue;
        std::memcpy(pendingFiles[slot].name, name.c_str(), name.size() + 1);
        pendingFiles[slot].used = 1;
        return slot;
    }
    return -1;
}

void ReleasePending(int& slot) {
    if (slot >= 0)
        pendingFiles[slot].used = 0;
    slot = -1;
}

// Async-signal-safe: unlink, write, signal and raise only.
void RemovePendingFilesAndEnd(int signal) {
    bool removed = false;
    for (SPendingFile& file : pendingFiles)
        if (file.used && ::unlink(file.name) == 0)
            removed = true;
    if (removed) {
        static const char kMessage[] =
            "rovan: interrupted while saving; the file keeps its previous contents\n";
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A unique unused name beside target, from the pattern .NAME.SUFFIX.XXXXXX; the file made
// to reserve it is opened and its descriptor returned in fd.
std::string HiddenNameBeside(const std::string& target, const char* suffix, int& fd) {
    const std::filesystem::path file(target);
    const std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + suffix + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkstemp(name.data());
    return fd < 0 ? std::string() : std::string(name.data());
}
} // namespace

CSafeFileWriter::CSafeFileWriter(std::string given)
    : path(std::move(given)), target(FollowSymbolicLinks(path)) {
    temporaryName = HiddenNameBeside(target, "", fd);
    if (fd < 0)
        throw CFileException(path, ErrorText(errno));
    pendingSlot = RegisterPending(temporaryName);
}

CSafeFileWriter::~CSafeFileWriter() {
    RemoveTemporary();
}

void CSafeFileWriter::RemoveTemporary() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!temporaryName.empty())
        ::unlink(temporaryName.c_str());
    temporaryName.clear();
    ReleasePending(pendingSlot);
}

void CSafeFileWriter::Fail(int error) {
    RemoveTemporary();
    throw CFileException(path, ErrorText(error));
}

void CSafeFileWriter::Write(const char* data, size_t size) {
    if (fd < 0)
        Fail(EBADF);
    size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, data + written, size - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        written += static_cast<size_t>(count);
    }
}

void CSafeFileWriter::Finish() {
    if (fd < 0)
        Fail(EBADF);
    if (::fchmod(fd, PermissionsFor(target)) != 0 || ::fsync(fd) != 0)
        Fail(errno);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        Fail(errno);
}

void CSafeFileWriter::Install() {
    if (temporaryName.empty())
        Fail(EBADF);
    if (std::rename(temporaryName.c_str(), target.c_str()) != 0)
        Fail(errno);
    temporaryName.clear();
    ReleasePending(pendingSlot);
}

void CSafeFileWriter::Commit() {
    Finish();
    Install();
}

CSafeFileWriter& CSafeFileGroup::Add(const std::string& path) {
    writers.push_back(std::make_unique<CSafeFileWriter>(path));
    return *writers.back();
}

namespace {
// The state of one target before the group's renames: whether it existed, and a second
// name (a hard link) that keeps its old contents while the renames run.
struct SOldFile {
    bool existed = false;
    std::string keptAs;
};

SOldFile KeepOldFile(const std::string& target) {
    SOldFile old;
    struct stat status {};
    old.existed = ::lstat(target.c_str(), &status) == 0;
    if (!old.existed)
        return old;
    int fd = -1;
    std::string name = HiddenNameBeside(target, ".old", fd);
    if (fd < 0)
        return old;
    ::close(fd);
    ::unlink(name.c_str());
    if (::link(target.c_str(), name.c_str()) == 0)
        old.keptAs = name;
    return old;
}
} // namespace

void CSafeFileGroup::Commit() {
    for (const auto& writer : writers)
        writer->Finish();
    std::vector<SOldFile> oldFiles;
    oldFiles.reserve(writers.size());
    size_t installed = 0;
    try {
        for (const auto& writer : writers) {
            oldFiles.push_back(KeepOldFile(writer->target));
            writer->Install();
            ++installed;
        }
    } catch (...) {
        // The target whose rename failed is unchanged; the ones before it get their old
        // contents back, or go when they are new.
        for (size_t i = 0; i < installed; ++i) {
            const std::string& target = writers[i]->target;
            if (!oldFiles[i].keptAs.empty())
                std::rename(oldFiles[i].keptAs.c_str(), target.c_str());
            else if (!oldFiles[i].existed)
                ::unlink(target.c_str());
        }
        for (size_t i = installed; i < oldFiles.size(); ++i)
            if (!oldFiles[i].keptAs.empty())
                ::unlink(oldFiles[i].keptAs.c_str());
        throw;
    }
    for (const SOldFile& old : oldFiles)
        if (!old.keptAs.empty())
            ::unlink(old.keptAs.c_str());
}

void WriteFileSafely(const std::string& path, const std::string& bytes) {
    CSafeFileWriter writer(path);
    writer.Write(bytes.data(), bytes.size());
    writer.Commit();
}

void InstallSaveSignalHandlers() {
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // A signal the caller ignores (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        std::signal(signal, RemovePendingFilesAndEnd);
    }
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
    const int error = errno;
    std::fclose(file);
    if (failed)
        throw CFileException(path, ErrorText(error));
    return bytes;
}
