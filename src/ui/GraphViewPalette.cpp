/*
 * Turns palette indices into Qt pens and brushes through one table, which the first request builds
 * and which then lives until the program ends. The references handed out therefore stay valid, and
 * callers share the same objects.
 */
#include "ui/GraphViewPalette.h"

#include <array>

namespace {
struct SPaletteTools {
    std::array<QPen, kPaletteSize + 1> pens;
    std::array<QBrush, kPaletteSize + 1> brushes;

    SPaletteTools() {
        // The last slot serves every index outside the palette.
        for (int i = 0; i <= kPaletteSize; ++i) {
            const QColor color = ToQColor(CPRGB::FromPaletteIndex(i < kPaletteSize ? i : -1));
            pens[static_cast<size_t>(i)] = MakeHairlinePen(color);
            brushes[static_cast<size_t>(i)] = QBrush(color);
        }
    }
};

const SPaletteTools& GetTools() {
    static const SPaletteTools tools;
    return tools;
}

// Sends any index outside the palette to the extra slot at the end: -1 and kPaletteSize both give
// slot kPaletteSize, so the lookup stays within the arrays.
size_t Slot(int index) {
    return index >= 0 && index < kPaletteSize ? static_cast<size_t>(index) : kPaletteSize;
}
} // namespace

QColor ToQColor(const CPRGB& color) {
    const SRgb rgb = color.GetRgb();
    return QColor(rgb.red, rgb.green, rgb.blue);
}

const QPen& GetPalettePen(int index) {
    return GetTools().pens[Slot(index)];
}

const QBrush& GetPaletteBrush(int index) {
    return GetTools().brushes[Slot(index)];
}

QPen MakeHairlinePen(const QColor& color) {
    QPen pen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}
