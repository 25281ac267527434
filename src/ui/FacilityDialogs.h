// The facility dialogs: the facility dialog (add, edit or delete one facility), the
// select-by-label dialog over all facilities, and the palette list both use.
#pragma once

#include "model/baselib/LonLat.h"
#include "model/baselib/PRGB.h"

#include <QComboBox>
#include <QDialog>
#include <QStyledItemDelegate>

#include <string>

class CNode;
class CRovanDoc;
struct SFacilityValues;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// The dialog modes.
enum EFacilityDialogMode {
    kFacilityNone = -1,
    kFacilityAdd = 0,
    kFacilityEdit = 1,
    kFacilityDelete = 2
};

// A geographic coordinate as the dialog's three fields show it. The sign is kept apart
// from the degrees, so that a coordinate between -1 and +1 degree keeps it: its degree
// field reads "-0".
struct SCoordinateFields {
    bool negative = false;
    int degrees = 0; // without the sign
    int minutes = 0;
    int seconds = 0;
};
// Splits a packed coordinate (degrees * 10000 + minutes * 100 + seconds, signed).
SCoordinateFields SplitCoordinate(int32_t packed);
// The degree field's text: the signed degrees, "-0" for a negative coordinate under one
// degree.
std::string DegreeFieldText(const SCoordinateFields& fields);
// Reads a degree field ("12", "-12", "-0", "+3"); false when it is no whole number.
bool ReadDegreeField(const std::string& text, bool& negative, int& degrees);
// The packed coordinate as text, the sign in front of the digits ("%d%02d%02d").
std::string PackedCoordinateText(const SCoordinateFields& fields);

// The 35 palette colours, each drawn as a filled rectangle with its name.
class CPaletteColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The drop-down list of the palette colours, its current entry drawn in its colour.
class CPaletteComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CPaletteComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws one palette entry into the rectangle: filled with its colour, its name 2 pixels
// right of and below the corner, white on the dark entries (0 and 8 to 15), black on the
// others.
void DrawPaletteEntry(QPainter& painter, const QRect& rect, int index);

// CEditNode: the plain facility dialog over one facility. Modal; exec() returns Accepted
// when the dialog ended with OK and changed (added, stored or deleted) something.
class CEditNode : public QDialog {
    Q_OBJECT
public:
    CEditNode(QWidget* parent, CRovanDoc& project, CNode& facility, int mode);

    int GetMode() const { return mode; }

public slots:
    void accept() override;

private:
    void FillFields();
    // The steps of OK; false keeps the dialog open.
    bool ReadAndStore();
    // A coordinate field pair: the packed (or planar) value, read and checked; false after
    // a message with the focus in the failed field.
    bool ReadCoordinate(int axis, long& value, bool& changed);
    bool CheckRange(QLineEdit* field, int low, int high, int& value);
    void ShowHelp();
    void SelectRgbColor();

    CRovanDoc& project;
    CNode& facility;
    int mode;
    bool geographic;
    QLineEdit* nameField;
    QLineEdit* labelField;
    QLineEdit* degreeFields[2];
    QSpinBox* minuteFields[2];
    QSpinBox* secondFields[2];
    QComboBox* shapeList;
    QLineEdit* sizeField;
    QRadioButton* rgbButton;
    QRadioButton* paletteButton;
    QPushButton* selectButton;
    CPaletteComboBox* paletteList;
    SRgb rgbValue;
    // What the fields showed when the dialog opened: an untouched field keeps the
    // facility's own value exactly.
    QString shownDegrees[2];
    int shownMinutes[2] = {0, 0};
    int shownSeconds[2] = {0, 0};
};

// The name a facility dialog shows: the facility's, or for a new facility without one "N"
// and the number its empty label would get.
std::string ShownFacilityName(const CRovanDoc& project, const CNode& facility, int mode);

// The steps of OK both facility dialogs share. Name and label: read from the fields and,
// when changed or in add mode, validated (an empty label is kept for a new facility, which
// the project numbers); false after the validation message, the focus in the failed field.
bool ReadFacilityNameAndLabel(CRovanDoc& project, CNode& facility, bool adding,
                              QLineEdit* nameField, QLineEdit* labelField,
                              SFacilityValues& values);
// Stores the checked values: into the caller's new facility in add mode, else through the
// project's change (which the undo journal records). A location outside the world is
// refused with its message (CUserException) before anything changes.
void StoreFacilityValues(CRovanDoc& project, CNode& facility, bool adding,
                         const SFacilityValues& values);

// True when the facility dialogs open with the postal address and GeoCode: a geographic
// project whose route planner can geocode.
bool UsesAddressDialog(const CRovanDoc& project);

// Opens the facility dialog on the facility in the mode (the address variant when
// UsesAddressDialog, else the plain one); true when it ended with OK. In delete mode the
// facility is gone afterwards.
bool RunFacilityDialog(QWidget* parent, CRovanDoc& project, CNode& facility, int mode);

// CSelectNodeByLabel: every facility as a row (colour swatch, label, name); the first
// button or a double click opens the facility dialog on the selected row. Stays open
// until Cancel.
class CSelectNodeByLabel : public QDialog {
    Q_OBJECT
public:
    // The mode is the project's when the dialog opens: add, else delete, else edit.
    CSelectNodeByLabel(QWidget* parent, CRovanDoc& project);

    int GetMode() const { return mode; }
    QTreeWidget* GetList() const { return list; }
    // The first button's action on the selected row.
    void ActOnSelection();

    // How the dialog opens the facility dialog (the tests replace it).
    using FacilityDialog = bool (*)(QWidget*, CRovanDoc&, CNode&, int);
    void SetFacilityDialog(FacilityDialog dialog) { facilityDialog = dialog; }

private:
    void SortByColumn(int column);
    void ShowRow(int row);

    CRovanDoc& project;
    int mode;
    QTreeWidget* list;
    int sortedColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    FacilityDialog facilityDialog = &RunFacilityDialog;
};

// The 16 x 16 swatch of a palette entry; entry 34 stands for colours without one.
QIcon PaletteSwatch(int index);

// Opens the help window at the facility editing topic.
void ShowFacilityHelp(QWidget* parent);
