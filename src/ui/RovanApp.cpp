/*
 * Carries the model's requests to the user: messages, questions, progress reports, parameter
 * dialogs and the wait cursor. When a script is set, messages and pauses are recorded in it and
 * questions take their answers from it, so no box opens for them. Without a main window, the
 * status bar and report calls do nothing and dialogs open without a parent. A running algorithm
 * keeps the window alive by calling ProcessPendingEvents between BeginWaitCursor and
 * EndWaitCursor. The route planner is owned here and handed on as a raw pointer, so it must be
 * withdrawn before it is replaced.
 */
#include "ui/RovanApp.h"

#include "model/RoutePlanner.h"
#include "model/RovanDoc.h"
#include "ui/ParameterDialogs.h"
#include "ui/ReportWindows.h"
#include "ui/RoutePlanningDialog.h"

#include <QApplication>
#include <QMainWindow>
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

QWidget* CRovanApp::DialogParent() const {
    return window != nullptr ? &window->GetWindow() : nullptr;
}

void CRovanApp::DisplayErrorMessage(const std::string& text) {
    if (script != nullptr) {
        script->errors.push_back(text);
        return;
    }
    QMessageBox::warning(DialogParent(), QStringLiteral("Rovan"), Q(text));
}

void CRovanApp::DisplayInformationMessage(const std::string& text) {
    if (script != nullptr) {
        script->informations.push_back(text);
        return;
    }
    QMessageBox::information(DialogParent(), QStringLiteral("Rovan"), Q(text));
}

bool CRovanApp::AskYesNo(const std::string& text) {
    // The questions ask before something is deleted, replaced or started that takes long:
    // a hurried Enter must leave things as they are.
    return AskYesNoWithDefault(text, QMessageBox::No);
}

bool CRovanApp::AskYesNoDefaultNo(const std::string& text) {
    return AskYesNoWithDefault(text, QMessageBox::No);
}

// A script's answer counts as yes only when it is 1; 0 and -1 both mean no.
bool CRovanApp::AskYesNoWithDefault(const std::string& text, int defaultButton) {
    if (script != nullptr)
        return script->Answer(text) == 1;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rovan"), Q(text),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    return box.exec() == QMessageBox::Yes;
}

