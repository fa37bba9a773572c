// SPDX-License-Identifier: GPL-3.0-or-later
// Every export is read back by a program that is not ours: assimp for OBJ,
// ezdxf for DXF, rsvg-convert for SVG, poppler for PDF, Qt's PNG reader.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "export_pictures.h"
#include "formats/export.h"
#include "formats/import.h"
#include "io_fixture.h"
#include "storage/fileops.h"
#include "tools.h"

using exportpics::Named;

namespace {

// Exports every named picture in each format and compares what comes back with values worked out
// here from the same picture. A parameterised test writes a file, hands it to an outside tool or
// reader, and rebuilds the expected vertices, segments or pixels from pic(). The 3D formats are
// held against KeptLines, the flat ones against RenderView or the view's plane, because the two
// kinds treat lines ending above the point count differently. The ExportScreen tests build their
// own pictures for screen pixels, failed writes, coordinate limits and the way back through DXF.
class Export : public TempFolder, public ::testing::WithParamInterface<Named> {
protected:
    std::string Write(ExportFormat f, const ExportOptions& o = {})
    {
        // The name holds the picture and format but not the view, so the SVG test's cases
        // overwrite one file, one after another.
        const std::string path = Path(GetParam().name + "." + ExtensionOf(f));
        EXPECT_EQ(ExportPicture(GetParam().pic, f, o, path), "");
        return path;
    }
    const TSlika& pic() const { return GetParam().pic; }
};

// gtest makes this part of the test's name, so picture names must be unique and hold only letters,
// digits and underscores.
std::string NameOf(const ::testing::TestParamInfo<Named>& info) { return info.param.name; }

// The lines a 3D export must hold: counted, both ends in 0..PointCount.
std::vector<TCrta> KeptLines(const TSlika& pic, int* leftOut = nullptr)
{
    std::vector<TCrta> kept;
    int out = 0;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[i];
        // End 0, the orientation point, passes. With a PointCount of 1 the line {1, 5} is left out
        // and counted.
        if (l.A <= pic.PointCount && l.B <= pic.PointCount)
            kept.push_back(l);
        else
            ++out;
    }
    if (leftOut) *leftOut = out;
    return kept;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// ---- OBJ ----

TEST_P(Export, ObjHoldsEveryPointTurnedYUpAndTheCountedLines)
{
    const std::string path = Write(ExportFormat::Obj);
    const Bytes bytes = ReadAll(path);
    const std::vector<std::string> lines = SplitLines(std::string(bytes.begin(), bytes.end()));
    int leftOut = 0;
    const std::vector<TCrta> kept = KeptLines(pic(), &leftOut);

    // Four comment lines and the vertex of point 0 are there even for an empty picture; this
    // guards the indexing below.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "# Ploskvar wire-frame");
    EXPECT_EQ(lines[1], "# " + std::to_string(pic().PointCount) + " points, " + std::to_string(kept.size()) + " lines");
    EXPECT_EQ(lines[2], "# axes: x right, y up, z toward the viewer");
    EXPECT_EQ(lines[3], "# orientation point");
    // Vertex k + 1 is point k, as (X, -Y, -Z).
    std::size_t at = 4;
    for (int p = 0; p <= pic().PointCount; ++p, ++at) {
        ASSERT_LT(at, lines.size());
        std::istringstream v(lines[at]);
        std::string tag;
        int x, y, z;
        v >> tag >> x >> y >> z;
        // The minus works on int, so a stored -32768 becomes 32768 and does not wrap.
        EXPECT_EQ(std::tie(tag, x, y, z), std::make_tuple(std::string("v"), int(pic().X[p]), -pic().Y[p], -pic().Z[p]))
            << "point " << p;
    }
    for (const TCrta& l : kept) {
        ASSERT_LT(at, lines.size());
        // OBJ counts vertices from 1 and point 0 is the first, so the line {1, 2} is written as "l
        // 2 3".
        EXPECT_EQ(lines[at++], "l " + std::to_string(l.A + 1) + " " + std::to_string(l.B + 1));
    }
    if (leftOut > 0) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], "# " + std::to_string(leftOut) + " lines left out: they end above the point count");
    }
    // Nothing may follow the lines and the optional note.
    EXPECT_EQ(at, lines.size());

    if (kept.empty()) return;  // assimp refuses a mesh without elements
    const ToolRun r = RunTool("assimp", {"info", Q(path)});
    ASSERT_TRUE(r.started) << "assimp-utils is missing (scripts/deps.sh)";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // assimp keeps one vertex per distinct position that a line uses.
    std::set<std::tuple<int, int, int>> used;
    // A set, because several points may share one position and points without a line do not count.
    for (const TCrta& l : kept)
        for (int p : {l.A, l.B}) used.insert({pic().X[p], -pic().Y[p], -pic().Z[p]});
    // The newline in the search text keeps a count of 8 from matching the start of 80.
    EXPECT_NE(r.out.find("Vertices:           " + std::to_string(used.size()) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Faces:              " + std::to_string(kept.size()) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Primitive Types:    lines"), std::string::npos) << r.out;
}

