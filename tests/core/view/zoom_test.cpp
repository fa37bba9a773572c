// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the zoom rules as plain functions, without a window. List entries 0 to 6 stand for
// factors from 8 down to 0.125; the menu functions step through entries, while the button
// functions step the factor itself. A label is derived from the factor alone, so it stays right
// whichever way the zoom was changed.
TEST(ZoomList, IndexMapsToFactorAndOthersKeepTheCurrent)
{
    const double factors[] = {8, 4, 2, 1, 0.5, 0.25, 0.125};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ZoomFromIndex(i, 3.0), factors[i]);
        // Exact comparison works because all the factors are powers of two.
        EXPECT_EQ(ZoomListIndex(factors[i]), i);
    }
    EXPECT_EQ(ZoomFromIndex(-1, 4.0), 4.0);
    EXPECT_EQ(ZoomFromIndex(7, 0.25), 0.25);
    EXPECT_EQ(ZoomListIndex(3.0), std::nullopt);
    EXPECT_EQ(ZoomListIndex(16.0), std::nullopt);
}

TEST(ZoomMenu, StepsFromTheListEntry)
{
    EXPECT_EQ(PovecajIndex(0), 0);    // "8:1": nothing changes
    EXPECT_EQ(PomanjsajIndex(6), 6);  // "1:8"
    EXPECT_EQ(PovecajIndex(3), 2);
    EXPECT_EQ(PovecajIndex(1), 0);  // "4:1" to "8:1"
    EXPECT_EQ(PomanjsajIndex(3), 4);
    // No entry selected: "P&omanjsaj" selects "8:1", "&Povecaj" leaves it.
    EXPECT_EQ(PomanjsajIndex(-1), 0);
    // From -1 the step down goes to entry 0, which is the largest zoom, 8.
    EXPECT_EQ(ZoomFromIndex(PomanjsajIndex(-1), 1.0), 8.0);
    EXPECT_EQ(PovecajIndex(-1), -1);
    EXPECT_EQ(ZoomFromIndex(PovecajIndex(-1), 0.5), 0.5);
    for (int i : {-1, 0, 3, 6}) EXPECT_EQ(ZoomFromIndex(NormalIndex(i), 8.0), 1.0);
}

TEST(ZoomMenu, ButtonsDoNotMoveTheListSoTheMenuStepsFromItsEntry)
{
    int index = 3;  // "1:1"
    // The buttons go from 1 to 4 but leave the entry at 3, so the menu step to entry 2 lowers the
    // zoom to 2.
    double zoom = ZoomIn(ZoomIn(1.0));
    ASSERT_EQ(zoom, 4.0);
    const ZoomLabel label = ZoomLabelFor(zoom);
    index = PovecajIndex(index);
    zoom = ZoomFromIndex(index, zoom);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(zoom, 2.0);
    EXPECT_EQ(label, (ZoomLabel{"4x", false}));
}

TEST(ZoomButtons, StopAtTheLimits)
{
    // 8 and 0.125 share the text "8x"; the flag, true below 1, tells them apart.
    EXPECT_EQ(ZoomIn(8.0), 8.0);
    EXPECT_EQ(ZoomLabelFor(ZoomIn(8.0)), (ZoomLabel{"8x", false}));
    EXPECT_EQ(ZoomOut(0.125), 0.125);
    EXPECT_EQ(ZoomLabelFor(ZoomOut(0.125)), (ZoomLabel{"8x", true}));
}

TEST(ZoomButtons, SequenceFromTheStart)
{
    struct Step {
        bool in;
        double zoom;
        ZoomLabel label;
    };
    // The last step repeats 8.0 to show that the limit holds.
    const std::vector<Step> steps = {
        {false, 0.5, {"2x", true}}, {false, 0.25, {"4x", true}}, {true, 0.5, {"2x", true}},  {true, 1.0, {"1x", false}},
        {true, 2.0, {"2x", false}}, {true, 4.0, {"4x", false}},  {true, 8.0, {"8x", false}}, {true, 8.0, {"8x", false}},
    };
    double zoom = 1.0;
    for (const Step& s : steps) {
        zoom = s.in ? ZoomIn(zoom) : ZoomOut(zoom);
        EXPECT_EQ(zoom, s.zoom);
        EXPECT_EQ(ZoomLabelFor(zoom), s.label) << s.zoom;
    }
}

TEST(ZoomLabelRule, MatchesTheSettingsSwitch)
{
    EXPECT_EQ(ZoomLabelFor(0.25), (ZoomLabel{"4x", true}));
    EXPECT_EQ(ZoomLabelFor(2.0), (ZoomLabel{"2x", false}));
    EXPECT_EQ(ZoomLabelFor(0.125), (ZoomLabel{"8x", true}));
    EXPECT_EQ(ZoomListIndex(4.0), 1);
    EXPECT_EQ(ZoomListIndex(0.125), 6);
}

}  // namespace
