// SPDX-License-Identifier: GPL-3.0-or-later
// Text formats are built in memory and written in one piece, so a failure
// never leaves half a file.
#include "formats/export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <concepts>
#include <limits>
#include <string_view>

#include "core/faces/faces.h"
#include "core/model/record.h"
#include "core/ports/texts.h"
#include "core/raster/canvas.h"
#include "core/view/solid_view.h"
#include "formats/bitmap.h"
#include "formats/import_readers.h"
#include "formats/picfile.h"
#include "formats/solid_export.h"
#include "storage/writefile.h"

namespace {

// Used only on file extensions here. ExtensionOf spells them in lower case, so lowering the input
// makes the comparison ignore case.
std::string Lower(std::string s)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Text pieces and whole numbers appended in one step, each number as %d
// writes it: to_chars writes in place, without a locale, at a fraction
// of the cost of printf. The text is a std::string or, for a file's
// bytes, the vector itself, so a file's text is never copied.
std::size_t Room(std::string_view s) { return s.size(); }
// Room must never be less than what the matching Put writes, since Append sizes the buffer from it
// and Put does not check.
template <std::integral T>
constexpr std::size_t Room(T)
{
    // digits10 counts only the digits that hold any value, one fewer than the longest number has.
    // For a 32-bit int it is 9, so the room is 11, just enough for -2147483648.
    return std::numeric_limits<T>::digits10 + 2;
}  // digits and sign
char* Put(char* at, std::string_view s) { return std::copy(s.begin(), s.end(), at); }
template <std::integral T>
char* Put(char* at, T v)
{
    return std::to_chars(at, at + Room(v), v).ptr;
}

// Grows the text once to the largest size the pieces could need, writes them left to right, then
// cuts off what was not used. For "v ", the int -5 and " " it reserves 2 + 11 + 1 = 14 characters,
// writes 5 and drops 9. A piece must not be a view into `out` itself, because the resize may move
// its storage.
template <class Text, class... Pieces>
void Append(Text& out, const Pieces&... pieces)
{
    const std::size_t start = out.size();
    out.resize(start + (Room(pieces) + ...));
    // Taken only after the resize, which can move the storage. The cast lets the same code fill a
    // string or a vector of bytes.
    char* at = reinterpret_cast<char*>(out.data()) + start;
    ((at = Put(at, pieces)), ...);
    // The last Put returned the end of the text, so the distance from the start of the storage is
    // the true length.
    out.resize(static_cast<std::size_t>(at - reinterpret_cast<char*>(out.data())));
}

// A byte offset in ten digits with leading zeros (%010zu).
std::string TenDigits(std::size_t v)
{
    std::string digits;
    Append(digits, v);
    // Offset 1234 becomes 0000001234. The cross-reference table in PdfBytes needs this fixed
    // width.
    return digits.size() < 10 ? std::string(10 - digits.size(), '0') + digits : digits;
}

// A real number without the locale's decimal comma.
std::string Fixed(double v, int digits)
{
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, digits);
    // to_chars reports an error when the text does not fit into the 40 characters; the result is
    // then "0", so the output still has a number in that place.
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Collects a view's lines as integer segments.
class SegmentList : public LineSink {
public:
    void Line(int x0, int y0, int x1, int y1) override { segments.push_back({x0, y0, x1, y1}); }
    std::vector<Segment> segments;
};

// The titles are placed as they are into the SVG title and into PDF strings in parentheses, so
// they must stay plain ASCII without <, & or parentheses.
const char* ViewTitle(ViewKind v)
{
    switch (v) {
        case ViewKind::Naris: return "naris";
        case ViewKind::Stranski: return "stranski ris";
        case ViewKind::Tloris: return "tloris";
        default: return "glavni pogled";
    }
}

}  // namespace

// Takes the extension without its dot and searches by comparing with ExtensionOf, so the two
// cannot disagree on spelling. An empty or unknown extension gives nullopt.
std::optional<ExportFormat> FormatOfExtension(const std::string& ext)
{
    const std::string e = Lower(ext);
    for (ExportFormat f :
         {ExportFormat::Obj, ExportFormat::Dxf, ExportFormat::Svg, ExportFormat::Pdf, ExportFormat::Png,
          ExportFormat::Bmp, ExportFormat::Picture, ExportFormat::Stl, ExportFormat::Glb})
        if (e == ExtensionOf(f)) return f;
    return std::nullopt;
}

