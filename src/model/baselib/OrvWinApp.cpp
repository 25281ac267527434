#include "model/baselib/OrvWinApp.h"

#include "framework/Exceptions.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/OrvDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string ErrorText(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

enum class EFileKind { kRegularOnly, kAnyButFolder };

// Opens a file for writing. O_NONBLOCK keeps the open of a pipe without a reader from
// waiting for ever; a log must be a regular file, which is checked before a byte is
// written. A report may also go to a device or a pipe (/dev/stdout), so for it the
// descriptor is made blocking again.
int OpenForAppending(const std::string& path, int flags, EFileKind kind) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        throw CFileException(path, ErrorText(errno));
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const bool accepted = known && (kind == EFileKind::kRegularOnly ? S_ISREG(status.st_mode)
                                                                    : !S_ISDIR(status.st_mode));
    if (!accepted) {
        ::close(fd);
        throw CFileException(path, kind == EFileKind::kRegularOnly ? "not a regular file"
                                                                   : ErrorText(EISDIR));
    }
    if (!S_ISREG(status.st_mode))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenLogFile(const std::string& path, int flags) {
    return OpenForAppending(path, flags, EFileKind::kRegularOnly);
}

void WriteAllAndClose(const std::string& path, int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            throw CFileException(path, ErrorText(error));
        }
        written += static_cast<size_t>(count);
    }
    if (::close(fd) != 0)
        throw CFileException(path, ErrorText(errno));
}
} // namespace

bool IsOutputLogFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const size_t size = sizeof kOutputLogHeading - 1;
    char start[sizeof kOutputLogHeading] = {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const bool headed = regular && ::pread(fd, start, size, 0) == static_cast<ssize_t>(size) &&
                        std::memcmp(start, kOutputLogHeading, size) == 0;
    ::close(fd);
    return headed;
}

void AppendTextToFile(const std::string& path, const std::string& text) {
    WriteAllAndClose(
        path, OpenForAppending(path, O_WRONLY | O_APPEND | O_CREAT, EFileKind::kAnyButFolder),
        text);
}

namespace {
class CSilentHost final : public COrvWinApp {
public:
    void DisplayErrorMessage(const std::string& /*text*/) override {}
    void DisplayInformationMessage(const std::string& /*text*/) override {}
    bool AskYesNo(const std::string& /*text*/) override { return false; }
    void WriteExecutionMessage(const std::string& /*text*/) override {}
    // Shared by every document without a host: it holds no state of theirs.
    void SetDocument(COrvDocument* /*document*/) override {}
    void SetImporting(bool /*flag*/) override {}
};
} // namespace

COrvWinApp& SilentHost() {
    static CSilentHost silent;
    return silent;
}

void COrvWinApp::CloseAllProgressReports() {
    for (int kind = 0; kind < kProgressReportCount; ++kind)
        CloseProgressReport(static_cast<EProgressReport>(kind));
}

bool COrvWinApp::EditLongParameter(CLongParameter&) { return false; }
bool COrvWinApp::EditDoubleParameter(CDoubleParameter&) { return false; }
bool COrvWinApp::EditSeed(CSeed&) { return false; }
bool COrvWinApp::EditReportLevel(CReportLevel&) { return false; }

bool COrvWinApp::CloseCurrentDocument() {
    if (currentDocument != nullptr)
        currentDocument->DeleteContents();
    return true;
}

void COrvWinApp::OpenOutputLog(const std::string& fileName) {
    // Emptied only once it is known to be a regular file: a pipe or a device is no log.
    const int fd = OpenLogFile(fileName, O_WRONLY | O_CREAT);
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw CFileException(fileName, ErrorText(error));
    }
    WriteAllAndClose(fileName, fd, kOutputLogHeading);
    outputLogFileName = fileName;
}

void COrvWinApp::AppendToOutputLog(const std::string& text) const {
    if (outputLogFileName.empty())
        return;
    // Opened for appending without creating: a log deleted behind our back is an error.
    WriteAllAndClose(outputLogFileName, OpenLogFile(outputLogFileName, O_WRONLY | O_APPEND), text);
}

std::string COrvWinApp::ConstructFileErrorMessage(const CFileException& error) {
    return FormatFileErrorMessage(error.fileName, error.cause);
}
