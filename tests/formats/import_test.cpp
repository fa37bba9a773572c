// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing readers and the picture built from them: OBJ written the way
// the export lays it out, DXF written by ezdxf.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "core/model/editor_state.h"
#include "formats/import.h"
#include "formats/picfile.h"
#include "import_fixture.h"
#include "io_fixture.h"

namespace {

ImportResult Obj(const std::string& text, bool fit = false) { return ImportDrawingText(text, DrawingFormat::Obj, fit); }

std::set<std::pair<int, int>> Pairs(std::initializer_list<std::pair<int, int>> l) { return {l.begin(), l.end()}; }

// A drawing of `points` distinct points on a grid and up to `lines` distinct
// lines between them (i, i + k), as OBJ text.
std::string GridObj(int points, int lines)
{
    std::ostringstream o;
    for (int i = 0; i < points; ++i) o << "v " << i % 40 << ' ' << i / 40 << " 0\n";
    int made = 0;
    for (int k = 1; made < lines && k < points; ++k)
        for (int i = 1; i + k <= points && made < lines; ++i, ++made) o << "l " << i << ' ' << i + k << '\n';
    return o.str();
}

}  // namespace

// An exported picture imports back to itself: every point in its place
// (the orientation point from its marker), the same lines.
TEST(ImportObj, ExportLayoutReadsBackToThePicture)
{
    TSlika extremes;
    extremes.PointCount = 3;
    extremes.X[1] = -32768;
    extremes.Y[1] = 32767;
    extremes.Z[1] = -32768;
    extremes.X[2] = 32767;
    extremes.Y[2] = -32767;
    extremes.Z[2] = 0;
    extremes.X[3] = 1;
    extremes.LineCount = 2;
    extremes.Lines[1] = {1, 2};
    extremes.Lines[2] = {3, 2};
    // A line above the count is left out by the export and not read back.
    TSlika leftOut = TwoPointPicture();
    leftOut.LineCount = 2;
    leftOut.Lines[2] = {1, 5};

    struct Case {
        TSlika pic;
        std::set<std::pair<int, int>> lines;
    };
    const Case cases[] = {{TwoPointPicture(), Pairs({{1, 2}})},
                          {BoxPicture(), LinePairs(BoxPicture())},
                          {extremes, Pairs({{1, 2}, {2, 3}})},
                          {leftOut, Pairs({{1, 2}})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ObjOf(c.pic));
        const ImportResult r = Obj(ObjOf(c.pic));
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.picture.PointCount, c.pic.PointCount);
        for (int i = 0; i <= c.pic.PointCount; ++i)
            EXPECT_EQ(PlaceOf(r.picture, i), PlaceOf(c.pic, i)) << "point " << i;
        EXPECT_EQ(LinePairs(r.picture), c.lines);
    }
}

struct ObjCase {
    const char* name;
    const char* text;
    std::vector<Place> points;
    std::set<std::pair<int, int>> lines;
};

class ObjDrawing : public ::testing::TestWithParam<ObjCase> {};

// Polylines, faces, shared and repeated points and segments, the other
// statements and the forms a vertex number may take.
TEST_P(ObjDrawing, GivesItsPointsAndLines)
{
    const ObjCase& c = GetParam();
    const ImportResult r = Obj(c.text);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(PointsOf(r.picture), c.points);
    EXPECT_EQ(LinePairs(r.picture), c.lines);
    EXPECT_EQ(r.picture.LineCount, static_cast<int>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjDrawing,
    ::testing::Values(
        ObjCase{"AxesTurnedBack", "v 1 2 3\nv -4 -5 -6\nl 1 2\n", {{1, -2, -3}, {-4, 5, 6}}, {{1, 2}}},
        ObjCase{"PolylineBecomesSegments",
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nl 1 2 3 4\n",
                {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}},
                {{1, 2}, {2, 3}, {3, 4}}},
        ObjCase{"FacesShareAnEdgeOnce",
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n",
                {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}},
                {{1, 2}, {2, 3}, {1, 3}, {3, 4}, {1, 4}}},
        ObjCase{"RepeatedAndReversedSegmentsOnce",
                "v 0 0 0\nv 5 0 0\nl 1 2\nl 2 1\nl 1 2 1\n",
                {{0, 0, 0}, {5, 0, 0}},
                {{1, 2}}},
        ObjCase{"DegenerateSegmentDropped", "v 0 0 0\nv 5 0 0\nl 1 1\nl 2 2 1\n", {{0, 0, 0}, {5, 0, 0}}, {{1, 2}}},
        ObjCase{"SharedPointsMergeAfterRounding",
                "v 0.4 0 0\nv 9 0 0\nv -0.3 0 0\nv 0.5 0 0\nv 1.5 0 0\nl 1 2\nl 3 2\nl 4 5\n",
                {{0, 0, 0}, {9, 0, 0}, {2, 0, 0}},
                {{1, 2}, {1, 3}}},
        ObjCase{"VertexNumberForms",
                "v 0 0 0\nvt 0 0\nvn 0 0 1\nv 2 0 0\nv 2 2 0\nf 1/1/1 2/1/1 3/1/1\nl -3/1 -1\n",
                {{0, 0, 0}, {2, 0, 0}, {2, -2, 0}},
                {{1, 2}, {2, 3}, {1, 3}}},
        ObjCase{
            "ForwardReferenceAndContinuation", "l 1 \\\n 2\nv 0 0 0\nv 0 0 7 1.0\n", {{0, 0, 0}, {0, 0, -7}}, {{1, 2}}},
        ObjCase{"OtherStatementsIgnored",
                "mtllib a.mtl\no thing\ng part\ns 1\nusemtl red\nv 1 1 1\nv 2 2 2\np 1\ncurv 0 1 1 2\nl 1 2\n",
                {{1, -1, -1}, {2, -2, -2}},
                {{1, 2}}},
        ObjCase{
            "CommentAfterAStatement", "v 1 0 0 # first\nv 2 0 0\nl 1 2 # joined\n", {{1, 0, 0}, {2, 0, 0}}, {{1, 2}}},
        ObjCase{"PointsOnNoLineKept", "v 1 0 0\nv 2 0 0\n", {{1, 0, 0}, {2, 0, 0}}, {}},
        ObjCase{"MarkerNotDirectlyBeforeAVertexIsAComment",
                "# orientation point\n\nv 3 0 0\nv 4 0 0\nl 1 2\n",
                {{3, 0, 0}, {4, 0, 0}},
                {{1, 2}}}),
    [](const auto& p) { return std::string(p.param.name); });

