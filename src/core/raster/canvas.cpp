// SPDX-License-Identifier: GPL-3.0-or-later
// Integer rasteriser over the image bits. Every primitive touches each of
// its pixels exactly once, so drawing it twice in not-xor restores the image.
#include "core/raster/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr uint32_t Opaque = 0xFF000000u;
constexpr int DashOn = 6;
constexpr int DashPeriod = 9;

// Products of two coordinate differences need more than 64 bits when the
// coordinates span the whole int range.
__extension__ using Wide = __int128;

// 128-bit division is a library call; clipping on window-sized numbers
// never needs it.
bool Fits62(Wide v) { return v > -(Wide(1) << 62) && v < (Wide(1) << 62); }

// Ceiling of a / b for b > 0.
Wide CeilDiv(Wide a, Wide b)
{
    if (Fits62(a) && Fits62(b)) {
        const long long x = static_cast<long long>(a), y = static_cast<long long>(b);
        return x >= 0 ? (x + y - 1) / y : -((-x) / y);
    }
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Floor quotient and remainder of a >= 0 by b > 0.
void DivMod(Wide a, Wide b, long long& q, long long& r)
{
    if (Fits62(a) && Fits62(b)) {
        const long long x = static_cast<long long>(a), y = static_cast<long long>(b);
        q = x / y;
        r = x % y;
        return;
    }
    q = static_cast<long long>(a / b);
    r = static_cast<long long>(a % b);
}

// The visible part of a line, already clipped: no bounds checks per pixel.
struct LineRun {
    uint32_t* p;
    long long count;
    qsizetype stepMajor, stepMinor;
    long long rem, inc, wrap;
    int phase;
};

// Below this many pixels a line's minor steps come too irregularly for a
// branch to be predicted; above it the runs between them are long enough.
constexpr long long MaskedWalkBelow = 16;

template <bool Dashed, class Op>
void WalkLine(LineRun r, Op op)
{
    uint32_t* p = r.p;
    if (!Dashed && r.count < MaskedWalkBelow) {
        // The minor step by a mask, no branch.
        for (long long i = 0; i < r.count; ++i) {
            *p = op(*p);
            r.rem += r.inc;
            const qsizetype m = -static_cast<qsizetype>(r.rem >= r.wrap);
            r.rem -= r.wrap & m;
            p += r.stepMajor + (r.stepMinor & m);
        }
        return;
    }
    int phase = r.phase;
    for (long long i = 0; i < r.count; ++i) {
        if (!Dashed || phase < DashOn) *p = op(*p);
        if constexpr (Dashed) {
            if (++phase == DashPeriod) phase = 0;
        }
        // A branch, which the long runs of a long line predict well (a
        // conditional move chains every step to the last).
        p += r.stepMajor;
        r.rem += r.inc;
        if (__builtin_expect(r.rem >= r.wrap, 0)) {
            r.rem -= r.wrap;
            p += r.stepMinor;
        }
    }
}

// Lines of a mesh are a few pixels long.
constexpr int ShortMajor = 8;

// The minor offset of pixel i of a line n long in its major direction and d
// in its minor one: floor((2 i d + n) / (2 n)), which the walk's remainder
// reaches step by step. Entries past the line's end are never used.
struct ShortOffsets {
    uint8_t k[ShortMajor + 1][ShortMajor + 1][ShortMajor];
};

constexpr ShortOffsets MakeShortOffsets()
{
    ShortOffsets t{};
    for (int n = 1; n <= ShortMajor; ++n)
        for (int d = 0; d <= n; ++d)
            for (int i = 0; i < ShortMajor; ++i) t.k[n][d][i] = static_cast<uint8_t>((2 * i * d + n) / (2 * n));
    return t;
}

constexpr ShortOffsets Short = MakeShortOffsets();

}  // namespace

Canvas::Canvas() : Canvas(0, 0) {}

Canvas::Canvas(int width, int height) : w_(std::max(width, 0)), h_(std::max(height, 0)), stride_(w_), lw_(w_), lh_(h_)
{
}

