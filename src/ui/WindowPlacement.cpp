/*
 * Finds a free spot for a small window and lays out the windows of a multiple-document area. The
 * search tries a short list of positions on each axis, scores each pairing by covered area and
 * then by distance, and returns the best point without moving anything. Tiling and icon arranging
 * do move windows, and split them by state: tiling skips the minimised ones, arranging takes no
 * others.
 */
#include "ui/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <limits>

namespace {
// The space left between the placed window and what it keeps clear of.
constexpr int kGap = 4;

long long OverlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// The positions along one axis where a free place can start: the edges of the bounds and
// just beyond each side of every rectangle to keep clear, within the bounds.
std::vector<int> Candidates(int low, int high, int extent, const std::vector<QRect>& keepClear,
                            bool horizontal, int preferredEnd) {
    // high and preferredEnd lie one past the last pixel. For bounds from 0 to 1000, an extent of
    // 200 and a rectangle from 300 to 599, the starts beside it are 604 and 96, each leaving 4
    // pixels between.
    std::vector<int> starts = {low, high - extent, preferredEnd - extent};
    for (const QRect& r : keepClear) {
        starts.push_back((horizontal ? r.right() : r.bottom()) + 1 + kGap);
        starts.push_back((horizontal ? r.left() : r.top()) - kGap - extent);
    }
    std::vector<int> inside;
    for (int start : starts)
        if (start >= low && start <= high - extent)
            inside.push_back(start);
    // Happens when the window is larger than the bounds; it then starts at the low edge and sticks
    // out at the other.
    if (inside.empty())
        inside.push_back(low);
    return inside;
}

// The windows that tiling shares the area between: those not minimised.
std::vector<QMdiSubWindow*> TiledWindows(const QMdiArea& area) {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : area.subWindowList())
        if (!window->isMinimized())
            shown.push_back(window);
    return shown;
}

// The windows not minimised share the area in equal parts along the direction: in a row
// (horizontal) or in a column (vertical).
void ShareArea(QMdiArea& area, Qt::Orientation direction) {
    const std::vector<QMdiSubWindow*> shown = TiledWindows(area);
    if (shown.empty())
        return;
    const QSize size = area.viewport()->size();
    const int count = static_cast<int>(shown.size());
    const bool inRow = direction == Qt::Horizontal;
    // Integer division: three windows in a row 1000 pixels wide get 333 each, at 0, 333 and 666.
    const int part = (inRow ? size.width() : size.height()) / count;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = shown[static_cast<size_t>(i)];
        // A maximised window has to return to its normal state before it can take its part of the
        // area.
        window->showNormal();
        if (inRow)
            window->setGeometry(i * part, 0, part, size.height());
        else
            window->setGeometry(0, i * part, size.width(), part);
    }
}
} // namespace

QPoint FindPlaceAwayFrom(const QRect& bounds, const QSize& size,
                         const std::vector<QRect>& keepClear, const QPoint& preferredBottomRight) {
    // Grown by the same gap the candidates leave, so a window closer than that counts as covering.
    std::vector<QRect> kept;
    for (const QRect& r : keepClear)
        kept.push_back(r.adjusted(-kGap, -kGap, kGap, kGap));
    const int right = bounds.right() + 1;
    const int bottom = bounds.bottom() + 1;
    const auto xs = Candidates(bounds.left(), right, size.width(), keepClear, true,
                               preferredBottomRight.x() + 1);
    const auto ys = Candidates(bounds.top(), bottom, size.height(), keepClear, false,
                               preferredBottomRight.y() + 1);
    QPoint best = bounds.topLeft();
    long long bestCovered = std::numeric_limits<long long>::max();
    long long bestDistance = std::numeric_limits<long long>::max();
    for (int x : xs) {
        for (int y : ys) {
            const QRect place(QPoint(x, y), size);
            long long covered = 0;
            for (const QRect& r : kept)
                covered += OverlapArea(place, r);
            const long long dx = place.right() - preferredBottomRight.x();
            const long long dy = place.bottom() - preferredBottomRight.y();
            const long long distance = dx * dx + dy * dy;
            // Covered area decides first; distance only breaks ties. Where two kept rectangles
            // overlap, the shared part counts twice.
            if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = place.topLeft();
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Side by side means sharing the width, hence the horizontal direction.
void TileWindowsVertically(QMdiArea& area) {
    ShareArea(area, Qt::Horizontal);
}

void TileWindowsHorizontally(QMdiArea& area) {
    ShareArea(area, Qt::Vertical);
}

void ArrangeWindowIcons(QMdiArea& area) {
    const QSize size = area.viewport()->size();
    int x = 0;
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize iconSize = window->size();
        // Placed by its own height, so windows of different heights still stand on the bottom
        // edge.
        window->move(x, size.height() - iconSize.height());
        x += iconSize.width();
    }
}
