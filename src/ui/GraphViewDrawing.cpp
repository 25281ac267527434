#include "ui/GraphViewDrawing.h"

#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Shape.h"
#include "ui/GraphViewPalette.h"

#include <QFont>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A symbol takes at most this share of the distance to its nearest neighbour across.
constexpr double kSpacingShare = 0.7;
// Symbols drawn smaller keep at least this half size in pixels.
constexpr double kLeastHalfSymbolPixels = 1.5;
// The nearest-neighbour distances of this many facilities give the typical spacing.
constexpr size_t kSpacingSamples = 256;

// Identifies the facilities and their places, so that the spacing is computed once for
// each layout.
uint64_t LayoutKey(const std::vector<CNode*>& facilities) {
    uint64_t key = 1469598103934665603ull ^ facilities.size();
    for (const CNode* facility : facilities) {
        key = (key ^ static_cast<uint32_t>(facility->viewPoint.x)) * 1099511628211ull;
        key = (key ^ static_cast<uint32_t>(facility->viewPoint.y)) * 1099511628211ull;
    }
    return key;
}

// The median, over a sample of facilities spread through the project's order, of the
// distance to the nearest facility at another place; 0 with fewer than two places.
double MedianNearestSpacing(const std::vector<CNode*>& facilities) {
    const size_t count = facilities.size();
    const size_t stride = std::max<size_t>(1, count / kSpacingSamples);
    std::vector<double> nearest;
    nearest.reserve(kSpacingSamples + 1);
    for (size_t i = 0; i < count; i += stride) {
        const SPoint a = facilities[i]->viewPoint;
        int64_t best = INT64_MAX;
        for (const CNode* other : facilities) {
            const int64_t dx = static_cast<int64_t>(other->viewPoint.x) - a.x;
            const int64_t dy = static_cast<int64_t>(other->viewPoint.y) - a.y;
            const int64_t squared = dx * dx + dy * dy;
            if (squared > 0 && squared < best)
                best = squared;
        }
        if (best != INT64_MAX)
            nearest.push_back(std::sqrt(static_cast<double>(best)));
    }
    if (nearest.empty())
        return 0;
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    return *middle;
}
} // namespace

int64_t CGraphPictureDrawer::FirstMultipleAbove(int64_t value, int64_t step) {
    int64_t quotient = value / step;
    if (quotient * step > value) // division truncated a negative value upwards
        --quotient;
    return (quotient + 1) * step;
}

QPoint CGraphPictureDrawer::Pixel(double viewX, double viewY) const {
    return mapping.ToDevicePixel(viewX, viewY);
}

void CGraphPictureDrawer::PreparePens(int width) {
    if (width == penWidth)
        return;
    penWidth = width;
    rgbPacked = 0xFFFFFFFFu;
    for (int i = 0; i <= kPaletteSize; ++i) {
        QPen& pen = palettePens[static_cast<size_t>(i)];
        pen = GetPalettePen(i < kPaletteSize ? i : -1);
        // One pixel is the shared hairline; wider pens scale with the picture.
        if (width > 1) {
            pen.setCosmetic(false);
            pen.setWidth(width);
        }
    }
}

const QPen& CGraphPictureDrawer::LinePen(const CPRGB& color) {
    if (color.IsPaletteIndex()) {
        const int index = color.GetPaletteIndex();
        return palettePens[static_cast<size_t>(index < kPaletteSize ? index : kPaletteSize)];
    }
    if (color.GetPacked() != rgbPacked) {
        rgbPacked = color.GetPacked();
        rgbPen = MakeHairlinePen(ToQColor(color));
        if (penWidth > 1) {
            rgbPen.setCosmetic(false);
            rgbPen.setWidth(penWidth);
        }
        rgbBrush = QBrush(ToQColor(color));
    }
    return rgbPen;
}

