/*
 * Draws and runs the dialogs in which a facility is added, edited, deleted or picked by label.
 * RunFacilityDialog chooses between the address dialog and CEditNode, which fills its widgets from
 * the facility, reads them back into an SFacilityValues and stores them once no entry has been
 * refused. CSelectNodeByLabel lists the project's facilities, opens a facility dialog on the
 * selected one and then refreshes or removes its row. Geographic coordinates travel as degrees,
 * minutes and seconds packed into one integer, with the sign handled apart.
 */
#include "ui/FacilityDialogs.h"

#include "ui/GeoCodeEditNode.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/RoutePlanner.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"
#include "ui/GraphViewPalette.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStylePainter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string S(const QString& text) {
    return text.toStdString();
}

// The palette entry the dialog preselects for an RGB colour.
constexpr int kPaletteForRgb = 15;
// The RGB value the dialog starts from for a palette colour.
constexpr SRgb kGreyForPalette = {127, 127, 127};
// The swatch of a colour without a palette entry.
constexpr int kNoPaletteSwatch = 34;

bool IsDarkPaletteEntry(int index) {
    return index == 0 || (index >= 8 && index <= 15);
}

void Beep() {
    QApplication::beep();
}
} // namespace

// ---------------------------------------------------------------- coordinates

SCoordinateFields SplitCoordinate(int32_t packed) {
    // The packed form is decimal digits: -735930 gives 735930 / 10000 = 73 degrees, 7359 % 100 =
    // 59 minutes and 30 seconds. The sign is kept in negative, because -3015 has 0 degrees and
    // would otherwise lose it.
    SCoordinateFields fields;
    const int64_t v = packed;
    fields.negative = v < 0;
    fields.degrees = static_cast<int>(std::llabs(v / 10000));
    fields.minutes = static_cast<int>(std::llabs(v / 100) % 100);
    fields.seconds = static_cast<int>(std::llabs(v) % 100);
    return fields;
}

// Writes the sign apart from the number, so -3015 shows as "-0" and not as "0", which would read
// back as a point on the other side of zero.
std::string DegreeFieldText(const SCoordinateFields& fields) {
    return Format("%s%d", fields.negative ? "-" : "", fields.degrees);
}

// Takes an optional sign and one to six digits, so atoi cannot overflow an int. "-0" gives
// negative true with degrees 0, while "--5" and "- 5" are refused at the second character.
// negative and degrees are written only on success, so a refusal leaves the caller's values alone.
bool ReadDegreeField(const std::string& text, bool& negative, int& degrees) {
    std::string digits = TrimBlanks(text);
    bool minus = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        minus = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.empty() || digits.size() > 6)
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    negative = minus;
    degrees = std::atoi(digits.c_str());
    return true;
}

// Minutes and seconds need two digits each: 5, 3 and 7 must give "50307", since "537" would split
// into 0 degrees, 5 minutes and 37 seconds.
std::string PackedCoordinateText(const SCoordinateFields& fields) {
    return Format("%s%d%02d%02d", fields.negative ? "-" : "", fields.degrees, fields.minutes,
                  fields.seconds);
}

// ---------------------------------------------------------------- palette list

void DrawPaletteEntry(QPainter& painter, const QRect& rect, int index) {
    painter.save();
    painter.fillRect(rect, ToQColor(CPRGB::FromPaletteIndex(index)));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(IsDarkPaletteEntry(index) ? Qt::white : Qt::black);
    const QFontMetrics metrics(painter.font());
    painter.drawText(rect.topLeft() + QPoint(2, 2 + metrics.ascent()),
                     QString::fromLatin1(GetPaletteColorName(index)));
    painter.restore();
}

void CPaletteColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QRect rect = option.rect.adjusted(1, 1, -1, -1);
    DrawPaletteEntry(*painter, rect, index.row());
    painter->save();
    // The base class's paint is not called, so the selection and focus marks have to be drawn
    // here.
    if ((option.state & QStyle::State_Selected) != 0) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    if ((option.state & QStyle::State_HasFocus) != 0) {
        QPen dotted(Qt::gray, 1, Qt::DotLine);
        painter->setPen(dotted);
        painter->drawRect(option.rect.adjusted(2, 2, -3, -3));
    }
    painter->restore();
}

