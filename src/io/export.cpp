// Text formats are built in memory and written in one piece, so a failure
// never leaves half a file.
#include "io/export.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "io/bitmap.h"
#include "io/writefile.h"
#include "ports/canvas.h"

namespace {

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Clamped because the count serves as an array bound: -3 gives 0 and anything above MaxPoints
// gives MaxPoints, itself still a valid index.
int PointCountInRecord(const TSlika& pic) { return std::clamp<int>(pic.PointCount, 0, MaxPoints); }

void Append(std::string& out, const char* format, auto... values)
{
    char buffer[160];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    // snprintf answers the length it wanted, not the length it stored, so a 200-character result
    // is appended as the 159 that fit.
    if (n > 0) out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Collects a view's lines as integer segments.
class SegmentList : public LineSink {
public:
    void Line(int x0, int y0, int x1, int y1) override { segments.push_back({x0, y0, x1, y1}); }
    std::vector<Segment> segments;
};

// The titles stay plain ASCII: SvgText puts them unescaped into a UTF-8 file and PdfBytes reads
// them as Latin-1.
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

// Expects the extension without its dot, in either case: "SVG" is found, ".svg" is not. A new
// format needs an entry in this list as well as a case in ExtensionOf.
std::optional<ExportFormat> FormatOfExtension(const std::string& ext)
{
    const std::string e = Lower(ext);
    for (ExportFormat f : {ExportFormat::Obj, ExportFormat::Dxf, ExportFormat::Svg, ExportFormat::Pdf,
                           ExportFormat::Png, ExportFormat::Bmp})
        if (e == ExtensionOf(f)) return f;
    return std::nullopt;
}

std::optional<ExportFormat> FormatOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // Only the last path component is searched, so the dot in "a.b/plan" does not count. A leading
    // dot marks a hidden name, so ".png" has no format, while "plan.tar.PNG" gives Png.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return FormatOfExtension(name.substr(dot + 1));
}

const char* ExtensionOf(ExportFormat f)
{
    switch (f) {
    case ExportFormat::Obj: return "obj";
    case ExportFormat::Dxf: return "dxf";
    case ExportFormat::Svg: return "svg";
    case ExportFormat::Pdf: return "pdf";
    case ExportFormat::Png: return "png";
    case ExportFormat::Bmp: return "bmp";
    }
    return "";
}

CountedLines LinesWithinPoints(const TSlika& pic)
{
    CountedLines out;
    const int n = PointCountInRecord(pic);
    const int lines = LineCountInRecord(pic);
    out.kept.reserve(static_cast<std::size_t>(lines));
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A >= 0 && l.A <= n && l.B >= 0 && l.B <= n)
            out.kept.push_back(l);
        else
            ++out.leftOut;
    }
    return out;
}

std::string ObjText(const TSlika& pic)
{
    const int n = PointCountInRecord(pic);
    const CountedLines lines = LinesWithinPoints(pic);
    std::string out;
    out.reserve(64 + 24 * static_cast<std::size_t>(n + 1) + 16 * lines.kept.size());
    out += "# Ploskvar wire-frame\n";
    Append(out, "# %d points, %d lines\n", n, static_cast<int>(lines.kept.size()));
    out += "# axes: x right, y up, z toward the viewer\n";
    out += "# orientation point\n";
    for (int p = 0; p <= n; ++p) {
        const Point3 v = ExportedPoint(pic, p);
        Append(out, "v %d %d %d\n", v.x, v.y, v.z);
    }
    // Vertex k + 1 is point k: OBJ counts from 1 and point 0 comes first.
    for (const TCrta& l : lines.kept) Append(out, "l %d %d\n", l.A + 1, l.B + 1);
    if (lines.leftOut > 0) Append(out, "# %d lines left out: they end above the point count\n", lines.leftOut);
    return out;
}

