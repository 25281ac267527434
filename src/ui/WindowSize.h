// The main window's size and place between sessions, kept in the user's settings. The
// first time, and whenever the saved place no longer fits (another screen, another scale
// factor), the window opens at a size that fits the screen's available area.
#pragma once

#include <QSize>

class QWidget;

// The size the window would like when the screen has room for it.
constexpr QSize kPreferredWindowSize(1100, 760);

// Restores the saved geometry, or fits the preferred size to the screen and centres it.
void RestoreWindowSize(QWidget& window);
void SaveWindowSize(const QWidget& window);
// The preferred size, shrunk to leave room for the window frame within the available area.
QSize FitWindowSize(const QSize& preferred, const QSize& available);
// The width a window needs for its whole caption: the title in a bold face, as window
// managers write it, and room for the title bar's icon and buttons.
int CaptionWidth(const QWidget& window);
// A small dialog is at least as wide as its caption, so the title bar does not cut it.
void KeepCaptionWhole(QWidget& window);
