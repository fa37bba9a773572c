// Every export is read back by a program that is not ours: assimp for OBJ,
// ezdxf for DXF, rsvg-convert for SVG, poppler for PDF, Qt's PNG reader.
#include <QImage>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <tuple>

#include "export_pictures.h"
#include "io/export.h"
#include "io/fileops.h"
#include "io_fixture.h"
#include "tools.h"

using exportpics::Named;

namespace {

// Each TEST_P below runs once for each picture handed to the suite, and the tests of one picture
// share nothing but these two helpers.
class Export : public TempFolder, public ::testing::WithParamInterface<Named> {
protected:
    // The file is named after the picture and the format, so a second export in the same format
    // goes to the same path, as in the SVG loop. A failed export is recorded with EXPECT and the
    // path still comes back, so the test runs on to the tool that reads the file.
    std::string Write(ExportFormat f, const ExportOptions& o = {})
    {
        const std::string path = Path(GetParam().name + "." + ExtensionOf(f));
        EXPECT_EQ(ExportPicture(GetParam().pic, f, o, path), "");
        return path;
    }
    const TSlika& pic() const { return GetParam().pic; }
};

// gtest puts this name into the test's name, so picture names have to be unique and made of
// letters, digits and underscores.
std::string NameOf(const ::testing::TestParamInfo<Named>& info) { return info.param.name; }

// The lines a 3D export must hold: counted, both ends in 0..PointCount.
std::vector<TCrta> KeptLines(const TSlika& pic, int* leftOut = nullptr)
{
    std::vector<TCrta> kept;
    int out = 0;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[i];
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
    // getline drops the line break and gives no empty last line after a final one, so the size is
    // the number of lines written.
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

    // Four heading lines and the vertex of point 0 are there even for an empty picture, so the
    // fixed indexes below exist.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "# Ploskvar wire-frame");
    EXPECT_EQ(lines[1], "# " + std::to_string(pic().PointCount) + " points, " + std::to_string(kept.size()) + " lines");
    EXPECT_EQ(lines[2], "# axes: x right, y up, z toward the viewer");
    EXPECT_EQ(lines[3], "# orientation point");
    // Vertex k + 1 is point k, as (X, -Y, -Z).
    std::size_t at = 4;
    // `at` walks through the file once, from the vertices to the lines to the closing remark, so
    // the order of these parts is checked too. Point 0 is written as well, which makes PointCount
    // + 1 vertices.
    for (int p = 0; p <= pic().PointCount; ++p, ++at) {
        ASSERT_LT(at, lines.size());
        std::istringstream v(lines[at]);
        std::string tag;
        int x, y, z;
        v >> tag >> x >> y >> z;
        // Turning the sign of both Y and Z is a half turn about the x axis, so the figure is not
        // mirrored. The point (10, 20, 30) must read back as "v 10 -20 -30".
        EXPECT_EQ(std::tie(tag, x, y, z), std::make_tuple(std::string("v"), int(pic().X[p]), -pic().Y[p], -pic().Z[p]))
            << "point " << p;
    }
    for (const TCrta& l : kept) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], "l " + std::to_string(l.A + 1) + " " + std::to_string(l.B + 1));
    }
    // The remark is expected only when something was dropped; otherwise the check of the total
    // below would fail on it.
    if (leftOut > 0) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], "# " + std::to_string(leftOut) + " lines left out: they end above the point count");
    }
    // The cursor must stand exactly at the end, so a line too many fails as surely as one too few.
    EXPECT_EQ(at, lines.size());

    if (kept.empty()) return;  // assimp refuses a mesh without elements
    const ToolRun r = RunTool("assimp", {"info", Q(path)});
    // `started` tells a tool that is not installed from one that ran and refused the file.
    ASSERT_TRUE(r.started) << "assimp-utils is missing (scripts/deps.sh)";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // assimp keeps one vertex per distinct position that a line uses.
    std::set<std::tuple<int, int, int>> used;
    for (const TCrta& l : kept)
        for (int p : {l.A, l.B}) used.insert({pic().X[p], -pic().Y[p], -pic().Z[p]});
    // The line break is part of the searched text, so that 8 does not match the beginning of 80.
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
for e in doc.modelspace():
    if e.dxftype() != "LINE":
        print("other", e.dxftype())
        continue
    s, t = e.dxf.start, e.dxf.end
    print("line %d %d %d %d %d %d" % (s.x, s.y, s.z, t.x, t.y, t.z))
)";

