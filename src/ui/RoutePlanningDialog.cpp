/*
 * Moves the routing settings between three places: QSettings, the SRoutingSettings structure and
 * the dialog's widgets. The constructor fills the widgets from a given structure, and Settings()
 * builds a new one from them. The dialog does not write to QSettings itself; its caller does that
 * with SaveRoutingSettings. The engine travels as a number, 0 for none, 1 for offline and 2 for
 * server, and the stored value, the radio button ids and the enabling of the fields rely on the
 * same numbering. OK closes the dialog once accept() has found the settings usable.
 */
#include "ui/RoutePlanningDialog.h"

#include "routing/HttpFetch.h"
#include "routing/RoutinoPlanner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
// Trims while converting, so a field of blanks counts as empty in accept() and spaces around a
// pasted URL are dropped.
std::string S(const QString& text) {
    return text.trimmed().toStdString();
}
} // namespace

SRoutingSettings LoadRoutingSettings() {
    QSettings store;
    store.beginGroup(QStringLiteral("RoutePlanning"));
    SRoutingSettings settings;
    const int engine = store.value(QStringLiteral("engine"), 0).toInt();
    // A number other than 1 or 2 means no planner, and so does text that is no number, since
    // toInt() then gives 0.
    settings.engine = engine == 1 ? ERoutingEngine::kOffline : engine == 2 ? ERoutingEngine::kServer : ERoutingEngine::kNone;
    settings.databaseFolder = S(store.value(QStringLiteral("databaseFolder")).toString());
    // The default stands in for a missing key only; a stored empty string stays empty.
    settings.offlineProfile = S(store.value(QStringLiteral("offlineProfile"), QStringLiteral("motorcar")).toString());
    settings.routingUrl = S(store.value(QStringLiteral("routingUrl")).toString());
    settings.serverProfile = S(store.value(QStringLiteral("serverProfile"), QStringLiteral("driving")).toString());
    settings.geocoderUrl = S(store.value(QStringLiteral("geocoderUrl")).toString());
    settings.userAgent = S(store.value(QStringLiteral("userAgent"), Q(kDefaultUserAgent)).toString());
    // The limits match the range of the dialog's timeout box. A stored 0, or text that is no
    // number, becomes 0.5, and 1000 becomes 600.
    settings.timeoutSeconds = std::clamp(store.value(QStringLiteral("timeoutSeconds"), 10.0).toDouble(), 0.5, 600.0);
    return settings;
}

void SaveRoutingSettings(const SRoutingSettings& settings) {
    QSettings store;
    store.beginGroup(QStringLiteral("RoutePlanning"));
    // The enumerator's own number is stored, and LoadRoutingSettings reads 1 as offline and 2 as
    // server, so renumbering ERoutingEngine would change the meaning of settings already kept.
    store.setValue(QStringLiteral("engine"), static_cast<int>(settings.engine));
    store.setValue(QStringLiteral("databaseFolder"), Q(settings.databaseFolder));
    store.setValue(QStringLiteral("offlineProfile"), Q(settings.offlineProfile));
    store.setValue(QStringLiteral("routingUrl"), Q(settings.routingUrl));
    store.setValue(QStringLiteral("serverProfile"), Q(settings.serverProfile));
    store.setValue(QStringLiteral("geocoderUrl"), Q(settings.geocoderUrl));
    store.setValue(QStringLiteral("userAgent"), Q(settings.userAgent));
    store.setValue(QStringLiteral("timeoutSeconds"), settings.timeoutSeconds);
}

CRoutePlanningDialog::CRoutePlanningDialog(const SRoutingSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Route Planning"));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);

    auto* engineBox = new QGroupBox(QStringLiteral("Route planner"), this);
    auto* engineLayout = new QVBoxLayout(engineBox);
    engine = new QButtonGroup(this);
    const char* names[] = {"&None (road distances and the service tour are not available)",
                           "&Offline road database", "Routing &server"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(names[i]), engineBox);
        // The loop index becomes the button id that UpdateEnabling and Settings read back through
        // checkedId(), so the order of the names above must not change alone.
        engine->addButton(radio, i);
        engineLayout->addWidget(radio);
    }
    layout->addWidget(engineBox);

    auto* offlineBox = new QGroupBox(QStringLiteral("Offline road database"), this);
    auto* offlineForm = new QFormLayout(offlineBox);
    auto* folderRow = new QHBoxLayout;
    databaseFolder = new QLineEdit(Q(settings.databaseFolder), offlineBox);
    databaseFolder->setPlaceholderText(QStringLiteral("a folder prepared with planetsplitter"));
    browse = new QPushButton(QStringLiteral("&Browse..."), offlineBox);
    folderRow->addWidget(databaseFolder);
    folderRow->addWidget(browse);
    offlineForm->addRow(QStringLiteral("Database folder:"), folderRow);
    offlineProfile = new QComboBox(offlineBox);
    offlineProfile->setEditable(false);
    offlineForm->addRow(QStringLiteral("Profile:"), offlineProfile);
    layout->addWidget(offlineBox);

    auto* serverBox = new QGroupBox(QStringLiteral("Servers"), this);
    auto* serverForm = new QFormLayout(serverBox);
    routingUrl = new QLineEdit(Q(settings.routingUrl), serverBox);
    routingUrl->setPlaceholderText(QStringLiteral("http://host:5000"));
    serverForm->addRow(QStringLiteral("Routing server URL:"), routingUrl);
    serverProfile = new QLineEdit(Q(settings.serverProfile), serverBox);
    serverForm->addRow(QStringLiteral("Routing server profile:"), serverProfile);
    geocoderUrl = new QLineEdit(Q(settings.geocoderUrl), serverBox);
    geocoderUrl->setPlaceholderText(QStringLiteral("http://host:8088 (for GeoCode in the facility dialog)"));
    serverForm->addRow(QStringLiteral("Geocoding server URL:"), geocoderUrl);
    userAgent = new QLineEdit(Q(settings.userAgent), serverBox);
    // A line edit starts with its cursor behind the text and would show the end of a long value;
    // this shows its beginning.
    userAgent->setCursorPosition(0);
    serverForm->addRow(QStringLiteral("User-Agent:"), userAgent);
    timeout = new QDoubleSpinBox(serverBox);
    timeout->setRange(0.5, 600);
    timeout->setDecimals(1);
    timeout->setSuffix(QStringLiteral(" s"));
    timeout->setValue(settings.timeoutSeconds);
    serverForm->addRow(QStringLiteral("Request timeout:"), timeout);
    layout->addWidget(serverBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Bound to the override below, so that OK runs the checks before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CRoutePlanningDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // idClicked comes from a user's click and not from setChecked(), so the constructor calls
    // UpdateEnabling itself after choosing the first button.
    connect(engine, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Road Database Folder"),
                                                                 databaseFolder->text());
        // The folder is empty when the user cancels the chooser; the field and the profiles then
        // stay as they are.
        if (!folder.isEmpty()) {
            databaseFolder->setText(folder);
            // setText() does not emit editingFinished, so the profiles must be read again here.
            FillProfiles();
        }
    });
    // Waits for Enter or the loss of focus, so the profiles are not looked up for each half-typed
    // path.
    connect(databaseFolder, &QLineEdit::editingFinished, this, [this] { FillProfiles(); });

    engine->button(static_cast<int>(settings.engine))->setChecked(true);
    FillProfiles();
    // The list must be filled before the kept profile can be looked up in it. If the folder does
    // not offer that profile, the choice FillProfiles made stands.
    const int profile = offlineProfile->findText(Q(settings.offlineProfile));
    if (profile >= 0)
        offlineProfile->setCurrentIndex(profile);
    UpdateEnabling();
}