// The marker makes its vertex point 0, also when it coincides with a figure
// point and when lines end at it; without a marker point 0 is the origin.
TEST(ImportObj, OrientationPoint)
{
    const ImportResult marked = Obj("# orientation point\nv 4 5 6\nv 4 5 6\nv 1 1 1\nl 1 2\nl 2 3\n");
    ASSERT_TRUE(marked.Ok()) << marked.error;
    EXPECT_EQ(PlaceOf(marked.picture, 0), (Place{4, -5, -6}));
    EXPECT_EQ(PointsOf(marked.picture), (std::vector<Place>{{4, -5, -6}, {1, -1, -1}}));
    EXPECT_EQ(LinePairs(marked.picture), Pairs({{0, 1}, {1, 2}}));

    const ImportResult plain = Obj("v 4 5 6\nv 1 1 1\nl 1 2\n");
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(PlaceOf(plain.picture, 0), (Place{0, 0, 0}));
    EXPECT_EQ(plain.picture.PointCount, 2);
}

struct FitCase {
    const char* name;
    const char* text;
    std::vector<Place> points;
    Place orientation;
};

class FittedDrawing : public ::testing::TestWithParam<FitCase> {};

// Fitted: uniform scale to a largest extent of 400, centred on the origin,
// whatever the size of the numbers in the file.
TEST_P(FittedDrawing, ScalesAndCentres)
{
    const FitCase& c = GetParam();
    const ImportResult r = Obj(c.text, true);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(PointsOf(r.picture), c.points);
    EXPECT_EQ(PlaceOf(r.picture, 0), c.orientation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedDrawing,
    ::testing::Values(
        // Extents 10, 5, 2: scale 40, the middle (5, -2.5, -1) to the origin.
        FitCase{"Box", "v 0 0 0\nv 10 5 2\n", {{-200, 100, 40}, {200, -100, -40}}, {0, 0, 0}},
        FitCase{"Tiny", "v 0.000001 0 0\nv 0.000002 0 0.0000005\n", {{-200, 0, 100}, {200, 0, -100}}, {0, 0, 0}},
        FitCase{"Huge", "v -1e300 0 0\nv 1e300 1e300 0\n", {{-200, 100, 0}, {200, -100, 0}}, {0, 0, 0}},
        FitCase{"BelowTheNormalDoubles", "v 0 0 0\nv 1e-320 0 -1e-321\n", {{-200, 0, -20}, {200, 0, 20}}, {0, 0, 0}},
        FitCase{"OnePlace", "v 7 7 7\nv 7 7 7\n", {{0, 0, 0}}, {0, 0, 0}},
        // Two neighbouring doubles: their middle is no double.
        FitCase{"NeighbouringDoubles",
                "v 10922042949672954 32767750 0\nv 10922042949672953 32767750 0\n",
                {{200, 0, 0}, {-200, 0, 0}},
                {0, 0, 0}},
        FitCase{"MarkerScaledAlong",
                "# orientation point\nv 20 0 0\nv 0 0 0\nv 10 0 0\n",
                {{-200, 0, 0}, {200, 0, 0}},
                {600, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// As in the file, a coordinate must round into 16 bits; fitted, the same
// drawing is taken.
TEST(ImportObj, CoordinatesOutsideSixteenBitsAreRefused)
{
    for (const char* text : {"v 40000 0 0\n", "v 0 0 -32768.5\n", "v 0 -32767.5 0\n", "v 1e300 0 0\n",
                             "# orientation point\nv 50000 0 0\nv 0 0 0\nv 100000 0 0\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Obj(text).error, DrawingOutOfRangeText);
        EXPECT_TRUE(Obj(text, true).Ok());
    }
    // Halves round to the even neighbour, so these still fit.
    const ImportResult r = Obj("v -32768.5 32766.5 -32767.4\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(PointsOf(r.picture), (std::vector<Place>{{-32768, -32766, 32767}}));
}

// The limits are counted after merging points and dropping repeated lines.
TEST(ImportObj, CapacityRefusal)
{
    struct Case {
        int points, lines;
        bool fits;
    };
    for (const Case c : {Case{800, 1600, true}, Case{801, 10, false}, Case{800, 1601, false}}) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.lines) + " lines");
        const ImportResult r = Obj(GridObj(c.points, c.lines));
        if (c.fits) {
            ASSERT_TRUE(r.Ok()) << r.error;
            EXPECT_EQ(r.picture.PointCount, c.points);
            EXPECT_EQ(r.picture.LineCount, c.lines);
        } else {
            EXPECT_EQ(r.error, "Risba je prevelika: najvec 800 tock in 1600 crt.");
        }
    }
    // 801 vertices of which two share a place, 1601 segments of which one repeats.
    std::string text = GridObj(800, 1600) + "v 0 0 0\nl 801 2\nl 1 2\n";
    const ImportResult merged = Obj(text);
    ASSERT_TRUE(merged.Ok()) << merged.error;
    EXPECT_EQ(merged.picture.PointCount, 800);
    EXPECT_EQ(merged.picture.LineCount, 1600);
}

// A file that cannot be read gives one message naming the line.
TEST(ImportObj, DamagedFileNamesTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"v 0 0 0\nv 1 2\n", "Napaka v datoteki OBJ, vrstica 2: tocka (v) mora imeti tri koordinate."},
        {"v 0 0 0\nv 1 1 1\n# a line\nl 1 3\n",
         "Napaka v datoteki OBJ, vrstica 4: tocka 3 ne obstaja (tock v datoteki: 2)."},
        {"v 0 0 0\nv 1 x 1\n", "Napaka v datoteki OBJ, vrstica 2: koordinata \"x\" ni stevilo."},
        {"v 0 0 nan\n", "Napaka v datoteki OBJ, vrstica 1: koordinata \"nan\" ni stevilo."},
        {"v 0 0 0\nl 1\n", "Napaka v datoteki OBJ, vrstica 2: crta (l) mora imeti vsaj dve tocki."},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "Napaka v datoteki OBJ, vrstica 3: ploskev (f) mora imeti vsaj tri tocke."},
        {"v 0 0 0\nv 1 0 0\nl 0 1\n", "Napaka v datoteki OBJ, vrstica 3: oznaka tocke \"0\" ni veljavna."},
        {"v 0 0 0\nl 1 a/2\n", "Napaka v datoteki OBJ, vrstica 2: oznaka tocke \"a/2\" ni veljavna."},
        {"v 0 0 0\nv 1 0 0\nl -3 1\nv 2 0 0\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka -3 ne obstaja (prebranih tock: 2)."},
        {"v 0 0 0\nl 1 \\\n 2 \\\n 9\n", "Napaka v datoteki OBJ, vrstica 2: tocka 2 ne obstaja (tock v datoteki: 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Obj(c.text).error, c.message);
    }
    EXPECT_EQ(Obj("").error, DrawingEmptyText);
    EXPECT_EQ(Obj("# nothing\nl 1 2\n").error,
              "Napaka v datoteki OBJ, vrstica 2: tocka 1 ne obstaja (tock v datoteki: 0).");
}

class ImportDxf : public TempFolder {
protected:
    ImportResult Read(const std::string& json, bool fit = false)
    {
        const std::string path = Path("d.dxf");
        WriteDxf(path, json);
        return ImportDrawing(path, fit);
    }
};

// A picture's lines written as DXF LINE entities by an independent writer
// import back to the same segments.
TEST_F(ImportDxf, LinesReadBackToThePicture)
{
    for (const char* version : {"R12", "R2000", "R2018"}) {
        SCOPED_TRACE(version);
        TSlika box = BoxPicture();
        box.LineCount = 12;  // a DXF has no orientation point to end at
        std::string json = DxfLinesJson(box);
        json.insert(1, "\"version\": \"" + std::string(version) + "\", ");
        const ImportResult r = Read(json);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(SegmentsOf(r.picture), SegmentsOf(box));
        EXPECT_EQ(r.picture.PointCount, 8);  // each corner once; the lone point is on no line
    }
}

struct DxfCase {
    const char* name;
    const char* json;
    std::multiset<EndPlaces> segments;
    int points;
};

class DxfEntities : public ImportDxf, public ::testing::WithParamInterface<DxfCase> {};

TEST_P(DxfEntities, GiveTheirSegments)
{
    const DxfCase& c = GetParam();
    const ImportResult r = Read(c.json);
    ASSERT_TRUE(r.Ok()) << r.error;
    std::multiset<EndPlaces> expected;
    for (auto [a, b] : c.segments) expected.insert(a < b ? EndPlaces{a, b} : EndPlaces{b, a});
    EXPECT_EQ(SegmentsOf(r.picture), expected);
    EXPECT_EQ(r.picture.PointCount, c.points);
}

// Segments in picture units: y and z turned back.
INSTANTIATE_TEST_SUITE_P(
    Cases, DxfEntities,
    ::testing::Values(
        DxfCase{"LineIn3D", R"({"lines": [[[1, 2, 3], [4, 5, 6]]]})", {{{1, -2, -3}, {4, -5, -6}}}, 2},
        DxfCase{"RepeatedAndDegenerateLines",
                R"({"lines": [[[0,0,0],[10,0,0]], [[10,0,0],[0,0,0]], [[3,3,3],[3.2,3,3]], [[10,0,0],[10,10,0]]]})",
                {{{0, 0, 0}, {10, 0, 0}}, {{10, -10, 0}, {10, 0, 0}}},
                4},
        DxfCase{"LwPolylineOpenWithElevation",
                R"({"lwpolylines": [{"points": [[0,0],[10,0],[10,10]], "elevation": 5}]})",
                {{{0, 0, -5}, {10, 0, -5}}, {{10, -10, -5}, {10, 0, -5}}},
                3},
        DxfCase{"LwPolylineClosed",
                R"({"lwpolylines": [{"points": [[0,0],[10,0],[10,10]], "closed": true}]})",
                {{{0, 0, 0}, {10, 0, 0}}, {{10, -10, 0}, {10, 0, 0}}, {{0, 0, 0}, {10, -10, 0}}},
                4},  // closed as the tools close a figure: the first point again at the end
        // Seen from below: the object's x axis runs the other way.
        DxfCase{"LwPolylineUpsideDown",
                R"({"lwpolylines": [{"points": [[1,2],[3,2]], "elevation": 4, "extrusion": [0,0,-1]}]})",
                {{{-3, -2, 4}, {-1, -2, 4}}},
                2},
        DxfCase{"Polyline3DClosed",
                R"({"polylines3d": [{"points": [[0,0,0],[5,0,1],[5,5,2]], "closed": true}]})",
                {{{0, 0, 0}, {5, 0, -1}}, {{5, -5, -2}, {5, 0, -1}}, {{0, 0, 0}, {5, -5, -2}}},
                4},
        DxfCase{"Polyline2DWithElevation",
                R"({"polylines2d": [{"points": [[0,0],[7,0]], "elevation": 3}]})",
                {{{0, 0, -3}, {7, 0, -3}}},
                2},
        DxfCase{"PolyfaceEdgesOnce",
                R"({"polyfaces": [{"faces": [[[0,0,0],[8,0,0],[8,8,0]], [[0,0,0],[8,8,0],[0,8,0]]]}]})",
                {{{0, 0, 0}, {8, 0, 0}},
                 {{8, -8, 0}, {8, 0, 0}},
                 {{0, 0, 0}, {8, -8, 0}},
                 {{0, -8, 0}, {8, -8, 0}},
                 {{0, -8, 0}, {0, 0, 0}}},
                4},
        DxfCase{"PolygonMesh",
                R"({"polymeshes": [{"m": 2, "n": 2, "points": [[0,0,0],[0,4,0],[4,0,0],[4,4,0]]}]})",
                {{{0, 0, 0}, {0, -4, 0}}, {{4, 0, 0}, {4, -4, 0}}, {{0, 0, 0}, {4, 0, 0}}, {{0, -4, 0}, {4, -4, 0}}},
                4},
        DxfCase{"OtherEntitiesPaperSpaceAndBlocksIgnored",
                R"({"lines": [[[0,0,0],[1,0,0]]], "circles": [[0,0,5]], "paper_lines": [[[0,0,0],[9,9,9]]],
                    "block_lines": [[[0,0,0],[7,7,7]]]})",
                {{{0, 0, 0}, {1, 0, 0}}},
                2}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImportDxf, FittedAndNothingToImport)
{
    const ImportResult r = Read(R"({"lines": [[[0,0,0],[0.5,0.25,0]]]})", true);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(SegmentsOf(r.picture), (std::multiset<EndPlaces>{{{-200, 100, 0}, {200, -100, 0}}}));
    EXPECT_EQ(Read(R"({"circles": [[0,0,5]]})").error, DrawingEmptyText);
}

// A file cut or spoilt gives one message naming the group code (and its
// line) where reading stopped.
TEST_F(ImportDxf, DamagedFileNamesTheGroupCode)
{
    WriteDxf(Path("whole.dxf"), R"({"lines": [[[1,2,3],[4,5,6]]]})");
    const Bytes bytes = ReadAll(Path("whole.dxf"));
    const std::string whole(bytes.begin(), bytes.end());
    const auto entities = whole.find("ENTITIES");
    const auto line = whole.find("\nLINE\n", entities);
    ASSERT_NE(line, std::string::npos);
    const auto y = whole.find("\n 20\n", line);  // the start's y
    ASSERT_NE(y, std::string::npos);
    const auto yLineNo = std::count(whole.begin(), whole.begin() + static_cast<long>(y) + 1, '\n') + 1;
    const auto afterValue = whole.find('\n', y + 5) + 1;

    struct Case {
        std::string text;
        std::string message;
    };
    const std::string at20 = "Napaka v datoteki DXF pri kodi skupine 20 (vrstica " + std::to_string(yLineNo) + "): ";
    const Case cases[] = {
        {whole.substr(0, afterValue), at20 + "datoteka se konca sredi entitete LINE."},
        {whole.substr(0, y + 5), at20 + "datoteka se konca brez vrednosti te kode."},
        {whole.substr(0, y + 5) + "abc\n" + whole.substr(afterValue), at20 + "vrednost \"abc\" ni stevilo."},
        {whole.substr(0, y + 1) + "2x\n" + whole.substr(y + 5),
         "Napaka v datoteki DXF, vrstica " + std::to_string(yLineNo) + ": koda skupine \"2x\" ni celo stevilo."},
        {"", "Datoteka DXF je prazna."},
        {std::string("AutoCAD Binary DXF\r\n\x1a", 22),
         "Binarnega zapisa DXF ni mogoce uvoziti: shranite risbo kot DXF v besedilni obliki."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ImportDrawingText(c.text, DrawingFormat::Dxf, false).error, c.message);
    }
    // Between two entities the file still lacks its end.
    const auto endsec = whole.find("ENDSEC", line);
    const std::string between = whole.substr(0, whole.rfind("\n  0\n", endsec) + 1);
    EXPECT_NE(ImportDrawingText(between, DrawingFormat::Dxf, false).error.find("sredi entitete LINE"),
              std::string::npos);
}

// The format follows the name, and a name with neither extension looks at
// the first line; file errors are the program's usual texts.
TEST_F(ImportDxf, FilesByNameAndContent)
{
    WriteDxf(Path("d.dxf"), R"({"lines": [[[1,2,3],[4,5,6]]]})");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("d.dxf")), QString::fromStdString(Path("drawing"))));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("d.dxf")), QString::fromStdString(Path("UPPER.DXF"))));
    const std::string obj = "v 1 2 3\nv 4 5 6\nl 1 2\n";
    WriteAll(Path("d.OBJ"), Bytes(obj.begin(), obj.end()));
    WriteAll(Path("plain"), Bytes(obj.begin(), obj.end()));
    for (const char* name : {"d.dxf", "drawing", "UPPER.DXF", "d.OBJ", "plain"}) {
        SCOPED_TRACE(name);
        const ImportResult r = ImportDrawing(Path(name), false);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(SegmentsOf(r.picture), (std::multiset<EndPlaces>{{{1, -2, -3}, {4, -5, -6}}}));
    }
    EXPECT_EQ(ImportDrawing(Path("missing.obj"), false).error, "File not found");
    EXPECT_EQ(ImportDrawing(Folder(), false).error, "File access denied");
    EXPECT_TRUE(IsDrawingPath("a/b.Obj"));
    EXPECT_TRUE(IsDrawingPath("x.dxf"));
    EXPECT_FALSE(IsDrawingPath("x.3dg"));
    EXPECT_FALSE(IsDrawingPath("dir.obj/x"));
}