// The script prints three facts about the document and then one text line for each entity, and the
// whole output is compared. An entity that is not a LINE prints "other", which matches nothing
// expected and so fails the test.
TEST_P(Export, DxfAuditsCleanAndEveryLineEndMatches)
{
    const std::string path = Write(ExportFormat::Dxf);
    const ToolRun r = RunTool("/usr/bin/python3", {"-c", DxfCheck, Q(path)});
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0) << r.err << " (python3-ezdxf comes from scripts/deps.sh)";
    // AC1009 is the version mark of DXF R12, and units of 0 mean a drawing without a unit. A
    // picture with no kept lines must give just these three lines.
    std::vector<std::string> expected = {"errors 0", "version AC1009", "insunits 0"};
    for (const TCrta& l : KeptLines(pic())) {
        std::ostringstream s;
        s << "line " << pic().X[l.A] << " " << -pic().Y[l.A] << " " << -pic().Z[l.A] << " " << pic().X[l.B] << " "
          << -pic().Y[l.B] << " " << -pic().Z[l.B];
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
    // Neighbours outside the image are skipped: at the corner (0, 0) only four of the nine pixels
    // are looked at.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && test(img.pixel(px, py))) return true;
        }
    return false;
}

// The two images are compared in both directions: black raster pixels need a dark SVG pixel
// nearby, and dark SVG pixels need a black raster pixel nearby. The one-pixel tolerance allows for
// the two renderers rounding differently.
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
        // qGray ignores alpha, so without the white background a transparent pixel would count as
        // black.
        const ToolRun r = RunTool("rsvg-convert", {"--background-color=white", "-o", Q(png), Q(svg)});
        ASSERT_TRUE(r.started) << "librsvg2-bin is missing (scripts/deps.sh)";
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QImage rendered(Q(png));
        const QImage own = RenderView(pic(), c.view, c.zoom);
        ASSERT_FALSE(rendered.isNull());
        // One pair of coordinates is used for both images below, so their sizes must agree before
        // any pixel is read.
        ASSERT_EQ(rendered.size(), own.size());
        int ownBlack = 0, misses = 0, strays = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const bool black = qGray(own.pixel(x, y)) == 0;
                ownBlack += black;
                // The limit here is looser than the one for strays. A smoothed pixel of grey 140
                // is dark enough to cover a raster pixel, yet too light to be counted as a stray
                // itself.
                if (black && !Near(rendered, x, y, [](QRgb p) { return Dark(p, 160); })) ++misses;
                if (Dark(rendered.pixel(x, y), 128) && !Near(own, x, y, [](QRgb p) { return qGray(p) == 0; }))
                    ++strays;
            }
        EXPECT_EQ(misses, 0) << "raster pixels the SVG does not cover, of " << ownBlack;
        EXPECT_EQ(strays, 0) << "dark SVG pixels away from the raster";
        // A picture with counted lines must leave some black and one without must leave none.
        // Otherwise a blank raster and a blank SVG would agree with no misses and no strays.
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

    // With -singlefile the tool adds no page number, so the result is page.png. At 30 dots per
    // inch the image is small and quick to scan.
    const ToolRun page = RunTool("pdftoppm", {"-r", "30", "-gray", "-png", "-singlefile", Q(path), Q(Path("page"))});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    const QImage img(Q(Path("page.png")));
    ASSERT_FALSE(img.isNull());
    // The drawing area: the page above the line of text at its foot.
    int dark = 0;
    // Only the upper 85 percent of the rows are scanned, so the text does not count as drawing. An
    // image 350 pixels high is read in rows 0 to 296.
    for (int y = 0; y < img.height() * 85 / 100; ++y)
        for (int x = 0; x < img.width(); ++x) dark += Dark(img.pixel(x, y), 160);
    EXPECT_EQ(dark > 0, pic().LineCount > 0);
}

// ---- PNG and BMP without a screen: the view rendered and cut ----

