// The desktop's commands over single facilities and links: the pop-up menus' Edit and
// Delete of the picked facility and Edit of the picked link, and the by-label commands
// with their select dialog.
#pragma once

#include <functional>

class CCommandRouter;
class CNode;
class CRovanDoc;
class IProjectWindows;
class QWidget;

using FacilityDialogFunction = std::function<bool(QWidget*, CRovanDoc&, CNode&, int)>;
using DistanceDialogFunction = std::function<bool(QWidget*, CRovanDoc&, CNode&, CNode&)>;

// The facility under the last pop-up menu (the project's selected object) in the
// facility dialog, in edit or delete mode; the mode is the project's while it is open.
void EditSelectedFacility(QWidget* parent, CRovanDoc& project,
                          const FacilityDialogFunction& dialog);
void DeleteSelectedFacility(QWidget* parent, CRovanDoc& project,
                            const FacilityDialogFunction& dialog);
// The distance dialog for the picked link (the project's link objects).
void EditPickedLink(QWidget* parent, CRovanDoc& project, const DistanceDialogFunction& dialog);
// Edit or Delete Facility by Label: the select dialog in that mode.
void SelectFacilityByLabel(QWidget* parent, CRovanDoc& project, bool deleting);

// Gives the router the bodies of these commands; their dialogs open over parent.
void AddFacilityCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows);
