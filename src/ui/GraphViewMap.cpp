/*
 * Draws the geographic background map under the graph, as outlines or as filled land on water.
 * Draw first turns the map's vertices into whole pixels for the current mapping, dropping pixels
 * that add nothing, and keeps that result until the map or the mapping changes. For a plain raster
 * target it also keeps the finished picture as an image and only copies from it; other targets get
 * the shapes directly. Rings reaching past the painter's coordinate range go back to the exact
 * vertices and are clipped, so the drawing helpers depend on the map and mapping that Draw
 * simplified last.
 */
#include "ui/GraphViewMap.h"

#include "maps/GeoMap.h"
#include "ui/GraphViewPalette.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLimit = CViewMapping::kPixelLimit;

// Rounds outwards and adds a pixel on each side, so that rounding cannot make a shape at the edge
// miss the intersection test: a span from 10.3 to 20.2 becomes 9 to 22. The values are clamped
// before the cast because a deep zoom can push them beyond what an int holds.
QRect DeviceRect(const CViewMapping& mapping, const SRect& rect) {
    const QPointF a = mapping.ToDevice(rect.left, rect.top);
    const QPointF b = mapping.ToDevice(rect.right, rect.bottom);
    auto clamp = [](double value) { return static_cast<int>(std::clamp(value, -kLimit, kLimit)); };
    return QRect(QPoint(clamp(std::floor(a.x())) - 1, clamp(std::floor(a.y())) - 1),
                 QPoint(clamp(std::ceil(b.x())) + 1, clamp(std::ceil(b.y())) + 1));
}

// Drops the inner pixels of straight runs: from each kept pixel the line goes on to the
// farthest pixel such that every pixel in between lies within half a pixel of the line
// (a cone of directions that narrows with each pixel, the sleeve of Zhao and Saalfeld).
// Works in place; returns the pixels kept, the first and the last among them.
uint32_t DropStraightRuns(QPoint* p, uint32_t count) {
    constexpr double kTolerance = 0.5;
    // With fewer than three pixels there is no inner one to drop.
    if (count < 3)
        return count;
    // The kept pixels overwrite the front of the array. This cannot destroy unread input, because
    // the write position never passes the last pixel already examined.
    uint32_t kept = 1;
    uint32_t i = 1;
    while (i < count) {
        // For (0,0), (1,0), (2,0), (3,0), (3,5) the first run reaches (3,0), since (3,5) leaves
        // the cone; the next run starts there, and (0,0), (3,0), (3,5) remain.
        const QPoint anchor = p[kept - 1];
        double loX = 0, loY = 0, hiX = 0, hiY = 0; // the cone's clockwise and other edge
        double reach = 0;
        uint32_t last = i;
        for (uint32_t j = i; j < count; ++j) {
            const double dx = p[j].x() - anchor.x(), dy = p[j].y() - anchor.y();
            const double d = std::sqrt(dx * dx + dy * dy);
            // A pixel inside the cone but back towards the anchor would be cut off.
            if (j > i &&
                (d + kTolerance < reach || loX * dy - loY * dx < 0 || dx * hiY - dy * hiX < 0))
                break;
            // The distance d cannot be 0 here: Simplify removes equal neighbours, so a run's first
            // pixel is at least 1 away from the anchor, and a later return to the anchor has
            // already ended the run by the reach test. At distance 1 the cone opens 30 degrees to
            // each side, at distance 10 only about 3.
            const double sine = std::min(1.0, kTolerance / d), cosine = std::sqrt(1 - sine * sine);
            const double aX = dx * cosine + dy * sine, aY = -dx * sine + dy * cosine;
            const double bX = dx * cosine - dy * sine, bY = dx * sine + dy * cosine;
            // Each edge moves only inwards, so the cone stays the intersection of the cones of the
            // pixels passed so far. That is what holds the earlier pixels of the run within the
            // tolerance too.
            if (j == i || loX * aY - loY * aX > 0) {
                loX = aX;
                loY = aY;
            }
            if (j == i || hiX * bY - hiY * bX < 0) {
                hiX = bX;
                hiY = bY;
            }
            reach = std::max(reach, d);
            last = j;
        }
        // The first pixel of a run is accepted without a test, so each pass keeps one pixel and
        // moves on. The final run ends at the last pixel, which is therefore kept.
        p[kept++] = p[last];
        i = last + 1;
    }
    return kept;
}

