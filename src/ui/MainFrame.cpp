#include "ui/MainFrame.h"

#include "external/FormulationWriter.h"
#include "runs/SolutionReaderRuns.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "runs/CommandTable.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"
#include "ui/ChildFrame.h"
#include "ui/ElapsedTimeLabel.h"
#include "ui/GraphView.h"
#include "ui/HelpWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/ParameterDialogs.h"
#include "ui/ProgressReportWindow.h"
#include "ui/RovanApp.h"
#include "ui/ToolBarIcons.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSize.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <new>
#include <set>

using namespace CommandId;

// The program's resources live in the static library: they must be registered by hand.
static void InitializeResources() {
    Q_INIT_RESOURCE(rovan);
}

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
QString Q(const char* text) {
    return QString::fromUtf8(text);
}

constexpr const char* kIdleText = "For Help, press F1";
constexpr const char* kCommandFailed = "Command failed.";
constexpr const char* kRecentFilesKey = "RecentFiles";
constexpr int kIdleUpdateMilliseconds = 250;

// Commands whose table action needs the graph view's mouse tools, which this program
// does not have yet: they stay greyed.
const std::set<int> kNeedsMouseTool = {kAddFacility, kEditFacility, kDeleteFacility, kDistance,
                                       kManual};

// The commands of the menu bar shown while no project window is open.
const std::set<int> kNoProjectCommands = {kNew,       kOpen,       kImport, kOutputLog,
                                          kCloseLog,  kPrintSetup, kExit,   kToolbar,
                                          kStatusBar, kHelpTopics, kAbout,  kContextHelp};

// Commands that replace, close or save the project or change its parameters: a running
// algorithm works on the project, so they wait until it has finished.
const std::set<int> kBlockedWhileRunning = {kNew,
                                            kOpen,
                                            kClose,
                                            kSave,
                                            kSaveAs,
                                            kImport,
                                            kExport,
                                            kExit,
                                            kReportLevel,
                                            kMaxReplications,
                                            kSeed,
                                            kTimeLimit,
                                            kTolerance,
                                            kSymbolSize,
                                            kReportLevelDatabase,
                                            kReportLevelSummary,
                                            kReportLevelStandard,
                                            kReportLevelDetailed,
                                            kReportLevelDebug,
                                            kRecentFile,
                                            kPrint,
                                            kPrintPreview,
                                            kPrintSetup,
                                            kProperties,
                                            kLabelSize,
                                            kGridSize};

// Commands that act on a graph view.
const std::set<int> kGraphCommands = {kFacilityLabels, kLinkDistances, kGrid, kMap,
                                      kLabelSize,      kGridSize,      kZoom, kZoomPrevious,
                                      kZoomOriginal};

// The toolbar, left to right; 0 is a gap between groups.
const int kToolBarCommands[] = {kNew,
                                kOpen,
                                kSave,
                                kProperties,
                                0,
                                kCopy,
                                kPrintPreview,
                                kPrint,
                                0,
                                kFacilityLabels,
                                kLinkDistances,
                                kGrid,
                                kMap,
                                0,
                                kReportLevelDatabase,
                                kReportLevelSummary,
                                kReportLevelStandard,
                                kReportLevelDetailed,
                                kReportLevelDebug,
                                0,
                                kEvaluate,
                                0,
                                kRedraw,
                                0,
                                kAbort,
                                0,
                                kZoom,
                                kZoomPrevious,
                                kZoomOriginal,
                                0,
                                kTileVertically,
                                kTileHorizontally,
                                0,
                                kAbout,
                                kHelpTopics,
                                kContextHelp};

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
    QString plain = Q(command.text);
    return plain.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}

bool IsProjectFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".rovan"), Qt::CaseInsensitive);
}
} // namespace

CMainFrame::CMainFrame(CRovanApp& app) : app(app), printer(QPrinter::HighResolution) {
    InitializeResources();
    PrepareIconTheme();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Rovan"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/rovan.svg")));
    setAcceptDrops(true);
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window != nullptr)
            lastActive = window;
        UpdateMenuBar();
        UpdateCommandStates();
    });
    app.SetMainFrame(this);
    CreateActions();
    CreateHandlers();
    CreateMenus();
    CreateNoProjectMenus();
    CreateToolBar();
    CreateStatusBar();
    UpdateRecentFileActions();
    UpdateMenuBar();
    UpdateCommandStates();
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    idle->start(kIdleUpdateMilliseconds);
    RestoreWindowSize(*this);
}

