#include "ui/PrintFonts.h"

#include <QFontMetrics>
#include <QPaintDevice>

int PrintFontPixelSize(int resolution) {
    return (resolution * 10 + 71) / 72;
}

QFont MakePrintFont(const char* family, QFont::StyleHint fallback, QPaintDevice* device) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(fallback);
    font.setWeight(QFont::Normal);
    // Qt sizes a font by its em, which is smaller than its cell: the size is lowered
    // until the whole cell fits the height asked for.
    const int cellHeight = PrintFontPixelSize(device->logicalDpiY());
    font.setPixelSize(cellHeight);
    while (font.pixelSize() > 1 && QFontMetrics(font, device).height() > cellHeight)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