TEST(ImportAdd, AppendsAfterThePictureOrChangesNothing)
{
    TSlika pic = TwoPointPicture();
    const ImportResult d = Obj("# orientation point\nv 9 9 9\nv 1 0 0\nv 2 0 0\nl 2 3\nl 1 3\n");
    ASSERT_TRUE(d.Ok()) << d.error;
    ASSERT_EQ(AddDrawing(pic, d.picture), "");
    EXPECT_EQ(pic.PointCount, 5);
    EXPECT_EQ(PlaceOf(pic, 0), (Place{0, 0, 0}));  // the picture's own
    EXPECT_EQ(PlaceOf(pic, 1), (Place{10, 20, 0}));
    EXPECT_EQ(PlaceOf(pic, 3), (Place{1, 0, 0}));
    EXPECT_EQ(PlaceOf(pic, 4), (Place{2, 0, 0}));
    EXPECT_EQ(PlaceOf(pic, 5), (Place{9, -9, -9}));  // brought along by the line to it
    EXPECT_EQ(LinePairs(pic), Pairs({{1, 2}, {3, 4}, {4, 5}}));

    // No room: the picture stays as it was.
    TSlika full = Obj(GridObj(799, 1599)).picture;
    const TSlika before = full;
    EXPECT_EQ(AddDrawing(full, d.picture), PictureFullText);
    EXPECT_EQ(full, before);
    TSlika room = Obj(GridObj(797, 1598)).picture;
    EXPECT_EQ(AddDrawing(room, d.picture), "");
    EXPECT_EQ(room.PointCount, 800);
    EXPECT_EQ(room.LineCount, 1600);
}

