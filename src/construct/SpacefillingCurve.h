// The space-filling curve construction: facilities in the order of their positions along
// a Sierpinski curve laid over the project's view area.
#pragma once

#include <cstdint>

class CRovanDoc;

// The curve position of (x, y) in the square [0, side] x [0, side]. The arithmetic is
// 32-bit two's complement with wrap-around, so every build gives the same positions.
int32_t SierpinskiIndex(int32_t x, int32_t y, int32_t side);

// Builds and closes the curve tour as a new tour of the project and adds its links and
// length to the current run. The caller deletes the tours first and, when tracing, has
// the Add Node report open. No run bracket, no statistics row.
void BuildSpacefillingTour(CRovanDoc& project);
