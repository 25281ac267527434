// Where a small window such as a progress report goes on the screen: away from the
// windows the user watches.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The top-left corner for a window of the given frame size inside bounds that covers none
// of the rectangles to keep clear where there is room (else as little of them as can be),
// and of such places the one whose bottom-right corner is nearest the preferred point.
QPoint FindPlaceAwayFrom(const QRect& bounds, const QSize& size,
                         const std::vector<QRect>& keepClear, const QPoint& preferredBottomRight);
