// SPDX-License-Identifier: GPL-3.0-or-later
// Rubber bands are drawn twice in not-xor: once at the old anchor to erase,
// once at the mouse. Each press sets the anchor where the empty rubber band
// would sit, so the first erase draws nothing even when picture units and
// pixels do not coincide (zoom other than 1).
#include "core/edit/shapes.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"

namespace {

constexpr const char* BadCornersText = QT_TRANSLATE_NOOP("Editing", "Vnos v polju ST KOTOV je nepravilen.");

struct Pixel {
    int x, y;
};

void SetAnchor(EditorState& st, Pixel p)
{
    st.AnchorX = To16(p.x);
    st.AnchorY = To16(p.y);
}

void NotXor(Canvas& c)
{
    c.pen.color = clBlack;
    c.pen.mode = PenMode::NotXor;
}

void Append(TSlika& pic, int16_t x, int16_t y)
{
    const int n = ++pic.PointCount;
    pic.X[n] = x;
    pic.Y[n] = y;
    pic.Z[n] = 0;
}

void AppendLine(TSlika& pic, int a, int b)
{
    const int k = ++pic.LineCount;
    pic.Lines[k] = TCrta{To16(a), To16(b)};
}

// Client position of the chain's last point, the start of the rubber line.
Pixel ChainEnd(const EditorState& st)
{
    const int p = PointCountOf(st.Pic);
    return {st.OriginX + static_cast<int>(RoundEven(st.Zoom * st.Pic.X[p])),
            st.OriginY + static_cast<int>(RoundEven(st.Zoom * st.Pic.Y[p]))};
}

// Client position of the square's stored first corner.
Pixel SquareCorner(const EditorState& st)
{
    const int slot = std::min(PointCountOf(st.Pic) + 1, MaxPoints);
    return {static_cast<int>(RoundEven(st.Zoom * st.Pic.X[slot] + st.OriginX)),
            static_cast<int>(RoundEven(st.Zoom * st.Pic.Y[slot] + st.OriginY))};
}

void RubberLine(Canvas& c, Pixel from, int x, int y)
{
    c.MoveTo(from.x, from.y);
    c.LineTo(x, y);
}

}  // namespace

void RaiseShapeTool(EditorState& st, DrawingSurface& surface, Prompter& prompter)
{
    CommitPicture(st);
    st.Tool = Tool::Select;
    ComputeCenter(st, surface.OrientCentred());
    CenterView(st);
    RedrawAll(st, surface);
    prompter.SetStatus("");
}

void RefuseFull(EditorState& st, Prompter& prompter)
{
    st.Dragging = false;
    prompter.Dlg().Information(Tr("Picture", PictureFullText));
}

// --- line chain ---------------------------------------------------------

void LinePress(EditorState& st, Prompter& prompter, int16_t mx, int16_t my)
{
    if (st.FirstStep) {
        // The chain's first point and its first segment must both fit.
        if (!HasRoom(st.Pic, 2, 1)) return RefuseFull(st, prompter);
        st.FirstStep = false;
        Append(st.Pic, mx, my);
        // The copies take the chain's first point at once: a rotation step or
        // a change of tool before the release must not lose it or rebuild it
        // from a stale slot.
        CommitPicture(st);
        // ... and the release closes the step this press opens.
        st.history.Open(StepKind::Line);
        prompter.SetStatus(Tr("Editing", "Potegni crto in spusti gumb."));
        // Marked at the press, as the design marks every shape tool; the
        // commit marks only a picture that changed.
        SetModified(st, true);
    } else if (!HasRoom(st.Pic, 1, 1)) {
        return RefuseFull(st, prompter);
    }
    SetAnchor(st, ChainEnd(st));
}

void LineMove(EditorState& st, DrawingSurface& surface, int x, int y)
{
    Canvas& c = surface.MainCanvas();
    const Pixel from = ChainEnd(st);
    NotXor(c);
    RubberLine(c, from, st.AnchorX, st.AnchorY);
    RubberLine(c, from, x, y);
    c.pen.mode = PenMode::Copy;
    SetAnchor(st, {x, y});
}

void LineCancel(EditorState& st, DrawingSurface& surface)
{
    Canvas& c = surface.MainCanvas();
    NotXor(c);
    RubberLine(c, ChainEnd(st), st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
}

void LineRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t mx, int16_t my)
{
    if (!HasRoom(st.Pic, 1, 1)) {
        LineCancel(st, surface);
        return RefuseFull(st, prompter);
    }
    Append(st.Pic, mx, my);
    const int n = st.Pic.PointCount;
    AppendLine(st.Pic, n - 1, n);
    EndStep(st, StepKind::Line);
    prompter.SetStatus(Tr("Editing", "Potegni naslednjo crto."));
    RedrawAll(st, surface);
}

// --- square -------------------------------------------------------------

void SquarePress(EditorState& st, Prompter& prompter, int16_t mx, int16_t my)
{
    if (!HasRoom(st.Pic, 5, 4)) return RefuseFull(st, prompter);
    const int slot = PointCountOf(st.Pic) + 1;
    st.Pic.X[slot] = mx;
    st.Pic.Y[slot] = my;
    st.Pic.Z[slot] = 0;
    prompter.SetStatus(Tr("Editing", "Potegni kvadrat in spusti gumb."));
    SetModified(st, true);  // at the press, as for the line
    SetAnchor(st, SquareCorner(st));
}