// ---- DXF ----

constexpr const char* DxfCheck = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("errors", len(audit.errors))
print("version", doc.dxfversion)
print("insunits", doc.header.get("$INSUNITS", "none"))
print("orientation layer", doc.layers.has_entry("ORIENTATION_POINT"))
for e in doc.modelspace():
    if e.dxftype() == "POINT":
        p = e.dxf.location
        print("point %s %d %d %d" % (e.dxf.layer, p.x, p.y, p.z))
        continue
    if e.dxftype() != "LINE":
        print("other", e.dxftype())
        continue
    s, t = e.dxf.start, e.dxf.end
    print("line %s %d %d %d %d %d %d" % (e.dxf.layer, s.x, s.y, s.z, t.x, t.y, t.z))
)";

TEST_P(Export, DxfAuditsCleanAndEveryLineEndMatches)
{
    const std::string path = Write(ExportFormat::Dxf);
    const ToolRun r = RunTool("/usr/bin/python3", {"-c", DxfCheck, Q(path)});
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0) << r.err << " (python3-ezdxf comes from scripts/deps.sh)";
    // Point 0 is a POINT of its own layer, and so is every line to it.
    std::ostringstream origin;
    origin << "point ORIENTATION_POINT " << pic().X[0] << " " << -pic().Y[0] << " " << -pic().Z[0];
    // This follows the order in which the script prints: five fixed lines, then one for each kept
    // line in picture order. Comparing the whole list also catches extra entities, which the
    // script prints as "other", and entities in the wrong order.
    std::vector<std::string> expected = {"errors 0", "version AC1009", "insunits 0", "orientation layer True",
                                         origin.str()};
    for (const TCrta& l : KeptLines(pic())) {
        std::ostringstream s;
        // Layer "0" is for lines between ordinary points; one end at point 0 is enough to move a
        // line to the other layer.
        s << "line " << (l.A == 0 || l.B == 0 ? "ORIENTATION_POINT " : "0 ") << pic().X[l.A] << " " << -pic().Y[l.A]
          << " " << -pic().Z[l.A] << " " << pic().X[l.B] << " " << -pic().Y[l.B] << " " << -pic().Z[l.B];
        expected.push_back(s.str());
    }
    EXPECT_EQ(SplitLines(r.out), expected);
}

// ---- SVG ----

bool Dark(QRgb c, int limit) { return qGray(c) < limit; }

// True when some pixel within one step of (x, y) passes `test`.
template <class F>
bool Near(const QImage& img, int x, int y, F test)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            // Neighbours outside the image are skipped, so pixels on the border can be tested too.
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && test(img.pixel(px, py))) return true;
        }
    return false;
}

