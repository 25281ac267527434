/*
 * Shows one facility's values in a form and, on OK, checks them and stores them or deletes the
 * facility. The constructor fills the fields; a geocoded address merely overwrites the coordinate
 * fields through ShowPacked, so it is checked on OK just like typed input. accept runs
 * ReadAndStore, which reads name and label, then both axes through ReadPacked and ValidateNumber,
 * and stores once everything has passed. A refusal on the way leaves the facility unstored and the
 * dialog open.
 */
#include "ui/GeoCodeEditNode.h"

#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/PRGB.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Shape.h"
#include "ui/FacilityDialogs.h"
#include "ui/GeoCodeAddressBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
// Indexed by the mode value, so the order has to follow EFacilityDialogMode. The constructor looks
// a word up for modes 1 and 2 only.
const char* const kModeWords[] = {"Add", "Edit", "Delete"};
}

CGeoCodeEditNode::CGeoCodeEditNode(CRovanDoc& project, CNode& facility, int mode, QWidget* parent)
    : QDialog(parent), project(project), facility(facility), mode(mode),
      geographic(IsGeographicProjection(project.GetMapProjectionType())) {
    setWindowTitle(mode == 0                 ? QStringLiteral("Add New Facility")
                   : mode == 1 || mode == 2 ? QStringLiteral("%1 Node").arg(QString::fromUtf8(kModeWords[mode]))
                                            : QString());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name = new QLineEdit(QString::fromStdString(ShownFacilityName(project, facility, mode)), this);
    name->setObjectName(QStringLiteral("name"));
    name->setMaxLength(63);
    label = new QLineEdit(QString::fromStdString(facility.label), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMaxLength(9);
    form->addRow(QStringLiteral("Name:"), name);
    form->addRow(QStringLiteral("Label:"), label);
    layout->addLayout(form);
    address = new CGeoCodeAddressBox(project.Host(), geographic, this);
    layout->addWidget(address);
    connect(address, &CGeoCodeAddressBox::Located, this, [this](int longitude, int latitude) {
        ShowPacked(0, longitude);
        ShowPacked(1, latitude);
    });

    auto* coordinates = new QFormLayout;
    const char* axes[] = {"Longitude or X Coordinate:", "Latitude or Y Coordinate:"};
    // Axis 0 is longitude or X and axis 1 latitude or Y, in the field arrays here as well as in
    // ShowPacked, ReadPacked and ReadAndStore.
    for (int axis = 0; axis < 2; ++axis) {
        auto* row = new QHBoxLayout;
        degrees[axis] = new QLineEdit(this);
        degrees[axis]->setObjectName(axis == 0 ? QStringLiteral("longitudeDegrees") : QStringLiteral("latitudeDegrees"));
        // Ten digits are enough for a 32-bit planar value. The pattern also lets "-" and "-0"
        // through; the range is tested in ReadPacked.
        degrees[axis]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), this));
        minutes[axis] = new QSpinBox(this);
        seconds[axis] = new QSpinBox(this);
        for (QSpinBox* box : {minutes[axis], seconds[axis]}) {
            box->setRange(0, 59);
            box->setEnabled(geographic);
        }
        row->addWidget(degrees[axis], 2);
        row->addWidget(minutes[axis], 1);
        row->addWidget(seconds[axis], 1);
        coordinates->addRow(QString::fromUtf8(axes[axis]), row);
        // Writes into the three fields of this axis, so it has to come after they are created and
        // after the spin boxes have their range.
        ShowPacked(axis, axis == 0 ? facility.location.GetLongitude() : facility.location.GetLatitude());
    }
    // The shapes are added in number order, so the list index is the shape number and ReadAndStore
    // can store it directly.
    symbol = new QComboBox(this);
    for (int shape = 0; shape < 5; ++shape)
        symbol->addItem(QString::fromUtf8(GetShapeName(shape)));
    symbol->setCurrentIndex(facility.shape);
    coordinates->addRow(QStringLiteral("Display Symbol:"), symbol);
    size = new QSpinBox(this);
    // The range goes first: a spin box clamps setValue to the range in force, which is 0 to 99 by
    // default.
    size->setRange(static_cast<int>(kMinSymbolSize), static_cast<int>(kMaxSymbolSize));
    size->setValue(facility.symbolSize);
    coordinates->addRow(QStringLiteral("Display Size:"), size);
    colour = new QComboBox(this);
    for (int index = 0; index < kPaletteSize; ++index)
        colour->addItem(QString::fromUtf8(GetPaletteColorName(index)));
    // A colour that is no palette entry leaves the list without a selection, and ReadAndStore then
    // insists on a choice.
    colour->setCurrentIndex(facility.color.IsPaletteIndex() ? facility.color.GetPaletteIndex() : -1);
    coordinates->addRow(QStringLiteral("Display Color:"), colour);
    layout->addLayout(coordinates);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGeoCodeEditNode::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowFacilityHelp(this); });
    if (mode == kFacilityDelete) {
        // Nothing but the deletion happens on OK: the values are shown, not edited.
        for (QWidget* field : std::initializer_list<QWidget*>{name, label, address, degrees[0], degrees[1], minutes[0],
                                                              minutes[1], seconds[0], seconds[1], symbol, size, colour})
            field->setEnabled(false);
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    }
}

