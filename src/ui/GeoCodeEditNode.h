// The address facility dialog: the facility's name, label, postal address with the
// "GeoCode" button, coordinates, symbol, size and palette colour. Used in place of the plain
// facility dialog while the route planner can geocode.
#pragma once

#include <QDialog>

class CGeoCodeAddressBox;
class CNode;
class CRovanDoc;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CGeoCodeEditNode : public QDialog {
    Q_OBJECT
public:
    // mode: 0 add, 1 edit, 2 delete (the facility is deleted on OK).
    CGeoCodeEditNode(CRovanDoc& project, CNode& facility, int mode, QWidget* parent = nullptr);

    // The coordinate fields of one axis as the packed value, or false after the range
    // message; a degree field of "-0" keeps a western or southern sign.
    bool ReadPacked(int axis, int32_t& packed);
    void ShowPacked(int axis, int32_t packed);
    CGeoCodeAddressBox* AddressBox() const { return address; }

private:
    void accept() override;
    // The steps of OK, shared with the plain dialog where they are the same; false keeps
    // the dialog open (or has cancelled it when nothing changed).
    bool ReadAndStore();

    CRovanDoc& project;
    CNode& facility;
    int mode;
    bool geographic;
    QLineEdit* name = nullptr;
    QLineEdit* label = nullptr;
    CGeoCodeAddressBox* address = nullptr;
    QLineEdit* degrees[2] = {};
    QSpinBox* minutes[2] = {};
    QSpinBox* seconds[2] = {};
    QComboBox* symbol = nullptr;
    QSpinBox* size = nullptr;
    QComboBox* colour = nullptr;
};