// One side of the range square for the polygon clipper: inside when side(p) >= 0.
template <typename TSide, typename TCross>
void ClipAgainst(std::vector<QPointF>& polygon, TSide side, TCross cross) {
    if (polygon.empty())
        return;
    std::vector<QPointF> result;
    result.reserve(polygon.size() + 4);
    // Starting from the last point makes the closing edge the first one tested.
    QPointF previous = polygon.back();
    bool previousInside = side(previous) >= 0;
    for (const QPointF& point : polygon) {
        const bool inside = side(point) >= 0;
        // A crossing is computed only when the two ends lie on different sides, so their
        // coordinates across the limit differ and the division in cross is not by zero. It is
        // pushed before the point to keep the outline's order.
        if (inside != previousInside)
            result.push_back(cross(previous, point));
        if (inside)
            result.push_back(point);
        previous = point;
        previousInside = inside;
    }
    polygon.swap(result);
}
} // namespace

const char* GetMapStyleName(int style) {
    switch (style) {
    case kMapStyleOutline:
        return "Outline";
    case kMapStyleFilledLand:
        return "Filled Land with Water";
    case kMapStyleThin:
        return "Roads and Boundaries Thin";
    default:
        return "Unknown";
    }
}

const char* GetMapColorName(int color) {
    switch (color) {
    case kMapBoundaries:
        return "Boundaries";
    case kMapRoads:
        return "Roads";
    case kMapLand:
        return "Land";
    case kMapWater:
        return "Water";
    default:
        return "Unknown";
    }
}

// Land and water matter only to the filled style, the one in which DrawShapes paints areas;
// boundaries and roads are drawn in each style.
bool GetMapColorUsed(int style, int color) {
    if (color == kMapBoundaries || color == kMapRoads)
        return true;
    return style == kMapStyleFilledLand && (color == kMapLand || color == kMapWater);
}

// The position of a colour in the list is the index by which DrawShapes reads it, so the order
// must follow the kMap colour constants. An unknown style gets the colours of the outline style.
TMapColors GetDefaultMapColors(int style) {
    switch (style) {
    case kMapStyleFilledLand:
        return {QColor(110, 130, 90), QColor(176, 96, 64), QColor(236, 232, 204),
                QColor(190, 216, 240)};
    case kMapStyleThin:
        return {QColor(184, 184, 184), QColor(214, 178, 130), QColor(236, 232, 204),
                QColor(190, 216, 240)};
    default:
        return {QColor(72, 84, 96), QColor(72, 84, 96), QColor(236, 232, 204),
                QColor(190, 216, 240)};
    }
}

// Each style has its own set of colours, so changing the style leaves the colours of the others as
// they were.
SMapAppearance::SMapAppearance() {
    for (int style = 0; style < kMapStyleCount; ++style)
        colors[static_cast<size_t>(style)] = GetDefaultMapColors(style);
}

// A style outside the known range takes the colours of the nearest valid one instead of reading
// past the array.
const TMapColors& SMapAppearance::GetColors() const {
    return colors[static_cast<size_t>(std::clamp(style, 0, kMapStyleCount - 1))];
}

