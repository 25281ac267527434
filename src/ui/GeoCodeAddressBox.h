// The "Address" group of the address facility dialog: street, city, state or region, ZIP
// code and country, and the "GeoCode" button that asks the route planner's geocoder for
// the address and hands the packed location to the dialog, which shows it in its degree,
// minute and second fields. The facility changes only when the dialog's OK is pressed.
// The fields and the button are disabled for a planar project.
#pragma once

#include "model/RoutePlanner.h"

#include <QGroupBox>

class COrvWinApp;
class QLineEdit;
class QPushButton;

class CGeoCodeAddressBox : public QGroupBox {
    Q_OBJECT
public:
    CGeoCodeAddressBox(COrvWinApp& host, bool geographic, QWidget* parent = nullptr);
    SAddress Address() const;
    // The GeoCode button's work; true when a location was found and handed on.
    bool GeoCode();

signals:
    // A found location, packed degrees-minutes-seconds.
    void Located(int longitude, int latitude);

private:
    COrvWinApp& host;
    QLineEdit* street = nullptr;
    QLineEdit* city = nullptr;
    QLineEdit* region = nullptr;
    QLineEdit* postalCode = nullptr;
    QLineEdit* country = nullptr;
    QPushButton* geoCode = nullptr;
};

// The degree, minute and second fields of a packed coordinate: degrees truncated toward
// zero with the sign, minutes and seconds without it.
struct SDegMinSec {
    int degrees = 0, minutes = 0, seconds = 0;
    bool negative = false; // kept for a coordinate between -1 and +1 degree
};
SDegMinSec SplitDegMinSec(int packed);
