/*
 * Builds the modal dialogs that edit a project's distance norm, distance factor, route preferences
 * and single distances. Both norm dialogs share CNormRadios, which works in radio positions, and
 * NormPosition and NormOfPosition translate between those and the norm numbers the project holds.
 * The controls are filled on construction; accept() then checks the input and, on a refused
 * number, returns without closing. The norm dialogs write into the project themselves but compute
 * nothing, while CEditDistance only hands back a number. An OK result tells the caller to go on,
 * so CEditDistanceNorm and CEditDistance turn an unchanged OK into reject().
 */
#include "ui/DistanceDialogs.h"
#include "ui/WindowSize.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"
#include "runs/AlgorithmSelection.h"
#include "ui/HelpWindow.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Positions index both kNormTexts and the radio array. The planar norms fill those below
// kGreatCirclePosition, so p < kGreatCirclePosition serves as the test for a planar radio;
// inserting a norm means moving these constants, the texts and the two position functions
// together.
constexpr int kGreatCirclePosition = 3;
constexpr int kNetworkPosition = 4;
constexpr double kLowestFactor = 1.0;
constexpr double kHighestFactor = 9.0;
constexpr double kHighestDistance = 2147483647.0;

const char* const kNormTexts[kNormPositionCount] = {"Rectilinear", "Euclidean", "Chebyshev",
                                                    "Great Circle", "Transport Network"};

bool IsPlanarProjection(const CRovanDoc& project) {
    return project.GetMapProjectionType() == kProjectionPlanar;
}

// OK, Cancel and Help under the dialog's controls.
QDialogButtonBox* AddButtons(QDialog& dialog, QVBoxLayout& layout) {
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    // accept is virtual, so connecting QDialog::accept still reaches the override of the dialog
    // passed in, and the checks there run before it closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [&dialog] { ShowDialogHelp(&dialog); });
    layout.addWidget(buttons);
    return buttons;
}

// The base document's route preferences: the route objective and the preference of each of
// the four road types the service weighs.
void RunRoutePreferencesDialog(QWidget* parent, CRovanDoc& project) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Route Preferences"));
    auto* form = new QFormLayout;
    auto* objective = new QSpinBox(&dialog);
    objective->setRange(0, 1);
    objective->setValue(project.routeObjective);
    form->addRow(QStringLiteral("Route Objective (0 quickest, 1 shortest):"), objective);
    const char* const roads[4] = {
        "Motorways:", "Main Roads:", "Secondary Roads:", "Local Streets:"};
    QDoubleSpinBox* preferences[4] = {};
    for (size_t k = 0; k < 4; ++k) {
        preferences[k] = new QDoubleSpinBox(&dialog);
        preferences[k]->setRange(0.0, 1.0);
        preferences[k]->setDecimals(2);
        preferences[k]->setSingleStep(0.1);
        preferences[k]->setValue(project.roadPreferences[k]);
        form->addRow(QString::fromUtf8(roads[k]), preferences[k]);
    }
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Compared before the assignment below overwrites the old value; the loop keeps the same order
    // for each road. The project is marked modified only if some value differs.
    bool changed = objective->value() != project.routeObjective;
    project.routeObjective = objective->value();
    for (size_t k = 0; k < 4; ++k) {
        changed = changed || preferences[k]->value() != project.roadPreferences[k];
        project.roadPreferences[k] = preferences[k]->value();
    }
    if (changed)
        project.SetModifiedFlag();
}
} // namespace

// ---------------------------------------------------------------- helpers

int NormPosition(int mapProjectionType, int norm) {
    // Planar norms 1, 2 and 3 take positions 0, 1 and 2; any other norm, such as 0 or 4, gives -1,
    // which Check ignores.
    if (mapProjectionType == kProjectionPlanar)
        return norm >= 1 && norm <= 3 ? norm - 1 : -1;
    return norm > 0 ? kNetworkPosition : kGreatCirclePosition;
}

// The position is not checked here: a planar -1 would come out as norm 0. Callers therefore pass
// on a ChosenPosition result only when it is 0 or more.
int NormOfPosition(int mapProjectionType, int position) {
    if (mapProjectionType == kProjectionPlanar)
        return position + 1;
    return position == kGreatCirclePosition ? kNormGreatCircle : kNormNetwork;
}

// Adding 0.5 before the floor rounds to the nearest multiple, halves upward. With d = 12.3456 and
// t = 0.01 the inverse is 100, 1234.56 + 0.5 floors to 1235, and the result is 12.35. Writing the
// test as !(t > 0) also returns d for a NaN tolerance.
double RoundToTolerance(double d, double t) {
    if (!(t > 0))
        return d;
    const double inverse = 1.0 / t;
    return std::floor(inverse * d + 0.5) / inverse;
}

// The tolerance is relative to w, so the order of the arguments matters: w is the old value. With
// w = 200 and t = 0.01, 201 is unchanged (1 is not above 2) and 203 is changed. For w = 0 the
// slightest difference counts.
bool IsChangedByTolerance(double v, double w, double t) {
    return std::fabs(v - w) > t * w;
}

