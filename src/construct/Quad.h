// Quad: the partial tour of the four extreme facilities (smallest and largest view x and
// view y), whose length bounds every tour of the project from below.
#pragma once

class CRovanDoc;

// Builds and closes the quad tour X-, Y-, X+, Y+ as a new tour of the project, adds its
// links and length to the current run and sets the run's count to the facilities on it.
// An extreme that is already on the tour is not added again, so facilities sharing one
// view x or one view y give a tour without repeats. The caller deletes the tours first.
void BuildQuadTour(CRovanDoc& project);
