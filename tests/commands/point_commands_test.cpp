// SPDX-License-Identifier: GPL-3.0-or-later
// Join, delete lines and delete points on the selection.
#include <string>
#include <vector>

#include "commands/point_commands.h"
#include "edit_fixture.h"

namespace {

// Slot 0 of the line array is skipped, since lines are numbered from 1 to LineCount. Tests write
// ::Lines to reach this function, because inside the fixture the member Lines, which adds lines,
// hides it.
std::vector<TCrta> Lines(const TSlika& pic)
{
    return std::vector<TCrta>(pic.Lines.begin() + 1, pic.Lines.begin() + 1 + pic.LineCount);
}

// Slot 0 holds the orientation point and is left out. Points gives point i the x value 10 i, so
// the result tells which of the original points survived and in what order.
std::vector<int> Xs(const TSlika& pic)
{
    return std::vector<int>(pic.X.begin() + 1, pic.X.begin() + 1 + pic.PointCount);
}

class CommandTest : public EditTest {
protected:
    // Point i at x = 10 i, on a diagonal so every line shows.
    void Points(int n)
    {
        PlaceOrigin(0, 0);
        // The y value is (5 i i) mod 97 plus 20, so points 1 to 5 get 25, 40, 65, 100 and 48.
        for (int i = 1; i <= n; ++i) AddPoint(10 * i, 5 * i * i % 97 + 20);
    }
    void Lines(std::initializer_list<TCrta> lines)
    {
        for (const TCrta& l : lines) AddLine(l.A, l.B);
    }
    // A commit leaves the three pictures equal and the screen fully redrawn.
    void ExpectCommitted()
    {
        EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
        EXPECT_EQ(Figure(st.PicShown), Figure(st.Pic));
        EXPECT_EQ(Snap(), Reference());
    }
    // A mark on the screen shows whether anything redrew.
    void Mark() { env.surface.main.Rectangle(600, 300, 604, 304); }
    // Reads the top left corner of the rectangle from Mark, so Mark has to run before the command
    // being checked.
    bool Marked() const { return env.surface.main.Pixel(600, 300) == clBlack; }
};

TEST_F(CommandTest, JoinChainsPointsInSelectionOrder)
{
    Points(9);
    Settle();
    Select({5, 2, 9});
    JoinSelected(st, env.surface, env.prompter);
    // Three points give two lines, each from one selected point to the next. The order 5, 2, 9 is
    // kept, not sorted by number.
    EXPECT_EQ(::Lines(st.Pic), (std::vector<TCrta>{{5, 2}, {2, 9}}));
    EXPECT_EQ(st.SelCount, 3);
    ExpectCommitted();
}

TEST_F(CommandTest, JoinWithFewerThanTwoUsablePointsDoesNothing)
{
    Points(3);
    Settle();
    const TSlika before = st.Pic;
    // The last two selections hold two entries but only one that names a point of this picture, so
    // counting SelCount alone would not be enough.
    for (auto sel : {std::vector<int>{2}, std::vector<int>{}, std::vector<int>{2, 900}, std::vector<int>{-1, 3}}) {
        st.SelCount = 0;
        for (int p : sel) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
        Mark();
        JoinSelected(st, env.surface, env.prompter);
        EXPECT_EQ(st.Pic, before);
        EXPECT_TRUE(Marked());  // no redraw
    }
}

TEST_F(CommandTest, JoinRefusedWhenTheLinesWouldNotFit)
{
    struct Case {
        int lines;
        bool fits;
    };
    // Joining three points needs two lines and the picture holds 1600. From 1598 they just fit;
    // from 1599 only one would, and then neither is added.
    for (Case c : {Case{1598, true}, Case{1599, false}, Case{1600, false}}) {
        st.Pic = TSlika{};
        Points(3);
        // Zero-length lines are enough to fill the line count.
        for (int i = 0; i < c.lines; ++i) AddLine(1, 1);
        Settle();
        Select({1, 2, 3});
        if (!c.fits) env.dialogs.ExpectInformation(PictureFullText);
        const TSlika before = st.Pic;
        JoinSelected(st, env.surface, env.prompter);
        EXPECT_TRUE(env.dialogs.Done());
        if (c.fits) {
            EXPECT_EQ(st.Pic.LineCount, 1600);
            EXPECT_EQ(st.Pic.Lines[1600], (TCrta{2, 3}));
        } else {
            EXPECT_EQ(st.Pic, before);
        }
    }
}

TEST_F(CommandTest, DeleteLinesBetweenSelectedPoints)
{
    struct Case {
        const char* name;
        std::vector<TCrta> lines;
        std::vector<int> sel;
        std::vector<TCrta> left;
    };
    // A line goes only when both its ends are selected, whatever its direction or the selection
    // order. The exception is a line from a point to itself, such as 2-2, which stays even with
    // point 2 selected.
    const Case cases[] = {
        {"one of a triangle", {{1, 2}, {2, 3}, {1, 3}}, {1, 2}, {{2, 3}, {1, 3}}},
        {"both directions", {{1, 2}, {3, 4}, {2, 1}}, {1, 2}, {{3, 4}}},
        {"one end selected stays", {{1, 4}, {4, 2}}, {1, 2}, {{1, 4}, {4, 2}}},
        {"zero length stays", {{2, 2}, {1, 2}}, {1, 2}, {{2, 2}}},
        {"three selected", {{1, 2}, {2, 3}, {3, 4}, {3, 1}}, {3, 1, 2}, {{3, 4}}},
    };
    for (const Case& c : cases) {
        st.Pic = TSlika{};
        Points(4);
        for (const TCrta& l : c.lines) AddLine(l.A, l.B);
        Settle();
        st.SelCount = 0;
        for (int p : c.sel) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
        DeleteSelectedLines(st, env.surface);
        EXPECT_EQ(::Lines(st.Pic), c.left) << c.name;
        // Deleting lines removes no points, so their numbers and the selection stay valid.
        EXPECT_EQ(st.SelCount, static_cast<int>(c.sel.size())) << c.name;
        ExpectCommitted();
    }
}

TEST_F(CommandTest, DeleteLinesWithOneSelectedDoesNothing)
{
    Points(2);
    Lines({{1, 2}});
    Settle();
    Select({1});
    Mark();
    DeleteSelectedLines(st, env.surface);
    EXPECT_EQ(st.Pic.LineCount, 1);
    EXPECT_TRUE(Marked());
}

TEST_F(CommandTest, DeleteOnePointRenumbersTheRest)
{
    Points(5);
    Lines({{1, 3}, {3, 5}, {4, 5}});
    Settle();
    Select({3});
    DeleteSelectedPoints(st, env.surface);
    EXPECT_EQ(Xs(st.Pic), (std::vector<int>{10, 20, 40, 50}));
    EXPECT_EQ(::Lines(st.Pic), (std::vector<TCrta>{{3, 4}}));
    // The selection must be emptied, because after renumbering its old numbers could name other
    // points.
    EXPECT_EQ(st.SelCount, 0);
    EXPECT_EQ(st.SelLineCount, 0);
    ExpectCommitted();
}

TEST_F(CommandTest, DeleteSeveralPointsInOneGo)
{
    Points(5);
    Lines({{1, 3}, {3, 5}, {1, 2}, {5, 1}});
    Settle();
    Select({2, 4});
    DeleteSelectedPoints(st, env.surface);
    EXPECT_EQ(Xs(st.Pic), (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(::Lines(st.Pic), (std::vector<TCrta>{{1, 2}, {2, 3}, {3, 1}}));
    ExpectCommitted();
}

TEST_F(CommandTest, SelectedOrientationPointStaysButLosesItsLines)
{
    env.surface.orientCentred = false;
    Points(4);
    // A value no other point has, to show that slot 0 is neither removed nor overwritten.
    st.Pic.X[0] = 7;
    Lines({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {1, 3}});
    Settle();
    Select({0, 2});
    DeleteSelectedPoints(st, env.surface);
    EXPECT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ(st.Pic.X[0], 7);
    EXPECT_EQ(Xs(st.Pic), (std::vector<int>{10, 30, 40}));
    EXPECT_EQ(::Lines(st.Pic), (std::vector<TCrta>{{2, 3}, {1, 2}}));
    ExpectCommitted();
}

TEST_F(CommandTest, DeletePointsSkipsEntriesOutsideThePicture)
{
    Points(3);
    Lines({{1, 2}, {2, 3}, {900, 1}});
    Settle();
    st.SelCount = 4;
    st.Sel[1] = 2;
    st.Sel[2] = 900;
    st.Sel[3] = -3;
    st.Sel[4] = 2;  // twice
    DeleteSelectedPoints(st, env.surface);
    // Point 2 is listed twice but removed once. A second removal would also take the old point 3,
    // which has moved into its place.
    EXPECT_EQ(Xs(st.Pic), (std::vector<int>{10, 30}));
    EXPECT_EQ(st.Pic.LineCount, 0);  // (900, 1) touched point 900 of the list
    ExpectCommitted();
}

// An edit the user would lose must make the close, open and new-picture
// guard ask; a command that changes nothing leaves the mark as it was.
TEST_F(CommandTest, CommandsThatChangeThePictureMarkItUnsaved)
{
    struct Case {
        const char* name;
        void (*command)(EditorState&, FakeWindow&);
        std::vector<int> sel;
        bool changes;
    };
    // These lambdas capture nothing, so they convert to the plain function pointer in Case; the
    // state and window come in as arguments.
    auto join = [](EditorState& s, FakeWindow& w) { JoinSelected(s, w.surface, w.prompter); };
    auto deleteLines = [](EditorState& s, FakeWindow& w) { DeleteSelectedLines(s, w.surface); };
    auto deletePoints = [](EditorState& s, FakeWindow& w) { DeleteSelectedPoints(s, w.surface); };
    const Case cases[] = {
        {"join", join, {1, 3}, true},
        {"join one point", join, {2}, false},
        {"delete a line", deleteLines, {1, 2}, true},
        {"delete no line", deleteLines, {1, 3}, false},
        {"delete a point", deletePoints, {3}, true},
        {"delete nothing selected", deletePoints, {}, false},
        {"delete only the orientation point's lines", deletePoints, {0}, true},
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps the Modified mark of one command from carrying over to
        // the next.
        st = EditorState{};
        Points(3);
        Lines({{1, 2}, {2, 3}, {0, 2}});
        Settle();
        st.SelCount = 0;
        for (int p : c.sel) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
        const TSlika before = st.Pic;
        c.command(st, env);
        EXPECT_EQ(st.Modified, c.changes) << c.name;
        // Compares the picture itself as well, so the mark has to agree with a real difference in
        // both directions.
        EXPECT_EQ(Figure(st.Pic) != Figure(before), c.changes) << c.name;
    }
}

TEST_F(CommandTest, DeleteEverything)
{
    Points(3);
    Lines({{1, 2}, {2, 3}});
    Settle();
    Select({1, 2, 3});
    DeleteSelectedPoints(st, env.surface);
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_EQ(st.Pic.LineCount, 0);
    // With no points or lines left, the redraw must leave no dark pixel behind.
    EXPECT_EQ(Dark(env.surface.main), 0);
    ExpectCommitted();
}

}  // namespace
