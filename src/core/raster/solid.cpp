// SPDX-License-Identifier: GPL-3.0-or-later
// Filled triangles with a depth buffer, and lines tested against it. The
// pixel rules are exact integer ones: a triangle covers the pixels whose
// centre lies inside it (edges by the top-left rule), a line the same
// pixels as Canvas::Segments.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/raster/canvas.h"

namespace {

constexpr uint32_t Opaque = 0xFF000000u;
constexpr float Far = std::numeric_limits<float>::infinity();
// A hidden line drawn dashed: this many pixels on, as many off.
constexpr int HiddenDash = 3;

// Floor and ceiling of a / b for b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long long CeilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

void Canvas::Triangles(std::span<const ShadedTriangle> triangles)
{
    Materialize();
    depthBox_ = Box{0, 0, 0, 0};
    if (w_ == 0 || h_ == 0 || triangles.empty()) return;
    const std::size_t pixels = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    if (depth_.size() != pixels) {
        depth_.assign(pixels, Far);
        depthOwner_.assign(pixels, 0);
    }
    // At a scale above 1 the corners go to the device pixels' grid (a
    // logical corner at the first device pixel of its logical pixel), and
    // the triangles are filled at the device's resolution.
    const bool scaled = scaleUnits_ != ScaleDenominator;
    auto dev = [&](int v) { return scaled ? Device(v) : static_cast<long long>(v); };
    // The depth is reset over the triangles' box alone.
    long long bx1 = w_, by1 = h_, bx2 = 0, by2 = 0;
    for (const ShadedTriangle& t : triangles) {
        bx1 = std::min(bx1, std::min({dev(t.x[0]), dev(t.x[1]), dev(t.x[2])}));
        by1 = std::min(by1, std::min({dev(t.y[0]), dev(t.y[1]), dev(t.y[2])}));
        bx2 = std::max(bx2, std::max({dev(t.x[0]), dev(t.x[1]), dev(t.x[2])}) + 1LL);
        by2 = std::max(by2, std::max({dev(t.y[0]), dev(t.y[1]), dev(t.y[2])}) + 1LL);
    }
    bx1 = std::max(bx1, 0LL);
    by1 = std::max(by1, 0LL);
    bx2 = std::min<long long>(bx2, w_);
    by2 = std::min<long long>(by2, h_);
    if (bx1 >= bx2 || by1 >= by2) return;
    depthBox_ = Box{static_cast<int>(bx1), static_cast<int>(by1), static_cast<int>(bx2), static_cast<int>(by2)};
    for (long long y = by1; y < by2; ++y)
        std::fill_n(depth_.begin() + static_cast<std::ptrdiff_t>(y * w_ + bx1), bx2 - bx1, Far);
    depthSlack_.resize(std::min<std::size_t>(triangles.size(), 65535));

    uint32_t* const bits = Bits();
    const std::size_t count = std::min<std::size_t>(triangles.size(), 65535);
    for (std::size_t ti = 0; ti < count; ++ti) {
        const ShadedTriangle& t = triangles[ti];
        long long x[3] = {dev(t.x[0]), dev(t.x[1]), dev(t.x[2])}, y[3] = {dev(t.y[0]), dev(t.y[1]), dev(t.y[2])};
        float d[3] = {t.d[0], t.d[1], t.d[2]};
        // Anticlockwise on the screen (y down): positive doubled area.
        long long area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if (area == 0) {
            depthSlack_[ti] = 0;
            continue;
        }
        if (area < 0) {
            std::swap(x[1], x[2]);
            std::swap(y[1], y[2]);
            std::swap(d[1], d[2]);
            area = -area;
        }
        // The depth over the screen: d0 + gx (px - x0) + gy (py - y0).
        const double gx = ((d[1] - d[0]) * double(y[2] - y[0]) - (d[2] - d[0]) * double(y[1] - y[0])) / double(area);
        const double gy = ((d[2] - d[0]) * double(x[1] - x[0]) - (d[1] - d[0]) * double(x[2] - x[0])) / double(area);
        // A line's pixels lie within half a logical pixel of it.
        depthSlack_[ti] = static_cast<float>(0.75 * scale_ * (std::abs(gx) + std::abs(gy)) + 0.5);

        const long long ty1 = std::max(by1, std::min({y[0], y[1], y[2]}));
        const long long ty2 = std::min(by2 - 1, std::max({y[0], y[1], y[2]}));
        // Edge i from corner i to corner i + 1; the inside is where
        // e(P) = (b - a) x (P - a) > 0, or = 0 on a top or left edge. In
        // doubled coordinates the pixel centre (px + 1/2, py + 1/2) is whole.
        long long ex[3], ey[3], ax[3], ay[3];
        bool includeZero[3];
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            ax[i] = 2 * x[i];
            ay[i] = 2 * y[i];
            ex[i] = 2 * (x[j] - x[i]);
            ey[i] = 2 * (y[j] - y[i]);
            includeZero[i] = ey[i] < 0 || (ey[i] == 0 && ex[i] > 0);
        }
        for (long long py = ty1; py <= ty2; ++py) {
            const long long cy = 2 * py + 1;
            // e(cx) = ex (cy - ay) - ey (cx - ax) for cx = 2 px + 1, linear in px.
            long long lo = std::max(bx1, std::min({x[0], x[1], x[2]}));
            long long hi = std::min(bx2 - 1, std::max({x[0], x[1], x[2]}));
            for (int i = 0; i < 3 && lo <= hi; ++i) {
                // e(px) = c - 2 ey px, c = ex (cy - ay) - ey (1 - ax)
                const long long c = ex[i] * (cy - ay[i]) - ey[i] * (1 - ax[i]);
                const long long k = 2 * ey[i];
                // Need c - k px > 0 (>= 0 with includeZero).
                if (k == 0) {
                    if (c < 0 || (c == 0 && !includeZero[i])) hi = lo - 1;
                } else if (k > 0) {
                    // px < c / k, or <= with includeZero
                    hi = std::min(hi, includeZero[i] ? FloorDiv(c, k) : CeilDiv(c, k) - 1);
                } else {
                    // px > c / k (k < 0): px > (-c) / (-k)
                    lo = std::max(lo, includeZero[i] ? CeilDiv(-c, -k) : FloorDiv(-c, -k) + 1);
                }
            }
            if (lo > hi) continue;
            const double rowDepth = d[0] + gx * (static_cast<double>(lo) + 0.5 - static_cast<double>(x[0])) +
                                    gy * (static_cast<double>(py) + 0.5 - static_cast<double>(y[0]));
            float* dp = depth_.data() + py * w_;
            uint16_t* op = depthOwner_.data() + py * w_;
            uint32_t* pp = bits + py * stride_;
            const uint32_t ink = Opaque | t.color;
            for (long long px = lo; px <= hi; ++px) {
                const float z = static_cast<float>(rowDepth + gx * static_cast<double>(px - lo));
                if (z < dp[px]) {
                    dp[px] = z;
                    op[px] = static_cast<uint16_t>(ti);
                    pp[px] = ink;
                }
            }
        }
    }
    TouchAll();
}

