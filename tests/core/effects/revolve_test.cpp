// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/revolve.h"

#include <optional>

#include "picture_builders.h"

namespace {

// Checks revolution about an axis parallel to x at height AxisY: step j turns the profile by j /
// steps of a full circle, keeping x. A whole figure has its lines replaced by meridians and
// optional rings, while a selection keeps the picture and appends copies, its own points serving
// as the first step. Tests go through RevolveTyped, where the parse step may shorten the count and
// write it back into the text before the effect runs. The later tests call the effect and the
// parse step separately, since both enforce the same limits.
class RevolveTest : public EffectTest {
protected:
    // Replaces the selection, filling slots from 1 in the order given; that order sets the order
    // of the copies.
    void Select(std::initializer_list<int> points)
    {
        st.SelCount = 0;
        for (int p : points) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
    }

    // A member and not a literal, because the parse step takes it by reference and writes a
    // reduced count back into it.
    std::string text;
};

TEST_F(RevolveTest, FigureOfThreePointsInFourSteps)
{
    AddPoint(st.Pic, 0, 10);
    AddPoint(st.Pic, 5, 20);
    AddPoint(st.Pic, 10, 30);
    AddLine(st.Pic, 1, 2);
    AddLine(st.Pic, 2, 3);
    AddLine(st.Pic, 3, 1);  // dropped: the meridians replace the figure's lines
    Commit();
    text = "4";
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);

    EXPECT_EQ(text, "4");
    ASSERT_EQ(st.Pic.PointCount, 12);
    // A quarter turn takes a height above or below the axis into depth with its sign changed: y =
    // 10, z = 0 becomes y = 0, z = -10. Copy j of point k has number 3j + k.
    const P3 expected[] = {{0, 10, 0},  {5, 20, 0},  {10, 30, 0},   // profile
                           {0, 0, -10}, {5, 0, -20}, {10, 0, -30},  // 90 degrees
                           {0, -10, 0}, {5, -20, 0}, {10, -30, 0},  // 180
                           {0, 0, 10},  {5, 0, 20},  {10, 0, 30}};  // 270
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(PointOf(st.Pic, p), expected[p - 1]) << "point " << p;
    // Meridians come first, (3 - 1) * 4 = 8 of them, then the rings: 9 lines from each copy to the
    // next and 3 that close the circle from the first copy to the last, 20 in all.
    EXPECT_EQ(LinesOf(st.Pic),
              L({{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8},  {8, 9},  {10, 11}, {11, 12}, {1, 4},  {2, 5},
                 {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 12},  {1, 10},  {2, 11}, {3, 12}}));
    EXPECT_EQ(st.Pic.SavedPointCount, 3);
    EXPECT_EQ(st.Pic.SavedLineCount, 3);
    ExpectFinished();
}

TEST_F(RevolveTest, FigureWithoutParallelsHasOnlyMeridians)
{
    AddChain(st.Pic, 3, 10);
    Commit();
    text = "3";
    RevolveTyped(st, env, RevolveProfile::Figure, text, false);
    EXPECT_EQ(st.Pic.PointCount, 9);
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}}));
}

// With two steps the line to the next copy and the line closing the ring join the same two points.
// Both are kept, so the ring count stays n * steps without a special case.
TEST_F(RevolveTest, TwoStepsDoubleTheRingLinesOfBothBuilders)
{
    AddPoint(st.Pic, 0, 10);
    AddPoint(st.Pic, 5, 20);
    Commit();
    text = "2";
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    EXPECT_EQ(PointOf(st.Pic, 3), (P3{0, -10, 0}));
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {3, 4}, {1, 3}, {2, 4}, {1, 3}, {2, 4}}));

    st = EditorState{};
    AddChain(st.Pic, 3, 10);
    Commit();
    Select({1, 3});
    RevolveTyped(st, env, RevolveProfile::Selection, text, true);
    EXPECT_EQ(st.Pic.PointCount, 5);
    // The selection builder groups ring lines by selected point and writes the closing line from
    // copy to source, hence 1-4, 4-1 and then 3-5, 5-3. No meridian is added between the sources 1
    // and 3, only between their copies 4 and 5.
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}, {4, 5}, {1, 4}, {4, 1}, {3, 5}, {5, 3}}));
}