namespace {

// Floor and ceiling of a / b for b > 0.
inline long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline long long CeilDivInt(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

long long Canvas::Device(long long v) const
{
    if (wholeScale_) return v * wholeScale_;
    // The first device pixel whose middle lies at or past v * scale, as the
    // lines count their pixels.
    return CeilDivInt(2 * v * scaleUnits_ - ScaleDenominator, 2 * ScaleDenominator);
}

void Canvas::SetScale(double scale)
{
    scale = std::clamp(scale, 1.0, 8.0);
    if (scale == scale_) return;
    scale_ = scale;
    scaleUnits_ = std::llround(scale * ScaleDenominator);
    wholeScale_ = scaleUnits_ % ScaleDenominator == 0 ? static_cast<int>(scaleUnits_ / ScaleDenominator) : 0;
    image_ = QImage();
    depthBox_ = Box{0, 0, 0, 0};
    const long long dw = Device(lw_), dh = Device(lh_);
    w_ = dw > std::numeric_limits<int>::max() ? 0 : static_cast<int>(dw);
    h_ = dh > std::numeric_limits<int>::max() ? 0 : static_cast<int>(dh);
    stride_ = w_;
    TouchAll();
}

void Canvas::Materialize() const
{
    if (!image_.isNull() || w_ == 0 || h_ == 0) return;
    image_ = QImage(w_, h_, QImage::Format_RGB32);
    image_.fill(Opaque | clWhite);
    w_ = image_.width();
    h_ = image_.height();
    stride_ = image_.bytesPerLine() / 4;
    if (image_.isNull()) lw_ = lh_ = 0;
}

const QImage& Canvas::Image() const
{
    Materialize();
    return image_;
}

void Canvas::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == lw_ && height == lh_) return;
    lw_ = width;
    lh_ = height;
    // A device size past the int range cannot be made: as a failed image.
    const long long dw = Device(width), dh = Device(height);
    width = dw > std::numeric_limits<int>::max() ? 0 : static_cast<int>(dw);
    height = dh > std::numeric_limits<int>::max() ? 0 : static_cast<int>(dh);
    depthBox_ = Box{0, 0, 0, 0};
    if (image_.isNull()) {  // nothing drawn yet: all of it is still white
        w_ = width;
        h_ = height;
        stride_ = width;
        TouchAll();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Opaque | clWhite);
    const int w = std::min(width, image_.width());
    const int h = std::min(height, image_.height());
    for (int y = 0; y < h; ++y) std::memcpy(next.scanLine(y), image_.constScanLine(y), static_cast<size_t>(w) * 4);
    image_ = std::move(next);
    w_ = image_.width();
    h_ = image_.height();
    stride_ = image_.bytesPerLine() / 4;
    TouchAll();
}

void Canvas::Touch(long long x1, long long y1, long long x2, long long y2)
{
    if (!changed_) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    x1 = std::max(x1, 0LL);
    y1 = std::max(y1, 0LL);
    x2 = std::min(x2, static_cast<long long>(lw_));
    y2 = std::min(y2, static_cast<long long>(lh_));
    if (x1 >= x2 || y1 >= y2) return;
    changed_(Box{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2)});
}