namespace {

// Calls f(i, px, py) for pixel i of the line inside the image, in order.
template <class F>
void WalkInside(const DepthSegment& s, int w, int h, F f)
{
    const long long dx = std::llabs(static_cast<long long>(s.x1) - s.x0);
    const long long dy = std::llabs(static_cast<long long>(s.y1) - s.y0);
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy;
    const long long dmin = xMajor ? dy : dx;
    const int sx = s.x1 >= s.x0 ? 1 : -1, sy = s.y1 >= s.y0 ? 1 : -1;
    // Pixel i at major0 + i, minor0 + floor((2 i dmin + n) / 2n), as the
    // canvas walks it.
    long long rem = n, minor = 0;
    for (long long i = 0; i < n; ++i) {
        const long long px = xMajor ? s.x0 + sx * i : s.x0 + sx * minor;
        const long long py = xMajor ? s.y0 + sy * minor : s.y0 + sy * i;
        rem += 2 * dmin;
        if (rem >= 2 * n) {
            rem -= 2 * n;
            ++minor;
        }
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        f(i, n, px, py);
    }
}

}  // namespace

bool Canvas::DepthShows(const DepthSegment& s, long long i, long long n, long long px, long long py) const
{
    if (scaleUnits_ != ScaleDenominator) {
        px = (Device(px) + Device(px + 1)) / 2;
        py = (Device(py) + Device(py + 1)) / 2;
    }
    const Box& b = depthBox_;
    if (px < b.x1 || px >= b.x2 || py < b.y1 || py >= b.y2) return true;
    const std::size_t at = static_cast<std::size_t>(py * w_ + px);
    const float z = depth_[at];
    if (z == Far) return true;
    const double dl = s.d0 + (static_cast<double>(s.d1) - s.d0) * static_cast<double>(i) / static_cast<double>(n);
    return dl <= static_cast<double>(z) + depthSlack_[depthOwner_[at]];
}

void Canvas::DepthSegments(std::span<const DepthSegment> segments, HiddenLines hidden)
{
    if (segments.empty()) return;
    Materialize();
    if (w_ == 0 || h_ == 0) return;
    uint32_t* const bits = Bits();
    const uint32_t ink = Opaque | pen.color;
    long long tx1 = lw_, ty1 = lh_, tx2 = 0, ty2 = 0;
    for (const DepthSegment& s : segments) {
        tx1 = std::min<long long>(tx1, std::min(s.x0, s.x1));
        ty1 = std::min<long long>(ty1, std::min(s.y0, s.y1));
        tx2 = std::max<long long>(tx2, std::max(s.x0, s.x1) + 1LL);
        ty2 = std::max<long long>(ty2, std::max(s.y0, s.y1) + 1LL);
        WalkInside(s, lw_, lh_, [&](long long i, long long n, long long px, long long py) {
            if (!DepthShows(s, i, n, px, py) && (hidden == HiddenLines::Hide || (i / HiddenDash) % 2 == 1)) return;
            if (scaleUnits_ == ScaleDenominator)
                bits[py * stride_ + px] = ink;
            else
                DeviceFill(bits, px, px + 1, py, py + 1);
        });
    }
    Touch(tx1, ty1, tx2, ty2);
}

void Canvas::VisibleRuns(const DepthSegment& s, std::vector<std::pair<long long, long long>>& runs) const
{
    runs.clear();
    Materialize();
    if (w_ == 0 || h_ == 0) return;
    WalkInside(s, lw_, lh_, [&](long long i, long long n, long long px, long long py) {
        if (!DepthShows(s, i, n, px, py)) return;
        if (!runs.empty() && runs.back().second == i)
            runs.back().second = i + 1;
        else
            runs.emplace_back(i, i + 1);
    });
}
