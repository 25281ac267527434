// Fonts of the printed listings: 10 points in device units, the smallest whole number of
// device pixels not below resolution * 10 / 72.
#pragma once

#include <QFont>

int PrintFontPixelSize(int resolution);
// The family with a fallback style where the family is not installed.
QFont MakePrintFont(const char* family, QFont::StyleHint fallback, int resolution);