// Files written on Windows end their lines with CR LF; both readers take them.
TEST_F(ImportDxf, WindowsLineEnds)
{
    WriteDxf(Path("d.dxf"), R"({"lwpolylines": [{"points": [[0,0],[10,0],[10,10]], "closed": true}]})");
    const Bytes bytes = ReadAll(Path("d.dxf"));
    std::string crlf;
    for (const uint8_t b : bytes) {
        if (b == '\n') crlf += '\r';
        crlf += static_cast<char>(b);
    }
    const ImportResult dxf = ImportDrawingText(crlf, DrawingFormat::Dxf, false);
    ASSERT_TRUE(dxf.Ok()) << dxf.error;
    EXPECT_EQ(SegmentsOf(dxf.picture), SegmentsOf(ImportDrawing(Path("d.dxf"), false).picture));
    EXPECT_EQ(dxf.picture.LineCount, 3);

    const ImportResult obj = Obj("# orientation point\r\nv 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nl 2 \\\r\n 3\r\n");
    ASSERT_TRUE(obj.Ok()) << obj.error;
    EXPECT_EQ(PlaceOf(obj.picture, 0), (Place{1, -2, -3}));
    EXPECT_EQ(LinePairs(obj.picture), Pairs({{1, 2}}));
}

// Vertex numbers at and beyond the 32- and 64-bit limits are refused with
// their line, never wrapped into a vertex that exists.
TEST(ImportObj, VertexNumbersAtTheIntegerLimitsAreRefusedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nl -9223372036854775808 1\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka -9223372036854775808 ne obstaja (prebranih tock: 2)."},
        {"v 0 0 0\nv 1 0 0\nl 1 -9223372036854775807\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka -9223372036854775807 ne obstaja (prebranih tock: 2)."},
        {"v 0 0 0\nv 1 0 0\nl 2 -2147483648\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka -2147483648 ne obstaja (prebranih tock: 2)."},
        {"v 0 0 0\nv 1 0 0\nl 1 9223372036854775807\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka 9223372036854775807 ne obstaja (tock v datoteki: 2)."},
        {"v 0 0 0\nv 1 0 0\nf 1 2 4294967297\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka 4294967297 ne obstaja (tock v datoteki: 2)."},
        {"v 0 0 0\nv 1 0 0\nl 1 2147483649\n",
         "Napaka v datoteki OBJ, vrstica 3: tocka 2147483649 ne obstaja (tock v datoteki: 2)."},
        {"v 0 0 0\nv 1 0 0\nl 1 -9223372036854775809\n",
         "Napaka v datoteki OBJ, vrstica 3: oznaka tocke \"-9223372036854775809\" ni veljavna."},
        {"v 0 0 0\nv 1 0 0\nl 18446744073709551617 1\n",
         "Napaka v datoteki OBJ, vrstica 3: oznaka tocke \"18446744073709551617\" ni veljavna."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Obj(c.text).error, c.message);
        EXPECT_EQ(Obj(c.text, true).error, c.message);
    }
    // The last vertex read, counted back, is still found.
    const ImportResult r = Obj("v 0 0 0\nv 1 0 0\nl -2 -1\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(LinePairs(r.picture), Pairs({{1, 2}}));
}

