// The two display dialogs of the Algorithms menu, each a read-only grid with Copy:
// CDisplaySavings, the savings of every ordered pair of facilities with respect to the
// savings base (row = from, column = to, each pair in its own cell), and
// CDisplayInsertionPenalties, what each free facility would cost on each link of the
// current tour. Neither changes the project.
#pragma once

#include <QDialog>

class CGridModel;
class CRovanDoc;
class QTableView;

class CGridDialog : public QDialog {
    Q_OBJECT
public:
    QTableView* Grid() const { return grid; }
    CGridModel& Model() const { return *model; }
    void CopyGrid() const;

protected:
    explicit CGridDialog(QWidget* parent);
    // Takes the model and shows it; widestCell is the longest text of its cells.
    void SetGrid(CGridModel* gridModel, const QString& widestCell);

private:
    CGridModel* model = nullptr;
    QTableView* grid = nullptr;
};

// "Display Savings for Base Facility %s"; a base outside the facilities is an
// invalid-argument error.
class CDisplaySavings : public CGridDialog {
    Q_OBJECT
public:
    explicit CDisplaySavings(const CRovanDoc& project, QWidget* parent = nullptr);
};

// "Display Insertion Penalties": one row per free facility, one column per tour link and the
// row's minimum under "min".
class CDisplayInsertionPenalties : public CGridDialog {
    Q_OBJECT
public:
    explicit CDisplayInsertionPenalties(const CRovanDoc& project, QWidget* parent = nullptr);
};
