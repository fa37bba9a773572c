/*
 * Draws each glyph at 20 by 20 pixels and checks that it is neither blank nor full and that no two
 * are alike.
 */
#include "platform/glyphs.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>

namespace {

// Pixels with an alpha of 64 or less, such as faint smoothed edges, are not counted as ink.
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
        // A fixed format makes the raw bytes comparable: 20 rows of 20 four-byte pixels, 1600
        // bytes without padding.
        const QImage img = icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(img.size(), QSize(20, 20));
        const int inked = Inked(img);
        EXPECT_GT(inked, 12) << "blank glyph " << static_cast<int>(kind);
        EXPECT_LT(inked, 20 * 20) << "glyph fills its whole square " << static_cast<int>(kind);
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())).second)
            << "two kinds look the same: " << static_cast<int>(kind);
    }
    EXPECT_EQ(seen.size(), std::size(kAllGlyphs));
    // Ties the end of the list to Surface, so a kind added after it needs this line changed too.
    EXPECT_EQ(static_cast<int>(kAllGlyphs[std::size(kAllGlyphs) - 1]), static_cast<int>(GlyphKind::Surface));
}

}  // namespace
