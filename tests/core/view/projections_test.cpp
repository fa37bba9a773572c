// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/projections.h"

#include <gtest/gtest.h>

#include <array>

#include "canvas_probe.h"
#include "core/edit/mouse.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "stand_ins.h"

namespace {

// Checks where a picture's points and lines land as pixels in the three projection windows naris,
// stranski and tloris. The tests share a fixture: each one sets up the picture, scale and centre
// in st, calls Draw and then reads the canvases in env. The simple tests spell out the expected
// pixels, while the random ones redraw each window by a slow reference rule and compare whole
// images. Tests that draw several times clear the canvases they read in between, or rely on a
// not-xor pen.
void SetPoint(TSlika& pic, int p, int x, int y, int z)
{
    pic.X[p] = static_cast<int16_t>(x);
    pic.Y[p] = static_cast<int16_t>(y);
    pic.Z[p] = static_cast<int16_t>(z);
}

// GoogleTest builds a new object for each test, so changes to st, the canvas sizes and the pens do
// not carry over to the next one.
class ProjectionsTest : public ::testing::Test {
protected:
    void Draw() { DrawProjections(st, env.surface, st.Pic); }

    // A picture of random points and lines (every index valid) with
    // `selected` random points selected and their lines collected.
    void RandomPicture(uint32_t seed, int points, int lines, int selected)
    {
        // A linear congruential step on a wrapping unsigned seed, so each seed gives the same
        // picture on every run. The shift drops the weak low bits and leaves 24, which keeps the
        // int non-negative and therefore every remainder taken from it too.
        auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<int>(seed >> 8); };
        TSlika& pic = st.Pic;
        pic.PointCount = static_cast<int16_t>(points);
        // Fills every slot, not just those up to PointCount, because the lines and the selection
        // below pick indices from 0 to 800 whatever the count is.
        for (int p = 0; p <= MaxPoints; ++p)
            SetPoint(pic, p, next() % 801 - 400, next() % 801 - 400, next() % 801 - 400);
        pic.LineCount = static_cast<int16_t>(lines);
        for (int i = 1; i <= lines; ++i)
            pic.Lines[i] = {static_cast<int16_t>(next() % 801), static_cast<int16_t>(next() % 801)};
        for (int i = 1; i <= selected; ++i) st.Sel[i] = static_cast<int16_t>(next() % 801);
        st.SelCount = static_cast<int16_t>(selected);
        // Has to come last: it works from the lines and the selection set above.
        CollectSelLines(st);
    }

    struct Window {
        Canvas* canvas;
        int h, v;  // picture axes on the window's two axes: 0 x, 1 y, 2 z
    };
    std::array<Window, 3> Windows()
    {
        // Each pair of windows has one axis in common: x runs across both naris and tloris, y down
        // both naris and stranski, and z across stranski but down tloris.
        return {{{&env.surface.naris, 0, 1}, {&env.surface.stranski, 2, 1}, {&env.surface.tloris, 0, 2}}};
    }

