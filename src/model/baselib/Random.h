// The seeded random generator of the base library: the 32-bit Mersenne twister, whose
// output sequence the C++ standard fixes, with a fixed mapping to integer ranges, so a
// seed gives the same draws on every platform.
#pragma once

#include <cstdint>

// Restarts the generator's sequence.
void SetRandomSeed(uint32_t seed);
// A uniform integer in [low, high] (low <= high): low + floor(u * (high - low + 1)) with
// u = next 32-bit output / 2^32. The stream argument is kept for call compatibility.
long GetUniformInteger(long low, long high, int stream = 0);
// A uniform double in [0, 1): the next 32-bit output / 2^32.
double GetUniform01();