// One point has no meridians, so four steps add three copies and four ring lines. The two lines
// touching the source, 2-3 and 5-2, come before those between copies.
TEST_F(RevolveTest, OneSelectedPointMakesAClosedRing)
{
    AddPoint(st.Pic, 0, 0);
    AddPoint(st.Pic, 7, 10);
    AddLine(st.Pic, 1, 2);
    Commit();
    Select({2});
    text = "4";
    RevolveTyped(st, env, RevolveProfile::Selection, text, true);

    EXPECT_EQ(st.Pic.PointCount, 5);
    EXPECT_EQ(PointOf(st.Pic, 3), (P3{7, 0, -10}));
    EXPECT_EQ(PointOf(st.Pic, 4), (P3{7, -10, 0}));
    EXPECT_EQ(PointOf(st.Pic, 5), (P3{7, 0, 10}));
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}, {5, 2}, {3, 4}, {4, 5}}));
    EXPECT_EQ(st.Pic.SavedPointCount, 2);
    EXPECT_EQ(st.Pic.SavedLineCount, 1);
    ExpectFinished();
}

TEST_F(RevolveTest, SelectionCopiesFollowSelectionOrderWithMeridians)
{
    for (int i = 1; i <= 4; ++i) AddPoint(st.Pic, i, 10 * i);
    Commit();
    Select({4, 2, 3});
    text = "4";
    RevolveTyped(st, env, RevolveProfile::Selection, text, false);
    // The selected points are the first step themselves, so four steps add only three copies of
    // each. Copy c of slot i is point 4 + 3(c - 1) + i, which makes copy 2 of slot 3 point 10.
    ASSERT_EQ(st.Pic.PointCount, 4 + 3 * 3);
    EXPECT_EQ(PointOf(st.Pic, 5), (P3{4, 0, -40}));   // copy 1 of point 4
    EXPECT_EQ(PointOf(st.Pic, 6), (P3{2, 0, -20}));   // copy 1 of point 2
    EXPECT_EQ(PointOf(st.Pic, 10), (P3{3, -30, 0}));  // copy 2 of point 3
    EXPECT_EQ(LinesOf(st.Pic), L({{5, 6}, {6, 7}, {8, 9}, {9, 10}, {11, 12}, {12, 13}}));
}

TEST_F(RevolveTest, ProfileOffTheAxisPlaneTurnsWithItsDepth)
{
    st.AxisY = 5;
    AddPoint(st.Pic, 7, 5, 10);  // at the axis height, 10 in front of it
    AddPoint(st.Pic, 1, 25, 0);  // 20 below the axis
    Commit();
    text = "4";
    RevolveTyped(st, env, RevolveProfile::Figure, text, false);
    // Depth turns into height as well: point 1 is 0 from the axis in height and 10 in depth, so a
    // quarter turn puts it at y = 5 + 10 = 15, z = 0. Both offsets are taken relative to AxisY,
    // not to zero.
    const P3 expected[] = {{7, 5, 10},  {1, 25, 0},  {7, 15, 0}, {1, 5, -20},
                           {7, 5, -10}, {1, -15, 0}, {7, -5, 0}, {1, 5, 20}};
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(PointOf(st.Pic, p), expected[p - 1]) << "point " << p;
}

TEST_F(RevolveTest, PointOnTheAxisStaysInEveryCopy)
{
    st.AxisY = -37;
    AddPoint(st.Pic, 3, -37, 0);
    AddPoint(st.Pic, 9, 12, 4);
    Commit();
    // Seven steps give angles that are not quarter turns, so a point on the axis must stay put
    // even when sines and cosines are not whole numbers.
    text = "7";
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    ASSERT_EQ(st.Pic.PointCount, 14);
    for (int j = 0; j < 7; ++j) EXPECT_EQ(PointOf(st.Pic, 2 * j + 1), (P3{3, -37, 0})) << "copy " << j;
}

