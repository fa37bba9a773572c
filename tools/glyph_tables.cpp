// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every glyph at both stored sizes and writes them as C++ tables, so
// that the program copies its tool-bar pictures at start instead of drawing
// them. Run by the build: glyph_tables OUT.cpp
#include <cstdio>

#include "desktop/widgets/glyphs.h"

namespace {

bool WriteTable(std::FILE* out, const char* name, int side)
{
    std::fprintf(out, "const unsigned %s[%zu][%d] = {\n", name, std::size(kAllGlyphs), side * side);
    for (size_t i = 0; i < std::size(kAllGlyphs); ++i) {
        if (static_cast<size_t>(kAllGlyphs[i]) != i) return false;  // the tables are indexed by kind
        const QImage image = DrawGlyph(kAllGlyphs[i], side);
        if (image.format() != QImage::Format_ARGB32_Premultiplied || image.width() != side) return false;
        std::fprintf(out, "{");
        for (int y = 0; y < side; ++y) {
            const auto* line = reinterpret_cast<const unsigned*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x) std::fprintf(out, "%s0x%08x,", x % 8 ? "" : "\n", line[x]);
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyph_tables OUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by tools/glyph_tables.cpp at build time.\n#include \"desktop/widgets/glyphs.h\"\n\n");
    const bool ok = WriteTable(out, "kGlyphsSmall", kGlyphSmall) && WriteTable(out, "kGlyphsLarge", kGlyphLarge);
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "glyph_tables: could not write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
