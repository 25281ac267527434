/*
 * Collects a new project's settings on a Limits tab and repeats them as text on a Summary tab. The
 * chosen projection decides which norm buttons and which of the radius and factor fields are
 * enabled. ReadInput gathers the raw texts for both the summary and the final check. On OK, accept
 * calls Finish, which has the input checked and either stores the values in the project or returns
 * the user to the refused field. The project is therefore not changed before OK succeeds.
 */
#include "ui/NewProjectWizard.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// In the order of ENormPosition, because the index is used both as the radio button's id and to
// name the norm in the summary.
const char* const kNormNames[] = {"Great Circle", "Network", "Rectlinear", "Euclidean",
                                  "Chebyshev"};
// The name field's validator; it remembers what it last refused, so that the page can say
// which characters may not be typed rather than drop them silently.
class CProjectNameValidator : public QRegularExpressionValidator {
public:
    // The lower bound of 0 lets the user empty the field while editing.
    explicit CProjectNameValidator(QObject* parent)
        : QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("[A-Za-z0-9 _]{0,%1}").arg(kMaxProjectNameLength)),
              parent) {}

    // The list is rebuilt at each call, so it describes the latest text alone. Characters are
    // tested one by one, which keeps the length limit out of it: a text that is merely too long
    // leaves the list empty. A repeated character is listed once, so "a-b-" gives a single "-".
    // One outside Latin-1 becomes a zero character and is listed as refused too.
    State validate(QString& text, int& position) const override {
        const State state = QRegularExpressionValidator::validate(text, position);
        refused.clear();
        if (state == Invalid)
            for (const QChar c : text)
                if (!IsProjectNameText(std::string(1, c.toLatin1())) && !refused.contains(c))
                    refused += c;
        return state;
    }
    // The characters of the last refused text that a name may not hold; empty when it was
    // refused for its length.
    const QString& GetRefused() const { return refused; }

private:
    // Mutable because validate is const in Qt's interface but has to record what it refused.
    mutable QString refused;
};

// An empty argument stands for a refusal by length. Otherwise the characters are quoted and
// joined, so - and / read as "-" or "/".
QString RefusalText(const QString& refused) {
    if (refused.isEmpty())
        return QStringLiteral("A project name has at most %1 characters.")
            .arg(kMaxProjectNameLength);
    QStringList quoted;
    for (const QChar c : refused)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return QStringLiteral("A project name cannot contain %1: use letters, digits, blanks "
                          "and underscores.")
        .arg(quoted.join(QStringLiteral(" or ")));
}

// The order is that of limitFields: west, east, south, north. The constructor's initial values and
// ReadInput rely on the same order.
const char* const kLimitLabels[] = {"Min X or West Longitude:", "Max X or East Longitude:",
                                    "Min Y or South Latitude:", "Max Y or North Latitude:"};
} // namespace

