/*
 * Turns the project's statistics rows into a bar series and two line series that share one pair of
 * axes. An update hint reaches OnUpdate, which asks ScheduleRebuild for a deferred Rebuild;
 * Rebuild reads all rows anew and records their number in shownRuns. The methods that count,
 * locate, render or redraw runs first carry out a pending rebuild, so they do not work from
 * outdated series. Copying and printing both go through RenderImage, which borrows the live chart
 * for a moment and gives it back its size.
 */
#include "ui/ChartView.h"

#include "model/RovanDoc.h"
#include "model/StatisticsText.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <ctime>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The size a copied or printed chart is drawn at, whatever the window's size.
constexpr QSize kPictureSize(1200, 750);
} // namespace

CRovanChartView::CRovanChartView(CRovanDoc* project, QWidget* parent)
    : QChartView(new QChart(), parent), project(project) {
    // The view owns the chart it was made with (a chart given later with setChart would
    // leave the view's first chart to its caller).
    QChart* chart = QChartView::chart();
    chart->setTitle(QStringLiteral("Algorithm Runs"));
    // Drawn at once: an animation per new row would keep a busy run's window repainting.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    distances = new QBarSet(QStringLiteral("Distance"));
    distances->setColor(QColor(80, 128, 255));
    // Ownership passes on step by step: the series takes the bar set, and the chart takes the
    // series and both axes. The pointers kept as fields are therefore not deleted by this class.
    bars = new QBarSeries();
    bars->append(distances);
    chart->addSeries(bars);
    bestDistances = new QLineSeries();
    bestDistances->setName(QStringLiteral("Best Distance"));
    bestDistances->setPen(QPen(QColor(0, 128, 0), 2));
    bestDistances->setPointsVisible(true);
    chart->addSeries(bestDistances);
    bestBounds = new QLineSeries();
    bestBounds->setName(QStringLiteral("Best Bound"));
    bestBounds->setPen(QPen(QColor(208, 0, 0), 2, Qt::DashLine));
    bestBounds->setPointsVisible(true);
    chart->addSeries(bestBounds);

    runAxis = new QBarCategoryAxis();
    runAxis->setLabelsAngle(-60);
    lengthAxis = new QValueAxis();
    lengthAxis->setTitleText(QStringLiteral("Tour length"));
    lengthAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(runAxis, Qt::AlignBottom);
    chart->addAxis(lengthAxis, Qt::AlignLeft);
    // attachAxis works only on a series and an axis that the chart already holds, so this loop has
    // to follow the addSeries and addAxis calls.
    for (QAbstractSeries* series :
         std::initializer_list<QAbstractSeries*>{bars, bestDistances, bestBounds}) {
        series->attachAxis(runAxis);
        series->attachAxis(lengthAxis);
    }
    setRenderHint(QPainter::Antialiasing);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Shows the rows the project already has and sets shownRuns, which OnUpdate compares against.
    Rebuild();
}

void CRovanChartView::OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) {
    if (object != nullptr || (hint != EViewHint::kEverything && hint != EViewHint::kStatisticsRow))
        return;
    // The row count is the test for new data. With 3 runs shown and rows 4 and 5 arriving
    // together, both hints see a difference, and the pending flag folds them into one rebuild.
    if (static_cast<int>(project->algoStats.size()) != shownRuns)
        ScheduleRebuild();
}

void CRovanChartView::ScheduleRebuild() {
    if (rebuildPending)
        return;
    rebuildPending = true;
    // The view is the timer's context object, so the call is dropped if the view is deleted first.
    // The flag is tested again because a method such as RenderImage may have rebuilt the chart in
    // the meantime.
    QTimer::singleShot(0, this, [this] {
        if (rebuildPending)
            Rebuild();
    });
}

// Const so that the const readers can bring the chart up to date: it changes the mutable fields
// and the chart objects behind the pointers.
void CRovanChartView::Rebuild() const {
    rebuildPending = false;
    const auto& rows = project->algoStats;
    const int n = static_cast<int>(rows.size());
    QList<qreal> lengths;
    QList<QPointF> best, bounds;
    QStringList names;
    lengths.reserve(n);
    names.reserve(n);
    double top = 0;
    for (int i = 0; i < n; ++i) {
        const CAlgoStat& row = *rows[static_cast<size_t>(i)];
        // Numbered: two runs of one algorithm are two places on the axis.
        names << QStringLiteral("%1 %2").arg(row.number).arg(Q(row.name));
        // A run's index is its place on the axis. The category axis centres category i on the
        // value i, so a line point at x = i stands over the middle of bar i.
        lengths << row.distance;
        top = std::max(top, row.distance);
        // Before the first complete tour there is no best distance to draw.
        if (row.hasBestDistance) {
            best << QPointF(i, row.bestDistance);
            top = std::max(top, row.bestDistance);
        }
        bounds << QPointF(i, row.bestBound);
        top = std::max(top, row.bestBound);
    }
    distances->remove(0, distances->count());
    distances->append(lengths);
    bestDistances->replace(best);
    bestBounds->replace(bounds);
    runAxis->clear();
    runAxis->append(names);
    // Exactly 40 runs still show their names; from 41 on the axis title gives the number of runs
    // instead.
    runAxis->setLabelsVisible(n <= kMostNamedRuns);
    runAxis->setTitleText(n <= kMostNamedRuns ? QString()
                                              : QStringLiteral("%1 runs (point at a bar for its "
                                                               "name)")
                                                    .arg(n));
    // Leaves 8 percent of room above the highest value: 1000 gives a range up to 1080, which
    // applyNiceNumbers then adjusts to round tick values. Without rows, or with nothing above
    // zero, 0 to 1 keeps the range from being empty.
    lengthAxis->setRange(0, top > 0 ? top * 1.08 : 1.0);
    lengthAxis->applyNiceNumbers();
    shownRuns = n;
}