Color Canvas::Pixel(int x, int y) const
{
    if (scale_ != 1.0 && x >= 0 && y >= 0 && x < lw_ && y < lh_) {
        x = static_cast<int>(std::min<long long>((Device(x) + Device(x + 1LL)) / 2, w_ - 1LL));
        y = static_cast<int>(std::min<long long>((Device(y) + Device(y + 1LL)) / 2, h_ - 1LL));
    } else if (x >= lw_ || y >= lh_) {
        return clWhite;
    }
    if (image_.isNull() || x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return clWhite;
    return reinterpret_cast<const uint32_t*>(image_.constScanLine(y))[x] & 0xFFFFFFu;
}

void Canvas::Clear()
{
    if (!image_.isNull()) image_.fill(Opaque | clWhite);
    TouchAll();
}

inline void Canvas::Plot(uint32_t* bits, int x, int y)
{
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(lw_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(lh_))
        return;
    if (scale_ != 1.0) return DeviceFill(bits, x, x + 1LL, y, y + 1LL);
    uint32_t* px = bits + y * stride_ + x;
    if (pen.mode == PenMode::NotXor)
        *px = Opaque | (~(pen.color ^ *px) & 0xFFFFFFu);
    else
        *px = Opaque | pen.color;
}

void Canvas::Span(uint32_t* bits, int x1, int x2, int y)
{
    if (y < 0 || y >= lh_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, lw_ - 1);
    if (x1 > x2) return;
    if (scale_ != 1.0) return DeviceFill(bits, x1, x2 + 1LL, y, y + 1LL);
    uint32_t* px = bits + y * stride_;
    if (pen.mode == PenMode::NotXor) {
        for (int x = x1; x <= x2; ++x) px[x] = Opaque | (~(pen.color ^ px[x]) & 0xFFFFFFu);
    } else {
        std::fill(px + x1, px + x2 + 1, Opaque | pen.color);
    }
}

void Canvas::DeviceFill(uint32_t* bits, long long x1, long long x2, long long y1, long long y2)
{
    const long long dx1 = std::max(Device(x1), 0LL), dx2 = std::min(Device(x2), static_cast<long long>(w_));
    const long long dy1 = std::max(Device(y1), 0LL), dy2 = std::min(Device(y2), static_cast<long long>(h_));
    const uint32_t color = pen.color;
    for (long long y = dy1; y < dy2; ++y) {
        uint32_t* px = bits + y * stride_;
        if (pen.mode == PenMode::NotXor) {
            for (long long x = dx1; x < dx2; ++x) px[x] = Opaque | (~(color ^ px[x]) & 0xFFFFFFu);
        } else if (dx1 < dx2) {
            std::fill(px + dx1, px + dx2, Opaque | color);
        }
    }
}

// The centre line runs from the middle of the first logical pixel to the
// middle of the last; each device column (row, for a steep line) of the
// logical pixels the line covers gets the device pixels whose middles lie
// within half a logical pixel of it across. So a line is one logical pixel
// thick, as at scale 1, and its steps are the device's. In units of
// 1 / (2 ScaleDenominator) device pixel with the scale S = U / ScaleDenominator,
// column i's pixels run from ceil(N(i) / den) to ceil((N(i) + 2 U n) / den),
// the end excluded, N growing by a constant a column: walked with remainders.
long long Canvas::DeviceLine(uint32_t* bits, int x0, int y0, int x1, int y1, int phase)
{
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long dmaj = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
    const long long n = std::llabs(dmaj);
    if (n == 0) return 0;  // the end pixel is never drawn
    const long long maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const bool forward = dmaj > 0;
    // The device pixels of logical pixels maj0 .. maj0 +- (n - 1).
    const long long lo = forward ? Device(maj0) : Device(maj0 - n + 1);
    const long long hi = forward ? Device(maj0 + n) : Device(maj0 + 1);
    const long long majSize = xMajor ? w_ : h_, minSize = xMajor ? h_ : w_;
    const long long from = std::max(lo, 0LL), to = std::min(hi, majSize);
    if (from >= to || minSize == 0) return n;
    const long long U = scaleUnits_, Q = ScaleDenominator;
    const long long m = forward ? dmin : -dmin;  // minor change per major step forward
    const long long den = 2 * Q * n, step = 2 * Q * m;
    // N(i) = ((2 min0 + 1) U - U - Q) n + ((2 i + 1) Q - (2 maj0 + 1) U) m
    const long long n1 = (2 * min0 * U - Q) * n + ((2 * from + 1) * Q - (2 * maj0 + 1) * U) * m;
    const long long n2 = n1 + 2 * U * n;
    long long q1 = CeilDivInt(n1, den), r1 = q1 * den - n1;  // remainders in [0, den)
    long long q2 = CeilDivInt(n2, den), r2 = q2 * den - n2;
    const bool dashed = pen.style == PenStyle::Dash;
    const long long start = forward ? lo : hi;
    const qsizetype stepMaj = xMajor ? 1 : stride_, stepMin = xMajor ? stride_ : 1;
    // A whole scale puts the same number of pixels in every column; with
    // every column's pixels inside, one remainder walks a pointer.
    const int k = wholeScale_;
    if (!dashed && k > 0) {
        const long long qLast = CeilDivInt(n1 + (to - from - 1) * step, den);
        if (std::min(q1, qLast) >= 0 && std::max(q1, qLast) + k <= minSize) {
            WithPenOp([&](auto op) {
                uint32_t* p = bits + from * stepMaj + q1 * stepMin;
                auto walk = [&](auto pixels) {
                    long long r = r1;
                    for (long long i = from; i < to; ++i) {
                        uint32_t* c = p;
                        for (int j = 0; j < pixels(); ++j, c += stepMin) *c = op(*c);
                        p += stepMaj;
                        r -= step;
                        if (r < 0) {
                            r += den;
                            p += stepMin;
                        } else if (r >= den) {
                            r -= den;
                            p -= stepMin;
                        }
                    }
                };
                if (k == 2)
                    walk([] { return 2; });
                else
                    walk([k] { return k; });
            });
            return n;
        }
    }
    WithPenOp([&](auto op) {
        for (long long i = from; i < to; ++i) {
            // Dashes as long as at scale 1 in logical pixels: the logical
            // pixel the column's middle lies in, counted from the start.
            const bool shown =
                !dashed ||
                (phase + FloorDiv((forward ? 2 * (i - start) + 1 : 2 * (start - i) - 1) * Q, 2 * U)) % DashPeriod <
                    DashOn;
            if (shown) {
                const long long j1 = std::max(q1, 0LL), j2 = std::min(q2, minSize);
                uint32_t* p = bits + i * stepMaj + j1 * stepMin;
                for (long long j = j1; j < j2; ++j, p += stepMin) *p = op(*p);
            }
            r1 -= step;
            if (r1 < 0) {
                r1 += den;
                ++q1;
            } else if (r1 >= den) {
                r1 -= den;
                --q1;
            }
            r2 -= step;
            if (r2 < 0) {
                r2 += den;
                ++q2;
            } else if (r2 >= den) {
                r2 -= den;
                --q2;
            }
        }
    });
    return n;
}

void Canvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
    dashPhase_ = 0;
}

void Canvas::LineTo(int x, int y)
{
    Materialize();
    Line(penX_, penY_, x, y);
    Touch(std::min(penX_, x), std::min(penY_, y), std::max(penX_, x) + 1LL, std::max(penY_, y) + 1LL);
    penX_ = x;
    penY_ = y;
}

template <class F>
void Canvas::WithPenOp(F f)
{
    const uint32_t color = pen.color;
    if (pen.mode == PenMode::NotXor)
        f([color](uint32_t d) { return Opaque | (~(color ^ d) & 0xFFFFFFu); });
    else
        f([color](uint32_t) { return Opaque | color; });
}

void Canvas::Line(int x0, int y0, int x1, int y1)
{
    const bool dashed = pen.style == PenStyle::Dash;
    const int phase = dashPhase_ % DashPeriod;
    if (scale_ != 1.0) {
        dashPhase_ = static_cast<int>((dashPhase_ + DeviceLine(Bits(), x0, y0, x1, y1, phase)) % DashPeriod);
        return;
    }
    auto bits = [this] { return Bits(); };
    WithPenOp([&](auto op) {
        const long long moved =
            dashed ? LineWith<true>(op, bits, x0, y0, x1, y1, phase) : LineWith<false>(op, bits, x0, y0, x1, y1, phase);
        dashPhase_ = static_cast<int>((dashPhase_ + moved) % DashPeriod);
    });
}