std::optional<ExportFormat> FormatOfPath(const std::string& path)
{
    // The folder part is cut off first, so that a dot in a folder name is not taken for an
    // extension: "a.obj/figure" has none.
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A name that only starts with a dot, such as ".obj", is a hidden file without an extension.
    // With several dots the last one counts, so "a.b.OBJ" gives "OBJ".
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return FormatOfExtension(name.substr(dot + 1));
}

// A new format needs its case here and also a place in the list in FormatOfExtension, or its files
// will not be recognised by name. The text must be lower case, since the search compares it with a
// lowered extension.
const char* ExtensionOf(ExportFormat f)
{
    switch (f) {
        case ExportFormat::Obj: return "obj";
        case ExportFormat::Dxf: return "dxf";
        case ExportFormat::Svg: return "svg";
        case ExportFormat::Pdf: return "pdf";
        case ExportFormat::Png: return "png";
        case ExportFormat::Bmp: return "bmp";
        case ExportFormat::Picture: return "3dg";
        case ExportFormat::Stl: return "stl";
        case ExportFormat::Glb: return "glb";
    }
    return "";
}

namespace {

template <class Text>
Text ObjOf(const TSlika& pic, bool withFaces)
{
    const int n = PointCountOf(pic);
    // Splits the lines into those whose ends lie within the points written below and a count of
    // the others. An OBJ line may name only a vertex that exists, so the others are just counted
    // in a remark.
    const CountedLines lines = LinesWithinPoints(pic);
    Text out;
    out.reserve(64 + 24 * static_cast<std::size_t>(n + 1) + 16 * lines.kept.size());
    Append(out, "# Ploskvar wire-frame\n");
    Append(out, "# ", n, " points, ", lines.kept.size(), " lines\n");
    Append(out, "# axes: x right, y up, z toward the viewer\n");
    Append(out, "# orientation point\n");
    for (int p = 0; p <= n; ++p) {
        const Point3 v = ExportedPoint(pic, p);
        Append(out, "v ", v.x, " ", v.y, " ", v.z, "\n");
    }
    // Vertex k + 1 is point k: OBJ counts from 1 and point 0 comes first.
    for (const TCrta& l : lines.kept) Append(out, "l ", l.A + 1, " ", l.B + 1, "\n");
    if (lines.leftOut > 0) Append(out, "# ", lines.leftOut, " lines left out: they end above the point count\n");
    if (withFaces) {
        const FaceSet& faces = FacesOf(pic);
        Append(out, "# ", faces.Count(), " faces, wound outward\n");
        for (int f = 0; f < faces.Count(); ++f) {
            Append(out, "f");
            // The same shift by one as for the lines: a face with corners 1, 2, 3 is written as "f
            // 2 3 4".
            for (int i = 0; i < faces.CornerCount(f); ++i) Append(out, " ", faces.Corners(f)[i] + 1);
            Append(out, "\n");
        }
    }
    return out;
}

template <class Text>
Text DxfOf(const TSlika& pic, bool withFaces)
{
    const int n = PointCountOf(pic);
    const CountedLines lines = LinesWithinPoints(pic);
    // The extent covers points 1 to n only. Point 1 sets both ends, so a figure far from the
    // origin does not have 0 drawn into its extent; without points the zeros stay and the header
    // is still complete.
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int p = 1; p <= n; ++p) {
        const Point3 v = ExportedPoint(pic, p);
        const int c[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = p == 1 ? c[a] : std::min(lo[a], c[a]);
            hi[a] = p == 1 ? c[a] : std::max(hi[a], c[a]);
        }
    }
    Text out;
    // Only a guess that saves reallocations; Append grows the text when faces or long numbers need
    // more.
    out.reserve(512 + 96 * lines.kept.size());
    // A header of drawing variables: the version, decimal units with no
    // unit of measure (picture units have none), and the extent.
    Append(out, "999\nPloskvar wire-frame\n0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n");
    Append(out, "9\n$INSUNITS\n70\n0\n9\n$LUNITS\n70\n2\n9\n$LUPREC\n70\n0\n");
    Append(out, "9\n$EXTMIN\n10\n", lo[0], "\n20\n", lo[1], "\n30\n", lo[2], "\n");
    Append(out, "9\n$EXTMAX\n10\n", hi[0], "\n20\n", hi[1], "\n30\n", hi[2], "\n");
    Append(out, "0\nENDSEC\n");
    // The layers, so that a reader finds the orientation point's declared.
    Append(out, "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n");
    // The table record above announces 2 layers, so that number must change together with this
    // list.
    for (const std::string_view layer : {std::string_view("0"), DxfOrientationLayer})
        Append(out, "0\nLAYER\n2\n", layer, "\n70\n0\n62\n7\n6\nCONTINUOUS\n");
    Append(out, "0\nENDTAB\n0\nENDSEC\n");
    Append(out, "0\nSECTION\n2\nENTITIES\n");
    // Point 0 as a POINT of its own layer, and every line to it on that
    // layer, so that it reads back as point 0 and not as a figure point.
    const Point3 o = ExportedPoint(pic, 0);
    Append(out, "0\nPOINT\n8\n", DxfOrientationLayer, "\n10\n", o.x, "\n20\n", o.y, "\n30\n", o.z, "\n");
    // Both ends can be used as point numbers here because only lines within the points are kept.
    // One end at point 0 is enough to put the whole line on the orientation layer.
    for (const TCrta& l : lines.kept) {
        const Point3 a = ExportedPoint(pic, l.A), b = ExportedPoint(pic, l.B);
        const std::string_view layer = l.A == 0 || l.B == 0 ? DxfOrientationLayer : "0";
        Append(out, "0\nLINE\n8\n", layer, "\n10\n", a.x, "\n20\n", a.y, "\n30\n", a.z, "\n11\n", b.x, "\n21\n", b.y,
               "\n31\n", b.z, "\n");
    }
    if (withFaces)
        // A 3DFACE has four corners; a triangle repeats its last.
        for (const auto& t : FacesOf(pic).triangles) {
            const Point3 a = ExportedPoint(pic, t[0]), b = ExportedPoint(pic, t[1]), c = ExportedPoint(pic, t[2]);
            Append(out, "0\n3DFACE\n8\n0\n10\n", a.x, "\n20\n", a.y, "\n30\n", a.z, "\n11\n", b.x, "\n21\n", b.y,
                   "\n31\n", b.z, "\n12\n", c.x, "\n22\n", c.y, "\n32\n", c.z, "\n13\n", c.x, "\n23\n", c.y, "\n33\n",
                   c.z, "\n");
        }
    Append(out, "0\nENDSEC\n0\nEOF\n");
    return out;
}

}  // namespace

