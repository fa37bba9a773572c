// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/projection.h"

#include <algorithm>

// Places picture points in a view and hands lines to a canvas. PlaceMainView turns the pan or the
// figure centre into an origin, ProjectPicture applies a placement to every point slot, and
// CanvasLineSink gathers lines from Begin on until End sends them in one call.
ProjectedPicture ProjectPicture(const TSlika& pic, const ViewPlacement& v)
{
    ProjectedPicture out;
    for (int p = 0; p <= MaxPoints; ++p) {
        const ScreenPoint s = ProjectPoint(v, pic.X[p], pic.Y[p], pic.Z[p]);
        out.x[p] = s.x;
        out.y[p] = s.y;
    }
    return out;
}

ViewPlacement PlaceMainView(const EditorState& st, const DrawingLayout& lay)
{
    const int mx = (lay.clientWidth - lay.sidePanelWidth) / 2;
    // Halfway between the button panel and the status bar: height 600, status 20 and buttons 40
    // give 310, midway from 40 to 580.
    const int my = (lay.clientHeight - lay.statusHeight + lay.buttonPanelHeight) / 2;
    long dx, dy;
    if (st.AutoCenter) {
        dx = RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
        dy = RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
    } else {
        dx = st.PanX;
        dy = st.PanY;
    }
    // The origin is kept in 16 bits like every screen coordinate.
    return {ViewKind::Main, st.Zoom, To16(mx - dx), To16(my - dy)};
}

void EmitLines(const TSlika& pic, const ProjectedPicture& at, LineSink& sink) { EmitLines(pic, at.x, at.y, sink); }

void CanvasLineSink::Begin() { count_ = 0; }

void CanvasLineSink::Line(int x0, int y0, int x1, int y1)
{
    // A picture has at most MaxLines lines; a longer run goes out in batches.
    if (count_ == MaxLines) End();
    // End has reset the count when the buffer was full, so the index stays inside it.
    segments_[count_++] = Segment{x0, y0, x1, y1};
}

void CanvasLineSink::End()
{
    canvas_.Segments({segments_, static_cast<std::size_t>(count_)});
    count_ = 0;
}
