// SPDX-License-Identifier: GPL-3.0-or-later
// The one rounding rule and the one 16-bit conversion of the program.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Nearest integer, exact halves to the even neighbour. Explicit, so it does
// not depend on the floating-point rounding mode.
inline long RoundEven(double v)
{
    if (!(v > -2147483648.0)) return -2147483647L - 1;  // also NaN
    if (!(v < 2147483647.0)) return 2147483647L;
    // Branch-free and without a call to floor(): this runs for every
    // projected point of every frame. Truncation, one down for a negative
    // with a fraction, is the floor; v - floor(v) is exact.
    long r = static_cast<long>(v);
    r -= static_cast<long>(static_cast<double>(r) > v);
    const double d = v - static_cast<double>(r);
    return r + static_cast<long>((d > 0.5) | ((d == 0.5) & (r & 1)));
}

// Keeps the low 16 bits as a signed two's-complement number (70000 -> 4464).
inline int16_t To16(long long v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

inline int16_t Round16(double v) { return To16(RoundEven(v)); }

// A whole number typed by the user: optional blanks in front, an optional
// sign, decimal digits, nothing after; within 32 bits.
inline std::optional<int32_t> ParseInt32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return std::nullopt;
    return static_cast<int32_t>(v);
}

// A decimal number typed by the user: optional blanks around it, an
// optional sign, digits with a decimal point or comma (0.5, 0,5, 2);
// finite, no exponent.
inline std::optional<double> ParseDecimal(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string s(text);
    bool digits = false, point = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char& c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            c = '.';
        } else if (!((c == '+' || c == '-') && i == 0)) {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    const char* begin = s.data() + (s.front() == '+' ? 1 : 0);
    double v = 0;
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
