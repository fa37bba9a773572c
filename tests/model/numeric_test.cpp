/*
 * Pins down the number rules of the model: rounding, wrapping to 16 bits and strict parsing of
 * whole numbers.
 */
#include <gtest/gtest.h>

#include "model/numeric.h"

TEST(Numeric, RoundsHalvesToEven)
{
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond 32 bits stop at
    // the limit and do not wrap.
    const std::pair<double, long> cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},     {-0.5, 0},   {-1.5, -2},  {-2.5, -2}, {201.5, 202},
        {202.5, 202}, {1.4999, 1}, {-1.5001, -2}, {35.355, 35}, {-0.2, 0},  {1e12, 2147483647L},
        {-1e12, -2147483648L},
    };
    for (auto [v, r] : cases) EXPECT_EQ(RoundEven(v), r) << v;
}

TEST(Numeric, SixteenBitsWrapAsTwosComplement)
{
    EXPECT_EQ(To16(70000), 4464);
    EXPECT_EQ(To16(32768), -32768);
    EXPECT_EQ(To16(-32769), 32767);
    EXPECT_EQ(To16(-70000), -4464);
    // Rounds to the even 65536 first and then wraps to 0.
    EXPECT_EQ(Round16(65536.5), 0);
}

TEST(Numeric, ParsesOnlyWholeNumbersWithin32Bits)
{
    // Leading spaces and a plus sign are accepted, a trailing space is not.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"100", 100},      {"  -20", -20},     {"+7", 7},     {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},      {"2147483648", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"12a", std::nullopt}, {"1 ", std::nullopt}, {"-", std::nullopt},
        {"4.5", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (auto [text, value] : cases) EXPECT_EQ(ParseInt32(text), value) << text;
}
