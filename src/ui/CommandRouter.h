// CCommandRouter: the desktop's commands. It makes one action per row of the command table
// (texts, shortcuts, prompts, tool tips, icons), builds the project menu bar from the table,
// the short menu bar shown while no project window is open and the toolbar, keeps every
// action's enabled and checked state (when a menu is about to show, when the active window
// changes and when the program is idle), and dispatches a chosen command to its body with
// the program's failure handling.
//
// Enabling combines the table's rule of each command with its row's flags: which commands the
// short menu bar offers, which wait while an algorithm runs and which act on a graph view.
//
// Bodies: the table's actions, Copy and Redraw on the active view, the graph view's switches
// and zoom, and the two bars' switches are the router's own; the other units of the main
// window give theirs with SetHandler. A command without a body stays greyed.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class COrvWinApp;
class CRecentFileList;
class IProjectWindows;
class QAction;
class QMainWindow;
class QMenu;
class QPoint;
class QToolBar;
struct SCommandInfo;

class CCommandRouter : public QObject {
    Q_OBJECT
public:
    // Adds the actions to the window (their shortcuts work whichever menu bar is shown),
    // the toolbar to its top and starts the idle update.
    CCommandRouter(QMainWindow& window, const IProjectWindows& windows, COrvWinApp& host,
                   CRecentFileList& recentFiles);

    void SetHandler(int id, std::function<void()> body);
    QAction* GetAction(int id) const;
    QToolBar* GetToolBar() const { return toolBar; }

    // The project menu bar while a project window is open, the short one otherwise.
    void UpdateMenuBar();
    bool IsProjectMenuShown() const { return projectMenuShown; }

    bool IsCommandAvailable(int id) const;
    void UpdateCommandStates();
    // Runs the command's body when its rule allows it now.
    void ExecuteCommand(int id);
    // Runs a command body with the program's failure handling: nothing escapes. False when
    // the body failed.
    bool Guard(const std::function<void()>& body);

    // The pop-up menu of the notes and statistics views: Print, Copy, Redraw.
    void ShowViewPopup(const QPoint& globalPosition);

signals:
    // After the body of a command ran (whether or not it succeeded).
    void CommandExecuted(int id);
    // After every action's enabled state was set anew.
    void CommandStatesUpdated();

private:
    void CreateActions();
    QAction* CreateAction(const SCommandInfo& command);
    void CreateOwnHandlers();
    void CreateProjectMenus();
    QMenu* ProjectMenu(const QString& path);
    void CreateNoProjectMenus();
    void CreateToolBar();
    bool IsAvailableForView(int id) const;
    void RunTableCommand(const SCommandInfo& command);
    void UpdateCheckedStates();

    QMainWindow& window;
    const IProjectWindows& windows;
    COrvWinApp& host;
    CRecentFileList& recentFiles;
    std::map<int, QAction*> actions;
    std::map<int, std::function<void()>> handlers;
    std::vector<QMenu*> projectMenus;
    std::vector<QMenu*> noProjectMenus;
    std::map<QString, QMenu*> menusByPath;
    bool projectMenuShown = false;
    bool wasRunning = false;
    QToolBar* toolBar = nullptr;
};
