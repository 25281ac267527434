#include "ui/MainFrame.h"

#include "ui/RoutePlanningDialog.h"

#include "framework/Format.h"
#include "runs/CommandTable.h"
#include "model/Headings.h"
#include "model/RovanDoc.h"
#include "ui/ChildFrame.h"
#include "ui/CommandRouter.h"
#include "ui/DistanceCommands.h"
#include "ui/ElapsedTimeLabel.h"
#include "ui/FacilityCommands.h"
#include "ui/GraphView.h"
#include "ui/HelpWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/ProjectHistory.h"
#include "ui/ProjectCommands.h"
#include "ui/RecentFiles.h"
#include "ui/ReportWindows.h"
#include "ui/ToolBarIcons.h"
#include "ui/ViewPrinter.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSize.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWhatsThis>

#include <algorithm>

using namespace CommandId;

// The program's resources live in the static library: they must be registered by hand.
static void InitializeResources() {
    Q_INIT_RESOURCE(rovan);
}

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

constexpr const char* kIdleText = "For Help, press F1";

bool IsProjectFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".rovan"), Qt::CaseInsensitive);
}
} // namespace

CMainFrame::CMainFrame(CRovanApp& app) : app(app) {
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
    qApp->installEventFilter(new CHelpKeyFilter(this));
    app.SetHostWindow(this);
    recentFiles = std::make_unique<CRecentFileList>();
    connect(recentFiles.get(), &CRecentFileList::OpenRequested, this, &CMainFrame::OpenRecentFile);
    commands = std::make_unique<CCommandRouter>(*this, *this, app, *recentFiles);
    reports = std::make_unique<CReportWindows>(*this, *this, app, *commands);
    viewPrinter = std::make_unique<CViewPrinter>(*this, *this, app);
    AddCommands();
    AddPaneShortcuts();
    CreateStatusBar();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window != nullptr)
            lastActive = window;
        UpdateMenusAndStates();
    });
    UpdateMenusAndStates();
    RestoreWindowSize(*this);
}

CMainFrame::~CMainFrame() {
    // Nothing may react to the windows going away while the frame itself goes.
    disconnect(mdiArea, nullptr, this, nullptr);
    reports.reset();
    const std::vector<CChildFrame*> closing = children;
    children.clear();
    for (CChildFrame* child : closing) {
        child->DetachView();
        delete child;
    }
    history.reset();
    if (project) {
        if (app.GetDocument() == project.get())
            app.SetDocument(nullptr);
        project->DeleteContents();
        project.reset();
    }
    if (app.GetHostWindow() == this)
        app.SetHostWindow(nullptr);
}

// ---------------------------------------------------------------- commands and bars

