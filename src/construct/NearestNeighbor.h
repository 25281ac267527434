// Nearest Neighbor: from the start facility, repeatedly append the closest facility not
// yet on the tour, then close the tour.
#pragma once

class CRovanDoc;

// Builds and closes the tour from facility start (0-based) as a new tour of the project
// and adds its links and length to the current run. The caller deletes the tours first.
void BuildNearestNeighborTour(CRovanDoc& project, int start);