const QBrush& CGraphPictureDrawer::FillBrush(const CPRGB& color) {
    if (color.IsPaletteIndex())
        return GetPaletteBrush(color.GetPaletteIndex());
    LinePen(color); // makes the brush of the colour
    return rgbBrush;
}

void CGraphPictureDrawer::Draw(QPainter& painter, const CRovanDoc& project,
                               const SGraphPictureOptions& options, const CViewMapping& viewMapping,
                               const QRect& paintArea) {
    mapping = viewMapping;
    area = paintArea;
    painter.save();
    // The label font is label size view units high, in whole pixels as a screen font is.
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    const double height = static_cast<double>(project.labelSizeParam.Get()) * mapping.GetScale();
    labelHeight = static_cast<int>(std::clamp(std::lround(height), 1L, 1L << 20));
    font.setPixelSize(labelHeight);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    PreparePens(static_cast<int>(std::clamp(std::lround(mapping.GetScale()), 1L, 1L << 16)));
    painter.setPen(MakeHairlinePen(Qt::white)); // the default text colour

    const SRect& limits = project.GetLogicalViewLimits();
    if (options.map)
        mapDrawer.Draw(painter, project.backgroundMap, options.mapAppearance, mapping, area,
                       limits);
    if (options.grid && project.gridSizeParam.Get() > 0)
        DrawGrid(painter, limits, project.gridSizeParam.Get());

    painter.setPen(MakeHairlinePen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRect(Pixel(limits.left, limits.top), Pixel(limits.right, limits.bottom) - QPoint(1, 1)));

    distanceCount = 0;
    if (options.tours)
        for (const auto& tour : project.tours)
            DrawTour(painter, project, *tour, options.linkDistances);

    const bool labels = options.labels && !options.dragging;
    const double scale = mapping.GetScale();
    const double symbolLimit = GetSymbolLimit(project);
    if (labelsHeight != labelHeight) {
        this->labels.clear();
        distanceLabels.clear();
        labelsHeight = labelHeight;
    }
    if (labels && this->labels.size() != project.facilities.size())
        this->labels.resize(project.facilities.size());
    for (size_t slot = 0; slot < project.facilities.size(); ++slot) {
        const CNode* facility = project.facilities[slot];
        const QPointF centre = mapping.ToDevice(facility->viewPoint);
        const double half = std::min(static_cast<double>(facility->symbolSize), symbolLimit);
        // The outline, half a pen width, reaches past the symbol's square.
        const double reach = half * scale + penWidth / 2.0 + 2;
        // A label starts at the symbol's top-right corner; no character of it is wider
        // than two label heights.
        const double right =
            labels ? reach + 2.0 * labelHeight * static_cast<double>(facility->label.size())
                   : reach;
        const double bottom = labels ? std::max(reach, 2.0 * labelHeight) : reach;
        if (centre.x() + right >= area.left() && centre.x() - reach <= area.right() + 1 &&
            centre.y() + bottom >= area.top() && centre.y() - reach <= area.bottom() + 1) {
            DrawFacility(painter, *facility, half);
            if (labels)
                DrawLabel(painter, slot, *facility, half);
        }
    }
    painter.restore();
}

void CGraphPictureDrawer::DrawSymbol(QPainter& painter, const CNode& facility,
                                     const CViewMapping& viewMapping) {
    mapping = viewMapping;
    painter.save();
    PreparePens(static_cast<int>(std::clamp(std::lround(mapping.GetScale()), 1L, 1L << 16)));
    DrawFacility(painter, facility, static_cast<double>(facility.symbolSize));
    painter.restore();
}

