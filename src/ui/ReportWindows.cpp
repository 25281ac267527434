#include "ui/ReportWindows.h"

#include "runs/CommandTable.h"
#include "ui/ChildFrame.h"
#include "ui/CommandRouter.h"
#include "ui/ProgressReportWindow.h"
#include "ui/ProjectWindows.h"
#include "ui/WindowPlacement.h"

#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

CReportWindows::CReportWindows(QMainWindow& window, const IProjectWindows& windows,
                               COrvWinApp& host, CCommandRouter& commands)
    : window(window), windows(windows), host(host), commands(commands) {}

CReportWindows::~CReportWindows() {
    for (CProgressReportWindow*& report : reports) {
        delete report;
        report = nullptr;
    }
}

void CReportWindows::Show(EProgressReport kind) {
    if (kind < 0 || kind >= kProgressReportCount)
        return;
    CRovanDoc* project = windows.GetProject();
    if (windows.GetActiveChild() == nullptr || project == nullptr) {
        host.DisplayErrorMessage(kCommandFailedMessage);
        return;
    }
    Close(kind);
    auto* report = new CProgressReportWindow(kind, project, &window);
    report->move(FindReportPlace(report->size()));
    reports[static_cast<size_t>(kind)] = report;
    report->show();
}

QPoint CReportWindows::FindReportPlace(const QSize& size) const {
    // Reports keep clear of the tour and statistics windows, the bars and each other, and
    // go as near the bottom-right corner of the window area as they can: over the notes,
    // where the windows are arranged as they open. Their frames are taken to be as wide
    // as the main window's.
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    std::vector<QRect> keepClear;
    for (const CChildFrame* child : windows.GetChildren())
        if (child->GetKind() != EViewKind::kNotes && child->isVisible() && !child->isMinimized())
            keepClear.push_back(onScreen(child));
    for (const QWidget* bar :
         {static_cast<QWidget*>(window.menuBar()), static_cast<QWidget*>(commands.GetToolBar()),
          static_cast<QWidget*>(window.statusBar())})
        if (bar != nullptr && bar->isVisible())
            keepClear.push_back(onScreen(bar));
    for (const CProgressReportWindow* shown : reports)
        if (shown != nullptr)
            keepClear.emplace_back(shown->pos(), shown->size() + frameExtra);
    const QRect area = onScreen(windows.GetMdiArea());
    const QRect bounds = window.screen() != nullptr ? window.screen()->availableGeometry() : area;
    return FindPlaceAwayFrom(bounds, size + frameExtra, keepClear, area.bottomRight());
}

void CReportWindows::Refresh(EProgressReport kind) {
    if (CProgressReportWindow* report = GetReport(kind))
        report->Refresh();
}

void CReportWindows::Close(EProgressReport kind) {
    if (kind < 0 || kind >= kProgressReportCount)
        return;
    delete reports[static_cast<size_t>(kind)];
    reports[static_cast<size_t>(kind)] = nullptr;
}

CProgressReportWindow* CReportWindows::GetReport(EProgressReport kind) const {
    if (kind < 0 || kind >= kProgressReportCount)
        return nullptr;
    return reports[static_cast<size_t>(kind)];
}

void CReportWindows::Pause() {
    // The step is on screen; the user goes on with Continue or stops with Abort.
    QDialog pause(&window, Qt::Tool);
    pause.setWindowTitle(QStringLiteral("Step"));
    auto* layout = new QHBoxLayout(&pause);
    auto* go = new QPushButton(QStringLiteral("&Continue"), &pause);
    auto* stop = new QPushButton(QStringLiteral("&Abort"), &pause);
    go->setDefault(true);
    layout->addWidget(go);
    layout->addWidget(stop);
    QEventLoop loop;
    QObject::connect(go, &QPushButton::clicked, &loop, &QEventLoop::quit);
    QObject::connect(stop, &QPushButton::clicked, &pause,
                     [this] { commands.ExecuteCommand(CommandId::kAbort); });
    // Abort ends the pause wherever it was chosen: here, on the toolbar or by its shortcut.
    QObject::connect(&commands, &CCommandRouter::CommandExecuted, &loop, [&loop](int id) {
        if (id == CommandId::kAbort)
            loop.quit();
    });
    QObject::connect(&pause, &QDialog::rejected, &loop, &QEventLoop::quit);
    pause.move(window.mapToGlobal(QPoint(window.width() / 2, 60)));
    pause.show();
    pause.activateWindow();
    go->setFocus();
    commands.UpdateCommandStates();
    loop.exec();
}