struct ClampCase {
    const char* text;
    int steps;          // used
    const char* shown;  // the step text afterwards
};

class RevolveClamp : public RevolveTest, public ::testing::WithParamInterface<ClampCase> {};

// Three points: at most 800 / 3 = 266 copies of the whole figure.
TEST_P(RevolveClamp, FigureStepsAreLimitedToTheRecord)
{
    AddChain(st.Pic, 3, 10);
    Commit();
    text = GetParam().text;
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    EXPECT_EQ(text, GetParam().shown);
    EXPECT_EQ(st.Pic.PointCount, 3 * GetParam().steps);
    // Three points give 2 meridian lines and 3 ring lines per step.
    EXPECT_EQ(st.Pic.LineCount, 5 * GetParam().steps);
}

// The count is read as 16 unsigned bits before the limit applies: -1 becomes 65535 and is cut to
// 266, while 65541 becomes 5. The text is rewritten only when the limit cuts the count, so
// "-65534" stays as typed although 2 steps are used.
INSTANTIATE_TEST_SUITE_P(Texts, RevolveClamp,
                         ::testing::Values(ClampCase{"500", 266, "266"}, ClampCase{"266", 266, "266"},
                                           ClampCase{"265", 265, "265"}, ClampCase{"-1", 266, "266"},
                                           ClampCase{"-65534", 2, "-65534"},  // low 16 bits: 2
                                           ClampCase{"65541", 5, "65541"}));

TEST_F(RevolveTest, SelectionStepsStayOneCopyBelowTheRecord)
{
    AddChain(st.Pic, 10, 10);
    Commit();
    Select({2, 4, 6});
    text = "1000";
    RevolveTyped(st, env, RevolveProfile::Selection, text, true);
    EXPECT_EQ(text, "263");  // (800 - 10) / 3
    // 263 steps mean 262 copies, since the selected points are the first step: 10 + 786 = 796
    // points. The lines are the 9 old ones, 2 meridian lines per copy and 3 ring lines per step,
    // 1322 in all.
    EXPECT_EQ(st.Pic.PointCount, 10 + 3 * 262);
    EXPECT_EQ(st.Pic.LineCount, 9 + 2 * 262 + 3 * 263);
}

TEST_F(RevolveTest, FullFigureClampAlwaysLeavesRoomForTheLines)
{
    // Above 400 points the limit 800 / n falls to 1 and nothing can be built. Below that, n * s is
    // at most 800, so (2n - 1) * s stays under 1600 and the point limit alone also protects the
    // lines.
    for (int n = 1; n <= 400; ++n) {
        st = EditorState{};
        AddChain(st.Pic, n, 10);
        Commit();
        text = "65535";
        RevolveTyped(st, env, RevolveProfile::Figure, text, true);
        const int s = MaxPoints / n;
        ASSERT_EQ(st.Pic.PointCount, n * s) << n;
        ASSERT_EQ(st.Pic.LineCount, (2 * n - 1) * s) << n;
        ASSERT_LE(st.Pic.LineCount, MaxLines) << n;
    }
}

class RevolveRefused : public RevolveTest, public ::testing::WithParamInterface<const char*> {};

