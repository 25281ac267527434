// CRovanNotesView: the read-only page of project notes. Every repaint, print and copy
// reads the project anew (BuildNotesLines).
#pragma once

#include "model/baselib/OrvDocument.h"

#include <QAbstractScrollArea>

class CRovanDoc;
class QPainter;
class QPrinter;

class CRovanNotesView : public QAbstractScrollArea, public IDocumentObserver {
    Q_OBJECT
public:
    CRovanNotesView(CRovanDoc* project, QWidget* parent = nullptr);

    void OnUpdate(IDocumentObserver* sender, long hint, CObject* object) override;
    void CopyToClipboard() const;
    void Redraw();
    // The one printed page: the two heading lines, a blank line, then the notes.
    void PrintPage(QPainter& painter, QPrinter& printer) const;
    int GetLineHeight() const { return lineHeight; }

signals:
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollBars();

    CRovanDoc* project;
    int lineHeight = 0;
    QSize scrollArea;
};