bool ReadFieldNumber(const QLineEdit& field, double& value) {
    return ParseDouble(TrimBlanks(field.text().toStdString()), value);
}

QString FieldText(double value) {
    return Q(FormatShortest(value));
}

// Only reports; the accept() that calls it must return right after, or the dialog would go on to
// close. Selecting the text lets the next keystroke replace the refused number.
void RefuseField(const CRovanDoc& project, QLineEdit& field, double lower, double upper) {
    project.Host().DisplayErrorMessage(FormatRealRangeMessage(lower, upper));
    field.setFocus();
    field.selectAll();
}

// ---------------------------------------------------------------- the norm radios

CNormRadios::CNormRadios(QDialog& dialog, const char* planarGroupTitle) {
    auto* planar = new QGroupBox(QString::fromUtf8(planarGroupTitle), &dialog);
    auto* geographic = new QGroupBox(QStringLiteral("Albers or Mercator Map Projections"), &dialog);
    auto* planarLayout = new QVBoxLayout(planar);
    auto* geographicLayout = new QVBoxLayout(geographic);
    for (int p = 0; p < kNormPositionCount; ++p) {
        QGroupBox* group = p < kGreatCirclePosition ? planar : geographic;
        auto* radio = new QRadioButton(QString::fromUtf8(kNormTexts[p]), group);
        (p < kGreatCirclePosition ? planarLayout : geographicLayout)->addWidget(radio);
        radios[static_cast<size_t>(p)] = radio;
    }
    // One choice across both groups.
    auto* group = new QButtonGroup(&dialog);
    // Radio buttons exclude each other on their own only among children of one parent, and these
    // sit in two group boxes; without the button group a planar and a geographic radio could be
    // checked together.
    for (QRadioButton* radio : radios)
        group->addButton(radio);
    planarGroup = planar;
    geographicGroup = geographic;
}

int CNormRadios::CheckedPosition() const {
    for (int p = 0; p < kNormPositionCount; ++p)
        if (radios[static_cast<size_t>(p)]->isChecked())
            return p;
    return -1;
}

// EnableFor disables radios without unchecking them, so a checked radio may still be one the user
// could not have picked. Its position must not reach NormOfPosition, whose result would replace
// the project's norm.
int CNormRadios::ChosenPosition() const {
    const int p = CheckedPosition();
    return p >= 0 && Radio(p)->isEnabled() ? p : -1;
}

void CNormRadios::Check(int position) {
    if (position >= 0 && position < kNormPositionCount)
        radios[static_cast<size_t>(position)]->setChecked(true);
}

void CNormRadios::EnableFor(int mapProjectionType, bool networkAvailable) {
    const bool planar = mapProjectionType == kProjectionPlanar;
    for (int p = 0; p < kGreatCirclePosition; ++p)
        Radio(p)->setEnabled(planar);
    Radio(kGreatCirclePosition)->setEnabled(!planar);
    Radio(kNetworkPosition)->setEnabled(!planar && networkAvailable);
}

// ---------------------------------------------------------------- Compute Distances

CEditDistanceParameters::CEditDistanceParameters(CRovanDoc& project, QWidget* parent)
    : QDialog(parent), project(project), radios(*this, "Orthogonal Map Projections") {
    setWindowTitle(QStringLiteral("Compute Distances"));
    routePreferences = new QPushButton(QStringLiteral("Route Preferences..."), this);
    factorField = new QLineEdit(this);
    factorField->setText(FieldText(project.GetDistanceFactor()));

    auto* groups = new QHBoxLayout;
    groups->addWidget(radios.PlanarGroup());
    groups->addWidget(radios.GeographicGroup());
    auto* factorRow = new QHBoxLayout;
    auto* factorLabel = new QLabel(QStringLiteral("Distance &Factor:"), this);
    factorLabel->setBuddy(factorField);
    factorRow->addWidget(factorLabel);
    factorRow->addWidget(factorField);
    factorRow->addStretch();
    factorRow->addWidget(routePreferences);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(factorRow);
    AddButtons(*this, *layout);

    const int projection = project.GetMapProjectionType();
    const bool service = project.Host().IsMapPointAvailable();
    // Must come before the network test below, which reads the checked position. Without the
    // service a network norm shows its radio checked but disabled, and the factor stays editable.
    radios.Check(NormPosition(projection, project.GetDistanceNorm()));
    radios.EnableFor(projection, service);
    const bool network =
        !IsPlanarProjection(project) && service && radios.CheckedPosition() == kNetworkPosition;
    routePreferences->setEnabled(network);
    // The network's routes carry no factor.
    factorField->setEnabled(!network);

    // These react to clicked, which setChecked does not emit: the Check above leaves the project's
    // factor in the field, where NetworkClicked would put 1 in its place.
    connect(radios.Radio(kGreatCirclePosition), &QRadioButton::clicked, this,
            &CEditDistanceParameters::GreatCircleClicked);
    connect(radios.Radio(kNetworkPosition), &QRadioButton::clicked, this,
            &CEditDistanceParameters::NetworkClicked);
    connect(routePreferences, &QPushButton::clicked, this,
            &CEditDistanceParameters::EditRoutePreferences);
    for (int p = 0; p < kGreatCirclePosition; ++p)
        connect(radios.Radio(p), &QRadioButton::clicked, this, [this] {
            routePreferences->setEnabled(false);
            factorField->setEnabled(true);
        });
}

