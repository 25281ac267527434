// Stands in for the edit-distance dialog until it is built: shows the distance and
// stores nothing.
#include "ui/EditDistanceDialog.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"

#include <QMessageBox>

bool RunEditDistanceDialog(QWidget* parent, CRovanDoc& project, CNode& from, CNode& to) {
    const double distance = project.distances.At(from.index, to.index);
    QMessageBox::information(
        parent, QStringLiteral("Edit Distance"),
        QString::fromStdString(Format("Distance from %s to %s: %.2lf", from.label.c_str(),
                                      to.label.c_str(), distance)));
    return false;
}