    // The window as the rule draws it: every end placed on its own, markers
    // then lines, the whole picture or, while dragging, the selection.
    Canvas Plain(const Window& w, PenMode mode)
    {
        const TSlika& pic = st.Pic;
        const double s = st.OrthoScale;
        // Takes the window's present size, so resized windows compare too. Only the pen's mode is
        // set, so the window's own pen must otherwise be at its defaults for the images to match.
        Canvas ref(w.canvas->Width(), w.canvas->Height());
        ref.pen.mode = mode;
        auto coord = [&](int axis, int p) { return axis == 0 ? pic.X[p] : axis == 1 ? pic.Y[p] : pic.Z[p]; };
        auto centre = [&](int axis) { return axis == 0 ? st.CenterX : axis == 1 ? st.CenterY : st.CenterZ; };
        // The origin is rounded before any point is added, and each sum is rounded again. With
        // width 200, scale 0.5 and centre 1, the origin 99.5 becomes 100 and x = 2 lands on 101;
        // rounding once would give 100.5 and so 100.
        const int ch = Round16((ref.Width() / 2) - s * centre(w.h));
        const int cv = Round16((ref.Height() / 2) - s * centre(w.v));
        auto px = [&](int p) { return Round16(s * coord(w.h, p) + ch); };
        auto py = [&](int p) { return Round16(s * coord(w.v, p) + cv); };
        // The rectangle's right and bottom edges are left out, so a marker is 2 x 2 pixels: for a
        // point at 114 it covers columns 113 and 114.
        auto marker = [&](int p) { ref.Rectangle(px(p) - 1, py(p) - 1, px(p) + 1, py(p) + 1); };
        auto line = [&](const TCrta& l) {
            ref.MoveTo(px(l.A), py(l.A));
            ref.LineTo(px(l.B), py(l.B));
        };
        if (st.PartialDraw) {
            // A point listed twice in Sel gets its marker twice. In not-xor mode the two cancel,
            // and the reference has to show that as well.
            for (int i = 1; i <= st.SelCount; ++i) marker(st.Sel[i]);
            for (int i = 1; i <= st.SelLineCount; ++i) line(pic.Lines[st.SelLines[i]]);
        } else {
            // Points start at 0 and lines at 1, so a picture with PointCount 0 still has one
            // marker.
            for (int p = 0; p <= pic.PointCount; ++p) marker(p);
            for (int i = 1; i <= pic.LineCount; ++i) line(pic.Lines[i]);
        }
        return ref;
    }

    EditorState st;
    FakeWindow env;
};

TEST_F(ProjectionsTest, EmptyPictureShowsPointZeroInEachWindow)
{
    // Nothing is set up: point 0 lies at the origin and shows in the middle of each window, as a
    // single marker of 4 pixels.
    Draw();
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) {
        ExpectBlock(*c, 114, 100);
        EXPECT_EQ(CountNot(*c, clWhite), 4);
    }
}

TEST_F(ProjectionsTest, EachWindowMapsItsTwoAxesAndCentres)
{
    st.OrthoScale = 1.0;
    // Three different centres, and offsets of 10, 20 and 30 below, make any swapped axis visible.
    // Across naris the origin is 114 - 4 = 110 and x = 14 lands on 124; down tloris it is 100 - 8
    // = 92 and z = 38 lands on 130.
    st.CenterX = 4;
    st.CenterY = -6;
    st.CenterZ = 8;
    SetPoint(st.Pic, 0, 100, 100, 100);  // off every canvas's middle
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, 4, -6, 8);    // the centre
    SetPoint(st.Pic, 2, 14, 14, 38);  // +10, +20, +30 from it
    Draw();
    ExpectBlock(env.surface.naris, 114, 100);
    ExpectBlock(env.surface.naris, 124, 120);
    ExpectBlock(env.surface.stranski, 114, 100);
    ExpectBlock(env.surface.stranski, 144, 120);
    ExpectBlock(env.surface.tloris, 114, 100);
    ExpectBlock(env.surface.tloris, 124, 130);
}

// One point on the x axis and the column it must land on, the same in naris and tloris because
// both show x across.
struct OriginCase {
    double scale;
    int centerX;
    int width;
    int x;
    int expected;
};

class ProjectionOrigin : public ProjectionsTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(ProjectionOrigin, FrontAndTopWindowsRoundHalvesToEven)
{
    const OriginCase c = GetParam();
    st.OrthoScale = c.scale;
    st.CenterX = static_cast<int16_t>(c.centerX);
    // The height stays 200, so with y, z and their centres at 0 the tested point is on row 100 in
    // both windows.
    env.surface.naris.SetSize(c.width, 200);
    env.surface.tloris.SetSize(c.width, 200);
    SetPoint(st.Pic, 0, 0, -150, -150);  // keep point 0 off row 100
    st.Pic.PointCount = 1;
    SetPoint(st.Pic, 1, c.x, 0, 0);
    Draw();
    ExpectBlock(env.surface.naris, c.expected, 100);
    ExpectBlock(env.surface.tloris, c.expected, 100);
}