CMainFrame::~CMainFrame() {
    // Nothing may react to the windows going away while the frame itself goes.
    disconnect(mdiArea, nullptr, this, nullptr);
    for (CProgressReportWindow*& report : reports) {
        delete report;
        report = nullptr;
    }
    const std::vector<CChildFrame*> closing = children;
    children.clear();
    for (CChildFrame* child : closing) {
        child->DetachView();
        delete child;
    }
    if (project) {
        if (app.GetDocument() == project.get())
            app.SetDocument(nullptr);
        project->DeleteContents();
        project.reset();
    }
    if (app.GetMainFrame() == this)
        app.SetMainFrame(nullptr);
}

// ---------------------------------------------------------------- actions and menus

QAction* CMainFrame::CreateAction(const SCommandInfo& command) {
    auto* action = new QAction(Q(command.text), this);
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
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(action); // shortcuts work whichever menu bar is shown
    return action;
}

void CMainFrame::CreateActions() {
    for (const SCommandInfo& command : GetCommandTable())
        if (command.id != kRecentFile && actions.find(command.id) == actions.end())
            actions[command.id] = CreateAction(command);
    for (int id : {kFacilityLabels, kLinkDistances, kGrid, kMap, kToolbar, kStatusBar})
        actions[id]->setCheckable(true);
    auto* levels = new QActionGroup(this);
    for (int id = kReportLevelDatabase; id <= kReportLevelDebug; ++id) {
        actions[id]->setCheckable(true);
        levels->addAction(actions[id]);
    }
    actions[kCopy]->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Insert"))});
    actions[kHelpTopics]->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+H")), QKeySequence(QStringLiteral("F1"))});
    actions[kContextHelp]->setShortcut(QKeySequence(QStringLiteral("Shift+F1")));
    auto* nextPane = new QAction(this);
    nextPane->setShortcut(QKeySequence(QStringLiteral("F6")));
    connect(nextPane, &QAction::triggered, this, [this] { mdiArea->activateNextSubWindow(); });
    addAction(nextPane);
    auto* previousPane = new QAction(this);
    previousPane->setShortcut(QKeySequence(QStringLiteral("Shift+F6")));
    connect(previousPane, &QAction::triggered, this,
            [this] { mdiArea->activatePreviousSubWindow(); });
    addAction(previousPane);

    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* action = new QAction(this);
        action->setStatusTip(QStringLiteral("Open this document"));
        connect(action, &QAction::triggered, this, [this, action] {
            const QString path = action->data().toString();
            if (!OpenProject(path) && !QFileInfo::exists(path)) {
                QStringList files = GetRecentFiles();
                files.removeAll(path);
                QSettings().setValue(QLatin1String(kRecentFilesKey), files);
                UpdateRecentFileActions();
            }
        });
        recentFileActions.push_back(action);
    }
    noRecentFileAction = new QAction(QStringLiteral("Recent File"), this);
    noRecentFileAction->setStatusTip(QStringLiteral("Open this document"));
    noRecentFileAction->setEnabled(false);
}