TEST_P(Export, SvgRendersOntoTheProgramsOwnRasterOfEachView)
{
    struct Case {
        ViewKind view;
        double zoom;
    };
    for (const Case c : {Case{ViewKind::Main, 1.0}, Case{ViewKind::Main, 0.5}, Case{ViewKind::Naris, 2.0},
                         Case{ViewKind::Stranski, 1.0}, Case{ViewKind::Tloris, 0.25}}) {
        SCOPED_TRACE(testing::Message() << "view " << int(c.view) << " zoom " << c.zoom);
        ExportOptions o;
        o.view = c.view;
        o.zoom = c.zoom;
        const std::string svg = Write(ExportFormat::Svg, o);
        const std::string png = Path("rendered.png");
        // The white background makes unpainted places light; a transparent pixel can have gray 0
        // and would be taken for a dark one.
        const ToolRun r = RunTool("rsvg-convert", {"--background-color=white", "-o", Q(png), Q(svg)});
        ASSERT_TRUE(r.started) << "librsvg2-bin is missing (scripts/deps.sh)";
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QImage rendered(Q(png));
        const QImage own = RenderView(pic(), c.view, c.zoom);
        ASSERT_FALSE(rendered.isNull());
        // Pixels are compared by position from here on, which needs equal sizes.
        ASSERT_EQ(rendered.size(), own.size());
        int ownBlack = 0, misses = 0, strays = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const bool black = qGray(own.pixel(x, y)) == 0;
                ownBlack += black;
                // The limits differ on purpose of smoothing: a gray of 140 is dark enough to cover
                // a raster pixel (below 160) but too light to count as a stray (below 128). One
                // step of distance is allowed both ways.
                if (black && !Near(rendered, x, y, [](QRgb p) { return Dark(p, 160); })) ++misses;
                if (Dark(rendered.pixel(x, y), 128) && !Near(own, x, y, [](QRgb p) { return qGray(p) == 0; })) ++strays;
            }
        EXPECT_EQ(misses, 0) << "raster pixels the SVG does not cover, of " << ownBlack;
        EXPECT_EQ(strays, 0) << "dark SVG pixels away from the raster";
        // Views also draw lines that end above the point count, so only a picture with no lines at
        // all leaves the raster blank, even where KeptLines is empty.
        EXPECT_EQ(ownBlack == 0, KeptLines(pic()).empty() && pic().LineCount == 0);
    }
}

// ---- PDF ----

TEST_P(Export, PdfIsOnePageWithTheScaleAndTheLinesInside)
{
    const std::string path = Write(ExportFormat::Pdf);
    const ToolRun info = RunTool("pdfinfo", {Q(path)});
    ASSERT_TRUE(info.started) << "poppler-utils is missing (scripts/deps.sh)";
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    const ToolRun text = RunTool("pdftotext", {Q(path), "-"});
    EXPECT_NE(text.out.find("Merilo: 1 enota slike = "), std::string::npos) << text.out;

    // With -singlefile the tool writes page.png without a page number in the name. At 30 dots per
    // inch a page 842 points high becomes about 351 rows.
    const ToolRun page = RunTool("pdftoppm", {"-r", "30", "-gray", "-png", "-singlefile", Q(path), Q(Path("page"))});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    const QImage img(Q(Path("page.png")));
    ASSERT_FALSE(img.isNull());
    // The drawing area: the page above the line of text at its foot.
    int dark = 0;
    // Of 351 rows the upper 298 are looked at; the scale text further down would make even an
    // empty picture look drawn.
    for (int y = 0; y < img.height() * 85 / 100; ++y)
        for (int x = 0; x < img.width(); ++x) dark += Dark(img.pixel(x, y), 160);
    EXPECT_EQ(dark > 0, pic().LineCount > 0);
}

// The stroked segments of a PDF page as pdftocairo draws them in SVG, in
// the page's points from its top left corner.
struct PageSegment {
    double x0, y0, x1, y1;
};

// Collects the segments in the order in which they were drawn, which the caller relies on to pair
// them with the picture's lines. It searches the text for unfilled paths and reads each one's
// matrix and its move and line steps.
std::vector<PageSegment> StrokedSegments(const std::string& svgText)
{
    std::vector<PageSegment> out;
    std::size_t at = 0;
    while ((at = svgText.find("<path style=\"fill:none;", at)) != std::string::npos) {
        const std::size_t end = svgText.find("/>", at);
        const std::string path = svgText.substr(at, end - at);
        at = end;
        // The identity matrix, for a path without a transform.
        double m[6] = {1, 0, 0, 1, 0, 0};
        if (const auto t = path.find("transform=\"matrix("); t != std::string::npos) {
            // 18 is the length of the searched text up to and including the opening bracket;
            // commas become spaces so that the stream can read six numbers.
            std::string list = path.substr(t + 18, path.find(')', t) - t - 18);
            std::replace(list.begin(), list.end(), ',', ' ');
            std::istringstream in(list);
            for (double& v : m) in >> v;
        }
        const auto d = path.find(" d=\"");
        // The leading space keeps the search from stopping at another attribute that ends in d,
        // such as id.
        std::istringstream in(path.substr(d + 4, path.find('"', d + 4) - d - 4));
        std::string op;
        double x = 0, y = 0, px = 0, py = 0;
        while (in >> op >> x >> y) {
            // SVG lists a matrix column by column: with 1, 0, 0, -1, 0, 842 the place (10, 20)
            // becomes (10, 822).
            const double tx = m[0] * x + m[2] * y + m[4], ty = m[1] * x + m[3] * y + m[5];
            // A move only sets the start for the next step, so M, L, L gives two joined segments.
            if (op == "L") out.push_back({px, py, tx, ty});
            px = tx;
            py = ty;
        }
    }
    return out;
}

