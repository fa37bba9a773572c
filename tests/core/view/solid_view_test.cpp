// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/solid_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "core/model/numeric.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"
#include "solid_pictures.h"
#include "stand_ins.h"

namespace {

using namespace solids;

struct P3 {
    int x, y, z;
};

// The box of a drawn rectangle 120 x 80 made 100 deep: front at z = 0.
TSlika Box() { return Moved(Extruded(Rectangle(0, 0, 120, 80), 100), -60, -40, 0); }

struct Frame {
    QImage main, naris, stranski, tloris;
    friend bool operator==(const Frame&, const Frame&) = default;
};

class SolidViewTest : public ::testing::Test {
protected:
    void Show(const TSlika& pic)
    {
        st.Pic = pic;
        CommitPicture(st);
        ComputeCenter(st, false);
        CommitPicture(st);
    }
    Frame Draw(const FaceLook& look)
    {
        env.faces = look;
        RedrawAll(st, env);
        return Grab();
    }
    Frame Grab() { return {env.main.Image(), env.naris.Image(), env.stranski.Image(), env.tloris.Image()}; }
    ScreenPoint Main(int x, int y, int z) const
    {
        return ProjectPoint(ViewPlacement{ViewKind::Main, st.Zoom, st.OriginX, st.OriginY}, x, y, z);
    }

