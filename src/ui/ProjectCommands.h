// The project commands that ask the user something before they act on the open project: a
// file (Export, the formulation writers, the solution readers, Output Log), a count and a
// seed (Add Random Facilities) or a value (the project parameters of the Edit menu), and
// the commands that set a project value or show it (Close Log, the report-level buttons,
// Properties). They live apart from the main frame because none of them opens, closes or
// arranges anything: each is a dialog and one call into the project or the host.
#pragma once

class CCommandRouter;
class COrvWinApp;
class IProjectWindows;
class QWidget;

// Gives the router the bodies of these commands; their dialogs open over parent.
void AddProjectCommands(CCommandRouter& router, QWidget& parent, const IProjectWindows& windows,
                        COrvWinApp& host);