// Fills pixels, pixelRings and shapeRects, which run parallel to the map's rings and shapes. The
// drawing methods index them with the map's own ring and shape numbers, so they must be rebuilt
// together.
void CGraphMapDrawer::Simplify(const CGeoMap& map, const CViewMapping& mapping) {
    const std::vector<SPoint>& vertices = map.GetViewPoints();
    const std::vector<SMapRing>& rings = map.GetRings();
    pixels.clear();
    pixels.reserve(vertices.size() / 2);
    pixelRings.assign(rings.size(), {});
    const double scale = mapping.GetScale();
    const QPointF origin = mapping.ToDevice(0, 0);
    for (size_t r = 0; r < rings.size(); ++r) {
        SPixelRing& out = pixelRings[r];
        // An offset rather than a pointer, because pixels may move in memory as it grows.
        out.first = static_cast<uint32_t>(pixels.size());
        const SPoint* v = vertices.data() + rings[r].firstVertex;
        for (uint32_t i = 0; i < rings[r].vertexCount; ++i) {
            const double x = origin.x() + v[i].x * scale, y = origin.y() + v[i].y * scale;
            if (std::abs(x) > kLimit || std::abs(y) > kLimit)
                out.inRange = false;
            // Pixels of an out-of-range ring are clamped and thus distorted; they serve for the
            // ring's count, while its lines and fills are made from the vertices again.
            const QPoint pixel(static_cast<int>(std::lround(std::clamp(x, -kLimit, kLimit))),
                               static_cast<int>(std::lround(std::clamp(y, -kLimit, kLimit))));
            // The pixel grid: a vertex on the pixel of the one before adds nothing.
            if (pixels.size() > out.first && pixels.back() == pixel)
                continue;
            // The first vertex of a ring gets here even if the ring before ended on the same
            // pixel, so a ring with vertices keeps at least one pixel.
            pixels.push_back(pixel);
        }
        out.count = static_cast<uint32_t>(pixels.size()) - out.first;
        // The ring is still the last one in pixels, so cutting the vector to the shorter count
        // removes only its own leftovers.
        if (out.inRange) {
            out.count = DropStraightRuns(pixels.data() + out.first, out.count);
            pixels.resize(out.first + out.count);
        }
    }
    const std::vector<SMapShape>& shapes = map.GetShapes();
    shapeRects.resize(shapes.size());
    for (size_t s = 0; s < shapes.size(); ++s)
        shapeRects[s] = DeviceRect(mapping, shapes[s].bounds);
}

// Converts with simplifiedMapping, which Draw must have set. The result may be empty when the ring
// lies wholly outside the range.
std::vector<QPointF> CGraphMapDrawer::ClippedPolygon(const CGeoMap& map, size_t ring) const {
    const SMapRing& r = map.GetRings()[ring];
    std::vector<QPointF> polygon;
    polygon.reserve(r.vertexCount);
    for (uint32_t i = 0; i < r.vertexCount; ++i)
        polygon.push_back(simplifiedMapping.ToDevice(map.GetViewPoints()[r.firstVertex + i]));
    // Sutherland-Hodgman against each side of the painter's range square.
    auto crossX = [](double limit) {
        // The point where the edge meets the limit: from x 80 to x 120 with limit 100, t is 0.5
        // and y is halfway. The limit itself is stored, so rounding cannot put the point outside
        // again.
        return [limit](const QPointF& a, const QPointF& b) {
            const double t = (limit - a.x()) / (b.x() - a.x());
            return QPointF(limit, a.y() + t * (b.y() - a.y()));
        };
    };
    auto crossY = [](double limit) {
        return [limit](const QPointF& a, const QPointF& b) {
            const double t = (limit - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), limit);
        };
    };
    ClipAgainst(
        polygon, [](const QPointF& p) { return p.x() + kLimit; }, crossX(-kLimit));
    ClipAgainst(
        polygon, [](const QPointF& p) { return kLimit - p.x(); }, crossX(kLimit));
    ClipAgainst(
        polygon, [](const QPointF& p) { return p.y() + kLimit; }, crossY(-kLimit));
    ClipAgainst(
        polygon, [](const QPointF& p) { return kLimit - p.y(); }, crossY(kLimit));
    return polygon;
}

