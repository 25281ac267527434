#include "ui/ChildFrame.h"

#include "runs/CommandTable.h"
#include "model/RovanDoc.h"
#include "ui/GraphView.h"
#include "ui/MainFrame.h"
#include "ui/NotesView.h"
#include "ui/StatsView.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPrinter>

const char* GetViewCaption(EViewKind kind) {
    switch (kind) {
    case EViewKind::kNotes:
        return "Project Notes";
    case EViewKind::kStatistics:
        return "Algorithm Statistics";
    case EViewKind::kGraph:
        return "Tour";
    }
    return "";
}

CChildFrame::CChildFrame(EViewKind kind, CRovanDoc* project, CMainFrame* frame)
    : QMdiSubWindow(nullptr), kind(kind), project(project), frame(frame) {
    setWindowTitle(QString::fromLatin1(GetViewCaption(kind)));
    switch (kind) {
    case EViewKind::kGraph: {
        auto* graph = new CGraphView(project, this);
        connect(graph, &CGraphView::PrintRequested, frame,
                [frame] { frame->ExecuteCommand(CommandId::kPrint); });
        connect(graph, &CGraphView::PointerMoved, frame, &CMainFrame::ShowPointerPosition);
        view = graph;
        break;
    }
    case EViewKind::kNotes: {
        auto* notes = new CRovanNotesView(project, this);
        connect(notes, &CRovanNotesView::ContextMenuRequested, frame,
                [this, frame](const QPoint& at) { frame->ShowViewPopup(this, at); });
        view = notes;
        break;
    }
    case EViewKind::kStatistics: {
        auto* stats = new CRovanStatsView(project, this);
        connect(stats, &CRovanStatsView::ContextMenuRequested, frame,
                [this, frame](const QPoint& at) { frame->ShowViewPopup(this, at); });
        view = stats;
        break;
    }
    }
    setWidget(view);
    project->AddObserver(GetObserver());
}

CChildFrame::~CChildFrame() {
    DetachView();
}

IDocumentObserver* CChildFrame::GetObserver() const {
    switch (kind) {
    case EViewKind::kGraph:
        return static_cast<CGraphView*>(view);
    case EViewKind::kNotes:
        return static_cast<CRovanNotesView*>(view);
    case EViewKind::kStatistics:
        return static_cast<CRovanStatsView*>(view);
    }
    return nullptr;
}

CGraphView* CChildFrame::GetGraphView() const {
    return kind == EViewKind::kGraph ? static_cast<CGraphView*>(view) : nullptr;
}

CRovanNotesView* CChildFrame::GetNotesView() const {
    return kind == EViewKind::kNotes ? static_cast<CRovanNotesView*>(view) : nullptr;
}

CRovanStatsView* CChildFrame::GetStatsView() const {
    return kind == EViewKind::kStatistics ? static_cast<CRovanStatsView*>(view) : nullptr;
}

void CChildFrame::CopyToClipboard() {
    if (CGraphView* graph = GetGraphView())
        graph->CopyToClipboard();
    else if (CRovanNotesView* notes = GetNotesView())
        notes->CopyToClipboard();
    else if (CRovanStatsView* stats = GetStatsView())
        stats->CopyToClipboard();
}

void CChildFrame::Redraw() {
    if (CGraphView* graph = GetGraphView())
        graph->Redraw();
    else if (CRovanNotesView* notes = GetNotesView())
        notes->Redraw();
    else if (CRovanStatsView* stats = GetStatsView())
        stats->Redraw();
}

void CChildFrame::PreparePrinter(QPrinter& printer) {
    if (CRovanStatsView* stats = GetStatsView())
        stats->PreparePrinter(printer);
}

void CChildFrame::PrintPage(QPainter& painter, QPrinter& printer) {
    if (CGraphView* graph = GetGraphView()) {
        const QRect page(QPoint(0, 0),
                         printer.pageLayout().paintRectPixels(printer.resolution()).size());
        graph->Render(painter, page);
    } else if (CRovanNotesView* notes = GetNotesView()) {
        notes->PrintPage(painter, printer);
    } else if (CRovanStatsView* stats = GetStatsView()) {
        stats->PrintPage(painter, printer);
    }
}

void CChildFrame::DetachView() {
    if (view == nullptr)
        return;
    project->RemoveObserver(GetObserver());
    QWidget* old = view;
    view = nullptr;
    setWidget(nullptr);
    delete old;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (frame->CanCloseChild(this)) {
        event->accept();
        frame->ChildClosed(this);
    } else {
        event->ignore();
    }
}