// Every line is drawn once between its ends' places under one scale and
// one offset of the page, the same for both axes; nothing else is drawn.
TEST_P(Export, PdfLinesEndWhereThePicturesLinesMap)
{
    for (const ViewKind view : {ViewKind::Main, ViewKind::Naris, ViewKind::Tloris}) {
        SCOPED_TRACE(static_cast<int>(view));
        const std::string path = Path("page.pdf");
        ASSERT_EQ(ExportPicture(pic(), ExportFormat::Pdf, ExportOptions{view, 1.0, nullptr, false, {}}, path), "");
        const ToolRun r = RunTool("pdftocairo", {"-svg", Q(path), Q(Path("page.svg"))});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Bytes svg = ReadAll(Path("page.svg"));
        const std::vector<PageSegment> drawn = StrokedSegments(std::string(svg.begin(), svg.end()));

        // The picture's lines in the view's plane, oblique for the main view.
        struct Plane {
            double h, v;
        };
        // Both values grow the same way as the page's x and y, so a single positive scale can
        // serve both axes.
        auto plane = [&](int p) -> Plane {
            const double x = pic().X[p], y = pic().Y[p], z = pic().Z[p];
            switch (view) {
                case ViewKind::Main: return {x + ObliqueFactor * z, y - ObliqueFactor * z};
                case ViewKind::Tloris: return {x, z};
                // Of the views in the loop only Naris gets here.
                default: return {x, y};
            }
        };
        std::vector<std::pair<Plane, Plane>> lines;
        for (int i = 1; i <= pic().LineCount; ++i) {
            const TCrta l = pic().Lines[i];
            // The bound is MaxPoints, not PointCount: unlike the 3D formats, the page also draws
            // lines to slots above the count. KeptLines would give too few lines here.
            if (l.A >= 0 && l.A <= MaxPoints && l.B >= 0 && l.B <= MaxPoints) lines.push_back({plane(l.A), plane(l.B)});
        }
        // One segment for each line, or the pairing by index below would not hold.
        ASSERT_EQ(drawn.size(), lines.size());
        if (lines.empty()) continue;
        // The scale from the widest pair of ends across, the offset from the first end.
        double lo = lines[0].first.h, hi = lo, loX = drawn[0].x0, hiX = loX;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (const auto& [h, x] :
                 {std::pair{lines[i].first.h, drawn[i].x0}, std::pair{lines[i].second.h, drawn[i].x1}}) {
                // The picture value and its page position change together, so the two extremes
                // stay matching pairs for the scale.
                if (h < lo) lo = h, loX = x;
                if (h > hi) hi = h, hiX = x;
            }
        }
        // Guards the division: if all ends lay at one h, no scale could be found.
        ASSERT_GT(hi, lo);
        // Taken over the widest span, the rounding of the page's numbers weighs least.
        const double scale = (hiX - loX) / (hi - lo);
        EXPECT_GT(scale, 0);
        // For a scale of 2 and a first end with h 10 drawn at x 100, the offset is 100 - 2 * 10 =
        // 80.
        const double offX = drawn[0].x0 - scale * lines[0].first.h, offY = drawn[0].y0 - scale * lines[0].first.v;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [a, b] = lines[i];
            const PageSegment& s = drawn[i];
            EXPECT_NEAR(s.x0, offX + scale * a.h, 0.02);
            EXPECT_NEAR(s.y0, offY + scale * a.v, 0.02);
            EXPECT_NEAR(s.x1, offX + scale * b.h, 0.02);
            EXPECT_NEAR(s.y1, offY + scale * b.v, 0.02);
            // Within the page's 15 mm margins.
            for (const double x : {s.x0, s.x1}) EXPECT_TRUE(x > 42 && x < 595.3 - 42) << x;
            // 15 mm are about 42.5 points, so 42 leaves half a point for rounding; the page is
            // 595.3 x 841.9 points.
            for (const double y : {s.y0, s.y1}) EXPECT_TRUE(y > 42 && y < 841.9 - 42) << y;
        }
    }
}

