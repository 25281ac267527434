/*
 * Creates the actions, menus and toolbar from the command table and holds a map from command id to
 * body. A triggered action goes to ExecuteCommand, which checks IsCommandAvailable, runs the body
 * inside Guard, announces the command and refreshes the states. UpdateCommandStates applies the
 * same availability check to the actions, so what is greyed and what is refused follow one rule.
 * It runs on a timer, before a menu opens and after a command, since the project does not report
 * every change that matters to it.
 */
#include "ui/CommandRouter.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "runs/CommandTable.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "ui/ChildFrame.h"
#include "ui/GraphView.h"
#include "ui/ProjectView.h"
#include "ui/ProjectWindows.h"
#include "ui/RecentFiles.h"
#include "ui/ToolBarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <new>
#include <vector>

using namespace CommandId;

namespace {
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

constexpr int kIdleUpdateMilliseconds = 250;

// The top menu of a menu path: "&Algorithms" of "&Algorithms/&Build".
QString TopMenu(const char* path) {
    const QString text = Q(path);
    // A path without a slash is a top menu already: indexOf gives -1, and left(-1) returns the
    // whole text.
    return text.left(text.indexOf(QLatin1Char('/')));
}

// The toolbar's buttons, left to right.
std::vector<const SCommandInfo*> ToolBarCommands() {
    std::vector<const SCommandInfo*> commands;
    for (const SCommandInfo& command : GetCommandTable())
        if (command.toolBarPlace > 0)
            commands.push_back(&command);
    // The buttons follow their places, not the order of the table's rows, which sets the order of
    // the menus.
    std::sort(commands.begin(), commands.end(),
              [](const auto* a, const auto* b) { return a->toolBarPlace < b->toolBarPlace; });
    return commands;
}

// A prompt may hold two texts parted by a line feed. From "Prints the view\nPrint" this takes
// "Prints the view" for the status bar, and ToolTipText takes "Print".
QString PromptText(const char* prompt) {
    const QString text = Q(prompt);
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? text : text.left(lineFeed);
}

QString ToolTipText(const SCommandInfo& command) {
    const QString text = Q(command.prompt);
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
    if (lineFeed >= 0)
        return text.mid(lineFeed + 1);
    // Without a second part the menu text serves, stripped of its marks: "&Open..." becomes
    // "Open".
    QString plain = Q(command.text);
    return plain.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}
} // namespace

CCommandRouter::CCommandRouter(QMainWindow& window, const IProjectWindows& windows,
                               COrvWinApp& host, CRecentFileList& recentFiles)
    : window(window), windows(windows), host(host), recentFiles(recentFiles) {
    // The actions come first because the menus and the toolbar look them up with at(), which
    // throws for an id that has none. The menu bar itself stays empty until UpdateMenuBar is
    // called.
    CreateActions();
    CreateOwnHandlers();
    CreateProjectMenus();
    CreateNoProjectMenus();
    CreateToolBar();
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CCommandRouter::UpdateCommandStates);
    idle->start(kIdleUpdateMilliseconds);
}

// ---------------------------------------------------------------- actions

QAction* CCommandRouter::CreateAction(const SCommandInfo& command) {
    auto* action = new QAction(Q(command.text), &window);
    if (command.shortcut != nullptr && *command.shortcut != '\0')
        action->setShortcut(QKeySequence(Q(command.shortcut)));
    action->setStatusTip(PromptText(command.prompt));
    // Context-sensitive help shows the prompt of the clicked button or menu entry.
    action->setWhatsThis(PromptText(command.prompt));
    action->setToolTip(ToolTipText(command));
    action->setData(command.id);
    const QIcon icon = GetToolBarIcon(command.id);
    if (!icon.isNull())
        action->setIcon(icon);
    const int id = command.id;
    // Menu entry, button and shortcut share this path, so availability is checked again at the
    // moment of use and not just when the action was last greyed.
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    window.addAction(action); // shortcuts work whichever menu bar is shown
    return action;
}

void CCommandRouter::CreateActions() {
    // A command listed in several rows gets one action, made from its first row. The recent files
    // have none here: recentFiles puts its own entries into the menus.
    for (const SCommandInfo& command : GetCommandTable())
        if (command.id != kRecentFile && actions.find(command.id) == actions.end())
            actions[command.id] = CreateAction(command);
    // These ids, like those set up below, need a row in the command table; operator[] would
    // otherwise insert a null action and the call would go through it.
    for (int id : {kFacilityLabels, kLinkDistances, kGrid, kMap, kEdges, kToolbar, kStatusBar})
        actions[id]->setCheckable(true);
    // An action group is exclusive by default, so checking one report level clears the others. The
    // loop needs the level ids to be consecutive.
    auto* levels = new QActionGroup(&window);
    for (int id = kReportLevelDatabase; id <= kReportLevelDebug; ++id) {
        actions[id]->setCheckable(true);
        levels->addAction(actions[id]);
    }
    // setShortcuts replaces whatever shortcut the table gave the action.
    actions[kCopy]->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Insert"))});
    actions[kHelpTopics]->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+H")), QKeySequence(QStringLiteral("F1"))});
    actions[kContextHelp]->setShortcut(QKeySequence(QStringLiteral("Shift+F1")));
}

