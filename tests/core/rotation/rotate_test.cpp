// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rotation/rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>

#include "core/edit/mouse.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"
#include "stand_ins.h"

namespace {

// Checks the turning of pictures, first as arithmetic on points and then as frames drawn on
// canvases. RotateFrom reads a reference picture and writes the turned points into another;
// RotatePicture does this from PicRef into Pic and brings the window up to date. The frame tests
// keep one window through several turns and compare it with a fresh window, or with a second one
// drawn by a slower method, so any remnant of an older frame shows as a differing pixel. Angles
// are held in radians, and Deg converts the degrees written in the tests.
constexpr double Deg = std::numbers::pi / 180;

// Coordinates are int here, so expected values need no casts; Add narrows them to the 16 bits a
// picture stores.
struct P3 {
    int x, y, z;
    friend bool operator==(const P3&, const P3&) = default;
};
// GoogleTest finds this overload by argument type and uses it to show points in failure messages.
void PrintTo(const P3& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << "," << p.z << ")"; }

P3 At(const TSlika& pic, int p) { return {pic.X[p], pic.Y[p], pic.Z[p]}; }

// The count is raised before it is used, so the first point added to an empty picture gets index
// 1. Index 0 stays the centre of rotation and is not counted.
int Add(TSlika& pic, P3 p)
{
    const int i = ++pic.PointCount;
    pic.X[i] = static_cast<int16_t>(p.x);
    pic.Y[i] = static_cast<int16_t>(p.y);
    pic.Z[i] = static_cast<int16_t>(p.z);
    return i;
}

// Lines are numbered from 1 like points, and their ends are point indices, with 0 naming the
// centre point.
void Line(TSlika& pic, int a, int b)
{
    pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

// Point 0 at `centre`, one point at `p`, turned by the angles (degrees).
P3 Turn(P3 centre, P3 p, double xy, double xz, double yz)
{
    TSlika ref;
    ref.X[0] = static_cast<int16_t>(centre.x);
    ref.Y[0] = static_cast<int16_t>(centre.y);
    ref.Z[0] = static_cast<int16_t>(centre.z);
    Add(ref, p);
    // The target starts as a copy so that it has the same count and centre as the reference before
    // its points are overwritten.
    TSlika pic = ref;
    RotateFrom(ref, pic, xy * Deg, xz * Deg, yz * Deg);
    return At(pic, 1);
}

// The angles are in degrees, and Turn converts them.
struct TurnCase {
    const char* name;
    P3 centre, in;
    double xy, xz, yz;
    P3 out;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turns, StagesRunXyThenXzThenYz)
{
    const TurnCase c = GetParam();
    EXPECT_EQ(Turn(c.centre, c.in, c.xy, c.xz, c.yz), c.out) << c.name;
}

// The second case fixes the order: xy takes (10, 0, 0) to (0, 10, 0), which xz leaves alone,
// whereas xz first would end at (0, 0, 10). The "alone" cases fix the directions: a positive
// quarter turn takes x to y and x to z, but y to minus z.
INSTANTIATE_TEST_SUITE_P(
    Cases, Turns,
    ::testing::Values(
        TurnCase{"xy 90", {0, 0, 0}, {10, 0, 0}, 90, 0, 0, {0, 10, 0}},
        TurnCase{"xy then xz", {0, 0, 0}, {10, 0, 0}, 90, 90, 0, {0, 10, 0}},
        TurnCase{"xz alone", {0, 0, 0}, {10, 0, 0}, 0, 90, 0, {0, 0, 10}},
        TurnCase{"yz alone", {0, 0, 0}, {0, 10, 0}, 0, 0, 90, {0, 0, -10}},
        TurnCase{"all three", {0, 0, 0}, {10, 0, 0}, 0, 90, 90, {0, 10, 0}},
        // Every stage turns: xy gives (-20, 10, 30), xz (-30, 10, -20), yz (-30, -20, -10).
        TurnCase{"all three quarter turns", {0, 0, 0}, {10, 20, 30}, 90, 90, 90, {-30, -20, -10}},
        // About a centre: xy (-5, -15, 40), xz (-25, -15, 0), yz (-25, 5, 0).
        TurnCase{"all three about a centre", {5, -5, 10}, {15, 5, 40}, 180, 90, -90, {-25, 5, 0}},
        // xy (-1, 22, 30), xz (-22, 22, 21) from 20.506, yz (-22, 29, -9).
        TurnCase{"all three oblique", {0, 0, 0}, {10, 20, 30}, 30, 45, 60, {-22, 29, -9}},
        TurnCase{"about a centre", {100, 50, -20}, {110, 50, -20}, 90, 0, 0, {100, 60, -20}},
        TurnCase{"negative", {0, 0, 0}, {10, 0, 0}, -90, 0, 0, {0, -10, 0}},
        // cos 60 * 7 = 3.5 and sin 30 * 7 = 3.5 round to even
        TurnCase{"half to even", {0, 0, 0}, {7, 0, 0}, 60, 0, 0, {4, 6, 0}},
        TurnCase{"half turn", {0, 0, 0}, {-3, 8, 5}, 180, 0, 0, {3, -8, 5}},
        // 16-bit differences: 30000 - (-30000) wraps to -5536
        TurnCase{"wrapped difference", {-30000, 0, 0}, {30000, 0, 0}, 0, 0, 0, {30000, 0, 0}},
        // Each stage is stored in 16 bits before the next reads it: xy gives
        // y 42426, kept as -23110, which the 60 degree y-z stage scales
        // (scaling 42426 and wrapping at the end gives (0, 21213, 28794)).
        TurnCase{"all three from a wrapped first stage", {0, 0, 0}, {30000, 30000, 0}, 45, 90, 60, {0, -11555, 20014}},
        // The same for z from the x-z stage: xy gives (30000, 0, 30000), xz
        // z 42426, kept as -23110.
        TurnCase{
            "all three from a wrapped second stage", {0, 0, 0}, {0, -30000, 30000}, 90, 45, 60, {0, -20014, -11555}}));

// Each stage is stored as the picture stores points, in 16 bits, before the
// next reads it: so turning in one call equals turning one stage a call,
// each call starting from the picture the last one left, also where the
// stages run far past the 16-bit range and wrap.
TEST(RotateFrom, OneCallEqualsItsThreeStagesStoredOneByOne)
{
    std::mt19937 rng(38);
    std::uniform_int_distribution<int> coordinate(-32768, 32767), near(-600, 600);
    std::uniform_real_distribution<double> angle(-180, 180);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        TSlika ref;
        ref.PointCount = 300;
        // The centre anywhere; half of the points far off it, so stages wrap.
        ref.X[0] = static_cast<int16_t>(coordinate(rng));
        ref.Y[0] = static_cast<int16_t>(coordinate(rng));
        ref.Z[0] = static_cast<int16_t>(coordinate(rng));
        for (int i = 1; i <= ref.PointCount; ++i) {
            // Odd points lie within 600 of the centre on each axis before narrowing, even ones
            // anywhere in the 16-bit range.
            const bool far = i % 2 == 0;
            ref.X[i] = static_cast<int16_t>(far ? coordinate(rng) : ref.X[0] + near(rng));
            ref.Y[i] = static_cast<int16_t>(far ? coordinate(rng) : ref.Y[0] + near(rng));
            ref.Z[i] = static_cast<int16_t>(far ? coordinate(rng) : ref.Z[0] + near(rng));
        }
        const double xy = angle(rng) * Deg, xz = angle(rng) * Deg, yz = angle(rng) * Deg;
        TSlika whole = ref;
        RotateFrom(ref, whole, xy, xz, yz);
        TSlika first = ref, second = ref, third = ref;
        // A stage with angle 0 has cosine 1 and sine 0 and changes nothing, so each of these calls
        // performs a single stage. The next call reads the stored result, and point 0 remains the
        // same centre throughout.
        RotateFrom(ref, first, xy, 0, 0);
        RotateFrom(first, second, 0, xz, 0);
        RotateFrom(second, third, 0, 0, yz);
        // The loop starts at 0 to include the centre point itself.
        for (int i = 0; i <= ref.PointCount; ++i) ASSERT_EQ(At(whole, i), At(third, i)) << "point " << i;
    }
}

TEST(RotateFrom, CentrePointStaysAtEveryAngle)
{
    // A point on the centre has offset 0 on every axis, so no angle can move it, not even 1000
    // degrees, which is more than a full turn. The expected value stands in parentheses because
    // the macro would split its braces at the commas.
    for (double a : {0.0, 17.0, 90.0, 133.0, 270.0, 1000.0})
        EXPECT_EQ(Turn({12, -7, 33}, {12, -7, 33}, a, a / 2, -a), (P3{12, -7, 33})) << a;
}

TEST(RotateFrom, TouchesOnlyTheCountedPointsCoordinates)
{
    TSlika ref;
    Add(ref, {10, 0, 0});
    Line(ref, 0, 1);
    TSlika pic = ref;
    // pic and ref differ only in this slot, so a turn that copied the whole reference over pic
    // would lose the 77.
    pic.X[2] = 77;  // above the count
    RotateFrom(ref, pic, 90 * Deg, 0, 0);
    EXPECT_EQ(At(pic, 1), (P3{0, 10, 0}));
    EXPECT_EQ(pic.X[2], 77);
    EXPECT_EQ(At(pic, 0), (P3{0, 0, 0}));
    EXPECT_EQ(pic.LineCount, 1);
}

// Holds a state with a box picture and a window that keeps its pixels between turns, so a test can
// see what earlier frames left behind.
class RotatePictureTest : public ::testing::Test {
protected:
    // A box about the origin, drawn as every edit leaves it.
    void SetUp() override
    {
        TSlika& p = st.Pic;
        const P3 corners[] = {{-40, -30, -20}, {40, -30, -20}, {40, 30, -20}, {-40, 30, -20},
                              {-40, -30, 20},  {40, -30, 20},  {40, 30, 20},  {-40, 30, 20}};
        for (P3 c : corners) Add(p, c);
        for (int i = 1; i <= 4; ++i) {
            // Corners 1 to 4 form one face and 5 to 8 the other. The remainder closes each ring: i
            // = 4 joins 4 to 1 here and 8 to 5 in the next call. The third call joins the two
            // faces, which makes twelve edges.
            Line(p, i, i % 4 + 1);
            Line(p, i + 4, i % 4 + 5);
            Line(p, i, i + 4);
        }
        ComputeCenter(st, env.surface.OrientCentred());
        CenterView(st);
        RedrawAll(st, env.surface);
    }

