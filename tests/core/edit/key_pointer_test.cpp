// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard pointer: which steps each key hands on, and where.
#include <gtest/gtest.h>

#include <vector>

#include "core/edit/key_pointer.h"

namespace {

using K = PointerStep::Kind;

// Builds an expected step with every field given, so whole steps can be compared. Leaving out the
// shift state means that no key is held.
PointerStep S(K kind, MouseButton b, int x, int y, ShiftState shift = {})
{
    PointerStep s;
    s.kind = kind;
    s.button = b;
    s.shift = shift;
    s.x = x;
    s.y = y;
    return s;
}
// A move is expected to carry Left in its button field.
PointerStep MoveTo(int x, int y, ShiftState shift = {}) { return S(K::Move, MouseButton::Left, x, y, shift); }

// A drawing area of 400 x 300 below a 33-pixel tool bar.
KeyPointer InArea()
{
    KeyPointer k;
    // The right and bottom limits are outside the area: x runs from 0 to 399 and y from 33 to 332.
    k.SetArea(0, 33, 400, 333);
    return k;
}

TEST(KeyPointer, StartsInTheMiddleOrWhereTheMouseLastWasInTheArea)
{
    KeyPointer k = InArea();
    // The middle is (200, 183), halfway between 33 and 333 in height, and the key then steps one
    // pixel to the right.
    EXPECT_EQ(k.Press(PointerKey::Right, {}, false), std::vector{MoveTo(201, 183)});

    KeyPointer m = InArea();
    m.MouseAt(50, 60);
    m.MouseAt(450, 60);  // over the side panel: not in the area
    m.MouseAt(50, 10);   // over the tool bar
    // Neither outside position replaced (50, 60), so one step up gives 59.
    EXPECT_EQ(m.Press(PointerKey::Up, {}, false), std::vector{MoveTo(50, 59)});
}

TEST(KeyPointer, ArrowsStepOnePixelOrTenWithShiftAndStopAtTheEdges)
{
    const ShiftState shift{true, false}, ctrl{false, true};
    struct Case {
        PointerKey key;
        ShiftState mods;
        int x, y;
    };
    const Case cases[] = {
        {PointerKey::Left, {}, 9, 40},      {PointerKey::Left, shift, 0, 40},  {PointerKey::Left, shift, 0, 40},
        {PointerKey::Right, shift, 10, 40}, {PointerKey::Up, {}, 10, 39},      {PointerKey::Up, shift, 10, 33},
        {PointerKey::Down, ctrl, 10, 34},   {PointerKey::Down, shift, 10, 44},
    };
    // One pointer runs through all rows, so each row starts where the last one ended and their
    // order matters. The third row is already at the edge and must still hand on a move.
    KeyPointer k = InArea();
    k.MouseAt(10, 40);
    for (const Case& c : cases) {
        const auto steps = k.Press(c.key, c.mods, false);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0], MoveTo(c.x, c.y, c.mods)) << "to " << c.x << "," << c.y;
    }
    // The last pixel inside the area, where both limits hold at once.
    k.MouseAt(399, 332);
    EXPECT_EQ(k.Press(PointerKey::Right, shift, true), std::vector{MoveTo(399, 332, shift)}) << "repeats move too";
    EXPECT_EQ(k.Press(PointerKey::Down, {}, false), std::vector{MoveTo(399, 332)});
}

TEST(KeyPointer, SpaceIsTheLeftButtonHeldOnceThroughTheKeyboardsRepeats)
{
    const ShiftState ctrl{false, true};
    KeyPointer k = InArea();
    k.MouseAt(100, 100);
    EXPECT_EQ(k.Press(PointerKey::Space, ctrl, false), std::vector{S(K::Down, MouseButton::Left, 100, 100, ctrl)});
    // A held key may repeat as presses and releases alike. Neither may reach the editor, or one
    // long drag would fall apart into many clicks.
    EXPECT_TRUE(k.Press(PointerKey::Space, ctrl, true).empty());
    EXPECT_TRUE(k.Release(PointerKey::Space, ctrl, true).empty());
    EXPECT_EQ(k.Press(PointerKey::Down, ctrl, false), std::vector{MoveTo(100, 101, ctrl)});
    EXPECT_TRUE(k.Press(PointerKey::Enter, {}, false).empty()) << "no click while the button is held";
    // The release carries the keys held now, not those of the press, and the place the arrow moved
    // to.
    EXPECT_EQ(k.Release(PointerKey::Space, {}, false), std::vector{S(K::Up, MouseButton::Left, 100, 101)});
    EXPECT_TRUE(k.Release(PointerKey::Space, {}, false).empty());
}

TEST(KeyPointer, EnterClicksTheLeftButtonAndTheMenuKeyTheRight)
{
    const ShiftState shift{true, false};
    KeyPointer k = InArea();
    k.MouseAt(30, 40);
    // One press gives the whole click, down and up, at the same place. That is why letting go of
    // Enter below gives nothing.
    EXPECT_EQ(k.Press(PointerKey::Enter, shift, false),
              (std::vector{S(K::Down, MouseButton::Left, 30, 40, shift), S(K::Up, MouseButton::Left, 30, 40, shift)}));
    EXPECT_EQ(k.Press(PointerKey::Menu, {}, false),
              (std::vector{S(K::Down, MouseButton::Right, 30, 40), S(K::Up, MouseButton::Right, 30, 40)}));
    EXPECT_TRUE(k.Press(PointerKey::Menu, {}, true).empty());
    EXPECT_TRUE(k.Release(PointerKey::Enter, {}, false).empty());
}

TEST(KeyPointer, ASpaceLetGoHandsNoReleaseOn)
{
    KeyPointer k = InArea();
    k.MouseAt(30, 40);
    ASSERT_EQ(k.Press(PointerKey::Space, {}, false).size(), 1u);
    // Drops the held button without a step, so the later key release must not turn into a button
    // release.
    k.LetGo();
    EXPECT_FALSE(k.SpaceHeld());
    EXPECT_TRUE(k.Release(PointerKey::Space, {}, false).empty());
    EXPECT_EQ(k.Press(PointerKey::Space, {}, false).size(), 1u) << "the next press is a press again";
}

TEST(KeyPointer, ASmallerAreaBringsThePointerIn)
{
    KeyPointer k = InArea();
    k.MouseAt(390, 300);
    k.SetArea(0, 33, 200, 233);
    // The old place (390, 300) is pulled to the last pixel inside: 199 and 232, since the limits
    // 200 and 233 are already outside.
    EXPECT_EQ(k.X(), 199);
    EXPECT_EQ(k.Y(), 232);
}

}  // namespace
