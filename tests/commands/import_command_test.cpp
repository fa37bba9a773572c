// SPDX-License-Identifier: GPL-3.0-or-later
// The window's import command headless: the file dialog, the options, the
// guard, and what a refused import must leave alone.
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>

#include "commands/import_command.h"
#include "commands/undo.h"
#include "core/edit/shapes.h"
#include "core/effects/extrude.h"
#include "core/model/record.h"
#include "formats/import.h"
#include "import_fixture.h"
#include "io_fixture.h"
#include "picture_state.h"
#include "stand_ins.h"

namespace {

class ImportCommandTest : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        st.Pic = BoxPicture();
        CommitPicture(st);
        st.FileName = "/home/user/box.3dg";
        env.host.caption = "Ploskvar: box.3dg";
        st.SelCount = 1;
        st.Sel[1] = 3;
    }

    std::string Store(const std::string& name, const std::string& text)
    {
        WriteAll(Path(name), Bytes(text.begin(), text.end()));
        return Path(name);
    }

    // The picture as it was, and the file it came from.
    struct Snapshot {
        PictureState picture;
        std::string fileName;
    };
    Snapshot Take() const { return {PictureState::Of(st, env), st.FileName}; }
    void ExpectUnchanged(const Snapshot& s) const
    {
        ExpectPictureUnchanged(s.picture, st, env);
        EXPECT_EQ(st.FileName, s.fileName);
    }

    const std::string triangle = "v 0 0 0\nv 100 0 0\nv 0 100 0\nf 1 2 3\n";
    FakeWindow env;
    EditorState st;
};

TEST_F(ImportCommandTest, AsksForAFileThenTheOptions)
{
    const std::string path = Store("t.obj", triangle);
    env.dialogs.ExpectOpen(path);
    int asked = 0;
    ImportCommand(st, env.surface, env.prompter, env.host, [&] {
        ++asked;
        return std::optional<ImportOptions>(ImportOptions{true, false});
    });
    EXPECT_EQ(env.dialogs.lastFileSpec.title, "Uvozi risbo");
    EXPECT_EQ(env.dialogs.lastFileSpec.filter, "Vse risbe|*.obj *.dxf|Wavefront OBJ|*.obj|DXF|*.dxf");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ(PlaceOf(st.Pic, 2), (Place{200, 200, 0}));  // fitted
    EXPECT_TRUE(env.dialogs.Done());

    // Cancelling either dialog changes nothing.
    const Snapshot before = Take();
    env.dialogs.ExpectOpen(std::nullopt);
    ImportCommand(st, env.surface, env.prompter, env.host, [&] {
        ++asked;
        return std::optional<ImportOptions>(ImportOptions{});
    });
    EXPECT_EQ(asked, 1);
    env.dialogs.ExpectOpen(path);
    ImportCommand(st, env.surface, env.prompter, env.host, [] { return std::optional<ImportOptions>(); });
    ExpectUnchanged(before);
}

// A replacement is like opening a new unsaved picture: modified, no file
// name, the caption of a fresh window, no selection, committed and drawn.
TEST_F(ImportCommandTest, ReplaceLeavesANewUnsavedPicture)
{
    const QImage blank = env.surface.main.Image().copy();
    ASSERT_TRUE(ImportPath(st, env.surface, env.prompter, env.host, Store("t.obj", triangle), {}));
    EXPECT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ(st.Pic.LineCount, 3);
    EXPECT_EQ(PlaceOf(st.Pic, 3), (Place{0, -100, 0}));
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(st.FileName, "");
    EXPECT_EQ(env.host.caption, "Ploskvar");
    EXPECT_EQ(st.SelCount, 0);
    // Committed (the screen places are filled in by the redraw afterwards).
    EXPECT_EQ(PointsOf(st.PicRef), PointsOf(st.Pic));
    EXPECT_EQ(SegmentsOf(st.PicRef), SegmentsOf(st.Pic));
    EXPECT_EQ(SegmentsOf(st.PicShown), SegmentsOf(st.Pic));
    EXPECT_TRUE(st.FirstStep);
    EXPECT_FALSE(env.surface.main.Image() == blank);    // drawn
    EXPECT_TRUE(env.prompter.unsavedCaptions.empty());  // nothing unsaved to ask about
}

// With unsaved changes the guard asks first, naming the import; giving up
// there leaves everything, going on replaces.
TEST_F(ImportCommandTest, ReplaceGoesThroughTheUnsavedChangesGuard)
{
    st.Modified = true;
    const std::string path = Store("t.obj", triangle);
    const Snapshot before = Take();
    env.prompter.unsavedAnswers = {UnsavedAnswer::GiveUp};
    EXPECT_FALSE(ImportPath(st, env.surface, env.prompter, env.host, path, {}));
    EXPECT_EQ(env.prompter.unsavedCaptions, std::vector<std::string>{"&Uvozi"});
    ExpectUnchanged(before);

    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    EXPECT_TRUE(ImportPath(st, env.surface, env.prompter, env.host, path, {}));
    EXPECT_EQ(st.Pic.PointCount, 3);
}

