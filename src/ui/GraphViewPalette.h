// The pens, brushes and colours the graph view draws with. Palette colours share one
// one-pixel pen and one solid brush per palette entry, made once; RGB colours get their
// own pen and brush where they are drawn.
#pragma once

#include "model/baselib/PRGB.h"

#include <QBrush>
#include <QColor>
#include <QPen>

QColor ToQColor(const CPRGB& color);
// The shared one-pixel solid pen of a palette entry (black outside the palette).
const QPen& GetPalettePen(int index);
// The shared solid brush of a palette entry (black outside the palette).
const QBrush& GetPaletteBrush(int index);
// A solid pen one device pixel wide, whatever the painter's scale.
QPen MakeHairlinePen(const QColor& color);
