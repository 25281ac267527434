/*
 * Connects the router's commands for single facilities and links to their dialogs. The pop-up
 * commands take the object the project holds as picked, while the by-label ones let the user
 * choose it in CSelectNodeByLabel. During a facility command the project carries the edit or
 * delete mode, which is cleared when the dialog ends.
 */
#include "ui/FacilityCommands.h"

#include "model/RovanDoc.h"
#include "runs/CommandTable.h"
#include "ui/CommandRouter.h"
#include "ui/EditDistanceDialog.h"
#include "ui/FacilityDialogs.h"
#include "ui/ProjectWindows.h"

using namespace CommandId;

namespace {
// Opens the dialog on the selected facility with the mode set in the project meanwhile.
void RunOnSelected(QWidget* parent, CRovanDoc& project, const FacilityDialogFunction& dialog,
                   int mode) {
    // The cast gives null both for no selection and for an object that is not a facility; nothing
    // opens then.
    auto* facility = dynamic_cast<CNode*>(project.selectedObject);
    if (facility == nullptr)
        return;
    const bool deleting = mode == kFacilityDelete;
    project.SetIsEditing(!deleting);
    project.SetIsDeleting(deleting);
    // Ends the mode on each way out, also when the dialog throws.
    struct SModeEnd {
        CRovanDoc& project;
        ~SModeEnd() {
            project.SetIsEditing(false);
            project.SetIsDeleting(false);
        }
    } end{project};
    dialog(parent, project, *facility, mode);
}
} // namespace

void EditSelectedFacility(QWidget* parent, CRovanDoc& project,
                          const FacilityDialogFunction& dialog) {
    RunOnSelected(parent, project, dialog, kFacilityEdit);
}

void DeleteSelectedFacility(QWidget* parent, CRovanDoc& project,
                            const FacilityDialogFunction& dialog) {
    RunOnSelected(parent, project, dialog, kFacilityDelete);
}

void EditPickedLink(QWidget* parent, CRovanDoc& project, const DistanceDialogFunction& dialog) {
    auto* from = dynamic_cast<CNode*>(project.linkFromObject);
    auto* to = dynamic_cast<CNode*>(project.linkToObject);
    if (from == nullptr || to == nullptr)
        return;
    dialog(parent, project, *from, *to);
}

void SelectFacilityByLabel(QWidget* parent, CRovanDoc& project, bool deleting) {
    // Modes left set are cleared first, and the new one is set before the dialog is constructed,
    // because its constructor reads the mode.
    project.ClearEditModes();
    if (deleting)
        project.SetIsDeleting(true);
    else
        project.SetIsEditing(true);
    struct SModeEnd {
        CRovanDoc& project;
        ~SModeEnd() { project.ClearEditModes(); }
    } end{project};
    CSelectNodeByLabel dialog(parent, project);
    dialog.exec();
}

void AddFacilityCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows) {
    // The project is looked up when a command runs, not when it is registered, so a handler acts
    // on the project current then; there must be one.
    const auto project = [&windows]() -> CRovanDoc& { return *windows.GetProject(); };
    router.SetHandler(kEditFacilityByLabel,
                      [&parent, project] { SelectFacilityByLabel(&parent, project(), false); });
    router.SetHandler(kDeleteFacilityByLabel,
                      [&parent, project] { SelectFacilityByLabel(&parent, project(), true); });
    router.SetHandler(kEditFacilityPopup, [&parent, project] {
        EditSelectedFacility(&parent, project(), &RunFacilityDialog);
    });
    router.SetHandler(kDeleteFacilityPopup, [&parent, project] {
        DeleteSelectedFacility(&parent, project(), &RunFacilityDialog);
    });
    router.SetHandler(kEditLinkPopup, [&parent, project] {
        EditPickedLink(&parent, project(), &RunEditDistanceDialog);
    });
}