// The bodies of the commands that open, close and arrange: the project life cycle, the
// windows, printing and help. The router has its own; the project commands come from
// their unit.
void CMainFrame::AddCommands() {
    CCommandRouter& c = *commands;
    c.SetHandler(kNew, [this] { NewProject(); });
    c.SetHandler(kOpen, [this] { OpenProjectFromDialog(); });
    c.SetHandler(kClose, [this] { CloseProject(true); });
    c.SetHandler(kSave, [this] { SaveProject(); });
    c.SetHandler(kSaveAs, [this] { SaveProjectAs(QString()); });
    c.SetHandler(kImport, [this] { ImportFromDialog(); });
    c.SetHandler(kExit, [this] { close(); });
    // Send needs the desktop's mail composer; without it the command stays greyed.
    mailComposer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!mailComposer.isEmpty())
        c.SetHandler(kSend, [this] { SendProject(); });
    c.SetHandler(kPrint, [this] { viewPrinter->Print(); });
    c.SetHandler(kPrintPreview, [this] { viewPrinter->PrintPreview(); });
    c.SetHandler(kPrintSetup, [this] { viewPrinter->PrintSetup(); });
    c.SetHandler(kNewNotesWindow, [this] { OpenWindow(EViewKind::kNotes); });
    c.SetHandler(kNewTourWindow, [this] { OpenWindow(EViewKind::kGraph); });
    c.SetHandler(kNewStatisticsWindow, [this] { OpenWindow(EViewKind::kStatistics); });
    c.SetHandler(kNewChartWindow, [this] { OpenWindow(EViewKind::kChart); });
    c.SetHandler(kCascade, [this] { mdiArea->cascadeSubWindows(); });
    c.SetHandler(kTileVertically, [this] { TileWindowsVertically(*mdiArea); });
    c.SetHandler(kTileHorizontally, [this] { TileWindowsHorizontally(*mdiArea); });
    c.SetHandler(kArrangeIcons, [this] { ArrangeWindowIcons(*mdiArea); });
    c.SetHandler(kHelpTopics, [this] { ShowHelp(); });
    c.SetHandler(kContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
    c.SetHandler(kAbout, [this] { ShowAbout(); });
    c.SetHandler(kUndo, [this] {
        if (history)
            history->Undo();
    });
    c.SetHandler(kRedo, [this] {
        if (history)
            history->Redo();
    });
    c.SetHandler(kRoutePlanning, [this] { EditRoutePlanning(); });
    AddProjectCommands(c, *this, *this, app);
    AddFacilityCommands(c, *this, *this);
    AddDistanceCommands(c, *this, *this);
    // A command may have put the project into a mouse mode (adding, picking, the manual
    // build): the graph views take its tool and cursor at once.
    connect(&c, &CCommandRouter::CommandExecuted, this, [this] {
        for (CChildFrame* child : children)
            if (CGraphView* graph = child->GetGraphView())
                graph->SyncToolWithProject();
    });
    connect(&c, &CCommandRouter::CommandStatesUpdated, this, &CMainFrame::UpdateHistoryActions);
    // A command that marked the project modified without a step (a parameter edited) leaves
    // the history without a saved state.
    connect(&c, &CCommandRouter::CommandExecuted, this, [this] {
        if (history) {
            history->CloseOpenStep();
            history->NoteModifiedOutside();
        }
    });
}

void CMainFrame::UpdateHistoryActions() {
    const auto update = [this](int id, const char* text, bool can, const QString& name) {
        QAction* action = commands->GetAction(id);
        if (action == nullptr)
            return;
        QString label = QString::fromUtf8(text);
        if (can && !name.isEmpty())
            label += QLatin1Char(' ') + QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
        action->setText(label);
        action->setEnabled(can && commands->IsCommandAvailable(id));
    };
    update(kUndo, "&Undo", history && history->CanUndo(), history ? history->UndoName() : QString());
    update(kRedo, "&Redo", history && history->CanRedo(), history ? history->RedoName() : QString());
    setWindowModified(project && project->IsModified());
}

// F6 and Shift+F6 go to the next and the previous project window.
void CMainFrame::AddPaneShortcuts() {
    auto* nextPane = new QAction(this);
    nextPane->setShortcut(QKeySequence(QStringLiteral("F6")));
    connect(nextPane, &QAction::triggered, this, [this] { mdiArea->activateNextSubWindow(); });
    addAction(nextPane);
    auto* previousPane = new QAction(this);
    previousPane->setShortcut(QKeySequence(QStringLiteral("Shift+F6")));
    connect(previousPane, &QAction::triggered, this,
            [this] { mdiArea->activatePreviousSubWindow(); });
    addAction(previousPane);
}

