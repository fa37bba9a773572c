// SPDX-License-Identifier: GPL-3.0-or-later
// The solid formats read back by programs that are not ours: admesh and
// assimp for STL, assimp and the Khronos validator for glTF; the faces in
// OBJ (assimp) and DXF (ezdxf).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <sys/resource.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <set>
#include <string>

#include "core/faces/faces.h"
#include "core/view/mainview.h"
#include "core/view/solid_view.h"
#include "formats/export.h"
#include "formats/solid_export.h"
#include "io_fixture.h"
#include "solid_pictures.h"
#include "tools.h"

namespace {

using namespace solids;

// A number after `label` in a tool's report, or NaN.
double Figure(const std::string& report, const std::string& label)
{
    std::smatch m;
    if (std::regex_search(report, m, std::regex(label + R"(\s*:?\s*(-?[0-9.]+))"))) return std::stod(m[1]);
    return std::nan("");
}

TSlika Box() { return Extruded(Rectangle(0, 0, 100, 60), 50); }
// A cylinder of radius 50 and length 100, both ends closed on the axis.
TSlika Cylinder() { return Revolved({{0, 0}, {0, 50}, {100, 50}, {100, 0}}, 0, 40, true); }
// A vase closed at both ends on the axis.
TSlika Vase() { return Revolved(VaseProfile(), 0, 24, true); }
// Two sides of a box: faces that close nothing.
TSlika OpenCorner() { return Extruded(Bend(), 40); }

// The profile's frusta turned with the inscribed 24-gon of each radius.
double VaseVolume()
{
    const double x[] = {0, 20, 60, 110, 140}, r[] = {0, 30, 45, 25, 0};
    const double polygon = 0.5 * 24 * std::sin(2 * std::numbers::pi / 24);  // area per radius squared
    double v = 0;
    for (int i = 0; i < 4; ++i)
        v += polygon * (x[i + 1] - x[i]) * (r[i] * r[i] + r[i] * r[i + 1] + r[i + 1] * r[i + 1]) / 3;
    return v;
}

class SolidExport : public TempFolder {
protected:
    std::string Write(const TSlika& pic, ExportFormat f, const std::string& name, const ExportOptions& o = {})
    {
        const std::string path = Path(name + "." + ExtensionOf(f));
        EXPECT_EQ(ExportPicture(pic, f, o, path), "");
        return path;
    }
    static ToolRun Validate(const std::string& glb)
    {
        return RunTool("node", {QStringLiteral(PLOSKVAR_IO_TEST_DIR "/gltf_validate.mjs"),
                                QStringLiteral(PLOSKVAR_TEST_TOOLS), Q(glb)});
    }
};

struct SolidCase {
    const char* name;
    TSlika (*picture)();
    double volume;  // of the solid the points describe, before rounding
    double tolerance;
};

class ClosedSolids : public SolidExport, public ::testing::WithParamInterface<SolidCase> {};

// admesh finds one part with no open edge, no degenerate or reversed facet
// and no normal to fix, and the picture's volume.
TEST_P(ClosedSolids, AdmeshFindsOneWholePart)
{
    const SolidCase& c = GetParam();
    const TSlika pic = c.picture();
    const std::string stl = Write(pic, ExportFormat::Stl, c.name);
    const ToolRun r = RunTool("admesh", {Q(stl)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Figure(r.out, "Number of parts"), 1) << r.out;
    EXPECT_EQ(Figure(r.out, "Total disconnected facets"), 0) << r.out;
    for (const char* zero : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added", "Facets reversed",
                             "Backwards edges", "Normals fixed"})
        EXPECT_EQ(Figure(r.out, zero), 0) << zero << "\n" << r.out;
    EXPECT_EQ(Figure(r.out, "Number of facets"), static_cast<double>(FindFaces(pic).triangles.size()));
    EXPECT_NEAR(Figure(r.out, "Volume"), c.volume, c.tolerance * c.volume) << r.out;
}

// assimp reads the STL's triangles and the glTF's triangles and lines; the
// Khronos validator finds no error in the glTF.
TEST_P(ClosedSolids, AssimpAndTheValidatorReadThem)
{
    const SolidCase& c = GetParam();
    const TSlika pic = c.picture();
    const FaceSet faces = FindFaces(pic);
    const ToolRun stl = RunTool("assimp", {"info", Q(Write(pic, ExportFormat::Stl, c.name))});
    ASSERT_EQ(stl.exitCode, 0) << stl.err;
    EXPECT_EQ(Figure(stl.out, "Faces"), static_cast<double>(faces.triangles.size())) << stl.out;

    const std::string glbPath = Write(pic, ExportFormat::Glb, c.name);
    const ToolRun glb = RunTool("assimp", {"info", Q(glbPath)});
    ASSERT_EQ(glb.exitCode, 0) << glb.err;
    // One mesh of the triangles, one of the lines (each a two-point face).
    const std::regex mesh(R"(\[(\d+) / 0 / (\d+) \| (\w+)\])");
    int triangles = -1, lines = -1, other = 0;
    for (std::sregex_iterator it(glb.out.begin(), glb.out.end(), mesh), end; it != end; ++it) {
        const std::string kind = (*it)[3];
        const int count = std::stoi((*it)[2]);
        if (kind == "triangle")
            triangles = count;
        else if (kind == "line")
            lines = count;
        else
            ++other;
    }
    EXPECT_EQ(triangles, static_cast<int>(faces.triangles.size())) << glb.out;
    EXPECT_GT(lines, 0) << glb.out;
    EXPECT_EQ(other, 0) << "no lines of no length as points\n" << glb.out;

    const ToolRun v = Validate(glbPath);
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_NE(v.out.find("errors 0 warnings 0"), std::string::npos) << v.out;
}

INSTANTIATE_TEST_SUITE_P(Pictures, ClosedSolids,
                         ::testing::Values(SolidCase{"box", Box, 100.0 * 60 * 50, 0},
                                           // the inscribed 40-gon turned: rounding moves points by half a unit
                                           SolidCase{"cylinder", Cylinder,
                                                     0.5 * 40 * 50 * 50 * std::sin(2 * std::numbers::pi / 40) * 100,
                                                     0.01},
                                           // the inscribed 24-gon turned through the profile's frusta
                                           SolidCase{"vase", Vase, VaseVolume(), 0.01}),
                         [](const auto& c) { return std::string(c.param.name); });

// An open solid is written all the same; a picture with no face gives no
// STL but a glTF with its lines alone.
TEST_F(SolidExport, OpenFacesAndNoFaces)
{
    const TSlika open = OpenCorner();
    const std::string stl = Write(open, ExportFormat::Stl, "open");
    const ToolRun a = RunTool("admesh", {Q(stl)});
    EXPECT_EQ(Figure(a.out, "Number of facets"), 4) << a.out;
    EXPECT_GT(Figure(a.out, "Facets with 1 disconnected edge") + Figure(a.out, "Facets with 2 disconnected edges"), 0);
    EXPECT_EQ(OpenSolidMessage(FindFaces(open)), "Telo ni zaprto: 6 odprtih robov");

    std::string error;
    EXPECT_TRUE(ExportBytes(Bend(), ExportFormat::Stl, {}, error).empty());
    EXPECT_EQ(error, NoFacesText);
    EXPECT_NE(ExportPicture(Bend(), ExportFormat::Stl, {}, Path("none.stl")), "");
    EXPECT_FALSE(QFile::exists(Q(Path("none.stl"))));

    const std::string glb = Write(Bend(), ExportFormat::Glb, "chain");
    const ToolRun info = RunTool("assimp", {"info", Q(glb)});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("[3 / 0 / 2 | line]"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("triangle"), std::string::npos) << info.out;
    const ToolRun v = Validate(glb);
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;

    TSlika empty;
    EXPECT_TRUE(ExportBytes(empty, ExportFormat::Glb, {}, error).empty());
    EXPECT_EQ(error, NothingToExportText);
}

// OBJ and DXF hold the faces only when asked; without, not a byte changes.
TEST_F(SolidExport, ObjAndDxfFacesOnlyWhenAsked)
{
    const TSlika box = Box();
    ExportOptions withFaces;
    withFaces.faces = FaceLook{true, FaceColour::Prozorna, false};
    std::string error;
    const auto plainObj = ExportBytes(box, ExportFormat::Obj, {}, error);
    EXPECT_EQ(std::string(plainObj.begin(), plainObj.end()), ObjText(box));
    EXPECT_EQ(std::string(plainObj.begin(), plainObj.end()).find("\nf "), std::string::npos);
    const auto facedObj = ExportBytes(box, ExportFormat::Obj, withFaces, error);
    // The same records, the faces after them.
    EXPECT_EQ(std::string(facedObj.begin(), facedObj.begin() + static_cast<long>(plainObj.size())),
              std::string(plainObj.begin(), plainObj.end()));

    const ToolRun obj = RunTool("assimp", {"info", Q(Write(box, ExportFormat::Obj, "box", withFaces))});
    ASSERT_EQ(obj.exitCode, 0) << obj.err;
    // assimp cuts the six quadrilaterals into triangles.
    EXPECT_NE(obj.out.find("/ 12 | triangle]"), std::string::npos) << obj.out;

    const std::string dxf = Write(box, ExportFormat::Dxf, "box", withFaces);
    const ToolRun faces = RunTool("/usr/bin/python3",
                                  {"-c",
                                   "import sys, ezdxf\n"
                                   "doc = ezdxf.readfile(sys.argv[1])\n"
                                   "faces = doc.modelspace().query('3DFACE')\n"
                                   "print(len(faces), len(doc.modelspace().query('LINE')))\n"
                                   "for f in faces: print(' '.join('%g,%g,%g' % tuple(v) for v in f.wcs_vertices()))\n",
                                   Q(dxf)});
    ASSERT_EQ(faces.exitCode, 0) << faces.err;
    EXPECT_EQ(faces.out.substr(0, faces.out.find('\n')), "12 " + std::to_string(box.LineCount)) << faces.out;
    const auto plainDxf = ExportBytes(box, ExportFormat::Dxf, {}, error);
    EXPECT_EQ(std::string(plainDxf.begin(), plainDxf.end()), DxfText(box));
    EXPECT_EQ(DxfText(box).find("3DFACE"), std::string::npos);
}

}  // namespace