// ---- PNG and BMP without a screen: the view rendered and cut ----

TEST_P(Export, PngAndBmpWithoutAScreenAreTheRenderedView)
{
    for (ExportFormat f : {ExportFormat::Png, ExportFormat::Bmp}) {
        ExportOptions o;
        o.view = ViewKind::Tloris;
        o.zoom = 0.5;
        const QImage read(Q(Write(f, o)));
        const QImage own = RenderView(pic(), o.view, o.zoom);
        ASSERT_FALSE(read.isNull());
        // QImage's comparison takes the pixel format into account, so both sides are brought to
        // the same one first.
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), own.convertToFormat(QImage::Format_RGB32));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Export, ::testing::ValuesIn(exportpics::All()), NameOf);

// ---- the screen's pixels ----

class ExportScreen : public TempFolder {};

TEST_F(ExportScreen, PngOfTheMainViewIsTheScreenWholeOrCutToTheFigure)
{
    TSlika pic = exportpics::Cube();
    // The screen as the main view left it: lines at the stored positions.
    Canvas screen(300, 200);
    for (int p = 0; p <= pic.PointCount; ++p) {
        // Stored positions are what the crop is measured from, so they have to match the lines
        // drawn just below.
        pic.ScreenX[p] = static_cast<int16_t>(40 + pic.X[p] + 50 + pic.Z[p] / 3);
        pic.ScreenY[p] = static_cast<int16_t>(30 + pic.Y[p] + 50 - pic.Z[p] / 3);
    }
    for (int i = 1; i <= pic.LineCount; ++i) {
        screen.MoveTo(pic.ScreenX[pic.Lines[i].A], pic.ScreenY[pic.Lines[i].A]);
        screen.LineTo(pic.ScreenX[pic.Lines[i].B], pic.ScreenY[pic.Lines[i].B]);
    }
    screen.pen.color = clBlue;
    screen.Rectangle(5, 5, 9, 9);  // something outside the figure

    ExportOptions o;
    // Only a pointer is handed over, so the canvas must outlive the exports that use these
    // options.
    o.screen = &screen.Image();
    const std::string whole = Path("whole.png"), cut = Path("cut.png");
    ASSERT_EQ(ExportPicture(pic, ExportFormat::Png, o, whole), "");
    o.crop = true;
    ASSERT_EQ(ExportPicture(pic, ExportFormat::Png, o, cut), "");

    const QImage wholeRead(Q(whole)), cutRead(Q(cut));
    EXPECT_EQ(wholeRead.convertToFormat(QImage::Format_RGB32), screen.Image().convertToFormat(QImage::Format_RGB32));
    // The figure spans x 40..173 and y 0..133 (z pulls it up); the margin
    // is cut at the screen's top edge.
    int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
    // Starts at 1: the orientation point does not belong to the figure that the crop surrounds.
    for (int p = 1; p <= pic.PointCount; ++p) {
        minX = std::min<int>(minX, pic.ScreenX[p]);
        minY = std::min<int>(minY, pic.ScreenY[p]);
        maxX = std::max<int>(maxX, pic.ScreenX[p]);
        maxY = std::max<int>(maxY, pic.ScreenY[p]);
    }
    // A QRect made from two corners includes both, so before the cut the width is maxX - minX +
    // 21.
    const QRect want =
        QRect(QPoint(minX - 10, minY - 10), QPoint(maxX + 10, maxY + 10)).intersected(QRect(0, 0, 300, 200));
    EXPECT_EQ(cutRead.convertToFormat(QImage::Format_RGB32),
              screen.Image().copy(want).convertToFormat(QImage::Format_RGB32));
}

// ---- failures ----