void CMainFrame::CreateHandlers() {
    auto& h = handlers;
    h[kNew] = [this] { NewProject(); };
    h[kOpen] = [this] { OpenProjectFromDialog(); };
    h[kClose] = [this] { CloseProject(true); };
    h[kSave] = [this] { SaveProject(); };
    h[kSaveAs] = [this] { SaveProjectAs(QString()); };
    h[kImport] = [this] { ImportFromDialog(); };
    h[kExport] = [this] { ExportFromDialog(); };
    h[kOutputLog] = [this] { OpenOutputLogFromDialog(); };
    h[kCloseLog] = [this] {
        app.CloseOutputLog();
        if (project)
            project->UpdateAllViews(nullptr, 1);
    };
    h[kProperties] = [this] { ShowPropertiesDialog(this, *project); };
    h[kPrint] = [this] { Print(); };
    h[kPrintPreview] = [this] { PrintPreview(); };
    h[kPrintSetup] = [this] { PrintSetup(); };
    h[kExit] = [this] { close(); };
    h[kAddRandomFacilities] = [this] { AddRandomFacilities(); };
    h[kWriteTsp] = [this] {
        const QString path =
            AskExternalFile(true, "TSP Formulation Data File",
                            "TSP Formulation Files (*.tsp);;All Files (*.*)", "tsp");
        if (!path.isEmpty())
            WriteTspFormulationCommand(*project, path.toStdString());
    };
    h[kWriteLp] = [this] {
        const QString path = AskExternalFile(true, "LP Formulation Data File",
                                             "LP Formulation Files (*.lp);;All Files (*.*)", "lp");
        if (!path.isEmpty())
            WriteLpFormulationCommand(*project, path.toStdString());
    };
    h[kReadConcorde] = [this] {
        const QString path = AskExternalFile(false, "Concorde Solution File",
                                             "Concorde Solution (*.log);;All Files (*.*)", "log");
        if (!path.isEmpty())
            ReadConcordeSolutionCommand(*project, path.toStdString());
    };
    h[kReadTspsol] = [this] {
        const QString path = AskExternalFile(false, "tspsol Solution File",
                                             "tspsol Solution (*.log);;All Files (*.*)", "log");
        if (!path.isEmpty())
            ReadTspsolSolutionCommand(*project, path.toStdString());
    };
    for (int id : {kReportLevel, kMaxReplications, kSeed, kTimeLimit, kTolerance})
        h[id] = [this, id] { EditProjectParameter(id); };
    for (int id = kReportLevelDatabase; id <= kReportLevelDebug; ++id)
        h[id] = [this, id] { SetReportLevel(id - kReportLevelDatabase + 1); };
    h[kCopy] = [this] { GetActiveChild()->CopyToClipboard(); };
    h[kRedraw] = [this] { GetActiveChild()->Redraw(); };
    auto graph = [this] { return GetActiveChild()->GetGraphView(); };
    h[kFacilityLabels] = [graph] { graph()->ToggleLabels(); };
    h[kLinkDistances] = [graph] { graph()->ToggleLinkDistances(); };
    h[kGrid] = [graph] { graph()->ToggleGrid(); };
    h[kMap] = [graph] { graph()->ToggleMap(); };
    h[kLabelSize] = [graph] { graph()->EditLabelSize(); };
    h[kGridSize] = [graph] { graph()->EditGridSize(); };
    h[kZoom] = [graph] { graph()->StartZoom(); };
    h[kZoomPrevious] = [graph] { graph()->ZoomPrevious(); };
    h[kZoomOriginal] = [graph] { graph()->ZoomOriginal(); };
    h[kNewNotesWindow] = [this] { OpenWindow(EViewKind::kNotes); };
    h[kNewTourWindow] = [this] { OpenWindow(EViewKind::kGraph); };
    h[kNewStatisticsWindow] = [this] { OpenWindow(EViewKind::kStatistics); };
    h[kCascade] = [this] { mdiArea->cascadeSubWindows(); };
    h[kTileVertically] = [this] { TileVertically(); };
    h[kTileHorizontally] = [this] { TileHorizontally(); };
    h[kArrangeIcons] = [this] { ArrangeIcons(); };
    h[kToolbar] = [this] { toolBar->setVisible(!toolBar->isVisible()); };
    h[kStatusBar] = [this] { statusBar()->setVisible(!statusBar()->isVisible()); };
    h[kHelpTopics] = [this] { ShowHelp(); };
    h[kContextHelp] = [] { QWhatsThis::enterWhatsThisMode(); };
    h[kAbout] = [this] { ShowAbout(); };
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.run == nullptr || kNeedsMouseTool.count(command.id) != 0)
            continue;
        const SCommandInfo* entry = &command;
        h[command.id] = [this, entry] { RunTableCommand(*entry); };
    }
}

QMenu* CMainFrame::ProjectMenu(const QString& path) {
    if (const auto found = menusByPath.find(path); found != menusByPath.end())
        return found->second;
    QMenu* menu = nullptr;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        menu = new QMenu(path, this);
        projectMenus.push_back(menu);
    } else {
        menu = ProjectMenu(path.left(slash))->addMenu(path.mid(slash + 1));
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    menusByPath[path] = menu;
    return menu;
}

void CMainFrame::AddRecentFileActions(QMenu* menu) {
    menu->addAction(noRecentFileAction);
    for (QAction* action : recentFileActions)
        menu->addAction(action);
}

void CMainFrame::CreateMenus() {
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.menu == nullptr || *command.menu == '\0')
            continue;
        QMenu* menu = ProjectMenu(Q(command.menu));
        if (command.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        if (command.id == kRecentFile)
            AddRecentFileActions(menu);
        else
            menu->addAction(actions.at(command.id));
        // An entry after a recent-file list starts a group of its own.
        if (command.id == kRecentFile)
            continue;
    }
}

