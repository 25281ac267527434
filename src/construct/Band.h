// Band: horizontal bands of equal height over the view area, visited from the bottom
// up, left to right in even bands and right to left in odd ones.
#pragma once

#include <cstdint>

class CRovanDoc;
struct SRect;

// The band (0 = nearest the bottom edge) of a view y among bandCount bands of the view
// area; a y outside the area goes to the nearest band.
int BandOf(int32_t viewY, const SRect& view, int bandCount);

// Builds and closes the band tour with bandCount bands as a new tour of the project and
// adds its links and length to the current run. The caller deletes the tours first.
void BuildBandTour(CRovanDoc& project, int bandCount);
