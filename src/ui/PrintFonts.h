// Fonts of the printed listings: a cell height (ascent plus descent) of 10 points in device
// units, the smallest whole number of device pixels not below resolution * 10 / 72.
#pragma once

#include <QFont>

class QPaintDevice;

int PrintFontPixelSize(int resolution);
// The family with a fallback style where the family is not installed, sized for the
// device so that its cell is as high as PrintFontPixelSize of the device's resolution.
QFont MakePrintFont(const char* family, QFont::StyleHint fallback, QPaintDevice* device);