void CMainFrame::CreateNoProjectMenus() {
    auto* file = new QMenu(QStringLiteral("&File"), this);
    file->addAction(actions.at(kNew));
    file->addAction(actions.at(kOpen));
    file->addSeparator();
    file->addAction(actions.at(kImport));
    file->addSeparator();
    file->addAction(actions.at(kOutputLog));
    file->addAction(actions.at(kCloseLog));
    file->addSeparator();
    file->addAction(actions.at(kPrintSetup));
    file->addSeparator();
    AddRecentFileActions(file);
    file->addSeparator();
    file->addAction(actions.at(kExit));
    auto* window = new QMenu(QStringLiteral("&Window"), this);
    window->addAction(actions.at(kToolbar));
    window->addAction(actions.at(kStatusBar));
    auto* help = new QMenu(QStringLiteral("&Help"), this);
    help->addAction(actions.at(kHelpTopics));
    help->addSeparator();
    help->addAction(actions.at(kAbout));
    noProjectMenus = {file, window, help};
    for (QMenu* menu : noProjectMenus)
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::CreateToolBar() {
    toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setMovable(true);
    for (int id : kToolBarCommands) {
        if (id == 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(actions.at(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
}

void CMainFrame::CreateStatusBar() {
    // The idle text is a normal widget: a status tip or the execution message covers it
    // for as long as it is shown.
    auto* idle = new QLabel(Q(kIdleText), this);
    idle->setObjectName(QStringLiteral("IdleText"));
    statusBar()->addWidget(idle, 1);
    pointerPosition = new QLabel(this);
    pointerPosition->setObjectName(QStringLiteral("PointerPosition"));
    statusBar()->addPermanentWidget(pointerPosition);
    statusBar()->addPermanentWidget(new CElapsedTimeLabel(this));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(Q(indicator), this);
        label->setObjectName(Q(indicator));
        label->setEnabled(false);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::ShowPointerPosition(const QString& position) {
    pointerPosition->setText(position);
}

QAction* CMainFrame::GetAction(int id) const {
    const auto found = actions.find(id);
    return found != actions.end() ? found->second : nullptr;
}

void CMainFrame::UpdateMenuBar() {
    const bool showProject = !children.empty();
    if (showProject == projectMenuShown && !menuBar()->actions().isEmpty())
        return;
    projectMenuShown = showProject;
    menuBar()->clear();
    for (QMenu* menu : showProject ? projectMenus : noProjectMenus)
        menuBar()->addMenu(menu);
}

void CMainFrame::UpdateCaption() {
    // "[*]" is where the window shows its modified mark.
    if (project)
        setWindowTitle(QStringLiteral("Rovan - ") + Q(project->GetTitle()) + QStringLiteral("[*]"));
    else
        setWindowTitle(QStringLiteral("Rovan"));
    setWindowModified(project && project->IsModified());
}

// ---------------------------------------------------------------- enabling

bool CMainFrame::IsBlockedWhileRunning(int id) const {
    return kBlockedWhileRunning.count(id) != 0;
}

bool CMainFrame::IsAvailableForView(int id) const {
    CChildFrame* child = GetActiveChild();
    if (child == nullptr)
        return false;
    if (kGraphCommands.count(id) == 0)
        return true;
    CGraphView* graph = child->GetGraphView();
    if (graph == nullptr)
        return false;
    return id != kZoomPrevious || graph->CanZoomPrevious();
}

bool CMainFrame::IsCommandAvailable(int id) const {
    if (handlers.find(id) == handlers.end())
        return false;
    const bool running = project && project->IsAlgorithmRunning();
    if (running && IsBlockedWhileRunning(id))
        return false;
    if (children.empty())
        return kNoProjectCommands.count(id) != 0 && !(id == kCloseLog && !app.HasOutputLogFile());
    if (!IsAvailableForView(id))
        return false;
    if (id == kCloseLog && !app.HasOutputLogFile())
        return false;
    const SCommandInfo* command = FindCommand(id);
    return command == nullptr || IsCommandEnabled(*command, *project);
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : actions)
        action->setEnabled(IsCommandAvailable(id));
    const bool running = project && project->IsAlgorithmRunning();
    for (QAction* action : recentFileActions)
        action->setEnabled(!running);
    CChildFrame* child = GetActiveChild();
    CGraphView* graph = child != nullptr ? child->GetGraphView() : nullptr;
    actions[kFacilityLabels]->setChecked(graph != nullptr && graph->LabelsShown());
    actions[kLinkDistances]->setChecked(graph != nullptr && graph->LinkDistancesShown());
    actions[kGrid]->setChecked(graph != nullptr && graph->GridShown());
    actions[kMap]->setChecked(graph != nullptr && graph->MapShown());
    actions[kToolbar]->setChecked(toolBar != nullptr && !toolBar->isHidden());
    actions[kStatusBar]->setChecked(!statusBar()->isHidden());
    // The project says nothing when it becomes modified; the idle update shows it.
    setWindowModified(project && project->IsModified());
    const int level = project ? project->GetReportLevel() : 0;
    for (int l = 1; l <= 5; ++l)
        actions[kReportLevelDatabase + l - 1]->setChecked(project && level == l);
}

// ---------------------------------------------------------------- command routing

bool CMainFrame::Guard(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const CUserException&) {
        // The command has said why it stopped.
    } catch (const CNotBuiltException& error) {
        app.DisplayInformationMessage(
            Format("This command is not available yet (%s).", error.what()));
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
    } catch (const CArchiveException& error) {
        app.DisplayErrorMessage(Format("Cannot read the project file %s: %s",
                                       error.fileName.c_str(), error.cause.c_str()));
    } catch (const std::bad_alloc&) {
        app.DisplayErrorMessage(kNotEnoughMemoryMessage);
    } catch (const std::exception& error) {
        app.DisplayErrorMessage(Format("The command failed: %s", error.what()));
    }
    app.CloseAllProgressReports();
    return false;
}

void CMainFrame::ExecuteCommand(int id) {
    if (!IsCommandAvailable(id)) {
        UpdateCommandStates();
        return;
    }
    const auto handler = handlers.at(id);
    Guard(handler);
    // The execution message of a finished command goes; a run still going keeps its own.
    if (!project || !project->IsAlgorithmRunning())
        statusBar()->clearMessage();
    if (id == kAbort && pauseLoop != nullptr)
        pauseLoop->quit();
    UpdateCommandStates();
}

void CMainFrame::RunTableCommand(const SCommandInfo& command) {
    // A project window may have closed since the state was evaluated.
    if (!project || !IsCommandEnabled(command, *project))
        return;
    CRovanDoc& target = *project;
    command.run(target);
}

// ---------------------------------------------------------------- the project

CRovanDoc* CMainFrame::AdoptProject(std::unique_ptr<CRovanDoc> newProject) {
    if (project && project != newProject && !CloseProject(true))
        return nullptr;
    project = std::move(newProject);
    app.SetDocument(project.get());
    OpenProjectWindows();
    UpdateCaption();
    return project.get();
}

bool CMainFrame::CloseProject(bool askToSave) {
    if (!project)
        return true;
    if (project->IsAlgorithmRunning())
        return false;
    if (askToSave && project->IsModified()) {
        const int answer =
            app.AskYesNoCancel(Format("Save changes to %s?", project->GetTitle().c_str()));
        if (answer < 0 || (answer == 1 && !SaveProject()))
            return false;
    }
    closingProject = true;
    app.CloseAllProgressReports();
    const std::vector<CChildFrame*> closing = children;
    children.clear();
    for (CChildFrame* child : closing) {
        child->DetachView();
        mdiArea->removeSubWindow(child);
        child->deleteLater();
    }
    if (app.GetDocument() == project.get())
        app.SetDocument(nullptr);
    project->DeleteContents();
    project.reset();
    closingProject = false;
    UpdateMenuBar();
    UpdateCaption();
    UpdateCommandStates();
    return true;
}

bool CMainFrame::CloseProjectBeforeOpen() {
    if (project && project.get() != openingProject)
        return CloseProject(true);
    return true;
}

bool CMainFrame::OpenProject(const QString& path, bool importing) {
    if (!CloseProject(true))
        return false;
    auto opened = std::make_unique<CRovanDoc>();
    app.SetDocument(opened.get());
    openingProject = opened.get();
    if (importing)
        app.SetImporting(true);
    bool ok = false;
    Guard([&] { ok = opened->OnOpenDocument(path.toStdString()); });
    app.SetImporting(false);
    openingProject = nullptr;
    if (!ok) {
        app.SetDocument(nullptr);
        return false;
    }
    if (IsProjectFileName(path) && opened->GetPathName().empty())
        opened->SetPathName(path.toStdString());
    if (opened->GetTitle().empty())
        opened->SetTitle(QFileInfo(path).completeBaseName().toStdString());
    AdoptProject(std::move(opened));
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    return true;
}

bool CMainFrame::SaveProject() {
    if (!project)
        return false;
    const QString path = Q(project->GetPathName());
    if (path.isEmpty() || !IsProjectFileName(path))
        return SaveProjectAs(QString());
    return SaveProjectAs(path);
}

bool CMainFrame::SaveProjectAs(const QString& givenPath) {
    QString path = givenPath;
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"),
                                            Q(project->GetTitle()) + QStringLiteral(".rovan"),
                                            QStringLiteral("Rovan Project Files (*.rovan)"));
        if (path.isEmpty())
            return false;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".rovan");
    }
    bool ok = false;
    Guard([&] { ok = project->OnSaveDocument(path.toStdString()); });
    if (!ok)
        return false;
    project->SetPathName(path.toStdString());
    project->SetModifiedFlag(false);
    AddRecentFile(QFileInfo(path).absoluteFilePath());
    project->UpdateAllViews(nullptr, 1);
    UpdateCaption();
    return true;
}

// The open project stays open, and stays the current document, while the sheet is
// shown: Cancel leaves everything as it was. Once the sheet is confirmed the open project
// is closed, with its save question, whose Cancel keeps it and drops the new one.
void CMainFrame::NewProject() {
    if (project && project->IsAlgorithmRunning())
        return;
    auto created = std::make_unique<CRovanDoc>();
    created->docDataVersion = kDocDataVersion;
    CNewProjectWizard wizard(created.get(), this);
    if (wizard.exec() != QDialog::Accepted || !CloseProject(true))
        return;
    app.SetDocument(created.get());
    // The name typed on the sheet is the project's name; the new-project steps give the
    // document its default title, which the name then replaces.
    const std::string name = created->GetTitle();
    if (!Guard([&] { created->OnNewProjectCreated(); })) {
        app.SetDocument(nullptr);
        return;
    }
    created->SetTitle(name);
    AdoptProject(std::move(created));
}

void CMainFrame::OpenProjectFromDialog() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Rovan Project Files (*.rovan);;TSPLIB Files (*.tsp *.atsp);;"
                       "Data Files (*.dat);;All Files (*)"));
    if (!path.isEmpty())
        OpenProject(path);
}

