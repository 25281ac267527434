// The graph view's background map: the map styles a view draws its project's map in, with
// their colours, and the drawer that puts the map under the rest of the picture.
//
// The drawer simplifies the map to the device's pixel grid (a run of vertices that falls
// on one pixel is drawn as one vertex, and a run of pixels that a straight line passes
// within half a pixel of as that line), which keeps a detailed map fast when zoomed out.
// Drawing into an image (the window's picture, the clipboard's), it keeps the map's layer
// as an image of its own while the mapping, the map and the style stay the same, so that a
// repaint only copies the repainted area of that layer; a printer is drawn on directly.
#pragma once

#include "ui/ViewMapping.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

class CGeoMap;
class QPainter;

// The ways a map is drawn.
enum EMapStyle : int {
    kMapStyleOutline = 0,    // polygons outlined, lines and points, in one colour
    kMapStyleFilledLand = 1, // land filled over water, coasts outlined, roads on top
    kMapStyleThin = 2,       // roads and boundaries as thin, pale lines
};
constexpr int kMapStyleCount = 3;

// The colours a style draws with; each style uses some of them (GetMapColorUsed).
enum EMapColor : int { kMapBoundaries = 0, kMapRoads = 1, kMapLand = 2, kMapWater = 3 };
constexpr int kMapColorCount = 4;

using TMapColors = std::array<QColor, kMapColorCount>;

// The name of a style ("Outline", ...) and of a colour ("Boundaries", ...).
const char* GetMapStyleName(int style);
const char* GetMapColorName(int color);
bool GetMapColorUsed(int style, int color);
TMapColors GetDefaultMapColors(int style);

// What a view keeps of how its map is drawn: the style and the colours of every style.
struct SMapAppearance {
    SMapAppearance();
    int style = kMapStyleOutline;
    std::array<TMapColors, kMapStyleCount> colors;
    const TMapColors& GetColors() const;
    bool operator==(const SMapAppearance&) const = default;
};

class CGraphMapDrawer {
public:
    // Draws the map as the appearance says; only shapes that reach the area (painter
    // coordinates) are drawn. Water fills the limits (view units) in the filled style.
    void Draw(QPainter& painter, const std::shared_ptr<const CGeoMap>& map,
              const SMapAppearance& appearance, const CViewMapping& mapping, const QRect& area,
              const SRect& limits);

private:
    // Draws the shapes that reach the area straight onto the painter.
    void DrawShapes(QPainter& painter, const CGeoMap& map, const SMapAppearance& appearance,
                    const CViewMapping& mapping, const QRect& area, const SRect& limits);
    struct SPixelRing {
        uint32_t first = 0, count = 0;
        bool inRange = true; // every vertex within the painter's range
    };
    // The map's rings in device pixels for the mapping.
    void Simplify(const CGeoMap& map, const CViewMapping& mapping);
    void DrawRingLine(QPainter& painter, const CGeoMap& map, size_t ring, bool closed);
    void FillPolygon(QPainter& painter, const CGeoMap& map, size_t firstRing, size_t ringCount);
    // The ring's vertices as device points, cut to the painter's range (for a deep zoom).
    std::vector<QPointF> ClippedPolygon(const CGeoMap& map, size_t ring) const;

    std::shared_ptr<const CGeoMap> simplifiedMap;
    CViewMapping simplifiedMapping;
    std::vector<QPoint> pixels;
    std::vector<SPixelRing> pixelRings;
    std::vector<QRect> shapeRects;
    // The map's layer for the window's whole mapping, and what it was drawn from.
    QImage layer;
    std::shared_ptr<const CGeoMap> layerMap;
    CViewMapping layerMapping;
    SMapAppearance layerAppearance;
    SRect layerLimits;
};