// A damaged or too large drawing gives its one message before any warning
// and leaves the picture, its name and the screen as they were.
TEST_F(ImportCommandTest, RefusedImportChangesNothing)
{
    std::string big;
    for (int i = 0; i < 801; ++i) big += "v " + std::to_string(i) + " 0 0\n";
    struct Case {
        std::string file, text, message;
        bool add;
    };
    const Case cases[] = {
        {"two.obj", "v 0 0 0\nv 1 2\n", "Napaka v datoteki OBJ, vrstica 2: tocka (v) mora imeti tri koordinate.",
         false},
        {"missing.obj", "v 0 0 0\nl 1 2\n",
         "Napaka v datoteki OBJ, vrstica 2: tocka 2 ne obstaja (tock v datoteki: 1).", true},
        {"big.obj", big, "Risba je prevelika: najvec 800 tock in 1600 crt.", false},
        {"cut.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n0.0\n 20\n",
         "Napaka v datoteki DXF pri kodi skupine 20 (vrstica 9): datoteka se konca brez vrednosti te kode.", false},
        {"wide.obj", "v 0 0 0\nv 99999 0 0\n", DrawingOutOfRangeText, true},
    };
    st.Modified = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Snapshot before = Take();
        env.dialogs.ExpectError(c.message);
        EXPECT_FALSE(ImportPath(st, env.surface, env.prompter, env.host, Store(c.file, c.text), {false, c.add}));
        EXPECT_TRUE(env.dialogs.Done());
        EXPECT_TRUE(env.prompter.unsavedCaptions.empty());
        ExpectUnchanged(before);
    }
    env.dialogs.ExpectError("File not found");
    EXPECT_FALSE(ImportPath(st, env.surface, env.prompter, env.host, Path("none.obj"), {}));
}

// Added to the picture: its points and lines follow the picture's, its name
// stays (the picture is still that file's), no warning is needed.
TEST_F(ImportCommandTest, AddAppendsToThePicture)
{
    st.Modified = false;
    const TSlika box = st.Pic;
    ASSERT_TRUE(ImportPath(st, env.surface, env.prompter, env.host, Store("t.obj", triangle), {false, true}));
    EXPECT_EQ(st.Pic.PointCount, box.PointCount + 3);
    EXPECT_EQ(st.Pic.LineCount, box.LineCount + 3);
    for (int i = 1; i <= box.PointCount; ++i) EXPECT_EQ(PlaceOf(st.Pic, i), PlaceOf(box, i));
    EXPECT_EQ(PlaceOf(st.Pic, box.PointCount + 2), (Place{100, 0, 0}));
    EXPECT_TRUE(LinePairs(st.Pic).contains({box.PointCount + 1, box.PointCount + 3}));
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(st.FileName, "/home/user/box.3dg");
    EXPECT_EQ(env.host.caption, "Ploskvar: box.3dg");
    EXPECT_EQ(st.SelCount, 1);
    EXPECT_EQ(SegmentsOf(st.PicRef), SegmentsOf(st.Pic));
    EXPECT_TRUE(env.prompter.unsavedCaptions.empty());

    // A picture without room for the drawing stays as it was.
    std::string grid;
    for (int i = 0; i < 800 - st.Pic.PointCount - 2; ++i) grid += "v " + std::to_string(i) + " 7 0\n";
    ASSERT_TRUE(ImportPath(st, env.surface, env.prompter, env.host, Store("grid.obj", grid), {false, true}));
    const Snapshot before = Take();
    env.dialogs.ExpectError(PictureFullText);
    EXPECT_FALSE(ImportPath(st, env.surface, env.prompter, env.host, Store("t2.obj", triangle), {false, true}));
    ExpectUnchanged(before);
}

}  // namespace

namespace {

// Replacing and adding are each one step: undo gives back the record as it
// was, byte for byte, redo the imported one; a replaced picture's file is
// forgotten, so a quick save asks for a name instead of writing over it.
TEST_F(ImportCommandTest, ImportIsOneUndoableStepAndForgetsThePictureFile)
{
    st.Modified = false;
    st.PictureFileName = st.FileName;
    st.history.Reset(st.PicRef);
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "replace");
        st.Modified = false;  // undo and redo mark it; the guard is tested above
        const RecordBytes before = EncodeRecord(st.PicRef);
        ASSERT_TRUE(ImportPath(st, env.surface, env.prompter, env.host, Store("t.obj", triangle), {false, add}));
        const RecordBytes after = EncodeRecord(st.PicRef);
        EXPECT_EQ(UndoText(st.history), "&Razveljavi: uvoz");
        UndoCommand(st, env.surface, env.host);
        EXPECT_EQ(EncodeRecord(st.PicRef), before);
        RedoCommand(st, env.surface, env.host);
        EXPECT_EQ(EncodeRecord(st.PicRef), after);
    }
    EXPECT_EQ(st.PictureFileName, "");
}

}  // namespace

