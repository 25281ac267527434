/*
 * Places a rectangle of view units in a rectangle of pixels and converts points both ways. The
 * constructor settles one scale and two offsets; after that device = offset + view * scale, or its
 * inverse, serves the conversions. Clipping stands apart: it works on device points alone and
 * reads no member state.
 */
#include "ui/ViewMapping.h"

#include <algorithm>
#include <cmath>

CViewMapping::CViewMapping(const SRect& visible, const QRect& device)
    : visible(visible), device(device) {
    const double width = static_cast<double>(visible.right) - visible.left;
    const double height = static_cast<double>(visible.bottom) - visible.top;
    // The smaller ratio wins so that both sides fit: 200 x 100 units in 100 x 100 pixels give 0.5,
    // and the centring below leaves 25 pixels free above and below. With an empty side the scale
    // stays 1, so ToView never divides by zero.
    if (width > 0 && height > 0 && device.width() > 0 && device.height() > 0)
        scale = std::min(device.width() / width, device.height() / height);
    // Centre the visible rectangle in the device rectangle.
    const double centreX = (static_cast<double>(visible.left) + visible.right) / 2.0;
    const double centreY = (static_cast<double>(visible.top) + visible.bottom) / 2.0;
    offsetX = device.left() + device.width() / 2.0 - centreX * scale;
    offsetY = device.top() + device.height() / 2.0 - centreY * scale;
}

QPoint CViewMapping::ToDevicePixel(double x, double y) const {
    // Clamped so that far-off points of a deep zoom stay within the painter's range.
    const QPointF point = ToDevice(x, y);
    return {static_cast<int>(std::lround(std::clamp(point.x(), -kPixelLimit, kPixelLimit))),
            static_cast<int>(std::lround(std::clamp(point.y(), -kPixelLimit, kPixelLimit)))};
}

bool CViewMapping::ClipToPixelRange(QPointF& from, QPointF& to) {
    // Liang-Barsky: the line is from + t (to - from) for t in [0, 1]; each side of the
    // range square narrows the interval of t.
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    double low = 0, high = 1;
    auto narrow = [&](double direction, double room) {
        // A line parallel to this side never crosses it: it lies inside or outside as a whole, and
        // there is no t to divide for.
        if (direction == 0)
            return room >= 0;
        const double t = room / direction;
        if (direction < 0)
            low = std::max(low, t);
        else
            high = std::min(high, t);
        return low <= high;
    };
    // From (0, 0) to (2^25, 0) the right side gives t = 0.5, so the line ends at (2^24, 0).
    if (!narrow(-dx, from.x() + kPixelLimit) || !narrow(dx, kPixelLimit - from.x()) ||
        !narrow(-dy, from.y() + kPixelLimit) || !narrow(dy, kPixelLimit - from.y()))
        return false;
    // Both ends are measured from the old start, which the next line overwrites.
    const QPointF start = from;
    from = start + QPointF(low * dx, low * dy);
    to = start + QPointF(high * dx, high * dy);
    return true;
}

QRect CViewMapping::ToDevice(const SRect& rect) const {
    const QPointF topLeft = ToDevice(rect.left, rect.top);
    const QPointF bottomRight = ToDevice(rect.right, rect.bottom);
    const int left = static_cast<int>(std::floor(topLeft.x()));
    const int top = static_cast<int>(std::floor(topLeft.y()));
    const int right = static_cast<int>(std::ceil(bottomRight.x()));
    const int bottom = static_cast<int>(std::ceil(bottomRight.y()));
    // QRect's corners are inclusive, hence the - 1; ToView adds it back.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

SPoint CViewMapping::ToView(const QPointF& point) const {
    return {static_cast<int32_t>(std::lround((point.x() - offsetX) / scale)),
            static_cast<int32_t>(std::lround((point.y() - offsetY) / scale))};
}

SRect CViewMapping::ToView(const QRect& rect) const {
    const SPoint topLeft = ToView(QPointF(rect.left(), rect.top()));
    const SPoint bottomRight = ToView(QPointF(rect.right() + 1, rect.bottom() + 1));
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

QTransform CViewMapping::GetTransform() const {
    return QTransform(scale, 0, 0, scale, offsetX, offsetY);
}
