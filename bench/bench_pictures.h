// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: a headless main window, full-capacity pictures
// (800 points, 1600 lines), the two loops the drawing is held against (the
// tight floor and the old plain loop), and the pairing of each figure with
// its reference: both run in turn in one benchmark, and the reporter prints
// the medians over the repetitions with the spread of the ratio.
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/raster/canvas.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "stand_ins.h"

namespace bench {

// The main window with a w x h drawing client and the three projection
// windows at a third of the design width, shown; dialogs that answer
// nothing, and an unsaved picture given up for nothing.
struct BenchEnv : FakeWindow {
    BenchEnv(int w, int h, bool points) : FakeWindow(w, h)
    {
        surface.showPoints = points;
        surface.projectionsShown = true;
        prompter.unscriptedAnswer = UnsavedAnswer::GoOn;
        dialogs.AnswerUnscripted();
    }
};

enum Figure { LongLines = 0, Mesh = 1 };

inline void AddPoint(TSlika& pic, double x, double y, double z)
{
    const int p = ++pic.PointCount;
    pic.X[p] = Round16(x);
    pic.Y[p] = Round16(y);
    pic.Z[p] = Round16(z);
}

inline void AddLine(TSlika& pic, int a, int b)
{
    if (pic.LineCount >= MaxLines) std::abort();
    pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

// A full record sized to the drawing area of a w x h window: long chords
// across a tilted ring, or a 40 x 20 mesh of short edges with diagonals.
inline TSlika MakeFigure(Figure f, int w, int h)
{
    TSlika pic;
    const double r = 0.4 * std::min(w - 175, h - 60);
    if (f == LongLines) {
        for (int i = 0; i < MaxPoints; ++i) {
            const double t = 2 * std::numbers::pi * i / MaxPoints;
            AddPoint(pic, r * std::cos(t), r * std::sin(t), 0.5 * r * std::sin(3 * t));
        }
        for (int i = 1; i <= MaxPoints; ++i) {
            AddLine(pic, i, (i + 399) % MaxPoints + 1);
            AddLine(pic, i, (i + 400) % MaxPoints + 1);
        }
    } else {
        const int cols = 40, rows = 20;
        const double step = 2 * r / cols;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                AddPoint(pic, (i - cols / 2) * step, (j - rows / 2) * step,
                         0.3 * r * std::sin(i * 0.3) * std::cos(j * 0.4));
        auto id = [&](int i, int j) { return j * cols + i + 1; };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                if (i + 1 < cols) AddLine(pic, id(i, j), id(i + 1, j));
                if (j + 1 < rows) AddLine(pic, id(i, j), id(i, j + 1));
            }
        for (int j = 0; j + 1 < rows && pic.LineCount < MaxLines; ++j)
            for (int i = 0; i + 1 < cols && pic.LineCount < MaxLines; ++i) AddLine(pic, id(i, j), id(i + 1, j + 1));
    }
    return pic;
}

// The picture centred, committed and drawn once, as after an edit.
void Settle(EditorState& st, BenchEnv& env);

// The plain loop (the floor of earlier runs): the same pixels as the
// program's frame, written by the plainest loops there are: each point
// projected once per view, every line pixel placed by a bare integer step
// with a bounds check, markers written pixel by pixel. No pens, no
// clipping, no record of screen positions.
class PlainLoop {
public:
    PlainLoop(int w, int h, const DrawingLayout& layout, bool points)
        : main_(w, h, QImage::Format_RGB32), layout_(layout), points_(points)
    {
        main_.fill(0xFFFFFFFFu);
        for (QImage& p : proj_) {
            p = QImage(228, 200, QImage::Format_RGB32);
            p.fill(0xFFFFFFFFu);
        }
    }

    // RotatePicture with the projection windows refreshed.
    void RotateFrame(EditorState& st);
    // RedrawAll with the projection windows shown.
    void Redraw(EditorState& st);

    const QImage& Main() const { return main_; }
    const QImage& Proj(int w) const { return proj_[w]; }

private:
    void MainView(const EditorState& st, const TSlika& pic, uint32_t color);
    void Ortho(const EditorState& st, int w, const TSlika& pic, uint32_t color);

    QImage main_;
    QImage proj_[3];  // Naris, Stranski, Tloris
    DrawingLayout layout_;
    bool points_;
    int16_t xs_[MaxPoints + 1], ys_[MaxPoints + 1];
};

// True when the floor drew what the program drew; a floor that draws less
// would flatter nobody.
template <class F>
bool SamePixels(const F& f, BenchEnv& env)
{
    return f.Main() == env.surface.main.Image() && f.Proj(0) == env.surface.naris.Image() &&
           f.Proj(1) == env.surface.stranski.Image() && f.Proj(2) == env.surface.tloris.Image();
}

// One bare line step into 32-bit pixels: pixel i of n = max(|dx|, |dy|) at
// major0 + i and minor0 + floor((2 i dminor + n) / 2n), the end excluded.
inline void PlainLine(QImage& img, int x0, int y0, int x1, int y1, uint32_t color)
{
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const int w = img.width(), h = img.height();
    const qsizetype stride = img.bytesPerLine() / 4;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int n = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
    int x = x0, y = y0, err = n;
    for (int i = 0; i < n; ++i) {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(w) && static_cast<unsigned>(y) < static_cast<unsigned>(h))
            bits[y * stride + x] = color;
        err += 2 * dmin;
        const bool step = err >= 2 * n;
        if (step) err -= 2 * n;
        if (xMajor) {
            x += sx;
            y += step ? sy : 0;
        } else {
            y += sy;
            x += step ? sx : 0;
        }
    }
}

