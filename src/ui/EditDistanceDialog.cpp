/*
 * Runs the modal distance dialog on two facilities, found by index, and stores the result only
 * after OK.
 */
#include "ui/EditDistanceDialog.h"

#include "model/RovanDoc.h"
#include "ui/DistanceDialogs.h"

bool RunEditDistanceDialog(QWidget* parent, CRovanDoc& project, CNode& from, CNode& to) {
    const int i = from.index;
    const int j = to.index;
    // An index outside the project or a facility paired with itself opens nothing and returns
    // false.
    if (i < 0 || i >= project.GetFacilityCount() || j < 0 || j >= project.GetFacilityCount() ||
        i == j)
        return false;
    CEditDistance dialog(project, i, j, project.distances[i][j], parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Both directions, through the project's edit, which marks it modified and repaints.
    project.StoreEditedDistance(i, j, dialog.NewDistance());
    return true;
}