// 65536 and 65537 keep low 16 bits of 0 and 1, so they are refused like those counts. The figure
// and the selection run on the same picture, which works because a refusal leaves it as it was.
TEST_P(RevolveRefused, StepCountBelowTwoOrNotANumberChangesNothing)
{
    AddChain(st.Pic, 3, 10);
    // Differs from the real count of 3, so that recording the counts before refusing would be
    // noticed.
    st.Pic.SavedPointCount = 1;
    Commit();
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "selection" : "figure");
        if (selection) Select({1, 2});
        const PictureState before = Take();
        text = GetParam();
        env.dialogs.ExpectInformation(StepsInvalidText);
        if (selection)
            RevolveTyped(st, env, RevolveProfile::Selection, text, true);
        else
            RevolveTyped(st, env, RevolveProfile::Figure, text, true);
        ExpectUnchanged(before);
        EXPECT_EQ(text, GetParam());
        EXPECT_TRUE(env.dialogs.Done());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RevolveRefused,
                         ::testing::Values("0", "1", "", "abc", "65536", "65537", "3.5", "99999999999"));

// The limit is applied before the check for at least two steps, so a valid 5 becomes 1 and is then
// refused. The text has already been rewritten by then, unlike the picture.
TEST_F(RevolveTest, PictureTooFullForTwoCopiesIsRefused)
{
    AddChain(st.Pic, 401, 10);  // 800 / 401 = 1
    Commit();
    PictureState before = Take();
    text = "5";
    env.dialogs.ExpectInformation(StepsInvalidText);
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    ExpectUnchanged(before);
    EXPECT_EQ(text, "1");  // the clamp is shown

    st = EditorState{};
    AddChain(st.Pic, 799, 10);  // (800 - 799) / 1 = 1
    Commit();
    Select({5});
    before = Take();
    text = "5";
    env.dialogs.ExpectInformation(StepsInvalidText);
    RevolveTyped(st, env, RevolveProfile::Selection, text, false);
    ExpectUnchanged(before);
}

TEST_F(RevolveTest, EmptyPictureIsRefused)
{
    Commit();
    const PictureState before = Take();
    // A count that would be accepted for a small picture, so the refusal comes from the missing
    // points.
    text = "10";
    env.dialogs.ExpectInformation(StepsInvalidText);
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    ExpectUnchanged(before);
}

// Three selected points, four steps, parallels: 2*3 meridians + 12 ring lines.
class RevolveLineCapacity : public RevolveTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// The steps pass the parse step, as (800 - 3) / 3 = 265 is far above 4, so the refusal comes from
// the effect and carries the message for a full picture. The 6 + 12 = 18 new lines fit on top of
// MaxLines - 18 and miss by one at MaxLines - 17.
TEST_P(RevolveLineCapacity, SelectionRefusedWhenItsLinesWouldNotFit)
{
    const auto [lines, fits] = GetParam();
    AddChain(st.Pic, 3, 10);
    FillLines(st.Pic, lines);
    Commit();
    Select({1, 2, 3});
    const PictureState before = Take();
    text = "4";
    if (!fits) env.dialogs.ExpectInformation(PictureFullText);
    RevolveTyped(st, env, RevolveProfile::Selection, text, true);
    if (fits) {
        EXPECT_EQ(st.Pic.LineCount, MaxLines);
        EXPECT_EQ(st.Pic.PointCount, 12);
    } else {
        ExpectUnchanged(before);
    }
    EXPECT_TRUE(env.dialogs.Done());
}

INSTANTIATE_TEST_SUITE_P(Edges, RevolveLineCapacity,
                         ::testing::Values(std::pair{MaxLines - 18, true}, std::pair{MaxLines - 17, false},
                                           std::pair{MaxLines, false}));

// The selection profile with an empty selection falls back to the figure: the result has 2 * 3
// points and no leftover of the old line list.
TEST_F(RevolveTest, NothingSelectedRevolvesTheWholeFigure)
{
    AddChain(st.Pic, 2, 10);
    Commit();
    text = "3";
    RevolveTyped(st, env, RevolveProfile::Selection, text, false);
    EXPECT_EQ(st.Pic.PointCount, 6);
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {3, 4}, {5, 6}}));
}