void CMainFrame::CreateStatusBar() {
    // The idle text is a normal widget: a status tip or the execution message covers it
    // for as long as it is shown.
    auto* idle = new QLabel(QString::fromLatin1(kIdleText), this);
    idle->setObjectName(QStringLiteral("IdleText"));
    statusBar()->addWidget(idle, 1);
    pointerPosition = new QLabel(this);
    pointerPosition->setObjectName(QStringLiteral("PointerPosition"));
    statusBar()->addPermanentWidget(pointerPosition);
    statusBar()->addPermanentWidget(new CElapsedTimeLabel(this, app));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromLatin1(indicator), this);
        label->setObjectName(QString::fromLatin1(indicator));
        label->setEnabled(false);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::ShowPointerPosition(const QString& position) {
    pointerPosition->setText(position);
}

void CMainFrame::UpdateCommandStates() {
    commands->UpdateCommandStates();
}

void CMainFrame::UpdateMenusAndStates() {
    commands->UpdateMenuBar();
    commands->UpdateCommandStates();
}

void CMainFrame::UpdateCaption() {
    // "[*]" is where the window shows its modified mark.
    if (project)
        setWindowTitle(QStringLiteral("Rovan - ") + Q(project->GetTitle()) + QStringLiteral("[*]"));
    else
        setWindowTitle(QStringLiteral("Rovan"));
    setWindowModified(project && project->IsModified());
}

// ---------------------------------------------------------------- the project

CRovanDoc* CMainFrame::AdoptProject(std::unique_ptr<CRovanDoc> newProject) {
    if (project && project != newProject && !CloseProject(true))
        return nullptr;
    history.reset();
    project = std::move(newProject);
    project->SetHost(app);
    app.SetDocument(project.get());
    // A project opened or made anew starts with an empty history.
    history = std::make_unique<CProjectHistory>(*project);
    connect(history.get(), &CProjectHistory::Changed, this, &CMainFrame::UpdateHistoryActions);
    // The caption gets its "[*]" before the windows open: their activation shows the
    // modified mark of a project that starts out modified (an imported file).
    UpdateCaption();
    OpenProjectWindows();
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
    history.reset();
    project->DeleteContents();
    project.reset();
    closingProject = false;
    commands->UpdateMenuBar();
    UpdateCaption();
    commands->UpdateCommandStates();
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
    auto opened = std::make_unique<CRovanDoc>(app);
    app.SetDocument(opened.get());
    openingProject = opened.get();
    if (importing)
        app.SetImporting(true);
    bool ok = false;
    commands->Guard([&] { ok = opened->OnOpenDocument(path.toStdString()); });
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
    recentFiles->Add(QFileInfo(path).absoluteFilePath());
    return true;
}

void CMainFrame::OpenRecentFile(const QString& path) {
    // A file that has gone leaves the list; one that failed to open for another reason
    // stays, so that the user can try again.
    if (!OpenProject(path) && !QFileInfo::exists(path))
        recentFiles->Remove(path);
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
    commands->Guard([&] { ok = project->OnSaveDocument(path.toStdString()); });
    if (!ok)
        return false;
    project->SetPathName(path.toStdString());
    project->SetModifiedFlag(false);
    if (history)
        history->MarkSaved();
    recentFiles->Add(QFileInfo(path).absoluteFilePath());
    project->UpdateAllViews(nullptr, EViewHint::kNotes);
    UpdateCaption();
    return true;
}

// The open project stays open, and stays the current document, while the sheet is
// shown: Cancel leaves everything as it was. Once the sheet is confirmed the open project
// is closed, with its save question, whose Cancel keeps it and drops the new one.
void CMainFrame::NewProject() {
    if (project && project->IsAlgorithmRunning())
        return;
    auto created = std::make_unique<CRovanDoc>(app);
    created->docDataVersion = kDocDataVersion;
    CNewProjectWizard wizard(created.get(), this);
    if (wizard.exec() != QDialog::Accepted || !CloseProject(true))
        return;
    app.SetDocument(created.get());
    // The name typed on the sheet is the project's name; the new-project steps give the
    // document its default title, which the name then replaces.
    const std::string name = created->GetTitle();
    if (!commands->Guard([&] { created->OnNewProjectCreated(); })) {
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
                       "Data Files (*.dat);;CSV and GeoJSON Facilities (*.csv *.tsv *.geojson);;"
                       "All Files (*)"));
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