void CGraphPictureDrawer::DrawGrid(QPainter& painter, const SRect& limits, int64_t gridSize) {
    painter.setPen(MakeHairlinePen(QColor(0, 255, 255)));
    const int top = Pixel(0, limits.top).y(), bottom = Pixel(0, limits.bottom).y();
    const int left = Pixel(limits.left, 0).x(), right = Pixel(limits.right, 0).x();
    // Lines closer than a pixel cover every pixel between the limits: filling is the same
    // picture, without millions of lines.
    if (static_cast<double>(gridSize) * mapping.GetScale() < 1.0) {
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), QColor(0, 255, 255));
        return;
    }
    // Lines outside the area would be clipped anyway; skipping them keeps a fine grid
    // over a zoomed-in view fast. The lines stay at the multiples of the grid size
    // strictly inside the limits. The area's edges in view units are rounded, and a view
    // unit may span many pixels: one unit more on each side keeps a line that falls on
    // the area's first or last pixel.
    const SRect visible = mapping.ToView(area.adjusted(-1, -1, 1, 1));
    const int64_t endX = std::min<int64_t>(limits.right, int64_t{visible.right} + 1);
    for (int64_t x = FirstMultipleAbove(std::max<int64_t>(limits.left, int64_t{visible.left} - 1),
                                        gridSize);
         x < endX; x += gridSize) {
        const int column = Pixel(static_cast<double>(x), 0).x();
        painter.drawLine(column, top, column, bottom);
    }
    const int64_t endY = std::min<int64_t>(limits.bottom, int64_t{visible.bottom} + 1);
    for (int64_t y =
             FirstMultipleAbove(std::max<int64_t>(limits.top, int64_t{visible.top} - 1), gridSize);
         y < endY; y += gridSize) {
        const int row = Pixel(0, static_cast<double>(y)).y();
        painter.drawLine(left, row, right, row);
    }
}

void CGraphPictureDrawer::DrawTour(QPainter& painter, const CRovanDoc& project, const CTour& tour,
                                   bool linkDistances) {
    if (tour.IsEmpty())
        return;
    painter.setPen(LinePen(tour.color));
    devicePoints.clear();
    bool inRange = true;
    for (POSITION position = tour.GetHeadPosition(); position != nullptr;
         position = CTour::NextPosition(position)) {
        const QPointF point = mapping.ToDevice(CTour::GetAt(position)->viewPoint);
        inRange = inRange && std::abs(point.x()) <= CViewMapping::kPixelLimit &&
                  std::abs(point.y()) <= CViewMapping::kPixelLimit;
        devicePoints.push_back(point);
    }
    if (tour.closed)
        devicePoints.push_back(devicePoints.front());
    if (inRange) {
        points.clear();
        for (const QPointF& point : devicePoints)
            points.push_back(Pixel(point));
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    } else {
        DrawClippedLinks(painter);
    }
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

void CGraphPictureDrawer::DrawClippedLinks(QPainter& painter) {
    // A deep zoom puts far-off facilities beyond the painter's range; each link is cut at
    // that range rather than bent towards a clamped end.
    for (size_t i = 1; i < devicePoints.size(); ++i) {
        QPointF from = devicePoints[i - 1], to = devicePoints[i];
        if (CViewMapping::ClipToPixelRange(from, to))
            painter.drawLine(Pixel(from), Pixel(to));
    }
}

QPoint CGraphPictureDrawer::Pixel(const QPointF& device) {
    return {static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y()))};
}

void CGraphPictureDrawer::DrawLinkDistance(QPainter& painter, const CRovanDoc& project,
                                           const CNode& from, const CNode& to) {
    const CDoubleMatrix& distances = project.distances;
    // A matrix not yet sized to the facilities has no distance to show.
    if (from.index < 0 || to.index < 0 || from.index >= distances.GetRows() ||
        to.index >= distances.GetColumns())
        return;
    // The midpoint in whole view units, halves dropped toward zero.
    const int64_t x = (static_cast<int64_t>(from.viewPoint.x) + to.viewPoint.x) / 2;
    const int64_t y = (static_cast<int64_t>(from.viewPoint.y) + to.viewPoint.y) / 2;
    const QPointF start = mapping.ToDevice(static_cast<double>(x), static_cast<double>(y));
    if (start.x() > area.right() + 1 || start.y() > area.bottom() + 1 ||
        start.y() + 2.0 * labelHeight < area.top())
        return;
    const std::string distance = Format("%.0lf", distances.At(from.index, to.index));
    if (distanceCount == distanceLabels.size())
        distanceLabels.emplace_back();
    DrawText(painter, static_cast<double>(x), static_cast<double>(y), distance,
             distanceLabels[distanceCount++]);
}