    // What a redraw of the current frame on white canvases looks like.
    void ExpectFreshFrame(bool projections)
    {
        // The flags must match the window under test, because they change what is drawn apart from
        // the picture.
        FakeWindow fresh;
        fresh.surface.orientCentred = env.surface.orientCentred;
        fresh.surface.showPoints = env.surface.showPoints;
        // Drawing goes through a copy, so the check cannot alter the state it examines.
        EditorState copy = st;
        fresh.surface.main.pen.color = clBlack;
        DrawMainView(copy, fresh.surface, copy.Pic);
        EXPECT_EQ(Differences(env.surface.main, fresh.surface.main), 0) << "main view";
        // Without a refresh the projection windows still hold the older frame and must not be
        // compared with the new one.
        if (!projections) return;
        DrawProjections(copy, fresh.surface, copy.Pic);
        EXPECT_EQ(Differences(env.surface.naris, fresh.surface.naris), 0) << "Naris";
        EXPECT_EQ(Differences(env.surface.stranski, fresh.surface.stranski), 0) << "Stranski";
        EXPECT_EQ(Differences(env.surface.tloris, fresh.surface.tloris), 0) << "Tloris";
    }

    // Walks the size of a, so both canvases must have the same logical size.
    static int Differences(const Canvas& a, const Canvas& b)
    {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }

