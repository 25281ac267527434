// CMainFrame: the main window. It holds the one open project and its windows in the
// multiple-document area, builds the two menu bars and the toolbar from the command table,
// keeps every command's enabled and checked state up to date, routes the commands to the
// active view, the project or itself, and owns the seven progress report windows.
#pragma once

#include "model/baselib/OrvWinApp.h"
#include "ui/ViewKind.h"

#include <QMainWindow>
#include <QPointer>
#include <QPrinter>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CChildFrame;
class CHelpWindow;
class CProgressReportWindow;
class CRovanApp;
class CRovanDoc;
class QAction;
class QEventLoop;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QUrl;
struct SCommandInfo;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRecentFileCount = 8;

    explicit CMainFrame(CRovanApp& app);
    ~CMainFrame() override;

    // --- the project
    CRovanDoc* GetProject() const { return project.get(); }
    // Closes the open project first; opens a project file or imports a data set.
    bool OpenProject(const QString& path, bool importing = false);
    // Makes a ready project the open one (after closing the current) and opens its windows.
    CRovanDoc* AdoptProject(std::unique_ptr<CRovanDoc> newProject);
    // Asks to save a modified project when askToSave; false when the user kept it open.
    bool CloseProject(bool askToSave);
    bool CloseProjectBeforeOpen();
    bool SaveProject();
    bool SaveProjectAs(const QString& path);

    // --- windows
    CChildFrame* OpenWindow(EViewKind kind);
    CChildFrame* GetActiveChild() const;
    const std::vector<CChildFrame*>& GetChildren() const { return children; }
    QMdiArea* GetMdiArea() const { return mdiArea; }
    bool CanCloseChild(CChildFrame* child);
    void ChildClosed(CChildFrame* child);
    void ShowViewPopup(CChildFrame* child, const QPoint& globalPosition);
    void TileVertically();
    void TileHorizontally();

    // --- commands
    QAction* GetAction(int id) const;
    bool IsCommandAvailable(int id) const;
    void ExecuteCommand(int id);
    void UpdateCommandStates();
    bool IsProjectMenuShown() const { return projectMenuShown; }
    QToolBar* GetToolBar() const { return toolBar; }
    // Runs a command body with the program's failure handling: nothing escapes.
    bool Guard(const std::function<void()>& body);

    // --- printing
    QPrinter& GetPrinter() { return printer; }
    bool PrintActiveView(QPrinter& target);
    bool PrintActiveViewToPdf(const QString& fileName);

    // --- progress reports and the pause of the debug level
    void ShowReport(EProgressReport kind);
    void RefreshReport(EProgressReport kind);
    void CloseReport(EProgressReport kind);
    CProgressReportWindow* GetReport(EProgressReport kind) const;
    void PauseRun();

    // Files dropped on the window: each opens as the project, in turn.
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // --- recent files
    QStringList GetRecentFiles() const;
    void AddRecentFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    QAction* CreateAction(const SCommandInfo& command);
    void CreateHandlers();
    void CreateMenus();
    QMenu* ProjectMenu(const QString& path);
    void AddRecentFileActions(QMenu* menu);
    void CreateNoProjectMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateMenuBar();
    void UpdateRecentFileActions();
    void UpdateCaption();
    void OpenProjectWindows();
    void ArrangeProjectWindows();
    // Where a report window of the given size goes on the screen.
    QPoint FindReportPlace(const QSize& size) const;
    void RunTableCommand(const SCommandInfo& command);
    bool IsAvailableForView(int id) const;
    bool IsBlockedWhileRunning(int id) const;

    // command bodies of the main window
    void NewProject();
    void OpenProjectFromDialog();
    void ImportFromDialog();
    void ExportFromDialog();
    void OpenOutputLogFromDialog();
    void AddRandomFacilities();
    QString AskExternalFile(bool save, const char* title, const char* filter,
                            const char* extension);
    void EditProjectParameter(int id);
    void SetReportLevel(int level);
    void Print();
    void PrintPreview();
    void PrintSetup();
    void ShowAbout();
    void ShowHelp();
    void ArrangeIcons();
    std::vector<QMdiSubWindow*> TiledWindows() const;

    CRovanApp& app;
    std::unique_ptr<CRovanDoc> project;
    CRovanDoc* openingProject = nullptr;
    bool closingProject = false;
    QMdiArea* mdiArea = nullptr;
    std::vector<CChildFrame*> children;
    QPointer<QMdiSubWindow> lastActive;
    std::map<int, QAction*> actions;
    std::map<int, std::function<void()>> handlers;
    std::vector<QAction*> recentFileActions;
    QAction* noRecentFileAction = nullptr;
    std::vector<QMenu*> projectMenus;
    std::vector<QMenu*> noProjectMenus;
    std::map<QString, QMenu*> menusByPath;
    bool projectMenuShown = false;
    QToolBar* toolBar = nullptr;
    QPrinter printer;
    std::array<CProgressReportWindow*, kProgressReportCount> reports{};
    QEventLoop* pauseLoop = nullptr;
    QPointer<CHelpWindow> helpWindow;
};