QSize CPaletteColorDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& /*index*/) const {
    const QFontMetrics metrics(option.font);
    return {metrics.horizontalAdvance(QStringLiteral("LightMagenta")) + 12, metrics.height() + 6};
}

CPaletteComboBox::CPaletteComboBox(QWidget* parent) : QComboBox(parent) {
    // An item's position is its palette index. The delegate, paintEvent, FillFields and
    // ReadAndStore rely on that, so the items must not be sorted or added out of order.
    for (int i = 0; i < kPaletteSize; ++i)
        addItem(QString::fromLatin1(GetPaletteColorName(i)));
    setItemDelegate(new CPaletteColorDelegate(this));
    setMaxVisibleItems(12);
}

// Paints the closed box. The style is asked for the frame and arrow but not for the label, and the
// current entry is painted into the edit field as in the open list. With no current item (index
// -1) the field stays empty.
void CPaletteComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        DrawPaletteEntry(painter, field.adjusted(1, 1, -1, -1), currentIndex());
}

QIcon PaletteSwatch(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (index >= 0 && index < kPaletteSize && index != kNoPaletteSwatch)
        painter.fillRect(QRect(1, 1, 14, 14), ToQColor(CPRGB::FromPaletteIndex(index)));
    else {
        // No palette entry: a white square crossed out.
        painter.fillRect(QRect(1, 1, 14, 14), Qt::white);
        painter.setPen(Qt::red);
        painter.drawLine(2, 2, 13, 13);
        painter.drawLine(13, 2, 2, 13);
    }
    painter.setPen(Qt::black);
    painter.drawRect(QRect(0, 0, 15, 15));
    return QIcon(pixmap);
}

void ShowFacilityHelp(QWidget* parent) {
    QString section = HelpSectionFor(parent);
    if (section.isEmpty())
        section = QStringLiteral("editing");
    // show does not block, so the window has to outlive this call; WA_DeleteOnClose frees it when
    // the user closes it, instead of keeping it until the parent goes.
    auto* help = new CHelpWindow(parent, section);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
}

// ---------------------------------------------------------------- the facility dialog