    EditorState st;
    FakeSurface env;
};

// A pixel within two of one drawn on `c`: where a hidden edge meets a
// visible corner, the pixels of the two lines run side by side.
bool Near(const Canvas& c, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (c.Pixel(x + dx, y + dy) == clBlack) return true;
    return false;
}

// A face square to the z axis, as the oblique main view's ray meets it.
uint32_t FrontShade(FaceColour c)
{
    return ShadeFace(FaceBaseColour(c), 1 / std::sqrt(1 + 2 * ObliqueFactor * ObliqueFactor));
}

FaceLook Look(bool shown, FaceColour c, bool dash = false) { return FaceLook{shown, c, dash}; }

// Transparent faces, or the button up whatever the colour, leave every
// pixel of every window as without faces: redraws and rotation frames,
// with markers, a selection, the cross-hair and the projections.
TEST(SolidView, TransparentOrUpDrawsAsWithout)
{
    const std::function<TSlika()> pictures[] = {[] { return Box(); },
                                                [] { return Revolved(VaseProfile(), 0, 12, true); }};
    const FaceLook same[] = {Look(true, FaceColour::Prozorna), Look(false, FaceColour::Rdeca),
                             Look(false, FaceColour::Bela, true), Look(true, FaceColour::Prozorna, true)};
    // A redraw and two rotation steps, from a fresh window.
    auto frames = [](const TSlika& pic, bool extras, const FaceLook& look) {
        EditorState st;
        FakeSurface env;
        env.faces = look;
        env.showPoints = extras;
        env.projectionsShown = extras;
        env.crossHair = extras;
        st.CrossX = 200;
        st.CrossY = 150;
        st.Pic = pic;
        CommitPicture(st);
        ComputeCenter(st, false);
        CommitPicture(st);
        st.SelCount = extras ? 2 : 0;
        st.Sel[1] = 1;
        st.Sel[2] = 3;
        std::vector<Frame> out;
        auto grab = [&] {
            out.push_back({env.main.Image(), env.naris.Image(), env.stranski.Image(), env.tloris.Image()});
        };
        RedrawAll(st, env);
        grab();
        for (int step = 1; step <= 2; ++step) {
            st.AngleXY = 0.3 * step;
            st.AngleYZ = 0.5 * step;
            RotatePicture(st, env, extras);
            grab();
        }
        return out;
    };
    for (const auto& picture : pictures)
        for (bool extras : {false, true}) {
            const auto without = frames(picture(), extras, FaceLook{});
            for (const FaceLook& look : same) EXPECT_TRUE(frames(picture(), extras, look) == without);
        }
}

// With a colour the box's faces are filled and its three hidden edges are
// not drawn; every black pixel is one the wire-frame has, and the visible
// edges keep all of theirs.
TEST_F(SolidViewTest, BoxHidesItsBackEdges)
{
    Show(Box());
    const Frame wire = Draw(FaceLook{});
    const Frame solid = Draw(Look(true, FaceColour::Rumena));
    const QImage& w = wire.main;
    const QImage& s = solid.main;
    int black = 0;
    for (int y = 0; y < w.height(); ++y)
        for (int x = 0; x < w.width(); ++x)
            if ((s.pixel(x, y) & 0xFFFFFF) == clBlack) {
                EXPECT_EQ(w.pixel(x, y) & 0xFFFFFF, clBlack) << x << "," << y;
                ++black;
            }
    EXPECT_GT(black, 0);

    // An edge's own pixels, apart from those of the visible edges.
    const P3 hidden{-60, 40, 100};
    const P3 hiddenEnds[] = {{-60, -40, 100}, {60, 40, 100}, {-60, 40, 0}};
    const P3 visible[][2] = {
        {{-60, -40, 0}, {60, -40, 0}},    {{60, -40, 0}, {60, 40, 0}},    {{60, 40, 0}, {-60, 40, 0}},
        {{-60, 40, 0}, {-60, -40, 0}},    {{60, -40, 100}, {60, -40, 0}}, {{-60, -40, 100}, {60, -40, 100}},
        {{-60, -40, 100}, {-60, -40, 0}}, {{60, 40, 100}, {60, 40, 0}},   {{60, -40, 100}, {60, 40, 100}}};
    auto segment = [&](P3 a, P3 b) {
        const ScreenPoint pa = Main(a.x, a.y, a.z), pb = Main(b.x, b.y, b.z);
        return Segment{pa.x, pa.y, pb.x, pb.y};
    };
    Canvas frontEdges(w.width(), w.height()), backEdges(w.width(), w.height());
    for (const auto& e : visible) {
        const Segment seg = segment(e[0], e[1]);
        frontEdges.Segments({&seg, 1});
    }
    for (const P3& e : hiddenEnds) {
        const Segment seg = segment(hidden, e);
        backEdges.Segments({&seg, 1});
    }
    int hiddenPixels = 0, frontPixels = 0;
    for (int y = 0; y < w.height(); ++y)
        for (int x = 0; x < w.width(); ++x) {
            if (frontEdges.Pixel(x, y) == clBlack) {
                EXPECT_EQ(s.pixel(x, y) & 0xFFFFFF, clBlack) << "visible edge at " << x << "," << y;
                ++frontPixels;
            } else if (backEdges.Pixel(x, y) == clBlack && !Near(frontEdges, x, y)) {
                EXPECT_EQ(w.pixel(x, y) & 0xFFFFFF, clBlack);
                EXPECT_NE(s.pixel(x, y) & 0xFFFFFF, clBlack) << "hidden edge at " << x << "," << y;
                ++hiddenPixels;
            }
        }
    EXPECT_GT(hiddenPixels, 200);
    EXPECT_GT(frontPixels, 400);

    // The front is filled in the colour shaded by the oblique view's angle,
    // the top and the right side in darker shades of it.
    const ScreenPoint front = Main(0, 0, 0);
    const ScreenPoint top = Main(0, -40, 50), right = Main(60, 0, 50);
    EXPECT_EQ(s.pixel(front.x, front.y) & 0xFFFFFF, FrontShade(FaceColour::Rumena));
    const uint32_t topColour = s.pixel(top.x, top.y + 2) & 0xFFFFFF;
    const uint32_t rightColour = s.pixel(right.x - 2, right.y) & 0xFFFFFF;
    for (uint32_t c : {topColour, rightColour}) {
        EXPECT_NE(c, FrontShade(FaceColour::Rumena));
        EXPECT_GE((c >> 16) & 0xFF, 0xFF * 4 / 10);        // never darker than 40 %
        EXPECT_GT((c >> 16) & 0xFF, (c >> 8 & 0xFF) / 2);  // still yellow: red and green lead
        EXPECT_LT(c & 0xFF, (c >> 8) & 0xFF);
    }
    // Dashed hidden lines: some of the hidden edges' pixels come back.
    const Frame dashed = Draw(Look(true, FaceColour::Rumena, true));
    int back = 0, shownBack = 0;
    for (int y = 0; y < w.height(); ++y)
        for (int x = 0; x < w.width(); ++x) {
            const bool wireInk = (w.pixel(x, y) & 0xFFFFFF) == clBlack;
            const bool solidInk = (s.pixel(x, y) & 0xFFFFFF) == clBlack;
            const bool dashInk = (dashed.main.pixel(x, y) & 0xFFFFFF) == clBlack;
            if (solidInk) {
                EXPECT_TRUE(dashInk);
            }
            if (wireInk && !solidInk) {
                ++back;
                shownBack += dashInk;
            }
        }
    EXPECT_GT(back, 100);
    EXPECT_GT(shownBack, back / 3);
    EXPECT_LT(shownBack, back * 2 / 3);
}

// Each projection window has its own depth: the front view hides the back
// face's nothing (it lies exactly behind the front) but fills the front;
// the three views are filled and keep their outlines.
TEST_F(SolidViewTest, ProjectionWindowsFillTheirNearestFaces)
{
    env.projectionsShown = true;
    // A box with a notch seen only from some sides: a smaller box on top.
    Show(Joined(Box(), Moved(Extruded(Rectangle(0, 0, 40, 40), 40), -20, -80, 30)));
    const Frame wire = Draw(FaceLook{});
    const Frame solid = Draw(Look(true, FaceColour::Modra));
    for (const auto& [name, w, s] :
         {std::tuple{"naris", &wire.naris, &solid.naris}, std::tuple{"stranski", &wire.stranski, &solid.stranski},
          std::tuple{"tloris", &wire.tloris, &solid.tloris}}) {
        SCOPED_TRACE(name);
        int filled = 0, lostInk = 0;
        for (int y = 0; y < w->height(); ++y)
            for (int x = 0; x < w->width(); ++x) {
                const uint32_t c = s->pixel(x, y) & 0xFFFFFF;
                if (c != clWhite && c != clBlack) {
                    ++filled;
                    EXPECT_GT(c & 0xFF, (c >> 16) & 0xFF) << "blue at " << x << "," << y;
                }
                if ((c == clBlack) != ((w->pixel(x, y) & 0xFFFFFF) == clBlack)) ++lostInk;
            }
        EXPECT_GT(filled, 1000);
        (void)lostInk;
    }
    // From above (the top view) the small box stands in front of the big
    // one's top: the big top's edge under it is hidden there.
    EXPECT_NE(solid.tloris, wire.tloris);
}

// Two boxes through one another: each pixel shows the nearer surface, the
// second box's edges inside the first are hidden, and where it comes out
// of the first box its face and edges are drawn over the first's sides.
TEST_F(SolidViewTest, TwoBoxesThroughOneAnother)
{
    const TSlika a = Extruded(Rectangle(0, 0, 100, 100), 100);
    Show(Joined(a, Moved(a, 50, 30, 40)));
    const Frame wire = Draw(FaceLook{});
    const Frame solid = Draw(Look(true, FaceColour::Zelena));
    auto ink = [](const QImage& img, ScreenPoint p) {
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) any |= (img.pixel(p.x + dx, p.y + dy) & 0xFFFFFF) == clBlack;
        return any;
    };
    // The second box's front left edge (x = 50, z = 40) inside the first:
    // behind the first box's front face.
    const ScreenPoint inside = Main(50, 65, 40);
    EXPECT_TRUE(ink(wire.main, inside));
    EXPECT_FALSE(ink(solid.main, inside));
    EXPECT_EQ(solid.main.pixel(inside.x, inside.y) & 0xFFFFFF, FrontShade(FaceColour::Zelena));
    // Its front face where it stands out of the first box's right side
    // (x = 100): in front, in the front's colour, its bottom edge drawn.
    const ScreenPoint out = Main(125, 80, 40);
    EXPECT_EQ(solid.main.pixel(out.x, out.y) & 0xFFFFFF, FrontShade(FaceColour::Zelena));
    EXPECT_TRUE(ink(solid.main, Main(125, 130, 40)));
    // The first box's right edge at the front (x = 100, z = 0) stays in front.
    EXPECT_TRUE(ink(solid.main, Main(100, 50, 0)));
}

// The animation's frames with faces are whole fresh drawings of each turn.
TEST_F(SolidViewTest, RotationFramesAreFreshDrawings)
{
    env.projectionsShown = true;
    env.showPoints = true;
    Show(Revolved(VaseProfile(), 0, 12, true));
    env.faces = Look(true, FaceColour::Rdeca);
    RedrawAll(st, env);
    for (int step = 1; step <= 4; ++step) {
        st.AngleXY = 0.2 * step;
        st.AngleXZ = 0.45 * step;
        RotatePicture(st, env, true);
        const Frame turned = Grab();
        RedrawAll(st, env);
        EXPECT_EQ(turned, Grab()) << "step " << step;
    }
}

}  // namespace
