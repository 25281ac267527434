// CRovanApp: the desktop program's host of the model. Messages become message boxes, the
// execution message goes to the status bar, progress reports to the main window's report
// windows, and a running algorithm lets the program handle input each time it checks
// whether it may go on. The host reaches the main window through IHostWindow only.
#pragma once

#include "model/baselib/OrvWinApp.h"
#include "routing/RoutingSettings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CReportWindows;
class QMainWindow;
class QWidget;

// What the host needs of the main window: a parent for its dialogs and the status bar, the
// commands' states brought up to date while a run works, the report windows and the pause,
// and closing the open project before a file opens another.
class IHostWindow {
public:
    virtual QMainWindow& GetWindow() = 0;
    virtual void UpdateCommandStates() = 0;
    virtual CReportWindows& GetReportWindows() = 0;
    // False when the user kept the open project.
    virtual bool CloseProjectBeforeOpen() = 0;

protected:
    ~IHostWindow() = default;
};

class CRovanApp : public COrvWinApp {
public:
    // Replaces the dialogs for the GUI tests: messages are recorded, questions answered
    // from the list (then with the default), pauses counted and continued.
    struct SScript {
        std::vector<std::string> errors, informations, questions;
        std::deque<int> answers; // 1 Yes, 0 No, -1 Cancel
        int defaultAnswer = 1;
        int pauses = 0;
        bool abortAtPause = false;

        // Records the question and gives the next answer of the list, else the default.
        int Answer(const std::string& question) {
            questions.push_back(question);
            if (answers.empty())
                return defaultAnswer;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
    };

    CRovanApp() = default;
    void SetHostWindow(IHostWindow* newWindow) { window = newWindow; }
    IHostWindow* GetHostWindow() const { return window; }
    void SetScript(SScript* newScript) { script = newScript; }
    SScript* GetScript() const { return script; }

    void DisplayErrorMessage(const std::string& text) override;
    void DisplayInformationMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    // The save prompt: 1 Yes, 0 No, -1 Cancel.
    int AskYesNoCancel(const std::string& text);
    void WriteExecutionMessage(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    void ProcessPendingEvents() override;
    void PauseAlgorithm() override;
    void ShowProgressReport(EProgressReport kind) override;
    void RefreshProgressReport(EProgressReport kind) override;
    void CloseProgressReport(EProgressReport kind) override;

    bool EditLongParameter(CLongParameter& parameter) override;
    bool EditDoubleParameter(CDoubleParameter& parameter) override;
    bool EditSeed(CSeed& seed) override;
    bool EditReportLevel(CReportLevel& level) override;

    bool CloseCurrentDocument() override;

    void ShowRouteProgress(const std::string& title, long routes) override;
    void SetRouteProgress(long done) override;
    void CloseRouteProgress() override;
    bool IsRouteProgressAborted() const override;

    // Start-up: makes the route planner of the user's Route Planning settings and checks
    // once, quickly, that it answers. Without a configured planner nothing is tried.
    void ProbeRoutePlanner();
    // Makes and checks the planner of these settings (after the settings dialog); the
    // reason when it does not answer.
    bool ApplyRoutingSettings(const SRoutingSettings& settings, std::string& reason);

private:
    bool AskYesNoWithDefault(const std::string& text, int defaultButton);
    // The main window as the parent of message boxes and dialogs, or null.
    QWidget* DialogParent() const;

    IHostWindow* window = nullptr;
    SScript* script = nullptr;
    int waitCursorDepth = 0;
    QElapsedTimer sinceEvents;
    std::unique_ptr<IRoutePlanner> planner;
    QPointer<QProgressDialog> routeProgress;
    QElapsedTimer sinceRouteProgress;
    long routeProgressRange = 0;
    std::string routeProgressTitle;
};
