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
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {
struct SColumn {
    const char* header;
    int characters;
};

constexpr SColumn kColumns[CRovanStatsView::kColumnCount] = {{"No.", 4},
                                                             {"Algorithm", 32},
                                                             {"Distance", 14},
                                                             {"Best Distance", 14},
                                                             {"Penalty", 9},
                                                             {"# On Tour", 9},
                                                             {"Lower Bound", 14},
                                                             {"Best Bound", 14},
                                                             {"Gap", 9},
                                                             {"Run Time", 9},
                                                             {"Iterations", 11},
                                                             {"Count", 6},
                                                             {"Delta Objective", 16},
                                                             {"Parameter", 10},
                                                             {"Seed", 6}};

constexpr int kMaxColumnCharacters = 126;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CRovanStatsView::CRovanStatsView(CRovanDoc* project, QWidget* parent)
    : QTreeWidget(parent), project(project) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(kColumnCount);
    QStringList headers;
    for (const SColumn& column : kColumns)
        headers << QString::fromLatin1(column.header);
    setHeaderLabels(headers);
    header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header()->setStretchLastSection(false);
    const QFontMetrics metrics(font());
    for (int c = 0; c < kColumnCount; ++c)
        setColumnWidth(c, ColumnWidth(metrics, kColumns[c].characters));
    RebuildRows();
    // The window is sized and arranged only after the view is made: the last row is
    // brought into view again once that is done.
    QTimer::singleShot(0, this, &CRovanStatsView::ScrollToLastRow);
}

void CRovanStatsView::ScrollToLastRow() {
    if (const int rows = topLevelItemCount(); rows > 0)
        scrollToItem(topLevelItem(rows - 1));
}

int CRovanStatsView::ColumnWidth(const QFontMetrics& metrics, int characters) {
    const int n = std::min(characters, kMaxColumnCharacters);
    return metrics.horizontalAdvance(QString(n + 1, QLatin1Char('w')));
}

QStringList CRovanStatsView::FormatRow(const CAlgoStat& r) {
    return {Q(Format("%3d", r.number)),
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
}

void CRovanStatsView::AppendRow(const CAlgoStat& record) {
    auto* item = new QTreeWidgetItem(FormatRow(record));
    for (int c = 0; c < kColumnCount; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    addTopLevelItem(item);
    scrollToItem(item);
}

void CRovanStatsView::RebuildRows() {
    clear();
    for (const auto& record : project->algoStats)
        AppendRow(*record);
}

void CRovanStatsView::OnUpdate(IDocumentObserver*, long hint, CObject* object) {
    if (object != nullptr || (hint != 0 && hint != 2))
        return;
    const auto records = static_cast<int>(project->algoStats.size());
    if (topLevelItemCount() > records)
        RebuildRows(); // the records were emptied: show what is left
    else if (topLevelItemCount() < records)
        AppendRow(*project->algoStats.back());
    viewport()->update();
}

void CRovanStatsView::CopyToClipboard() const {
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(Q(FormatStatisticsText(*project, std::time(nullptr))));
}

void CRovanStatsView::Redraw() {
    viewport()->repaint();
}

void CRovanStatsView::PrintPage(QPainter& painter, QPrinter& printer) const {
    const QFont printFont = MakePrintFont("Courier New", QFont::TypeWriter, &printer);
    painter.setFont(printFont);
    const QFontMetrics metrics(printFont, &printer);
    const int h = metrics.lineSpacing();
    const auto lines = BuildStatisticsListing(*project, std::time(nullptr));
    for (size_t n = 0; n < lines.size(); ++n)
        painter.drawText(QPoint(0, static_cast<int>(n) * h + metrics.ascent()), Q(lines[n]));
}

void CRovanStatsView::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
}
