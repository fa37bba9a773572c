// The one rounding rule and the one 16-bit conversion of the program.
#pragma once

#include <cmath>
#include <cstdint>

// Nearest integer, exact halves to the even neighbour. Explicit, so it does
// not depend on the floating-point rounding mode.
inline long RoundEven(double v)
{
    if (!(v > -2147483648.0)) return -2147483647L - 1;  // also NaN
    if (!(v < 2147483647.0)) return 2147483647L;
    double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<long>(f);
}

// Keeps the low 16 bits as a signed two's-complement number (70000 -> 4464).
inline int16_t To16(long long v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

inline int16_t Round16(double v) { return To16(RoundEven(v)); }