std::string ObjText(const TSlika& pic, bool faces) { return ObjOf<std::string>(pic, faces); }

std::string DxfText(const TSlika& pic, bool faces) { return DxfOf<std::string>(pic, faces); }

namespace {

// A view's lines as integer segments, in one allocation.
std::vector<Segment> SegmentsOf(const TSlika& pic, const ProjectedPicture& at)
{
    SegmentList lines;
    lines.segments.reserve(static_cast<std::size_t>(LineCountOf(pic)));
    EmitLines(pic, at, lines);
    return std::move(lines.segments);
}

// Takes in the numbered points and both ends of each segment. Point 0 is not in the first loop, so
// it widens the bounds only through a segment that ends there.
PixelBounds BoundsOf(const TSlika& pic, const ProjectedPicture& at, const std::vector<Segment>& segments)
{
    // Kept in locals, not in the result, so they stay in registers.
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    auto add = [&](int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (int p = 1; p <= PointCountOf(pic); ++p) add(at.x[p], at.y[p]);
    for (const Segment& s : segments) {
        add(s.x0, s.y0);
        add(s.x1, s.y1);
    }
    // The minimum starts at the largest int and the maximum at the smallest, so they are still
    // crossed only when nothing was added.
    if (minX > maxX) return {};
    return {minX, minY, maxX, maxY, false};
}

}  // namespace

PixelBounds FigureBounds(const TSlika& pic, const ProjectedPicture& at)
{
    return BoundsOf(pic, at, SegmentsOf(pic, at));
}

namespace {

// The pixel frame of an exported view: its first pixel and its size.
struct Frame {
    // The defaults are the frame of an empty figure: nothing but the margins.
    int left = 0, top = 0, width = 2 * ExportMargin, height = 2 * ExportMargin;
};

Frame FrameOf(const PixelBounds& b)
{
    // Both end pixels belong to the figure, hence the + 1: from x = 5 to x = 14 there are 10
    // columns, and the margin is added on each side.
    if (b.empty) return {};
    return {b.minX - ExportMargin, b.minY - ExportMargin, b.maxX - b.minX + 1 + 2 * ExportMargin,
            b.maxY - b.minY + 1 + 2 * ExportMargin};
}

}  // namespace

// Tells whether the positions the view needs fit into 16 bits after rounding. At zoom 2 a plane
// coordinate of 16383 gives 32766 and fits, while 16384 gives 32768 and does not.
bool ViewFits(const TSlika& pic, ViewKind view, double zoom)
{
    // Every slot rounded once in one pass, however many lines end there.
    std::array<bool, MaxPoints + 1> fits{};
    // Covers the slots above the point count too, because the loop over the lines accepts ends up
    // to MaxPoints.
    for (int p = 0; p <= MaxPoints; ++p) {
        const long h = RoundEven(zoom * PlaneH(view, pic.X[p], pic.Y[p], pic.Z[p]));
        const long v = RoundEven(zoom * PlaneV(view, pic.X[p], pic.Y[p], pic.Z[p]));
        fits[p] = h >= -32768 && h <= 32767 && v >= -32768 && v <= 32767;
    }
    for (int p = 1; p <= PointCountOf(pic); ++p)
        if (!fits[p]) return false;
    // Point 0 and slots above the point count matter only when a line ends there, so they are
    // tested through the lines.
    for (int i = 1; i <= LineCountOf(pic); ++i) {
        const TCrta& l = pic.Lines[i];
        // Must come before the lookup, since such an end would index outside `fits`. The line is
        // passed over and does not make the view fail.
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) continue;
        if (!fits[l.A] || !fits[l.B]) return false;
    }
    return true;
}

