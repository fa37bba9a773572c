// SPDX-License-Identifier: GPL-3.0-or-later
// Typed numbers: the one parser (model/numeric.h) and the fields that use
// it, text in, a number or the field's message out, against a plain
// reference written another way. Each field is one entry of Fields(), so a
// field that moves to another function is one line to change. Shared by
// the fuzzer and the replay test of its findings.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "fuzz_env.h"

namespace text_check {

// Blanks, then an optional sign, then decimal digits only, within 32 bits;
// read by the standard library's converter.
inline std::optional<int64_t> Reference(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(start);
    bool negative = false;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const std::string digits = (negative ? "-" : "") + std::string(rest);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return value;
}

// The low 16 bits as a signed number, by arithmetic rather than casts.
inline int64_t Wrap16(int64_t v)
{
    int64_t r = ((v % 65536) + 65536) % 65536;
    return r >= 32768 ? r - 65536 : r;
}

// The two fields as the window's handlers run them: text in, effect or
// message out. These two lines are all that changes when the handlers'
// path changes.
inline void DepthField(EditorState& st, FakeWindow& env, const std::string& text)
{
    if (const auto depth = DepthFromText(env.prompter, text)) Extrude(st, env.surface, env.prompter, *depth);
}
inline void StepsField(EditorState& st, FakeWindow& env, std::string& text)
{
    if (const auto steps = StepsFromText(st, env.prompter, RevolveProfile::Figure, text))
        RevolveFigure(st, env.surface, env.prompter, *steps, false);
}

inline std::string CheckParser(const std::string& text)
{
    const auto got = ParseInt32(text);
    const auto want = Reference(text);
    if (got.has_value() != want.has_value()) return want ? "parser refused a number" : "parser took a non-number";
    if (got && *got != *want) return "parser read " + std::to_string(*got) + " for " + std::to_string(*want);
    return "";
}

// "Globina": a number extrudes one point by exactly that depth (in 16 bits);
// anything else shows the field's message and changes nothing.
inline std::string CheckDepth(const std::string& text)
{
    fuzz_env::FuzzWindow env(40, 30, 16);
    EditorState st;
    st.Pic.PointCount = 1;
    st.Pic.X[1] = 5;
    st.Pic.Y[1] = 6;
    st.Pic.Z[1] = 7;
    CommitPicture(st);
    const TSlika before = st.Pic;
    DepthField(st, env, text);
    const auto want = Reference(text);
    if (!want) {
        if (env.Shown() != std::vector<std::string>{DepthInvalidText}) return "depth: no message for a non-number";
        return st.Pic == before ? "" : "depth: a refused text changed the picture";
    }
    if (!env.Shown().empty()) return "depth: a number was refused";
    if (st.Pic.PointCount != 2 || st.Pic.Z[2] != Wrap16(7 + *want)) return "depth: not extruded by the typed number";
    return "";
}

// "St. korakov": the count in 16 unsigned bits; fewer than two steps or a
// non-number shows the field's message; a number above what fits is cut
// to the limit and written back into the box.
inline std::string CheckSteps(const std::string& text)
{
    fuzz_env::FuzzWindow env(40, 30, 16);
    EditorState st;
    for (int p = 1; p <= 3; ++p) {
        st.Pic.X[p] = static_cast<int16_t>(10 * p);
        st.Pic.Y[p] = static_cast<int16_t>(5 * p);
    }
    st.Pic.PointCount = 3;
    CommitPicture(st);
    const TSlika before = st.Pic;
    std::string box = text;
    StepsField(st, env, box);
    const auto want = Reference(text);
    const int64_t steps = want ? ((*want % 65536) + 65536) % 65536 : 0;
    if (!want || steps < 2) {
        if (env.Shown() != std::vector<std::string>{StepsInvalidText}) return "steps: no message for a bad count";
        return st.Pic == before ? "" : "steps: a refused count changed the picture";
    }
    if (!env.Shown().empty()) return "steps: a good count was refused";
    const int64_t made = st.Pic.PointCount / 3;
    if (st.Pic.PointCount % 3 != 0 || made < 2 || made > steps) return "steps: wrong number of copies";
    if (made < steps && box != std::to_string(made)) return "steps: the cut count was not written back";
    if (made == steps && box != text) return "steps: the box changed for a count that fits";
    return "";
}

inline std::string Check(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto field : {CheckParser, CheckDepth, CheckSteps}) {
        if (std::string failure = field(text); !failure.empty()) return failure;
    }
    return "";
}

}  // namespace text_check