namespace {

// A square drawn with the tool: its first corner repeated at its end.
TSlika DrawnSquare()
{
    EditorState st;
    FakeWindow w;
    SquarePress(st, w.prompter, -40, -30);
    SquareRelease(st, w.surface, w.prompter, 60, 20);
    return st.Pic;
}

TSlika Extruded(const TSlika& pic)
{
    EditorState st;
    FakeWindow w;
    st.Pic = pic;
    CommitPicture(st);
    Extrude(st, w.surface, w.prompter, 50);
    return st.Pic;
}

// The lines between copies (points past `n`) as unordered pairs of places.
std::set<std::pair<std::array<int16_t, 3>, std::array<int16_t, 3>>> BackEdges(const TSlika& p, int n)
{
    std::set<std::pair<std::array<int16_t, 3>, std::array<int16_t, 3>>> edges;
    for (int l = 1; l <= p.LineCount; ++l) {
        const TCrta c = p.Lines[static_cast<std::size_t>(l)];
        if (c.A <= n || c.B <= n) continue;
        std::array<int16_t, 3> a{p.X[c.A], p.Y[c.A], p.Z[c.A]}, b{p.X[c.B], p.Y[c.B], p.Z[c.B]};
        if (b < a) std::swap(a, b);
        if (a != b) edges.emplace(a, b);
    }
    return edges;
}

class ClosedLoopImport : public TempFolder {};

}  // namespace

// A closed polyline comes in as the tools draw a closed figure, so "Dodaj
// globino" gives the same solid, its back face closed.
TEST_F(ClosedLoopImport, ExtrudesAsTheDrawnSquare)
{
    const TSlika drawn = DrawnSquare();
    ASSERT_EQ(drawn.PointCount, 5);
    // The file's y and z point the other way (up and towards the viewer).
    std::ostringstream o, dxf;
    dxf << R"({"lwpolylines": [{"points": [)";
    for (int i = 1; i <= 4; ++i) {
        o << "v " << drawn.X[i] << ' ' << -drawn.Y[i] << " 0\n";
        dxf << (i > 1 ? "," : "") << '[' << drawn.X[i] << ',' << -drawn.Y[i] << ']';
    }
    dxf << R"(], "closed": true}]})";
    const std::string obj = o.str();
    WriteDxf(Path("loop.dxf"), dxf.str());
    const struct {
        const char* what;
        ImportResult read;
    } cases[] = {
        {"obj l back to its first", ImportDrawingText(obj + "l 1 2 3 4 1\n", DrawingFormat::Obj, false)},
        {"obj negative numbers", ImportDrawingText(obj + "l -4 -3 -2 -1 -4\n", DrawingFormat::Obj, false)},
        {"dxf closed lwpolyline", ImportDrawing(Path("loop.dxf"), false)},
    };
    const TSlika solid = Extruded(drawn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.read.error, "");
        EXPECT_EQ(c.read.picture.PointCount, 5);
        EXPECT_EQ(c.read.picture.LineCount, 4);
        const TSlika got = Extruded(c.read.picture);
        EXPECT_EQ(EncodeRecord(got), EncodeRecord(solid)) << "byte for byte the drawn square's solid";
        EXPECT_EQ(BackEdges(got, 5).size(), 4u);
    }
    // Fitted to the view, the back face is closed as well.
    const ImportResult fitted = ImportDrawingText(obj + "l 1 2 3 4 1\n", DrawingFormat::Obj, true);
    ASSERT_EQ(fitted.error, "");
    EXPECT_EQ(fitted.picture.PointCount, 5);
    EXPECT_EQ(BackEdges(Extruded(fitted.picture), 5).size(), 4u);

    // An open polyline and one that only passes its start stay as they were.
    EXPECT_EQ(ImportDrawingText(obj + "l 1 2 3 4\n", DrawingFormat::Obj, false).picture.PointCount, 4);
    const ImportResult passing = ImportDrawingText(obj + "l 1 2 3 1 4\n", DrawingFormat::Obj, false);
    EXPECT_EQ(passing.picture.PointCount, 4);
    EXPECT_EQ(passing.picture.LineCount, 4);
}