namespace {

// #rrggbb
std::string HexColour(uint32_t c)
{
    // Takes four bits at a time from the top: for i = 0 the shift is 20, the high digit of red,
    // and for i = 5 it is 0, the low digit of blue. Bits above the lower 24 are ignored.
    static const char* digits = "0123456789abcdef";
    std::string s = "#000000";
    for (int i = 0; i < 6; ++i) s[1 + i] = digits[(c >> (20 - 4 * i)) & 0xF];
    return s;
}

// The faces filled farthest first, and the parts of the lines they leave.
template <class Text>
void AppendSolidSvg(Text& out, const TSlika& pic, const ProjectedPicture& at, ViewKind view, double zoom,
                    const FaceLook& look)
{
    // Must be given the same view and zoom that `at` was projected with, since the faces and parts
    // found here are drawn at the positions in `at`.
    const SolidVectors v = SolidViewVectors(pic, view, zoom, look);
    Append(out, "<g stroke=\"none\">\n");
    // SVG paints later elements over earlier ones, so the order of the faces does the hiding and
    // must be kept. The lines come after all the faces for the same reason.
    for (const SolidVectors::Face& f : v.faces) {
        Append(out, "<polygon fill=\"", HexColour(f.color), "\" points=\"");
        for (std::size_t i = 0; i < f.corners.size(); ++i)
            Append(out, i ? " " : "", at.x[f.corners[i]], ",", at.y[f.corners[i]]);
        Append(out, "\"/>\n");
    }
    Append(out, "</g>\n<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1\">\n");
    for (const SolidVectors::Part& p : v.parts) {
        const TCrta& l = pic.Lines[p.line];
        // t0 and t1 are fractions of the way from end A to end B. With A at x = 10, B at x = 30,
        // t0 = 0.25 and t1 = 0.5, the part runs from 15.00 to 20.00.
        const double x0 = at.x[l.A], y0 = at.y[l.A], dx = at.x[l.B] - x0, dy = at.y[l.B] - y0;
        Append(out, "<line x1=\"", Fixed(x0 + dx * p.t0, 2), "\" y1=\"", Fixed(y0 + dy * p.t0, 2), "\" x2=\"",
               Fixed(x0 + dx * p.t1, 2), "\" y2=\"", Fixed(y0 + dy * p.t1, 2), "\"/>\n");
    }
    Append(out, "</g>\n</svg>\n");
}

// The coordinates stay as projected, negative ones included, and the viewBox moves the window to
// them. The range is not tested here; ExportBytes calls ViewFits before it comes to this.
template <class Text>
Text SvgOf(const TSlika& pic, ViewKind view, double zoom, const FaceLook& look = {})
{
    const ProjectedPicture at = ProjectPicture(pic, ExportPlacement(view, zoom));
    const std::vector<Segment> segments = SegmentsOf(pic, at);
    const Frame f = FrameOf(BoundsOf(pic, at, segments));
    Text out;
    out.reserve(400 + 64 * segments.size());
    Append(out, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    // The viewBox starts half a pixel early, so a line at whole coordinates
    // runs through the middle of the pixels the screen would set.
    Append(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"", f.width, "\" height=\"", f.height,
           "\" viewBox=\"", Fixed(f.left - 0.5, 1), " ", Fixed(f.top - 0.5, 1), " ", f.width, " ", f.height, "\">\n");
    Append(out, "<title>Ploskvar: ", ViewTitle(view), "</title>\n");
    // AppendSolidSvg writes the closing svg tag as well, so nothing may be appended after it.
    if (look.Fills()) {
        AppendSolidSvg(out, pic, at, view, zoom, look);
        return out;
    }
    Append(out, "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1\">\n");
    for (const Segment& s : segments)
        Append(out, "<line x1=\"", s.x0, "\" y1=\"", s.y0, "\" x2=\"", s.x1, "\" y2=\"", s.y1, "\"/>\n");
    Append(out, "</g>\n</svg>\n");
    return out;
}

}  // namespace

std::string SvgText(const TSlika& pic, ViewKind view, double zoom) { return SvgOf<std::string>(pic, view, zoom); }

// A null image means that the view does not fit or that a side is above MaxBitmapSide. ExportBytes
// tests ViewFits beforehand, so that it can give the first case its own message.
QImage RenderView(const TSlika& pic, ViewKind view, double zoom, const FaceLook& look)
{
    if (!ViewFits(pic, view, zoom)) return {};
    const ProjectedPicture at = ProjectPicture(pic, ExportPlacement(view, zoom));
    // The first projection serves only to find the frame; the drawing uses the second one. As
    // `left` is minX - ExportMargin, a point at minX lands in column ExportMargin.
    const Frame f = FrameOf(FigureBounds(pic, at));
    // The figure's first pixel moved to the margin: the view placed with
    // its origin shifted by whole pixels rounds every point the same way.
    const ProjectedPicture shifted = ProjectPicture(pic, ViewPlacement{view, zoom, -f.left, -f.top});
    // Tested before the canvas is made, so that an oversized view never asks for its memory.
    if (f.width > MaxBitmapSide || f.height > MaxBitmapSide) return {};
    Canvas canvas(f.width, f.height);
    canvas.pen = Pen{};
    if (look.Fills()) {
        DrawSolid(canvas, pic, FacesOf(pic), shifted.x.data(), shifted.y.data(), view, zoom, look);
        return canvas.Image();
    }
    CanvasLineSink sink(canvas);
    EmitLines(pic, shifted, sink);
    return canvas.Image();
}

namespace {

// A number in a PDF content stream: two decimals, no exponent.
void AppendNumber(std::string& out, double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    if (ec == std::errc{}) out.append(buffer, end);
    // The space separates the number from the next number or operator, so callers append operators
    // without one in front.
    out += ' ';
}

}  // namespace

// Works in three steps: collect the lines and their extent in plane units, write the page's
// drawing commands into `content`, then wrap these in the numbered objects of a PDF. Nothing is
// rounded to pixels, so the 16-bit limit of ViewFits does not apply.
std::vector<uint8_t> PdfBytes(const TSlika& pic, ViewKind view, const FaceLook& look)
{
    // Unrounded plane coordinates: the page is vector and fits the figure.
    struct LineF {
        double x0, y0, x1, y1;
    };
    std::vector<LineF> segs;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    bool any = false;
    auto add = [&](double h, double v) {
        // The first position sets all four limits, so the zeros they start with do not count as
        // part of the figure.
        if (!any) {
            lo[0] = hi[0] = h;
            lo[1] = hi[1] = v;
            any = true;
            return;
        }
        lo[0] = std::min(lo[0], h);
        hi[0] = std::max(hi[0], h);
        lo[1] = std::min(lo[1], v);
        hi[1] = std::max(hi[1], v);
    };
    auto plane = [&](int p) {
        return std::pair<double, double>{PlaneH(view, pic.X[p], pic.Y[p], pic.Z[p]),
                                         PlaneV(view, pic.X[p], pic.Y[p], pic.Z[p])};
    };
    for (int p = 1; p <= PointCountOf(pic); ++p) {
        const auto [h, v] = plane(p);
        add(h, v);
    }
    for (int i = 1; i <= LineCountOf(pic); ++i) {
        const TCrta& l = pic.Lines[i];
        // Ends outside the slots cannot be looked up, so the line is left out, as in ViewFits.
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) continue;
        const auto [h0, v0] = plane(l.A);
        const auto [h1, v1] = plane(l.B);
        add(h0, v0);
        add(h1, v1);
        segs.push_back({h0, v0, h1, v1});
    }

