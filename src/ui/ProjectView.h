// IProjectView: what every view of a project window offers the rest of the desktop, whatever
// its kind (graph, notes, statistics): it listens to the project, copies its content to the
// clipboard, redraws itself and prints its one page. The command router, the printing and the
// child frame work through this interface; only commands that belong to one kind (the graph
// view's switches and zoom) ask for that kind.
#pragma once

#include "model/baselib/OrvDocument.h"

class QPainter;
class QPrinter;

class IProjectView : public IDocumentObserver {
public:
    virtual void CopyToClipboard() const = 0;
    virtual void Redraw() = 0;
    // Sets up the printer for the view's page (a view may turn it to landscape); called
    // before painting starts.
    virtual void PreparePrinter(QPrinter& /*printer*/) const {}
    // Paints the view's one page on a painter that is active on the printer.
    virtual void PrintPage(QPainter& painter, QPrinter& printer) const = 0;
};
