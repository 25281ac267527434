// The 16 x 15 toolbar images, drawn at start-up: the style's standard pictures where it
// has one, a short glyph otherwise.
#pragma once

#include <QIcon>

class QStyle;

// A null icon for commands that have no toolbar button.
QIcon GetToolBarIcon(int commandId, const QStyle* style);
