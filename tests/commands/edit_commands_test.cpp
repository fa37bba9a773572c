// SPDX-License-Identifier: GPL-3.0-or-later
// Select all, the clipboard's part, paste and cut, the typed move, mirror
// and scale: exact coordinates, one named step each, refusals that change
// nothing.
#include <array>
#include <string>
#include <vector>

#include "commands/edit_commands.h"
#include "commands/undo.h"
#include "core/model/record.h"
#include "edit_fixture.h"
#include "picture_state.h"

namespace {

// Lines is counted from 1, so the copy starts past slot 0 and stops after LineCount. Comparing
// vectors then checks count, order and end points together, and ignores whatever lies beyond the
// count.
std::vector<TCrta> LinesOf(const TSlika& pic)
{
    return std::vector<TCrta>(pic.Lines.begin() + 1, pic.Lines.begin() + 1 + pic.LineCount);
}

using P3 = std::array<int, 3>;
// Point p lands at index p - 1 of the result, so index 5 is point 6. Point 0, the orientation
// point, is left out; a test that cares about it has to read slot 0 of X, Y and Z itself.
std::vector<P3> PointsOf(const TSlika& pic)
{
    std::vector<P3> out;
    for (int p = 1; p <= pic.PointCount; ++p) out.push_back({pic.X[p], pic.Y[p], pic.Z[p]});
    return out;
}

// The order is the stored one, so a comparison also fails when the right points are selected in
// another sequence.
std::vector<int> SelectionOf(const EditorState& st)
{
    return std::vector<int>(st.Sel.begin() + 1, st.Sel.begin() + 1 + st.SelCount);
}

class EditCommandTest : public EditTest {
protected:
    // Tests that replace st with a fresh EditorState call PlaceOrigin again, while orientCentred
    // sits in env and outlasts the replacement.
    void SetUp() override
    {
        PlaceOrigin(300, 200);
        env.surface.orientCentred = false;
    }
    // A square 1..4 with a tail 4-5 and point 0 at (10, 20, 30).
    void Shape()
    {
        // Point 0 is written straight into its slot because AddPoint numbers the figure's points
        // from 1. Its three coordinates differ, so a mirror or scale that takes its centre from
        // the wrong axis gives wrong numbers.
        st.Pic.X[0] = 10, st.Pic.Y[0] = 20, st.Pic.Z[0] = 30;
        AddPoint(0, 0, 0);
        AddPoint(100, 0, 5);
        AddPoint(100, 100, -5);
        AddPoint(0, 100, 7);
        AddPoint(-50, -60, 70);
        for (TCrta l : {TCrta{1, 2}, TCrta{2, 3}, TCrta{3, 4}, TCrta{4, 1}, TCrta{4, 5}}) AddLine(l.A, l.B);
        Settle();
    }
    RecordBytes Committed() const { return EncodeRecord(st.PicRef); }
    std::string UndoName() const { return UndoText(st.history); }
    // Nothing changed: the picture and its copies, the mark, the selection,
    // the screen and the history.
    void ExpectUnchanged(const PictureState& before, std::size_t steps)
    {
        ExpectPictureUnchanged(before, st, env);
        EXPECT_EQ(st.history.UndoCount(), steps);
    }
    // One step of `name`; undo gives back `before` exactly.
    void ExpectOneStep(const char* name, const TSlika& before)
    {
        // The history must be empty on entry: after a single undo CanUndo has to be false, which
        // is what proves the command made one step and not several. The picture is back at
        // `before` on return, so checks of the command's result belong ahead of this call.
        EXPECT_EQ(UndoName(), std::string("&Razveljavi: ") + name);
        EXPECT_TRUE(st.Modified);
        EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
        UndoCommand(st, env.surface, env.host);
        EXPECT_EQ(Figure(st.Pic), Figure(before)) << name;
        EXPECT_FALSE(st.history.CanUndo()) << name;
    }
};

TEST_F(EditCommandTest, SelectAllTakesEveryFigurePointAndNotTheOrientationPoint)
{
    // With no points in the picture the command is unavailable, and calling it anyway must leave
    // the selection empty.
    EXPECT_FALSE(CanSelectAll(st));
    SelectAll(st, env.surface);
    EXPECT_EQ(st.SelCount, 0);
    Shape();
    // An earlier selection is replaced, not added to: point 3 must not turn up twice or come first
    // afterwards.
    Select({3});
    ASSERT_TRUE(CanSelectAll(st));
    SelectAll(st, env.surface);
    EXPECT_EQ(SelectionOf(st), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(st.SelLineCount, 5);
    EXPECT_FALSE(st.history.CanUndo()) << "a selection is no step of the picture";
    EXPECT_EQ(Snap(), Reference());
}

TEST_F(EditCommandTest, CopiedPartHoldsTheSelectedPointsAndTheLinesBetweenThem)
{
    Shape();
    EXPECT_FALSE(CanCopy(st));
    EXPECT_EQ(CopiedPart(st).PointCount, 0);
    // Point 0, a repeat and an entry past the count are not copied.
    Select({4, 0, 2, 3, 4, 900});
    ASSERT_TRUE(CanCopy(st));
    const TSlika part = CopiedPart(st);
    EXPECT_EQ(PointsOf(part), (std::vector<P3>{{100, 0, 5}, {100, 100, -5}, {0, 100, 7}}));
    EXPECT_EQ(LinesOf(part), (std::vector<TCrta>{{1, 2}, {2, 3}})) << "2-3 and 3-4, renumbered";
    Select({0});
    EXPECT_FALSE(CanCopy(st)) << "the orientation point alone is no part";
    // Moving needs any selected point, point 0 included, whereas copying needs at least one point
    // of the figure.
    EXPECT_TRUE(CanMove(st));
}

TEST_F(EditCommandTest, OurClipboardTypeKeepsEveryCoordinateExactly)
{
    TSlika part;
    part.PointCount = 3;
    // Both ends of the 16-bit range appear, so a format that narrows, rounds or drops a sign fails
    // here.
    const P3 points[] = {{-32768, 32767, 0}, {1, -1, 12345}, {32767, -32768, -7}};
    for (int p = 1; p <= 3; ++p)
        part.X[p] = static_cast<int16_t>(points[p - 1][0]), part.Y[p] = static_cast<int16_t>(points[p - 1][1]),
        part.Z[p] = static_cast<int16_t>(points[p - 1][2]);
    part.LineCount = 2;
    part.Lines[1] = {1, 3};
    // The higher point comes first on purpose: the order of a line's ends must survive the round
    // trip too.
    part.Lines[2] = {3, 2};
    const auto back = DecodePart(EncodePart(part));
    ASSERT_TRUE(back);
    EXPECT_EQ(PointsOf(*back), PointsOf(part));
    EXPECT_EQ(LinesOf(*back), LinesOf(part));
}

TEST_F(EditCommandTest, ForeignOrDamagedClipboardBytesAreNoPart)
{
    // The well-formed text has to decode first; otherwise the refusals below could come from a
    // mistake in the shared header or layout.
    const std::string good = "ploskvar-selection 1\npoints 2\n1 2 3\n4 5 6\nlines 1\n1 2\n";
    ASSERT_TRUE(DecodePart(good));
    // Covered in turn: no text, another format number, a count of 801 points, a negative count, a
    // coordinate one past 32767, a point with two coordinates, a line to point 3 of 2, a line to
    // point 0, a count of 1601 lines, and text after the end.
    const char* bad[] = {
        "",
        "ploskvar-selection 2\npoints 0\nlines 0\n",
        "ploskvar-selection 1\npoints 801\n",
        "ploskvar-selection 1\npoints -1\nlines 0\n",
        "ploskvar-selection 1\npoints 1\n1 2 32768\nlines 0\n",
        "ploskvar-selection 1\npoints 1\n1 2\nlines 0\n",
        "ploskvar-selection 1\npoints 2\n1 2 3\n4 5 6\nlines 1\n1 3\n",
        "ploskvar-selection 1\npoints 2\n1 2 3\n4 5 6\nlines 1\n0 2\n",
        "ploskvar-selection 1\npoints 2\n1 2 3\n4 5 6\nlines 1601\n",
        "ploskvar-selection 1\npoints 2\n1 2 3\n4 5 6\nlines 1\n1 2\nmore",
    };
    for (const char* b : bad) EXPECT_FALSE(DecodePart(b)) << b;
}

TEST_F(EditCommandTest, TheObjTextReadsBackAsThePart)
{
    Shape();
    // Points 1, 2 and 5 become 1, 2 and 3 of the part, and 1-2 is the one line with both ends
    // among them. The OBJ text puts the orientation point first, so that line is written as 2 3
    // and has to be shifted back on reading.
    Select({1, 2, 5});
    const TSlika part = CopiedPart(st);
    const std::string obj = PartObjText(part);
    EXPECT_NE(obj.find("\nl 2 3\n"), std::string::npos) << "vertex 1 is the orientation point";
    const ImportResult read = PartFromObj(obj);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(PointsOf(read.picture), PointsOf(part));
    EXPECT_EQ(LinesOf(read.picture), LinesOf(part));
    EXPECT_FALSE(PartFromObj("hello, world").Ok());
}

TEST_F(EditCommandTest, PasteAddsThePartAfterThePictureSelectedAsOneStep)
{
    Shape();
    Select({2, 3});
    const TSlika part = CopiedPart(st);
    const TSlika before = st.Pic;
    ASSERT_TRUE(Paste(st, env.surface, env.prompter, part));
    EXPECT_EQ(st.Pic.PointCount, 7);
    EXPECT_EQ((PointsOf(st.Pic)[5]), (P3{100, 0, 5}));
    EXPECT_EQ((PointsOf(st.Pic)[6]), (P3{100, 100, -5}));
    EXPECT_EQ(LinesOf(st.Pic).back(), (TCrta{6, 7}));
    EXPECT_EQ(st.Pic.LineCount, 6);
    EXPECT_EQ(SelectionOf(st), (std::vector<int>{6, 7}));
    EXPECT_EQ(Snap(), Reference());
    ExpectOneStep("lepljenje", before);
}

TEST_F(EditCommandTest, PasteThatDoesNotFitIsRefusedWhole)
{
    struct Case {
        int points, lines;
    };
    // The part: 2 points, 1 line.
    for (Case c : {Case{799, 0}, Case{10, 1600}}) {
        st = EditorState{};
        PlaceOrigin(300, 200);
        for (int i = 0; i < c.points; ++i) AddPoint(i, 0);
        // The same line is repeated simply to reach the count with few points.
        for (int i = 0; i < c.lines; ++i) AddLine(1, 2);
        Settle();
        TSlika part;
        part.PointCount = 2;
        part.LineCount = 1;
        part.Lines[1] = {1, 2};
        Select({1});
        const PictureState before = PictureState::Of(st, env);
        env.dialogs.ExpectInformation(PictureFullText);
        EXPECT_FALSE(Paste(st, env.surface, env.prompter, part));
        EXPECT_TRUE(env.dialogs.Done());
        ExpectUnchanged(before, 0);
        EXPECT_EQ(SelectionOf(st), (std::vector<int>{1}));
        EXPECT_FALSE(st.Modified);
    }
}

TEST_F(EditCommandTest, PasteKeepsThePendingEffectsCountsAsDrawingDoes)
{
    Shape();
    // Both values are below the figure's 5 points and 5 lines, so a paste that reset them to the
    // old or new totals would show.
    st.Pic.SavedPointCount = 3;
    st.Pic.SavedLineCount = 2;
    Settle();
    Select({1, 2});
    ASSERT_TRUE(Paste(st, env.surface, env.prompter, CopiedPart(st)));
    EXPECT_EQ(st.Pic.SavedPointCount, 3);
    EXPECT_EQ(st.Pic.SavedLineCount, 2);
}

TEST_F(EditCommandTest, CutGivesThePartAndDeletesAsOneStep)
{
    Shape();
    Select({4, 5});
    const TSlika before = st.Pic;
    const auto part = Cut(st, env.surface);
    ASSERT_TRUE(part);
    EXPECT_EQ(PointsOf(*part), (std::vector<P3>{{0, 100, 7}, {-50, -60, 70}}));
    EXPECT_EQ(LinesOf(*part), (std::vector<TCrta>{{1, 2}}));
    EXPECT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ(LinesOf(st.Pic), (std::vector<TCrta>{{1, 2}, {2, 3}}));
    EXPECT_EQ(st.SelCount, 0);
    ExpectOneStep("izrez", before);
    // ExpectOneStep has already undone the cut, so this runs on the full shape again. Point 0
    // cannot be cut.
    Select({0});
    EXPECT_FALSE(Cut(st, env.surface)) << "nothing of the figure selected";
}

TEST_F(EditCommandTest, MoveShiftsEverySelectedPointByExactlyTheAmounts)
{
    Shape();
    Select({2, 0, 5});
    const TSlika before = st.Pic;
    // The z amount is the largest that fits: point 5 goes from 70 to 70 + 32697 = 32767, the top
    // of the range.
    ASSERT_TRUE(MoveSelection(st, env.surface, env.prompter, {7, -300, 32697}));
    EXPECT_EQ(PointsOf(st.Pic),
              (std::vector<P3>{{0, 0, 0}, {107, -300, 32702}, {100, 100, -5}, {0, 100, 7}, {-43, -360, 32767}}));
    EXPECT_EQ((P3{st.Pic.X[0], st.Pic.Y[0], st.Pic.Z[0]}), (P3{17, -280, 32727})) << "a selected point 0 moves too";
    EXPECT_EQ(Snap(), Reference());
    ExpectOneStep("premik izbranih tock", before);
}

TEST_F(EditCommandTest, MoveOutOfRangeOrByNothingChangesNothing)
{
    Shape();
    Select({5});
    const PictureState before = PictureState::Of(st, env);
    // Against point 5 at (-50, -60, 70) the first three land one step outside: x 32768, y -32769,
    // z 32768. The last is the smallest int, where adding -50 in plain int arithmetic would
    // overflow before any range check could see it.
    for (Offset by : {Offset{32767 + 50 + 1, 0, 0}, Offset{0, -32768 + 60 - 1, 0}, Offset{0, 0, 32767 - 70 + 1},
                      Offset{-2147483647 - 1, 0, 0}}) {
        env.dialogs.ExpectInformation(OutOfRangeText);
        EXPECT_FALSE(MoveSelection(st, env.surface, env.prompter, by));
        EXPECT_TRUE(env.dialogs.Done());
        ExpectUnchanged(before, 0);
    }
    // A zero move returns false like a refusal, but no message is expected for it.
    EXPECT_FALSE(MoveSelection(st, env.surface, env.prompter, {0, 0, 0}));
    ExpectUnchanged(before, 0);
    // The selection is part of what is compared, so clearing it calls for a new snapshot.
    st.SelCount = 0;
    const PictureState none = PictureState::Of(st, env);
    EXPECT_FALSE(CanMove(st));
    EXPECT_FALSE(MoveSelection(st, env.surface, env.prompter, {1, 1, 1}));
    ExpectUnchanged(none, 0);
}

TEST_F(EditCommandTest, OffsetFieldsAreWholeNumbers)
{
    // Spaces around the number and a leading plus are accepted.
    EXPECT_EQ(OffsetFromTexts(env.prompter, " -12", "+3", "0")->dy, 3);
    const struct {
        const char *x, *y, *z, *message;
    } bad[] = {
        {"1.5", "0", "0", MoveXInvalidText}, {"0", "", "0", MoveYInvalidText}, {"0", "0", "z", MoveZInvalidText}};
    for (const auto& b : bad) {
        env.dialogs.ExpectInformation(b.message);
        EXPECT_FALSE(OffsetFromTexts(env.prompter, b.x, b.y, b.z));
        EXPECT_TRUE(env.dialogs.Done());
    }
}

TEST_F(EditCommandTest, MirrorFlipsOneAxisThroughTheOrientationPoint)
{
    const struct {
        Axis3 axis;
        std::vector<int> sel;
        std::vector<P3> after;
    } cases[] = {
        // Point 0 at (10, 20, 30): c -> 2 c0 - c.
        {Axis3::X, {}, {{20, 0, 0}, {-80, 0, 5}, {-80, 100, -5}, {20, 100, 7}, {70, -60, 70}}},
        {Axis3::Y, {2, 5}, {{0, 0, 0}, {100, 40, 5}, {100, 100, -5}, {0, 100, 7}, {-50, 100, 70}}},
        {Axis3::Z, {0, 3}, {{0, 0, 0}, {100, 0, 5}, {100, 100, 65}, {0, 100, 7}, {-50, -60, 70}}},
    };
    for (const auto& c : cases) {
        // A fresh state per case gives ExpectOneStep the empty history it needs.
        st = EditorState{};
        PlaceOrigin(300, 200);
        Shape();
        st.SelCount = 0;
        for (int p : c.sel) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
        const TSlika before = st.Pic;
        ASSERT_TRUE(CanTransform(st));
        ASSERT_TRUE(Mirror(st, env.surface, env.prompter, c.axis));
        EXPECT_EQ(PointsOf(st.Pic), c.after);
        EXPECT_EQ((P3{st.Pic.X[0], st.Pic.Y[0], st.Pic.Z[0]}), (P3{10, 20, 30}));
        ExpectOneStep("zrcaljenje", before);
    }
}

TEST_F(EditCommandTest, MirrorOutOfRangeIsRefused)
{
    AddPoint(-32768, 5, 0);
    // Mirrored about x = 1, -32768 would become 2 + 32768 = 32770, past 32767. The Y mirror
    // further down succeeds because the extreme x is not touched by it.
    st.Pic.X[0] = 1;
    Settle();
    const PictureState before = PictureState::Of(st, env);
    env.dialogs.ExpectInformation(OutOfRangeText);
    EXPECT_FALSE(Mirror(st, env.surface, env.prompter, Axis3::X));
    ExpectUnchanged(before, 0);
    EXPECT_TRUE(Mirror(st, env.surface, env.prompter, Axis3::Y));
    EXPECT_EQ(PointsOf(st.Pic), (std::vector<P3>{{-32768, -5, 0}}));
}

TEST_F(EditCommandTest, ScaleRoundsEachCoordinateByTheOneRule)
{
    // Offsets from point 0 (10, 20, 30) of -3, 3, 5, -5 and 1 scaled by one
    // half: the halves go to the even neighbour.
    st.Pic.X[0] = 10, st.Pic.Y[0] = 20, st.Pic.Z[0] = 30;
    AddPoint(7, 23, 35);
    AddPoint(15, 15, 31);
    Settle();
    const TSlika before = st.Pic;
    ASSERT_TRUE(Scale(st, env.surface, env.prompter, 0.5));
    // For the first point, -1.5 goes to -2, 1.5 to 2 and 2.5 to 2, giving 8, 22 and 32. Rounding
    // halves away from zero would give 33 for the last.
    EXPECT_EQ(PointsOf(st.Pic), (std::vector<P3>{{8, 22, 32}, {12, 18, 30}}));
    ExpectOneStep("sprememba velikosti", before);
    // The undo inside ExpectOneStep has restored the original points, so the offsets are again -3,
    // 3, 5: times -2 they give 6, -6, -10 and thus (16, 14, 20). A negative factor turns the
    // figure over through point 0.
    ASSERT_TRUE(Scale(st, env.surface, env.prompter, -2));
    EXPECT_EQ(PointsOf(st.Pic), (std::vector<P3>{{16, 14, 20}, {0, 30, 28}}));
    Select({2});
    // This one builds on the previous result: point 2 at (0, 30, 28) has offsets -10, 10, -2,
    // which become -30, 30, -6.
    ASSERT_TRUE(Scale(st, env.surface, env.prompter, 3));
    EXPECT_EQ(PointsOf(st.Pic), (std::vector<P3>{{16, 14, 20}, {-20, 50, 24}})) << "the selection alone";
}

TEST_F(EditCommandTest, ScaleOutOfRangeOrByOneChangesNothing)
{
    AddPoint(20000, 0, 0);
    Settle();
    const PictureState before = PictureState::Of(st, env);
    env.dialogs.ExpectInformation(OutOfRangeText);
    EXPECT_FALSE(Scale(st, env.surface, env.prompter, 2));
    EXPECT_TRUE(env.dialogs.Done());
    ExpectUnchanged(before, 0);
    // A factor of 1 would move nothing, so it returns false with no message and leaves no empty
    // step in the history.
    EXPECT_FALSE(Scale(st, env.surface, env.prompter, 1));
    ExpectUnchanged(before, 0);
}

TEST_F(EditCommandTest, FactorIsADecimalOtherThanZero)
{
    const struct {
        const char* text;
        double factor;
    } good[] = {{"0.5", 0.5}, {"2", 2}, {" 0,25 ", 0.25}, {"-1", -1}, {"+1.5", 1.5}, {".5", 0.5}};
    for (const auto& g : good) EXPECT_EQ(FactorFromText(env.prompter, g.text), g.factor) << g.text;
    // Exponents, inf and nan are refused although the C library's own number parsing takes them.
    // Zero is refused in any spelling, as it would collapse the points onto point 0.
    for (const char* bad : {"", "0", "0.0", "1e3", "1.2.3", "x", "- 1", "inf", "nan", "1,5,"}) {
        env.dialogs.ExpectInformation(FactorInvalidText);
        EXPECT_FALSE(FactorFromText(env.prompter, bad)) << bad;
        EXPECT_TRUE(env.dialogs.Done()) << bad;
    }
}

TEST_F(EditCommandTest, NothingActsDuringAGesture)
{
    Shape();
    Select({1, 2});
    // Two points are selected, so the drag alone is what blocks the commands. They are called
    // below without asking the Can functions first, and each must refuse by itself.
    st.Dragging = true;
    const TSlika before = st.Pic;
    EXPECT_FALSE(CanCopy(st) || CanMove(st) || CanTransform(st) || CanSelectAll(st));
    EXPECT_FALSE(MoveSelection(st, env.surface, env.prompter, {1, 0, 0}));
    EXPECT_FALSE(Mirror(st, env.surface, env.prompter, Axis3::X));
    EXPECT_FALSE(Scale(st, env.surface, env.prompter, 2));
    EXPECT_FALSE(Paste(st, env.surface, env.prompter, CopiedPart(st)));
    EXPECT_FALSE(Cut(st, env.surface));
    EXPECT_EQ(Figure(st.Pic), Figure(before));
}

}  // namespace
