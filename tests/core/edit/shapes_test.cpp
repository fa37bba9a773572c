// SPDX-License-Identifier: GPL-3.0-or-later
// Line chains, rectangles and regular polygons drawn with the mouse.
#include <ostream>
#include <string>
#include <vector>

#include "core/edit/shapes.h"
#include "core/rotation/rotate.h"
#include "edit_fixture.h"

namespace {

struct P3 {
    int x, y, z;
    bool operator==(const P3&) const = default;
};

std::vector<P3> PointsFrom(const TSlika& pic, int first)
{
    std::vector<P3> out;
    for (int p = first; p <= pic.PointCount; ++p) out.push_back({pic.X[p], pic.Y[p], pic.Z[p]});
    return out;
}

std::vector<TCrta> LinesFrom(const TSlika& pic, int first)
{
    std::vector<TCrta> out;
    for (int k = first; k <= pic.LineCount; ++k) out.push_back(pic.Lines[k]);
    return out;
}

class ShapeTest : public EditTest {
protected:
    void SetUp() override { PlaceOrigin(0, 0); }

    // One line drawn, the line tool about to start a new chain in slot 3,
    // whose reference copy holds stale coordinates.
    void ChainAboutToStart()
    {
        AddPoint(5, 5);
        AddPoint(40, 5);
        AddLine(1, 2);
        Settle();
        st.PicRef.X[3] = 300;
        st.PicRef.Y[3] = 200;
        st.Tool = Tool::Line;
        st.FirstStep = true;
    }
};

TEST_F(ShapeTest, SquareFromTwoCornersCommitsFivePointsFourLines)
{
    st.Tool = Tool::Square;
    Press(10, 10);
    EXPECT_EQ(env.prompter.status, "Potegni kvadrat in spusti gumb.");
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(st.Pic.PointCount, 0);  // the first corner waits in the free slot
    Move(30, 50);
    // Rubber outline only: its edge is black, its inside untouched.
    EXPECT_EQ(env.surface.main.Pixel(20, 10), clBlack);
    EXPECT_EQ(env.surface.main.Pixel(20, 30), clWhite);
    Release(30, 50);

    EXPECT_EQ(PointsFrom(st.Pic, 1),
              (std::vector<P3>{{10, 10, 0}, {30, 10, 0}, {30, 50, 0}, {10, 50, 0}, {10, 10, 0}}));
    EXPECT_EQ(LinesFrom(st.Pic, 1), (std::vector<TCrta>{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_EQ(Figure(st.PicShown), Figure(st.Pic));
    EXPECT_FALSE(st.Dragging);
    EXPECT_EQ(Snap(), Reference());
    EXPECT_EQ(env.surface.main.Pixel(20, 10), clBlack);
}

TEST_F(ShapeTest, SquareAppendsAfterExistingFigure)
{
    AddPoint(1, 1);
    AddPoint(2, 2);
    AddLine(1, 2);
    Settle();
    st.Tool = Tool::Square;
    Drag({40, 40}, {60, 70});
    EXPECT_EQ(st.Pic.PointCount, 7);
    EXPECT_EQ(LinesFrom(st.Pic, 2), (std::vector<TCrta>{{3, 4}, {4, 5}, {5, 6}, {6, 7}}));
    EXPECT_EQ((P3{st.Pic.X[7], st.Pic.Y[7], 0}), (P3{40, 40, 0}));
}

struct PolygonCase {
    const char* name;
    std::optional<std::string> answer;  // nullopt: box cancelled
    int corners;
};
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonCorners : public ShapeTest, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(PolygonCorners, BuildsClosedChainOnTheCircle)
{
    const PolygonCase& c = GetParam();
    st.Tool = Tool::Polygon;
    env.dialogs.ExpectInput(c.answer);
    Press(-10, -10);
    EXPECT_EQ(env.prompter.status, "Potegni krog in spusti gumb.");
    Move(10, 40);  // the box is forced square: the corner becomes (10, 10)
    EXPECT_EQ(st.AnchorY, 10);
    Release(99, 99);  // the release position is not used

    EXPECT_EQ(env.dialogs.log.back(), "input:Risanje veckotnikov|Stevilo kotov:|20");
    ASSERT_EQ(st.Pic.PointCount, c.corners + 1);
    ASSERT_EQ(st.Pic.LineCount, c.corners);
    EXPECT_EQ((P3{st.Pic.X[1], st.Pic.Y[1], 0}), (P3{10, 0, 0}));
    EXPECT_EQ((P3{st.Pic.X[c.corners + 1], st.Pic.Y[c.corners + 1], st.Pic.Z[c.corners + 1]}), (P3{10, 0, 0}));
    for (int i = 1; i <= c.corners; ++i) {
        // Every corner lies on the circle of radius 10 about (0, 0).
        const double r = std::hypot(st.Pic.X[i], st.Pic.Y[i]);
        EXPECT_NEAR(r, 10.0, 0.75) << "corner " << i;
        EXPECT_EQ(st.Pic.Lines[i], (TCrta{static_cast<int16_t>(i), static_cast<int16_t>(i + 1)}));
    }
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(Snap(), Reference());
}

INSTANTIATE_TEST_SUITE_P(Answers, PolygonCorners,
                         ::testing::Values(PolygonCase{"four", "4", 4}, PolygonCase{"one", "1", 1},
                                           PolygonCase{"cancelled", std::nullopt, 20},
                                           PolygonCase{"blanks_and_sign", " +6", 6}),
                         [](const auto& p) { return std::string(p.param.name); });

// The square box of a press far down the window can end below the 16-bit
// range: the corner remembered for the erase must be the one drawn.
TEST_F(ShapeTest, PolygonBoxPastTheSixteenBitRangeIsErasedOnCancel)
{
    st.Tool = Tool::Polygon;
    const Shot before = Snap();
    env.dialogs.ExpectInput("");
    env.dialogs.ExpectInformation("Vnos v polju ST KOTOV je nepravilen.");
    Press(-10000, 30000);
    Move(200, 0);  // the corner's y would be 30000 + 10200
    Move(250, 0);
    Release(250, 0);
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_TRUE(Snap() == before) << Dark(env.surface.main) << " dark pixels left in the main view";
}

TEST_F(ShapeTest, FourCornerPolygonMatchesTheExample)
{
    st.Tool = Tool::Polygon;
    env.dialogs.ExpectInput("4");
    Press(-10, -10);
    Move(10, 10);
    Release(10, 10);
    EXPECT_EQ(PointsFrom(st.Pic, 1), (std::vector<P3>{{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}}));
    // A one-corner polygon is a zero-length line; covered by the table above.
}

TEST_F(ShapeTest, PolygonDraggedLeftLiesAboveLeftOfPress)
{
    st.Tool = Tool::Polygon;
    env.dialogs.ExpectInput("4");
    Press(100, 100);
    Move(60, 180);  // the vertical position does not matter
    EXPECT_EQ(st.AnchorX, 60);
    EXPECT_EQ(st.AnchorY, 60);
    // The rubber circle sits in the box (60..100, 60..100).
    EXPECT_EQ(Dark(env.surface.main), [&] {
        int n = 0;
        for (int y = 60; y < 100; ++y)
            for (int x = 60; x < 100; ++x) n += env.surface.main.Pixel(x, y) != clWhite;
        return n;
    }());
    Release(60, 180);
    // Centre (80, 80); the first corner on the side of the drag's end.
    EXPECT_EQ(PointsFrom(st.Pic, 1),
              (std::vector<P3>{{60, 80, 0}, {80, 60, 0}, {100, 80, 0}, {80, 100, 0}, {60, 80, 0}}));
}

// The centre is Round(sum / Zoom) div 2, the div truncating toward zero:
// odd and negative sums and zoom 2 tell it from rounding or flooring.
// Four corners land exactly on (cx + r, cy), (cx, cy + r), (cx - r, cy),
// (cx, cy - r) with r = x0 - cx.
struct CentreCase {
    const char* name;
    double zoom;
    int originX, originY;  // client pixel of picture point (0, 0)
    int pressX, pressY;
    int moveX;  // the box is forced square from it
    std::vector<P3> corners;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class PolygonCentre : public ShapeTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(PolygonCentre, TruncatesTheHalvedSum)
{
    const CentreCase& c = GetParam();
    st.Zoom = c.zoom;
    PlaceOrigin(c.originX, c.originY);
    st.Tool = Tool::Polygon;
    env.dialogs.ExpectInput("4");
    Press(c.pressX, c.pressY);
    Move(c.moveX, 0);
    Release(c.moveX, 0);
    EXPECT_EQ(PointsFrom(st.Pic, 1), c.corners);
    EXPECT_EQ(LinesFrom(st.Pic, 1), (std::vector<TCrta>{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(Snap(), Reference());
}

INSTANTIATE_TEST_SUITE_P(
    Sums, PolygonCentre,
    ::testing::Values(
        // sums 7, 7: centre (3, 3), not (4, 4); r = 4
        CentreCase{"odd_sum", 1.0, 0, 0, 0, 0, 7, {{7, 3, 0}, {3, 7, 0}, {-1, 3, 0}, {3, -1, 0}, {7, 3, 0}}},
        // sums -7, -7: centre (-3, -3), not (-4, -4); r = -4
        CentreCase{"negative_odd_sum",
                   1.0,
                   100,
                   100,
                   100,
                   100,
                   93,
                   {{-7, -3, 0}, {-3, -7, 0}, {1, -3, 0}, {-3, 1, 0}, {-7, -3, 0}}},
        // sums -5, -5: centre (-2, -2), flooring gives -3; r = -3
        CentreCase{"negative_sum_toward_zero",
                   1.0,
                   100,
                   100,
                   100,
                   100,
                   95,
                   {{-5, -2, 0}, {-2, -5, 0}, {1, -2, 0}, {-2, 1, 0}, {-5, -2, 0}}},
        // sums -1 and 15: centre (0, 7); r = 3
        CentreCase{
            "mixed_signs", 1.0, 100, 100, 96, 104, 103, {{3, 7, 0}, {0, 10, 0}, {-3, 7, 0}, {0, 4, 0}, {3, 7, 0}}},
        // sums 14, -14 halved by the zoom to 7, -7: centre (3, -3); x0 = 7
        CentreCase{"zoom2_odd_halves",
                   2.0,
                   100,
                   100,
                   100,
                   86,
                   114,
                   {{7, -3, 0}, {3, 1, 0}, {-1, -3, 0}, {3, -7, 0}, {7, -3, 0}}},
        // sums 15, -15: 7.5 and -7.5 round to even 8, -8, so the centre is
        // (4, -4); x0 = 7.5 rounds to 8
        CentreCase{"zoom2_halves_to_even",
                   2.0,
                   100,
                   100,
                   100,
                   85,
                   115,
                   {{8, -4, 0}, {4, 0, 0}, {0, -4, 0}, {4, -8, 0}, {8, -4, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadCorners {
    const char* name;
    const char* text;
};
void PrintTo(const BadCorners& c, std::ostream* os) { *os << c.name; }

class PolygonRefused : public ShapeTest, public ::testing::WithParamInterface<BadCorners> {};

TEST_P(PolygonRefused, ReportsAndAddsNothing)
{
    AddPoint(200, 200);
    Settle();
    const Shot before = Snap();
    const TSlika ref = st.PicRef;
    st.Tool = Tool::Polygon;
    env.dialogs.ExpectInput(std::string(GetParam().text));
    env.dialogs.ExpectInformation("Vnos v polju ST KOTOV je nepravilen.");
    Press(50, 50);
    Move(70, 60);
    Move(90, 60);
    Release(90, 90);
    EXPECT_EQ(st.Pic.PointCount, 1);
    EXPECT_EQ(st.Pic.LineCount, 0);
    EXPECT_EQ(st.PicRef, ref);
    EXPECT_TRUE(st.Modified);  // set by the press
    EXPECT_FALSE(st.Dragging);
    EXPECT_EQ(Snap(), before);  // the rubber circle is gone
}

INSTANTIATE_TEST_SUITE_P(Texts, PolygonRefused,
                         ::testing::Values(BadCorners{"letters", "abc"}, BadCorners{"empty", ""},
                                           BadCorners{"zero", "0"}, BadCorners{"negative", "-3"},
                                           BadCorners{"fraction", "4.5"}, BadCorners{"too_long", "99999999999"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeTest, LineChainWithZeroLengthSegmentThenNewChain)
{
    st.Tool = Tool::Line;
    st.FirstStep = true;  // the line button was pressed down
    Press(20, 20);
    EXPECT_EQ(env.prompter.status, "Potegni crto in spusti gumb.");
    EXPECT_EQ(st.Pic.PointCount, 1);
    Release(20, 20);  // zero length: two points at one place
    EXPECT_EQ(env.prompter.status, "Potegni naslednjo crto.");
    EXPECT_EQ(PointsFrom(st.Pic, 1), (std::vector<P3>{{20, 20, 0}, {20, 20, 0}}));
    EXPECT_EQ(LinesFrom(st.Pic, 1), (std::vector<TCrta>{{1, 2}}));

    // The chain goes on from its last point.
    Press(20, 20);
    EXPECT_EQ(st.Pic.PointCount, 2);
    Move(40, 30);
    EXPECT_EQ(env.surface.main.Pixel(30, 25), clBlack);  // rubber line from (20, 20)
    Move(60, 20);
    EXPECT_EQ(env.surface.main.Pixel(30, 25), clWhite);  // erased by the next move
    Release(60, 20);
    EXPECT_EQ(LinesFrom(st.Pic, 1), (std::vector<TCrta>{{1, 2}, {2, 3}}));
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_EQ(Snap(), Reference());

    // The button up and down again: a new, unconnected chain.
    st.FirstStep = true;
    Press(100, 100);
    Move(120, 100);
    Release(120, 100);
    EXPECT_EQ(PointsFrom(st.Pic, 4), (std::vector<P3>{{100, 100, 0}, {120, 100, 0}}));
    EXPECT_EQ(LinesFrom(st.Pic, 3), (std::vector<TCrta>{{4, 5}}));
}

TEST_F(ShapeTest, LineAtZoomTwoUsesPictureUnits)
{
    st.Zoom = 2.0;
    PlaceOrigin(100, 100);
    st.Tool = Tool::Line;
    st.FirstStep = true;
    Press(105, 107);  // (2.5, 3.5) rounds to even: (2, 4)
    Move(140, 100);
    Release(141, 100);
    EXPECT_EQ(PointsFrom(st.Pic, 1), (std::vector<P3>{{2, 4, 0}, {20, 0, 0}}));
    EXPECT_EQ(Snap(), Reference());
}

// A release of another button ends the gesture: the rubber band goes, the
// screen is as before and nothing is committed.
struct CancelCase {
    const char* name;
    Tool tool;
    bool firstStep;
    double zoom;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelledGesture : public EditTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledGesture, LeavesCanvasPixelIdentical)
{
    const CancelCase& c = GetParam();
    st.Zoom = c.zoom;
    PlaceOrigin(300, 150);
    AddPoint(3, 3);
    AddPoint(33, 13);
    AddLine(1, 2);
    env.surface.showPoints = true;
    env.surface.projectionsShown = true;
    Settle();
    const Shot before = Snap();
    const TSlika ref = st.PicRef;
    const int points = st.Pic.PointCount, lines = st.Pic.LineCount;

    st.Tool = c.tool;
    st.FirstStep = c.firstStep;
    Press(303, 157);
    Move(321, 170);
    Move(347, 201);
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 350, 205);
    EXPECT_FALSE(st.Dragging);
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(st.Pic.LineCount, lines);
    // Only a chain start has placed its first point, and the copies hold it.
    const bool chainStart = c.tool == Tool::Line && c.firstStep;
    EXPECT_EQ(st.Pic.PointCount, points + (chainStart ? 1 : 0));
    if (chainStart) {
        EXPECT_EQ(st.PicRef, st.Pic);
        EXPECT_EQ(st.PicShown, st.Pic);
    } else {
        EXPECT_EQ(st.PicRef, ref);
    }

    // The following left release adds nothing.
    Move(360, 210);
    Release(360, 210);
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(st.Pic.LineCount, lines);
}

INSTANTIATE_TEST_SUITE_P(Tools, CancelledGesture,
                         ::testing::Values(CancelCase{"square", Tool::Square, false, 1.0},
                                           CancelCase{"square_zoom2", Tool::Square, false, 2.0},
                                           CancelCase{"square_zoom_half", Tool::Square, false, 0.5},
                                           CancelCase{"polygon", Tool::Polygon, false, 1.0},
                                           CancelCase{"polygon_zoom2", Tool::Polygon, false, 2.0},
                                           CancelCase{"chain_start", Tool::Line, true, 1.0},
                                           CancelCase{"chain_start_zoom2", Tool::Line, true, 2.0},
                                           CancelCase{"chain_running", Tool::Line, false, 1.0},
                                           CancelCase{"chain_running_zoom_half", Tool::Line, false, 0.5},
                                           CancelCase{"box_select", Tool::BoxSelect, false, 1.0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShapeTest, ChainStartEndedByAnotherButtonSurvivesARotationStep)
{
    ChainAboutToStart();
    Press(20, 30);
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 20, 30);
    Release(20, 30);

    RotatePicture(st, env.surface, false);  // all angles 0: nothing may move
    ASSERT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ((P3{st.Pic.X[3], st.Pic.Y[3], st.Pic.Z[3]}), (P3{20, 30, 0}));
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));

    // The chain goes on from the point where it was started.
    Press(60, 30);
    Release(60, 70);
    EXPECT_EQ(LinesFrom(st.Pic, 2), (std::vector<TCrta>{{3, 4}}));
}

TEST_F(ShapeTest, ChainStartSurvivesARotationTickWhileTheButtonIsHeld)
{
    ChainAboutToStart();
    Press(20, 30);
    RotatePicture(st, env.surface, false);  // an animation tick, all angles 0
    Move(50, 60);
    Release(60, 70);
    ASSERT_EQ(st.Pic.PointCount, 4);
    EXPECT_EQ(PointsFrom(st.Pic, 3), (std::vector<P3>{{20, 30, 0}, {60, 70, 0}}));
    EXPECT_EQ(LinesFrom(st.Pic, 2), (std::vector<TCrta>{{3, 4}}));
}

// --- capacity -----------------------------------------------------------

struct Fill {
    int points, lines;
};

struct CapacityCase {
    const char* name;
    Tool tool;
    bool firstStep;
    Fill fill;
    const char* corners;  // polygon answer, or null
    bool fits;
    int addedPoints, addedLines;
};
void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class Capacity : public EditTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(Capacity, RefusesWhatWouldNotFit)
{
    const CapacityCase& c = GetParam();
    PlaceOrigin(0, 0);
    // Points far from the gesture, lines that draw nothing.
    for (int i = 0; i < c.fill.points; ++i) AddPoint(600 + i % 50, 300 + i / 50);
    for (int i = 0; i < c.fill.lines; ++i) AddLine(0, 0);
    Settle();
    const Shot before = Snap();
    const TSlika ref = st.PicRef;

    st.Tool = c.tool;
    st.FirstStep = c.firstStep;
    if (c.corners) env.dialogs.ExpectInput(std::string(c.corners));
    if (!c.fits) env.dialogs.ExpectInformation(PictureFullText);
    Press(10, 10);
    Move(40, 40);
    Release(40, 40);

    EXPECT_FALSE(st.Dragging);
    EXPECT_TRUE(env.dialogs.Done());
    if (c.fits) {
        EXPECT_EQ(st.Pic.PointCount, c.fill.points + c.addedPoints);
        EXPECT_EQ(st.Pic.LineCount, c.fill.lines + c.addedLines);
        EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    } else {
        EXPECT_EQ(st.Pic.PointCount, c.fill.points);
        EXPECT_EQ(st.Pic.LineCount, c.fill.lines);
        EXPECT_EQ(st.PicRef, ref);
        EXPECT_EQ(Snap(), before);
    }
    EXPECT_LE(st.Pic.PointCount, MaxPoints);
    EXPECT_LE(st.Pic.LineCount, MaxLines);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Capacity,
    ::testing::Values(CapacityCase{"chain_start_points_fit", Tool::Line, true, {798, 0}, nullptr, true, 2, 1},
                      CapacityCase{"chain_start_points_full", Tool::Line, true, {799, 0}, nullptr, false, 0, 0},
                      CapacityCase{"chain_start_lines_fit", Tool::Line, true, {0, 1599}, nullptr, true, 2, 1},
                      CapacityCase{"chain_start_lines_full", Tool::Line, true, {0, 1600}, nullptr, false, 0, 0},
                      CapacityCase{"chain_points_fit", Tool::Line, false, {799, 0}, nullptr, true, 1, 1},
                      CapacityCase{"chain_points_full", Tool::Line, false, {800, 0}, nullptr, false, 0, 0},
                      CapacityCase{"chain_lines_full", Tool::Line, false, {5, 1600}, nullptr, false, 0, 0},
                      CapacityCase{"chain_lines_fit", Tool::Line, false, {5, 1599}, nullptr, true, 1, 1},
                      CapacityCase{"square_points_fit", Tool::Square, false, {795, 0}, nullptr, true, 5, 4},
                      CapacityCase{"square_points_full", Tool::Square, false, {796, 0}, nullptr, false, 0, 0},
                      CapacityCase{"square_lines_fit", Tool::Square, false, {0, 1596}, nullptr, true, 5, 4},
                      CapacityCase{"square_lines_full", Tool::Square, false, {0, 1597}, nullptr, false, 0, 0},
                      CapacityCase{"square_at_800", Tool::Square, false, {800, 0}, nullptr, false, 0, 0},
                      CapacityCase{"square_at_1600_lines", Tool::Square, false, {0, 1600}, nullptr, false, 0, 0},
                      CapacityCase{"polygon_press_points_full", Tool::Polygon, false, {799, 0}, nullptr, false, 0, 0},
                      CapacityCase{"polygon_press_lines_full", Tool::Polygon, false, {0, 1600}, nullptr, false, 0, 0},
                      CapacityCase{"polygon_press_at_800", Tool::Polygon, false, {800, 0}, nullptr, false, 0, 0},
                      CapacityCase{"polygon_points_fit", Tool::Polygon, false, {795, 0}, "4", true, 5, 4},
                      CapacityCase{"polygon_points_full", Tool::Polygon, false, {795, 0}, "5", false, 0, 0},
                      CapacityCase{"polygon_lines_fit", Tool::Polygon, false, {0, 1596}, "4", true, 5, 4},
                      CapacityCase{"polygon_lines_full", Tool::Polygon, false, {0, 1596}, "5", false, 0, 0},
                      CapacityCase{"polygon_huge_count", Tool::Polygon, false, {0, 0}, "2147483647", false, 0, 0},
                      CapacityCase{"new_point_fit", Tool::NewPoint, false, {799, 0}, nullptr, true, 1, 0},
                      CapacityCase{"new_point_full", Tool::NewPoint, false, {800, 1600}, nullptr, false, 0, 0},
                      CapacityCase{
                          "new_point_lines_full_fits", Tool::NewPoint, false, {10, 1600}, nullptr, true, 1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