// ---- definitions kept here so each benchmark is one file ----

inline void Settle(EditorState& st, BenchEnv& env)
{
    ComputeCenter(st, true);
    CenterView(st);
    CommitPicture(st);
    RedrawAll(st, env.surface);
    st.PicShown = st.Pic;
}

inline void PlainLoop::MainView(const EditorState& st, const TSlika& pic, uint32_t color)
{
    const int mx = (layout_.clientWidth - layout_.sidePanelWidth) / 2;
    const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
    const long dx = RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
    const long dy = RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
    const int ox = To16(mx - dx), oy = To16(my - dy);
    const int n = pic.PointCount;
    for (int p = 0; p <= n; ++p) {
        xs_[p] = Round16((pic.X[p] + ObliqueFactor * pic.Z[p]) * st.Zoom + ox);
        ys_[p] = Round16((pic.Y[p] - ObliqueFactor * pic.Z[p]) * st.Zoom + oy);
    }
    const uint32_t ink = 0xFF000000u | color;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[i];
        PlainLine(main_, xs_[l.A], ys_[l.A], xs_[l.B], ys_[l.B], ink);
    }
    if (!points_) return;
    // Markers: a 4 x 4 outline in the pen around a white 2 x 2 middle.
    uint32_t* bits = reinterpret_cast<uint32_t*>(main_.bits());
    const int w = main_.width(), h = main_.height();
    const qsizetype stride = main_.bytesPerLine() / 4;
    for (int p = 1; p <= n; ++p)
        for (int y = ys_[p] - 2; y <= ys_[p] + 1; ++y)
            for (int x = xs_[p] - 2; x <= xs_[p] + 1; ++x) {
                if (static_cast<unsigned>(x) >= static_cast<unsigned>(w) ||
                    static_cast<unsigned>(y) >= static_cast<unsigned>(h))
                    continue;
                const bool edge = x == xs_[p] - 2 || x == xs_[p] + 1 || y == ys_[p] - 2 || y == ys_[p] + 1;
                bits[y * stride + x] = edge ? ink : 0xFFFFFFFFu;
            }
}

inline void PlainLoop::Ortho(const EditorState& st, int w, const TSlika& pic, uint32_t color)
{
    QImage& img = proj_[w];
    const double s = st.OrthoScale;
    const int16_t* hAxis = (w == 1 ? pic.Z : pic.X).data();
    const int16_t* vAxis = (w == 2 ? pic.Z : pic.Y).data();
    const int ch = Round16((img.width() / 2) - s * (w == 1 ? st.CenterZ : st.CenterX));
    const int cv = Round16((img.height() / 2) - s * (w == 2 ? st.CenterZ : st.CenterY));
    const uint32_t ink = 0xFF000000u | color;
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const int iw = img.width(), ih = img.height();
    const qsizetype stride = img.bytesPerLine() / 4;
    for (int p = 0; p <= pic.PointCount; ++p) {
        xs_[p] = Round16(s * hAxis[p] + ch);
        ys_[p] = Round16(s * vAxis[p] + cv);
        for (int y = ys_[p] - 1; y <= ys_[p]; ++y)
            for (int x = xs_[p] - 1; x <= xs_[p]; ++x)
                if (static_cast<unsigned>(x) < static_cast<unsigned>(iw) &&
                    static_cast<unsigned>(y) < static_cast<unsigned>(ih))
                    bits[y * stride + x] = ink;
    }
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[i];
        PlainLine(img, xs_[l.A], ys_[l.A], xs_[l.B], ys_[l.B], ink);
    }
}

inline void PlainLoop::RotateFrame(EditorState& st)
{
    RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
    MainView(st, st.Pic, clBlack);
    MainView(st, st.PicShown, clWhite);
    MainView(st, st.Pic, clBlack);
    for (int w = 0; w < 3; ++w) {
        Ortho(st, w, st.Pic, clBlack);
        Ortho(st, w, st.PicShown, clWhite);
        Ortho(st, w, st.Pic, clBlack);
    }
    st.PicShown = st.Pic;
}

inline void PlainLoop::Redraw(EditorState& st)
{
    main_.fill(0xFFFFFFFFu);
    MainView(st, st.Pic, clBlack);
    for (int w = 0; w < 3; ++w) {
        proj_[w].fill(0xFFFFFFFFu);
        Ortho(st, w, st.Pic, clBlack);
    }
}

}  // namespace bench