void CGraphMapDrawer::DrawRingLine(QPainter& painter, const CGeoMap& map, size_t ring,
                                   bool closed) {
    const SPixelRing& r = pixelRings[ring];
    if (r.count == 0)
        return;
    // A ring that shrank to a single pixel still shows as a dot.
    if (r.count == 1) {
        painter.drawPoint(pixels[r.first]);
        return;
    }
    if (r.inRange) {
        if (closed)
            painter.drawPolygon(pixels.data() + r.first, static_cast<int>(r.count));
        else
            painter.drawPolyline(pixels.data() + r.first, static_cast<int>(r.count));
        return;
    }
    // A deep zoom: each segment is cut at the painter's range, keeping its direction.
    const SMapRing& source = map.GetRings()[ring];
    const SPoint* v = map.GetViewPoints().data() + source.firstVertex;
    // Four vertices give four segments when closed and three when open. The subtraction cannot
    // wrap, as a ring without vertices has a count of 0 and returned above.
    const uint32_t segments = closed ? source.vertexCount : source.vertexCount - 1;
    for (uint32_t i = 0; i < segments; ++i) {
        QPointF from = simplifiedMapping.ToDevice(v[i]);
        QPointF to = simplifiedMapping.ToDevice(v[(i + 1) % source.vertexCount]);
        if (CViewMapping::ClipToPixelRange(from, to))
            painter.drawLine(from, to);
    }
}

void CGraphMapDrawer::FillPolygon(QPainter& painter, const CGeoMap& map, size_t firstRing,
                                  size_t ringCount) {
    bool inRange = true;
    for (size_t r = firstRing; r < firstRing + ringCount; ++r)
        inRange = inRange && pixelRings[r].inRange;
    // The common case of one ring without holes avoids building a path; with fewer than three
    // pixels there is no area to fill.
    if (ringCount == 1 && inRange) {
        const SPixelRing& r = pixelRings[firstRing];
        if (r.count >= 3)
            painter.drawPolygon(pixels.data() + r.first, static_cast<int>(r.count));
        return;
    }
    // Holes, or a deep zoom: one path of all rings, holes cut out by the odd-even rule.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (size_t r = firstRing; r < firstRing + ringCount; ++r) {
        if (pixelRings[r].inRange) {
            const SPixelRing& ring = pixelRings[r];
            if (ring.count < 3)
                continue;
            QPolygonF polygon;
            polygon.reserve(ring.count);
            for (uint32_t i = 0; i < ring.count; ++i)
                polygon.push_back(QPointF(pixels[ring.first + i]));
            path.addPolygon(polygon);
        } else {
            const std::vector<QPointF> clipped = ClippedPolygon(map, r);
            if (clipped.size() >= 3)
                path.addPolygon(QPolygonF(QList<QPointF>(clipped.begin(), clipped.end())));
        }
        // addPolygon leaves the outline open, so without this the pen would miss the edge back to
        // the start.
        path.closeSubpath();
    }
    painter.drawPath(path);
}

void CGraphMapDrawer::Draw(QPainter& painter, const std::shared_ptr<const CGeoMap>& map,
                           const SMapAppearance& appearance, const CViewMapping& mapping,
                           const QRect& area, const SRect& limits) {
    // Without a map the caches are released, and the empty layer forces a fresh one when a map
    // comes back.
    if (!map || map->IsEmpty()) {
        layer = QImage();
        layerMap.reset();
        simplifiedMap.reset();
        return;
    }
    // Maps are compared by pointer. Holding the old one keeps its address from being reused by a
    // new map that would then pass for the same. The mapping is stored before any drawing because
    // the clipping helpers read it.
    if (map != simplifiedMap || !(mapping == simplifiedMapping)) {
        Simplify(*map, mapping);
        simplifiedMap = map;
        simplifiedMapping = mapping;
    }
    const QPaintDevice* device = painter.device();
    const QRect whole = mapping.GetDeviceRect();
    // The layer is used only where one of its pixels is exactly one pixel of the target, and up to
    // 16,777,216 pixels, such as 4096 by 4096. The product is taken in 64 bits so that a huge
    // rectangle cannot overflow.
    const bool layered = device != nullptr && device->devType() == QInternal::Image &&
                         device->devicePixelRatioF() == 1.0 &&
                         painter.worldTransform().isIdentity() && !whole.isEmpty() &&
                         static_cast<int64_t>(whole.width()) * whole.height() <= (1 << 24);
    if (!layered) {
        DrawShapes(painter, *map, appearance, mapping, area, limits);
        return;
    }
    // The area is not part of this test: the layer covers the whole device rectangle, so
    // repainting another part needs only a copy.
    if (layer.isNull() || map != layerMap || !(mapping == layerMapping) ||
        !(appearance == layerAppearance) || !(limits == layerLimits)) {
        layer = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter layerPainter(&layer);
        // Shifts device coordinates so that the rectangle's top-left corner lands on the layer's
        // pixel (0, 0).
        layerPainter.translate(-whole.topLeft());
        DrawShapes(layerPainter, *map, appearance, mapping, whole, limits);
        layerMap = map;
        layerMapping = mapping;
        layerAppearance = appearance;
        layerLimits = limits;
    }
    const QRect copied = area & whole;
    if (!copied.isEmpty())
        painter.drawImage(copied.topLeft(), layer, copied.translated(-whole.topLeft()));
}

