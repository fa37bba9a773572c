// SPDX-License-Identifier: GPL-3.0-or-later
// The OBJ and DXF readers: a file's text to the vertices and segments it
// draws, in the file's own coordinates, handed to a sink as they are found.
// Nothing of the drawing is kept in the readers, so their memory does not
// grow with the file; turning, scaling, rounding and counting the drawing
// is the sink's job (io/import.h).
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

struct DrawingVertex {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const DrawingVertex&, const DrawingVertex&) = default;
};

// The DXF layer of the orientation point: a POINT on it is point 0, and a
// LINE on it that ends at that point ends at point 0.
inline constexpr std::string_view DxfOrientationLayer = "ORIENTATION_POINT";

// Receives a drawing as a reader finds it. Vertices are numbered from 0 in
// the order given, the orientation point among them; a segment's ends are
// numbers already given. A non-empty answer stops the reader, which then
// returns that text.
class DrawingSink {
public:
    virtual ~DrawingSink() = default;
    virtual std::string Vertex(const DrawingVertex& v, bool orientation) = 0;
    virtual std::string Segment(std::size_t a, std::size_t b) = 0;
    // The segment that closes a polyline from its last vertex back to its
    // first; a plain segment unless the sink draws loops otherwise.
    virtual std::string Loop(std::size_t last, std::size_t first) { return Segment(last, first); }
};

// Both return "" or the one message for the error box. A reader may be run
// twice over the same text and gives the sink the same calls each time.
[[nodiscard]] std::string ReadObj(std::string_view text, DrawingSink& sink);
[[nodiscard]] std::string ReadDxf(std::string_view text, DrawingSink& sink);

// The line of `text` starting at `pos`, without its end, and `pos` moved
// past it. A line ends at LF, CR LF or a lone CR; false at the end.
inline bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    if (pos >= text.size()) return false;
    const char* begin = text.data() + pos;
    const std::size_t left = text.size() - pos;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
    const std::size_t upTo = lf ? static_cast<std::size_t>(lf - begin) : left;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', upTo));
    if (cr && cr + 1 != begin + upTo) {
        // A lone CR ends the line on its own.
        line = std::string_view(begin, static_cast<std::size_t>(cr - begin));
        pos += line.size() + 1;
        return true;
    }
    line = std::string_view(begin, cr ? upTo - 1 : upTo);
    pos += upTo + (lf ? 1 : 0);
    return true;
}

// A real number of a drawing file: an optional sign, then what from_chars
// reads in full, finite. Whole numbers of up to 15 digits, the usual case,
// are converted directly (exactly, as from_chars would).
inline std::optional<double> ParseReal(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const bool negative = !s.empty() && s.front() == '-';
    const std::string_view digits = negative ? s.substr(1) : s;
    if (!digits.empty() && digits.size() <= 15) {
        long long whole = 0;
        std::size_t i = 0;
        while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') whole = whole * 10 + (digits[i++] - '0');
        if (i == digits.size()) {
            const auto v = static_cast<double>(whole);
            return negative ? -v : v;
        }
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