void CMainFrame::ImportFromDialog() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import"), QString(),
                                     QStringLiteral("Data Files (*.dat);;All Files (*)"));
    if (!path.isEmpty())
        OpenProject(path, true);
}

void CMainFrame::ExportFromDialog() {
    const QString path =
        AskExternalFile(true, "Export Data File", "Export Files (*.dat);;All Files (*.*)", "dat");
    if (!path.isEmpty())
        project->ExportProject(path.toStdString());
}

void CMainFrame::OpenOutputLogFromDialog() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Output Log"),
                                                QStringLiteral("rovan.log"),
                                                QStringLiteral("Log Files (*.log);;All Files (*)"));
    if (path.isEmpty())
        return;
    app.OpenOutputLog(path.toStdString());
    if (project)
        project->UpdateAllViews(nullptr, 1);
}

QString CMainFrame::AskExternalFile(bool save, const char* title, const char* filter,
                                    const char* extension) {
    // Starts in the project file's folder with its name, without the extension.
    const QFileInfo projectFile(Q(project->GetPathName()));
    const QString start =
        project->GetPathName().empty()
            ? QString()
            : projectFile.absolutePath() + QLatin1Char('/') + projectFile.completeBaseName();
    QFileDialog dialog(this, Q(title), start, Q(filter));
    dialog.setDefaultSuffix(Q(extension));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void CMainFrame::AddRandomFacilities() {
    long count = 0;
    long seed = 0;
    if (!AskRandomFacilities(this, *project, count, seed))
        return;
    project->AddRandomFacilities(count, seed);
}

void CMainFrame::EditProjectParameter(int id) {
    bool changed = false;
    switch (id) {
    case kReportLevel:
        changed = project->reportLevelParam.Edit();
        break;
    case kMaxReplications:
        changed = project->maxIterationsParam.Edit();
        break;
    case kTimeLimit:
        changed = project->timeLimitParam.Edit();
        break;
    case kTolerance:
        changed = project->toleranceParam.Edit();
        break;
    case kSeed:
        changed = project->seedParam.Edit();
        if (changed)
            project->SetSeed(project->GetSeed()); // restarts the random numbers
        break;
    default:
        break;
    }
    if (changed) {
        project->SetModifiedFlag();
        project->UpdateAllViews(nullptr, 1);
    }
}

void CMainFrame::SetReportLevel(int level) {
    if (project->SetReportLevel(level)) {
        project->SetModifiedFlag();
        project->UpdateAllViews(nullptr, 1);
    }
}

// ---------------------------------------------------------------- windows

CChildFrame* CMainFrame::OpenWindow(EViewKind kind) {
    if (!project) {
        app.DisplayErrorMessage(kCommandFailed);
        return nullptr;
    }
    auto* child = new CChildFrame(kind, project.get(), this);
    children.push_back(child);
    mdiArea->addSubWindow(child);
    child->resize(child->sizeHint().expandedTo(QSize(520, 380)));
    child->show();
    mdiArea->setActiveSubWindow(child);
    if (CGraphView* graph = child->GetGraphView())
        graph->OnUpdate(nullptr, 0, nullptr);
    UpdateMenuBar();
    UpdateCommandStates();
    return child;
}

void CMainFrame::OpenProjectWindows() {
    OpenWindow(EViewKind::kGraph);
    OpenWindow(EViewKind::kStatistics);
    OpenWindow(EViewKind::kNotes);
    ArrangeProjectWindows();
    mdiArea->setActiveSubWindow(children.front());
}

void CMainFrame::ArrangeProjectWindows() {
    // The tour on the left, statistics and notes above each other on the right. The right
    // column is wide enough for the statistics' main columns, but leaves the tour at least
    // half of the area.
    if (children.size() != 3)
        return;
    const QSize area = mdiArea->viewport()->size();
    const int right =
        std::clamp(children[1]->sizeHint().width(), area.width() * 2 / 5, area.width() / 2);
    const int left = area.width() - right;
    const int half = area.height() / 2;
    children[0]->setGeometry(0, 0, left, area.height());
    children[1]->setGeometry(left, 0, area.width() - left, half);
    children[2]->setGeometry(left, half, area.width() - left, area.height() - half);
}

CChildFrame* CMainFrame::GetActiveChild() const {
    if (children.empty())
        return nullptr;
    for (QMdiSubWindow* candidate : {mdiArea->currentSubWindow(), lastActive.data()})
        for (CChildFrame* child : children)
            if (child == candidate)
                return child;
    return children.back();
}

bool CMainFrame::CanCloseChild(CChildFrame* child) {
    if (closingProject)
        return true;
    if (children.size() == 1 && children.front() == child) {
        // The last window of the project closes the project.
        if (project && project->IsAlgorithmRunning())
            return false;
        if (project && project->IsModified()) {
            const int answer =
                app.AskYesNoCancel(Format("Save changes to %s?", project->GetTitle().c_str()));
            if (answer < 0 || (answer == 1 && !SaveProject()))
                return false;
            project->SetModifiedFlag(false);
        }
    }
    return true;
}

void CMainFrame::ChildClosed(CChildFrame* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return;
    children.erase(found);
    child->DetachView();
    child->deleteLater();
    if (children.empty())
        CloseProject(false);
    UpdateMenuBar();
    UpdateCommandStates();
}

void CMainFrame::ShowViewPopup(CChildFrame* child, const QPoint& globalPosition) {
    mdiArea->setActiveSubWindow(child);
    UpdateCommandStates();
    QMenu menu(this);
    menu.addAction(actions.at(kPrint));
    menu.addAction(actions.at(kCopy));
    menu.addAction(actions.at(kRedraw));
    menu.exec(globalPosition);
}

// The windows that tiling shares the area between: those not minimised.
std::vector<QMdiSubWindow*> CMainFrame::TiledWindows() const {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        if (!window->isMinimized())
            shown.push_back(window);
    return shown;
}

void CMainFrame::TileVertically() {
    // Side by side: one column per window that is not minimised.
    const std::vector<QMdiSubWindow*> shown = TiledWindows();
    if (shown.empty())
        return;
    const QSize area = mdiArea->viewport()->size();
    const int width = area.width() / static_cast<int>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(static_cast<int>(i) * width, 0, width, area.height());
    }
}

