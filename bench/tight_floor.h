// SPDX-License-Identifier: GPL-3.0-or-later
// The tight floor: the least work that writes exactly the program's pixels.
// Each line is clipped once, with the same arithmetic as the canvas, and
// then walked with a pointer and no per-pixel check; markers wholly inside
// are written as their pixels; each point is rounded once per distinct
// window axis. It keeps no pens, no dash, no screen positions in the
// record and reports nothing to a window. Every benchmark that uses it
// first checks that it drew what the program drew.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/ports/drawing_surface.h"
#include "core/rotation/rotate.h"

namespace bench {

// How a line is walked: pixel by pixel with the minor step taken by a mask
// (no branch) or by a branch (predicted well on the long regular runs of
// chords); or (x-major lines at most half as steep) a row run at a time and
// the others by the branch; or (Best, the floor's choice) short lines by the
// mask and lines of 16 pixels or more by the branch.
enum class Walk { Masked, Branch, Spans, Best };

template <Walk How>
inline void TightLine(uint32_t* bits, qsizetype stride, int w, int h, int x0, int y0, int x1, int y1, uint32_t ink)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const bool xMajor = dx >= dy;
    const int n = xMajor ? dx : dy;
    if (n == 0) return;
    const int dmin = xMajor ? dy : dx;
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    long long lo = 0, hi = n - 1;
    uint32_t* p;
    int rem;
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w) && static_cast<unsigned>(x1) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h) && static_cast<unsigned>(y1) < static_cast<unsigned>(h)) {
        p = bits + y0 * stride + x0;
        rem = n;
    } else {
        // Pixel i at major0 + smaj i, minor0 + smin floor((2 i dmin + n) / 2n):
        // the visible range of i, from the two axes.
        const int maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
        const int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
        const int majSize = xMajor ? w : h, minSize = xMajor ? h : w;
        if (smaj > 0) {
            lo = std::max<long long>(lo, -maj0);
            hi = std::min<long long>(hi, majSize - 1 - maj0);
        } else {
            lo = std::max<long long>(lo, maj0 - (majSize - 1));
            hi = std::min<long long>(hi, maj0);
        }
        const long long kLo = smin > 0 ? -min0 : min0 - (minSize - 1);
        const long long kHi = smin > 0 ? minSize - 1 - min0 : min0;
        const long long twoN = 2LL * n, twoD = 2LL * dmin;
        auto ceilDiv = [](long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
        if (dmin == 0) {
            if (kLo > 0 || kHi < 0) return;
        } else {
            if (kLo > 0) lo = std::max(lo, ceilDiv(twoN * kLo - n, twoD));
            hi = std::min(hi, ceilDiv(twoN * (kHi + 1) - n, twoD) - 1);
        }
        if (lo > hi) return;
        const long long num = twoD * lo + n;
        const long long k = num / twoN;
        rem = static_cast<int>(num % twoN);
        const long long px = xMajor ? maj0 + smaj * lo : min0 + smin * k;
        const long long py = xMajor ? min0 + smin * k : maj0 + smaj * lo;
        p = bits + py * stride + px;
    }
    long long count = hi - lo + 1;
    const int inc = 2 * dmin, wrap = 2 * n;
    const qsizetype stepMajor = xMajor ? sx : sy * stride, stepMinor = xMajor ? sy * stride : sx;
    if constexpr (How == Walk::Spans) {
        if (xMajor && 2 * dmin <= n) {
            // Runs of at least two pixels: the run ends where the remainder
            // reaches the wrap.
            while (count > 0) {
                const long long s = dmin == 0 ? count : (wrap - rem + inc - 1) / inc;
                const long long run = std::min(s, count);
                if (sx > 0)
                    std::fill(p, p + run, ink);
                else
                    std::fill(p - run + 1, p + 1, ink);
                count -= run;
                rem += static_cast<int>(s * inc - wrap);
                p += sx * run + stepMinor;
            }
            return;
        }
    }
    if (How == Walk::Branch || How == Walk::Spans || (How == Walk::Best && n >= 16)) {
        // 64-bit remainder and a counting index: the form GCC 12 lays out
        // best for this loop (the int form was slower than the canvas on
        // the chords, and a floor must not be).
        long long r = rem;
        const long long linc = inc, lwrap = wrap;
        for (long long i = 0; i < count; ++i) {
            *p = ink;
            p += stepMajor;
            r += linc;
            if (__builtin_expect(r >= lwrap, 0)) {
                r -= lwrap;
                p += stepMinor;
            }
        }
        return;
    }
    for (; count > 0; --count) {
        *p = ink;
        rem += inc;
        const qsizetype m = -static_cast<qsizetype>(rem >= wrap);
        rem -= wrap & static_cast<int>(m);
        p += stepMajor + (stepMinor & m);
    }
}

template <Walk How>
class TightFloor {
public:
    TightFloor(int w, int h, const DrawingLayout& layout, bool points)
        : main_(w, h, QImage::Format_RGB32), layout_(layout), points_(points)
    {
        main_.fill(0xFFFFFFFFu);
        for (QImage& p : proj_) {
            p = QImage(228, 200, QImage::Format_RGB32);
            p.fill(0xFFFFFFFFu);
        }
    }

    // The frame as the three draws it is described as (`passes` 3: Pic
    // black, PicShown white, Pic black) or the two whose pixels it ends
    // with (`passes` 2); the projection windows only when refreshed.
    void RotateFrame(EditorState& st, bool refresh, int passes)
    {
        RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
        const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
        if (passes == 3) MainView(st, st.Pic, black);
        MainView(st, st.PicShown, white);
        MainView(st, st.Pic, black);
        if (refresh) {
            if (passes == 3) Ortho(st, st.Pic, black);
            Ortho(st, st.PicShown, white);
            Ortho(st, st.Pic, black);
        }
        st.PicShown = st.Pic;
    }