// Gives 1 for Yes, 0 for No and -1 for Cancel or a closed box; a script's answer is passed on in
// the same numbers.
int CRovanApp::AskYesNoCancel(const std::string& text) {
    if (script != nullptr)
        return script->Answer(text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Rovan"), Q(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    const int result = box.exec();
    return result == QMessageBox::Yes ? 1 : result == QMessageBox::No ? 0 : -1;
}

void CRovanApp::WriteExecutionMessage(const std::string& text) {
    if (window == nullptr)
        return;
    window->GetWindow().statusBar()->showMessage(Q(text).trimmed());
}

void CRovanApp::BeginWaitCursor() {
    // Calls may nest, and only the outermost pair touches the cursor: two begins take the depth
    // from 0 to 2, and the cursor comes back when the second end returns it to 0.
    if (waitCursorDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A run has just started: its commands must be greyed before any input is handled.
    if (window != nullptr)
        window->UpdateCommandStates();
    // Starts the interval afresh, so the first ProcessPendingEvents of a run does not handle input
    // at once.
    sinceEvents.start();
}

void CRovanApp::EndWaitCursor() {
    // The test for a positive depth makes an end without a begin harmless: restoreOverrideCursor()
    // is not called and the depth stays at 0.
    if (waitCursorDepth > 0 && --waitCursorDepth == 0) {
        QApplication::restoreOverrideCursor();
        if (window != nullptr)
            window->GetWindow().statusBar()->clearMessage();
    }
}

void CRovanApp::ProcessPendingEvents() {
    if (sinceEvents.isValid() && sinceEvents.elapsed() < kEventIntervalMilliseconds)
        return;
    // Commands are brought up to date before the events are handled, so a click is judged by the
    // present state of the run.
    if (window != nullptr)
        window->UpdateCommandStates();
    QApplication::processEvents(QEventLoop::AllEvents);
    // Restarted after the events, so the time spent handling them does not count towards the next
    // interval.
    sinceEvents.start();
}

void CRovanApp::PauseAlgorithm() {
    if (script != nullptr) {
        ++script->pauses;
        // The cast gives null when no project of this type is open, and the pause is then just
        // counted.
        if (script->abortAtPause)
            if (auto* project = dynamic_cast<CRovanDoc*>(GetDocument()))
                project->OnAbort();
        return;
    }
    if (window != nullptr)
        window->GetReportWindows().Pause();
}

void CRovanApp::ShowProgressReport(EProgressReport kind) {
    if (window != nullptr)
        window->GetReportWindows().Show(kind);
}

void CRovanApp::RefreshProgressReport(EProgressReport kind) {
    if (window != nullptr)
        window->GetReportWindows().Refresh(kind);
}

void CRovanApp::CloseProgressReport(EProgressReport kind) {
    if (window != nullptr)
        window->GetReportWindows().Close(kind);
}

bool CRovanApp::EditLongParameter(CLongParameter& parameter) {
    // The leading :: picks the free function from the dialogs' unit; without it the name would
    // find this member. The three methods below do the same.
    return ::EditLongParameter(DialogParent(), parameter);
}

bool CRovanApp::EditDoubleParameter(CDoubleParameter& parameter) {
    return ::EditDoubleParameter(DialogParent(), parameter);
}

bool CRovanApp::EditSeed(CSeed& seed) {
    return ::EditSeed(DialogParent(), seed);
}

bool CRovanApp::EditReportLevel(CReportLevel& level) {
    return ::EditReportLevel(DialogParent(), level);
}

bool CRovanApp::CloseCurrentDocument() {
    if (window != nullptr)
        return window->CloseProjectBeforeOpen();
    return COrvWinApp::CloseCurrentDocument();
}

void CRovanApp::ProbeRoutePlanner() {
    // The reason is dropped: this call only puts the kept settings into effect.
    std::string reason;
    ApplyRoutingSettings(LoadRoutingSettings(), reason);
}

bool CRovanApp::ApplyRoutingSettings(const SRoutingSettings& settings, std::string& reason) {
    // The old planner is withdrawn first, because the assignment below destroys it and the raw
    // pointer handed out would be left dangling.
    SetRoutePlanner(nullptr);
    SetMapPointAvailable(false);
    try {
        planner = MakeRoutePlanner(settings);
    } catch (const CRoutePlannerError& error) {
        planner.reset();
        reason = error.what();
        return false;
    }
    if (!planner) {
        reason = kRoutePlannerUnavailableMessage;
        return false;
    }
    // The planner stays set even when the probe below fails; what a failure changes is the map
    // point availability and the result.
    SetRoutePlanner(planner.get());
    // The service counts as available when it can give road distances; a geocoder alone
    // serves only GeoCode.
    const bool answers = planner->Probe(reason);
    SetMapPointAvailable(answers && planner->CanRoute());
    // The result is still true in this case, so a caller can get a reason together with success.
    if (answers && !planner->CanRoute())
        reason = "only a geocoding server is set: road distances and the service tour need a route planner";
    return answers;
}

void CRovanApp::ShowRouteProgress(const std::string& title, long routes) {
    CloseRouteProgress();
    // At least 1, because SetRouteProgress divides by it.
    routeProgressRange = std::max(1L, routes);
    if (script != nullptr)
        return;
    // The range of a progress bar is an int; a long count is shown in proportion.
    routeProgress = new QProgressDialog(Q(title), QStringLiteral("Abort"), 0, 1000, DialogParent());
    routeProgress->setWindowTitle(QStringLiteral("Rovan"));
    routeProgress->setMinimumWidth(620);
    routeProgressTitle = title;
    routeProgress->setWindowModality(Qt::WindowModal);
    routeProgress->setMinimumDuration(0);
    // Without these two, reaching 1000 would reset and hide the dialog; it stays until
    // CloseRouteProgress.
    routeProgress->setAutoReset(false);
    routeProgress->setAutoClose(false);
    routeProgress->setValue(0);
    routeProgress->show();
    sinceRouteProgress.start();
}

void CRovanApp::SetRouteProgress(long done) {
    if (routeProgress == nullptr)
        return;
    // Updates closer than 50 ms are skipped to spare a fast loop the redrawing, but the final
    // count always passes.
    if (done < routeProgressRange && sinceRouteProgress.isValid() && sinceRouteProgress.elapsed() < 50)
        return;
    // 3000 of 12000 routes give 250 of 1000. For a window-modal dialog setValue() also processes
    // events, which lets a click on Abort arrive.
    routeProgress->setValue(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(routeProgressRange)));
    routeProgress->setLabelText(
        Q(routeProgressTitle + "\n" + std::to_string(done) + " of " + std::to_string(routeProgressRange) + " routes"));
    sinceRouteProgress.start();
}

void CRovanApp::CloseRouteProgress() {
    if (routeProgress != nullptr)
        delete routeProgress;
    routeProgress = nullptr;
}

// The answer goes with the dialog, so it must be read before CloseRouteProgress; with no dialog,
// as in a scripted run, it is false.
bool CRovanApp::IsRouteProgressAborted() const {
    return routeProgress != nullptr && routeProgress->wasCanceled();
}
