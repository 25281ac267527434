#include "ui/GraphViewDrawing.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Shape.h"
#include "ui/GraphViewPalette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace {
bool Intersects(const SRect& a, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return left < a.right && a.left < right && top < a.bottom && a.top < bottom;
}

void SelectColor(QPainter& painter, const CPRGB& color) {
    if (color.IsPaletteIndex()) {
        painter.setPen(GetPalettePen(color.GetPaletteIndex()));
        painter.setBrush(GetPaletteBrush(color.GetPaletteIndex()));
    } else {
        const QColor rgb = ToQColor(color);
        painter.setPen(MakeHairlinePen(rgb));
        painter.setBrush(QBrush(rgb));
    }
}
} // namespace

int64_t CGraphPictureDrawer::FirstMultipleAbove(int64_t value, int64_t step) {
    int64_t quotient = value / step;
    if (quotient * step > value) // division truncated a negative value upwards
        --quotient;
    return (quotient + 1) * step;
}

void CGraphPictureDrawer::Draw(QPainter& painter, const CRovanDoc& project,
                               const SGraphPictureOptions& options, const SRect& area) {
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    labelSize = std::max<long>(1, project.labelSizeParam.Get());
    font.setPixelSize(static_cast<int>(std::min<int64_t>(labelSize, 1 << 24)));
    painter.setFont(font);
    ascent = QFontMetricsF(font, painter.device()).ascent();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(MakeHairlinePen(Qt::white)); // the default text colour

    if (options.map)
        DrawMap(painter, project, options.mapStyle);
    const SRect& limits = project.GetLogicalViewLimits();
    if (options.grid && project.gridSizeParam.Get() > 0)
        DrawGrid(painter, limits, project.gridSizeParam.Get(), area);

    painter.setPen(MakeHairlinePen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(limits.left, limits.top, static_cast<double>(limits.right) - limits.left,
                            static_cast<double>(limits.bottom) - limits.top));

    if (options.tours)
        for (const CTour* tour : project.tours)
            DrawTour(painter, project, *tour, options.linkDistances);

    const bool labels = options.labels && !options.dragging;
    for (const CNode* facility : project.facilities) {
        const SRect& box = facility->symbolRect;
        // A label starts at the symbol's top-right corner; no label character is wider
        // than two label heights.
        const int64_t labelRight =
            labels ? box.right + 2 * labelSize * static_cast<int64_t>(facility->label.size()) : box.right;
        const int64_t labelBottom = labels ? box.top + 2 * labelSize : box.bottom;
        if (Intersects(area, box.left, box.top, std::max<int64_t>(box.right, labelRight),
                       std::max<int64_t>(box.bottom, labelBottom)))
            DrawFacility(painter, *facility, labels);
    }
    painter.restore();
}

void CGraphPictureDrawer::DrawMap(QPainter& /*painter*/, const CRovanDoc& /*project*/,
                                  int /*style*/) {
    // The project keeps only the map file's name so far; there is no map object to draw.
}

void CGraphPictureDrawer::DrawGrid(QPainter& painter, const SRect& limits, int64_t gridSize,
                                   const SRect& area) {
    painter.setPen(MakeHairlinePen(QColor(0, 255, 255)));
    // Lines outside the area would be clipped anyway; skipping them keeps a fine grid
    // over a zoomed-in view fast. The lines stay at the multiples of the grid size
    // strictly inside the limits.
    const int64_t firstX = FirstMultipleAbove(std::max<int64_t>(limits.left, area.left - 1), gridSize);
    const int64_t endX = std::min<int64_t>(limits.right, static_cast<int64_t>(area.right) + 1);
    for (int64_t x = firstX; x < endX; x += gridSize)
        painter.drawLine(QPointF(x, limits.top), QPointF(x, limits.bottom));
    const int64_t firstY = FirstMultipleAbove(std::max<int64_t>(limits.top, area.top - 1), gridSize);
    const int64_t endY = std::min<int64_t>(limits.bottom, static_cast<int64_t>(area.bottom) + 1);
    for (int64_t y = firstY; y < endY; y += gridSize)
        painter.drawLine(QPointF(limits.left, y), QPointF(limits.right, y));
}

