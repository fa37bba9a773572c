// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/glyphs.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

int Inked(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 64;
    return n;
}

TEST(Glyphs, EveryKindIsAVisibleDistinctPicture)
{
    std::set<QByteArray> seen;
    for (GlyphKind kind : kAllGlyphs) {
        const QIcon icon = Glyph(kind);
        ASSERT_FALSE(icon.isNull()) << static_cast<int>(kind);
        const QImage img = icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(img.size(), QSize(20, 20));
        const int inked = Inked(img);
        EXPECT_GT(inked, 12) << "blank glyph " << static_cast<int>(kind);
        EXPECT_LT(inked, 20 * 20) << "glyph fills its whole square " << static_cast<int>(kind);
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())).second)
            << "two kinds look the same: " << static_cast<int>(kind);
    }
    EXPECT_EQ(seen.size(), std::size(kAllGlyphs));
    EXPECT_EQ(static_cast<int>(kAllGlyphs[std::size(kAllGlyphs) - 1]), static_cast<int>(GlyphKind::Surface));
}

// What a few glyphs must show where, not only that they hold some ink.
struct GlyphShape {
    const char* name;
    GlyphKind kind;
    std::vector<QPoint> inked, empty;
};

QImage Picture(GlyphKind kind) { return Glyph(kind).pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32); }

bool InkAt(const QImage& img, QPoint p) { return qAlpha(img.pixel(p)) > 128; }

TEST(Glyphs, ShapesLieWhereTheyAreDrawn)
{
    const GlyphShape shapes[] = {
        // A rising line from the lower left to the upper right.
        {"line",
         GlyphKind::Line,
         {{4, 15}, {6, 13}, {8, 11}, {10, 9}, {12, 7}, {14, 5}, {15, 4}},
         {{5, 5}, {14, 14}, {2, 2}, {17, 17}, {10, 15}}},
        // A square outline with an empty inside.
        {"square",
         GlyphKind::Square,
         {{4, 10}, {16, 10}, {10, 4}, {10, 16}, {4, 4}, {15, 15}},
         {{10, 10}, {7, 7}, {13, 13}, {1, 1}, {18, 18}}},
        // Up and down arrows: a vertical shaft in the middle column.
        {"arrow up", GlyphKind::ArrowUp, {{10, 5}, {10, 10}, {10, 15}}, {{3, 10}, {17, 10}, {3, 17}, {17, 17}}},
        {"arrow down", GlyphKind::ArrowDown, {{10, 5}, {10, 10}, {10, 15}}, {{3, 10}, {17, 10}, {3, 2}, {17, 2}}},
        {"arrow left", GlyphKind::ArrowLeft, {{5, 10}, {10, 10}, {15, 10}}, {{10, 3}, {10, 17}, {17, 3}, {17, 17}}},
        {"arrow right", GlyphKind::ArrowRight, {{5, 10}, {10, 10}, {15, 10}}, {{10, 3}, {10, 17}, {2, 3}, {2, 17}}},
    };
    for (const GlyphShape& g : shapes) {
        const QImage img = Picture(g.kind);
        for (QPoint p : g.inked) EXPECT_TRUE(InkAt(img, p)) << g.name << " needs ink at " << p.x() << "," << p.y();
        for (QPoint p : g.empty) EXPECT_FALSE(InkAt(img, p)) << g.name << " has ink at " << p.x() << "," << p.y();
    }
}

// An arrow's head is its widest part and sits at the end it points to.
TEST(Glyphs, ArrowsPointTheirWay)
{
    auto widest = [](const QImage& img, bool rows) {
        int best = -1, at = -1;
        for (int i = 0; i < 20; ++i) {
            int n = 0;
            for (int j = 0; j < 20; ++j) n += InkAt(img, rows ? QPoint(j, i) : QPoint(i, j));
            if (n > best) best = n, at = i;
        }
        return at;
    };
    EXPECT_LT(widest(Picture(GlyphKind::ArrowUp), true), 10);
    EXPECT_GT(widest(Picture(GlyphKind::ArrowDown), true), 10);
    EXPECT_LT(widest(Picture(GlyphKind::ArrowLeft), false), 10);
    EXPECT_GT(widest(Picture(GlyphKind::ArrowRight), false), 10);
}

}  // namespace

// The pictures the build stored are, bit for bit, the ones the drawing code
// makes now, at both sizes the icon holds.
TEST(Glyphs, StoredPicturesAreTheOnesDrawnNow)
{
    for (GlyphKind kind : kAllGlyphs) {
        for (int side : {kGlyphSmall, kGlyphLarge}) {
            const QImage stored =
                Glyph(kind).pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = DrawGlyph(kind, side);
            ASSERT_EQ(stored.size(), QSize(side, side)) << static_cast<int>(kind);
            EXPECT_EQ(stored, drawn) << "kind " << static_cast<int>(kind) << " at " << side;
        }
    }
}