QAction* CCommandRouter::GetAction(int id) const {
    const auto found = actions.find(id);
    return found != actions.end() ? found->second : nullptr;
}

void CCommandRouter::SetHandler(int id, std::function<void()> body) {
    // Replaces an earlier body of the same id, be it the router's own or the table's. An id
    // without an entry here is unavailable.
    handlers[id] = std::move(body);
}

void CCommandRouter::CreateOwnHandlers() {
    auto& h = handlers;
    // The active window is looked up when a command runs, not now. These bodies use it unchecked
    // and count on IsCommandAvailable to have refused the command without one; the graph commands
    // further need kNeedsGraphView in their row, or graph() could return null.
    auto view = [this] { return windows.GetActiveChild()->GetView(); };
    h[kCopy] = [view] { view()->CopyToClipboard(); };
    h[kRedraw] = [view] { view()->Redraw(); };
    auto graph = [this] { return windows.GetActiveChild()->GetGraphView(); };
    h[kFacilityLabels] = [graph] { graph()->ToggleLabels(); };
    h[kLinkDistances] = [graph] { graph()->ToggleLinkDistances(); };
    h[kGrid] = [graph] { graph()->ToggleGrid(); };
    h[kMap] = [graph] { graph()->ToggleMap(); };
    h[kEdges] = [graph] { graph()->ToggleEdges(); };
    h[kMapStyle] = [graph] { graph()->EditMapStyle(); };
    h[kLabelSize] = [graph] { graph()->EditLabelSize(); };
    h[kGridSize] = [graph] { graph()->EditGridSize(); };
    h[kZoom] = [graph] { graph()->StartZoom(); };
    h[kZoomPrevious] = [graph] { graph()->ZoomPrevious(); };
    h[kZoomOriginal] = [graph] { graph()->ZoomOriginal(); };
    // The toolbar does not exist yet at this point; the body reads the field when it runs.
    h[kToolbar] = [this] { toolBar->setVisible(!toolBar->isVisible()); };
    h[kStatusBar] = [this] { window.statusBar()->setVisible(!window.statusBar()->isVisible()); };
    // A table row with a run function takes precedence over a body set above for the same id. The
    // pointer to the row is kept, so the table must stay in place as long as the router lives.
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.run == nullptr)
            continue;
        const SCommandInfo* entry = &command;
        h[command.id] = [this, entry] { RunTableCommand(*entry); };
    }
}

// ---------------------------------------------------------------- menus and toolbar

QMenu* CCommandRouter::ProjectMenu(const QString& path) {
    // Creates missing parents by recursion: "&Algorithms/&Build" first obtains "&Algorithms", made
    // as a top menu if new, and then adds "&Build" to it. Each menu is stored under its full path,
    // so later rows of the same path find it again.
    if (const auto found = menusByPath.find(path); found != menusByPath.end())
        return found->second;
    QMenu* menu = nullptr;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        menu = new QMenu(path, &window);
        projectMenus.push_back(menu);
    } else {
        menu = ProjectMenu(path.left(slash))->addMenu(path.mid(slash + 1));
    }
    connect(menu, &QMenu::aboutToShow, this, &CCommandRouter::UpdateCommandStates);
    menusByPath[path] = menu;
    return menu;
}

void CCommandRouter::CreateProjectMenus() {
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.menu == nullptr || *command.menu == '\0')
            continue;
        QMenu* menu = ProjectMenu(Q(command.menu));
        // The check for an empty menu keeps a separator from standing at its top.
        if (command.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        if (command.id == kRecentFile)
            recentFiles.AddToMenu(*menu);
        else
            menu->addAction(actions.at(command.id));
    }
}