    // RedrawAll with the projection windows shown.
    void Redraw(EditorState& st)
    {
        main_.fill(0xFFFFFFFFu);
        MainView(st, st.Pic, 0xFF000000u);
        for (QImage& p : proj_) p.fill(0xFFFFFFFFu);
        Ortho(st, st.Pic, 0xFF000000u);
    }

    const QImage& Main() const { return main_; }
    const QImage& Proj(int w) const { return proj_[w]; }

private:
    void MainView(const EditorState& st, const TSlika& pic, uint32_t ink)
    {
        const int mx = (layout_.clientWidth - layout_.sidePanelWidth) / 2;
        const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
        const long dx = RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
        const long dy = RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
        const int ox = To16(mx - dx), oy = To16(my - dy);
        const int n = pic.PointCount;
        const double z = st.Zoom, k = ObliqueFactor;
        for (int p = 0; p <= n; ++p) {
            xs_[p] = Round16((pic.X[p] + k * pic.Z[p]) * z + ox);
            ys_[p] = Round16((pic.Y[p] - k * pic.Z[p]) * z + oy);
        }
        uint32_t* const bits = reinterpret_cast<uint32_t*>(main_.bits());
        const int w = main_.width(), h = main_.height();
        const qsizetype stride = main_.bytesPerLine() / 4;
        for (int i = 1; i <= pic.LineCount; ++i) {
            const TCrta l = pic.Lines[i];
            TightLine<How>(bits, stride, w, h, xs_[l.A], ys_[l.A], xs_[l.B], ys_[l.B], ink);
        }
        if (!points_) return;
        // A 4 x 4 outline in the pen around a white 2 x 2 middle.
        const uint32_t white = 0xFFFFFFFFu;
        for (int p = 1; p <= n; ++p) {
            const int x0 = xs_[p] - 2, y0 = ys_[p] - 2;
            if (x0 >= 0 && y0 >= 0 && x0 + 3 < w && y0 + 3 < h) {
                uint32_t* r = bits + y0 * stride + x0;
                r[0] = r[1] = r[2] = r[3] = ink;
                r += stride;
                r[0] = r[3] = ink;
                r[1] = r[2] = white;
                r += stride;
                r[0] = r[3] = ink;
                r[1] = r[2] = white;
                r += stride;
                r[0] = r[1] = r[2] = r[3] = ink;
                continue;
            }
            for (int y = std::max(y0, 0); y <= std::min(y0 + 3, h - 1); ++y)
                for (int x = std::max(x0, 0); x <= std::min(x0 + 3, w - 1); ++x) {
                    const bool edge = x == x0 || x == x0 + 3 || y == y0 || y == y0 + 3;
                    bits[y * stride + x] = edge ? ink : white;
                }
        }
    }

    // Naris (x, y), Stranski (z, y), Tloris (x, z): markers, then lines.
    void Ortho(const EditorState& st, const TSlika& pic, uint32_t ink)
    {
        const double s = st.OrthoScale;
        const int n = pic.PointCount;
        const int hw = proj_[0].width() / 2, hh = proj_[0].height() / 2;
        // The three windows are of one size: x is shared by Naris and Tloris,
        // y by Naris and Stranski.
        const int cx = Round16(hw - s * st.CenterX), cy = Round16(hh - s * st.CenterY);
        const int czh = Round16(hw - s * st.CenterZ), czv = Round16(hh - s * st.CenterZ);
        for (int p = 0; p <= n; ++p) {
            ax_[p] = Round16(s * pic.X[p] + cx);
            ay_[p] = Round16(s * pic.Y[p] + cy);
            azh_[p] = Round16(s * pic.Z[p] + czh);
            azv_[p] = Round16(s * pic.Z[p] + czv);
        }
        const int16_t* hs[3] = {ax_, azh_, ax_};
        const int16_t* vs[3] = {ay_, ay_, azv_};
        for (int win = 0; win < 3; ++win) {
            QImage& img = proj_[win];
            uint32_t* const bits = reinterpret_cast<uint32_t*>(img.bits());
            const int w = img.width(), h = img.height();
            const qsizetype stride = img.bytesPerLine() / 4;
            const int16_t* H = hs[win];
            const int16_t* V = vs[win];
            for (int p = 0; p <= n; ++p) {
                const int x0 = H[p] - 1, y0 = V[p] - 1;
                if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
                    uint32_t* r = bits + y0 * stride + x0;
                    r[0] = r[1] = r[stride] = r[stride + 1] = ink;
                    continue;
                }
                for (int y = std::max(y0, 0); y <= std::min(y0 + 1, h - 1); ++y)
                    for (int x = std::max(x0, 0); x <= std::min(x0 + 1, w - 1); ++x) bits[y * stride + x] = ink;
            }
            for (int i = 1; i <= pic.LineCount; ++i) {
                const TCrta l = pic.Lines[i];
                TightLine<How>(bits, stride, w, h, H[l.A], V[l.A], H[l.B], V[l.B], ink);
            }
        }
    }

    QImage main_;
    QImage proj_[3];  // Naris, Stranski, Tloris
    DrawingLayout layout_;
    bool points_;
    int16_t xs_[MaxPoints + 1], ys_[MaxPoints + 1];
    int16_t ax_[MaxPoints + 1], ay_[MaxPoints + 1], azh_[MaxPoints + 1], azv_[MaxPoints + 1];
};

}  // namespace bench