// Writes the text form of DXF, where a group code on one line is followed by its value on the
// next; an unpaired line would shift everything after it.
std::string DxfText(const TSlika& pic)
{
    const int n = PointCountInRecord(pic);
    const CountedLines lines = LinesWithinPoints(pic);
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int p = 1; p <= n; ++p) {
        const Point3 v = ExportedPoint(pic, p);
        const int c[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            // Point 1 sets both ends, so a figure from 50 to 80 gets that extent and not 0 to 80.
            // Without points the zeros stay.
            lo[a] = p == 1 ? c[a] : std::min(lo[a], c[a]);
            hi[a] = p == 1 ? c[a] : std::max(hi[a], c[a]);
        }
    }
    std::string out;
    out.reserve(512 + 96 * lines.kept.size());
    // A header of drawing variables: the version, decimal units with no
    // unit of measure (picture units have none), and the extent.
    out += "999\nPloskvar wire-frame\n0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n";
    out += "9\n$INSUNITS\n70\n0\n9\n$LUNITS\n70\n2\n9\n$LUPREC\n70\n0\n";
    Append(out, "9\n$EXTMIN\n10\n%d\n20\n%d\n30\n%d\n", lo[0], lo[1], lo[2]);
    Append(out, "9\n$EXTMAX\n10\n%d\n20\n%d\n30\n%d\n", hi[0], hi[1], hi[2]);
    out += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const TCrta& l : lines.kept) {
        const Point3 a = ExportedPoint(pic, l.A), b = ExportedPoint(pic, l.B);
        // Codes 10, 20 and 30 hold the start, 11, 21 and 31 the end, and code 8 the layer, here
        // layer 0.
        Append(out, "0\nLINE\n8\n0\n10\n%d\n20\n%d\n30\n%d\n11\n%d\n21\n%d\n31\n%d\n", a.x, a.y, a.z, b.x, b.y,
               b.z);
    }
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// The box includes its outermost pixels on all sides, and stays marked empty when no point and no
// line adds to it.
PixelBounds FigureBounds(const TSlika& pic, const ProjectedPicture& at)
{
    PixelBounds b;
    auto add = [&](int x, int y) {
        if (b.empty) {
            b = {x, y, x, y, false};
            return;
        }
        b.minX = std::min(b.minX, x);
        b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, y);
    };
    for (int p = 1; p <= PointCountInRecord(pic); ++p) add(at.x[p], at.y[p]);
    SegmentList lines;
    EmitLines(pic, at, lines);
    // The ends of the emitted lines widen the box too, so a line that runs to a position outside
    // points 1 to n still fits in the frame.
    for (const Segment& s : lines.segments) {
        add(s.x0, s.y0);
        add(s.x1, s.y1);
    }
    return b;
}

namespace {

// The pixel frame of an exported view: its first pixel and its size.
struct Frame {
    int left = 0, top = 0, width = 2 * ExportMargin, height = 2 * ExportMargin;
};

Frame FrameOf(const PixelBounds& b)
{
    if (b.empty) return {};
    // The bounds are inclusive, hence the + 1: columns 3 to 7 are 5 pixels wide, plus a margin on
    // either side, and the frame starts ExportMargin before column 3.
    return {b.minX - ExportMargin, b.minY - ExportMargin, b.maxX - b.minX + 1 + 2 * ExportMargin,
            b.maxY - b.minY + 1 + 2 * ExportMargin};
}

}  // namespace

std::string SvgText(const TSlika& pic, ViewKind view, double zoom)
{
    // One projection serves both the frame and the lines. The lines keep their projected
    // coordinates and the viewBox moves to them, whereas RenderView must move the figure, because
    // an image starts at 0, 0.
    const ProjectedPicture at = ProjectPicture(pic, ExportPlacement(view, zoom));
    const Frame f = FrameOf(FigureBounds(pic, at));
    SegmentList lines;
    EmitLines(pic, at, lines);
    std::string out;
    out.reserve(400 + 64 * lines.segments.size());
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // The viewBox starts half a pixel early, so a line at whole coordinates
    // runs through the middle of the pixels the screen would set.
    Append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
           "viewBox=\"%.1f %.1f %d %d\">\n",
           f.width, f.height, f.left - 0.5, f.top - 0.5, f.width, f.height);
    Append(out, "<title>Ploskvar: %s</title>\n", ViewTitle(view));
    out += "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1\">\n";
    for (const Segment& s : lines.segments)
        Append(out, "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>\n", s.x0, s.y0, s.x1, s.y1);
    out += "</g>\n</svg>\n";
    return out;
}

QImage RenderView(const TSlika& pic, ViewKind view, double zoom)
{
    // Projected twice: the first pass only finds the frame, the second places the figure in it. A
    // figure whose leftmost pixel is 40 has left = 40 - ExportMargin, so the shift by -left brings
    // that pixel to ExportMargin.
    const ProjectedPicture at = ProjectPicture(pic, ExportPlacement(view, zoom));
    const Frame f = FrameOf(FigureBounds(pic, at));
    // The figure's first pixel moved to the margin: the view placed with
    // its origin shifted by whole pixels rounds every point the same way.
    const ProjectedPicture shifted =
        ProjectPicture(pic, ViewPlacement{view, zoom, -f.left, -f.top});
    // Checked before the canvas is allocated; the null image tells the caller that the size was
    // refused.
    if (f.width > MaxImageSide || f.height > MaxImageSide) return {};
    Canvas canvas(f.width, f.height);
    canvas.pen = Pen{};
    CanvasLineSink sink(canvas);
    EmitLines(pic, shifted, sink);
    return canvas.Image();
}

