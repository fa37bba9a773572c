// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing surface with a pen and a white brush, backed by a QImage.
// Lines, markers and outlines are rasterised here, straight into the image
// bits: Qt's raster ops are far too slow for not-xor dragging.
// Coordinates are logical pixels. At a scale above 1 (a screen's device
// pixel ratio) the image has the device's pixels: lines are drawn at the
// device resolution, one logical pixel thick, outlines and fills cover the
// device pixels of their logical pixels; at scale 1 (files, prints) every
// logical pixel is one image pixel.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

using Color = uint32_t;  // 0xRRGGBB
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clBlue = 0x0000FF;
constexpr Color clRed = 0xFF0000;
constexpr Color clGreen = 0x008000;

enum class PenMode { Copy, NotXor };
enum class PenStyle { Solid, Dash };

struct Pen {
    Color color = clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};

struct Segment {
    int x0, y0, x1, y1;
};

struct Box {
    int x1, y1, x2, y2;
};

// A filled triangle with a depth at each corner (larger is farther).
struct ShadedTriangle {
    int x[3], y[3];
    float d[3];
    Color color;
};

// A line with the depth of its two ends.
struct DepthSegment {
    int x0, y0, x1, y1;
    float d0, d1;
};

enum class HiddenLines { Hide, Dash };

class Canvas {
public:
    Canvas();
    Canvas(int width, int height);

    // Keeps what overlaps the old size; new pixels are white. The pixels are
    // made at the first drawing or look at them: a canvas nobody draws on (a
    // projection window never opened) costs neither memory nor start-up.
    void SetSize(int width, int height);
    int Width() const { return lw_; }
    int Height() const { return lh_; }
    // Device pixels per logical pixel (1 to 8). A change leaves a white
    // image of the new resolution: the owner draws it again.
    void SetScale(double scale);
    double Scale() const { return scale_; }

    Pen pen;

    // Lines exclude their end pixel; MoveTo/LineTo keep a pen position.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // MoveTo(x0, y0); LineTo(x1, y1) for each segment in turn, the same
    // pixels, with the pen and the image bits looked at once for the lot:
    // the views draw hundreds of lines a few pixels long.
    void Segments(std::span<const Segment> segments);
    // Outline in the pen, inside filled with the white brush (a no-op in
    // not-xor); covers x1..x2-1, y1..y2-1 whichever corner comes first.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Rectangle() for each box in turn, the pen looked at once: markers.
    void Rectangles(std::span<const Box> boxes);
    // Ellipse inscribed in the same box; inside filled with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Fills the whole surface white.
    void Clear();

    // Fills the triangles, the nearest at each pixel winning (the first
    // drawn where two are as near), and keeps their depth for
    // DepthSegments; the depth of an earlier call is forgotten. A pixel is
    // filled when its centre lies inside, or on a left or top edge, so
    // triangles sharing an edge fill each pixel once.
    void Triangles(std::span<const ShadedTriangle> triangles);
    // Lines in the pen's colour (copied, one pixel wide), the same pixels as
    // Segments, but pixels behind the last triangles are left out or, with
    // HiddenLines::Dash, drawn dashed. A line on a triangle's surface
    // (its edges) stays in front of it.
    void DepthSegments(std::span<const DepthSegment> segments, HiddenLines hidden);
    // The pixels of a line DepthSegments would draw in full, as runs
    // [first, end) of its pixel indices 0..n-1 (n its major length).
    void VisibleRuns(const DepthSegment& s, std::vector<std::pair<long long, long long>>& runs) const;

    // At a scale above 1, the device pixel at the logical pixel's middle.
    Color Pixel(int x, int y) const;
    // The pixels: Width() x Height() at scale 1, the device's otherwise.
    const QImage& Image() const;

