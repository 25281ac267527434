#include "ui/PrintFonts.h"

int PrintFontPixelSize(int resolution) {
    return (resolution * 10 + 71) / 72;
}

QFont MakePrintFont(const char* family, QFont::StyleHint fallback, int resolution) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(fallback);
    font.setWeight(QFont::Normal);
    font.setPixelSize(PrintFontPixelSize(resolution));
    return font;
}
