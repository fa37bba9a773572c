// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line arguments (the bytes split at each NUL, as argv is)
// through the parser, and each argument through the two ways a name is
// shown: the request is consistent with its mode, and the quoted name and
// the JSON string are clean and read back, by decoders written here, to the
// same bytes. Shared by the fuzzer and the replay test of its findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/view/zoom.h"

namespace cli_check {

// Nothing a terminal acts on: no C0 control, no DEL, no C1 control (in
// UTF-8, C2 80..C2 9F).
inline bool Clean(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Plain char may be signed, and then every byte from 80 up would compare as below 0x20;
        // the cast keeps UTF-8 bytes out of the control test.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // A C2 that ends the string passes here; ValidUtf8 is what refuses a cut sequence.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
    }
    return true;
}

// A shell word made of '...' and $'...' parts, as bash reads it.
inline std::optional<std::string> ReadShellWord(const std::string& w)
{
    std::string out;
    std::size_t i = 0;
    while (i < w.size()) {
        if (w[i] == '\'') {
            const auto end = w.find('\'', i + 1);
            // Inside plain quotes a backslash is an ordinary byte, so the part runs to the very
            // next quote.
            if (end == std::string::npos) return std::nullopt;
            out.append(w, i + 1, end - i - 1);
            i = end + 1;
        } else if (w[i] == '\\' && i + 1 < w.size()) {
            // Outside quotes a backslash makes the next byte literal, which is how a quote gets
            // between two quoted parts: 'a'\''b' reads as a'b.
            out += w[i + 1];
            i += 2;
        } else if (w.compare(i, 2, "$'") == 0) {
            i += 2;
            while (i < w.size() && w[i] != '\'') {
                if (w[i] != '\\' || i + 1 >= w.size()) return std::nullopt;
                const char e = w[i + 1];
                // The two strings run in parallel: \n finds index 3 in the letters and takes the
                // newline at index 3 of the values.
                const std::string letters = "abfnrtv", values = "\a\b\f\n\r\t\v";
                if (const auto k = letters.find(e); k != std::string::npos) {
                    out += values[k];
                    i += 2;
                } else if (i + 3 < w.size() && e >= '0' && e <= '3') {
                    // Three octal digits make one byte, and a first digit of at most 3 keeps it
                    // within 255: \303 is 3*64 + 0*8 + 3 = 195, the byte C3.
                    out += static_cast<char>((e - '0') * 64 + (w[i + 2] - '0') * 8 + (w[i + 3] - '0'));
                    i += 4;
                } else {
                    return std::nullopt;
                }
            }
            if (i >= w.size()) return std::nullopt;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Takes values up to FFFF, all that four hex digits can give. Surrogates are not joined into
// pairs; each is written as three bytes of its own.
inline void PutUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A JSON string back to bytes; \udcXX alone is the byte XX.
inline std::optional<std::string> ReadJsonString(const std::string& j)
{
    // The size is tested first, as a lone quote would otherwise pass as both the opening and the
    // closing one.
    if (j.size() < 2 || j.front() != '"' || j.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < j.size(); ++i) {
        const auto c = static_cast<unsigned char>(j[i]);
        if (c < 0x20 || c == '"') return std::nullopt;
        if (c != '\\') {
            out += j[i];
            continue;
        }
        // A backslash right before the closing quote has nothing left to escape.
        if (i + 2 >= j.size()) return std::nullopt;
        const char e = j[++i];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'u' && i + 4 < j.size()) {
            uint32_t v = 0;
            for (int k = 1; k <= 4; ++k) {
                const char h = j[i + static_cast<std::size_t>(k)];
                const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
                if (d < 0) return std::nullopt;
                v = v * 16 + static_cast<uint32_t>(d);
            }
            i += 4;
            if (v >= 0xDC80 && v <= 0xDCFF)
                out += static_cast<char>(v - 0xDC00);
            else
                PutUtf8(out, v);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Decodes each sequence in full, since the lead byte alone does not show overlong forms,
// surrogates or values past 10FFFF.
inline bool ValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask keeps the lead byte's payload: 1F for two bytes, 0F for three, 07 for four.
        uint32_t v = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            v = (v << 6) | (b & 0x3F);
        }
        // Indexed by sequence length, the least value that needs it: E0 80 80 decodes to 0, below
        // 800, and is refused as overlong.
        const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (v < lowest[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Returns the text of the first broken rule, or an empty string when all hold.
inline std::string CheckName(const std::string& arg)
{
    const std::string shown = ShownName(arg);
    if (!Clean(shown)) return "a shown name holds a control byte";
    if (ValidUtf8(arg) && Clean(arg) && shown != arg) return "a clean name was quoted";
    // A failed decode is an empty optional, which equals no string, so an unreadable quoting is
    // reported here as well.
    if (shown != arg && ReadShellWord(shown) != arg) return "a quoted name does not read back";
    const std::string json = JsonString(arg);
    if (!ValidUtf8(json) || !Clean(json)) return "a JSON string is not clean UTF-8";
    if (ReadJsonString(json) != arg) return "a JSON string does not read back";
    return {};
}

// Returns an empty string when every check passes, otherwise what went wrong.
inline std::string Check(const uint8_t* data, std::size_t size)
{
    // Starting with one argument means empty input still tests an empty name; a NUL at the end
    // likewise adds an empty last argument.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            // The NUL that would open a 65th argument ends the split, and the bytes after it are
            // dropped.
            if (args.size() == 64) break;
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    for (const std::string& a : args)
        if (std::string e = CheckName(a); !e.empty()) return e;

    const CliRequest r = ParseCommandLine(args);
    if (r.jobs > 1024) return "jobs out of range";
    // Written as a negated range so that a NaN zoom, for which both comparisons are false, is
    // reported too.
    if (!(r.options.zoom >= MinZoom && r.options.zoom <= MaxZoom)) return "zoom out of range";
    switch (r.mode) {
        case CliMode::Usage:
            if (r.usageError.empty()) return "a usage error without a text";
            if (!Clean(r.usageError)) return "a usage error holds a control byte";
            break;
        case CliMode::Export:
            if (r.inputs.size() != 1 || r.output.empty() || !r.format) return "an export without one input and format";
            if (r.jobs != 0 || r.json) return "an export took a batch option";
            break;
        case CliMode::ExportDir:
            if (r.inputs.empty() || r.output.empty() || !r.format) return "an export-dir without inputs or format";
            // Unlike a single export, this mode may carry a jobs count, so only the JSON flag is
            // refused.
            if (r.json) return "an export-dir took --json";
            break;
        case CliMode::Info:
            if (r.inputs.empty() || r.jobs != 0) return "info without inputs, or with --jobs";
            break;
        case CliMode::Window:
            // No input at all is accepted here, as is a single one.
            if (r.inputs.size() > 1 || r.jobs != 0 || r.json) return "a window with a batch option";
            break;
        case CliMode::Help:
        case CliMode::Version: break;
    }
    return {};
}

}  // namespace cli_check
