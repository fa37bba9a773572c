// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/removal.h"

#include <algorithm>

#include "core/effects/finish.h"
#include "core/model/indices.h"

void RemoveEffect(EditorState& st, DrawingSurface& surface)
{
    BeginStep(st);
    TSlika& pic = st.Pic;
    // The saved counts may come from a file: never count past the arrays.
    const int points = PointsWithin(pic.SavedPointCount);
    const int lines = LinesWithin(pic.SavedLineCount);
    pic.PointCount = static_cast<int16_t>(points);

    // A line to a point above the count would join the picture to a stale
    // slot. Such lines are parked just past the count rather than
    // overwritten, so a second removal finds the same list again.
    auto begin = pic.Lines.begin() + 1;
    const auto kept =
        std::stable_partition(begin, begin + lines, [points](const TCrta& l) { return LineEndsWithin(l, points); });
    pic.LineCount = static_cast<int16_t>(kept - begin);

    // Selected points above the count are no longer part of the picture;
    // an extrusion would otherwise copy from their stale slots.
    DropStaleSelection(st);

    FinishEffect(st, surface, StepKind::RemoveEffect);
}