double CGraphPictureDrawer::GetSymbolLimit(const CRovanDoc& project) {
    const uint64_t key = LayoutKey(project.facilities);
    if (key != spacingKey) {
        spacingKey = key;
        facilitySpacing = MedianNearestSpacing(project.facilities);
    }
    if (facilitySpacing <= 0)
        return std::numeric_limits<double>::infinity();
    return std::max(kLeastHalfSymbolPixels / mapping.GetScale(),
                    kSpacingShare * facilitySpacing / 2);
}

void CGraphPictureDrawer::DrawFacility(QPainter& painter, const CNode& facility, double half) {
    painter.setPen(LinePen(facility.color));
    painter.setBrush(FillBrush(facility.color));
    const double x = facility.viewPoint.x, y = facility.viewPoint.y, s = half;
    // At its own size the hexagon's corners fall on whole view units (quarters of its
    // width dropped toward zero); drawn smaller, they are where they fall.
    const bool ownSize = half == static_cast<double>(facility.symbolSize);
    const int32_t w = 2 * facility.symbolSize;
    const double quarter = ownSize ? w / 4 : half / 2;
    const double threeQuarters = ownSize ? 3 * w / 4 : 1.5 * half;
    const QPoint topLeft = Pixel(x - s, y - s);
    // At least one pixel wide and high, so that every facility shows however far out.
    const QPoint bottomRight = Pixel(x + s, y + s);
    const QRect box(topLeft, QSize(std::max(1, bottomRight.x() - topLeft.x()),
                                   std::max(1, bottomRight.y() - topLeft.y())));
    switch (facility.shape) {
    case kShapeEllipse:
        painter.drawEllipse(box);
        break;
    case kShapeRectangle:
        painter.drawRect(box);
        break;
    case kShapeTriangle: {
        const QPoint corners[] = {Pixel(x - s, y + s), Pixel(x + s, y + s), Pixel(x, y - s)};
        painter.drawPolygon(corners, 3);
        break;
    }
    case kShapeDiamond: {
        const QPoint corners[] = {Pixel(x - s, y), Pixel(x, y - s), Pixel(x + s, y),
                                  Pixel(x, y + s)};
        painter.drawPolygon(corners, 4);
        break;
    }
    case kShapeHexagon: {
        const QPoint corners[] = {Pixel(x - s, y),
                                  Pixel(x - s + quarter, y - s),
                                  Pixel(x - s + threeQuarters, y - s),
                                  Pixel(x + s, y),
                                  Pixel(x - s + threeQuarters, y + s),
                                  Pixel(x - s + quarter, y + s)};
        painter.drawPolygon(corners, 6);
        break;
    }
    default:
        break;
    }
}

void CGraphPictureDrawer::DrawLabel(QPainter& painter, size_t slot, const CNode& facility,
                                    double half) {
    // The label's text starts at the symbol's top-right corner, in the facility's colour
    // (the symbol's pen).
    DrawText(painter, facility.viewPoint.x + half, facility.viewPoint.y - half, facility.label,
             labels[slot]);
}

void CGraphPictureDrawer::DrawText(QPainter& painter, double viewX, double viewY,
                                   const std::string& text, SLabel& entry) {
    if (text.empty())
        return;
    if (entry.label != text || entry.text.text().isEmpty()) {
        // Labels and numbers are plain ASCII.
        entry.label = text;
        entry.text.setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.prepare(QTransform(), painter.font());
    }
    painter.drawStaticText(Pixel(viewX, viewY), entry.text);
}
