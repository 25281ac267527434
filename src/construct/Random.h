// Random: the facilities in a random order drawn from the project's seed.
#pragma once

class CRovanDoc;

// Restarts the random stream from the project's seed, then builds and closes the random
// tour as a new tour of the project and adds its links and length to the current run.
// The caller deletes the tours first. The same seed gives the same tour.
void BuildRandomTour(CRovanDoc& project);