void CEditDistanceParameters::GreatCircleClicked() {
    radios.Check(kGreatCirclePosition);
    routePreferences->setEnabled(false);
    factorField->setEnabled(true);
}

void CEditDistanceParameters::NetworkClicked() {
    // accept() reads the field even when it is disabled, so this 1 becomes the project's factor:
    // with an old factor of 1.3 and a tolerance of 0.01, the change of 0.3 exceeds 0.013 and is
    // stored. Clicking another norm afterwards enables the field again but leaves the 1 in it.
    factorField->setText(FieldText(1.0));
    radios.Check(kNetworkPosition);
    routePreferences->setEnabled(true);
    factorField->setEnabled(false);
}

void CEditDistanceParameters::EditRoutePreferences() {
    RunRoutePreferencesDialog(this, project);
}

void CEditDistanceParameters::accept() {
    const double old = project.GetDistanceFactor();
    double factor = old;
    // The network's routes take no factor: a disabled field keeps the project's. The
    // project's own factor passes as it is, though a file may have brought one outside the
    // range typed values must keep to (a TSPLIB file's coordinate scale).
    if (!factorField->isEnabled()) {
        if (!ReadFieldNumber(*factorField, factor))
            factor = old;
    } else if (!ReadFieldNumber(*factorField, factor) ||
               ((factor < kLowestFactor || factor > kHighestFactor) && factor != old)) {
        RefuseField(project, *factorField, kLowestFactor, kHighestFactor);
        return;
    }
    // Reached only with a usable factor, so a refusal above leaves the project's norm and factor
    // untouched. The norm is replaced only when an enabled radio is checked.
    const int position = radios.ChosenPosition();
    if (position >= 0) {
        const int norm = NormOfPosition(project.GetMapProjectionType(), position);
        if (norm != project.GetDistanceNorm()) {
            project.SetModifiedFlag();
            project.SetDistanceNorm(norm);
        }
    }
    if (IsChangedByTolerance(factor, old, project.GetTolerance())) {
        project.SetModifiedFlag();
        project.SetDistanceFactor(factor);
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- Distance Norm

CEditDistanceNorm::CEditDistanceNorm(CRovanDoc& project, QWidget* parent)
    : QDialog(parent), project(project), radios(*this, "Orthogonal Map Projection") {
    setWindowTitle(QStringLiteral("Distance Norm"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(radios.PlanarGroup());
    groups->addWidget(radios.GeographicGroup());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    AddButtons(*this, *layout);
    const int projection = project.GetMapProjectionType();
    radios.Check(NormPosition(projection, project.GetDistanceNorm()));
    radios.EnableFor(projection, project.Host().IsMapPointAvailable());
}

// With no selectable radio checked the project's own norm stands in, which falls into the
// unchanged case. reject() there makes exec() return Rejected, and the command skips its
// recomputation.
void CEditDistanceNorm::accept() {
    const int position = radios.ChosenPosition();
    const int norm = position >= 0 ? NormOfPosition(project.GetMapProjectionType(), position)
                                   : project.GetDistanceNorm();
    if (norm == project.GetDistanceNorm()) {
        reject();
        return;
    }
    // Set before closing, because the command reads the new norm back from the project once exec()
    // returns.
    project.SetDistanceNorm(norm);
    project.SetModifiedFlag();
    QDialog::accept();
}

// ---------------------------------------------------------------- Edit Distance

CEditDistance::CEditDistance(const CRovanDoc& project, int i, int j, double d, QWidget* parent)
    : QDialog(parent), project(project) {
    const auto label = [&project](int k) {
        return project.facilities.at(static_cast<size_t>(k))->label;
    };
    setWindowTitle(Q(Format("Edit Distance %s - %s", label(i).c_str(), label(j).c_str())));
    // The rounded value, not d, is both the text shown and the reference for the change test, so
    // an OK on the untouched field counts as unchanged even when rounding moved d.
    initial = RoundToTolerance(d, project.GetTolerance());
    value = initial;
    field = new QLineEdit(FieldText(initial), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&New Distance:"), field);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddButtons(*this, *layout);
    KeepCaptionWhole(*this);
    field->setFocus();
    field->selectAll();
}

void CEditDistance::accept() {
    double entered = 0;
    if (!ReadFieldNumber(*field, entered) || entered < 0.0 || entered > kHighestDistance) {
        RefuseField(project, *field, 0.0, kHighestDistance);
        return;
    }
    value = entered;
    if (IsChangedByTolerance(entered, initial, project.GetTolerance()))
        QDialog::accept();
    else
        reject();
}
