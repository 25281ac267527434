// CRovanNotesView: the read-only page of project notes. Every repaint, print and copy
// reads the project anew (BuildNotesLines).
#pragma once

#include "ui/ProjectView.h"

#include <QAbstractScrollArea>

class CRovanDoc;

class CRovanNotesView : public QAbstractScrollArea, public IProjectView {
    Q_OBJECT
public:
    CRovanNotesView(CRovanDoc* project, QWidget* parent = nullptr);

    void OnUpdate(IDocumentObserver* sender, EViewHint hint, CObject* object) override;
    void CopyToClipboard() const override;
    void Redraw() override;
    // The one printed page: the two heading lines, a blank line, then the notes.
    void PrintPage(QPainter& painter, QPrinter& printer) const override;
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
