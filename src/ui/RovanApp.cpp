#include "ui/RovanApp.h"

#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "ui/MainFrame.h"
#include "ui/ParameterDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

namespace {
// Input is handled at most this often while an algorithm runs, so that the checks of a
// fast loop cost little.
constexpr int kEventIntervalMilliseconds = 20;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CRovanApp* GetRovanApp() {
    return dynamic_cast<CRovanApp*>(AfxGetOrvApp());
}

void CRovanApp::DisplayErrorMessage(const std::string& text) {
    if (script != nullptr) {
        script->errors.push_back(text);
        return;
    }
    QMessageBox::warning(mainFrame, QStringLiteral("Rovan"), Q(text));
}

void CRovanApp::DisplayInformationMessage(const std::string& text) {
    if (script != nullptr) {
        script->informations.push_back(text);
        return;
    }
    QMessageBox::information(mainFrame, QStringLiteral("Rovan"), Q(text));
}

bool CRovanApp::AskYesNo(const std::string& text) {
    return AskYesNoWithDefault(text, QMessageBox::Yes);
}

bool CRovanApp::AskYesNoDefaultNo(const std::string& text) {
    return AskYesNoWithDefault(text, QMessageBox::No);
}

bool CRovanApp::AskYesNoWithDefault(const std::string& text, int defaultButton) {
    if (script != nullptr)
        return script->Answer(text) == 1;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rovan"), Q(text),
                    QMessageBox::Yes | QMessageBox::No, mainFrame);
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    return box.exec() == QMessageBox::Yes;
}

int CRovanApp::AskYesNoCancel(const std::string& text) {
    if (script != nullptr)
        return script->Answer(text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rovan"), Q(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, mainFrame);
    box.setDefaultButton(QMessageBox::Yes);
    const int result = box.exec();
    return result == QMessageBox::Yes ? 1 : result == QMessageBox::No ? 0 : -1;
}

void CRovanApp::WriteExecutionMessage(const std::string& text) {
    if (mainFrame == nullptr)
        return;
    QString message = Q(text).trimmed();
    mainFrame->statusBar()->showMessage(message);
}

void CRovanApp::BeginWaitCursor() {
    if (waitCursorDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A run has just started: its commands must be greyed before any input is handled.
    if (mainFrame != nullptr)
        mainFrame->UpdateCommandStates();
    sinceEvents.start();
}

void CRovanApp::EndWaitCursor() {
    if (waitCursorDepth > 0 && --waitCursorDepth == 0) {
        QApplication::restoreOverrideCursor();
        if (mainFrame != nullptr)
            mainFrame->statusBar()->clearMessage();
    }
}

void CRovanApp::ProcessPendingEvents() {
    if (sinceEvents.isValid() && sinceEvents.elapsed() < kEventIntervalMilliseconds)
        return;
    if (mainFrame != nullptr)
        mainFrame->UpdateCommandStates();
    QApplication::processEvents(QEventLoop::AllEvents);
    sinceEvents.start();
}

void CRovanApp::PauseAlgorithm() {
    if (script != nullptr) {
        ++script->pauses;
        if (script->abortAtPause)
            if (CRovanDoc* project = GetCurrentProject())
                project->OnAbort();
        return;
    }
    if (mainFrame != nullptr)
        mainFrame->PauseRun();
}

void CRovanApp::ShowProgressReport(EProgressReport kind) {
    if (mainFrame != nullptr)
        mainFrame->ShowReport(kind);
}

void CRovanApp::RefreshProgressReport(EProgressReport kind) {
    if (mainFrame != nullptr)
        mainFrame->RefreshReport(kind);
}

void CRovanApp::CloseProgressReport(EProgressReport kind) {
    if (mainFrame != nullptr)
        mainFrame->CloseReport(kind);
}

bool CRovanApp::EditLongParameter(CLongParameter& parameter) {
    return ::EditLongParameter(mainFrame, parameter);
}

bool CRovanApp::EditDoubleParameter(CDoubleParameter& parameter) {
    return ::EditDoubleParameter(mainFrame, parameter);
}

bool CRovanApp::EditSeed(CSeed& seed) {
    return ::EditSeed(mainFrame, seed);
}

bool CRovanApp::EditReportLevel(CReportLevel& level) {
    return ::EditReportLevel(mainFrame, level);
}

bool CRovanApp::CloseCurrentDocument() {
    if (mainFrame != nullptr)
        return mainFrame->CloseProjectBeforeOpen();
    return COrvWinApp::CloseCurrentDocument();
}

void CRovanApp::ProbeRoutePlanner() {
    IRoutePlanner& planner = GetRoutePlanner();
    if (&planner == &GetUnavailableRoutePlanner())
        return;
    try {
        if (planner.Connect()) {
            SetMapPointAvailable(true);
            planner.Disconnect();
        }
    } catch (const std::exception&) {
        SetMapPointAvailable(false);
    }
}
