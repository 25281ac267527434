// CRovanChartView: the project's run records as a chart, to compare the runs at a glance: a
// bar per run with its tour length, the best distance and the best bound so far as lines,
// the run names along the axis and a run's distance, penalty and gap shown when the
// pointer rests on its bar. It follows the records as they arrive (the statistics hint);
// rows that arrive together are drawn once, so that a long all-algorithms run or a project
// of a thousand rows keeps the window responsive.
#pragma once

#include "ui/ProjectView.h"

#include <QChartView>

class CAlgoStat;
class CRovanDoc;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QLineSeries;
class QValueAxis;

class CRovanChartView : public QChartView, public IProjectView {
    Q_OBJECT
public:
    // More runs than this and the names along the axis would overlap: they are left out
    // (the pointer still shows each run's name).
    static constexpr int kMostNamedRuns = 40;

    explicit CRovanChartView(CRovanDoc* project, QWidget* parent = nullptr);

    void OnUpdate(IDocumentObserver* sender, EViewHint hint, CObject* object) override;
    // The chart as a picture and the statistics table as text.
    void CopyToClipboard() const override;
    void Redraw() override;
    void PreparePrinter(QPrinter& printer) const override;
    // The chart scaled to the page.
    void PrintPage(QPainter& painter, QPrinter& printer) const override;

    // The chart drawn at the given size, as copied and tested.
    QImage RenderImage(const QSize& size) const;
    // The runs the chart shows (after any pending update has been drawn).
    int GetRunCount() const;
    // True while updates wait to be drawn together at the next pass of the event loop.
    bool IsRebuildPending() const { return rebuildPending; }
    // The text shown for the run's bar under the pointer.
    QString DescribeRun(int index) const;

    // The run whose bar column lies under the point of the viewport, or -1.
    int RunAt(const QPoint& viewportPoint) const;
    // Opens wide enough for the names of a dozen runs.
    QSize sizeHint() const override;

signals:
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The pointer resting over a run's column shows its numbers (a tool tip).
    bool viewportEvent(QEvent* event) override;

private:
    // Rebuilds the series from the project's records at the next pass of the event loop,
    // once however many updates came meanwhile.
    void ScheduleRebuild();
    void Rebuild() const;

    CRovanDoc* project;
    QBarSeries* bars = nullptr;
    QBarSet* distances = nullptr;
    QLineSeries* bestDistances = nullptr;
    QLineSeries* bestBounds = nullptr;
    QBarCategoryAxis* runAxis = nullptr;
    QValueAxis* lengthAxis = nullptr;
    mutable bool rebuildPending = false;
    mutable int shownRuns = 0;
};
