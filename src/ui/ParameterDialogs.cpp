#include "ui/ParameterDialogs.h"

#include "framework/Format.h"
#include "model/NotesText.h"
#include "model/RovanDoc.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Decimals enough to show the smaller of the value and its lower bound exactly.
int DecimalsFor(const CDoubleParameter& parameter) {
    return parameter.GetUpperBound() <= 10.0 ? 6 : 2;
}
} // namespace

bool EditLongParameter(QWidget* parent, CLongParameter& parameter) {
    bool ok = false;
    const QString label = Q(Format("%s (%ld to %ld):", parameter.GetName().c_str(),
                                   parameter.GetLowerBound(), parameter.GetUpperBound()));
    const int value = QInputDialog::getInt(parent, Q(parameter.GetName()), label,
                                           static_cast<int>(parameter.Get()),
                                           static_cast<int>(parameter.GetLowerBound()),
                                           static_cast<int>(parameter.GetUpperBound()), 1, &ok);
    return ok && parameter.Set(value);
}

bool EditDoubleParameter(QWidget* parent, CDoubleParameter& parameter) {
    bool ok = false;
    const int decimals = DecimalsFor(parameter);
    const QString label = Q(Format("%s (%.*lf to %.*lf):", parameter.GetName().c_str(), decimals,
                                   parameter.GetLowerBound(), decimals, parameter.GetUpperBound()));
    const double value = QInputDialog::getDouble(parent, Q(parameter.GetName()), label,
                                                 parameter.Get(), parameter.GetLowerBound(),
                                                 parameter.GetUpperBound(), decimals, &ok);
    return ok && parameter.Set(value);
}

bool EditSeed(QWidget* parent, CSeed& seed) {
    bool ok = false;
    const int value = QInputDialog::getInt(
        parent, QStringLiteral("Seed"),
        Q(Format("Seed of the random numbers (0 to %u):", CSeed::kMaximum)),
        static_cast<int>(seed.Get()), 0, static_cast<int>(CSeed::kMaximum), 1, &ok);
    return ok && seed.Set(value);
}

bool EditReportLevel(QWidget* parent, CReportLevel& level) {
    QStringList names;
    for (int l = CReportLevel::kDatabase; l <= CReportLevel::kDebug; ++l)
        names << Q(Format("%d %s", l, CReportLevel::GetLevelName(l)));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Report Level"),
                                                 QStringLiteral("Report level (1 to 5):"), names,
                                                 level.Get() - 1, false, &ok);
    if (!ok)
        return false;
    return level.Set(names.indexOf(chosen) + 1);
}

bool AskRandomFacilities(QWidget* parent, const CRovanDoc& project, long& count, long& seed) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Add Random Facilities"));
    auto* countBox = new QSpinBox(&dialog);
    const int room = kMaxFacilities - project.GetFacilityCount();
    countBox->setRange(0, room);
    countBox->setValue(std::min(room, 10));
    auto* seedBox = new QSpinBox(&dialog);
    seedBox->setRange(0, static_cast<int>(CSeed::kMaximum));
    seedBox->setValue(static_cast<int>(project.GetSeed()));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Number of facilities:"), countBox);
    form->addRow(QStringLiteral("Seed:"), seedBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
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
    for (const std::string& line : BuildNotesLines(project, ENotesTarget::kCopy))
        all += Q(line) + QLatin1Char('\n');
    all +=
        Q(Format("Number of tours = %d\nNumber of recorded runs = %d\nModified = %s\n",
                 static_cast<int>(project.tours.size()), static_cast<int>(project.algoStats.size()),
                 project.IsModified() ? "yes" : "no"));
    text->setPlainText(all);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(480, 560);
    dialog.exec();
}