    // A4 in points, 15 mm margins, 12 mm at the foot for the scale.
    constexpr double pageW = 595.276, pageH = 841.890, mm = 72 / 25.4;
    constexpr double margin = 15 * mm, textRoom = 12 * mm;
    // This leaves about 510.2 x 722.8 points for the figure. One 200 wide and 100 high gets
    // min(2.551, 7.228) = 2.551 points per unit, and the foot of the page then reads 0.9000 mm.
    const double availW = pageW - 2 * margin, availH = pageH - 2 * margin - textRoom;
    // At least 1, so that a single point or a straight upright line does not divide by zero. The
    // offsets below use the true size, so such a figure is still centred.
    const double w = std::max(hi[0] - lo[0], 1.0), h = std::max(hi[1] - lo[1], 1.0);
    const double scale = any ? std::min(availW / w, availH / h) : mm;  // points per picture unit
    // Picture y grows downward, the page's upward.
    const double offX = margin + (availW - (hi[0] - lo[0]) * scale) / 2 - lo[0] * scale;
    // The smallest picture y lands at the top of the free area and larger ones below it. The space
    // left over is shared equally above and below, and the room for the text stays under the
    // figure.
    const double offY = pageH - margin - (availH - (hi[1] - lo[1]) * scale) / 2 + lo[1] * scale;

