#include "ui/StatsView.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/StatisticsListing.h"
#include "model/StatisticsText.h"
#include "ui/PrintFonts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {
struct SColumn {
    const char* header;
    // A typical cell of the column: the column is never narrower, so that the window can
    // be opened wide enough for its main columns before any run is recorded.
    const char* typicalText;
};

constexpr SColumn kColumns[CRovanStatsView::kColumnCount] = {
    {"No.", "99"},
    {"Algorithm", "Minimum Ratio Insertion"},
    {"Distance", "9999999.99"},
    {"Best Distance", "9999999.99"},
    {"Penalty", "100.00"},
    {"# On Tour", "9999"},
    {"Lower Bound", "9999999.99"},
    {"Best Bound", "9999999.99"},
    {"Gap", "100.00"},
    {"Run Time", "99.99"},
    {"Iterations", "99"},
    {"Count", "9999"},
    {"Delta Objective", "9999999.99"},
    {"Parameter", "99"},
    {"Seed", "12345"}};

constexpr int kNameColumn = 1;

// Where a row keeps the value it is sorted by in a column.
constexpr int kSortRole = Qt::UserRole;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

Qt::Alignment ColumnAlignment(int column) {
    return (column == kNameColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

// The values of a record in column order, as the list sorts them.
QVariantList SortValues(const CAlgoStat& r) {
    return {r.number,         Q(r.name),    r.distance,
            r.bestDistance,   r.penalty,    r.tourFacilityCount,
            r.lowerBound,     r.bestBound,  r.gap,
            r.runTime,        r.iterations, r.count,
            r.deltaObjective, r.parameter,  r.seed};
}

// A row that sorts by the record's values, not by their texts (so that 99.00 comes before
// 1234.50), names without regard to case, and rows that tie in run order.
class CStatsRow : public QTreeWidgetItem {
public:
    explicit CStatsRow(const CAlgoStat& record)
        : QTreeWidgetItem(CRovanStatsView::FormatRow(record)) {
        const QVariantList values = SortValues(record);
        for (int c = 0; c < CRovanStatsView::kColumnCount; ++c) {
            setData(c, kSortRole, values[c]);
            setTextAlignment(c, ColumnAlignment(c));
        }
    }

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        const int order = Compare(data(column, kSortRole), other.data(column, kSortRole), column);
        if (order != 0)
            return order < 0;
        return data(0, kSortRole).toInt() < other.data(0, kSortRole).toInt();
    }

private:
    static int Compare(const QVariant& mine, const QVariant& theirs, int column) {
        if (column == kNameColumn)
            return mine.toString().compare(theirs.toString(), Qt::CaseInsensitive);
        const double x = mine.toDouble();
        const double y = theirs.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
};
} // namespace

CRovanStatsView::CRovanStatsView(CRovanDoc* project, QWidget* parent)
    : QTreeWidget(parent), project(project) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setColumnCount(kColumnCount);
    QStringList headers;
    for (const SColumn& column : kColumns)
        headers << QString::fromLatin1(column.header);
    setHeaderLabels(headers);
    for (int c = 0; c < kColumnCount; ++c)
        headerItem()->setTextAlignment(c, ColumnAlignment(c));
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    SetLeastColumnWidths();
    RebuildRows();
    // The window is sized and arranged only after the view is made: the newest row is
    // brought into view again once that is done.
    QTimer::singleShot(0, this, &CRovanStatsView::ScrollToNewestRow);
}

void CRovanStatsView::SetLeastColumnWidths() {
    // The item delegate leaves a focus-frame margin and one pixel on each side of a text.
    const int textMargin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const QFontMetrics metrics(font());
    for (int c = 0; c < kColumnCount; ++c) {
        const int typical =
            metrics.horizontalAdvance(QString::fromLatin1(kColumns[c].typicalText)) + textMargin;
        setColumnWidth(c, std::max(header()->sectionSizeHint(c), typical));
    }
}

void CRovanStatsView::WidenColumnsToContents() {
    // Columns only grow as rows come, so that a width the user has set is kept.
    for (int c = 0; c < kColumnCount; ++c)
        if (const int needed = sizeHintForColumn(c); needed > columnWidth(c))
            setColumnWidth(c, needed);
}

void CRovanStatsView::WidenColumnsToRow(QTreeWidgetItem* row) {
    for (int c = 0; c < kColumnCount; ++c)
        if (const int needed = sizeHintForIndex(indexFromItem(row, c)).width();
            needed > columnWidth(c))
            setColumnWidth(c, needed);
}

QSize CRovanStatsView::sizeHint() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kMainColumnCount; ++c)
        width += columnWidth(c);
    return {width, QTreeWidget::sizeHint().height()};
}

