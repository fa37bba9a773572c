// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/extrude.h"

#include <optional>

#include "core/raster/canvas.h"
#include "picture_builders.h"

namespace {

// Checks that extrusion appends one shifted copy of each source point, chains the copies in source
// order and links each copy to its source, so m sources add m points and 2m - 1 lines. The tests
// build a picture in st.Pic, commit it so that the picture records are equal when the effect
// starts, then pass depth text through ExtrudeTyped, which builds only if the text yields a
// number. Refused depths and refused sizes are compared with a state taken just before the call.
class ExtrudeTest : public EffectTest {
protected:
    // One square from the square tool: points 1..5, point 5 on point 1.
    void Square()
    {
        for (auto [x, y] : {std::pair{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}) AddPoint(st.Pic, x, y);
        for (int p = 1; p <= 4; ++p) AddLine(st.Pic, p, p + 1);
        Commit();
    }
};

TEST_F(ExtrudeTest, SquareBecomesBox)
{
    Square();
    ExtrudeTyped(st, env, "100");

    EXPECT_EQ(st.Pic.PointCount, 10);
    for (int k = 1; k <= 5; ++k) {
        const P3 src = PointOf(st.Pic, k);
        EXPECT_EQ(PointOf(st.Pic, 5 + k), (P3{src.x, src.y, src.z + 100})) << "copy of point " << k;
    }
    // The old four lines stay in front, followed by m - 1 = 4 lines along the copies and m = 5
    // links, 13 in all. Point 5 lies on point 1 but counts as a source of its own, so it gets copy
    // 10 and a link too.
    EXPECT_EQ(
        LinesOf(st.Pic),
        L({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}}));
    // These are the counts from before the effect; RemoveEffect cuts the picture back to them.
    EXPECT_EQ(st.Pic.SavedPointCount, 5);
    EXPECT_EQ(st.Pic.SavedLineCount, 4);
    ExpectFinished();
    // Centred in depth too, with the orientation point moved there.
    EXPECT_EQ(st.CenterZ, 50);
    EXPECT_EQ(PointOf(st.Pic, 0), (P3{20, 20, 50}));
    // Redrawn: the back square's first corner is on the canvas.
    EXPECT_EQ(env.surface.main.Pixel(st.Pic.ScreenX[6], st.Pic.ScreenY[6]), clBlack);
}

TEST_F(ExtrudeTest, EmptyPictureOnlyRecordsCounts)
{
    // Stale counts are planted so that the zeros below prove the effect recorded the empty
    // picture.
    st.Pic.SavedPointCount = 7;
    st.Pic.SavedLineCount = 9;
    Commit();
    ExtrudeTyped(st, env, "100");
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_EQ(st.Pic.LineCount, 0);
    EXPECT_EQ(st.Pic.SavedPointCount, 0);
    EXPECT_EQ(st.Pic.SavedLineCount, 0);
    ExpectFinished();
}

// With m = 1 there is nothing to chain, so 2m - 1 leaves just the link.
TEST_F(ExtrudeTest, OnePointGetsOneLink)
{
    AddPoint(st.Pic, 3, 4, 5);
    Commit();
    ExtrudeTyped(st, env, "10");
    EXPECT_EQ(st.Pic.PointCount, 2);
    EXPECT_EQ(PointOf(st.Pic, 2), (P3{3, 4, 15}));
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}}));
}

struct DepthCase {
    const char* text;
    int z;
    int expected;
};

class ExtrudeDepth : public ExtrudeTest, public ::testing::WithParamInterface<DepthCase> {};

// The depth keeps its low 16 bits as a signed number, so 70000 - 65536 = 4464. The sum wraps in
// the same way: 32000 + 1000 = 33000 is stored as 33000 - 65536 = -32536.
TEST_P(ExtrudeDepth, CopyLiesAtZPlusLow16BitsOfDepth)
{
    AddPoint(st.Pic, 1, 2, GetParam().z);
    Commit();
    ExtrudeTyped(st, env, GetParam().text);
    ASSERT_EQ(st.Pic.PointCount, 2);
    EXPECT_EQ(PointOf(st.Pic, 2), (P3{1, 2, GetParam().expected}));
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}}));  // a zero-length link is still a link
}

INSTANTIATE_TEST_SUITE_P(Depths, ExtrudeDepth,
                         ::testing::Values(DepthCase{"0", 5, 5}, DepthCase{"-50", 5, -45}, DepthCase{"70000", 0, 4464},
                                           DepthCase{" +20", 0, 20}, DepthCase{"-70000", 0, -4464},
                                           DepthCase{"1000", 32000, -32536}));  // 16-bit sum

