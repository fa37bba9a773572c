// SPDX-License-Identifier: GPL-3.0-or-later
// Names as text output shows them: quoted as a shell reads them back, or as JSON strings.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace {

// The length of the UTF-8 character at s[i], or 0 where the bytes are not
// one (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8Length(const std::string& s, std::size_t i, char32_t& code)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    std::size_t n = 0;
    char32_t lowest = 0;
    // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and F5 upwards
    // would pass U+10FFFF, so all of these fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, code = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, code = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, code = c & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to n - 1 bytes ahead; a character cut off by the
    // end of the string counts as broken.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C4 8D starts as 4, then 4 * 64 + 13 gives 269,
        // U+010D.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte alone does not rule out every overlong form: E0 80 80 gets this far with code
    // 0, below the 0x800 a three-byte character needs.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// Control characters, C0 and C1, are what a terminal acts on.
bool Printable(char32_t code) { return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0); }

}  // namespace

std::string ShownName(const std::string& name)
{
    struct Piece {
        std::size_t at, length;
        bool printable;
    };
    std::vector<Piece> pieces;
    bool plain = true;
    for (std::size_t i = 0; i < name.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8Length(name, i, code);
        const bool printable = n > 0 && Printable(code);
        // A broken byte becomes a piece of its own, so the scan always advances and picks up again
        // at the very next byte.
        pieces.push_back({i, n ? n : 1, printable});
        plain = plain && printable;
        i += n ? n : 1;
    }
    if (plain) return name;
    // Single quotes around the printable runs, $'...' around the others.
    std::string out = "'";
    bool inEscape = false;
    for (const Piece& p : pieces) {
        // A single quote cannot stand inside single quotes, so the open quote is closed, an
        // escaped one written and a plain quote opened: it's with a newline after it starts
        // 'it'\''s'. This works from either kind of quoting, hence the reset of inEscape.
        if (p.printable && name[p.at] == '\'') {
            out += "'\\''";
            inEscape = false;
            continue;
        }
        if (p.printable) {
            if (inEscape) out += "''";
            inEscape = false;
            out.append(name, p.at, p.length);
            continue;
        }
        // Closes the plain quote and opens $'...'; the way back needs only '' above. Whichever
        // kind is open, one quote ends it, so the closing one after the loop fits both.
        if (!inEscape) out += "'$'";
        inEscape = true;
        const unsigned char c = static_cast<unsigned char>(name[p.at]);
        static constexpr std::pair<char, char> letters[] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'},
                                                            {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}};
        const auto letter = std::find_if(std::begin(letters), std::end(letters),
                                         [&](const auto& l) { return static_cast<unsigned char>(l.first) == c; });
        if (p.length == 1 && letter != std::end(letters)) {
            out += '\\';
            out += letter->second;
            continue;
        }
        // Every byte of the piece is written as three octal digits: U+0085, stored as C2 85,
        // becomes \302\205.
        for (std::size_t k = 0; k < p.length; ++k) {
            const unsigned char b = static_cast<unsigned char>(name[p.at + k]);
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        }
    }
    return out + "'";
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    // Room for the longest escape, six characters and the terminating null.
    char buf[8];
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8Length(s, i, code);
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\udc%02x", static_cast<unsigned char>(s[i]));
            out += buf;
            ++i;
            continue;
        }
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (!Printable(code)) {
            // Four digits are enough, as the highest code that is not printable is 9F.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(code));
            out += buf;
        } else {
            out.append(s, i, n);
        }
        i += n;
    }
    return out + "\"";
}
