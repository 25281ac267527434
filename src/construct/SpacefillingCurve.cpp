// Spacefilling Curve: visits the facilities along a Sierpinski curve over the view area.
#include "construct/SpacefillingCurve.h"

#include "model/ConstructionStep.h"
#include "framework/Exceptions.h"
#include "model/RovanDoc.h"
#include "model/baselib/IndexSort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Sums and differences of 64-bit positions that wrap around instead of overflowing: only
// a point outside the square can take them that far.
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
} // namespace

int64_t SierpinskiIndex(int64_t x, int64_t y, int64_t side) {
    int64_t r = 0;
    int64_t remaining = side;
    if (x > y) {
        r = 1;
        x = Sub64(side, x);
        y = Sub64(side, y);
    }
    if (side == 0)
        return r;
    do {
        r = Add64(r, r);
        if (Add64(x, y) > side) {
            r = Add64(r, 1);
            const int64_t oldX = x;
            x = Sub64(side, y);
            y = oldX;
        }
        x = Add64(x, x);
        y = Add64(y, y);
        r = Add64(r, r);
        if (y > side) {
            r = Add64(r, 1);
            const int64_t oldX = x;
            x = Sub64(y, side);
            y = Sub64(side, oldX);
        }
        remaining /= 2;
    } while (remaining != 0);
    return r;
}

void BuildSpacefillingTour(CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    if (n == 0)
        throw CInvalidArgException("space-filling curve tour of a project without facilities");
    const SRect& view = project.GetLogicalViewLimits();
    // A wider view is taken at half its resolution, as often as needed, so that the
    // positions keep within 63 bits; below that side nothing is halved.
    int64_t side = std::max(int64_t{view.bottom} - view.top, int64_t{view.right} - view.left);
    int shift = 0;
    while ((side >> shift) > kMaxCurveSide)
        ++shift;
    side >>= shift;
    std::vector<int64_t> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const SPoint& point = project.facilities[static_cast<size_t>(i)]->viewPoint;
        positions[static_cast<size_t>(i)] = SierpinskiIndex(
            (int64_t{point.x} - view.left) >> shift, (int64_t{point.y} - view.top) >> shift, side);
    }
    std::vector<long> order;
    IndexSort(positions, order);

    CConstructionStep(project).BuildTourInOrder(order, /*checkEachLink=*/false);
}

