// Sweep: a ray turning counter-clockwise around the centre of the facilities, from a
// starting angle, appends the facilities in the order it meets them.
#pragma once

class CRovanDoc;

// Builds and closes the sweep tour from the starting angle (whole degrees) as a new tour
// of the project and adds its links and length to the current run. The caller deletes
// the tours first.
void BuildSweepTour(CRovanDoc& project, int startingAngle);