void Canvas::Segments(std::span<const Segment> segments)
{
    if (segments.empty()) return;
    Materialize();
    uint32_t* cached = nullptr;
    auto bits = [&] {
        if (!cached) cached = Bits();
        return cached;
    };
    const bool dashed = pen.style == PenStyle::Dash;
    long long moved = 0;
    // Every segment starts a fresh dash, as after MoveTo.
    if (scale_ != 1.0)
        for (const Segment& s : segments) moved = DeviceLine(bits(), s.x0, s.y0, s.x1, s.y1, 0);
    else
        WithPenOp([&](auto op) {
            if (dashed)
                for (const Segment& s : segments) moved = LineWith<true>(op, bits, s.x0, s.y0, s.x1, s.y1, 0);
            else
                for (const Segment& s : segments) {
                    moved = ShortLineInside(op, bits, s);
                    if (moved < 0) moved = LineWith<false>(op, bits, s.x0, s.y0, s.x1, s.y1, 0);
                }
        });
    penX_ = segments.back().x1;
    penY_ = segments.back().y1;
    dashPhase_ = static_cast<int>(moved % DashPeriod);
    if (changed_) {
        int x1 = segments[0].x0, y1 = segments[0].y0, x2 = x1, y2 = y1;
        for (const Segment& s : segments) {
            x1 = std::min({x1, s.x0, s.x1});
            x2 = std::max({x2, s.x0, s.x1});
            y1 = std::min({y1, s.y0, s.y1});
            y2 = std::max({y2, s.y0, s.y1});
        }
        Touch(x1, y1, x2 + 1LL, y2 + 1LL);
    }
}

template <class Op, class GetBits>
long long Canvas::ShortLineInside(Op op, GetBits bits, const Segment& s)
{
    if (static_cast<unsigned>(s.x0) >= static_cast<unsigned>(w_) ||
        static_cast<unsigned>(s.x1) >= static_cast<unsigned>(w_) ||
        static_cast<unsigned>(s.y0) >= static_cast<unsigned>(h_) ||
        static_cast<unsigned>(s.y1) >= static_cast<unsigned>(h_))
        return -1;
    // Inside, so the differences fit an int.
    const int dx = std::abs(s.x1 - s.x0), dy = std::abs(s.y1 - s.y0);
    const bool xMajor = dx >= dy;
    const int n = xMajor ? dx : dy;
    if (n > ShortMajor) return -1;
    if (n == 0) return 0;
    const qsizetype sx = s.x1 >= s.x0 ? 1 : -1;
    const qsizetype sy = s.y1 >= s.y0 ? stride_ : -stride_;
    const qsizetype stepMajor = xMajor ? sx : sy, stepMinor = xMajor ? sy : sx;
    const uint8_t* const k = Short.k[n][xMajor ? dy : dx];
    uint32_t* const p = bits() + s.y0 * stride_ + s.x0;
    // Always ShortMajor pixels: those past the end go to a spare, so the
    // loop's end does not depend on the length.
    uint32_t spare[ShortMajor] = {};
    for (int i = 0; i < ShortMajor; ++i) {
        uint32_t* const q = i < n ? p + i * stepMajor + k[i] * stepMinor : spare + i;
        *q = op(*q);
    }
    return n;
}