    // Called after each drawing call with the part of the image it may
    // have changed, inside the image and never empty, so a window repaints
    // only that: a drag move touches a few lines, not the whole window.
    void SetChangedHook(std::function<void(const Box&)> hook) { changed_ = std::move(hook); }

private:
    // Makes the white pixels of the size set, if not yet made. Should that
    // fail, the canvas becomes 0 x 0, as if it had been made that small.
    void Materialize() const;
    // Reports x1..x2-1, y1..y2-1 (any order, any range) clipped to the image.
    void Touch(long long x1, long long y1, long long x2, long long y2);
    void TouchAll() { Touch(0, 0, lw_, lh_); }
    // The pixels, detached from any copy of the image handed out; fetched
    // once per primitive, never kept across calls.
    uint32_t* Bits() { return reinterpret_cast<uint32_t*>(image_.bits()); }
    void Plot(uint32_t* bits, int x, int y);
    void Span(uint32_t* bits, int x1, int x2, int y);  // x1..x2 inclusive, clipped
    void Line(int x0, int y0, int x1, int y1);
    // A line at the device resolution (scale above 1): from the middle of
    // the first logical pixel to the middle of the last, the end excluded
    // as at scale 1, one logical pixel across its major direction. Returns
    // the line's major length in logical pixels, for the dash phase.
    long long DeviceLine(uint32_t* bits, int x0, int y0, int x1, int y1, int phase);
    // The first device pixel of logical pixel v; Device(v + 1) is past its
    // last, so logical pixels cover the device's without gap or overlap.
    long long Device(long long v) const;
    // The device pixels of the logical pixel or run, clipped: plain fills.
    void DeviceFill(uint32_t* bits, long long x1, long long x2, long long y1, long long y2);
    // One line from the current dash phase; Bits is called only if a pixel
    // is drawn. Returns the line's major length.
    template <bool Dashed, class Op, class GetBits>
    long long LineWith(Op op, GetBits bits, int x0, int y0, int x1, int y1, int phase);
    // Calls f(op, dashed) with the pen's pixel operation.
    // LineWith for a solid line of at most ShortMajor pixels with both ends
    // inside: each pixel placed from a table, no remainder carried from one
    // to the next. Returns -1, with nothing drawn, for any other line.
    template <class Op, class GetBits>
    long long ShortLineInside(Op op, GetBits bits, const Segment& s);
    template <class F>
    void WithPenOp(F f);
    // Rectangle() for a box with x1 <= x2, y1 <= y2 and its outline wholly
    // inside, in a solid pen; false, with nothing drawn, otherwise.
    template <class Op, class GetBits>
    bool RectangleInside(Op op, GetBits bits, int x1, int y1, int x2, int y2);
    // Rectangle() for any box with x1 <= x2, y1 <= y2: clipped, any pen.
    void RectangleClipped(int x1, int y1, int x2, int y2);
    // Whether pixel i of n of the line at (px, py) lies in front of the
    // last triangles (or on them).
    bool DepthShows(const DepthSegment& s, long long i, long long n, long long px, long long py) const;
    template <class Op>
    void SolidRectangleInside(Op op, uint32_t* bits, int x1, int y1, int x2, int y2, int outer, int inner);

    // Depth of the last Triangles call inside depthBox_ (elsewhere nothing
    // hides); which triangle is there, and how much nearer than its surface
    // a line must be to count as on it.
    std::vector<float> depth_;
    std::vector<uint16_t> depthOwner_;
    std::vector<float> depthSlack_;
    Box depthBox_{0, 0, 0, 0};

    mutable QImage image_;  // null until Materialize
    // Size and row stride in pixels, kept beside the image so the per-line
    // work makes no calls into Qt.
    mutable int w_ = 0, h_ = 0;
    mutable qsizetype stride_ = 0;
    mutable int lw_ = 0, lh_ = 0;  // the logical size, w_ x h_ at scale 1
    double scale_ = 1.0;
    // The scale as ScaleUnits / ScaleDenominator, so every position is
    // worked out exactly in integers: the same pixels on every drawing.
    static constexpr long long ScaleDenominator = 960;
    long long scaleUnits_ = ScaleDenominator;
    int wholeScale_ = 1;  // the scale when it is a whole number, else 0
    // Rectangle() at a scale above 1 in a solid thin pen: its rows and
    // columns as device runs.
    void DeviceRectangle(uint32_t* bits, int x1, int y1, int x2, int y2);
    // Ellipse() at a scale above 1: the ring between the outline of the box's
    // device pixels and that of the box a logical pixel inside, each device
    // row's part of it drawn once, the inside filled with the brush.
    void DeviceEllipse(int x1, int y1, int x2, int y2);
    int penX_ = 0, penY_ = 0;
    int dashPhase_ = 0;
    std::function<void(const Box&)> changed_;
};