TEST_P(Export, PngAndBmpWithoutAScreenAreTheRenderedView)
{
    // No screen image is given in the options, so the exporter has to render the view itself, and
    // the result must equal RenderView pixel for pixel.
    for (ExportFormat f : {ExportFormat::Png, ExportFormat::Bmp}) {
        ExportOptions o;
        o.view = ViewKind::Tloris;
        o.zoom = 0.5;
        const QImage read(Q(Write(f, o)));
        const QImage own = RenderView(pic(), o.view, o.zoom);
        ASSERT_FALSE(read.isNull());
        // QImage calls images of different formats unequal, and the format after reading is up to
        // the file reader, so both sides are converted first.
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
        pic.ScreenX[p] = static_cast<int16_t>(40 + pic.X[p] + 50 + pic.Z[p] / 3);
        pic.ScreenY[p] = static_cast<int16_t>(30 + pic.Y[p] + 50 - pic.Z[p] / 3);
    }
    for (int i = 1; i <= pic.LineCount; ++i) {
        screen.MoveTo(pic.ScreenX[pic.Lines[i].A], pic.ScreenY[pic.Lines[i].A]);
        screen.LineTo(pic.ScreenX[pic.Lines[i].B], pic.ScreenY[pic.Lines[i].B]);
    }
    // The blue box belongs to no line of the picture, so the whole export can match only if it
    // copies the screen instead of drawing the figure again.
    screen.pen.color = clBlue;
    screen.Rectangle(5, 5, 9, 9);  // something outside the figure

    ExportOptions o;
    // The options hold only a pointer, so the canvas has to live until both exports are done.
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
    // Point 0 is the orientation point and not part of the figure, so the bounds start at point 1.
    for (int p = 1; p <= pic.PointCount; ++p) {
        minX = std::min<int>(minX, pic.ScreenX[p]);
        minY = std::min<int>(minY, pic.ScreenY[p]);
        maxX = std::max<int>(maxX, pic.ScreenX[p]);
        maxY = std::max<int>(maxY, pic.ScreenY[p]);
    }
    // A QRect made from two points includes both corners. A smallest x of 40 puts the left edge at
    // 30, and a smallest y of 0 would put the top at -10, which the intersection brings back to 0.
    const QRect want = QRect(QPoint(minX - 10, minY - 10), QPoint(maxX + 10, maxY + 10)).intersected(QRect(0, 0, 300, 200));
    EXPECT_EQ(cutRead.convertToFormat(QImage::Format_RGB32),
              screen.Image().copy(want).convertToFormat(QImage::Format_RGB32));
}

// ---- failures ----

TEST_F(ExportScreen, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = Path("old.svg");
    WriteAll(path, Pattern(300, 3));
    {
        // The commit is made to fail with ENOSPC, which must come back as the text "Disk full".
        // The block ends the fault before the folder is examined.
        fileops::FaultScope faults({fileops::Fault{fileops::Op::Commit, 1, ENOSPC}});
        EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Svg, {}, path), "Disk full");
    }
    EXPECT_EQ(ReadAll(path), Pattern(300, 3));
    // The full listing is compared, so a temporary file left behind under any listed name would
    // show up.
    EXPECT_EQ(Listing(), std::vector<std::string>{"old.svg"});
    // A missing folder and a target that is itself a folder must give different messages.
    EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Obj, {}, Path("no/such/folder/x.obj")),
              "File not found");
    EXPECT_EQ(ExportPicture(exportpics::Cube(), ExportFormat::Dxf, {}, Folder()), "File access denied");
}

TEST(ExportFormats, ExtensionsIgnoreCaseAndOnlyTheirOwnAreKnown)
{
    // Only a dot in the last part of the path counts, and it needs a name before it: ".obj" is a
    // name without an extension, and the dot in "dir.svg/x" belongs to the folder.
    const std::pair<const char*, std::optional<ExportFormat>> cases[] = {
        {"a.obj", ExportFormat::Obj}, {"b/C.DXF", ExportFormat::Dxf}, {"x.Svg", ExportFormat::Svg},
        {"x.pdf", ExportFormat::Pdf}, {"x.png", ExportFormat::Png},   {"x.bmp", ExportFormat::Bmp},
        {"x.3DG", ExportFormat::Picture}, {"obj", std::nullopt},          {".obj", std::nullopt},
        {"dir.svg/x", std::nullopt},  {"x.", std::nullopt},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(FormatOfPath(path), format) << path;
}

}  // namespace