void CRovanStatsView::ScrollToNewestRow() {
    if (newestRow != nullptr)
        scrollToItem(newestRow);
}

QStringList CRovanStatsView::FormatRow(const CAlgoStat& r) {
    // The values in the formats of the printed listing; the cells align them, so the
    // padding of the formats is left off.
    const QStringList padded = {Q(Format("%3d", r.number)),
                                Q(r.name),
                                Q(Format("%13.2lf", r.distance)),
                                Q(Format("%13.2lf", r.bestDistance)),
                                Q(Format("%8.2lf", r.penalty)),
                                Q(Format("%7ld", static_cast<long>(r.tourFacilityCount))),
                                Q(Format("%13.2lf", r.lowerBound)),
                                Q(Format("%8.2lf", r.bestBound)),
                                Q(Format("%8.2lf", r.gap)),
                                Q(Format("%8.2lf", r.runTime)),
                                Q(Format("%10d", r.iterations)),
                                Q(Format("%5d", r.count)),
                                Q(Format("%15.2lf", r.deltaObjective)),
                                Q(Format("%9ld", static_cast<long>(r.parameter))),
                                Q(Format("%5u", r.seed))};
    QStringList texts;
    for (const QString& text : padded)
        texts << text.trimmed();
    texts[kNameColumn] = Q(r.name);
    return texts;
}

void CRovanStatsView::AppendRow(const CAlgoStat& record) {
    newestRow = new CStatsRow(record);
    addTopLevelItem(newestRow); // in its place in the sorted list
    WidenColumnsToRow(newestRow);
    scrollToItem(newestRow);
}

// All rows at once, sorted once and measured once: row by row, a list of a thousand runs
// took seconds to open.
void CRovanStatsView::RebuildRows() {
    clear();
    newestRow = nullptr;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(project->algoStats.size()));
    for (const auto& record : project->algoStats)
        rows << new CStatsRow(*record);
    setSortingEnabled(false);
    addTopLevelItems(rows);
    setSortingEnabled(true); // sorts by the column and order the header shows
    if (rows.isEmpty())
        return;
    newestRow = rows.back();
    WidenColumnsToContents();
    scrollToItem(newestRow);
}

void CRovanStatsView::OnUpdate(IDocumentObserver*, EViewHint hint, CObject* object) {
    if (object != nullptr || (hint != EViewHint::kEverything && hint != EViewHint::kStatisticsRow))
        return;
    const auto records = static_cast<int>(project->algoStats.size());
    if (topLevelItemCount() > records)
        RebuildRows(); // the records were emptied: show what is left
    else
        for (int k = topLevelItemCount(); k < records; ++k)
            AppendRow(*project->algoStats[static_cast<size_t>(k)]);
    viewport()->update();
}

void CRovanStatsView::CopyToClipboard() const {
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(Q(FormatStatisticsText(*project, std::time(nullptr))));
}

void CRovanStatsView::Redraw() {
    viewport()->repaint();
}

namespace {
// The listing's font for the printer and the width of its widest line in device pixels.
struct SListingMeasure {
    SListingMeasure(const std::vector<std::string>& lines, QPrinter& printer)
        : font(MakePrintFont("Courier New", QFont::TypeWriter, &printer)) {
        const QFontMetrics metrics(font, &printer);
        for (const std::string& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(Q(line)));
    }
    QFont font;
    int widest = 0;
};

int PaintWidth(const QPrinter& printer, QPageLayout::Orientation orientation) {
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(orientation);
    return layout.paintRectPixels(printer.resolution()).width();
}
} // namespace

void CRovanStatsView::PreparePrinter(QPrinter& printer) const {
    const SListingMeasure measure(BuildStatisticsListing(*project, std::time(nullptr)), printer);
    if (measure.widest > PaintWidth(printer, QPageLayout::Portrait))
        printer.setPageOrientation(QPageLayout::Landscape);
}

void CRovanStatsView::PrintPage(QPainter& painter, QPrinter& printer) const {
    const auto lines = BuildStatisticsListing(*project, std::time(nullptr));
    const SListingMeasure measure(lines, printer);
    painter.setFont(measure.font);
    // A page too narrow even in landscape gets the listing smaller: every column is on
    // the paper.
    const int pageWidth = PaintWidth(printer, printer.pageLayout().orientation());
    if (measure.widest > pageWidth && measure.widest > 0) {
        const double scale = static_cast<double>(pageWidth) / measure.widest;
        painter.scale(scale, scale);
    }
    const QFontMetrics metrics(measure.font, &printer);
    const int h = metrics.lineSpacing();
    for (size_t n = 0; n < lines.size(); ++n)
        painter.drawText(QPoint(0, static_cast<int>(n) * h + metrics.ascent()), Q(lines[n]));
}

void CRovanStatsView::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
}
