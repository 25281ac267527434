#include "model/baselib/OrvWinApp.h"

#include "framework/Exceptions.h"
#include "model/RoutePlanner.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/OrvDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
COrvWinApp* theApp = nullptr;
}

COrvWinApp* AfxGetOrvApp() { return theApp; }

COrvWinApp::COrvWinApp() { theApp = this; }

COrvWinApp::~COrvWinApp() {
    if (theApp == this)
        theApp = nullptr;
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
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (file == nullptr)
        throw CFileException(fileName, std::strerror(errno));
    if (std::fclose(file) != 0)
        throw CFileException(fileName, std::strerror(errno));
    outputLogFileName = fileName;
}

void COrvWinApp::AppendToOutputLog(const std::string& text) const {
    if (outputLogFileName.empty())
        return;
    // Opened for appending without creating: a log deleted behind our back is an error.
    std::FILE* file = std::fopen(outputLogFileName.c_str(), "r+");
    if (file == nullptr)
        throw CFileException(outputLogFileName, std::strerror(errno));
    const bool written = std::fseek(file, 0, SEEK_END) == 0 &&
                         std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw CFileException(outputLogFileName, std::strerror(written ? errno : savedErrno));
}

std::string COrvWinApp::ConstructFileErrorMessage(const CFileException& error) {
    return FormatFileErrorMessage(error.fileName, error.cause);
}

IRoutePlanner& COrvWinApp::GetRoutePlanner() {
    if (routePlanner != nullptr)
        return *routePlanner;
    return GetUnavailableRoutePlanner();
}
