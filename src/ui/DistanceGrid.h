// CDistanceGrid: "Select a Distance to Edit", every distance of the project in a grid, edited
// cell by cell. A cell edited in place, or both cells of a pair edited through the
// edit-distance dialog, are marked modified; Ok stores each modified cell in its one
// direction and ends with OK when any entry changed, else with Cancel.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <map>
#include <utility>

class CRovanDoc;
class QPushButton;
class QTableView;

// The grid's cells over the project's matrix: row i, column j shows the distance from
// facility i to facility j ("%.2lf"), the diagonal is empty and cannot be edited. The text of
// a modified cell is kept beside the matrix until Ok.
class CDistanceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CDistanceGridModel(const CRovanDoc& project, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An in-place edit: a negative number (or no number) is refused with "Please enter a
    // nonnegative distance" and the cell keeps its text.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QString CellText(int i, int j) const;
    // Writes the value into the cell ("%.2lf") and marks it modified.
    void SetCell(int i, int j, double value);
    const std::map<std::pair<int, int>, QString>& ModifiedCells() const { return modified; }
    // The longest text of the cells: the largest distance's.
    QString WidestCellText() const;

private:
    const CRovanDoc& project;
    std::map<std::pair<int, int>, QString> modified;
};

class CDistanceGrid : public QDialog {
    Q_OBJECT
public:
    explicit CDistanceGrid(CRovanDoc& project, QWidget* parent = nullptr);
    void accept() override;

    QTableView* Grid() const { return grid; }
    CDistanceGridModel& Model() { return *model; }
    // "&Edit" and a double click: the edit-distance dialog for the focused cell.
    void EditFocusedCell();
    void CopyGrid();

private:
    CRovanDoc& project;
    CDistanceGridModel* model;
    QTableView* grid;
};