// In the first case the origin is 100 - 50 = 50 and the sum 50.5 + 50 = 100.5 goes to the even
// 100, where rounding halves up would give 101. With width 303 the middle is 151, the origin 101
// and the point lands on 151.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectionOrigin,
                         ::testing::Values(OriginCase{0.5, 100, 200, 101, 100},  // Round(100.5)
                                           OriginCase{0.5, 100, 200, 100, 100},
                                           OriginCase{0.5, 100, 301, 100, 150},  // odd width
                                           OriginCase{0.5, 100, 303, 100, 151},  // W div 2 truncates
                                           OriginCase{0.5, 101, 200, 101, 100},  // ch = Round(49.5) = 50
                                           OriginCase{0.33, 0, 228, 300, 114 + 99},
                                           OriginCase{0.25, 0, 228, -100, 114 - 25}));

TEST_F(ProjectionsTest, ResizedWindowCentresOnItsNewSize)
{
    // Half of 400 x 90 is (200, 45); naris keeps its size and so its middle.
    env.surface.stranski.SetSize(400, 90);
    Draw();
    ExpectBlock(env.surface.stranski, 200, 45);
    ExpectBlock(env.surface.naris, 114, 100);
}

TEST_F(ProjectionsTest, LinesJoinTheProjectedEndsWithEachPen)
{
    st.OrthoScale = 1.0;
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, -20, 0, 0);
    SetPoint(st.Pic, 2, 20, 0, 0);
    st.Pic.LineCount = 1;
    st.Pic.Lines[1] = {1, 2};
    env.surface.naris.pen.color = clRed;
    env.surface.tloris.pen.color = clGreen;
    Draw();
    // The ends lie at 114 - 20 = 94 and 114 + 20 = 134; the far end itself is not checked.
    for (int x = 94; x < 134; ++x) {
        EXPECT_EQ(env.surface.naris.Pixel(x, 100), clRed) << x;
        EXPECT_EQ(env.surface.tloris.Pixel(x, 100), clGreen) << x;
    }
    // The side view sees both ends at z = 0: the line collapses.
    EXPECT_EQ(CountNot(env.surface.stranski, clWhite), 4);
}

TEST_F(ProjectionsTest, ChangesNoPen)
{
    // Every field is given explicitly, so a drawing that set a pen and did not restore it would
    // show up here.
    const Pen pen{clRed, 3, PenStyle::Dash, PenMode::NotXor};
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) c->pen = pen;
    st.Pic.PointCount = 1;
    Draw();
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) {
        EXPECT_EQ(c->pen.color, pen.color);
        EXPECT_EQ(c->pen.width, pen.width);
        EXPECT_EQ(c->pen.style, pen.style);
        EXPECT_EQ(c->pen.mode, pen.mode);
    }
}

TEST_F(ProjectionsTest, PartialDrawTouchesOnlyTheSelectionAndDrawsEachLineOnce)
{
    st.OrthoScale = 1.0;
    SetPoint(st.Pic, 0, 0, -50, -50);
    st.Pic.PointCount = 3;
    SetPoint(st.Pic, 1, -30, 0, -30);
    SetPoint(st.Pic, 2, 30, 0, 30);
    SetPoint(st.Pic, 3, 0, 40, 40);  // not selected
    st.Pic.LineCount = 2;
    st.Pic.Lines[1] = {1, 2};
    // Only one end is selected: the line is drawn as far as point 3, but point 3 gets no marker.
    st.Pic.Lines[2] = {2, 3};
    st.SelCount = 2;
    st.Sel[1] = 1;
    st.Sel[2] = 2;
    st.SelLineCount = 2;
    st.SelLines[1] = 1;  // both ends selected, listed once
    st.SelLines[2] = 2;
    st.PartialDraw = true;
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) c->pen.mode = PenMode::NotXor;

    Draw();
    EXPECT_EQ(env.surface.naris.Pixel(114, 100), clBlack);  // on line 1
    EXPECT_EQ(env.surface.naris.Pixel(114, 50), clWhite);   // point 0 untouched
    EXPECT_EQ(env.surface.naris.Pixel(114, 140), clWhite);  // point 3 has no block
    // The same drawing again must take back every pixel of the first, as a drag needs to erase its
    // last frame.
    Draw();
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris})
        EXPECT_EQ(CountNot(*c, clWhite), 0);
}

