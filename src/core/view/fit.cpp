// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/fit.h"

#include <algorithm>
#include <limits>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/view/mainview.h"
#include "core/view/projection.h"
#include "core/view/zoom.h"

namespace {

// Finds the zoom and view offset that bring the whole figure into the main view, then applies
// them. FitZoomIndex walks the zoom list from index 0 and stops at the first entry that fits,
// placing each trial with the same PlaceMainView the drawing uses. FitAll takes that index,
// measures the figure again, writes zoom, pan and centre to the real state and redraws.
struct Extent {
    // The ends start inverted so that the first Add sets both; Middle means nothing before that.
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    void Add(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    double Middle() const { return (lo + hi) / 2; }
};

// The view moved so that the middle of the figure's plane extent lands in
// the middle of the area; nothing when the move does not fit 16 bits.
std::optional<EditorState> Centred(double zoom, const Extent& h, const Extent& v)
{
    // PlaceMainView subtracts the pan from the area's middle, so the pan is the scaled middle of
    // the extent: 100..300 at zoom 0.5 gives 100.
    const long panX = RoundEven(zoom * h.Middle());
    const long panY = RoundEven(zoom * v.Middle());
    if (panX != To16(panX) || panY != To16(panY)) return std::nullopt;
    // A scratch state holding just the fields PlaceMainView reads while AutoCenter is off.
    EditorState placed;
    placed.Zoom = zoom;
    placed.PanX = To16(panX);
    placed.PanY = To16(panY);
    placed.AutoCenter = false;
    return placed;
}

}  // namespace

bool CanFitAll(const EditorState& st) { return !st.Dragging && PointCountOf(st.Pic) > 0; }

std::optional<int> FitZoomIndex(const EditorState& st, const DrawingLayout& lay)
{
    const TSlika& pic = st.Pic;
    const int n = PointCountOf(pic);
    if (n == 0) return std::nullopt;
    Extent h, v;
    // Starts at 0 because the orientation point has to fit too.
    for (int p = 0; p <= n; ++p) {
        h.Add(PlaneH(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]));
        v.Add(PlaneV(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]));
    }
    const int left = FitMargin;
    // Last usable column, inclusive: a width of 1000 with a side panel of 200 gives 791.
    const int right = lay.clientWidth - lay.sidePanelWidth - 1 - FitMargin;
    const int top = lay.buttonPanelHeight + FitMargin;
    const int bottom = lay.clientHeight - lay.statusHeight - 1 - FitMargin;
    for (int index = 0; index < ZoomEntries; ++index) {
        const double zoom = ZoomFromIndex(index, 1.0);
        const std::optional<EditorState> placed = Centred(zoom, h, v);
        // The pan grows with the zoom, so a later entry may still fit 16 bits.
        if (!placed) continue;
        const ViewPlacement view = PlaceMainView(*placed, lay);
        // Each point exactly as the view will round it, before any 16-bit wrap.
        auto inside = [&](int p) {
            const long x = RoundEven(zoom * PlaneH(view.kind, pic.X[p], pic.Y[p], pic.Z[p]) + view.originX);
            const long y = RoundEven(zoom * PlaneV(view.kind, pic.X[p], pic.Y[p], pic.Z[p]) + view.originY);
            return x >= left && x <= right && y >= top && y <= bottom;
        };
        bool fits = true;
        for (int p = 0; p <= n && fits; ++p) fits = inside(p);
        if (fits) return index;
    }
    return ZoomEntries - 1;
}

std::optional<int> FitAll(EditorState& st, DrawingSurface& surface)
{
    if (!CanFitAll(st)) return std::nullopt;
    const std::optional<int> index = FitZoomIndex(st, surface.Layout());
    if (!index) return std::nullopt;
    const TSlika& pic = st.Pic;
    const int n = PointCountOf(pic);
    Extent x, y, z, h, v;
    for (int p = 0; p <= n; ++p) {
        x.Add(pic.X[p]);
        y.Add(pic.Y[p]);
        z.Add(pic.Z[p]);
        h.Add(PlaneH(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]));
        v.Add(PlaneV(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]));
    }
    st.Zoom = ZoomFromIndex(*index, st.Zoom);
    // Uses the zoom just stored, so pan and zoom agree. If the pan does not fit, the old pan and
    // AutoCenter stay, while the zoom and centre still change.
    if (const std::optional<EditorState> placed = Centred(st.Zoom, h, v)) {
        st.PanX = placed->PanX;
        st.PanY = placed->PanY;
        st.AutoCenter = false;
    }
    st.CenterX = Round16(x.Middle());
    st.CenterY = Round16(y.Middle());
    st.CenterZ = Round16(z.Middle());
    // Comes last, since drawing reads all the fields set above.
    RedrawAll(st, surface);
    return index;
}