// Pixel i (0 <= i < n, n the major length) lies at major0 + i * smajor and
// minor0 + smin * floor((2 i dminor + dmajor) / (2 dmajor)). The visible range
// of i is found arithmetically, so far-off lines cost nothing. Returns how
// far the dash phase moves: n, except where nothing can be visible at all
// (an empty image, an axis-parallel line beside it) or n is 0.
template <bool Dashed, class Op, class GetBits>
long long Canvas::LineWith(Op op, GetBits bits, int x0, int y0, int x1, int y1, int phase)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy;
    if (n == 0) return 0;  // the end pixel is never drawn
    const long long dmin = xMajor ? dy : dx;
    const long long maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
    // Both ends inside: so is every pixel between, and the walk starts at
    // i = 0 with the remainder n, as the clipped case below would find.
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w_) &&
        static_cast<unsigned>(x1) < static_cast<unsigned>(w_) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h_) &&
        static_cast<unsigned>(y1) < static_cast<unsigned>(h_)) {
        LineRun run;
        run.p = bits() + y0 * stride_ + x0;
        run.count = n;
        run.stepMajor = xMajor ? smaj : smaj * stride_;
        run.stepMinor = xMajor ? smin * stride_ : smin;
        run.rem = n;
        run.inc = 2 * dmin;
        run.wrap = 2 * n;
        run.phase = phase;
        WalkLine<Dashed>(run, op);
        return n;
    }
    const int majSize = xMajor ? w_ : h_;
    const int minSize = xMajor ? h_ : w_;
    if (majSize == 0 || minSize == 0) return 0;
    // Wholly beside the image (the projection windows cut off much of a
    // large figure): nothing shows, and the phase moves as the clipping
    // below would leave it, without its divisions.
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= w_ || std::max(y0, y1) < 0 || std::min(y0, y1) >= h_)
        return dmin == 0 && (min0 < 0 || min0 >= minSize) ? 0 : n;

    // Major axis: maj0 + smaj * i in [0, majSize).
    long long lo = 0, hi = n - 1;
    if (smaj > 0) {
        lo = std::max(lo, -maj0);
        hi = std::min(hi, majSize - 1 - maj0);
    } else {
        lo = std::max(lo, maj0 - (majSize - 1));
        hi = std::min(hi, maj0);
    }
    // Minor axis: offset k(i) must lie in [kLo, kHi].
    long long kLo, kHi;
    if (smin > 0) {
        kLo = -min0;
        kHi = minSize - 1 - min0;
    } else {
        kLo = min0 - (minSize - 1);
        kHi = min0;
    }
    const long long twoMaj = 2 * n;
    if (dmin == 0) {
        if (kLo > 0 || kHi < 0) return 0;
    } else {
        // smallest i with k(i) >= kLo, largest with k(i) <= kHi
        if (kLo > 0) lo = static_cast<long long>(std::max<Wide>(lo, CeilDiv(Wide(twoMaj) * kLo - n, 2 * Wide(dmin))));
        hi = static_cast<long long>(std::min<Wide>(hi, CeilDiv(Wide(twoMaj) * (kHi + 1) - n, 2 * Wide(dmin)) - 1));
    }
    if (lo > hi) return n;

    const Wide num = Wide(2) * lo * dmin + n;
    long long k, rem;
    DivMod(num, twoMaj, k, rem);
    const long long px = xMajor ? maj0 + smaj * lo : min0 + smin * k;
    const long long py = xMajor ? min0 + smin * k : maj0 + smaj * lo;
    LineRun run;
    run.p = bits() + py * stride_ + px;
    run.count = hi - lo + 1;
    run.stepMajor = xMajor ? smaj : smaj * stride_;
    run.stepMinor = xMajor ? smin * stride_ : smin;
    run.rem = rem;
    run.inc = 2 * dmin;
    run.wrap = twoMaj;
    run.phase = static_cast<int>((phase + lo) % DashPeriod);
    WalkLine<Dashed>(run, op);
    return n;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Materialize();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    bool done = false;
    if (pen.style == PenStyle::Solid && scale_ == 1.0)
        WithPenOp([&](auto op) {
            done = RectangleInside(
                op, [this] { return Bits(); }, x1, y1, x2, y2);
        });
    if (!done && scale_ != 1.0 && pen.style == PenStyle::Solid && pen.width <= 1) {
        DeviceRectangle(Bits(), x1, y1, x2, y2);
        done = true;
    }
    if (!done) RectangleClipped(x1, y1, x2, y2);
    const int outer = std::clamp(pen.width, 1, 64) / 2;
    Touch(static_cast<long long>(x1) - outer, static_cast<long long>(y1) - outer, static_cast<long long>(x2) + outer,
          static_cast<long long>(y2) + outer);
}

void Canvas::Rectangles(std::span<const Box> boxes)
{
    if (boxes.empty()) return;
    Materialize();
    uint32_t* cached = nullptr;
    auto bits = [&] {
        if (!cached) cached = Bits();
        return cached;
    };
    const bool solid = pen.style == PenStyle::Solid;
    WithPenOp([&](auto op) {
        if (scale_ != 1.0) {
            // Outlines lie along the device's rows and columns: each logical
            // pixel of them is its device pixels.
            for (Box b : boxes) {
                if (b.x2 < b.x1) std::swap(b.x1, b.x2);
                if (b.y2 < b.y1) std::swap(b.y1, b.y2);
                if (solid && pen.width <= 1)
                    DeviceRectangle(bits(), b.x1, b.y1, b.x2, b.y2);
                else
                    RectangleClipped(b.x1, b.y1, b.x2, b.y2);
            }
            return;
        }
        if (solid && pen.width <= 1) {
            // The projection windows' markers: a 2 x 2 box in a thin pen is
            // its four outline pixels and has no inside to fill.
            const long long W = w_, H = h_;
            const bool copy = pen.mode == PenMode::Copy;
            for (Box b : boxes) {
                if (b.x2 < b.x1) std::swap(b.x1, b.x2);
                if (b.y2 < b.y1) std::swap(b.y1, b.y2);
                if (static_cast<long long>(b.x2) - b.x1 == 2 && static_cast<long long>(b.y2) - b.y1 == 2 && b.x1 >= 0 &&
                    b.y1 >= 0 && b.x1 + 1LL < W && b.y1 + 1LL < H) {
                    uint32_t* const p = bits() + b.y1 * stride_ + b.x1;
                    p[0] = op(p[0]);
                    p[1] = op(p[1]);
                    p[stride_] = op(p[stride_]);
                    p[stride_ + 1] = op(p[stride_ + 1]);
                } else if (static_cast<long long>(b.x2) - b.x1 == 4 && static_cast<long long>(b.y2) - b.y1 == 4 &&
                           b.x1 >= 0 && b.y1 >= 0 && b.x1 + 3LL < W && b.y1 + 3LL < H) {
                    // The main view's markers: twelve outline pixels around a
                    // 2 x 2 inside that the white brush fills in copy mode.
                    uint32_t* p = bits() + b.y1 * stride_ + b.x1;
                    for (int i = 0; i < 4; ++i) p[i] = op(p[i]);
                    for (int row = 1; row <= 2; ++row) {
                        p += stride_;
                        p[0] = op(p[0]);
                        p[3] = op(p[3]);
                        if (copy) p[1] = p[2] = Opaque | clWhite;
                    }
                    p += stride_;
                    for (int i = 0; i < 4; ++i) p[i] = op(p[i]);
                } else if (b.x2 <= 0 || b.y2 <= 0 || b.x1 >= W || b.y1 >= H) {
                    // Wholly beside the image: nothing of it shows (a thin
                    // pen has no ring outside the box).
                } else if (!RectangleInside(op, bits, b.x1, b.y1, b.x2, b.y2)) {
                    RectangleClipped(b.x1, b.y1, b.x2, b.y2);
                }
            }
            return;
        }
        for (Box b : boxes) {
            if (b.x2 < b.x1) std::swap(b.x1, b.x2);
            if (b.y2 < b.y1) std::swap(b.y1, b.y2);
            if (!solid || !RectangleInside(op, bits, b.x1, b.y1, b.x2, b.y2)) RectangleClipped(b.x1, b.y1, b.x2, b.y2);
        }
    });
    if (changed_) {
        long long x1 = boxes[0].x1, y1 = boxes[0].y1, x2 = x1, y2 = y1;
        for (const Box& b : boxes) {
            x1 = std::min({x1, static_cast<long long>(b.x1), static_cast<long long>(b.x2)});
            x2 = std::max({x2, static_cast<long long>(b.x1), static_cast<long long>(b.x2)});
            y1 = std::min({y1, static_cast<long long>(b.y1), static_cast<long long>(b.y2)});
            y2 = std::max({y2, static_cast<long long>(b.y1), static_cast<long long>(b.y2)});
        }
        const int outer = std::clamp(pen.width, 1, 64) / 2;
        Touch(x1 - outer, y1 - outer, x2 + outer, y2 + outer);
    }
}

