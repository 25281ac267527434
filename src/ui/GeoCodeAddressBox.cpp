/*
 * Gathers a postal address from five text fields, has it geocoded and announces the packed result
 * through the Located signal, so the box itself knows nothing of the fields that show it.
 * SplitDegMinSec is the matching helper that takes such a packed value apart for display.
 */
#include "ui/GeoCodeAddressBox.h"

#include "model/baselib/LonLat.h"
#include "model/baselib/OrvWinApp.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

CGeoCodeAddressBox::CGeoCodeAddressBox(COrvWinApp& host, bool geographic, QWidget* parent)
    : QGroupBox(QStringLiteral("Address"), parent), host(host) {
    auto* form = new QFormLayout(this);
    street = new QLineEdit(this);
    city = new QLineEdit(this);
    region = new QLineEdit(this);
    postalCode = new QLineEdit(this);
    country = new QLineEdit(this);
    form->addRow(QStringLiteral("Street:"), street);
    form->addRow(QStringLiteral("City:"), city);
    form->addRow(QStringLiteral("State or Region:"), region);
    form->addRow(QStringLiteral("ZIP Code:"), postalCode);
    form->addRow(QStringLiteral("Country:"), country);
    geoCode = new QPushButton(QStringLiteral("GeoCode"), this);
    form->addRow(QString(), geoCode);
    connect(geoCode, &QPushButton::clicked, this, [this] { GeoCode(); });
    for (QWidget* w : {static_cast<QWidget*>(street), static_cast<QWidget*>(city), static_cast<QWidget*>(region),
                       static_cast<QWidget*>(postalCode), static_cast<QWidget*>(country),
                       static_cast<QWidget*>(geoCode)})
        w->setEnabled(geographic);
}

SAddress CGeoCodeAddressBox::Address() const {
    return {street->text().toStdString(), city->text().toStdString(), region->text().toStdString(),
            postalCode->text().toStdString(), country->text().toStdString()};
}

// A failed lookup emits nothing, so whoever listens to Located keeps the coordinates shown before.
bool CGeoCodeAddressBox::GeoCode() {
    const std::optional<CLonLatPoint> found = GeocodeAddress(host, Address());
    if (!found)
        return false;
    emit Located(found->GetLongitude(), found->GetLatitude());
    return true;
}

// For -733015 this gives degrees -73, minutes 7330 % 100 = 30 and seconds 15. For -3015 the
// degrees come out as plain 0, and only the negative flag tells it from +3015.
SDegMinSec SplitDegMinSec(int packed) {
    SDegMinSec parts;
    parts.degrees = packed / 10000;
    parts.minutes = std::abs(packed / 100) % 100;
    parts.seconds = std::abs(packed) % 100;
    parts.negative = packed < 0;
    return parts;
}
