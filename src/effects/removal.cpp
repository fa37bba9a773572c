#include "effects/removal.h"

#include <algorithm>

#include "model/indices.h"
#include "view/mainview.h"

void RemoveEffect(EditorState& st, Env& env)
{
    TSlika& pic = st.Pic;
    // The saved counts may come from a file: never count past the arrays.
    const int points = PointsWithin(pic.SavedPointCount);
    const int lines = LinesWithin(pic.SavedLineCount);
    pic.PointCount = static_cast<int16_t>(points);

    // A line to a point above the count would join the picture to a stale
    // slot. Such lines are parked just past the count rather than
    // overwritten, so a second removal finds the same list again.
    auto begin = pic.Lines.begin() + 1;
    const auto kept = std::stable_partition(begin, begin + lines, [points](const TCrta& l) { return LineEndsWithin(l, points); });
    pic.LineCount = static_cast<int16_t>(kept - begin);

    // Selected points above the count are no longer part of the picture;
    // an extrusion would otherwise copy from their stale slots.
    const int selCount = SelCountOf(st);
    const auto selBegin = st.Sel.begin() + 1;
    const auto selKept = std::stable_partition(selBegin, selBegin + selCount, [points](int16_t p) { return PointWithin(p, points); });
    st.SelCount = static_cast<int16_t>(selKept - selBegin);
    st.SelLineCount = 0;

    ComputeCenter(st, env.OrientCentred());
    CenterView(st);
    RedrawAll(st, env);
    st.PicRef = st.Pic;
    st.PicShown = st.Pic;
    st.Modified = true;
}