TEST_F(ExportScreen, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = Path("old.svg");
    WriteAll(path, Pattern(300, 3));
    {
        // The braces end the injected fault before the file is checked and before the exports
        // further down, which must fail for reasons of their own.
        fileops::FaultScope faults({fileops::Fault{fileops::Op::Name, 1, ENOSPC}});
        EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Svg, {}, path), "Disk full");
    }
    EXPECT_EQ(ReadAll(path), Pattern(300, 3));
    EXPECT_EQ(Listing(), std::vector<std::string>{"old.svg"});
    // The missing folder and the folder used as a file name each have their own message.
    EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Obj, {}, Path("no/such/folder/x.obj")), "File not found");
    EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Dxf, {}, Folder()), "File access denied");
}

// Points at both ends of the 16-bit range: at zoom 2, 4 and 8 a view's
// coordinates leave 16 bits, so no view is written (a wrapped one would be
// a small wrong picture); the 3D formats and the fitted page still are.
TEST_F(ExportScreen, AViewWhoseCoordinatesLeaveSixteenBitsIsRefused)
{
    TSlika pic;
    pic.PointCount = 3;
    pic.X[1] = -32768;
    pic.Y[1] = -32768;
    pic.X[2] = 32767;
    pic.Y[2] = 32767;
    pic.X[3] = 1;
    pic.LineCount = 2;
    pic.Lines[1] = {1, 2};
    pic.Lines[2] = {3, 0};
    for (const double zoom : {2.0, 4.0, 8.0}) {
        for (const ViewKind view : {ViewKind::Main, ViewKind::Naris, ViewKind::Stranski, ViewKind::Tloris}) {
            for (const ExportFormat f : {ExportFormat::Svg, ExportFormat::Png, ExportFormat::Bmp}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << " view " << int(view) << " " << ExtensionOf(f));
                const std::string path = Path(std::string("wrapped.") + ExtensionOf(f));
                const ExportOptions o{view, zoom, nullptr, false, {}};
                // X alone reaches -32768 and 32767, and doubling already gives -65536 and 65534.
                EXPECT_FALSE(ViewFits(pic, view, zoom));
                EXPECT_EQ(ExportPicture(pic, f, o, path), ExportOutOfRangeText);
                EXPECT_FALSE(QFile::exists(Q(path)));
            }
        }
        // Half the range fits at zoom 2 only within 16 bits: 16383 * 2 does, 16384 * 2 does not.
        TSlika half;
        half.PointCount = 2;
        half.X[1] = 16383;
        // Doubled this is -32768, exactly the lowest value that still fits.
        half.X[2] = -16384;
        half.LineCount = 1;
        half.Lines[1] = {1, 2};
        EXPECT_TRUE(ViewFits(half, ViewKind::Naris, 2.0));
        half.X[1] = 16384;
        EXPECT_FALSE(ViewFits(half, ViewKind::Naris, 2.0));
        // A line end beyond the count still counts where the line is drawn.
        TSlika end;
        end.PointCount = 1;
        end.X[5] = 30000;
        end.LineCount = 1;
        // Slot 5 is above the count and matters only through this line; even at the smallest zoom
        // here it lands at 60000.
        end.Lines[1] = {1, 5};
        EXPECT_FALSE(ViewFits(end, ViewKind::Naris, zoom));
    }
    for (const ExportFormat f : {ExportFormat::Obj, ExportFormat::Dxf, ExportFormat::Pdf})
        EXPECT_EQ(ExportPicture(pic, f, ExportOptions{ViewKind::Main, 8.0, nullptr, false, {}},
                                Path(std::string("whole.") + ExtensionOf(f))),
                  "")
            << ExtensionOf(f);
    // At zoom 1 the SVG is whole, 65535 pixels across.
    ASSERT_EQ(
        ExportPicture(pic, ExportFormat::Svg, ExportOptions{ViewKind::Naris, 1.0, nullptr, false, {}}, Path("one.svg")),
        "");
    const Bytes svg = ReadAll(Path("one.svg"));
    // Both extremes stand in the file unwrapped and without a shift.
    EXPECT_NE(std::string(svg.begin(), svg.end()).find("<line x1=\"-32768\" y1=\"-32768\" x2=\"32767\" y2=\"32767\"/>"),
              std::string::npos);
}