void CGraphPictureDrawer::DrawTour(QPainter& painter, const CRovanDoc& project, const CTour& tour,
                                   bool linkDistances) {
    if (tour.IsEmpty())
        return;
    if (tour.color.IsPaletteIndex())
        painter.setPen(GetPalettePen(tour.color.GetPaletteIndex()));
    else
        painter.setPen(MakeHairlinePen(ToQColor(tour.color)));
    points.clear();
    for (POSITION position = tour.GetHeadPosition(); position != nullptr;
         position = CTour::NextPosition(position)) {
        const SPoint& point = CTour::GetAt(position)->viewPoint;
        points.emplace_back(point.x, point.y);
    }
    if (tour.closed)
        points.push_back(points.front());
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    if (!linkDistances)
        return;
    // The text takes the pen's colour, which is the tour's.
    const CNode* previous = nullptr;
    for (POSITION position = tour.GetHeadPosition(); position != nullptr;
         position = CTour::NextPosition(position)) {
        const CNode* facility = CTour::GetAt(position);
        if (previous != nullptr)
            DrawLinkDistance(painter, project, *previous, *facility);
        previous = facility;
    }
    if (tour.closed)
        DrawLinkDistance(painter, project, *previous, *tour.GetFirst());
}

void CGraphPictureDrawer::DrawLinkDistance(QPainter& painter, const CRovanDoc& project,
                                           const CNode& from, const CNode& to) {
    const CDoubleMatrix& distances = project.distances;
    // A matrix not yet sized to the facilities has no distance to show.
    if (from.index < 0 || to.index < 0 || from.index >= distances.GetRows() ||
        to.index >= distances.GetColumns())
        return;
    const int64_t x = (static_cast<int64_t>(from.viewPoint.x) + to.viewPoint.x) / 2;
    const int64_t y = (static_cast<int64_t>(from.viewPoint.y) + to.viewPoint.y) / 2;
    const std::string distance = Format("%.0lf", distances.At(from.index, to.index));
    DrawText(painter, static_cast<int32_t>(x), static_cast<int32_t>(y), distance.c_str());
}

void CGraphPictureDrawer::DrawFacility(QPainter& painter, const CNode& facility, bool label) {
    SelectColor(painter, facility.color);
    const int32_t x = facility.viewPoint.x, y = facility.viewPoint.y, s = facility.symbolSize;
    const int32_t w = 2 * s;
    switch (facility.shape) {
    case kShapeEllipse:
        painter.drawEllipse(QRectF(x - s, y - s, w, w));
        break;
    case kShapeRectangle:
        painter.drawRect(QRectF(x - s, y - s, w, w));
        break;
    case kShapeTriangle: {
        const QPoint corners[] = {{x - s, y + s}, {x + s, y + s}, {x, y - s}};
        painter.drawPolygon(corners, 3);
        break;
    }
    case kShapeDiamond: {
        const QPoint corners[] = {{x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}};
        painter.drawPolygon(corners, 4);
        break;
    }
    case kShapeHexagon: {
        const QPoint corners[] = {{x - s, y},         {x - s + w / 4, y - s}, {x - s + 3 * w / 4, y - s},
                                  {x + s, y},         {x - s + 3 * w / 4, y + s}, {x - s + w / 4, y + s}};
        painter.drawPolygon(corners, 6);
        break;
    }
    default:
        break;
    }
    if (label)
        DrawText(painter, x + s, y - s, facility.label.c_str());
}

void CGraphPictureDrawer::DrawText(QPainter& painter, int32_t x, int32_t y, const char* characters) {
    // Labels and numbers are plain ASCII; the text buffer is reused.
    text = QLatin1String(characters);
    painter.drawText(QPointF(x, y + ascent), text);
}
