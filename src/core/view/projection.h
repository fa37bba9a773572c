// SPDX-License-Identifier: GPL-3.0-or-later
// Where each view puts a picture point, apart from any drawing: the screen,
// the bitmap, the printout and the exporters place points through these
// functions and hand their lines to a LineSink.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/editor_state.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/drawing_surface.h"
#include "core/raster/canvas.h"

enum class ViewKind { Main, Naris, Stranski, Tloris };

// A view and its placement: picture point (0, 0, 0) lands at the origin,
// every coordinate is multiplied by the scale (the zoom of the main view,
// the projection scale of the windows).
struct ViewPlacement {
    ViewKind kind = ViewKind::Main;
    double scale = 1.0;
    int originX = 0;
    int originY = 0;
};

struct ScreenPoint {
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// One plane coordinate: scale * a + origin, rounded once.
inline int16_t PlaceCoord(double scale, double a, int origin) { return Round16(scale * a + origin); }

// The two plane coordinates of a point in a view before scaling: the
// oblique x + kz, y - kz of the main view, or two picture axes.
inline double PlaneH(ViewKind v, int x, int /*y*/, int z)
{
    switch (v) {
        case ViewKind::Main: return x + ObliqueFactor * z;
        case ViewKind::Stranski: return z;
        default: return x;
    }
}
inline double PlaneV(ViewKind v, int x, int y, int z)
{
    (void)x;
    switch (v) {
        case ViewKind::Main: return y - ObliqueFactor * z;
        case ViewKind::Tloris: return z;
        default: return y;
    }
}

inline ScreenPoint ProjectPoint(const ViewPlacement& v, int x, int y, int z)
{
    return {PlaceCoord(v.scale, PlaneH(v.kind, x, y, z), v.originX),
            PlaceCoord(v.scale, PlaneV(v.kind, x, y, z), v.originY)};
}

// Every point slot 0..800 of a picture placed in one view.
struct ProjectedPicture {
    std::array<int16_t, MaxPoints + 1> x{};
    std::array<int16_t, MaxPoints + 1> y{};
};
ProjectedPicture ProjectPicture(const TSlika& pic, const ViewPlacement& v);

// The main view's placement in a drawing area of the given layout: the
// middle of the area, or the figure centre there with AutoCenter set.
ViewPlacement PlaceMainView(const EditorState& st, const DrawingLayout& lay);

// Receives a view's lines in drawing order.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void Begin() {}
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    virtual void End() {}
};

// Lines 1..LineCount whose ends are point slots (0..800), at the positions
// given per slot; Begin and End around them.
template <class T>
void EmitLines(const TSlika& pic, const std::array<T, MaxPoints + 1>& xs, const std::array<T, MaxPoints + 1>& ys,
               LineSink& sink)
{
    sink.Begin();
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) continue;
        sink.Line(xs[l.A], ys[l.A], xs[l.B], ys[l.B]);
    }
    sink.End();
}
void EmitLines(const TSlika& pic, const ProjectedPicture& at, LineSink& sink);

// Draws the lines on a canvas with its current pen, all in one batch at End.
class CanvasLineSink : public LineSink {
public:
    explicit CanvasLineSink(Canvas& canvas) : canvas_(canvas) {}
    void Begin() override;
    void Line(int x0, int y0, int x1, int y1) override;
    void End() override;

private:
    Canvas& canvas_;
    Segment segments_[MaxLines];
    int count_ = 0;
};