TEST_F(ProjectionsTest, IndicesOutsideTheRecordAreSkipped)
{
    // Both counts exceed what the record holds, so the loops must stop at its limits.
    st.Pic.PointCount = 30000;
    st.Pic.LineCount = 30000;
    // One bad end, too high here and negative in the next line, is enough to drop the whole line.
    st.Pic.Lines[1] = {1, 4000};
    st.Pic.Lines[2] = {-1, 1};
    Draw();  // every slot sits at the middle: one block per window
    EXPECT_EQ(CountNot(env.surface.naris, clWhite), 4);

    st.PartialDraw = true;
    st.SelCount = 3;
    st.Sel[1] = -4;
    st.Sel[2] = 801;
    // 800 is the last valid index, so this entry supplies the one marker expected, while -4 and
    // 801 are skipped.
    st.Sel[3] = 800;
    st.SelLineCount = -1;
    // Removes the first drawing's block, so that the count below comes from the partial draw
    // alone.
    env.surface.naris.Clear();
    Draw();
    EXPECT_EQ(CountNot(env.surface.naris, clWhite), 4);
}

// Each point is placed once per window and reused by its lines; the pixels
// must be those of placing both ends of every line afresh, as each window's
// rule says, with the markers drawn first. Scales with halves, points past
// the count, windows of odd sizes and figures crossing the edges included.
TEST_F(ProjectionsTest, PlacingEachPointOnceGivesThePixelsOfPlacingEveryLineEnd)
{
    struct Axes {
        Canvas* c;
        int h, v;  // 0 x, 1 y, 2 z
    };
    env.surface.stranski.SetSize(231, 177);
    env.surface.tloris.SetSize(97, 301);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<int>(seed >> 8); };
    for (double scale : {0.5, 0.33, 0.25, 1.0, 3.0}) {
        st.OrthoScale = scale;
        st.CenterX = static_cast<int16_t>(next() % 41 - 20);
        st.CenterY = static_cast<int16_t>(next() % 41 - 20);
        st.CenterZ = static_cast<int16_t>(next() % 41 - 20);
        TSlika& pic = st.Pic;
        // Line ends go up to 319, so some lines reach points 301 to 319, which have places but no
        // markers.
        pic.PointCount = 300;
        for (int p = 0; p <= MaxPoints; ++p)
            SetPoint(pic, p, next() % 701 - 350, next() % 701 - 350, next() % 701 - 350);
        pic.LineCount = 900;
        for (int i = 1; i <= pic.LineCount; ++i)
            pic.Lines[i] = {static_cast<int16_t>(next() % 320), static_cast<int16_t>(next() % 320)};
        // Without this the previous scale's figure would remain under the new one and no image
        // would match the fresh reference.
        for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) c->Clear();
        Draw();

        const Axes axes[] = {{&env.surface.naris, 0, 1}, {&env.surface.stranski, 2, 1}, {&env.surface.tloris, 0, 2}};
        for (const Axes& a : axes) {
            Canvas ref(a.c->Width(), a.c->Height());
            auto coord = [&](int axis, int p) { return axis == 0 ? pic.X[p] : axis == 1 ? pic.Y[p] : pic.Z[p]; };
            auto centre = [&](int axis) { return axis == 0 ? st.CenterX : axis == 1 ? st.CenterY : st.CenterZ; };
            const int ch = Round16((ref.Width() / 2) - scale * centre(a.h));
            const int cv = Round16((ref.Height() / 2) - scale * centre(a.v));
            auto px = [&](int p) { return Round16(scale * coord(a.h, p) + ch); };
            auto py = [&](int p) { return Round16(scale * coord(a.v, p) + cv); };
            for (int p = 0; p <= pic.PointCount; ++p) ref.Rectangle(px(p) - 1, py(p) - 1, px(p) + 1, py(p) + 1);
            for (int i = 1; i <= pic.LineCount; ++i) {
                ref.MoveTo(px(pic.Lines[i].A), py(pic.Lines[i].A));
                ref.LineTo(px(pic.Lines[i].B), py(pic.Lines[i].B));
            }
            // Compares whole images, so stray pixels and a wrong drawing order count as well as
            // missing ones.
            EXPECT_TRUE(ref.Image() == a.c->Image()) << "scale " << scale << " window " << a.h << a.v;
        }
    }
}