void CMainFrame::TileHorizontally() {
    const std::vector<QMdiSubWindow*> shown = TiledWindows();
    if (shown.empty())
        return;
    const QSize area = mdiArea->viewport()->size();
    const int height = area.height() / static_cast<int>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(0, static_cast<int>(i) * height, area.width(), height);
    }
}

void CMainFrame::ArrangeIcons() {
    // Minimised windows in a row along the bottom of the area.
    const QSize area = mdiArea->viewport()->size();
    int x = 0;
    for (QMdiSubWindow* window : mdiArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, area.height() - size.height());
        x += size.width();
    }
}

// ---------------------------------------------------------------- printing

bool CMainFrame::PrintActiveView(QPrinter& target) {
    CChildFrame* child = GetActiveChild();
    if (child == nullptr)
        return false;
    // Every view prints exactly one page. A view may turn the page for itself; the
    // orientation the user chose is given back afterwards.
    target.setFromTo(1, 1);
    const QPageLayout::Orientation chosen = target.pageLayout().orientation();
    child->PreparePrinter(target);
    QPainter painter;
    bool printed = painter.begin(&target);
    if (printed) {
        child->PrintPage(painter, target);
        printed = painter.end();
    } else {
        app.DisplayErrorMessage("The printer could not be started.");
    }
    target.setPageOrientation(chosen);
    return printed;
}

