/*
 * Runs small modal dialogs that edit one parameter, ask for random facilities or show project
 * details. The long and double editors each build a bounded box, hand it to a shared dialog
 * routine and pass the value to the parameter's Set only after OK. The seed and report-level
 * editors use Qt's ready-made input dialogs instead. Cancel returns false before a value is stored
 * or an output argument is written.
 */
#include "ui/ParameterDialogs.h"

#include "framework/Format.h"
#include "model/NotesText.h"
#include "model/RovanDoc.h"
#include "ui/FacilityDialogs.h"
#include "ui/WindowSize.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Two decimals for large ranges (seconds), six for the small ones (tolerances).
int DecimalsFor(const CDoubleParameter& parameter) {
    // The upper bound alone decides, and 10 itself counts as small: bounds of 1.0 and 10.0 give
    // six decimals, 3600.0 gives two.
    return parameter.GetUpperBound() <= 10.0 ? 6 : 2;
}
} // namespace

namespace {
// A parameter editor: the value in a box bounded by the parameter's range, OK, Cancel and
// Default, which puts the parameter's reset value into the box. The caller owns the dialog
// and made the box its child, so the box outlives the dialog's loop and can still be read.
bool RunParameterDialog(QDialog& dialog, const std::string& name, const QString& range,
                        QAbstractSpinBox* box, const std::function<void()>& setDefault) {
    dialog.setWindowTitle(Q(name));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                             QDialogButtonBox::RestoreDefaults,
                                         &dialog);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText(QStringLiteral("&Default"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // This button has the reset role, so it triggers neither accepted nor rejected: the dialog
    // stays open, and the default reaches the parameter only if OK follows.
    QObject::connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked,
                     &dialog, setDefault);
    auto* form = new QFormLayout;
    form->addRow(Q(name) + QStringLiteral(" ") + range + QStringLiteral(":"), box);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With the old value selected, typing replaces it at once.
    box->setFocus();
    box->selectAll();
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

bool EditLongParameter(QWidget* parent, CLongParameter& parameter) {
    QDialog dialog(parent);
    auto* box = new QSpinBox(&dialog);
    // The range must come before the value: a new QSpinBox runs from 0 to 99, so a value of 500
    // set first would be cut to 99.
    box->setRange(static_cast<int>(parameter.GetLowerBound()),
                  static_cast<int>(parameter.GetUpperBound()));
    box->setValue(static_cast<int>(parameter.Get()));
    const QString range =
        Q(Format("(%ld to %ld)", parameter.GetLowerBound(), parameter.GetUpperBound()));
    const long reset = parameter.GetResetValue();
    if (!RunParameterDialog(dialog, parameter.GetName(), range, box,
                            [box, reset] { box->setValue(static_cast<int>(reset)); }))
        return false;
    // The dialog has closed, but the box still belongs to the local QDialog and can be read. After
    // OK the answer is whatever Set returns.
    return parameter.Set(box->value());
}

bool EditDoubleParameter(QWidget* parent, CDoubleParameter& parameter) {
    const int decimals = DecimalsFor(parameter);
    QDialog dialog(parent);
    auto* box = new QDoubleSpinBox(&dialog);
    // Decimals come first because the box rounds its bounds and value to them: at the default of
    // two, a tolerance of 0.000001 would become 0.00.
    box->setDecimals(decimals);
    box->setRange(parameter.GetLowerBound(), parameter.GetUpperBound());
    box->setValue(parameter.Get());
    const QString range = Q(Format("(%.*lf to %.*lf)", decimals, parameter.GetLowerBound(),
                                   decimals, parameter.GetUpperBound()));
    const double reset = parameter.GetResetValue();
    if (!RunParameterDialog(dialog, parameter.GetName(), range, box,
                            [box, reset] { box->setValue(reset); }))
        return false;
    return parameter.Set(box->value());
}

bool EditSeed(QWidget* parent, CSeed& seed) {
    bool ok = false;
    const int value = QInputDialog::getInt(
        parent, QStringLiteral("Seed"),
        Q(Format("Seed of the random numbers (0 to %u):", CSeed::kMaximum)),
        static_cast<int>(seed.Get()), 0, static_cast<int>(CSeed::kMaximum), 1, &ok);
    // On Cancel ok is false and Set is not called, so the seed stays as it was.
    return ok && seed.Set(value);
}

bool EditReportLevel(QWidget* parent, CReportLevel& level) {
    QStringList names;
    // The entries follow the level order, which lets the code below turn a level into a row by
    // subtracting 1 and a row into a level by adding 1.
    for (int l = CReportLevel::kDatabase; l <= CReportLevel::kDebug; ++l)
        names << Q(Format("%d %s", l, CReportLevel::GetLevelName(l)));
    bool ok = false;
    // The list is not editable (the false argument), so the returned text is one of the names and
    // indexOf finds it.
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Report Level"),
                                                 QStringLiteral("Report level (1 to 5):"), names,
                                                 level.Get() - 1, false, &ok);
    if (!ok)
        return false;
    // Level 3 opens with row 2 selected; picking row 4 stores level 5.
    return level.Set(names.indexOf(chosen) + 1);
}

bool AskRandomFacilities(QWidget* parent, const CRovanDoc& project, long& count, long& seed) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Add Randomly Located Facilities"));
    dialog.setObjectName(QStringLiteral("AddRandomNodes"));
    auto* countBox = new QSpinBox(&dialog);
    // The box cannot ask for more facilities than still fit: with room for 4 it runs from 0 to 4
    // and starts at 4, with room for 200 it starts at 10. A full project leaves only 0.
    const int room = kMaxFacilities - project.GetFacilityCount();
    countBox->setRange(0, room);
    countBox->setValue(std::min(room, 10));
    auto* seedBox = new QSpinBox(&dialog);
    seedBox->setRange(0, static_cast<int>(CSeed::kMaximum));
    seedBox->setValue(static_cast<int>(project.GetSeed()));
    auto* form = new QFormLayout;
    countBox->setObjectName(QStringLiteral("count"));
    seedBox->setObjectName(QStringLiteral("seed"));
    form->addRow(QStringLiteral("Number of Facilities:"), countBox);
    form->addRow(QStringLiteral("Seed:"), seedBox);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Help has a signal of its own, so it opens over this dialog without closing it, and the
    // numbers typed so far stay.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog] { ShowFacilityHelp(&dialog); });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    KeepCaptionWhole(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK; on Cancel the caller's count and seed keep their old values.
    count = countBox->value();
    seed = seedBox->value();
    return true;
}

void ShowPropertiesDialog(QWidget* parent, const CRovanDoc& project) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Project Properties"));
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    QString all;
    // The text is built once before the dialog opens, so it is a snapshot of the project at that
    // moment.
    for (const std::string& line : BuildNotesLines(project, ENotesTarget::kCopy))
        all += Q(line) + QLatin1Char('\n');
    all +=
        Q(Format("Number of tours = %d\nNumber of recorded runs = %d\nModified = %s\n",
                 static_cast<int>(project.tours.size()), static_cast<int>(project.algoStats.size()),
                 project.IsModified() ? "yes" : "no"));
    text->setPlainText(all);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // A Close button has the reject role, so rejected is the signal that must end the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(480, 560);
    dialog.exec();
}