    // Guards comparisons against passing merely because both canvases are blank.
    static int Inked(const Canvas& c)
    {
        int n = 0;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) != clWhite;
        return n;
    }

    EditorState st;
    FakeWindow env;
};

// The cross-hair lies in not-xor over the frame; the frames turning under it
// must leave it whole, as a full redraw would draw it, or the next mouse
// move erases it into pieces.
TEST_F(RotatePictureTest, CrossHairOverTheTurningFrameStaysWhole)
{
    env.surface.crossHair = true;
    st.CrossX = 254;  // through the middle of the box
    st.CrossY = 199;
    RedrawAll(st, env.surface);
    int crossings = 0;  // blue over black
    // Not-xor of the pen 0x0000FF over black gives ~(0x000000 ^ 0x0000FF), which is 0xFFFF00 in 24
    // bits. Without such a pixel the cross-hair would miss the frame and the test would prove
    // nothing.
    for (int y = 0; y < env.surface.main.Height(); ++y)
        for (int x = 0; x < env.surface.main.Width(); ++x) crossings += env.surface.main.Pixel(x, y) == 0xFFFF00u;
    ASSERT_GT(crossings, 0);
    for (double a : {30.0, 60.0, 75.0}) {
        // The angles are set, not added to, so the frames stand at 30, 60 and 75 degrees from the
        // reference.
        st.AngleXY = a * Deg;
        st.AngleYZ = a / 3 * Deg;
        RotatePicture(st, env.surface, false);
        FakeWindow fresh;
        fresh.surface.crossHair = true;
        EditorState copy = st;
        RedrawAll(copy, fresh.surface);
        EXPECT_EQ(Differences(env.surface.main, fresh.surface.main), 0) << a;
    }
}