namespace {

// The views with faces agree with the window: the PNG of the main view is
// the window's pixels around the figure; the SVG and the PDF, drawn by
// librsvg and poppler, fill the same places in the same colours and leave
// out the hidden edges.
TEST_F(SolidExport, ViewsShowTheFacesAsTheWindowDoes)
{
    const TSlika box = Moved(Box(), -50, -30, 0);
    const FaceLook look{true, FaceColour::Rdeca, false};
    EditorState st;
    FakeWindow w;
    w.surface.faces = look;
    st.Pic = box;
    CommitPicture(st);
    RedrawAll(st, w.surface);
    const QImage window = CropToFigure(w.surface.main.Image(), st.Pic).convertToFormat(QImage::Format_RGB32);
    const QImage rendered = RenderView(box, ViewKind::Main, 1.0, look).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(rendered == window);

    ExportOptions o;
    o.faces = look;
    const std::string svg = Write(box, ExportFormat::Svg, "box", o);
    const std::string svgText = [&] {
        QFile f(Q(svg));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = svgText.find(what); at != std::string::npos; at = svgText.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<polygon"), 6u);
    // Of the 13 lines (the drawn square's first edge of depth is there
    // twice) the three hidden edges are left out, but for a pixel or two
    // where they meet a visible corner.
    ASSERT_EQ(box.LineCount, 13);
    double shown = 0;
    for (const SolidVectors::Part& p : SolidViewVectors(box, ViewKind::Main, 1.0, look).parts) shown += p.t1 - p.t0;
    EXPECT_GT(shown, 9.99);
    EXPECT_LT(shown, 10.2);
    const std::string png = Path("svg.png");
    const ToolRun r = RunTool("rsvg-convert", {"-o", Q(png), Q(svg)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QImage fromSvg = QImage(Q(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fromSvg.size(), rendered.size());
    // Inside the faces, away from edges, the same colour.
    int same = 0, filled = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb c = rendered.pixel(x, y);
            if ((c & 0xFFFFFF) == 0xFFFFFF || (c & 0xFFFFFF) == 0) continue;
            ++filled;
            same += fromSvg.pixel(x, y) == c;
        }
    EXPECT_GT(filled, 1000);
    EXPECT_GT(same, filled * 8 / 10);

    const std::string pdf = Write(box, ExportFormat::Pdf, "box", o);
    const std::string prefix = Path("pdf");
    ASSERT_EQ(RunTool("pdftoppm", {"-png", "-r", "36", "-singlefile", Q(pdf), Q(prefix)}).exitCode, 0);
    const QImage page = QImage(Q(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) colours.insert(page.pixel(x, y) & 0xFFFFFF);
    // The front's shade of red is on the page.
    const uint32_t front = rendered.pixel(rendered.width() / 2 - 10, rendered.height() / 2 + 10) & 0xFFFFFF;
    EXPECT_TRUE(colours.count(front)) << std::hex << front;
}

// A large figure filled: the SVG holds its face and every line whole,
// without a raster of the figure's full size (at 12000 pixels a side, a
// few gigabytes); the process stays within a few hundred megabytes.
TEST_F(SolidExport, ALargeFilledViewNeedsNoRasterOfItsSize)
{
    const TSlika big = Rectangle(-3000, -3000, 3000, 3000);
    ExportOptions o;
    o.view = ViewKind::Main;
    o.zoom = 2;
    o.faces = FaceLook{true, FaceColour::Rumena, false};
    std::string error;
    const std::vector<uint8_t> bytes = ExportBytes(big, ExportFormat::Svg, o, error);
    EXPECT_EQ(error, "");
    const std::string svg(bytes.begin(), bytes.end());
    EXPECT_NE(svg.find("<polygon"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1)) ++lines;
    EXPECT_EQ(lines, 4u) << svg;
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss / 1024, 700) << "peak resident size in MiB";
}

}  // namespace