// Markers: solid and wholly inside, so no clipping and no dash count.
template <class Op, class GetBits>
bool Canvas::RectangleInside(Op op, GetBits bits, int x1, int y1, int x2, int y2)
{
    const int w = std::clamp(pen.width, 1, 64);
    const int outer = w / 2;        // rings outside the box
    const int inner = (w - 1) / 2;  // rings inside it
    if (static_cast<long long>(x1) - outer < 0 || static_cast<long long>(y1) - outer < 0 ||
        static_cast<long long>(x2) - 1 + outer >= w_ || static_cast<long long>(y2) - 1 + outer >= h_)
        return false;
    SolidRectangleInside(op, bits(), x1, y1, x2, y2, outer, inner);
    return true;
}

void Canvas::RectangleClipped(int x1, int y1, int x2, int y2)
{
    const long long W = lw_, H = lh_;
    const int w = std::clamp(pen.width, 1, 64);
    const int outer = w / 2;
    const int inner = (w - 1) / 2;
    uint32_t* const bits = Bits();
    // The white brush inside the innermost ring; a no-op in not-xor.
    if (pen.mode == PenMode::Copy) {
        const long long fx1 = std::max<long long>(static_cast<long long>(x1) + 1 + inner, 0);
        const long long fx2 = std::min<long long>(static_cast<long long>(x2) - 2 - inner, W - 1);
        const long long fy1 = std::max<long long>(static_cast<long long>(y1) + 1 + inner, 0);
        const long long fy2 = std::min<long long>(static_cast<long long>(y2) - 2 - inner, H - 1);
        const Color saved = pen.color;
        pen.color = clWhite;
        if (fx1 <= fx2)
            for (long long y = fy1; y <= fy2; ++y)
                Span(bits, static_cast<int>(fx1), static_cast<int>(fx2), static_cast<int>(y));
        pen.color = saved;
    }
    // Each ring is walked edge by edge with one dash count; only the part of an
    // edge inside the image is visited, so far-off corners cost nothing.
    const bool dashed = pen.style == PenStyle::Dash;
    long long dash = 0;
    auto edge = [&](bool horizontal, long long fixed, long long from, long long to) {
        const long long step = to >= from ? 1 : -1;
        const long long count = (to - from) * step + 1;
        const long long size = horizontal ? W : H;
        if (fixed >= 0 && fixed < (horizontal ? H : W)) {
            // positions from + step * i inside [0, size)
            long long lo = 0, hi = count - 1;
            if (step > 0) {
                lo = std::max(lo, -from);
                hi = std::min(hi, size - 1 - from);
            } else {
                lo = std::max(lo, from - (size - 1));
                hi = std::min(hi, from);
            }
            for (long long i = lo; i <= hi; ++i) {
                if (dashed && (dash + i) % DashPeriod >= DashOn) continue;
                const long long pos = from + step * i;
                horizontal ? Plot(bits, static_cast<int>(pos), static_cast<int>(fixed))
                           : Plot(bits, static_cast<int>(fixed), static_cast<int>(pos));
            }
        }
        dash = (dash + count) % DashPeriod;
    };
    for (int t = -outer; t <= inner; ++t) {
        const long long l = static_cast<long long>(x1) + t, r = static_cast<long long>(x2) - 1 - t;
        const long long top = static_cast<long long>(y1) + t, bot = static_cast<long long>(y2) - 1 - t;
        if (l > r || top > bot) break;
        edge(true, top, l, r);
        if (bot != top) edge(true, bot, r, l);
        if (bot - top >= 2) edge(false, l, top + 1, bot - 1);
        if (r != l && bot - top >= 2) edge(false, r, bot - 1, top + 1);
    }
}

