// The toolbar's icons. File, edit, print, zoom, help, redraw and abort come from the
// desktop's icon theme under their freedesktop names (or the theme's symbolic variant),
// so the program looks like the rest of the desktop; where the theme has none, and for
// the buttons no theme knows (the view switches, the report levels, Evaluate, tiling),
// the program's own SVG pictures are used. Both are drawn from vectors, crisp at every
// scale factor.
#pragma once

#include <QIcon>
#include <QString>

// The theme looked in when the desktop's own theme lacks an icon.
constexpr const char* kFallbackIconTheme = "Adwaita";

// Sets the fallback theme; call once the application exists.
void PrepareIconTheme();

// A null icon for commands that have no toolbar button.
QIcon GetToolBarIcon(int commandId);

// The resource of the program's own picture for the command; empty when it has none.
QString GetToolBarPicture(int commandId);