// A planar value goes whole into the degree field, leaving the disabled minute and second boxes
// alone.
void CGeoCodeEditNode::ShowPacked(int axis, int32_t packed) {
    if (!geographic) {
        degrees[axis]->setText(QString::number(packed));
        return;
    }
    const SDegMinSec parts = SplitDegMinSec(packed);
    // The number 0 prints without a sign, so -3015 needs the prefix to appear as "-0", 30, 15.
    // From one degree on, the degrees carry their own minus.
    degrees[axis]->setText((parts.negative && parts.degrees == 0 ? QStringLiteral("-") : QString()) +
                           QString::number(parts.degrees));
    minutes[axis]->setValue(parts.minutes);
    seconds[axis]->setValue(parts.seconds);
}

// Writes packed on success only; each failure has shown its message before false is returned.
bool CGeoCodeEditNode::ReadPacked(int axis, int32_t& packed) {
    const QString text = degrees[axis]->text().trimmed();
    bool ok = false;
    // Parsing in 64 bits lets an entry such as 9999999999 convert and then fail the range test
    // instead of wrapping. An empty field or a lone "-" clears ok.
    const long long value = text.toLongLong(&ok);
    if (!geographic) {
        if (!ok || value < INT32_MIN || value > INT32_MAX) {
            QMessageBox::warning(this, QStringLiteral("Rovan"), QStringLiteral("Please enter an integer."));
            return false;
        }
        packed = static_cast<int32_t>(value);
        return true;
    }
    // Only the degree field is held against this limit; the complete packed value is checked later
    // by ValidateNumber.
    const int limit = axis == 0 ? 180 : 90;
    if (!ok || value < -limit || value > limit) {
        QMessageBox::warning(this, QStringLiteral("Rovan"),
                             QStringLiteral("Please enter an integer between %1 and %2.").arg(-limit).arg(limit));
        degrees[axis]->setFocus();
        degrees[axis]->selectAll();
        return false;
    }
    // The sign is taken from the text because "-0" converts to 0. It is applied to the finished
    // magnitude, so minutes and seconds count away from zero: -73, 30, 15 gives (73 * 100 + 30) *
    // 100 + 15 = 733015, then -733015.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const long magnitude = (std::labs(static_cast<long>(value)) * 100 + minutes[axis]->value()) * 100 + seconds[axis]->value();
    packed = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

void CGeoCodeEditNode::accept() {
    try {
        if (ReadAndStore())
            QDialog::accept();
    } catch (const CUserException&) {
        // The refusal has been shown; the dialog stays open.
    }
}

bool CGeoCodeEditNode::ReadAndStore() {
    if (mode == kFacilityDelete) {
        // The facility reference must not be used after this call.
        project.DeleteFacility(&facility);
        return true;
    }
    const bool adding = mode == kFacilityAdd;
    SFacilityValues values;
    if (!ReadFacilityNameAndLabel(project, facility, adding, name, label, values))
        return false;
    int32_t packed[2] = {0, 0};
    const int32_t current[2] = {facility.location.GetLongitude(), facility.location.GetLatitude()};
    // Starting from the current location lets an axis that skips validation below keep the
    // facility's own value.
    long checked[2] = {current[0], current[1]};
    for (int axis = 0; axis < 2; ++axis) {
        if (!ReadPacked(axis, packed[axis]))
            return false;
        // An unchanged axis of an existing facility is not validated again, so editing just the
        // name or colour does not depend on this check.
        if ((adding || packed[axis] != current[axis]) &&
            !facility.ValidateNumber(project, axis == 0 ? kValidateX : kValidateY, std::to_string(packed[axis]),
                                     checked[axis], nullptr)) {
            degrees[axis]->setFocus();
            degrees[axis]->selectAll();
            return false;
        }
    }
    if (symbol->currentIndex() < 0 || colour->currentIndex() < 0) {
        QApplication::beep();
        (symbol->currentIndex() < 0 ? static_cast<QWidget*>(symbol) : colour)->setFocus();
        return false;
    }
    values.location = CLonLatPoint(static_cast<int32_t>(checked[0]), static_cast<int32_t>(checked[1]));
    values.color = CPRGB::FromPaletteIndex(colour->currentIndex());
    values.shape = symbol->currentIndex();
    values.symbolSize = size->value();
    const bool differs = values.name != facility.name || values.label != facility.label ||
                         checked[0] != current[0] || checked[1] != current[1] || values.color != facility.color ||
                         values.shape != facility.shape || values.symbolSize != facility.symbolSize;
    // An edit without changes closes the dialog as if cancelled. Returning false then keeps accept
    // from closing it a second time as accepted. A new facility is stored even if nothing differs
    // from its initial values.
    if (!differs && !adding) {
        reject();
        return false;
    }
    StoreFacilityValues(project, facility, adding, values);
    return true;
}