// A full picture whose lines run to the orientation point goes through DXF
// and back: ezdxf finds the file clean, and the import gives point 0 in its
// place and every line, within the 800 points.
TEST_F(ExportScreen, DxfOfAFullPictureReadsBackWithItsOrientationPoint)
{
    TSlika pic;
    pic.X[0] = 3;
    pic.Y[0] = -4;
    pic.Z[0] = 5;
    for (int i = 1; i <= MaxPoints; ++i) {
        // x and y together are different for every i, so no two points share a position and a
        // reader that joins equal positions cannot lower the count. Point 41, for example, lies at
        // (10, 10, 2).
        pic.X[i] = static_cast<int16_t>(i % 40 * 10);
        pic.Y[i] = static_cast<int16_t>(i / 40 * 10);
        pic.Z[i] = static_cast<int16_t>(i % 3);
    }
    pic.PointCount = MaxPoints;
    for (int i = 1; i <= MaxLines; ++i) {
        // Runs through 1 to MaxPoints and starts again, so line MaxPoints + 1 uses point 1 once
        // more. Of three lines in a row, two touch point 0 and the third goes to the next point,
        // from the last one back to the first.
        const int a = (i - 1) % MaxPoints + 1;
        // Every third line runs to point 0, from either end.
        pic.Lines[i] = i % 3 == 0   ? TCrta{0, int16_t(a)}
                       : i % 3 == 1 ? TCrta{int16_t(a), 0}
                                    : TCrta{int16_t(a), int16_t(a % MaxPoints + 1)};
    }
    pic.LineCount = MaxLines;
    const std::string path = Path("full.dxf");
    ASSERT_EQ(ExportPicture(pic, ExportFormat::Dxf, {}, path), "");

    const ToolRun r = RunTool("/usr/bin/python3", {"-c", DxfCheck, Q(path)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "errors 0");
    EXPECT_EQ(lines[3], "orientation layer True");
    // The file holds (3, -4, 5) with y and z turned; the import below has to turn them back.
    EXPECT_EQ(lines[4], "point ORIENTATION_POINT 3 4 -5");

    const ImportResult back = ImportDrawing(path, false);
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.picture.PointCount, MaxPoints);
    EXPECT_EQ(back.picture.X[0], 3);
    EXPECT_EQ(back.picture.Y[0], -4);
    EXPECT_EQ(back.picture.Z[0], 5);
    // Compares lines by the positions of their ends, since the import may number points
    // differently. The smaller end goes first, so direction does not matter, and the set holds a
    // repeated line once.
    auto places = [](const TSlika& p) {
        std::set<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>> s;
        for (int i = 1; i <= p.LineCount; ++i) {
            auto place = [&](int e) { return std::tuple<int, int, int>{p.X[e], p.Y[e], p.Z[e]}; };
            auto a = place(p.Lines[i].A), b = place(p.Lines[i].B);
            if (b < a) std::swap(a, b);
            s.insert({a, b});
        }
        return s;
    };
    EXPECT_EQ(places(back.picture), places(pic));
    int toOrigin = 0;
    for (int i = 1; i <= back.picture.LineCount; ++i)
        toOrigin += back.picture.Lines[i].A == 0 || back.picture.Lines[i].B == 0;
    // The first term counts the lines to point 0 that were written, the bracket those beyond 800,
    // which do not come back. With MaxLines a multiple of three the two parts cancel and 800
    // remains.
    EXPECT_EQ(toOrigin, 2 * MaxLines / 3 - (MaxLines / 3 * 2 - 800));
}

TEST(ExportFormats, ExtensionsIgnoreCaseAndOnlyTheirOwnAreKnown)
{
    // A format needs a name before the dot and a known ending after it: ".obj" has no name, "x."
    // has no ending, and the dot in "dir.svg/x" belongs to the folder.
    const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
        {"a.obj", ExportFormat::Obj},     {"b/C.DXF", ExportFormat::Dxf}, {"x.Svg", ExportFormat::Svg},
        {"x.pdf", ExportFormat::Pdf},     {"x.png", ExportFormat::Png},   {"x.bmp", ExportFormat::Bmp},
        {"x.3DG", ExportFormat::Picture}, {"obj", std::nullopt},          {".obj", std::nullopt},
        {"dir.svg/x", std::nullopt},      {"x.", std::nullopt},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(FormatOfPath(path), format) << path;
}

}  // namespace