// The outline ring and the brush of RectangleClipped for a one-pixel pen:
// the same logical pixels, each as its device pixels.
void Canvas::DeviceRectangle(uint32_t* bits, int x1, int y1, int x2, int y2)
{
    const long long l = x1, r = x2 - 1LL, top = y1, bot = y2 - 1LL;
    if (l > r || top > bot) return;
    if (pen.mode == PenMode::Copy && r - l >= 2 && bot - top >= 2) {
        const Color saved = pen.color;
        pen.color = clWhite;
        DeviceFill(bits, l + 1, r, top + 1, bot);
        pen.color = saved;
    }
    DeviceFill(bits, l, r + 1, top, top + 1);
    if (bot != top) DeviceFill(bits, l, r + 1, bot, bot + 1);
    if (bot - top >= 2) {
        DeviceFill(bits, l, l + 1, top + 1, bot);
        if (r != l) DeviceFill(bits, r, r + 1, top + 1, bot);
    }
}

namespace {

// The ellipse inscribed in pixels x1..x2-1 of rows y1..y2-1: the ends of
// row r's outline, [lo, hi], and the outline's reach there, [lend, rend]:
// widened to touch the neighbouring rows' ends, so it is closed.
struct EllipseRows {
    long long x1, y1, x2, rows;
    double cx, cy, rx, ry, dmin;
    EllipseRows(long long bx1, long long by1, long long bx2, long long by2)
        : x1(bx1),
          y1(by1),
          x2(bx2),
          rows(by2 - by1),
          cx((static_cast<double>(bx1) + bx2 - 1) / 2.0),
          cy((static_cast<double>(by1) + by2 - 1) / 2.0),
          rx(static_cast<double>(bx2 - bx1 - 1) / 2.0),
          ry(static_cast<double>(by2 - by1 - 1) / 2.0),
          dmin((by2 - by1) % 2 ? 0.0 : 0.5)
    {
    }
    void Ends(long long r, long long& lo, long long& hi) const
    {
        const double d = std::abs(static_cast<double>(y1 + r) - cy);
        const double dy = ry > dmin ? (d - dmin) / (ry - dmin) : 0.0;
        const double h = dy >= 1.0 ? 0.0 : rx * std::sqrt(1.0 - dy * dy);
        lo = std::max(static_cast<long long>(std::ceil(cx - h - 0.5)), x1);
        hi = std::min(static_cast<long long>(std::floor(cx + h + 0.5)), x2 - 1);
    }
    void Reach(long long r, long long& lend, long long& rend) const
    {
        long long lo, hi;
        Ends(r, lo, hi);
        lend = lo;
        rend = hi;
        for (long long nb : {r - 1, r + 1}) {
            if (nb < 0 || nb >= rows) continue;
            long long nlo, nhi;
            Ends(nb, nlo, nhi);
            lend = std::min(lend, nlo + 1);
            rend = std::max(rend, nhi - 1);
        }
    }
};

}  // namespace

void Canvas::DeviceEllipse(int x1, int y1, int x2, int y2)
{
    const long long X1 = Device(x1), X2 = Device(x2), Y1 = Device(y1), Y2 = Device(y2);
    // One logical pixel across, in device pixels, at least one.
    const long long k = std::max(1LL, Device(1) - Device(0));
    const EllipseRows outer(X1, Y1, X2, Y2);
    const bool hasInner = X2 - X1 > 2 * k && Y2 - Y1 > 2 * k;
    const EllipseRows inner(X1 + k, Y1 + k, X2 - k, Y2 - k);
    uint32_t* const bits = Bits();
    const uint32_t color = pen.color;
    const bool notXor = pen.mode == PenMode::NotXor;
    auto row = [&](long long a, long long b, long long y, uint32_t c, bool xorIt) {
        a = std::max(a, 0LL);
        b = std::min(b, static_cast<long long>(w_) - 1);
        if (a > b) return;
        uint32_t* px = bits + y * stride_;
        if (xorIt)
            for (long long x = a; x <= b; ++x) px[x] = Opaque | (~(c ^ px[x]) & 0xFFFFFFu);
        else
            std::fill(px + a, px + b + 1, Opaque | c);
    };
    const long long first = std::max(Y1, 0LL), last = std::min(Y2, static_cast<long long>(h_)) - 1;
    for (long long y = first; y <= last; ++y) {
        long long oL, oR;
        outer.Reach(y - Y1, oL, oR);
        const long long ir = y - (Y1 + k);
        if (!hasInner || ir < 0 || ir >= inner.rows) {
            row(oL, oR, y, color, notXor);
            continue;
        }
        // The inner outline's reach is the ring's inner edge; the ring keeps
        // at least one pixel a side.
        long long iL, iR;
        inner.Reach(ir, iL, iR);
        iL = std::max(iL, oL + 1);
        iR = std::min(iR, oR - 1);
        if (iL > iR) {
            row(oL, oR, y, color, notXor);
            continue;
        }
        if (!notXor) row(iL, iR, y, clWhite, false);
        row(oL, iL - 1, y, color, notXor);
        row(iR + 1, oR, y, color, notXor);
    }
}