// A lone CR ends a line as LF and CR LF do, also in the line numbers.
TEST(ImportObj, LoneCarriageReturnsEndLines)
{
    const ImportResult r = Obj("v 0 0 0\rv 1 1 1\rl 1 2\r");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(PointsOf(r.picture), (std::vector<Place>{{0, 0, 0}, {1, -1, -1}}));
    EXPECT_EQ(LinePairs(r.picture), Pairs({{1, 2}}));

    const ImportResult mixed =
        Obj("# orientation point\rv 5 5 5\r\nv 1 0 0\nv 2 0 0\rv 3 0 0\r\nl 2 \\\r 3 \\\r\n 4\r");
    ASSERT_TRUE(mixed.Ok()) << mixed.error;
    EXPECT_EQ(PlaceOf(mixed.picture, 0), (Place{5, -5, -5}));
    EXPECT_EQ(LinePairs(mixed.picture), Pairs({{1, 2}, {2, 3}}));
    EXPECT_EQ(Obj("v 0 0 0\r\rv 1 x 1\r").error, "Napaka v datoteki OBJ, vrstica 3: koordinata \"x\" ni stevilo.");
}

// A vertex has three coordinates and may have a weight; more numbers than
// that are a damaged statement, not a point to guess.
TEST(ImportObj, VertexWithMoreThanFourNumbersIsRefused)
{
    EXPECT_EQ(Obj("v 0 0 0\nv 1 2 3 1 5\n").error,
              "Napaka v datoteki OBJ, vrstica 2: tocka (v) ima vec kot stiri stevila.");
    EXPECT_EQ(Obj("v 0 0 0\rv 1 1 1\rv 1 2 3 4 5 6 7\r").error,
              "Napaka v datoteki OBJ, vrstica 3: tocka (v) ima vec kot stiri stevila.");
    EXPECT_EQ(Obj("v 1 2 3 w\n").error, "Napaka v datoteki OBJ, vrstica 1: utez \"w\" ni stevilo.");
    const ImportResult weighted = Obj("v 1 2 3 0.5\nv 4 5 6 # a comment\n");
    ASSERT_TRUE(weighted.Ok()) << weighted.error;
    EXPECT_EQ(PointsOf(weighted.picture), (std::vector<Place>{{1, -2, -3}, {4, -5, -6}}));
}

