// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/exported_lines.h"

#include "core/model/indices.h"

// Copies the picture's usable lines in one pass, keeping their order and end numbers, so a kept
// end can go straight to ExportedPoint.
CountedLines LinesWithinPoints(const TSlika& pic)
{
    CountedLines out;
    const int n = PointCountOf(pic);
    const int lines = LineCountOf(pic);
    out.kept.reserve(static_cast<std::size_t>(lines));
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A >= 0 && l.A <= n && l.B >= 0 && l.B <= n)
            out.kept.push_back(l);
        else
            ++out.leftOut;
    }
    return out;
}
