/*
 * Shows the distance matrix in an editable grid and hands the changed entries to the project on
 * Ok. The model reads the project's matrix directly and lays a map of edited texts over it, so the
 * matrix stays as it was until the dialog's accept(). Edits come in two ways: setData takes text
 * typed into a cell and changes that direction alone, while EditFocusedCell runs the edit-distance
 * dialog and calls SetCell for both directions. accept() parses the edited texts again, gathers
 * the entries that differ from the matrix and stores them in one call.
 */
#include "ui/DistanceGrid.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/TextUtil.h"
#include "ui/DistanceDialogs.h"
#include "ui/GridTable.h"
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString DistanceText(double value) {
    return Q(Format("%.2lf", value));
}

// A cell's text read as a number; false when it is none.
bool ReadCell(const QString& text, double& value) {
    return ParseDouble(TrimBlanks(text.toStdString()), value);
}
} // namespace

// ---------------------------------------------------------------- the model

CDistanceGridModel::CDistanceGridModel(const CRovanDoc& project, QObject* parent)
    : QAbstractTableModel(parent), project(project) {}

int CDistanceGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent gives 0 rows.
    return parent.isValid() ? 0 : project.GetFacilityCount();
}

int CDistanceGridModel::columnCount(const QModelIndex& parent) const {
    return rowCount(parent);
}

// Edited text wins over the matrix, so the display, the in-place editor and EditFocusedCell all
// see pending edits.
QString CDistanceGridModel::CellText(int i, int j) const {
    if (i == j)
        return {};
    if (const auto found = modified.find({i, j}); found != modified.end())
        return found->second;
    return DistanceText(project.distances[i][j]);
}

QVariant CDistanceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return CellText(index.row(), index.column());
}

// Orientation is ignored: rows and columns list the same facilities in the same order.
QVariant CDistanceGridModel::headerData(int section, Qt::Orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0 || section >= project.GetFacilityCount())
        return {};
    return Q(project.facilities[static_cast<size_t>(section)]->label);
}

Qt::ItemFlags CDistanceGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.row() == index.column() ? flags : flags | Qt::ItemIsEditable;
}

bool CDistanceGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() == index.column())
        return false;
    double number = 0;
    if (!ReadCell(value.toString(), number) || number < 0) {
        project.Host().DisplayErrorMessage("Please enter a nonnegative distance");
        return false;
    }
    // The comparison is made on two-decimal text. A matrix entry of 12.3456 shows as 12.35; typing
    // 12.35 or 12.351 formats to the same text, so nothing is marked and the entry keeps its full
    // precision.
    const QString text = DistanceText(number);
    // Ending an edit without a change must not put the rounded text over the matrix entry.
    if (text == CellText(index.row(), index.column()))
        return true;
    modified[{index.row(), index.column()}] = text;
    emit dataChanged(index, index);
    return true;
}

// Does no range check and marks the cell even when the text stays the same; EditFocusedCell passes
// a distance CEditDistance has accepted. The text is what Ok later parses, so 7.128 is kept as
// 7.13.
void CDistanceGridModel::SetCell(int i, int j, double value) {
    if (i == j)
        return;
    modified[{i, j}] = DistanceText(value);
    const QModelIndex cell = this->index(i, j);
    emit dataChanged(cell, cell);
}

QString CDistanceGridModel::WidestCellText() const {
    const int n = project.GetFacilityCount();
    double largest = 0;
    // With two fixed decimals the largest distance also has the longest text: 950 gives 6
    // characters, 1200 gives 7. Edited values are not in the matrix, so the loop over modified
    // compares their texts separately.
    for (int i = 0; i < n; ++i) {
        const double* row = project.distances[i];
        for (int j = 0; j < n; ++j)
            if (i != j)
                largest = std::max(largest, row[j]);
    }
    QString widest = n > 1 ? DistanceText(largest) : QString();
    for (const auto& [cell, text] : modified)
        if (text.size() > widest.size())
            widest = text;
    return widest;
}

// ---------------------------------------------------------------- the dialog

CDistanceGrid::CDistanceGrid(CRovanDoc& project, QWidget* parent)
    : QDialog(parent), project(project) {
    setWindowTitle(QStringLiteral("Select a Distance to Edit"));
    CWaitCursor busy(project.Host());
    model = new CDistanceGridModel(project, this);
    grid = CreateGridView(this, model);
    // A double click opens the edit-distance dialog; typing edits the cell in place.
    grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SetEqualColumnWidths(*grid, model->WidestCellText());
    connect(grid, &QTableView::doubleClicked, this, [this] { EditFocusedCell(); });
    // Starts on row 0, column 1, since cell (0, 0) lies on the diagonal and cannot be edited; a
    // single facility has no other cell.
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, model->columnCount() > 1 ? 1 : 0));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* edit = buttons->addButton(QStringLiteral("&Edit"), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    ok->setDefault(false);
    ok->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(edit, &QPushButton::clicked, this, &CDistanceGrid::EditFocusedCell);
    connect(copy, &QPushButton::clicked, this, &CDistanceGrid::CopyGrid);
    connect(help, &QPushButton::clicked, this, [this] { ShowDialogHelp(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    resize(720, 520);
}

void CDistanceGrid::EditFocusedCell() {
    const QModelIndex current = grid->currentIndex();
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    // The current cell and the selection can differ in a table view, so the edit goes ahead only
    // when nothing is selected or the one selected cell is the current one.
    const bool single =
        current.isValid() &&
        (selected.isEmpty() || (selected.size() == 1 && selected.front() == current));
    if (!single) {
        project.Host().DisplayErrorMessage("Select a single distance cell to edit");
        return;
    }
    const int i = current.row();
    const int j = current.column();
    if (i == j)
        return;
    double d = 0;
    // Starts from the text shown, so an earlier edit not yet stored is carried on; the matrix
    // entry serves only if that text does not parse.
    if (!ReadCell(model->CellText(i, j), d))
        d = project.distances[i][j];
    CEditDistance dialog(project, i, j, d, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    model->SetCell(i, j, dialog.NewDistance());
    model->SetCell(j, i, dialog.NewDistance());
    SetEqualColumnWidths(*grid, model->WidestCellText());
}

void CDistanceGrid::CopyGrid() {
    CopyGridToClipboard(*model);
}

void CDistanceGrid::accept() {
    if (model->ModifiedCells().empty() || model->rowCount() < 1) {
        reject();
        return;
    }
    CWaitCursor busy(project.Host());
    // Entries are gathered first and stored after the loop, so a cell refused halfway leaves the
    // project untouched and the dialog open.
    std::vector<CRovanDoc::SDistanceEntry> entries;
    for (const auto& [cell, text] : model->ModifiedCells()) {
        const auto [i, j] = cell;
        if (i == j)
            continue;
        double value = 0;
        if (!ReadCell(text, value) || value < 0) {
            const QModelIndex index = model->index(i, j);
            grid->setCurrentIndex(index);
            grid->scrollTo(index);
            grid->setFocus();
            project.Host().DisplayErrorMessage("Only nonnegative distances are allowed");
            return;
        }
        // Compared as numbers: a cell changed from 10 to 12 and back to 10 is still in the map,
        // but its 10.00 equals the matrix entry and is dropped. If that leaves no entries, the
        // dialog ends with Cancel.
        if (value != project.distances[i][j])
            entries.push_back({i, j, value});
    }
    if (entries.empty()) {
        reject();
        return;
    }
    project.StoreGridDistances(entries);
    QDialog::accept();
}