// The rows shown without a project, under their top menus. A separator of the project menu
// stands between two of them when it stood anywhere between them there.
void CCommandRouter::CreateNoProjectMenus() {
    std::map<QString, QMenu*> menus;
    std::map<QMenu*, bool> separatorPassed;
    for (const SCommandInfo& command : GetCommandTable()) {
        if (*command.menu == '\0')
            continue;
        const QString title = TopMenu(command.menu);
        // A reference into the map, so the menu created below is stored under its title. Rows of
        // submenus land directly in the top menu, as the rest of their path is dropped.
        QMenu*& menu = menus[title];
        if (menu == nullptr) {
            menu = new QMenu(title, &window);
            noProjectMenus.push_back(menu);
        }
        // Remembers a separator across rows that are left out. If the rows are New, Save with a
        // separator before it, and Exit, and Save is not shown, the mark set at Save lasts until
        // Exit and puts the separator there.
        separatorPassed[menu] = separatorPassed[menu] || command.separatorBefore;
        if ((command.flags & kShownWithoutProject) == 0)
            continue;
        if (separatorPassed[menu] && !menu->isEmpty())
            menu->addSeparator();
        separatorPassed[menu] = false;
        if (command.id == kRecentFile)
            recentFiles.AddToMenu(*menu);
        else
            menu->addAction(actions.at(command.id));
    }
    // A top menu whose rows all need a project has stayed empty and is removed; the signals are
    // connected afterwards, to the menus that remain.
    std::erase_if(noProjectMenus, [](QMenu* menu) {
        if (!menu->isEmpty())
            return false;
        delete menu;
        return true;
    });
    for (QMenu* menu : noProjectMenus)
        connect(menu, &QMenu::aboutToShow, this, &CCommandRouter::UpdateCommandStates);
}

void CCommandRouter::CreateToolBar() {
    toolBar = new QToolBar(QStringLiteral("Toolbar"), &window);
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name.
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setMovable(true);
    int group = 0;
    for (const SCommandInfo* command : ToolBarCommands()) {
        // The tens of a place form the group: 12 and 13 stand together, and 21 after them starts a
        // new group with a separator. Group 0 means that nothing has been placed yet, so places
        // below 10 are not followed by one.
        const int commandGroup = command->toolBarPlace / 10;
        if (group != 0 && commandGroup != group)
            toolBar->addSeparator();
        group = commandGroup;
        toolBar->addAction(actions.at(command->id));
    }
    window.addToolBar(Qt::TopToolBarArea, toolBar);
}

void CCommandRouter::UpdateMenuBar() {
    const bool showProject = !windows.GetChildren().empty();
    QMenuBar* bar = window.menuBar();
    // Leaves a bar alone that already shows the right menus. On the first call projectMenuShown is
    // false without anything having been shown, which is why an empty bar is filled regardless.
    if (showProject == projectMenuShown && !bar->actions().isEmpty())
        return;
    projectMenuShown = showProject;
    // Clearing takes the menus off the bar without deleting them; they belong to the window and
    // return at the next switch.
    bar->clear();
    for (QMenu* menu : showProject ? projectMenus : noProjectMenus)
        bar->addMenu(menu);
}

void CCommandRouter::ShowViewPopup(const QPoint& globalPosition) {
    // This temporary menu is not connected to UpdateCommandStates as the lasting ones are, so the
    // states are refreshed by hand. The chosen entry then triggers its action in the usual way.
    UpdateCommandStates();
    QMenu menu(&window);
    menu.addAction(actions.at(kPrint));
    menu.addAction(actions.at(kCopy));
    menu.addAction(actions.at(kRedraw));
    menu.exec(globalPosition);
}

// ---------------------------------------------------------------- enabling

bool CCommandRouter::IsAvailableForView(int id) const {
    CChildFrame* child = windows.GetActiveChild();
    if (child == nullptr)
        return false;
    if (!HasCommandFlag(id, kNeedsGraphView))
        return true;
    CGraphView* graph = child->GetGraphView();
    if (graph == nullptr)
        return false;
    // Zoom Previous further depends on the graph view having an earlier zoom to return to.
    return id != kZoomPrevious || graph->CanZoomPrevious();
}

bool CCommandRouter::IsCommandAvailable(int id) const {
    if (handlers.find(id) == handlers.end())
        return false;
    const CRovanDoc* project = windows.GetProject();
    const bool running = project != nullptr && project->IsAlgorithmRunning();
    if (running && HasCommandFlag(id, kBlockedWhileRunning))
        return false;
    if (id == kCloseLog && !host.HasOutputLogFile())
        return false;
    // With no project window open the flags alone decide; neither the view nor the table's rule is
    // asked.
    if (windows.GetChildren().empty())
        return HasCommandFlag(id, kShownWithoutProject) || HasCommandFlag(id, kUsableWithoutProject);
    if (!IsAvailableForView(id))
        return false;
    // The rule receives *project without a null check, so project windows may be open only while
    // there is a project. A command with a body but no table row has no rule to fail.
    const SCommandInfo* command = FindCommand(id);
    return command == nullptr || IsCommandEnabled(*command, *project);
}

