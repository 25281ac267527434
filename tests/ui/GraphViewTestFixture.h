// A planar project over 0..1000 x 0..1000 with a graph view on it, and helpers to look at
// rendered pictures.
#pragma once

#include "TestHost.h"
#include "ui/GraphView.h"

#include <QColor>
#include <QImage>
#include <QPoint>

struct SGraphViewFixture {
    // The unzoomed view shows -20..1020 in both axes: in an image of 520 x 520 pixels
    // one view unit is half a pixel and view (500, -500) falls on pixel (260, 260).
    static constexpr int kImageSize = 520;

    SGraphViewFixture() : view(&test.project) { view.resize(kImageSize, kImageSize); }

    CNode* Add(int32_t x, int32_t y, int shape = 0, CPRGB color = CPRGB::FromPaletteIndex(2),
               long size = 10, const std::string& label = "") {
        CNode* node = test.Add(x, y, label);
        node->shape = shape;
        node->color = color;
        node->SetSymbolSize(size);
        return node;
    }
    QImage Render() const { return view.RenderImage(QSize(kImageSize, kImageSize)); }
    // The pixel of a view point in an image rendered by Render().
    QPoint Pixel(double viewX, double viewY) const {
        return view.GetMapping().ToDevice(viewX, viewY).toPoint();
    }

    STestProject test;
    CGraphView view;
};

inline QColor ToColor(const SRgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Whether any pixel within radius of the point has exactly the colour.
inline bool HasColorNear(const QImage& image, QPoint point, const QColor& color, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixelColor(p) == color)
                return true;
        }
    return false;
}

// How many pixels of the rectangle differ from the colour.
inline int CountPixelsOtherThan(const QImage& image, const QRect& rect, const QColor& color) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.rect().contains(x, y) && image.pixelColor(x, y) != color)
                ++count;
    return count;
}
