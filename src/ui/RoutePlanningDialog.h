// The "Route Planning" settings: which route planner the program uses (none, an offline
// road database with its profile, or a routing server), the geocoding server, the
// User-Agent sent to servers and the request timeout. Kept with QSettings.
#pragma once

#include "routing/RoutingSettings.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// The settings kept for the user, or the defaults (nothing configured).
SRoutingSettings LoadRoutingSettings();
void SaveRoutingSettings(const SRoutingSettings& settings);

class CRoutePlanningDialog : public QDialog {
    Q_OBJECT
public:
    CRoutePlanningDialog(const SRoutingSettings& settings, QWidget* parent = nullptr);
    SRoutingSettings Settings() const;

private:
    void UpdateEnabling();
    void FillProfiles();
    void accept() override;

    QButtonGroup* engine = nullptr;
    QLineEdit* databaseFolder = nullptr;
    QPushButton* browse = nullptr;
    QComboBox* offlineProfile = nullptr;
    QLineEdit* routingUrl = nullptr;
    QLineEdit* serverProfile = nullptr;
    QLineEdit* geocoderUrl = nullptr;
    QLineEdit* userAgent = nullptr;
    QDoubleSpinBox* timeout = nullptr;
};