TEST_F(RotatePictureTest, ZeroAnglesGiveTheReferenceBack)
{
    st.AngleXY = 40 * Deg;
    st.AngleYZ = -75 * Deg;
    RotatePicture(st, env.surface, false);
    // Makes sure the first turn really moved something, or coming back to the reference would mean
    // nothing.
    ASSERT_NE(st.Pic, st.PicRef);
    st.AngleXY = st.AngleYZ = 0;
    RotatePicture(st, env.surface, false);
    // The expected picture takes ScreenX and ScreenY from Pic itself, so the comparison covers
    // everything except those two.
    EXPECT_EQ(st.Pic, [&] {
        TSlika r = st.PicRef;
        r.ScreenX = st.Pic.ScreenX;
        r.ScreenY = st.Pic.ScreenY;
        return r;
    }());
    EXPECT_EQ(st.PicShown, st.Pic);
}

TEST_F(RotatePictureTest, TwelveStepsOfThirtyDegreesComeBackWithoutDrift)
{
    const TSlika ref = st.PicRef;
    for (int i = 0; i < 12; ++i) {
        // The default step is 30 degrees, so twelve make a full turn. Each call turns the
        // untouched reference by the whole sum and rounds once; turning the last result by 30
        // degrees each time would round twelve times and could drift.
        st.AngleXZ = st.AngleXZ + st.AngleStep;
        RotatePicture(st, env.surface, false);
    }
    for (int p = 0; p <= ref.PointCount; ++p) EXPECT_EQ(At(st.Pic, p), At(ref, p)) << p;
    EXPECT_EQ(st.PicRef, ref);  // the rotation never edits the reference
}

