// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/model/numeric.h"

#include <cfenv>
#include <cmath>
#include <random>
#include <vector>

TEST(Numeric, RoundsHalvesToEven)
{
    // Ties go to the even neighbour, so 201.5 and 202.5 both give 202. Values beyond 32 bits stop
    // at the nearest limit instead of wrapping.
    const std::pair<double, long> cases[] = {
        {0.5, 0},     {1.5, 2},    {2.5, 2},      {-0.5, 0},    {-1.5, -2}, {-2.5, -2},          {201.5, 202},
        {202.5, 202}, {1.4999, 1}, {-1.5001, -2}, {35.355, 35}, {-0.2, 0},  {1e12, 2147483647L}, {-1e12, -2147483648L},
    };
    for (auto [v, r] : cases) EXPECT_EQ(RoundEven(v), r) << v;
}

// The floor is worked out by truncation; it must agree with the library's
// round-to-nearest-even everywhere inside the range, halves and the values
// next to them included.
TEST(Numeric, RoundingAgreesWithNearestEvenAcrossTheRange)
{
    // nearbyint follows the current rounding mode, so the comparison holds only while that mode is
    // nearest-even.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> wide(-2147483647.0, 2147483646.0), narrow(-2000.0, 2000.0);
    // 0.49999999999999994 is the last double below one half. Adding 0.5 to it already yields 1.0,
    // so a plain floor(v + 0.5) would wrongly give 1. The large values lie at the edges where the
    // result still fits 32 bits.
    std::vector<double> values = {0.0,          -0.0,          0.49999999999999994, -0.49999999999999994,
                                  2147483646.5, -2147483647.5, 2147483646.49,       -2147483647.99,
                                  1e-300,       -1e-300};
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 2 ? wide(rng) : narrow(rng);
        const double half = std::floor(v) + 0.5;
        for (double x : {v, half, std::nextafter(half, 1e10), std::nextafter(half, -1e10), std::floor(v)})
            values.push_back(x);
    }
    for (double v : values) EXPECT_EQ(RoundEven(v), static_cast<long>(std::nearbyint(v))) << v;
    // NaN has no nearest integer; RoundEven gives the lowest 32-bit value for it.
    EXPECT_EQ(RoundEven(std::nan("")), -2147483648L);
}

TEST(Numeric, SixteenBitsWrapAsTwosComplement)
{
    // 70000 - 65536 = 4464.
    EXPECT_EQ(To16(70000), 4464);
    EXPECT_EQ(To16(32768), -32768);
    EXPECT_EQ(To16(-32769), 32767);
    EXPECT_EQ(To16(-70000), -4464);
    // Rounding comes before wrapping: 65536.5 goes to the even 65536, which wraps to 0. Rounding
    // up would have left 1.
    EXPECT_EQ(Round16(65536.5), 0);
}

TEST(Numeric, ParsesOnlyWholeNumbersWithin32Bits)
{
    // Leading spaces and a plus sign are accepted, but anything after the digits, even a space,
    // rejects the text. The lowest value is written as -2147483647 - 1 because 2147483648 does not
    // fit an int.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"100", 100},
        {"  -20", -20},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 ", std::nullopt},
        {"-", std::nullopt},
        {"4.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (auto [text, value] : cases) EXPECT_EQ(ParseInt32(text), value) << text;
}
