/*
 * One process-wide generator feeds every draw, so reseeding restarts the sequence for all callers.
 */
#include "model/baselib/Random.h"

#include <cmath>
#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}
} // namespace

void SetRandomSeed(uint32_t seed) { Generator().seed(seed); }

double GetUniform01() { return static_cast<double>(Generator()()) / 4294967296.0; }

long GetUniformInteger(long low, long high, int /*stream*/) {
    if (high <= low)
        return low;
    // Doubles keep the span from overflowing; low 1, high 6 and u 0.5 give 1 + floor(3.0) = 4.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    const auto offset = static_cast<long>(std::floor(GetUniform01() * span));
    return low + offset;
}