TEST_F(RotatePictureTest, AfterAnEditTheWholeAngleTurnsTheEditedPicture)
{
    st.AngleXY = 90 * Deg;
    RotatePicture(st, env.surface, false);
    // Corner 2 starts at (40, -30, -20), and a quarter turn in x-y about the origin takes (x, y)
    // to (-y, x).
    EXPECT_EQ(At(st.Pic, 2), (P3{30, 40, -20}));
    // An edit commits the turned picture as the new reference.
    st.Pic.X[2] = 31;
    CommitPicture(st);
    // The commit leaves the angle at 90 degrees, so this makes it 180, and the whole of it applies
    // to the new reference: (31, 40) goes to (-31, -40). Turning by only the added 90 degrees
    // would give (-40, 31).
    st.AngleXY = st.AngleXY + 90 * Deg;
    RotatePicture(st, env.surface, false);
    EXPECT_EQ(At(st.Pic, 2), (P3{-31, -40, -20}));
}

TEST_F(RotatePictureTest, LeavesCountsLinesAndModifiedAlone)
{
    const TSlika before = st.Pic;
    st.AngleYZ = 1.0;
    RotatePicture(st, env.surface, true);
    EXPECT_EQ(st.Pic.PointCount, before.PointCount);
    EXPECT_EQ(st.Pic.Lines, before.Lines);
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(st.PicShown, st.Pic);
}