// The same for a drag: the selected points' markers, then the lines that
// touch them, each end placed as the window's rule says; ends that are not
// selected and points that come up twice included.
TEST_F(ProjectionsTest, PartialDrawPlacesEachEndAsTheRuleSays)
{
    st.OrthoScale = 0.33;
    st.CenterX = 5;
    st.CenterY = -3;
    st.CenterZ = 11;
    // Fills the picture to its limits, so the highest indices are in use too.
    RandomPicture(3, MaxPoints, MaxLines, 40);
    st.PartialDraw = true;
    Draw();
    for (const Window& w : Windows())
        EXPECT_TRUE(Plain(w, PenMode::Copy).Image() == w.canvas->Image()) << "window " << w.h << w.v;
}

// Windows of one size share their rounded columns, of other sizes not: the
// same pixels as placing every end in its own window, whole or in a drag,
// with a copying pen and in not-xor.
TEST_F(ProjectionsTest, SharedPlacesGiveThePixelsOfEachWindowAlone)
{
    struct Size {
        int w, h;
    };
    struct Sizes {
        Size naris, stranski, tloris;
    };
    // In the second row the sizes differ but the middles do not: 228 and 229 both halve to 114,
    // 200 and 201 to 100. In the third, z has the same middle across stranski as down tloris; in
    // the last, only some sides agree.
    const Sizes cases[] = {
        {{228, 200}, {228, 200}, {228, 200}},
        {{228, 200}, {228, 201}, {229, 200}},
        {{200, 200}, {200, 200}, {200, 200}},
        {{229, 131}, {100, 131}, {229, 77}},
    };
    RandomPicture(11, 500, 1200, 60);
    uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, static_cast<int>(seed >> 8); };
    for (const Sizes& z : cases)
        for (double scale : {0.5, 0.25, 1.5})
            for (bool partial : {false, true})
                for (PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
                    env.surface.naris.SetSize(z.naris.w, z.naris.h);
                    env.surface.stranski.SetSize(z.stranski.w, z.stranski.h);
                    env.surface.tloris.SetSize(z.tloris.w, z.tloris.h);
                    st.OrthoScale = scale;
                    st.CenterX = static_cast<int16_t>(next() % 41 - 20);
                    st.CenterY = static_cast<int16_t>(next() % 41 - 20);
                    st.CenterZ = static_cast<int16_t>(next() % 41 - 20);
                    st.PartialDraw = partial;
                    // Starts each round from a blank canvas and a default pen with just the mode
                    // changed, which is exactly how Plain sets up its reference.
                    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) {
                        c->Clear();
                        c->pen = Pen{};
                        c->pen.mode = mode;
                    }
                    Draw();
                    // Stops at the first mismatch, since one fault would otherwise be reported in
                    // many of the 48 combinations.
                    for (const Window& w : Windows())
                        ASSERT_TRUE(Plain(w, mode).Image() == w.canvas->Image())
                            << "scale " << scale << " window " << w.h << w.v << " partial " << partial;
                }
}

TEST(ProjectionScale, TheThreeItemsAndNothingElse)
{
    // 7.0 is none of the three scales, so getting it back shows that the current value was kept.
    EXPECT_EQ(ProjectionScale(0, 7.0), 0.5);
    EXPECT_EQ(ProjectionScale(1, 7.0), 0.33);
    EXPECT_EQ(ProjectionScale(2, 7.0), 0.25);
    for (int item : {-1, 3, 100}) EXPECT_EQ(ProjectionScale(item, 7.0), 7.0) << item;
}

}  // namespace