    std::string content;
    content.reserve(64 + 48 * segs.size());
    // Sets the stroke colour, width, caps and joins once. The faces change only the fill colour,
    // so these still hold when the lines are stroked.
    content += "0 0 0 RG 0.71 w 1 J 1 j\n";
    if (look.Fills()) {
        // The visible parts found on a view of about 2000 pixels.
        const double rasterZoom = std::clamp(2000 / std::max(w, h), 0.01, 8.0);
        const SolidVectors v = SolidViewVectors(pic, view, rasterZoom, look);
        auto at = [&](int p, double& x, double& y) {
            x = offX + PlaneH(view, pic.X[p], pic.Y[p], pic.Z[p]) * scale;
            y = offY - PlaneV(view, pic.X[p], pic.Y[p], pic.Z[p]) * scale;
        };
        for (const SolidVectors::Face& f : v.faces) {
            // Red, green and blue in turn, scaled from 0..255 to the 0..1 that PDF expects: 128
            // becomes 0.5020.
            for (int k : {16, 8, 0}) content += Fixed(((f.color >> k) & 0xFF) / 255.0, 4) + " ";
            content += "rg\n";
            for (std::size_t i = 0; i < f.corners.size(); ++i) {
                double x, y;
                at(f.corners[i], x, y);
                AppendNumber(content, x);
                AppendNumber(content, y);
                // The first corner starts the path and the others add edges to it; "h f" then
                // closes and fills it. The faces are painted in the order given, so later ones
                // cover earlier ones.
                content += i ? "l " : "m ";
            }
            content += "h f\n";
        }
        for (const SolidVectors::Part& p : v.parts) {
            const TCrta& l = pic.Lines[p.line];
            double ax, ay, bx, by;
            at(l.A, ax, ay);
            at(l.B, bx, by);
            AppendNumber(content, ax + (bx - ax) * p.t0);
            AppendNumber(content, ay + (by - ay) * p.t0);
            content += "m ";
            AppendNumber(content, ax + (bx - ax) * p.t1);
            AppendNumber(content, ay + (by - ay) * p.t1);
            content += "l\n";
        }
        // All the parts form one path that is stroked once. Without parts there is no path, and
        // the operator is left out.
        if (!v.parts.empty()) content += "S\n";
        // The visible parts replace the whole lines. Without this the loop below would draw the
        // hidden stretches over the faces.
        segs.clear();
    }
    for (const LineF& s : segs) {
        AppendNumber(content, offX + s.x0 * scale);
        AppendNumber(content, offY - s.y0 * scale);
        content += "m ";
        AppendNumber(content, offX + s.x1 * scale);
        AppendNumber(content, offY - s.y1 * scale);
        content += "l\n";
    }
    if (!segs.empty()) content += "S\n";
    // Four significant digits of the millimetres per unit.
    const double perUnit = scale / mm;
    const int digits = perUnit >= 100 ? 1 : perUnit >= 10 ? 2 : perUnit >= 1 ? 3 : 4;
    content += "BT /F1 10 Tf " + Fixed(margin, 2) + " " + Fixed(margin, 2) + " Td (Ploskvar, " + ViewTitle(view) +
               ". Merilo: 1 enota slike = " + Fixed(perUnit, digits) + " mm.) Tj ET\n";

