// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/glyphs.h"

#include <QPixmap>

namespace {

QPixmap Stored(const unsigned* pixels, int side)
{
    const QImage image(reinterpret_cast<const uchar*>(pixels), side, side, qsizetype{side} * 4,
                       QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);  // a copy: the table stays read-only
}

}  // namespace

QIcon Glyph(GlyphKind kind)
{
    // Made once per kind from the pictures the build drew: drawing them here
    // took a tenth of the time to the first frame.
    static QIcon made[std::size(kAllGlyphs)];
    const auto i = static_cast<size_t>(kind);
    if (made[i].isNull()) {
        made[i].addPixmap(Stored(kGlyphsSmall[i], kGlyphSmall));
        made[i].addPixmap(Stored(kGlyphsLarge[i], kGlyphLarge));
    }
    return made[i];
}