void CMainFrame::SendProject() {
    if (!project || !SaveProject())
        return;
    // The arguments go to the program as they are, never through a shell: the title and
    // the file name may hold any character.
    const QStringList arguments = {QStringLiteral("--subject"), Q(project->GetTitle()),
                                   QStringLiteral("--attach"),
                                   QFileInfo(Q(project->GetPathName())).absoluteFilePath()};
    if (!QProcess::startDetached(mailComposer, arguments))
        app.DisplayErrorMessage("The mail composer (xdg-email) could not be started.");
}

void CMainFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
    if (project && project->IsAlgorithmRunning())
        return;
    // One project at a time: each dropped file replaces the one before it.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            OpenProject(url.toLocalFile());
}

// ---------------------------------------------------------------- project windows

CChildFrame* CMainFrame::OpenWindow(EViewKind kind) {
    if (!project) {
        app.DisplayErrorMessage(kCommandFailedMessage);
        return nullptr;
    }
    auto* child = new CChildFrame(kind, project.get());
    // The window asks nothing of the main frame: its close events are vetted here
    // (eventFilter) and it says what its view wants through its signals.
    child->installEventFilter(this);
    connect(child, &CChildFrame::Closed, this, &CMainFrame::ChildClosed);
    connect(child, &CChildFrame::PrintRequested, this,
            [this] { commands->ExecuteCommand(kPrint); });
    connect(child, &CChildFrame::PointerMoved, this, &CMainFrame::ShowPointerPosition);
    connect(child, &CChildFrame::ContextMenuRequested, this, &CMainFrame::ShowViewPopup);
    connect(child, &CChildFrame::CommandRequested, this,
            [this](int id) { commands->ExecuteCommand(id); });
    children.push_back(child);
    mdiArea->addSubWindow(child);
    child->resize(child->sizeHint().expandedTo(QSize(520, 380)));
    child->show();
    mdiArea->setActiveSubWindow(child);
    if (CGraphView* graph = child->GetGraphView())
        graph->OnUpdate(nullptr, EViewHint::kEverything, nullptr);
    UpdateMenusAndStates();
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

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        const auto found = std::find(children.begin(), children.end(), watched);
        if (found != children.end() && !CanCloseChild(*found)) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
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
    UpdateMenusAndStates();
}

void CMainFrame::ShowViewPopup(CChildFrame* child, const QPoint& globalPosition) {
    mdiArea->setActiveSubWindow(child);
    commands->ShowViewPopup(globalPosition);
}

// ---------------------------------------------------------------- help and about

void CMainFrame::EditRoutePlanning() {
    CRoutePlanningDialog dialog(LoadRoutingSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveRoutingSettings(dialog.Settings());
    std::string reason;
    if (!app.ApplyRoutingSettings(dialog.Settings(), reason) && dialog.Settings().engine != ERoutingEngine::kNone)
        QMessageBox::warning(this, QStringLiteral("Route Planning"),
                             QString::fromStdString("The route planner is not available: " + reason));
    commands->UpdateCommandStates();
}

void CMainFrame::ShowAbout() {
    QMessageBox::about(
        this, QStringLiteral("About Rovan"),
        Q(FormatApplicationHeading()) +
            QStringLiteral("\n\nAn interactive workbench for the Travelling Salesman Problem."
                           "\n\nFree software under the GNU General Public License, version 3 "
                           "or later."));
}

void CMainFrame::ShowHelp() {
    // The section of the active view's kind; the guide's top without a project.
    QString section;
    if (const QMdiSubWindow* active = mdiArea->activeSubWindow())
        section = HelpSectionFor(active->widget());
    if (helpWindow.isNull())
        helpWindow = new CHelpWindow(this, section);
    else
        helpWindow->ShowSection(section);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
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