    std::vector<uint8_t> pdf;
    // The bytes above 127 in the second line are the customary sign to other programs that the
    // file is binary.
    Append(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<std::size_t> offsets;
    // Notes where the object starts before writing it; the new count of offsets is then its
    // number. The references such as "4 0 R" are fixed text, so the calls below must stay in this
    // order.
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        Append(pdf, offsets.size(), " 0 obj\n", body, "\nendobj\n");
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.890] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>");
    // The length counts only the content, not the keywords around it. The content ends with a
    // newline, so "endstream" starts on its own line.
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object(std::string("<< /Title (Ploskvar: ") + ViewTitle(view) + ") /Creator (Ploskvar) >>");
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list, which is why the count is one more than the objects: 7
    // for 6. Each entry must be exactly 20 bytes: ten digits and the ten characters after them,
    // the space before the newline included.
    Append(pdf, "xref\n0 ", offsets.size() + 1, "\n0000000000 65535 f \n");
    for (std::size_t o : offsets) Append(pdf, TenDigits(o), " 00000 n \n");
    Append(pdf, "trailer\n<< /Size ", offsets.size() + 1, " /Root 1 0 R /Info 6 0 R >>\nstartxref\n", xref, "\n%EOF\n");
    return pdf;
}

namespace {

// The same pixels with a palette when they use at most 256 colours, as the
// screen and the rendered views do: PNG then packs them into a few bits
// each and compresses ten times faster than 32-bit pixels.
QImage WithPalette(const QImage& image)
{
    // Brings the pixels to 32 bits each, so that the scan lines can be read as QRgb whatever
    // format came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    if (out.isNull()) return image;
    QList<QRgb> table;
    QRgb last = 0;
    int lastIndex = -1;
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* px = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            // Neighbouring pixels are mostly alike, so the table is searched only when the colour
            // changes. The index of -1 forces a search at the first pixel.
            if (lastIndex < 0 || c != last) {
                lastIndex = static_cast<int>(table.indexOf(c));
                if (lastIndex < 0) {
                    // A 257th colour has no index in 8 bits, so the image is returned as it came.
                    // This also keeps the cast to uchar below within range.
                    if (table.size() == 256) return image;
                    table.push_back(c);
                    lastIndex = static_cast<int>(table.size() - 1);
                }
                last = c;
            }
            px[x] = static_cast<uchar>(lastIndex);
        }
    }
    out.setColorTable(table);
    if (table.size() > 2) return out;
    // Two colours (the rendered views): one bit a pixel.
    QImage mono(out.size(), QImage::Format_Mono);
    if (mono.isNull()) return out;
    // With a single colour all the indexes are 0; the colour is entered twice so that both bit
    // values have an entry.
    mono.setColorTable(table.size() == 2 ? table : QList<QRgb>{table.front(), table.front()});
    const qsizetype rowBytes = mono.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const uchar* in = out.constScanLine(y);
        uchar* bits = mono.scanLine(y);
        // New scan lines are not initialised and the bits are only ORed in, so each row is cleared
        // first, padding included.
        std::fill(bits, bits + rowBytes, uchar{0});
        // The leftmost pixel is the highest bit of its byte. Pixel x = 10 goes to byte 10 >> 3 = 1
        // under the mask 1 << (7 - 2) = 0x20.
        for (int x = 0; x < w; ++x) bits[x >> 3] = static_cast<uchar>(bits[x >> 3] | ((in[x] & 1) << (7 - (x & 7))));
    }
    return mono;
}

}  // namespace

