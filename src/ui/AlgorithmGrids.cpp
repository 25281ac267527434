/*
 * Computes a table from the project once, when a dialog is constructed, and shows it in a
 * read-only grid. Each constructor has its helper build a CGridModel and find the widest cell
 * text, then passes both to SetGrid, which makes the view, buttons and layout. SetGrid must run
 * before the model is used, since copying dereferences a pointer that is null until then.
 */
#include "ui/AlgorithmGrids.h"

#include "construct/Savings.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "insert/InsertionPenalties.h"
#include "model/RovanDoc.h"
#include "ui/DistanceDialogs.h"
#include "ui/GridTable.h"
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList Labels(const std::vector<std::string>& labels) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(labels.size()));
    for (const std::string& label : labels)
        list << Q(label);
    return list;
}

// The model of the savings grid. It holds the table the model computed: (n−1)² doubles,
// formatted only when a cell is drawn or copied.
CGridModel* SavingsModel(const CRovanDoc& project, QString& widest) {
    // Held by shared_ptr because the cell function below captures it: the table must outlive this
    // call for as long as the model can ask for cells.
    auto table = std::make_shared<SSavingsTable>(ComputeSavingsTable(project, project.savingsBase));
    const QStringList labels = Labels(table->labels);
    const int m = static_cast<int>(table->labels.size());
    double largest = 0, lowest = 0;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c)
            if (r != c) {
                // The diagonal is left out, as its cells are shown blank. Both extremes start at
                // 0, so lowest stays 0 unless some saving is negative.
                largest = std::max(largest, table->values[r][c]);
                lowest = std::min(lowest, table->values[r][c]);
            }
    // With two fixed decimals the longest text belongs to one of the extremes, so no other cell
    // needs formatting. The sign counts: -12.50 has six characters and is wider than 99.00 with
    // five.
    const QString high = Q(Format("%.2lf", largest)), low = Q(Format("%.2lf", lowest));
    widest = m > 1 ? (high.size() >= low.size() ? high : low) : QString();
    return new CGridModel(labels, labels, [table](int r, int c) {
        return r == c ? QString() : Q(Format("%.2lf", table->values[r][c]));
    });
}

// Unlike the savings, all cells are kept as finished text. The first text row gives the column
// headers and the first text of each further row its row header, so each row must hold at least
// one text for takeFirst.
CGridModel* PenaltiesModel(const CRovanDoc& project, QString& widest) {
    const std::vector<std::vector<std::string>> texts =
        FormatInsertionPenaltyGrid(ComputeInsertionPenalties(project));
    QStringList columns, rows;
    auto cells = std::make_shared<std::vector<QStringList>>();
    for (size_t r = 0; r < texts.size(); ++r) {
        QStringList line = Labels(texts[r]);
        const QString header = line.takeFirst();
        if (r == 0) {
            columns = line;
            continue;
        }
        rows << header;
        // Only cells are measured here; the headers have already been taken off and do not affect
        // the width.
        for (const QString& text : line)
            if (text.size() > widest.size())
                widest = text;
        cells->push_back(line);
    }
    // value(c) gives an empty string for a column beyond the end of a shorter row, where plain
    // indexing would be out of range.
    return new CGridModel(
        rows, columns, [cells](int r, int c) { return (*cells)[static_cast<size_t>(r)].value(c); });
}
} // namespace

CGridDialog::CGridDialog(QWidget* parent) : QDialog(parent) {}

void CGridDialog::SetGrid(CGridModel* gridModel, const QString& widestCell) {
    model = gridModel;
    // The dialog becomes the model's parent and deletes it when it is destroyed, so callers hand
    // over a model made with new and do not delete it.
    model->setParent(this);
    grid = CreateGridView(this, model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetEqualColumnWidths(*grid, widestCell);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The action and help roles do not accept the dialog, so it stays open after Copy or Help; OK
    // closes it.
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(copy, &QPushButton::clicked, this, &CGridDialog::CopyGrid);
    connect(help, &QPushButton::clicked, this, [this] { ShowDialogHelp(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    resize(720, 500);
}

void CGridDialog::CopyGrid() const {
    CopyGridToClipboard(*model);
}

CDisplaySavings::CDisplaySavings(const CRovanDoc& project, QWidget* parent) : CGridDialog(parent) {
    const int n = project.GetFacilityCount();
    // With 5 facilities the bases 0 to 4 pass and 5 throws. An empty project skips the test,
    // whatever its base, and gets a title without a label. The check must precede the indexing
    // below.
    if (n > 0 && (project.savingsBase < 0 || project.savingsBase >= n))
        throw CInvalidArgException("savings base facility outside the project");
    const std::string base =
        n > 0 ? project.facilities[static_cast<size_t>(project.savingsBase)]->label : "";
    setWindowTitle(Q(Format("Display Savings for Base Facility %s", base.c_str())));
    CWaitCursor busy(project.Host());
    QString widest;
    CGridModel* made = SavingsModel(project, widest);
    SetGrid(made, widest);
}

CDisplayInsertionPenalties::CDisplayInsertionPenalties(const CRovanDoc& project, QWidget* parent)
    : CGridDialog(parent) {
    setWindowTitle(QStringLiteral("Display Insertion Penalties"));
    // Lives until the constructor ends, so the wait cursor covers both the computation and the
    // building of the grid.
    CWaitCursor busy(project.Host());
    QString widest;
    CGridModel* made = PenaltiesModel(project, widest);
    SetGrid(made, widest);
}
