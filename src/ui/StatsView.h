// CRovanStatsView: the project's run records as a list with one row per record. Rows are
// built at first showing and then appended, one per update, as the project records runs.
// Clicking a column header sorts the list by that column; the records themselves stay in
// run order.
#pragma once

#include "ui/ProjectView.h"

#include <QTreeWidget>

class CAlgoStat;
class CRovanDoc;

class CRovanStatsView : public QTreeWidget, public IProjectView {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 15;
    // The columns that compare the tours of the runs, from "No." to "Penalty": the window
    // opens wide enough to show them.
    static constexpr int kMainColumnCount = 5;

    CRovanStatsView(CRovanDoc* project, QWidget* parent = nullptr);

    void OnUpdate(IDocumentObserver* sender, EViewHint hint, CObject* object) override;
    void CopyToClipboard() const override;
    void Redraw() override;
    // Turns the printer to landscape when the listing's first block is wider than the
    // portrait page; call before painting starts.
    void PreparePrinter(QPrinter& printer) const override;
    // The one-page listing in two blocks of columns.
    void PrintPage(QPainter& painter, QPrinter& printer) const override;

    // The cell texts of one record, in column order.
    static QStringList FormatRow(const CAlgoStat& record);
    // Wide enough for the main columns, their vertical scroll bar and the frame.
    QSize sizeHint() const override;

signals:
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AppendRow(const CAlgoStat& record);
    void RebuildRows();
    void ScrollToNewestRow();
    void SetLeastColumnWidths();
    void WidenColumnsToContents();
    void WidenColumnsToRow(QTreeWidgetItem* row);

    CRovanDoc* project;
    QTreeWidgetItem* newestRow = nullptr;
};
