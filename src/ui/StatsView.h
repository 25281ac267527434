// CRovanStatsView: the project's run records as a list with one row per record. Rows are
// built at first showing and then appended, one per update, as the project records runs.
#pragma once

#include "model/baselib/OrvDocument.h"

#include <QTreeWidget>

class CAlgoStat;
class CRovanDoc;
class QPainter;
class QPrinter;

class CRovanStatsView : public QTreeWidget, public IDocumentObserver {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 15;

    CRovanStatsView(CRovanDoc* project, QWidget* parent = nullptr);

    void OnUpdate(IDocumentObserver* sender, long hint, CObject* object) override;
    void CopyToClipboard() const;
    void Redraw();
    // The one-page listing in two blocks of columns.
    void PrintPage(QPainter& painter, QPrinter& printer) const;

    // The cell texts of one record, in column order.
    static QStringList FormatRow(const CAlgoStat& record);
    // The width of a column requested as n characters: n + 1 letters "w" (n at most 126).
    static int ColumnWidth(const QFontMetrics& metrics, int characters);

signals:
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AppendRow(const CAlgoStat& record);
    void RebuildRows();
    void ScrollToLastRow();

    CRovanDoc* project;
};
