// 32-bit two's complement sums and differences that wrap around instead of overflowing,
// for the view coordinate arithmetic of the constructions.
#pragma once

#include <cstdint>

inline int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