bool CMainFrame::PrintActiveViewToPdf(const QString& fileName) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setPageLayout(printer.pageLayout());
    return PrintActiveView(pdf);
}

void CMainFrame::Print() {
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted)
        PrintActiveView(printer);
}

void CMainFrame::PrintPreview() {
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { PrintActiveView(*target); });
    preview.resize(900, 700);
    preview.exec();
}

void CMainFrame::PrintSetup() {
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

// ---------------------------------------------------------------- reports and pause

void CMainFrame::ShowReport(EProgressReport kind) {
    if (kind < 0 || kind >= kProgressReportCount)
        return;
    if (GetActiveChild() == nullptr || !project) {
        app.DisplayErrorMessage(kCommandFailed);
        return;
    }
    CloseReport(kind);
    auto* report = new CProgressReportWindow(kind, project.get(), this);
    report->move(FindReportPlace(report->size()));
    reports[static_cast<size_t>(kind)] = report;
    report->show();
}

QPoint CMainFrame::FindReportPlace(const QSize& size) const {
    // Reports keep clear of the tour and statistics windows, the bars and each other, and
    // go as near the bottom-right corner of the window area as they can: over the notes,
    // where the windows are arranged as they open. Their frames are taken to be as wide
    // as the main window's.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    std::vector<QRect> keepClear;
    for (const CChildFrame* child : children)
        if (child->GetKind() != EViewKind::kNotes && child->isVisible() && !child->isMinimized())
            keepClear.push_back(onScreen(child));
    for (const QWidget* bar : {static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(toolBar),
                               static_cast<QWidget*>(statusBar())})
        if (bar != nullptr && bar->isVisible())
            keepClear.push_back(onScreen(bar));
    for (const CProgressReportWindow* shown : reports)
        if (shown != nullptr)
            keepClear.emplace_back(shown->pos(), shown->size() + frameExtra);
    const QRect area = onScreen(mdiArea);
    const QRect bounds = screen() != nullptr ? screen()->availableGeometry() : area;
    return FindPlaceAwayFrom(bounds, size + frameExtra, keepClear, area.bottomRight());
}

void CMainFrame::RefreshReport(EProgressReport kind) {
    if (CProgressReportWindow* report = GetReport(kind))
        report->Refresh();
}

void CMainFrame::CloseReport(EProgressReport kind) {
    if (kind < 0 || kind >= kProgressReportCount)
        return;
    delete reports[static_cast<size_t>(kind)];
    reports[static_cast<size_t>(kind)] = nullptr;
}

CProgressReportWindow* CMainFrame::GetReport(EProgressReport kind) const {
    if (kind < 0 || kind >= kProgressReportCount)
        return nullptr;
    return reports[static_cast<size_t>(kind)];
}

void CMainFrame::PauseRun() {
    // The step is on screen; the user goes on with Continue or stops with Abort.
    QDialog pause(this, Qt::Tool);
    pause.setWindowTitle(QStringLiteral("Step"));
    auto* layout = new QHBoxLayout(&pause);
    auto* go = new QPushButton(QStringLiteral("&Continue"), &pause);
    auto* stop = new QPushButton(QStringLiteral("&Abort"), &pause);
    go->setDefault(true);
    layout->addWidget(go);
    layout->addWidget(stop);
    QEventLoop loop;
    connect(go, &QPushButton::clicked, &loop, &QEventLoop::quit);
    connect(stop, &QPushButton::clicked, this, [this] { ExecuteCommand(kAbort); });
    connect(&pause, &QDialog::rejected, &loop, &QEventLoop::quit);
    pause.move(mapToGlobal(QPoint(width() / 2, 60)));
    pause.show();
    pause.activateWindow();
    go->setFocus();
    pauseLoop = &loop;
    UpdateCommandStates();
    loop.exec();
    pauseLoop = nullptr;
}

// ---------------------------------------------------------------- help and about

void CMainFrame::ShowAbout() {
    QMessageBox::about(
        this, QStringLiteral("About Rovan"),
        Q(FormatApplicationHeading()) +
            QStringLiteral("\n\nAn interactive workbench for the Travelling Salesman Problem."
                           "\n\nFree software under the GNU General Public License, version 3 "
                           "or later."));
}

void CMainFrame::ShowHelp() {
    if (helpWindow.isNull())
        helpWindow = new CHelpWindow(this);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

// ---------------------------------------------------------------- recent files

QStringList CMainFrame::GetRecentFiles() const {
    return QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
}

void CMainFrame::AddRecentFile(const QString& path) {
    QStringList files = GetRecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    QSettings().setValue(QLatin1String(kRecentFilesKey), files);
    UpdateRecentFileActions();
}

void CMainFrame::UpdateRecentFileActions() {
    const QStringList files = GetRecentFiles();
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = recentFileActions[static_cast<size_t>(i)];
        if (i < files.size()) {
            action->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
            action->setData(files[i]);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    noRecentFileAction->setVisible(files.isEmpty());
}

// ---------------------------------------------------------------- window events

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (project && project->IsAlgorithmRunning()) {
        app.DisplayInformationMessage("Abort the running algorithm before closing Rovan.");
        event->ignore();
        return;
    }
    if (!CloseProject(true)) {
        event->ignore();
        return;
    }
    if (!helpWindow.isNull())
        helpWindow->close();
    SaveWindowSize(*this);
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    OpenDroppedFiles(urls);
}

void CMainFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
    if (project && project->IsAlgorithmRunning())
        return;
    // One project at a time: each dropped file replaces the one before it.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            OpenProject(url.toLocalFile());
}
