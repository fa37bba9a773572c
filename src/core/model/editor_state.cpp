// SPDX-License-Identifier: GPL-3.0-or-later
// Committing the picture and the figure centre.
#include "core/model/editor_state.h"

#include <algorithm>

#include "core/model/indices.h"
#include "core/model/numeric.h"

// Copies the working picture Pic into PicRef and PicShown and keeps the unsaved mark, the
// selection and the centre in line with it. An edit runs BeginStep, changes Pic, then calls
// EndStep, which commits and hands PicRef to the history. The selection and centre functions read
// Pic itself, so they see changes not yet committed.
void CommitPicture(EditorState& st)
{
    st.PicRef = st.Pic;
    st.PicShown = st.Pic;
}

void CommitReference(EditorState& st) { st.PicRef = st.Pic; }

void CommitShown(EditorState& st) { st.PicShown = st.Pic; }

void BeginStep(EditorState& st) { st.history.CatchUp(st.PicRef); }

void EndStep(EditorState& st, StepKind kind)
{
    // The history is handed PicRef below, so without this commit first the step would miss the
    // edit made in Pic.
    CommitPicture(st);
    // A new picture leaves the mark alone: the file still holds what it held.
    if (st.history.EndStep(st.PicRef, kind) && kind != StepKind::NewPicture) SetModified(st, true);
}

void SetModified(EditorState& st, bool modified)
{
    // An equal value returns here, so the listener hears real changes only.
    if (st.Modified == modified) return;
    st.Modified = modified;
    if (st.onModified.call) st.onModified.call(modified);
}

void FollowHistory(EditorState& st) { SetModified(st, !st.history.AtSaved()); }

void MarkSaved(EditorState& st)
{
    // The log starts from the committed record, which the file holds.
    st.history.CatchUp(st.PicRef);
    st.history.MarkSaved(st.PictureFileName);
    SetModified(st, false);
}

void CollectSelLines(EditorState& st)
{
    st.SelLineCount = 0;
    st.LineMarked.fill(false);
    const int count = SelCountOf(st);
    const int lines = LineCountOf(st.Pic);
    for (int i = 1; i <= count; ++i) {
        const int16_t p = st.Sel[i];
        for (int k = 1; k <= lines; ++k) {
            const TCrta& l = st.Pic.Lines[k];
            // With points 3 and 5 selected, a line from 3 to 5 is taken at 3 and skipped at 5, as
            // it is marked by then.
            if ((l.A == p || l.B == p) && !st.LineMarked[k]) {
                st.SelLines[++st.SelLineCount] = To16(k);
                st.LineMarked[k] = true;
            }
        }
    }
}

void DropStaleSelection(EditorState& st)
{
    const int points = PointCountOf(st.Pic);
    const int count = SelCountOf(st);
    const auto begin = st.Sel.begin() + 1;
    const auto kept =
        std::stable_partition(begin, begin + count, [points](int16_t p) { return p >= 0 && p <= points; });
    // The new count must be stored before the rebuild, which reads it to know how many entries to
    // visit.
    st.SelCount = static_cast<int16_t>(kept - begin);
    CollectSelLines(st);
}

namespace {

int16_t Middle(const std::array<int16_t, MaxPoints + 1>& c, int n)
{
    // Both running values start from slot 1, also when the picture is empty.
    int lo = c[1], hi = c[1];
    for (int p = 1; p <= n; ++p) {
        lo = std::min<int>(lo, c[p]);
        hi = std::max<int>(hi, c[p]);
    }
    // The sum is taken in int: 30000 + 30000 would not fit 16 bits, while its half does.
    return Round16((lo + hi) / 2.0);
}

}  // namespace

void FindCenter(EditorState& st)
{
    const TSlika& p = st.Pic;
    const int n = PointCountOf(p);
    st.CenterX = Middle(p.X, n);
    st.CenterY = Middle(p.Y, n);
    st.CenterZ = Middle(p.Z, n);
}

void ComputeCenter(EditorState& st, bool orientCentred)
{
    TSlika& p = st.Pic;
    FindCenter(st);
    if (orientCentred) {
        p.X[0] = st.CenterX;
        p.Y[0] = st.CenterY;
        p.Z[0] = st.CenterZ;
        p.OrientCentred = 1;
        // Committed last, so that both copies get the moved point 0 and the flag.
        CommitPicture(st);
    } else {
        p.OrientCentred = 0;
    }
}

bool HasRoom(const TSlika& pic, int points, int lines)
{
    // Reaching a limit exactly still passes: with MaxPoints at 800, 798 points have room for 2
    // more but not 3.
    return pic.PointCount + points <= MaxPoints && pic.LineCount + lines <= MaxLines;
}