// Rebuilds the list for the folder in the field and keeps the user's choice where it can. With
// "bicycle" chosen, a new folder that also offers "bicycle" leaves it chosen; one that does not
// leaves the combo box on its first entry. An empty result leaves no current profile, which
// Settings() covers.
void CRoutePlanningDialog::FillProfiles() {
    // Read before clear(), which drops the current text.
    const QString current = offlineProfile->currentText();
    offlineProfile->clear();
    for (const std::string& name : CRoutinoPlanner::ProfileNames(S(databaseFolder->text())))
        offlineProfile->addItem(Q(name));
    const int keep = offlineProfile->findText(current.isEmpty() ? QStringLiteral("motorcar") : current);
    if (keep >= 0)
        offlineProfile->setCurrentIndex(keep);
}

// The geocoder URL, the User-Agent and the timeout stay enabled whatever the engine, as geocoding
// does not depend on it. Disabled fields keep their text, and Settings() still reads them, so
// switching engines loses no entry.
void CRoutePlanningDialog::UpdateEnabling() {
    const int id = engine->checkedId();
    for (QWidget* w : {static_cast<QWidget*>(databaseFolder), static_cast<QWidget*>(browse),
                       static_cast<QWidget*>(offlineProfile)})
        w->setEnabled(id == 1);
    for (QWidget* w : {static_cast<QWidget*>(routingUrl), static_cast<QWidget*>(serverProfile)})
        w->setEnabled(id == 2);
}

SRoutingSettings CRoutePlanningDialog::Settings() const {
    SRoutingSettings settings;
    const int id = engine->checkedId();
    settings.engine = id == 1 ? ERoutingEngine::kOffline : id == 2 ? ERoutingEngine::kServer : ERoutingEngine::kNone;
    settings.databaseFolder = S(databaseFolder->text());
    // The combo box is empty when the folder offers no profiles; the same default as in
    // LoadRoutingSettings then applies.
    settings.offlineProfile = offlineProfile->currentText().isEmpty() ? "motorcar" : S(offlineProfile->currentText());
    settings.routingUrl = S(routingUrl->text());
    settings.serverProfile = S(serverProfile->text());
    settings.geocoderUrl = S(geocoderUrl->text());
    settings.userAgent = S(userAgent->text());
    settings.timeoutSeconds = timeout->value();
    return settings;
}

void CRoutePlanningDialog::accept() {
    const SRoutingSettings settings = Settings();
    // A URL that cannot be used is refused here, with the reason, and the dialog stays.
    try {
        // Only the chosen engine's own fields are checked: an unfinished routing URL does not stop
        // the user from choosing the offline database.
        if (settings.engine == ERoutingEngine::kServer) {
            if (settings.routingUrl.empty())
                throw CRoutePlannerError("Give the routing server's URL, or choose another route planner.");
            ParseServerUrl(settings.routingUrl, "routing server");
        }
        if (settings.engine == ERoutingEngine::kOffline && settings.databaseFolder.empty())
            throw CRoutePlannerError("Give the road database folder, or choose another route planner.");
        // Checked for each engine, but only when given: an empty geocoder URL is allowed.
        if (!settings.geocoderUrl.empty())
            ParseServerUrl(settings.geocoderUrl, "geocoding server");
        // The planner made here is dropped at once. The call serves to bring out a
        // CRoutePlannerError that the checks above did not raise, while the user can still correct
        // the fields.
        MakeRoutePlanner(settings);
    } catch (const CRoutePlannerError& error) {
        QMessageBox::warning(this, QStringLiteral("Route Planning"), Q(error.what()));
        return;
    }
    QDialog::accept();
}