QImage CropToFigure(const QImage& screen, const TSlika& pic)
{
    // The stored screen positions take the place of a new projection, so `screen` must show the
    // picture at just these positions or the crop will miss it.
    ProjectedPicture at;
    at.x = pic.ScreenX;
    at.y = pic.ScreenY;
    const PixelBounds b = FigureBounds(pic, at);
    if (b.empty) return screen.copy(0, 0, 0, 0);
    const Frame f = FrameOf(b);
    const QRect wanted = QRect(f.left, f.top, f.width, f.height).intersected(screen.rect());
    return screen.copy(wanted);
}

// On failure `error` is set and the result is empty; on success `error` is empty, whatever it held
// before.
std::vector<uint8_t> ExportBytes(const TSlika& pic, ExportFormat f, const ExportOptions& o, std::string& error)
{
    error.clear();
    // True for the outputs that are placed on rounded pixel positions here. A copy of the screen
    // is already drawn and the PDF uses unrounded coordinates, so neither is refused for its
    // range.
    const bool rendered = f == ExportFormat::Svg || ((f == ExportFormat::Png || f == ExportFormat::Bmp) &&
                                                     !(o.screen && o.view == ViewKind::Main));
    if (rendered && !ViewFits(pic, o.view, o.zoom)) {
        error = Tr("Files", ExportOutOfRangeText);
        return {};
    }
    switch (f) {
        case ExportFormat::Obj: return ObjOf<std::vector<uint8_t>>(pic, o.faces.shown);
        case ExportFormat::Dxf: return DxfOf<std::vector<uint8_t>>(pic, o.faces.shown);
        // The two solid formats are given `error` and report their own failures through it. They
        // take the faces whether or not these are shown, unlike OBJ and DXF.
        case ExportFormat::Stl: return StlBytes(pic, FacesOf(pic), error);
        case ExportFormat::Glb: return GlbBytes(pic, FacesOf(pic), o.faces.colour, error);
        case ExportFormat::Svg: return SvgOf<std::vector<uint8_t>>(pic, o.view, o.zoom, o.faces);
        case ExportFormat::Pdf: return PdfBytes(pic, o.view, o.faces);
        case ExportFormat::Picture: {
            const RecordBytes record = EncodeRecord(pic);
            return {record.begin(), record.end()};
        }
        case ExportFormat::Png:
        case ExportFormat::Bmp: break;
    }
    QImage image;
    if (o.screen && o.view == ViewKind::Main)
        image = o.crop ? CropToFigure(*o.screen, pic) : *o.screen;
    else
        image = RenderView(pic, o.view, o.zoom, o.faces);
    // The range was tested above, so a null image from RenderView is reported as too large. A null
    // screen image is let through to the next test.
    if (image.isNull() && !(o.screen && o.view == ViewKind::Main)) {
        error = Tr("Files", BitmapTooLargeText);
        return {};
    }
    // A screen with nothing on it cropped away: one white pixel.
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    // Only the PNG gets a palette; the BMP is written from the image as it is.
    std::vector<uint8_t> bytes =
        f == ExportFormat::Png ? EncodeImage(WithPalette(image), "png") : EncodeImage(image, "bmp");
    if (bytes.empty()) error = Tr("Files", "Slike ni mogoce zapisati.");
    return bytes;
}

std::string ExportPicture(const TSlika& pic, ExportFormat f, const ExportOptions& o, const std::string& path)
{
    // A picture file is saved as pictures are: an existing file keeps its tail.
    if (f == ExportFormat::Picture) return WritePicture(path, pic);
    std::string error;
    const std::vector<uint8_t> bytes = ExportBytes(pic, f, o, error);
    // The error text decides, not the size of the result. Returning here means that a failed
    // export does not touch the file at `path`.
    if (!error.empty()) return error;
    return WriteFileAtomically(path, bytes);
}