void CCommandRouter::UpdateCommandStates() {
    for (const auto& [id, action] : actions)
        action->setEnabled(IsCommandAvailable(id));
    const CRovanDoc* project = windows.GetProject();
    const bool running = project != nullptr && project->IsAlgorithmRunning();
    // The recent file entries are not in the actions map and are switched separately, by the same
    // blocking flag.
    recentFiles.SetEnabled(!(running && HasCommandFlag(kRecentFile, kBlockedWhileRunning)));
    // A run that ended outside a command (the manual build's last click) leaves its
    // execution message behind.
    if (wasRunning && !running)
        window.statusBar()->clearMessage();
    wasRunning = running;
    UpdateCheckedStates();
    // The project says nothing when it becomes modified; the idle update shows it.
    window.setWindowModified(project != nullptr && project->IsModified());
    emit CommandStatesUpdated();
}

void CCommandRouter::UpdateCheckedStates() {
    CChildFrame* child = windows.GetActiveChild();
    CGraphView* graph = child != nullptr ? child->GetGraphView() : nullptr;
    // setChecked does not emit triggered, so bringing the marks in line with the view runs no
    // command.
    actions[kFacilityLabels]->setChecked(graph != nullptr && graph->LabelsShown());
    actions[kLinkDistances]->setChecked(graph != nullptr && graph->LinkDistancesShown());
    actions[kGrid]->setChecked(graph != nullptr && graph->GridShown());
    actions[kMap]->setChecked(graph != nullptr && graph->MapShown());
    actions[kEdges]->setChecked(graph != nullptr && graph->EdgesShown());
    // isHidden asks whether the bar itself was hidden. isVisible would also be false while the
    // main window is not on screen.
    actions[kToolbar]->setChecked(toolBar != nullptr && !toolBar->isHidden());
    actions[kStatusBar]->setChecked(!window.statusBar()->isHidden());
    const CRovanDoc* project = windows.GetProject();
    const int level = project != nullptr ? project->GetReportLevel() : 0;
    // Levels 1 to 5 correspond to the consecutive ids from kReportLevelDatabase: level 3 checks
    // the third of them. Without a project none is checked.
    for (int l = 1; l <= 5; ++l)
        actions[kReportLevelDatabase + l - 1]->setChecked(project != nullptr && level == l);
}

// ---------------------------------------------------------------- dispatch

bool CCommandRouter::Guard(const std::function<void()>& body) {
    // The specific handlers stand before std::exception, which would otherwise catch those derived
    // from it, such as std::bad_alloc, and show the general message.
    try {
        body();
        return true;
    } catch (const CUserException&) {
        // The command has said why it stopped.
    } catch (const CNotBuiltException& error) {
        host.DisplayInformationMessage(
            Format("This command is not available yet (%s).", error.what()));
    } catch (const CFileException& error) {
        host.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
    } catch (const CArchiveException& error) {
        host.DisplayErrorMessage(Format("Cannot read the project file %s: %s",
                                        error.fileName.c_str(), error.cause.c_str()));
    } catch (const std::bad_alloc&) {
        host.DisplayErrorMessage(kNotEnoughMemoryMessage);
    } catch (const std::exception& error) {
        host.DisplayErrorMessage(Format("The command failed: %s", error.what()));
    }
    // Reached only after a failure: a body cut short may have left progress reports open.
    host.CloseAllProgressReports();
    return false;
}

void CCommandRouter::ExecuteCommand(int id) {
    if (!IsCommandAvailable(id)) {
        // A click flips a checkable action before it gets here, so a refused command needs the
        // refresh to restore the mark as well as the greying.
        UpdateCommandStates();
        return;
    }
    // A copy, so that a body that sets a new handler for its own id does not destroy the function
    // it is running in.
    const auto handler = handlers.at(id);
    // The result is not used: the steps below follow a failed command too. The project is fetched
    // after the body, which may have opened or closed one.
    Guard(handler);
    // The execution message of a finished command goes; a run still going keeps its own.
    const CRovanDoc* project = windows.GetProject();
    if (project == nullptr || !project->IsAlgorithmRunning())
        window.statusBar()->clearMessage();
    // Listeners run before the refresh, so what they change is already reflected in the new
    // states.
    emit CommandExecuted(id);
    UpdateCommandStates();
}

// Reached through the handlers map, so ExecuteCommand has Guard around it and an exception from
// the command ends as a message.
void CCommandRouter::RunTableCommand(const SCommandInfo& command) {
    // A project window may have closed since the state was evaluated.
    CRovanDoc* project = windows.GetProject();
    if (project == nullptr || !IsCommandEnabled(command, *project))
        return;
    command.run(*project);
}
