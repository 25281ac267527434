// The space-filling curve construction: facilities in the order of their positions along
// a Sierpinski curve laid over the project's view area.
#pragma once

#include <cstdint>

class CRovanDoc;

// The widest side SierpinskiIndex takes: each bit of the side adds two bits to a position,
// so below 2^31 every position of a point in the square fits in 63 bits.
constexpr int64_t kMaxCurveSide = INT32_MAX;

// The curve position of (x, y) in the square [0, side] x [0, side], for a side of at most
// kMaxCurveSide. The arithmetic is 64-bit: below a side of 32768 every position is the one
// 32-bit arithmetic gives, and beyond it the positions still follow the curve. A point
// outside the square gets a position with wrap-around arithmetic, the same in every build.
int64_t SierpinskiIndex(int64_t x, int64_t y, int64_t side);

// Builds and closes the curve tour as a new tour of the project and adds its links and
// length to the current run. The caller deletes the tours first and, when tracing, has
// the Add Node report open. No run bracket, no statistics row.
void BuildSpacefillingTour(CRovanDoc& project);
