// What the distance, savings and penalty grids share: a table view whose header row and
// column stay in place while the cells scroll, every column as wide as the widest, a
// read-only model that asks for each cell's text only when it is drawn (a project of a
// thousand facilities has a million cells, none of them kept as an item), and the copy of
// the whole grid as tab-separated text.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class QTableView;
class QWidget;

// A read-only grid: header texts and a function for the cells.
class CGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CGridModel(QStringList rowHeaders, QStringList columnHeaders,
               std::function<QString(int row, int column)> cell, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList rowHeaders, columnHeaders;
    std::function<QString(int, int)> cell;
};

// A table view over the model, in the parent's font, with fixed rows and the headers as the
// grid's fixed row and column.
QTableView* CreateGridView(QWidget* parent, QAbstractItemModel* model);
// Every column as wide as the widest of the header texts and widestCell, the longest text
// of the cells (the caller knows it without measuring a million texts).
void SetEqualColumnWidths(QTableView& view, const QString& widestCell);
// The whole grid as text: the header row first (an empty corner, then the column headers),
// then one line per row (its header, then its cells); cells separated by tabs, each line
// ended by a line feed.
QString GridText(const QAbstractItemModel& model);
void CopyGridToClipboard(const QAbstractItemModel& model);