// selected is the number of corners to select, not an index.
struct FrameCase {
    const char* name;
    bool showPoints;
    bool orientCentred;
    int selected;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class RotateFrames : public RotatePictureTest, public ::testing::WithParamInterface<FrameCase> {};

// Nothing of the previous frame is left, markers included.
TEST_P(RotateFrames, StepLeavesExactlyAFreshDrawOfTheNewFrame)
{
    const FrameCase c = GetParam();
    env.surface.showPoints = c.showPoints;
    env.surface.orientCentred = c.orientCentred;
    env.surface.projectionsShown = true;
    st.Pic.X[0] = 5;  // a visible orientation point off the centre
    // Selects corners 2, 4 and 6 when the case asks for three. Entries in Sel start at 1, like
    // points and lines.
    for (int i = 1; i <= c.selected; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(2 * i);
    // The moved orientation point has to reach the reference before the first turn, because turns
    // start from there and not from Pic.
    CommitPicture(st);
    RedrawAll(st, env.surface);
    const int before = Inked(env.surface.main);

    // The steps add up to 25, 50 and 110 degrees in x-y and half of that in x-z. The window is
    // never cleared by the test in between, so each comparison also covers what the frames before
    // it left.
    for (double step : {25.0, 25.0, 60.0}) {
        st.AngleXY = st.AngleXY + step * Deg;
        st.AngleXZ = st.AngleXZ + step / 2 * Deg;
        RotatePicture(st, env.surface, true);
        ExpectFreshFrame(true);
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(Inked(env.surface.main), 0);
}

INSTANTIATE_TEST_SUITE_P(Markers, RotateFrames,
                         ::testing::Values(FrameCase{"lines", false, true, 0}, FrameCase{"points", true, true, 0},
                                           FrameCase{"orientation point", true, false, 0},
                                           FrameCase{"selection", true, false, 3}),
                         [](const auto& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "orientation point" becomes "orientation_point".
                             std::string n = p.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(RotatePictureTest, DefaultPolicyLeavesTheProjectionWindowsAlone)
{
    env.surface.projectionsShown = true;
    RedrawAll(st, env.surface);
    const QImage naris = env.surface.naris.Image(), stranski = env.surface.stranski.Image(),
                 tloris = env.surface.tloris.Image();
    // The windows must hold a drawing at this point, or finding them unchanged would say little.
    ASSERT_GT(Inked(env.surface.naris), 0);
    // A refresh leaves these pens black, so a red pen that survives shows that the window was
    // passed over.
    env.surface.naris.pen.color = clRed;  // pens are not touched either

    st.AngleXY = 30 * Deg;
    RotatePicture(st, env.surface, false);
    EXPECT_TRUE(env.surface.naris.Image() == naris);
    EXPECT_TRUE(env.surface.stranski.Image() == stranski);
    EXPECT_TRUE(env.surface.tloris.Image() == tloris);
    EXPECT_EQ(env.surface.naris.pen.color, clRed);
    // The main view must still have turned, although the projection windows kept their old images.
    ExpectFreshFrame(false);
}

TEST_F(RotatePictureTest, RefreshDrawsHiddenProjectionWindowsToo)
{
    env.surface.projectionsShown = false;  // RedrawAll left them blank
    ASSERT_EQ(Inked(env.surface.tloris), 0);
    st.AngleXY = 30 * Deg;
    RotatePicture(st, env.surface, true);
    ExpectFreshFrame(true);
    EXPECT_GT(Inked(env.surface.tloris), 0);
    // The refresh must hand the pens back black, whatever colours it used on the way.
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) EXPECT_EQ(c->pen.color, clBlack);
}

TEST_F(RotatePictureTest, EmptyPictureOnlyRedrawsTheFrame)
{
    // This drops the box from the state, but the canvases still show it, so the full redraw below
    // is needed before the turn.
    st = EditorState{};
    env.surface.showPoints = true;
    env.surface.orientCentred = false;
    CommitPicture(st);
    RedrawAll(st, env.surface);
    st.AngleXY = 1.0;
    RotatePicture(st, env.surface, true);
    EXPECT_EQ(st.Pic, st.PicShown);
    ExpectFreshFrame(true);
}

// The frame as three draws of the main view (and, when refreshed, of the
// projection windows): Pic black, the last frame drawn (Pic before the
// turn) white, Pic black.
void ThreePassFrame(EditorState& st, FakeWindow& env, bool refresh)
{
    // The old frame has to be saved before RotateFrom overwrites Pic, because the white pass draws
    // it once more to erase it.
    st.PicShown = st.Pic;
    RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
    Canvas& m = env.surface.MainCanvas();
    m.pen.mode = PenMode::Copy;
    // The white pass also wipes pixels that the old and new frames share, and the last black pass
    // puts those back.
    for (auto [pic, colour] : {std::pair{&st.Pic, clBlack}, {&st.PicShown, clWhite}, {&st.Pic, clBlack}}) {
        m.pen.color = colour;
        DrawMainView(st, env.surface, *pic);
    }
    if (refresh)
        for (auto [pic, colour] : {std::pair{&st.Pic, clBlack}, {&st.PicShown, clWhite}, {&st.Pic, clBlack}}) {
            // All three pens are set before the single DrawProjections call, since that call draws
            // in all three windows.
            for (ProjWindow w : {ProjWindow::Tloris, ProjWindow::Naris, ProjWindow::Stranski}) {
                env.surface.ProjCanvas(w).pen.color = colour;
                env.surface.ProjCanvas(w).pen.mode = PenMode::Copy;
            }
            DrawProjections(st, env.surface, *pic);
        }
    // From here on the new frame is the one on the canvas, and later drawing must find it recorded
    // as such.
    st.PicShown = st.Pic;
}

// refresh says whether the projection windows are redrawn with each turn; selected is the number
// of selected points.
struct PassCase {
    const char* name;
    bool refresh, showPoints, orientCentred;
    int selected;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class FramePasses : public ::testing::TestWithParam<PassCase> {};

// Many frames of a crowded picture, with drag moves of the selection in
// between (the timer keeps ticking while a point is dragged): after each,
// all four images and the pens equal those of the three-draw frame.
TEST_P(FramePasses, AllFourImagesEqualTheThreeDrawFrame)
{
    const PassCase c = GetParam();
    EditorState st;
    FakeWindow env;
    env.surface.showPoints = c.showPoints;
    env.surface.orientCentred = c.orientCentred;
    env.surface.projectionsShown = true;
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> coord(-90, 90);
    for (int i = 0; i < 60; ++i) Add(st.Pic, {coord(rng), coord(rng), coord(rng)});
    // Adding 1 to a remainder of 60 gives the points 1 to 60 and leaves out the centre. A line may
    // join a point to itself or repeat another, and both ways of drawing must cope with that
    // alike.
    for (int i = 0; i < 150; ++i) Line(st.Pic, 1 + static_cast<int>(rng() % 60), 1 + static_cast<int>(rng() % 60));
    st.Pic.X[0] = 7;
    // Four selected points are numbers 5, 10, 15 and 20. They must be in Sel before
    // CollectSelLines runs on the state.
    for (int i = 1; i <= c.selected; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(5 * i);
    CollectSelLines(st);
    ComputeCenter(st, env.surface.orientCentred);
    CenterView(st);
    CommitPicture(st);
    RedrawAll(st, env.surface);
    // The second state is copied only after the setup, so both start equal; from here each is
    // changed only together with its own window.
    EditorState st3 = st;
    FakeWindow env3;
    env3.surface.showPoints = env.surface.showPoints;
    env3.surface.orientCentred = env.surface.orientCentred;
    env3.surface.projectionsShown = true;
    RedrawAll(st3, env3.surface);

    // A failing ASSERT leaves only this lambda, so the frame loop goes on and may report later
    // frames too.
    auto same = [&](int frame) {
        const std::pair<const Canvas*, const Canvas*> pairs[] = {{&env.surface.main, &env3.surface.main},
                                                                 {&env.surface.naris, &env3.surface.naris},
                                                                 {&env.surface.stranski, &env3.surface.stranski},
                                                                 {&env.surface.tloris, &env3.surface.tloris}};
        for (auto [a, b] : pairs) {
            ASSERT_TRUE(a->Image() == b->Image()) << c.name << ", frame " << frame;
            // The pens are compared as well because they outlast the frame and would affect
            // whatever is drawn next.
            ASSERT_EQ(a->pen.color, b->pen.color) << c.name << ", frame " << frame;
            ASSERT_EQ(a->pen.width, b->pen.width) << c.name << ", frame " << frame;
        }
    };
    int dragsSeen = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Both states receive the same additions in the same order, so their angles stay equal to
        // the last bit.
        for (EditorState* s : {&st, &st3}) {
            s->AngleXY += 0.11;
            s->AngleXZ += 0.07;
            s->AngleYZ -= 0.05;
        }
        RotatePicture(st, env.surface, c.refresh);
        ThreePassFrame(st3, env3, c.refresh);
        same(frame);
        // Only frames 5 to 9 of every ten go on to a drag, and only when something is selected.
        // That makes 30 drag moves in 60 frames.
        if (c.selected == 0 || frame % 10 < 5) continue;
        // A drag of the selection, a step a frame, the press at frame 5.
        const QImage before = env.surface.main.Image().copy();
        for (auto [s, e] : {std::pair<EditorState*, FakeWindow*>{&st, &env}, {&st3, &env3}}) {
            // The press is imitated by setting the fields directly, anchored at (300, 200). The
            // move in the same frame already goes to (315, 190), and the last of the five goes to
            // (327, 182).
            if (frame % 10 == 5) {
                s->Dragging = true;
                s->FirstStep = true;
                s->AnchorX = 300;
                s->AnchorY = 200;
            }
            MouseMove(*s, e->surface, e->prompter, {}, 300 + 3 * (frame % 10), 200 - 2 * (frame % 10));
        }
        // Counts the moves that changed the main view, so that equal images cannot come from drags
        // that drew nothing.
        dragsSeen += env.surface.main.Image() != before;
        same(frame);
    }
    if (c.selected > 0) {
        EXPECT_GT(dragsSeen, 10) << "the drag moves drew nothing";
    }
}

// These names already use underscores, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, FramePasses,
                         ::testing::Values(PassCase{"refreshed", true, false, true, 0},
                                           PassCase{"default_policy", false, true, true, 0},
                                           PassCase{"markers_and_orientation_point", true, true, false, 0},
                                           PassCase{"dragged_selection", true, true, false, 4},
                                           PassCase{"dragged_selection_default_policy", false, true, true, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