// Exactly the capacity in a shape of its own: three closed faces over 800
// points, the ring and its odd and even halves, are 1600 lines.
TEST(ImportObj, ThreeFacesOfSixteenHundredLinesFillThePicture)
{
    std::ostringstream o;
    for (int i = 0; i < 800; ++i) o << "v " << i % 29 << ' ' << i / 29 << ' ' << i % 7 << '\n';
    o << "f";
    for (int i = 1; i <= 800; ++i) o << ' ' << i;
    o << "\nf";
    for (int i = 1; i <= 800; i += 2) o << ' ' << i;
    o << "\nf";
    for (int i = 2; i <= 800; i += 2) o << ' ' << -(801 - i);
    o << '\n';
    const ImportResult full = Obj(o.str());
    ASSERT_TRUE(full.Ok()) << full.error;
    EXPECT_EQ(full.picture.PointCount, 800);
    EXPECT_EQ(full.picture.LineCount, 1600);
    EXPECT_EQ(full.picture.Lines[800], (TCrta{800, 1}));
    EXPECT_EQ(full.picture.Lines[1600], (TCrta{800, 2}));
    EXPECT_EQ(Obj(o.str() + "l 1 2\nl 3 2\n").picture.LineCount, 1600);  // repeated, in either direction
    EXPECT_EQ(Obj(o.str() + "l 1 4\n").error, DrawingTooLargeText);
    EXPECT_EQ(Obj(o.str() + "v 100 0 0\n").error, DrawingTooLargeText);
    EXPECT_EQ(Obj(o.str() + "v 0 0 0\n").picture.PointCount, 800);  // at a place already taken
}

