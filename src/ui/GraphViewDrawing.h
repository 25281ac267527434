// The graph view's picture: background map, grid, view limits, tours with their link
// distances and facilities with their symbols and labels, in that order. Positions and
// sizes are given in view units; the mapping turns them into the painter's coordinates
// (window pixels, or the page of a printer), so the same code serves the window, the
// clipboard image and the printed page. Drawing happens in the painter's coordinates
// with whole-pixel shapes, which lets the painter use its fast paths for thousands of
// symbols.
#pragma once

#include "model/baselib/LonLat.h"
#include "model/baselib/PRGB.h"
#include "ui/GraphViewMap.h"
#include "ui/ViewMapping.h"

#include <QBrush>
#include <QPen>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include <vector>

class CRovanDoc;
class CNode;
class CTour;
class QPainter;
class QPoint;

// What one view shows.
struct SGraphPictureOptions {
    bool labels = false;        // facility labels
    bool linkDistances = false; // the distance of each tour link at its midpoint
    bool grid = false;
    bool map = false;
    bool tours = true; // the view menu's Edges switch
    bool dragging = false;
    SMapAppearance mapAppearance; // the map's style and colours
};

class CGraphPictureDrawer {
public:
    // Draws the picture; only what may reach the area (painter coordinates) is drawn.
    void Draw(QPainter& painter, const CRovanDoc& project, const SGraphPictureOptions& options,
              const CViewMapping& mapping, const QRect& area);

    // Draws one facility's symbol at its own size, without its label (the drag copy).
    void DrawSymbol(QPainter& painter, const CNode& facility, const CViewMapping& mapping);

    // The first multiple of step strictly greater than value (step > 0).
    static int64_t FirstMultipleAbove(int64_t value, int64_t step);

private:
    struct SLabel {
        std::string label;
        QStaticText text;
    };

    void DrawGrid(QPainter& painter, const SRect& limits, int64_t gridSize);
    void DrawTour(QPainter& painter, const CRovanDoc& project, const CTour& tour,
                  bool linkDistances);
    void DrawLinkDistance(QPainter& painter, const CRovanDoc& project, const CNode& from,
                          const CNode& to);
    // Draws the facility's symbol with the half size given in view units.
    void DrawFacility(QPainter& painter, const CNode& facility, double half);
    // Draws text with its top-left corner at the view point, laid out once in the entry.
    void DrawText(QPainter& painter, double viewX, double viewY, const std::string& text,
                  SLabel& entry);
    void DrawLabel(QPainter& painter, size_t slot, const CNode& facility, double half);
    // The largest half size, in view units, at which the symbols are drawn: symbols that
    // would overlap their neighbours are drawn smaller (never below a few pixels), so that
    // the tour between them stays readable; the facilities keep their own size.
    double GetSymbolLimit(const CRovanDoc& project);
    QPoint Pixel(double viewX, double viewY) const;
    // The nearest pixel of a device point within the painter's range.
    static QPoint Pixel(const QPointF& device);
    // Draws the links through devicePoints one by one, each cut to the painter's range.
    void DrawClippedLinks(QPainter& painter);
    // The pens of tours and symbols are one view unit wide, and never thinner than a pixel.
    void PreparePens(int width);
    const QPen& LinePen(const CPRGB& color);
    const QBrush& FillBrush(const CPRGB& color);

    // The background map, simplified for the last mapping it was drawn with.
    CGraphMapDrawer mapDrawer;
    // Valid during Draw.
    CViewMapping mapping;
    QRect area;
    int labelHeight = 0;
    // Reused from one picture to the next, so drawing does not allocate per facility.
    std::vector<QPoint> points;
    std::vector<QPointF> devicePoints;
    // The laid-out text of each facility's label and of each link's distance (counted
    // through the tours in drawing order); laying a text out costs far more than drawing
    // it. An entry is laid out again when its text or the font changes.
    std::vector<SLabel> labels;
    std::vector<SLabel> distanceLabels;
    size_t distanceCount = 0;
    int labelsHeight = 0;
    // The typical distance between neighbouring facilities (view units; 0 when there is
    // none), computed again only when the facilities or their places change.
    double facilitySpacing = 0;
    uint64_t spacingKey = 0;
    // Pens of the current width for the palette entries, and the last RGB pen and brush.
    std::array<QPen, kPaletteSize + 1> palettePens;
    int penWidth = 0;
    QPen rgbPen;
    QBrush rgbBrush;
    uint32_t rgbPacked = 0xFFFFFFFFu;
};
