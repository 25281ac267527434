// The dialogs over a project's distances: the compute-distances dialog (norm, factor and
// route preferences before every distance is computed again), the distance norm dialog and
// the edit-distance dialog of one link. Each reads the project when it opens and is used
// once; messages go to the project's host as warnings, after which the dialog stays open.
#pragma once

#include <QDialog>

#include <array>

class CRovanDoc;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The five norm radios, in the order the dialogs show them: "Rectilinear", "Euclidean",
// "Chebyshev" (the planar norms), "Great Circle", "Transport Network".
constexpr int kNormPositionCount = 5;
// The radio of a norm: planar projection p = norm − 1; geographic p = 4 for a norm above 0,
// else 3. −1 when the norm has no radio for the projection.
int NormPosition(int mapProjectionType, int norm);
// The norm of a radio: planar norm = p + 1; geographic 0 for p = 3, else 4.
int NormOfPosition(int mapProjectionType, int position);

// d brought to the nearest multiple of the tolerance t, floor((1/t) × d + 0.5) / (1/t);
// d itself when t is not positive (there is no multiple to round to).
double RoundToTolerance(double d, double t);
// The tolerance test: v differs from w when |v − w| > t × w.
bool IsChangedByTolerance(double v, double w, double t);

// The norm radios in their two groups, shared by both norm dialogs.
class CNormRadios {
public:
    CNormRadios(QDialog& dialog, const char* planarGroupTitle);
    QWidget* PlanarGroup() const { return planarGroup; }
    QWidget* GeographicGroup() const { return geographicGroup; }
    QRadioButton* Radio(int position) const { return radios[static_cast<size_t>(position)]; }
    // The checked position, or −1.
    int CheckedPosition() const;
    // The checked position when its radio may be chosen, else −1: a norm the projection
    // does not offer (a geographic project's planar norm read from a file shows as the
    // network's radio, which is disabled without the service) is kept as it is.
    int ChosenPosition() const;
    void Check(int position);
    // Enables the radios the projection allows: the planar ones, or great circle and,
    // with networkAvailable, the network.
    void EnableFor(int mapProjectionType, bool networkAvailable);

private:
    QWidget* planarGroup;
    QWidget* geographicGroup;
    std::array<QRadioButton*, kNormPositionCount> radios{};
};

// "Compute Distances": on OK the chosen norm and, when it changed by the tolerance test, the
// factor are set in the project (marking it modified); the dialog always ends with OK then,
// and the command asks before it computes.
class CEditDistanceParameters : public QDialog {
    Q_OBJECT
public:
    CEditDistanceParameters(CRovanDoc& project, QWidget* parent = nullptr);
    void accept() override;

    CNormRadios& Radios() { return radios; }
    QLineEdit* FactorField() const { return factorField; }
    QPushButton* RoutePreferencesButton() const { return routePreferences; }

private:
    void GreatCircleClicked();
    void NetworkClicked();
    void EditRoutePreferences();

    CRovanDoc& project;
    CNormRadios radios;
    QLineEdit* factorField;
    QPushButton* routePreferences;
};

// "Distance Norm": OK with a norm other than the project's sets it and ends with OK (the
// command then computes every distance); the same norm ends with Cancel.
class CEditDistanceNorm : public QDialog {
    Q_OBJECT
public:
    CEditDistanceNorm(CRovanDoc& project, QWidget* parent = nullptr);
    void accept() override;

    CNormRadios& Radios() { return radios; }

private:
    CRovanDoc& project;
    CNormRadios radios;
};

// "Edit Distance %s - %s": the distance from facility i to facility j, starting at d brought
// to the project's tolerance. OK with a value changed by the tolerance test ends with OK and
// the value in NewDistance(); an unchanged one ends with Cancel. The caller stores it.
class CEditDistance : public QDialog {
    Q_OBJECT
public:
    CEditDistance(const CRovanDoc& project, int i, int j, double d, QWidget* parent = nullptr);
    void accept() override;

    double InitialDistance() const { return initial; }
    double NewDistance() const { return value; }
    QLineEdit* DistanceField() const { return field; }

private:
    const CRovanDoc& project;
    double initial;
    double value;
    QLineEdit* field;
};

// A real number typed into a field, in the C locale's notation; false when it is none.
bool ReadFieldNumber(const QLineEdit& field, double& value);
// The number as a field shows it: the shortest text that reads back as the same double.
QString FieldText(double value);
// The toolkit's range message through the project's host, with the focus back on the field.
void RefuseField(const CRovanDoc& project, QLineEdit& field, double lower, double upper);
