// CChildFrame: one project window, holding one view of the project with the fixed caption
// of its kind. It registers the view with the project and passes on what the view asks of
// the window around it as signals of its own; whoever holds the window (the main frame)
// connects to them. The window knows nothing of that holder: its closing, too, is a signal.
#pragma once

#include "ui/ViewKind.h"

#include <QMdiSubWindow>

class CGraphView;
class CRovanChartView;
class CRovanDoc;
class CRovanNotesView;
class CRovanStatsView;
class IProjectView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(EViewKind kind, CRovanDoc* project);
    ~CChildFrame() override;

    EViewKind GetKind() const { return kind; }
    CRovanDoc* GetProject() const { return project; }
    // The view; null once detached.
    IProjectView* GetView() const { return view; }
    // The view as its own kind, for the commands of one kind; null for the other kinds.
    CGraphView* GetGraphView() const;
    CRovanNotesView* GetNotesView() const;
    CRovanStatsView* GetStatsView() const;
    CRovanChartView* GetChartView() const;

    // Stops the view listening to the project and deletes it; the project may go next.
    void DetachView();

signals:
    // The window has accepted a close event and is hidden; its holder takes it down.
    void Closed(CChildFrame* child);
    // The graph view's own Print command.
    void PrintRequested();
    // The world coordinates under the mouse pointer in a graph view; empty when it leaves.
    void PointerMoved(const QString& position);
    // A command of the graph view's pop-up menus.
    void CommandRequested(int id);
    // The pop-up menu of a notes or statistics view.
    void ContextMenuRequested(CChildFrame* child, const QPoint& globalPosition);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EViewKind kind;
    CRovanDoc* project;
    IProjectView* view = nullptr;
};