int CRovanChartView::GetRunCount() const {
    if (rebuildPending)
        Rebuild();
    return shownRuns;
}

// Takes a position counted from zero, not the run's own number, and reads the project's rows
// directly instead of the drawn series. A position outside the rows gives an empty text.
QString CRovanChartView::DescribeRun(int index) const {
    if (index < 0 || index >= static_cast<int>(project->algoStats.size()))
        return {};
    const CAlgoStat& row = *project->algoStats[static_cast<size_t>(index)];
    QString text = QStringLiteral("%1. %2\nDistance: %3\n")
                       .arg(row.number)
                       .arg(Q(row.name))
                       .arg(row.distance, 0, 'f', 2);
    if (row.hasBestDistance)
        text += QStringLiteral("Best distance: %1 (penalty %2 %)\n")
                    .arg(row.bestDistance, 0, 'f', 2)
                    .arg(row.penalty, 0, 'f', 2);
    text += QStringLiteral("Best bound: %1\nGap: %2 %")
                .arg(row.bestBound, 0, 'f', 2)
                .arg(row.gap, 0, 'f', 2);
    return text;
}

int CRovanChartView::RunAt(const QPoint& viewportPoint) const {
    if (rebuildPending)
        Rebuild();
    QChart* shown = chart();
    // The point goes from viewport to scene to chart coordinates, because plotArea and mapToValue
    // work in the chart's own.
    const QPointF inChart = shown->mapFromScene(mapToScene(viewportPoint));
    if (!shown->plotArea().contains(inChart))
        return -1;
    // Rounding gives each run the half unit on either side of its centre: 2.4 belongs to run 2 and
    // 2.6 to run 3. The range check also covers an empty chart, whose axis still yields a value.
    const int index = qRound(shown->mapToValue(inChart, bars).x());
    return index >= 0 && index < shownRuns ? index : -1;
}

QSize CRovanChartView::sizeHint() const {
    return {760, 520};
}

bool CRovanChartView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QChartView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = RunAt(help->pos());
    if (index < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), DescribeRun(index), viewport());
    // Reports the event as handled, also when the pointer is over no run and the tip was just
    // hidden.
    return true;
}

QImage CRovanChartView::RenderImage(const QSize& size) const {
    if (rebuildPending)
        Rebuild();
    QChart* drawn = chart();
    const QSizeF before = drawn->size();
    // The chart on screen is itself resized for the picture. Activating the layout applies the new
    // geometry at once; otherwise it would wait for the event loop and the picture would show the
    // old arrangement.
    drawn->resize(size);
    if (QGraphicsLayout* layout = drawn->layout())
        layout->activate();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The source rectangle is mapped to the scene since the chart need not lie at the scene's
        // origin.
        drawn->scene()->render(&painter, QRectF(QPointF(), size),
                               drawn->mapRectToScene(QRectF(QPointF(), size)));
    }
    // Back to the window's size, again with the layout applied at once.
    drawn->resize(before);
    if (QGraphicsLayout* layout = drawn->layout())
        layout->activate();
    return image;
}

void CRovanChartView::CopyToClipboard() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr)
        return;
    // One clipboard entry carries both forms, and the program pasted into takes the one it can
    // use. setMimeData takes over the object.
    auto* data = new QMimeData();
    data->setImageData(RenderImage(kPictureSize));
    data->setText(Q(FormatStatisticsText(*project, std::time(nullptr))));
    clipboard->setMimeData(data);
}

void CRovanChartView::Redraw() {
    if (rebuildPending)
        Rebuild();
    viewport()->repaint();
}

void CRovanChartView::PreparePrinter(QPrinter& printer) const {
    // Landscape suits the picture, which is wider than high.
    printer.setPageOrientation(QPageLayout::Landscape);
}

void CRovanChartView::PrintPage(QPainter& painter, QPrinter& printer) const {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QImage picture = RenderImage(kPictureSize);
    // The largest size of the picture's proportions that fits the page: on 3000 by 2000 pixels,
    // 1200 by 750 becomes 3000 by 1875, set at the top left.
    const QSize fitted = kPictureSize.scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), fitted), picture);
}

void CRovanChartView::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
}