// The same rings and brush as the clipped path below, written straight in.
template <class Op>
void Canvas::SolidRectangleInside(Op op, uint32_t* bits, int x1, int y1, int x2, int y2, int outer, int inner)
{
    if (pen.mode == PenMode::Copy) {
        const int fx1 = x1 + 1 + inner, fx2 = x2 - 2 - inner;
        const int fy1 = y1 + 1 + inner, fy2 = y2 - 2 - inner;
        if (fx1 <= fx2)
            for (int y = fy1; y <= fy2; ++y)
                std::fill(bits + y * stride_ + fx1, bits + y * stride_ + fx2 + 1, Opaque | clWhite);
    }
    for (int t = -outer; t <= inner; ++t) {
        const int l = x1 + t, r = x2 - 1 - t, top = y1 + t, bot = y2 - 1 - t;
        if (l > r || top > bot) break;
        uint32_t* row = bits + top * stride_;
        for (int x = l; x <= r; ++x) row[x] = op(row[x]);
        if (bot != top) {
            row = bits + bot * stride_;
            for (int x = l; x <= r; ++x) row[x] = op(row[x]);
        }
        if (bot - top >= 2) {
            for (int y = top + 1; y <= bot - 1; ++y) {
                uint32_t* px = bits + y * stride_;
                px[l] = op(px[l]);
                if (r != l) px[r] = op(px[r]);
            }
        }
    }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Materialize();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const long long boxW = static_cast<long long>(x2) - x1, boxH = static_cast<long long>(y2) - y1;
    if (boxW < 1 || boxH < 1) return;
    Touch(x1, y1, x2, y2);
    if (scale_ != 1.0) return DeviceEllipse(x1, y1, x2, y2);
    // Outline of the ellipse inscribed in pixels x1..x2-1, y1..y2-1. Each row
    // holds a left and a right run of outline pixels, widened until they
    // touch the neighbouring rows' ends so the outline is closed. The two runs of a row
    // are merged when they meet, so every pixel is drawn once. Only rows
    // inside the image are worked out, so a huge box costs little.
    const double cx = (static_cast<double>(x1) + x2 - 1) / 2.0;
    const double cy = (static_cast<double>(y1) + y2 - 1) / 2.0;
    const double rx = static_cast<double>(boxW - 1) / 2.0, ry = static_cast<double>(boxH - 1) / 2.0;
    // With an even height no row lies on the centre line; the two middle
    // rows are taken as the widest, so the outline reaches both sides.
    const double dmin = boxH % 2 ? 0.0 : 0.5;
    auto ends = [&](long long r, long long& lo, long long& hi) {
        const double d = std::abs(static_cast<double>(y1 + r) - cy);
        const double dy = ry > dmin ? (d - dmin) / (ry - dmin) : 0.0;
        const double h = dy >= 1.0 ? 0.0 : rx * std::sqrt(1.0 - dy * dy);
        // Ties go outwards on both sides, which keeps the outline symmetric.
        lo = std::max(static_cast<long long>(std::ceil(cx - h - 0.5)), static_cast<long long>(x1));
        hi = std::min(static_cast<long long>(std::floor(cx + h + 0.5)), static_cast<long long>(x2) - 1);
    };
    const long long rows = boxH;
    const long long rFirst = std::max(0LL, -static_cast<long long>(y1));
    const long long rLast = std::min(rows - 1, static_cast<long long>(lh_) - 1 - y1);
    const long long xMin = 0, xMax = static_cast<long long>(lw_) - 1;
    uint32_t* const bits = Bits();
    auto span = [&](long long a, long long b, int y) {
        a = std::max(a, xMin);
        b = std::min(b, xMax);
        if (a <= b) Span(bits, static_cast<int>(a), static_cast<int>(b), y);
    };
    const Color saved = pen.color;
    for (long long r = rFirst; r <= rLast; ++r) {
        long long lo, hi;
        ends(r, lo, hi);
        long long lend = lo, rend = hi;
        for (long long nb : {r - 1, r + 1}) {
            if (nb < 0 || nb >= rows) continue;
            long long nlo, nhi;
            ends(nb, nlo, nhi);
            // Reach diagonally to the neighbour's ends: 8-connected, no wider.
            lend = std::min(lend, nlo + 1);
            rend = std::max(rend, nhi - 1);
        }
        const int y = static_cast<int>(y1 + r);
        const bool edgeRow = r == 0 || r == rows - 1;
        if (edgeRow || lo + 1 >= hi) {
            span(lend, rend, y);
            continue;
        }
        // The white brush between the runs; a no-op in not-xor.
        if (pen.mode == PenMode::Copy && hi - lo >= 2) {
            pen.color = clWhite;
            span(lo + 1, hi - 1, y);
            pen.color = saved;
        }
        span(lend, lo, y);
        span(hi, rend, y);
    }
}
