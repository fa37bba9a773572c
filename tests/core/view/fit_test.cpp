// SPDX-License-Identifier: GPL-3.0-or-later
// "Pokazi vse": the largest zoom of the list at which the figure and the
// orientation point fit the drawing area, centred by moving the view.
#include "core/view/fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/view/mainview.h"
#include "core/view/projection.h"
#include "core/view/zoom.h"
#include "stand_ins.h"

namespace {

class FitTest : public ::testing::Test {
protected:
    FakeSurface env;
    EditorState st;

    // A bar of `length` along x from `left`, leaning back in z, with point 0
    // in its middle.
    void Bar(int left, int length, int y = 0)
    {
        TSlika& p = st.Pic;
        p = TSlika{};
        p.PointCount = 3;
        p.X[1] = static_cast<int16_t>(left), p.Y[1] = static_cast<int16_t>(y);
        p.X[2] = static_cast<int16_t>(left + length), p.Y[2] = static_cast<int16_t>(y);
        p.X[3] = static_cast<int16_t>(left + length / 2), p.Y[3] = static_cast<int16_t>(y), p.Z[3] = 8;
        p.X[0] = static_cast<int16_t>(left + length / 2), p.Y[0] = static_cast<int16_t>(y);
        p.LineCount = 2;
        p.Lines[1] = {1, 2};
        p.Lines[2] = {2, 3};
        CommitPicture(st);
    }

    struct Gaps {
        int left, right, top, bottom;
    };
    // Free pixels between the placed points 0..n and the area's edges.
    Gaps GapsNow() const
    {
        const DrawingLayout lay = env.Layout();
        const ViewPlacement v = PlaceMainView(st, lay);
        int lo = 1 << 20, hi = -(1 << 20), top = lo, bottom = hi;
        for (int p = 0; p <= st.Pic.PointCount; ++p) {
            const ScreenPoint s = ProjectPoint(v, st.Pic.X[p], st.Pic.Y[p], st.Pic.Z[p]);
            lo = std::min<int>(lo, s.x), hi = std::max<int>(hi, s.x);
            top = std::min<int>(top, s.y), bottom = std::max<int>(bottom, s.y);
        }
        return {lo, lay.clientWidth - lay.sidePanelWidth - 1 - hi, top - lay.buttonPanelHeight,
                lay.clientHeight - lay.statusHeight - 1 - bottom};
    }
};

TEST_F(FitTest, EachZoomOfTheListIsChosenForAFigureThatFitsThereAndNotOneStepLarger)
{
    // The area is 509 by 332 pixels; 480 leaves the margins and some rounding.
    for (int index = 0; index < ZoomEntries; ++index) {
        const double zoom = ZoomFromIndex(index, 1);
        const int length = static_cast<int>(480 / zoom);
        // Far outside the view at every zoom.
        for (int left : {2000, -2400 - length}) {
            Bar(left, length);
            st.Zoom = 1;
            st.AutoCenter = false;
            st.PanX = st.PanY = 0;
            RedrawAll(st, env);
            EXPECT_TRUE(GapsNow().left > 508 || GapsNow().right > 508) << "off the view";
            EXPECT_EQ(FitZoomIndex(st, env.Layout()), index) << zoom;
            EXPECT_EQ(FitAll(st, env), index);
            EXPECT_EQ(st.Zoom, zoom);
            EXPECT_FALSE(st.AutoCenter) << "the view moved as a drag of the view moves it";
            const Gaps g = GapsNow();
            EXPECT_GE(std::min({g.left, g.right, g.top, g.bottom}), FitMargin) << zoom;
            // On the view's middle, which lies half a pixel off the area's,
            // give or take the rounding of each end.
            EXPECT_LE(std::abs(g.left - g.right), 2) << "centred";
            EXPECT_LE(std::abs(g.top - g.bottom), 2) << "centred";
        }
    }
}

TEST_F(FitTest, TheOrientationPointCounts)
{
    Bar(0, 40);
    ASSERT_EQ(FitZoomIndex(st, env.Layout()), 0);
    st.Pic.X[0] = 1000;
    EXPECT_EQ(FitZoomIndex(st, env.Layout()), 5) << "1:4 is the largest showing 0..1000 in 492 pixels";
    FitAll(st, env);
    EXPECT_GE(GapsNow().left, FitMargin);
    EXPECT_GE(GapsNow().right, FitMargin);
    // The projection windows are placed on the middle of everything shown.
    EXPECT_EQ(st.CenterX, 500);
    EXPECT_EQ(st.CenterY, 0);
    EXPECT_EQ(st.CenterZ, 4);
}

TEST_F(FitTest, TooLargeForEveryZoomTakesTheSmallest)
{
    Bar(-30000, 60000);
    EXPECT_EQ(FitZoomIndex(st, env.Layout()), ZoomEntries - 1);
}

TEST_F(FitTest, AnEmptyPictureOrADragChangesNothing)
{
    st.Zoom = 2;
    st.PanX = 17;
    EXPECT_FALSE(CanFitAll(st));
    EXPECT_EQ(FitAll(st, env), std::nullopt);
    EXPECT_EQ(st.Zoom, 2);
    EXPECT_EQ(st.PanX, 17);
    Bar(5000, 10);
    st.Dragging = true;
    EXPECT_FALSE(CanFitAll(st));
    EXPECT_EQ(FitAll(st, env), std::nullopt);
    EXPECT_EQ(st.Zoom, 2);
}

}  // namespace
