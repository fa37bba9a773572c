// Committing the picture and the figure centre.
#include "model/editor_state.h"

#include <algorithm>

#include "model/indices.h"
#include "model/numeric.h"

void CommitPicture(EditorState& st)
{
    st.PicRef = st.Pic;
    st.PicShown = st.Pic;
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
    // The sum is formed in int, so two 16-bit extremes cannot overflow it. Extremes 1 and 4 give
    // 2.5, which rounds to the even 2.
    return Round16((lo + hi) / 2.0);
}

}  // namespace

void ComputeCenter(EditorState& st, bool orientCentred)
{
    TSlika& p = st.Pic;
    const int n = PointCountOf(p);
    st.CenterX = Middle(p.X, n);
    st.CenterY = Middle(p.Y, n);
    st.CenterZ = Middle(p.Z, n);
    if (orientCentred) {
        // Slot 0 lies outside what Middle reads, so storing the centre there does not shift a
        // later result. It must precede the commit, which copies slot 0 and the flag into PicRef
        // and PicShown.
        p.X[0] = st.CenterX;
        p.Y[0] = st.CenterY;
        p.Z[0] = st.CenterZ;
        p.OrientCentred = 1;
        CommitPicture(st);
    } else {
        p.OrientCentred = 0;
    }
}

bool HasRoom(const TSlika& pic, int points, int lines)
{
    return pic.PointCount + points <= MaxPoints && pic.LineCount + lines <= MaxLines;
}