void SquareMove(EditorState& st, DrawingSurface& surface, int x, int y)
{
    Canvas& c = surface.MainCanvas();
    const Pixel corner = SquareCorner(st);
    NotXor(c);
    c.Rectangle(corner.x, corner.y, st.AnchorX, st.AnchorY);
    c.Rectangle(corner.x, corner.y, x, y);
    SetAnchor(st, {x, y});
    c.pen.mode = PenMode::Copy;
}

void SquareCancel(EditorState& st, DrawingSurface& surface)
{
    Canvas& c = surface.MainCanvas();
    const Pixel corner = SquareCorner(st);
    NotXor(c);
    c.Rectangle(corner.x, corner.y, st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
}

void SquareRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t mx, int16_t my)
{
    if (!HasRoom(st.Pic, 5, 4)) {
        SquareCancel(st, surface);
        return RefuseFull(st, prompter);
    }
    TSlika& pic = st.Pic;
    const int n = pic.PointCount;
    const int16_t x1 = pic.X[n + 1], y1 = pic.Y[n + 1];
    const int16_t corners[4][2] = {{mx, y1}, {mx, my}, {x1, my}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        pic.X[n + 2 + i] = corners[i][0];
        pic.Y[n + 2 + i] = corners[i][1];
        pic.Z[n + 2 + i] = 0;
    }
    for (int i = 1; i <= 4; ++i) pic.Lines[pic.LineCount + i] = TCrta{To16(n + i), To16(n + i + 1)};
    pic.LineCount = To16(pic.LineCount + 4);
    pic.PointCount = To16(n + 5);
    EndStep(st, StepKind::Square);
    RedrawAll(st, surface);
}

// --- regular polygon ----------------------------------------------------

void PolygonPress(EditorState& st, Prompter& prompter, int x, int y)
{
    // The smallest polygon, one corner, needs two points and one line.
    if (!HasRoom(st.Pic, 2, 1)) return RefuseFull(st, prompter);
    st.CircleX = To16(x);
    st.CircleY = To16(y);
    prompter.SetStatus(Tr("Editing", "Potegni krog in spusti gumb."));
    SetModified(st, true);  // at the press, as for the line
    SetAnchor(st, {x, y});
}

void PolygonMove(EditorState& st, DrawingSurface& surface, int x, int /*y*/)
{
    // The box is a square on the diagonal through the press.
    const int y2 = st.CircleY + (x - st.CircleX);
    Canvas& c = surface.MainCanvas();
    NotXor(c);
    c.Ellipse(st.CircleX, st.CircleY, st.AnchorX, st.AnchorY);
    // Drawn as remembered: the corner can leave the 16-bit range, and the
    // erase draws the remembered one.
    SetAnchor(st, {x, y2});
    c.Ellipse(st.CircleX, st.CircleY, st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
}

void PolygonCancel(EditorState& st, DrawingSurface& surface)
{
    Canvas& c = surface.MainCanvas();
    NotXor(c);
    c.Ellipse(st.CircleX, st.CircleY, st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
}

void PolygonRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter)
{
    // The figure comes from the last rubber box, not the release position.
    const long cx = RoundEven((st.CircleX + st.AnchorX - 2 * st.OriginX) / st.Zoom) / 2;
    const long cy = RoundEven((st.CircleY + st.AnchorY - 2 * st.OriginY) / st.Zoom) / 2;

    const std::string text =
        prompter.Dlg().InputBox(Tr("Editing", "Risanje veckotnikov"), Tr("Editing", "Stevilo kotov:"), "20");
    const auto corners = ParseInt32(text);
    if (!corners || *corners < 1) {
        PolygonCancel(st, surface);
        prompter.Dlg().Information(Tr("Editing", BadCornersText));
        return;
    }
    const int n = *corners;
    if (n >= MaxPoints || !HasRoom(st.Pic, n + 1, n)) {
        PolygonCancel(st, surface);
        return RefuseFull(st, prompter);
    }

    TSlika& pic = st.Pic;
    const int c = pic.PointCount + 1;
    const long x0 = RoundEven((st.AnchorX - st.OriginX) / st.Zoom);
    const long y0 = cy;
    pic.X[c] = To16(x0);
    pic.Y[c] = To16(y0);
    pic.Z[c] = 0;
    for (int i = 1; i <= n; ++i) {
        const double a = (i * 2 * std::numbers::pi) / n;
        const double s = std::sin(a), k = std::cos(a);
        pic.X[c + i] = Round16((x0 - cx) * k + cx - (y0 - cy) * s);
        pic.Y[c + i] = Round16((x0 - cx) * s + cy + (y0 - cy) * k);
        pic.Z[c + i] = 0;
    }
    for (int i = 0; i < n; ++i) pic.Lines[pic.LineCount + 1 + i] = TCrta{To16(c + i), To16(c + i + 1)};
    pic.PointCount = To16(pic.PointCount + n + 1);
    pic.LineCount = To16(pic.LineCount + n);
    EndStep(st, StepKind::Polygon);
    RedrawAll(st, surface);
}
