// Where windows go: a small window such as a progress report away from the windows the
// user watches, and the project windows of the multiple-document area when the user tiles
// or arranges them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QMdiArea;

// The top-left corner for a window of the given frame size inside bounds that covers none
// of the rectangles to keep clear where there is room (else as little of them as can be),
// and of such places the one whose bottom-right corner is nearest the preferred point.
QPoint FindPlaceAwayFrom(const QRect& bounds, const QSize& size,
                         const std::vector<QRect>& keepClear, const QPoint& preferredBottomRight);

// Side by side (vertically) or one above the other (horizontally): the windows that are not
// minimised share the whole area.
void TileWindowsVertically(QMdiArea& area);
void TileWindowsHorizontally(QMdiArea& area);
// The minimised windows in a row along the bottom of the area.
void ArrangeWindowIcons(QMdiArea& area);
