#pragma once

// Seconds on a monotonic clock since the program started.
double GetClockSeconds();
