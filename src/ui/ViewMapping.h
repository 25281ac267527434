// CViewMapping: the graph view's world-to-screen transform. It fits a rectangle of view
// units into a device rectangle with one scale for both axes (isotropic), centred, so a
// square in view units stays square on the screen.
#pragma once

#include "model/baselib/LonLat.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

class CViewMapping {
public:
    CViewMapping() = default;
    // Shows visible (view units) inside device (pixels). An empty visible rectangle or
    // device area gives scale 1 with the visible rectangle's corner at the device's.
    CViewMapping(const SRect& visible, const QRect& device);

    const SRect& GetVisibleRect() const { return visible; }
    const QRect& GetDeviceRect() const { return device; }
    // Pixels per view unit.
    double GetScale() const { return scale; }

    QPointF ToDevice(double x, double y) const {
        return {offsetX + x * scale, offsetY + y * scale};
    }
    QPointF ToDevice(const SPoint& point) const { return ToDevice(point.x, point.y); }
    // How far from the origin a device coordinate may lie for the painter.
    static constexpr double kPixelLimit = 1 << 24;
    // The device pixel of a view point, rounded to the nearest (and clamped to the
    // painter's range).
    QPoint ToDevicePixel(double x, double y) const;
    // Cuts the line between two device points to the painter's range, so that a line to
    // a far-off point keeps its direction; false when no part of it lies in the range.
    static bool ClipToPixelRange(QPointF& from, QPointF& to);
    // The device rectangle that covers the view rectangle, rounded outward to whole pixels.
    QRect ToDevice(const SRect& rect) const;
    // The view point under a device point (rounded to the nearest view unit).
    SPoint ToView(const QPointF& point) const;
    // The same, unrounded.
    QPointF ToViewPoint(const QPointF& point) const {
        return {(point.x() - offsetX) / scale, (point.y() - offsetY) / scale};
    }
    // The view rectangle that a device rectangle covers.
    SRect ToView(const QRect& rect) const;
    // The painter transform that draws view units onto the device.
    QTransform GetTransform() const;

    bool operator==(const CViewMapping&) const = default;

private:
    SRect visible;
    QRect device;
    double scale = 1.0;
    double offsetX = 0.0; // device x of view x = 0
    double offsetY = 0.0;
};