std::vector<uint8_t> PdfBytes(const TSlika& pic, ViewKind view)
{
    // Unrounded plane coordinates: the page is vector and fits the figure.
    struct LineF {
        double x0, y0, x1, y1;
    };
    std::vector<LineF> segs;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    bool any = false;
    auto add = [&](double h, double v) {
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
    for (int p = 1; p <= PointCountInRecord(pic); ++p) {
        const auto [h, v] = plane(p);
        add(h, v);
    }
    for (int i = 1; i <= LineCountInRecord(pic); ++i) {
        const TCrta& l = pic.Lines[i];
        // The limit here is the array size, not the point count, so lines that end above the count
        // are drawn, though ObjText and DxfText leave them out.
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) continue;
        const auto [h0, v0] = plane(l.A);
        const auto [h1, v1] = plane(l.B);
        add(h0, v0);
        add(h1, v1);
        segs.push_back({h0, v0, h1, v1});
    }

    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    {
        // The inner block destroys the painter and then the writer before `data` is read below, so
        // the document is complete by then.
        QPdfWriter writer(&buffer);
        writer.setCreator("Ploskvar");
        writer.setTitle(QStringLiteral("Ploskvar: %1").arg(QString::fromLatin1(ViewTitle(view))));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(1200);
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        const QRect area = painter.viewport();
        // The resolution is in dots per inch: 1200 / 25.4 is about 47.2 dots to a millimetre.
        const double dotsPerMm = writer.resolution() / 25.4;
        const double textRoom = 12 * dotsPerMm;
        // At least 1 unit, so a single point or a straight vertical or horizontal line cannot
        // divide by zero below.
        const double w = std::max(hi[0] - lo[0], 1.0), h = std::max(hi[1] - lo[1], 1.0);
        const double availW = area.width(), availH = std::max(area.height() - textRoom, 1.0);
        // The smaller ratio makes both directions fit: 180 by 100 units in 180 by 255 mm gives 1
        // mm a unit, since the width allows no more while the height would allow 2.55. With no
        // figure the scale is 1 mm a unit.
        const double scale = any ? std::min(availW / w, availH / h) : dotsPerMm;
        // Half the spare room, less the scaled minimum. With lo 20, hi 120, scale 2 and 300 dots
        // available the offset is 50 - 40 = 10, so the figure runs from 10 + 40 = 50 to 10 + 240 =
        // 250.
        const double offX = (availW - (hi[0] - lo[0]) * scale) / 2 - lo[0] * scale;
        const double offY = (availH - (hi[1] - lo[1]) * scale) / 2 - lo[1] * scale;
        QPen pen(Qt::black);
        pen.setWidthF(0.25 * dotsPerMm);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        for (const LineF& s : segs)
            painter.drawLine(QPointF(offX + s.x0 * scale, offY + s.y0 * scale),
                             QPointF(offX + s.x1 * scale, offY + s.y1 * scale));
        QFont font;
        font.setPointSizeF(10);
        painter.setFont(font);
        char text[160];
        std::snprintf(text, sizeof text, "Ploskvar, %s. Merilo: 1 enota slike = %.4g mm.", ViewTitle(view),
                      scale / dotsPerMm);
        painter.drawText(QRectF(0, area.height() - textRoom, area.width(), textRoom),
                         Qt::AlignLeft | Qt::AlignBottom, QString::fromLatin1(text));
        // Ending the painter finishes the page; a failure gives empty bytes, which ExportPicture
        // turns into an error text.
        if (!painter.end()) return {};
    }
    return std::vector<uint8_t>(data.begin(), data.end());
}

QImage CropToFigure(const QImage& screen, const TSlika& pic)
{
    // The stored screen positions take the place of a new projection, because the crop is cut from
    // the screen image and must use its coordinates.
    ProjectedPicture at;
    at.x = pic.ScreenX;
    at.y = pic.ScreenY;
    const PixelBounds b = FigureBounds(pic, at);
    if (b.empty) return screen.copy(0, 0, 0, 0);
    const Frame f = FrameOf(b);
    const QRect wanted = QRect(f.left, f.top, f.width, f.height).intersected(screen.rect());
    return screen.copy(wanted);
}

// The early returns come before the final write, the only step given the path to write to, so they
// leave an existing file alone.
std::string ExportPicture(const TSlika& pic, ExportFormat f, const ExportOptions& o, const std::string& path)
{
    std::vector<uint8_t> bytes;
    switch (f) {
    case ExportFormat::Obj: bytes = Bytes(ObjText(pic)); break;
    case ExportFormat::Dxf: bytes = Bytes(DxfText(pic)); break;
    case ExportFormat::Svg: bytes = Bytes(SvgText(pic, o.view, o.zoom)); break;
    case ExportFormat::Pdf:
        bytes = PdfBytes(pic, o.view);
        if (bytes.empty()) return "Cannot create file " + path;
        break;
    case ExportFormat::Png:
    case ExportFormat::Bmp: {
        QImage image;
        // The given screen image is used for the main view only; the other views are rendered even
        // when it is set.
        if (o.screen && o.view == ViewKind::Main)
            image = o.crop ? CropToFigure(*o.screen, pic) : *o.screen;
        else
            image = RenderView(pic, o.view, o.zoom);
        if (image.isNull() && !o.screen) return TooLargeText;
        // A screen with nothing on it cropped away: one white pixel.
        if (image.isNull() || image.width() == 0 || image.height() == 0) {
            image = QImage(1, 1, QImage::Format_RGB32);
            image.fill(Qt::white);
        }
        bytes = EncodeImage(image, f == ExportFormat::Png ? "png" : "bmp");
        if (bytes.empty()) return "Cannot create file " + path;
        break;
    }
    }
    return WriteFileAtomically(path, bytes);
}