// Needs the pixels and rectangles that Simplify made for this same map and mapping.
void CGraphMapDrawer::DrawShapes(QPainter& painter, const CGeoMap& mapRef,
                                 const SMapAppearance& appearance, const CViewMapping& mapping,
                                 const QRect& area, const SRect& limits) {
    const CGeoMap* map = &mapRef;
    const TMapColors& colors = appearance.GetColors();
    const int style = appearance.style;
    // Lines are one pixel of the screen wide, and as wide on a printed page.
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiX() : 96;
    // Rounds to the nearest multiple of 96 dpi: 96 gives 1, 144 gives 2 and 600 gives 6. Below 48
    // the division yields 0, hence the minimum.
    const int width = std::max(1, (dpi + 48) / 96);
    auto pen = [width](const QColor& color) {
        if (width == 1)
            return MakeHairlinePen(color);
        QPen wide(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        return wide;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Takes off the extra pixel that DeviceRect adds, so that the water does not spill past the
    // view limits.
    if (style == kMapStyleFilledLand)
        painter.fillRect(DeviceRect(mapping, limits).adjusted(1, 1, -1, -1) & area,
                         colors[kMapWater]);

    const std::vector<SMapShape>& shapes = map->GetShapes();
    // Widened by the line width, because a line running just outside the area can still colour
    // pixels within it.
    const QRect reach = area.adjusted(-width, -width, width, width);
    // Polygons first, so that roads lie on the land.
    const QPen boundaryPen = pen(colors[kMapBoundaries]);
    painter.setPen(boundaryPen);
    if (style == kMapStyleFilledLand)
        painter.setBrush(colors[kMapLand]);
    else
        painter.setBrush(Qt::NoBrush);
    for (size_t s = 0; s < shapes.size(); ++s) {
        const SMapShape& shape = shapes[s];
        if (shape.kind != EMapShapeKind::kPolygon || !shapeRects[s].intersects(reach))
            continue;
        if (style == kMapStyleFilledLand)
            FillPolygon(painter, *map, shape.firstRing, shape.ringCount);
        else
            for (uint32_t r = 0; r < shape.ringCount; ++r)
                DrawRingLine(painter, *map, shape.firstRing + r, true);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(colors[kMapRoads]));
    for (size_t s = 0; s < shapes.size(); ++s) {
        const SMapShape& shape = shapes[s];
        if (shape.kind == EMapShapeKind::kPolygon || !shapeRects[s].intersects(reach))
            continue;
        if (shape.kind == EMapShapeKind::kPoint) {
            // A point of the map is a small square, smaller than a facility's symbol.
            const QPoint& p = pixels[pixelRings[shape.firstRing].first];
            // The square is centred on the point's pixel: 3 by 3 pixels at width 1, 13 by 13 at
            // width 6.
            painter.fillRect(QRect(p - QPoint(width, width), QSize(2 * width + 1, 2 * width + 1)),
                             colors[kMapRoads]);
            continue;
        }
        for (uint32_t r = 0; r < shape.ringCount; ++r)
            DrawRingLine(painter, *map, shape.firstRing + r, false);
    }
    painter.restore();
}