// The project must not be null, since its title, limits and radius fill the fields here. The
// dialog keeps the plain pointer and writes through it in Finish, so the project has to outlive
// the dialog.
CNewProjectWizard::CNewProjectWizard(CRovanDoc* project, QWidget* parent)
    : QDialog(parent), project(project) {
    setWindowTitle(QStringLiteral("New Project"));
    tabs = new QTabWidget(this);

    auto* limits = new QWidget;
    auto* form = new QFormLayout(limits);
    // A project without a name yet starts as "New Project".
    nameField = new QLineEdit(project->GetTitle().empty() ? QStringLiteral("New Project")
                                                          : Q(project->GetTitle()));
    nameField->setMaxLength(kMaxProjectNameLength);
    // Owned by the name field, so it lives as long as the connection below that reads its refused
    // characters.
    auto* nameValidator = new CProjectNameValidator(nameField);
    nameField->setValidator(nameValidator);
    form->addRow(QStringLiteral("Project Name:"), nameField);
    nameHint = new QLabel;
    nameHint->setObjectName(QStringLiteral("NameHint"));
    nameHint->setWordWrap(true);
    nameHint->hide();
    form->addRow(QString(), nameHint);
    connect(nameField, &QLineEdit::inputRejected, this, [this, nameValidator] {
        nameHint->setText(RefusalText(nameValidator->GetRefused()));
        nameHint->show();
    });

    auto* group = new QGroupBox(QStringLiteral("Coordinate Limits and Distances"));
    auto* groupForm = new QFormLayout(group);
    projectionList = new QComboBox;
    // Items are added in projection number order, so the list's current index is itself the
    // projection number.
    for (int type = 0; type < kMapProjectionCount; ++type)
        projectionList->addItem(QString::fromLatin1(GetMapProjectionName(type)));
    groupForm->addRow(QStringLiteral("Map Projection:"), projectionList);
    const CLonLatRect& world = project->GetWorldLimits();
    // The order follows the labels, not the CLonLatRect constructor, which takes west, south,
    // east, north.
    const int32_t initial[4] = {world.west, world.east, world.south, world.north};
    for (int i = 0; i < 4; ++i) {
        limitFields[i] = new QLineEdit(QString::number(initial[i]));
        groupForm->addRow(QString::fromLatin1(kLimitLabels[i]), limitFields[i]);
    }
    // Editable, so the two listed radii are suggestions and another value can be typed.
    radiusField = new QComboBox;
    radiusField->setEditable(true);
    radiusField->addItem(Q(Format("%.1lf", kWorldRadiusKilometres)));
    radiusField->addItem(Q(Format("%.1lf", kWorldRadiusMiles)));
    // The project's own radius, the one its distances and files use (kilometres for a
    // new project).
    radiusField->setCurrentText(Q(Format("%.1lf", project->GetWorldRadius())));
    groupForm->addRow(QStringLiteral("World Radius:"), radiusField);
    mapField = new QLineEdit;
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(mapField);
    mapRow->addWidget(browse);
    groupForm->addRow(QStringLiteral("Map File Name:"), mapRow);
    normButtons = new QButtonGroup(this);
    auto* normRow = new QHBoxLayout;
    // The id given to each button is its ENormPosition, which checkedId later returns as the
    // input's norm position.
    for (int position = 0; position < 5; ++position) {
        auto* radio = new QRadioButton(QString::fromLatin1(kNormNames[position]));
        normButtons->addButton(radio, position);
        normRow->addWidget(radio);
    }
    groupForm->addRow(QStringLiteral("Distance Norm:"), normRow);
    factorField = new QLineEdit(QStringLiteral("1.0"));
    groupForm->addRow(QStringLiteral("Distance Factor:"), factorField);
    form->addRow(group);
    tabs->addTab(limits, QStringLiteral("Limits"));

    summary = new QLabel;
    summary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tabs->addTab(summary, QStringLiteral("Summary"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Goes to the dialog's own accept, which closes the window only if the input passes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewProjectWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewProjectWizard::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    // Connected after the list is filled and the norm buttons exist. Adding the first item already
    // changes the current index, and OnProjectionChanged would then look up buttons that had not
    // been made.
    connect(projectionList, &QComboBox::currentIndexChanged, this,
            &CNewProjectWizard::OnProjectionChanged);
    connect(normButtons, &QButtonGroup::idClicked, this, &CNewProjectWizard::OnNormClicked);
    connect(browse, &QPushButton::clicked, this, &CNewProjectWizard::BrowseMapFile);
    connect(tabs, &QTabWidget::currentChanged, this, &CNewProjectWizard::UpdateSummary);
    projectionList->setCurrentIndex(0);
    // Called directly because the list already stands at index 0 after filling, so setting 0 again
    // emits no signal. Without this call no norm would be checked and the fields would not match
    // the projection.
    OnProjectionChanged(0);
}

// Brings the norm buttons, radius and factor into line with the projection, leaving exactly one
// norm checked. Geographic projections offer Great Circle and perhaps Network; the others offer
// Rectilinear, Euclidean and Chebyshev.
void CNewProjectWizard::OnProjectionChanged(int position) {
    const bool geographic = IsGeographicProjection(position);
    QAbstractButton* greatCircle = normButtons->button(kNormGreatCirclePosition);
    QAbstractButton* network = normButtons->button(kNormNetworkPosition);
    // Checking is exclusive only among enabled choices; clear by leaving exclusivity.
    normButtons->setExclusive(false);
    if (geographic) {
        greatCircle->setEnabled(true);
        // Network can be chosen only when the host reports that MapPoint is available.
        network->setEnabled(project != nullptr && project->Host().IsMapPointAvailable());
        // A change between two geographic projections keeps Network if it was checked and is still
        // available. In the other cases, such as coming from a planar projection, Great Circle is
        // chosen.
        if (!network->isChecked() || !network->isEnabled()) {
            network->setChecked(false);
            greatCircle->setChecked(true);
        }
        for (int p = kNormRectilinearPosition; p <= kNormChebyshevPosition; ++p) {
            normButtons->button(p)->setChecked(false);
            normButtons->button(p)->setEnabled(false);
        }
        radiusField->setEnabled(true);
        // The factor does not apply to the Network norm; OnNormClicked keeps the same rule when
        // the user changes the norm.
        factorField->setEnabled(!network->isChecked());
    } else {
        greatCircle->setChecked(false);
        network->setChecked(false);
        greatCircle->setEnabled(false);
        network->setEnabled(false);
        // Euclidean is chosen again at each change to a planar projection, so an earlier Chebyshev
        // choice is lost even when moving from one planar projection to another.
        for (int p = kNormRectilinearPosition; p <= kNormChebyshevPosition; ++p) {
            normButtons->button(p)->setEnabled(true);
            normButtons->button(p)->setChecked(p == kNormEuclideanPosition);
        }
        // Disabling keeps the text, which ReadInput still passes on to the checks.
        radiusField->setEnabled(false);
        factorField->setEnabled(true);
    }
    // Restored only now that a single button is checked, so later clicks switch between the norms
    // as usual.
    normButtons->setExclusive(true);
}

// The planar norms need no case, because OnProjectionChanged has already enabled the factor for
// them.
void CNewProjectWizard::OnNormClicked(int position) {
    if (position == kNormGreatCirclePosition)
        factorField->setEnabled(true);
    else if (position == kNormNetworkPosition)
        factorField->setEnabled(false);
}

void CNewProjectWizard::BrowseMapFile() {
    // The vector formats the map import reads come first; the other two filters are the
    // sheet's own.
    const QString vectorMaps = QStringLiteral(
        "Vector Maps (*.geojson *.json *.shp *.gpkg *.fgb *.kml *.gpx *.osm *.tab *.mif)");
    QFileDialog dialog(this, QStringLiteral("Map File Name"), mapField->text(),
                       vectorMaps + QStringLiteral(";;Map Files (*.map);;All Files (*.*)"));
    dialog.setDefaultSuffix(QStringLiteral("map"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves the typed file name as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        mapField->setText(dialog.selectedFiles().front());
}

// Takes the texts as they stand, disabled fields included; trimming and parsing are left to
// CheckNewProject. The norm position is -1 if no button is checked.
SNewProjectInput CNewProjectWizard::ReadInput() const {
    SNewProjectInput input;
    input.name = nameField->text().toStdString();
    input.projection = projectionList->currentIndex();
    input.minX = limitFields[0]->text().toStdString();
    input.maxX = limitFields[1]->text().toStdString();
    input.minY = limitFields[2]->text().toStdString();
    input.maxY = limitFields[3]->text().toStdString();
    input.radius = radiusField->currentText().toStdString();
    input.normPosition = normButtons->checkedId();
    input.factor = factorField->text().toStdString();
    input.mapFile = mapField->text().toStdString();
    return input;
}

// Must have a case for each field that a check can refuse, or Finish could not move the focus to
// it. kNone yields null.
QWidget* CNewProjectWizard::FieldOf(ENewProjectField field) const {
    switch (field) {
    case ENewProjectField::kName:
        return nameField;
    case ENewProjectField::kProjection:
        return projectionList;
    case ENewProjectField::kMinX:
        return limitFields[0];
    case ENewProjectField::kMaxX:
        return limitFields[1];
    case ENewProjectField::kMinY:
        return limitFields[2];
    case ENewProjectField::kMaxY:
        return limitFields[3];
    case ENewProjectField::kRadius:
        return radiusField;
    case ENewProjectField::kFactor:
        return factorField;
    case ENewProjectField::kMapFile:
        return mapField;
    case ENewProjectField::kNone:
        break;
    }
    return nullptr;
}

// The user has already been told the reason when the check returns, so a refusal just needs the
// right place shown. The Limits tab is brought forward first, because a field on a hidden tab
// cannot take the focus.
bool CNewProjectWizard::Finish() {
    SNewProjectValues values;
    const SNewProjectCheck check = CheckNewProject(ReadInput(), *project, values);
    if (check.field != ENewProjectField::kNone) {
        tabs->setCurrentIndex(0);
        if (QWidget* field = FieldOf(check.field))
            field->setFocus();
        return false;
    }
    StoreNewProject(values, *project);
    return true;
}

// After a refusal the dialog stays open with the entries kept.
void CNewProjectWizard::accept() {
    if (Finish())
        QDialog::accept();
}

// Runs at each tab change, so the summary matches the fields whenever it comes into view. The
// texts are shown unchecked; a wrong entry is reported only on OK.
void CNewProjectWizard::UpdateSummary() {
    // Kept in a local variable because the c_str pointers passed to Format must stay valid during
    // the call.
    const SNewProjectInput in = ReadInput();
    const int norm = in.normPosition;
    // The radius reads "(not used)" when its field is disabled, although its text is still there.
    // The range test on the norm keeps -1, for no checked button, from indexing the names.
    summary->setText(Q(Format(
        "Project Name: %s\nMap Projection: %s\nLimits: %s to %s, %s to %s\n"
        "World Radius: %s\nDistance Norm: %s\nDistance Factor: %s\nMap File: %s",
        in.name.c_str(), GetMapProjectionName(in.projection), in.minX.c_str(), in.maxX.c_str(),
        in.minY.c_str(), in.maxY.c_str(),
        radiusField->isEnabled() ? in.radius.c_str() : "(not used)",
        norm >= 0 && norm < 5 ? kNormNames[norm] : "", in.factor.c_str(), in.mapFile.c_str())));
}
