/*
 * Shows a table of texts in a Qt grid and copies it as plain text. The model stores only the
 * headers and asks a callback for a cell's text whenever it is wanted, so the callback must stay
 * usable as long as the model. The free functions work through Qt's model interface and so accept
 * other models too.
 */
#include "ui/GridTable.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace {
// Room around a cell's text.
constexpr int kCellPadding = 12;
} // namespace

CGridModel::CGridModel(QStringList rowHeaders, QStringList columnHeaders,
                       std::function<QString(int, int)> cell, QObject* parent)
    : QAbstractTableModel(parent), rowHeaders(std::move(rowHeaders)),
      columnHeaders(std::move(columnHeaders)), cell(std::move(cell)) {}

int CGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rowHeaders.size());
}

int CGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnHeaders.size());
}

QVariant CGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // An empty value for the remaining roles leaves fonts and colours to the view's defaults.
    if (role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    const QStringList& headers = orientation == Qt::Horizontal ? columnHeaders : rowHeaders;
    return section < headers.size() ? QVariant(headers[section]) : QVariant();
}

// The parent must not be null, as its font is read. The view does not take ownership of the model,
// so the caller keeps it alive.
QTableView* CreateGridView(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setFont(parent->font());
    view->setModel(model);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sizing rows to their contents would measure every cell.
    QHeaderView* rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Measured with the font set above, so the font has to come first; a text height of 14 gives
    // rows of 20 pixels.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(true);
    return view;
}

// Measures one sample text from the caller instead of every cell, then every column header. The
// view must already have its model. A sample 40 pixels wide and a widest header of 52 make each
// column 64.
void SetEqualColumnWidths(QTableView& view, const QString& widestCell) {
    const QFontMetrics cells(view.font());
    const QFontMetrics headers(view.horizontalHeader()->font());
    int widest = cells.horizontalAdvance(widestCell);
    const QAbstractItemModel* model = view.model();
    for (int c = 0; c < model->columnCount(); ++c)
        widest = std::max(
            widest, headers.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()));
    // Qt keeps sections at least as wide as the minimum, which could otherwise override a narrow
    // width.
    view.horizontalHeader()->setMinimumSectionSize(0);
    view.horizontalHeader()->setDefaultSectionSize(widest + kCellPadding);
}

// Puts tabs between fields and a newline after each row. The first line begins with a tab, leaving
// an empty corner above the row headers so that the columns line up when pasted into a
// spreadsheet.
QString GridText(const QAbstractItemModel& model) {
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    QString text;
    for (int c = 0; c < columns; ++c)
        text += QLatin1Char('\t') + model.headerData(c, Qt::Horizontal).toString();
    text += QLatin1Char('\n');
    for (int r = 0; r < rows; ++r) {
        text += model.headerData(r, Qt::Vertical).toString();
        for (int c = 0; c < columns; ++c)
            text += QLatin1Char('\t') + model.data(model.index(r, c), Qt::DisplayRole).toString();
        text += QLatin1Char('\n');
    }
    return text;
}

void CopyGridToClipboard(const QAbstractItemModel& model) {
    QApplication::clipboard()->setText(GridText(model));
}