// The effects take numbers; a number the step list could never give (the
// parse step reduces and refuses before) is refused the same way, so a
// caller that skips the parse step cannot build outside the record.
TEST_F(RevolveTest, NumbersOutsideWhatFitsAreRefusedByTheEffects)
{
    AddChain(st.Pic, 100);
    const TSlika base = st.Pic;
    const struct {
        RevolveProfile profile;
        int sel;
        int steps;
        bool built;
    } cases[] = {
        {RevolveProfile::Figure, 0, 8, true},      {RevolveProfile::Figure, 0, 9, false},
        {RevolveProfile::Figure, 0, 1, false},     {RevolveProfile::Figure, 0, -3, false},
        {RevolveProfile::Selection, 2, 350, true}, {RevolveProfile::Selection, 2, 351, false},
        {RevolveProfile::Selection, 2, 0, false},  {RevolveProfile::Selection, 0, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.profile) << " sel " << c.sel << " steps " << c.steps);
        // An earlier row may have built copies, so each row starts again from the plain chain,
        // with the other records brought level and the selection emptied.
        st.Pic = base;
        CommitPicture(st);
        st.Modified = false;
        Select({});
        if (c.sel == 2) Select({1, 2});
        const PictureState before = Take();
        if (!c.built) env.dialogs.ExpectInformation(StepsInvalidText);
        Revolve(st, env.surface, env.prompter, c.profile, c.steps, false);
        EXPECT_TRUE(env.dialogs.Done());
        if (c.built) {
            // Selected points are their own first step, hence steps - 1 copies; a figure counts
            // all its steps.
            EXPECT_EQ(st.Pic.PointCount, c.sel == 2 ? 100 + 2 * (c.steps - 1) : 100 * c.steps);
        } else {
            ExpectUnchanged(before);
        }
    }
}

// The parse step: which profile, the limit it reduces to (written back),
// and the refusals with the message, exactly as the step list behaves.
TEST_F(RevolveTest, StepTextIsParsedReducedAndRefusedForTheProfile)
{
    // "after" is the text left behind: the limit where it cut the count, otherwise the text as
    // typed, even when refused. With 500 points the limit 800 / 500 = 1 is written back and the
    // count is still refused.
    const struct {
        const char* name;
        int points;
        int sel;
        const char* text;
        std::optional<int> steps;
        const char* after;
    } cases[] = {
        {"figure", 10, 0, "20", 20, "20"},
        {"figure reduced", 10, 0, "100", 80, "80"},
        {"figure 16 bits", 10, 0, "65538", 2, "65538"},
        {"figure negative wraps", 10, 0, "-65534", 2, "-65534"},
        {"figure one step", 10, 0, "1", std::nullopt, "1"},
        {"figure not a number", 10, 0, "x", std::nullopt, "x"},
        {"figure empty picture", 0, 0, "x", std::nullopt, "x"},
        {"figure reduced below two", 500, 0, "5", std::nullopt, "1"},
        {"selection", 10, 3, "300", 263, "263"},
        {"selection blank", 10, 3, "", std::nullopt, ""},
        {"selection nothing selected", 10, 0, "100", 80, "80"},
    };
    for (const auto& c : cases) {
        st = EditorState{};
        AddChain(st.Pic, c.points);
        Commit();
        for (int i = 1; i <= c.sel; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(i);
        // The profile follows from the selection count alone, so the row with nothing selected
        // gets the figure's limit, 800 / 10 = 80, and not one based on a selection.
        const RevolveProfile profile = ProfileOf(st);
        EXPECT_EQ(profile, c.sel > 0 ? RevolveProfile::Selection : RevolveProfile::Figure) << c.name;
        if (!c.steps) env.dialogs.ExpectInformation(StepsInvalidText);
        // A fresh copy for each row, because the parse step may rewrite it.
        std::string typed = c.text;
        EXPECT_EQ(StepsFromText(st, env.prompter, profile, typed), c.steps) << c.name;
        EXPECT_EQ(typed, c.after) << c.name;
        EXPECT_TRUE(env.dialogs.Done()) << c.name;
        EXPECT_EQ(st.Pic.PointCount, c.points) << "parsing builds nothing";
    }
}

}  // namespace