// 70000 fits a signed 32-bit number and just loses its upper bits, while 2147483648 is one above
// that range and is refused. A leading space is accepted; a fraction is not rounded.
TEST(DepthFromText, WholeNumbersKeepTheirLow16BitsAndAnythingElseIsRefused)
{
    FakeWindow env;
    const struct {
        const char* text;
        std::optional<int16_t> depth;
    } cases[] = {{"15", 15},
                 {"1", 1},
                 {" -7", -7},
                 {"70000", 4464},
                 {"abc", std::nullopt},
                 {"", std::nullopt},
                 {"1.5", std::nullopt},
                 {"2147483648", std::nullopt}};
    for (const auto& c : cases) {
        if (!c.depth) env.dialogs.ExpectInformation(DepthInvalidText);
        EXPECT_EQ(DepthFromText(env.prompter, c.text), c.depth) << c.text;
        EXPECT_TRUE(env.dialogs.Done()) << c.text;
    }
}

TEST_F(ExtrudeTest, SelectionIsCopiedInSelectionOrder)
{
    for (int i = 1; i <= 4; ++i) AddPoint(st.Pic, 10 * i, i, 0);
    AddLine(st.Pic, 1, 2);
    Commit();
    // Slots count from 1, and their order decides the numbering: sources 3, 1, 4 become copies 5,
    // 6, 7. The copies are chained 5-6-7 even though no lines join the sources that way.
    st.SelCount = 3;
    st.Sel[1] = 3;
    st.Sel[2] = 1;
    st.Sel[3] = 4;
    ExtrudeTyped(st, env, "-20");

    EXPECT_EQ(st.Pic.PointCount, 7);
    EXPECT_EQ(PointOf(st.Pic, 5), (P3{30, 3, -20}));
    EXPECT_EQ(PointOf(st.Pic, 6), (P3{10, 1, -20}));
    EXPECT_EQ(PointOf(st.Pic, 7), (P3{40, 4, -20}));
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {5, 6}, {6, 7}, {3, 5}, {1, 6}, {4, 7}}));
    EXPECT_EQ(st.SelCount, 3);  // the selection stays
    EXPECT_EQ(st.Sel[1], 3);
}

TEST_F(ExtrudeTest, BadDepthTextChangesNothing)
{
    Square();
    // Counts that differ from the square's real 5 points and 4 lines, so that a refusal which
    // still recorded them would be noticed.
    st.Pic.SavedPointCount = 2;
    st.Pic.SavedLineCount = 1;
    Commit();
    for (const char* text : {"abc", "", "1.5", "10x", "2147483648", "-"}) {
        SCOPED_TRACE(text);
        const PictureState before = Take();
        env.dialogs.ExpectInformation(DepthInvalidText);
        ExtrudeTyped(st, env, text);
        ExpectUnchanged(before);
        EXPECT_TRUE(env.dialogs.Done());
    }
}

struct CapacityCase {
    int points;    // in the picture
    int selected;  // 0: the whole figure
    int lines;     // in the picture
    bool fits;
};

class ExtrudeCapacity : public ExtrudeTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(ExtrudeCapacity, RefusedWhenCopiesOrLinksWouldNotFit)
{
    const CapacityCase c = GetParam();
    for (int i = 0; i < c.points; ++i) AddPoint(st.Pic, i % 100, i / 100);
    FillLines(st.Pic, c.lines);
    st.SelCount = static_cast<int16_t>(c.selected);
    for (int i = 1; i <= c.selected; ++i) st.Sel[i] = static_cast<int16_t>(i);
    Commit();
    const PictureState before = Take();
    // Number of source points: an empty selection means the whole figure.
    const int m = c.selected > 0 ? c.selected : c.points;

    if (!c.fits) env.dialogs.ExpectInformation(PictureFullText);
    ExtrudeTyped(st, env, "5");
    if (c.fits) {
        EXPECT_EQ(st.Pic.PointCount, c.points + m);
        EXPECT_EQ(st.Pic.LineCount, c.lines + 2 * m - 1);
        EXPECT_EQ(st.Pic.SavedLineCount, c.lines);
    } else {
        ExpectUnchanged(before);
    }
    EXPECT_TRUE(env.dialogs.Done());
}

// Extruding all 400 points adds 400 points and 799 lines, so 801 lines end at exactly 1600.
// Selecting 200 of 600 adds 399 lines, so 1201 also end at 1600 while the points reach 800. The
// rows with no lines fail on points alone.
INSTANTIATE_TEST_SUITE_P(Edges, ExtrudeCapacity,
                         ::testing::Values(CapacityCase{400, 0, 801, true},   // 800 points, 1600 lines
                                           CapacityCase{400, 0, 802, false},  // one line too many
                                           CapacityCase{401, 0, 0, false},    // one point too many
                                           CapacityCase{600, 200, 1201, true}, CapacityCase{600, 200, 1202, false},
                                           CapacityCase{600, 201, 0, false}, CapacityCase{800, 0, 1600, false}));

}  // namespace