// A drawing refers forward to vertices defined later; the lines keep the
// order of the file, also those before the first forward reference.
TEST(ImportObj, ForwardVertexNumbersKeepTheLineOrder)
{
    const ImportResult r = Obj("v 0 0 0\nv 1 0 0\nl 1 2\nl 2 4 3\nv 2 0 0\nl -1 1\nv 3 0 0\nl 4 1\n");
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.picture.LineCount, 5);
    const TCrta expected[] = {{1, 2}, {2, 4}, {4, 3}, {3, 1}, {4, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.picture.Lines[static_cast<std::size_t>(i + 1)], expected[i]) << i;
    EXPECT_EQ(Obj("l 1 2\nv 0 0 0\nl 1 -2\n").error,
              "Napaka v datoteki OBJ, vrstica 3: tocka -2 ne obstaja (prebranih tock: 1).");
}

// A CR-only DXF reads as the same drawing; a group code that is no number
// is quoted by its first 40 characters at most.
TEST_F(ImportDxf, LoneCarriageReturnsAndLongGroupCodes)
{
    WriteDxf(Path("d.dxf"), R"({"lines": [[[1,2,3],[4,5,6]], [[4,5,6],[7,8,9]]]})");
    const Bytes bytes = ReadAll(Path("d.dxf"));
    std::string cr;
    for (const uint8_t b : bytes)
        if (b != '\r') cr += static_cast<char>(b == '\n' ? '\r' : b);
    const ImportResult r = ImportDrawingText(cr, DrawingFormat::Dxf, false);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(SegmentsOf(r.picture), SegmentsOf(ImportDrawing(Path("d.dxf"), false).picture));

    const std::string code(5000, '7');
    EXPECT_EQ(ImportDrawingText(code + "x\n0\n", DrawingFormat::Dxf, false).error,
              "Napaka v datoteki DXF, vrstica 1: koda skupine \"" + std::string(40, '7') + "...\" ni celo stevilo.");
    const std::string junk = "0\rSECTION\r2\rENTITIES\r0\rLINE\r10\r1\r20\r2\r" + std::string(60, 'q') + "\r";
    EXPECT_EQ(ImportDrawingText(junk, DrawingFormat::Dxf, false).error,
              "Napaka v datoteki DXF, vrstica 11: koda skupine \"" + std::string(40, 'q') + "...\" ni celo stevilo.");
}

// Corner numbers of a polyface mesh at the 64-bit limits are refused by
// the one message, not turned into a vertex.
TEST_F(ImportDxf, PolyfaceCornersAtTheIntegerLimitsAreRefused)
{
    auto polyface = [](const std::string& corner) {
        return "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n64\n"
               "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n192\n"
               "0\nVERTEX\n10\n1\n20\n0\n30\n0\n70\n192\n"
               "0\nVERTEX\n10\n1\n20\n1\n30\n0\n70\n192\n"
               "0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n" +
               corner +
               "\n"
               "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    };
    const ImportResult fine = ImportDrawingText(polyface("-3"), DrawingFormat::Dxf, false);
    ASSERT_TRUE(fine.Ok()) << fine.error;
    EXPECT_EQ(fine.picture.LineCount, 2);
    struct Case {
        const char* corner;
        const char* message;
    };
    const Case cases[] = {
        {"-9223372036854775808", "ploskev navaja tocko 9223372036854775808, ki je ni."},
        {"9223372036854775807", "ploskev navaja tocko 9223372036854775807, ki je ni."},
        {"-2147483648", "ploskev navaja tocko 2147483648, ki je ni."},
        {"4", "ploskev navaja tocko 4, ki je ni."},
        {"9223372036854775808", "vrednost \"9223372036854775808\" ni celo stevilo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        const std::string error = ImportDrawingText(polyface(c.corner), DrawingFormat::Dxf, false).error;
        EXPECT_TRUE(error.ends_with(c.message)) << error;
    }
}

// A name that is a link to a device is refused by its own name.
TEST_F(ImportDxf, ALinkToADeviceIsNamedInTheRefusal)
{
    const std::string link = Path("zero.obj");
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(link)));
    EXPECT_EQ(ImportDrawing(link, false).error, "Datoteka ni navadna datoteka: " + link);
    EXPECT_EQ(ImportDrawing(link, true).error, "Datoteka ni navadna datoteka: " + link);
}

