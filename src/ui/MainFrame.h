// CMainFrame: the main window. It keeps the project life cycle (new, open, import, save,
// close; at most one project at a time) and the project windows in the multiple-document
// area, and puts the main window's units together: the command router (menus, toolbar,
// enabling, dispatch), the report windows with the pause, the recent-file list and the
// printing. Those units read the project and its windows through IProjectWindows; the host
// reaches the window through IHostWindow.
#pragma once

#include "ui/ProjectWindows.h"
#include "ui/RovanApp.h"
#include "ui/ViewKind.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class CChildFrame;
class CCommandRouter;
class CHelpWindow;
class CProjectHistory;
class CRecentFileList;
class CReportWindows;
class CRovanDoc;
class CViewPrinter;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QUrl;

class CMainFrame : public QMainWindow, public IProjectWindows, public IHostWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CRovanApp& app);
    ~CMainFrame() override;

    // --- the project
    CRovanDoc* GetProject() const override { return project.get(); }
    // Closes the open project first; opens a project file or imports a data set.
    bool OpenProject(const QString& path, bool importing = false);
    // Makes a ready project the open one (after closing the current) and opens its windows.
    CRovanDoc* AdoptProject(std::unique_ptr<CRovanDoc> newProject);
    // Asks to save a modified project when askToSave; false when the user kept it open.
    bool CloseProject(bool askToSave);
    bool CloseProjectBeforeOpen() override;
    bool SaveProject();
    bool SaveProjectAs(const QString& path);
    // Files dropped on the window: each opens as the project, in turn.
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // --- project windows
    CChildFrame* OpenWindow(EViewKind kind);
    CChildFrame* GetActiveChild() const override;
    const std::vector<CChildFrame*>& GetChildren() const override { return children; }
    QMdiArea* GetMdiArea() const override { return mdiArea; }

    // --- the units of the main window
    CCommandRouter& GetCommands() const { return *commands; }
    CReportWindows& GetReportWindows() override { return *reports; }
    CRecentFileList& GetRecentFileList() const { return *recentFiles; }
    CViewPrinter& GetViewPrinter() const { return *viewPrinter; }
    // The open project's undo history, or null.
    CProjectHistory* GetHistory() const { return history.get(); }

    QMainWindow& GetWindow() override { return *this; }
    void UpdateCommandStates() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddCommands();
    void AddPaneShortcuts();
    void CreateStatusBar();
    void ShowPointerPosition(const QString& position);
    void UpdateCaption();
    void UpdateMenusAndStates();

    // project life cycle
    void NewProject();
    void OpenProjectFromDialog();
    void ImportFromDialog();
    void OpenRecentFile(const QString& path);
    // Saves the project, then opens the desktop's mail composer with the file attached.
    void SendProject();

    // project windows
    void OpenProjectWindows();
    void ArrangeProjectWindows();
    bool CanCloseChild(CChildFrame* child);
    void ChildClosed(CChildFrame* child);
    void ShowViewPopup(CChildFrame* child, const QPoint& globalPosition);

    void ShowAbout();
    // The Route Planning settings; the new planner is made and checked on OK.
    void EditRoutePlanning();
    void ShowHelp();
    // Undo and Redo name the step they would take back or do again.
    void UpdateHistoryActions();

    CRovanApp& app;
    // The desktop's mail composer, found on PATH when the window is made; empty without.
    QString mailComposer;
    std::unique_ptr<CRovanDoc> project;
    // Goes before the project (its journal works on it).
    std::unique_ptr<CProjectHistory> history;
    CRovanDoc* openingProject = nullptr;
    bool closingProject = false;
    QMdiArea* mdiArea = nullptr;
    std::vector<CChildFrame*> children;
    QPointer<QMdiSubWindow> lastActive;
    QLabel* pointerPosition = nullptr;
    QPointer<CHelpWindow> helpWindow;
    // Declared in the order they depend on each other; destroyed the other way round.
    std::unique_ptr<CRecentFileList> recentFiles;
    std::unique_ptr<CCommandRouter> commands;
    std::unique_ptr<CReportWindows> reports;
    std::unique_ptr<CViewPrinter> viewPrinter;
};
