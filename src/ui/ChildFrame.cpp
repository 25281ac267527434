/*
 * Builds the view that belongs to a window's kind, wires its signals to the window's own and
 * registers it as an observer of the project. The kind stays fixed, so the typed getters rely on
 * it to cast the view back. DetachView undoes the construction, either on request or from the
 * destructor, and the project must still exist when it first runs.
 */
#include "ui/ChildFrame.h"

#include "model/RovanDoc.h"
#include "ui/ChartView.h"
#include "ui/GraphView.h"
#include "ui/NotesView.h"
#include "ui/StatsView.h"

#include <QCloseEvent>

const char* GetViewCaption(EViewKind kind) {
    switch (kind) {
    case EViewKind::kNotes:
        return "Project Notes";
    case EViewKind::kStatistics:
        return "Algorithm Statistics";
    case EViewKind::kGraph:
        return "Tour";
    case EViewKind::kChart:
        return "Algorithm Chart";
    }
    return "";
}

CChildFrame::CChildFrame(EViewKind kind, CRovanDoc* project)
    : QMdiSubWindow(nullptr), kind(kind), project(project) {
    setWindowTitle(QString::fromLatin1(GetViewCaption(kind)));
    // Adds this window to the signal, so that the receiver knows whose view was clicked. The graph
    // view is not connected to it and reports its commands through CommandRequested instead.
    const auto showPopup = [this](const QPoint& at) { emit ContextMenuRequested(this, at); };
    switch (kind) {
    case EViewKind::kGraph: {
        auto* graph = new CGraphView(project, this);
        connect(graph, &CGraphView::PrintRequested, this, &CChildFrame::PrintRequested);
        connect(graph, &CGraphView::PointerMoved, this, &CChildFrame::PointerMoved);
        connect(graph, &CGraphView::CommandRequested, this, &CChildFrame::CommandRequested);
        setWidget(graph);
        view = graph;
        break;
    }
    case EViewKind::kNotes: {
        auto* notes = new CRovanNotesView(project, this);
        connect(notes, &CRovanNotesView::ContextMenuRequested, this, showPopup);
        setWidget(notes);
        view = notes;
        break;
    }
    case EViewKind::kStatistics: {
        auto* stats = new CRovanStatsView(project, this);
        connect(stats, &CRovanStatsView::ContextMenuRequested, this, showPopup);
        setWidget(stats);
        view = stats;
        break;
    }
    case EViewKind::kChart: {
        auto* chart = new CRovanChartView(project, this);
        connect(chart, &CRovanChartView::ContextMenuRequested, this, showPopup);
        setWidget(chart);
        view = chart;
        break;
    }
    }
    project->AddObserver(view);
}

// Does nothing more if the view was detached earlier, so a window may outlive the project after
// DetachView.
CChildFrame::~CChildFrame() {
    DetachView();
}

// Kind and view class are paired in the constructor, which makes the cast valid. After DetachView
// the null pointer stays null through the cast.
CGraphView* CChildFrame::GetGraphView() const {
    return kind == EViewKind::kGraph ? static_cast<CGraphView*>(view) : nullptr;
}

CRovanNotesView* CChildFrame::GetNotesView() const {
    return kind == EViewKind::kNotes ? static_cast<CRovanNotesView*>(view) : nullptr;
}

CRovanChartView* CChildFrame::GetChartView() const {
    return kind == EViewKind::kChart ? static_cast<CRovanChartView*>(view) : nullptr;
}

CRovanStatsView* CChildFrame::GetStatsView() const {
    return kind == EViewKind::kStatistics ? static_cast<CRovanStatsView*>(view) : nullptr;
}

void CChildFrame::DetachView() {
    if (view == nullptr)
        return;
    // The view leaves the observers before it is deleted, or the project would notify a dead
    // object. The widget is fetched before setWidget(nullptr), which makes the window forget it.
    project->RemoveObserver(view);
    view = nullptr;
    QWidget* old = widget();
    setWidget(nullptr);
    delete old;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Whether the window may close is decided before the event gets here (the main frame
    // watches its windows' close events): a close that arrives is accepted.
    event->accept();
    emit Closed(this);
}