// The orientation point of a DXF another program wrote: the first POINT on
// its layer is point 0, and lines on that layer end at it; a POINT on
// another layer, a later one on its layer and a line elsewhere that ends at
// its place make or join figure points.
TEST_F(ImportDxf, TheOrientationPointIsReadFromItsLayerOnly)
{
    const ImportResult r = Read(R"({"points": [["0", [100, 100, 100]], ["ORIENTATION_POINT", [3, -4, 5]],
                                               ["ORIENTATION_POINT", [50, 50, 50]]],
                                    "layer_lines": [["ORIENTATION_POINT", [3, -4, 5], [10, 0, 0]],
                                                    ["0", [3, -4, 5], [0, 10, 0]]],
                                    "lines": [[[10, 0, 0], [0, 10, 0]]]})");
    ASSERT_TRUE(r.Ok()) << r.error;
    const TSlika& p = r.picture;
    EXPECT_EQ(PlaceOf(p, 0), (Place{3, 4, -5}));
    ASSERT_EQ(p.PointCount, 3) << "(10, 0, 0), (0, -10, 0) and a figure point where point 0 is";
    ASSERT_EQ(p.LineCount, 3);
    // Each line by its ends' places, point 0 marked as such.
    std::multiset<std::pair<std::string, std::string>> lines;
    const auto end = [&p](int i) {
        const Place at = PlaceOf(p, i);
        return (i == 0 ? std::string("O") : std::string("F")) + std::to_string(at[0]) + "," + std::to_string(at[1]) +
               "," + std::to_string(at[2]);
    };
    for (int i = 1; i <= p.LineCount; ++i) lines.insert(std::minmax(end(p.Lines[i].A), end(p.Lines[i].B)));
    const std::multiset<std::pair<std::string, std::string>> want = {
        std::minmax(std::string("O3,4,-5"), std::string("F10,0,0")),
        std::minmax(std::string("F3,4,-5"), std::string("F0,-10,0")),
        std::minmax(std::string("F10,0,0"), std::string("F0,-10,0")),
    };
    EXPECT_EQ(lines, want);
}

// The size is judged before reading: a sparse file just over 64 MiB is
// refused at once, one of exactly 64 MiB is read (and holds nothing).
TEST_F(ImportDxf, AFileOverSixtyFourMebibytesIsRefusedByItsSize)
{
    for (const qint64 size : {(qint64{64} << 20) + 1, qint64{1} << 40}) {
        QFile f(QString::fromStdString(Path("big.obj")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(size));
        f.close();
        EXPECT_EQ(ImportDrawing(Path("big.obj"), false).error, DrawingFileTooLongText) << size;
    }
    QFile f(QString::fromStdString(Path("cap.obj")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(qint64{64} << 20));
    f.close();
    EXPECT_EQ(ImportDrawing(Path("cap.obj"), false).error, DrawingEmptyText);
}

// "Dodaj k sliki" of a star whose every line runs to the drawing's
// orientation point: the point comes along once, as the last one, and
// needs its own room.
TEST(ImportAdd, AStarOfLinesToTheOrientationPointBringsItOnce)
{
    const ImportResult star = Obj("# orientation point\nv 7 -8 9\nv 1 0 0\nv 0 1 0\nv 0 0 1\nl 1 2\nl 3 1\nl 1 4\n");
    ASSERT_TRUE(star.Ok()) << star.error;
    ASSERT_EQ(star.picture.PointCount, 3);
    TSlika room = Obj(GridObj(796, 20)).picture;
    ASSERT_EQ(AddDrawing(room, star.picture), "");
    EXPECT_EQ(room.PointCount, 800);
    EXPECT_EQ(PlaceOf(room, 800), (Place{7, 8, -9}));
    EXPECT_EQ(PlaceOf(room, 797), (Place{1, 0, 0}));
    for (int i = 21; i <= 23; ++i) {
        const TCrta l = room.Lines[static_cast<std::size_t>(i)];
        EXPECT_TRUE(l.A == 800 || l.B == 800) << i;
        EXPECT_GE(std::min(l.A, l.B), 797) << i;
    }
    // Three points fit but the fourth, the orientation point, does not.
    TSlika tight = Obj(GridObj(797, 20)).picture;
    const TSlika before = tight;
    EXPECT_EQ(AddDrawing(tight, star.picture), PictureFullText);
    EXPECT_EQ(tight, before);
}

// A fitted drawing of a few thousand distinct vertices is read once; one
// of more is read twice. Both give the same picture: here one more vertex,
// which merges into a point already there, crosses the line between them.
TEST(ImportObj, FittedDrawingsReadOnceOrTwiceGiveTheSamePicture)
{
    auto drawing = [](int vertices) {
        std::ostringstream o;
        o << "v 0 0 0\n# orientation point\nv 9 -3 1\n";
        for (int i = 1; i < vertices; ++i) o << "v " << i << ' ' << (i % 3 == 0 ? 0.25 : 0) << " 0\n";
        // Lines also forward, and to the orientation point.
        o << "l 1 3\nl 2 5\n";
        for (int i = 3; i + 1 <= vertices; i += 7) o << "l " << i << ' ' << i + 1 << "\n";
        o << "l 1 " << vertices + 1 << '\n';
        return o.str();
    };
    for (const int n : {4095, 4096, 4097, 4200}) {
        SCOPED_TRACE(n);
        const std::string text = drawing(n);
        const ImportResult r = Obj(text + "v 2000.3 0 0\n", true);
        ASSERT_TRUE(r.Ok()) << r.error;
        const ImportResult base = Obj(text + "v 2000 0 0\n", true);
        ASSERT_TRUE(base.Ok()) << base.error;
        EXPECT_EQ(r.picture, base.picture);
        EXPECT_GT(r.picture.PointCount, 300);
        const TCrta toOrientation = r.picture.Lines[1];
        EXPECT_EQ(toOrientation.A, 0);
    }
    // Too many points after fitting, either way.
    std::ostringstream grid;
    for (int i = 0; i < 5000; ++i) grid << "v " << i % 100 << ' ' << i / 100 << " 0\n";
    EXPECT_EQ(Obj(grid.str(), true).error, DrawingTooLargeText);
}
