// The graph view's picture: background map, grid, view limits, tours with their link
// distances and facilities with their symbols and labels, in that order. The painter
// draws in view units (the caller sets the view-to-device transform), so the same code
// serves the window, the clipboard image and the printed page.
#pragma once

#include "model/baselib/LonLat.h"

#include <QString>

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
    int mapStyle = 0;
};

class CGraphPictureDrawer {
public:
    // Draws the picture; only what may reach the area (view units) is drawn.
    void Draw(QPainter& painter, const CRovanDoc& project, const SGraphPictureOptions& options,
              const SRect& area);

    // The first multiple of step strictly greater than value (step > 0).
    static int64_t FirstMultipleAbove(int64_t value, int64_t step);

private:
    void DrawMap(QPainter& painter, const CRovanDoc& project, int style);
    void DrawGrid(QPainter& painter, const SRect& limits, int64_t gridSize, const SRect& area);
    void DrawTour(QPainter& painter, const CRovanDoc& project, const CTour& tour,
                  bool linkDistances);
    void DrawLinkDistance(QPainter& painter, const CRovanDoc& project, const CNode& from,
                          const CNode& to);
    void DrawFacility(QPainter& painter, const CNode& facility, bool label);
    void DrawText(QPainter& painter, int32_t x, int32_t y, const char* text);

    // Reused from one picture to the next, so drawing does not allocate per facility.
    std::vector<QPoint> points;
    QString text;
    double ascent = 0;
    int64_t labelSize = 0;
};