CEditNode::CEditNode(QWidget* parent, CRovanDoc& project, CNode& facility, int mode)
    : QDialog(parent), project(project), facility(facility), mode(mode),
      geographic(IsGeographicProjection(project.GetMapProjectionType())) {
    setObjectName(QStringLiteral("EditNode"));
    if (mode == kFacilityAdd)
        setWindowTitle(QStringLiteral("Add New Facility"));
    else if (mode == kFacilityEdit || mode == kFacilityDelete)
        setWindowTitle(Q(Format("%s Node", GetEditModeName(mode))));
    else
        setWindowTitle(QString());

    auto* grid = new QGridLayout;
    auto line = [this](const char* name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    nameField = line("name");
    nameField->setMaxLength(kMaxNameLength);
    labelField = line("label");
    labelField->setMaxLength(kMaxLabelLength);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(nameField, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Label:"), this), 1, 0);
    grid->addWidget(labelField, 1, 1, 1, 3);
    const char* axisLabels[2] = {"Longitude or X Coordinate:", "Latitude or Y Coordinate:"};
    const char* axisNames[2] = {"x", "y"};
    for (int axis = 0; axis < 2; ++axis) {
        degreeFields[axis] = line(axisNames[axis]);
        minuteFields[axis] = new QSpinBox(this);
        minuteFields[axis]->setObjectName(QString::fromLatin1(axisNames[axis]) + "Minutes");
        minuteFields[axis]->setRange(0, 59);
        secondFields[axis] = new QSpinBox(this);
        secondFields[axis]->setObjectName(QString::fromLatin1(axisNames[axis]) + "Seconds");
        secondFields[axis]->setRange(0, 59);
        // Without a geographic projection the whole coordinate stands in the degree field, and the
        // minute and second boxes stay disabled.
        minuteFields[axis]->setEnabled(geographic);
        secondFields[axis]->setEnabled(geographic);
        grid->addWidget(new QLabel(QString::fromLatin1(axisLabels[axis]), this), 2 + axis, 0);
        grid->addWidget(degreeFields[axis], 2 + axis, 1);
        grid->addWidget(minuteFields[axis], 2 + axis, 2);
        grid->addWidget(secondFields[axis], 2 + axis, 3);
    }
    shapeList = new QComboBox(this);
    shapeList->setObjectName(QStringLiteral("shape"));
    for (int shape = 0; shape < kShapeCount; ++shape)
        shapeList->addItem(QString::fromLatin1(GetShapeName(shape)));
    grid->addWidget(new QLabel(QStringLiteral("Display Symbol:"), this), 4, 0);
    grid->addWidget(shapeList, 4, 1, 1, 3);
    sizeField = line("size");
    grid->addWidget(new QLabel(QStringLiteral("Display Size:"), this), 5, 0);
    grid->addWidget(sizeField, 5, 1);

    auto* colorGroup = new QGroupBox(QStringLiteral("Display Color"), this);
    rgbButton = new QRadioButton(QStringLiteral("RGB Color"), colorGroup);
    rgbButton->setObjectName(QStringLiteral("rgb"));
    paletteButton = new QRadioButton(QStringLiteral("Palette Color"), colorGroup);
    paletteButton->setObjectName(QStringLiteral("palette"));
    selectButton = new QPushButton(QStringLiteral("Select"), colorGroup);
    selectButton->setObjectName(QStringLiteral("select"));
    paletteList = new CPaletteComboBox(colorGroup);
    paletteList->setObjectName(QStringLiteral("paletteList"));
    auto* colorLayout = new QGridLayout(colorGroup);
    colorLayout->addWidget(rgbButton, 0, 0);
    colorLayout->addWidget(selectButton, 0, 1);
    colorLayout->addWidget(paletteButton, 1, 0);
    colorLayout->addWidget(paletteList, 1, 1);
    connect(selectButton, &QPushButton::clicked, this, &CEditNode::SelectRgbColor);
    // activated is sent for a user's choice only, so the setCurrentIndex in FillFields does not
    // switch an RGB facility to a palette colour.
    connect(paletteList, &QComboBox::activated, this, [this] { paletteButton->setChecked(true); });

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditNode::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditNode::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &CEditNode::ShowHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(colorGroup);
    layout->addWidget(buttons);
    // Needs the widgets above to exist and the shape and palette lists to be filled, or
    // setCurrentIndex would have nothing to select.
    FillFields();
    if (mode == kFacilityDelete) {
        // Nothing but the deletion happens on OK: the values are shown, not edited.
        for (QWidget* field : std::initializer_list<QWidget*>{
                 nameField, labelField, degreeFields[0], degreeFields[1], minuteFields[0],
                 minuteFields[1], secondFields[0], secondFields[1], shapeList, sizeField,
                 colorGroup})
            field->setEnabled(false);
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    } else {
        nameField->setFocus();
        nameField->selectAll();
    }
}

std::string ShownFacilityName(const CRovanDoc& project, const CNode& facility, int mode) {
    if (mode != kFacilityAdd || !facility.name.empty())
        return facility.name;
    // A name to accept with the mouse: "N" and the number the label will get.
    long number = project.GetFacilityCount() + 1;
    // With 5 facilities the search starts at 6; if 6 is taken and 7 is free, the name is "N7".
    while (project.FindFacility(std::to_string(number)) != nullptr)
        ++number;
    return Format("N%ld", number);
}

void CEditNode::FillFields() {
    nameField->setText(Q(ShownFacilityName(project, facility, mode)));
    labelField->setText(Q(facility.label));
    const int32_t values[2] = {facility.location.x, facility.location.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (geographic) {
            const SCoordinateFields fields = SplitCoordinate(values[axis]);
            degreeFields[axis]->setText(Q(DegreeFieldText(fields)));
            minuteFields[axis]->setValue(fields.minutes);
            secondFields[axis]->setValue(fields.seconds);
        } else {
            degreeFields[axis]->setText(QString::number(values[axis]));
        }
        // Read back from the widgets, not taken from the split value, because the spin boxes clamp
        // to 0..59. A stored 107599 splits into 75 minutes and 99 seconds but shows 59 and 59;
        // comparing with the shown numbers still finds it untouched.
        shownDegrees[axis] = degreeFields[axis]->text();
        shownMinutes[axis] = minuteFields[axis]->value();
        shownSeconds[axis] = secondFields[axis]->value();
    }
    shapeList->setCurrentIndex(facility.shape >= 0 && facility.shape < kShapeCount ? facility.shape
                                                                                   : -1);
    sizeField->setText(QString::number(facility.symbolSize));
    const bool rgb = !facility.color.IsPaletteIndex();
    rgbButton->setChecked(rgb);
    paletteButton->setChecked(!rgb);
    const int index = facility.color.GetPaletteIndex();
    // Both colour choices get a value whichever button is checked, so that switching buttons
    // leaves something to store.
    paletteList->setCurrentIndex(rgb || index >= kPaletteSize ? kPaletteForRgb : index);
    rgbValue = rgb ? facility.color.GetRgb() : kGreyForPalette;
}

void CEditNode::SelectRgbColor() {
    const QColor chosen =
        QColorDialog::getColor(QColor(rgbValue.red, rgbValue.green, rgbValue.blue), this);
    if (!chosen.isValid())
        return;
    rgbValue = {static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                static_cast<uint8_t>(chosen.blue())};
    // A chosen colour also checks its button, since ReadAndStore looks at rgbButton to decide
    // which of the two colours counts.
    rgbButton->setChecked(true);
}

void CEditNode::ShowHelp() {
    ShowFacilityHelp(this);
}

bool CEditNode::CheckRange(QLineEdit* field, int low, int high, int& value) {
    long read = 0;
    if (ParseLong(TrimBlanks(S(field->text())), read) && read >= low && read <= high) {
        value = static_cast<int>(read);
        return true;
    }
    project.Host().DisplayErrorMessage(Format("Enter a whole number from %d to %d.", low, high));
    field->setFocus();
    field->selectAll();
    return false;
}

// Turns one axis back into a number. A plain coordinate is taken as trimmed text; an edited
// geographic one is packed into text first, so both go through the same validation. On false the
// refused field has the focus with its text selected, and value must not be used.
bool CEditNode::ReadCoordinate(int axis, long& value, bool& changed) {
    QLineEdit* field = degreeFields[axis];
    const int32_t current = axis == 0 ? facility.location.x : facility.location.y;
    std::string text;
    if (!geographic) {
        text = TrimBlanks(S(field->text()));
        changed = text != std::to_string(current);
    } else if (field->text() == shownDegrees[axis] &&
               minuteFields[axis]->value() == shownMinutes[axis] &&
               secondFields[axis]->value() == shownSeconds[axis]) {
        // Untouched: the facility's own value, sign and all.
        text = std::to_string(current);
        changed = false;
    } else {
        SCoordinateFields fields;
        if (!ReadDegreeField(S(field->text()), fields.negative, fields.degrees)) {
            project.Host().DisplayErrorMessage("Enter the degrees as a whole number; write -0 "
                                               "for a point less than one degree west or south.");
            field->setFocus();
            field->selectAll();
            return false;
        }
        fields.minutes = minuteFields[axis]->value();
        fields.seconds = secondFields[axis]->value();
        text = PackedCoordinateText(fields);
        long packed = 0;
        // An edit that packs to the same number is no change: "073" typed over "73" gives 73
        // again. Text that ParseLong cannot read counts as changed, so that ValidateNumber gets to
        // judge it.
        changed = !ParseLong(text, packed) || packed != current;
    }
    value = current;
    // An unchanged coordinate skips validation, so the other fields of an existing facility can be
    // edited whatever its stored location. A new facility has both coordinates validated even if
    // they were left as shown.
    if (!changed && mode != kFacilityAdd)
        return true;
    if (!facility.ValidateNumber(project, axis == 0 ? kValidateX : kValidateY, text, value,
                                 nullptr)) {
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

bool ReadFacilityNameAndLabel(CRovanDoc& project, CNode& facility, bool adding,
                              QLineEdit* nameField, QLineEdit* labelField,
                              SFacilityValues& values) {
    // Starting from the facility's own name and label lets an unchanged field pass without
    // validation. The results go into values, and false means a refusal, with the focus on the
    // field to correct.
    values.name = facility.name;
    values.label = facility.label;
    const std::string name = S(nameField->text());
    if (name != facility.name || adding) {
        if (!facility.ValidateText(project, kValidateName, name, values.name, nullptr)) {
            nameField->setFocus();
            return false;
        }
    }
    const std::string label = TrimBlanks(S(labelField->text()));
    // A new facility may leave its label empty: the project gives it its number.
    if (adding && label.empty()) {
        values.label.clear();
    } else if (label != facility.label || adding) {
        if (!facility.ValidateText(project, kValidateLabel, label, values.label, nullptr)) {
            labelField->setFocus();
            return false;
        }
    }
    return true;
}

void StoreFacilityValues(CRovanDoc& project, CNode& facility, bool adding,
                         const SFacilityValues& values) {
    if (adding) {
        // The new facility is the caller's until it is added to the project.
        facility.SetLocation(project, values.location);
        facility.name = values.name;
        facility.label = values.label;
        facility.color = values.color;
        facility.shape = values.shape;
        facility.SetSymbolSize(values.symbolSize);
    } else {
        project.ChangeFacility(facility, values);
    }
}

// Returns true when the dialog may close as accepted. The entries are collected in a local
// SFacilityValues and stored at the end, so a refusal at any field comes before the facility is
// changed.
bool CEditNode::ReadAndStore() {
    if (mode == kFacilityDelete) {
        // Nothing may use facility after this call, so the function returns at once.
        project.DeleteFacility(&facility);
        return true;
    }
    const bool adding = mode == kFacilityAdd;
    SFacilityValues values;
    if (!ReadFacilityNameAndLabel(project, facility, adding, nameField, labelField, values))
        return false;
    bool xChanged = false, yChanged = false;
    long x = 0, y = 0;
    if (!ReadCoordinate(0, x, xChanged) || !ReadCoordinate(1, y, yChanged))
        return false;
    values.location = CLonLatPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
    values.color = rgbButton->isChecked()
                       ? CPRGB::FromRgb(rgbValue.red, rgbValue.green, rgbValue.blue)
                       : CPRGB::FromPaletteIndex(paletteList->currentIndex());
    values.shape = shapeList->currentIndex();
    // The stored size stands unless the text differs, so ValidateNumber sees only an edited size
    // or that of a new facility.
    values.symbolSize = facility.symbolSize;
    const std::string sizeText = TrimBlanks(S(sizeField->text()));
    const bool sizeChanged = sizeText != std::to_string(facility.symbolSize);
    if (sizeChanged || adding) {
        if (!facility.ValidateNumber(project, kValidateSize, sizeText, values.symbolSize,
                                     nullptr)) {
            sizeField->setFocus();
            sizeField->selectAll();
            return false;
        }
    }
    const bool differs = values.name != facility.name || values.label != facility.label ||
                         xChanged || yChanged || values.color != facility.color ||
                         values.shape != facility.shape || values.symbolSize != facility.symbolSize;
    // OK without a change ends as a cancel: reject closes the dialog, and false keeps accept from
    // closing it again as accepted. The caller sees a rejected dialog and nothing reaches the
    // project. A new facility is stored even when the shown values were taken over as they are.
    if (!differs && !adding) {
        reject();
        return false;
    }
    StoreFacilityValues(project, facility, adding, values);
    return true;
}

// Runs for OK in each mode. A CUserException thrown while reading, deleting or storing must end
// here, since exceptions may not pass through Qt's event handling; other exceptions are not
// caught.
void CEditNode::accept() {
    try {
        if (ReadAndStore())
            QDialog::accept();
    } catch (const CUserException&) {
        // The refusal has been shown; the dialog stays open.
    }
}

// The address dialog needs both longitude and latitude and a route planner that can geocode; the
// planner is asked only when the projection is geographic.
bool UsesAddressDialog(const CRovanDoc& project) {
    return IsGeographicProjection(project.GetMapProjectionType()) &&
           project.GetRoutePlanner().CanGeocode();
}

// Blocks until the dialog is closed. True means it ended as accepted; Cancel gives false, as does
// OK in CEditNode when nothing was changed.
bool RunFacilityDialog(QWidget* parent, CRovanDoc& project, CNode& facility, int mode) {
    if (UsesAddressDialog(project)) {
        CGeoCodeEditNode dialog(project, facility, mode, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    CEditNode dialog(parent, project, facility, mode);
    return dialog.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- select by label

namespace {
// One role, two uses: column 0 holds the CNode pointer, and column 1 the number of the swatch last
// drawn, plus one.
constexpr int kFacilityRole = Qt::UserRole + 1;

int SwatchIndex(const CNode& facility) {
    const int index = facility.color.GetPaletteIndex();
    return index >= 0 && index < kPaletteSize ? index : kNoPaletteSwatch;
}

// Rows compare their text without regard to case.
class CFacilityRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Numeric labels are compared as text too, so "10" comes before "9". An item outside a tree
    // has no sort column and falls back to column 0, the label.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// If more than one mode is set, adding wins over deleting and deleting over editing. With none set
// the result is kFacilityNone.
int ModeOf(const CRovanDoc& project) {
    if (project.IsAdding())
        return kFacilityAdd;
    if (project.IsDeleting())
        return kFacilityDelete;
    if (project.IsEditing())
        return kFacilityEdit;
    return kFacilityNone;
}
} // namespace

CSelectNodeByLabel::CSelectNodeByLabel(QWidget* parent, CRovanDoc& project)
    : QDialog(parent), project(project), mode(ModeOf(project)) {
    // The mode is taken from the project once, in the initializer above, so the caller must set it
    // before constructing the dialog, as SelectFacilityByLabel does.
    setObjectName(QStringLiteral("SelectNodeByLabel"));
    const char* word = GetEditModeName(mode);
    setWindowTitle(Q(Format("Select a Facility to %s", word)));
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("facilities"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("Name")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setColumnWidth(0, 72);
    list->setColumnWidth(1, 96);
    list->setIconSize(QSize(16, 16));
    for (CNode* facility : project.facilities) {
        // The list owns the row, while the row only points to the facility. A row must therefore
        // go when its facility is deleted.
        auto* row = new CFacilityRow(list);
        row->setData(0, kFacilityRole, QVariant::fromValue(static_cast<void*>(facility)));
    }
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        ShowRow(row);
    list->header()->setSectionsClickable(true);
    // Sorting happens only on a header click. Qt's automatic sorting stays off, so a row does not
    // jump away when ShowRow changes its text.
    connect(list->header(), &QHeaderView::sectionClicked, this, &CSelectNodeByLabel::SortByColumn);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { ActOnSelection(); });

    auto* buttons = new QDialogButtonBox(this);
    QString action = Q(word);
    // ActionRole does not close the dialog, so the user can go on to another facility after each
    // one. A mode without a name gives the button the text "&Edit".
    auto* act = buttons->addButton(action.isEmpty() ? QStringLiteral("&Edit")
                                                    : QStringLiteral("&") + action,
                                   QDialogButtonBox::ActionRole);
    act->setObjectName(QStringLiteral("act"));
    act->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(act, &QPushButton::clicked, this, &CSelectNodeByLabel::ActOnSelection);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowFacilityHelp(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(320, 360);
}

// Copies label, name and colour from the facility to its row, both when the list is built and
// after an edit; row must be the index of an existing item.
void CSelectNodeByLabel::ShowRow(int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    const auto* facility = static_cast<const CNode*>(item->data(0, kFacilityRole).value<void*>());
    item->setText(0, Q(facility->label));
    item->setText(1, Q(facility->name));
    const int swatch = SwatchIndex(*facility);
    // The icon is redrawn only when the swatch changes. An unset value reads as 0, and the +1
    // keeps swatch 0, stored as 1, apart from it.
    if (item->data(1, kFacilityRole).toInt() != swatch + 1 || item->icon(0).isNull()) {
        item->setIcon(0, PaletteSwatch(swatch));
        item->setData(1, kFacilityRole, swatch + 1);
    }
}

void CSelectNodeByLabel::SortByColumn(int column) {
    // Another column starts ascending, and a further click on the same one flips the order: from
    // Label ascending, two clicks on Name give Name ascending and then descending.
    sortOrder = column == sortedColumn && sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                          : Qt::AscendingOrder;
    sortedColumn = column;
    list->sortItems(column, sortOrder);
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, sortOrder);
}

void CSelectNodeByLabel::ActOnSelection() {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // No selection is refused in the same way as several rows.
    if (selected.size() != 1) {
        Beep();
        project.Host().DisplayErrorMessage("Select a single facility");
        return;
    }
    QTreeWidgetItem* item = selected.front();
    auto* facility = static_cast<CNode*>(item->data(0, kFacilityRole).value<void*>());
    // False means the dialog was not accepted, so the row stays as it is.
    if (!facilityDialog(this, project, *facility, mode))
        return;
    if (mode == kFacilityDelete) {
        // Deleting the item also takes it out of the tree. Its stored pointer no longer leads to a
        // facility, so ShowRow must not run on it.
        delete item; // the facility is gone
        return;
    }
    ShowRow(list->indexOfTopLevelItem(item));
    list->viewport()->update();
}
