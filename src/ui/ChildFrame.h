// CChildFrame: one project window, holding one view of the project with the fixed caption
// of its kind. It registers the view with the project and routes the view commands the
// main window hands it (Copy, Redraw, Print) to the view.
#pragma once

#include "ui/ViewKind.h"

#include <QMdiSubWindow>

class CGraphView;
class CMainFrame;
class CRovanDoc;
class CRovanNotesView;
class CRovanStatsView;
class IDocumentObserver;
class QPainter;
class QPrinter;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(EViewKind kind, CRovanDoc* project, CMainFrame* frame);
    ~CChildFrame() override;

    EViewKind GetKind() const { return kind; }
    CRovanDoc* GetProject() const { return project; }
    QWidget* GetView() const { return view; }
    CGraphView* GetGraphView() const;
    CRovanNotesView* GetNotesView() const;
    CRovanStatsView* GetStatsView() const;

    void CopyToClipboard();
    void Redraw();
    // Sets up the printer for the view's page (the statistics listing may need landscape);
    // call before painting starts.
    void PreparePrinter(QPrinter& printer);
    void PrintPage(QPainter& painter, QPrinter& printer);
    // Stops the view listening to the project and deletes it; the project may go next.
    void DetachView();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IDocumentObserver* GetObserver() const;

    EViewKind kind;
    CRovanDoc* project;
    CMainFrame* frame;
    QWidget* view = nullptr;
};
