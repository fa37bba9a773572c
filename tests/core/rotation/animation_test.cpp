// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rotation/animation.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Checks how list items become timer intervals and angle steps, and how ticks and step buttons
// change the three plane angles of an EditorState. Angles are in radians and positions in whole
// degrees. Most comparisons are exact, so the expected values repeat the same operations in the
// same order, since another order can round differently.
constexpr double pi = std::numbers::pi;

TEST(RateInterval, ItemsGiveTheTimerIntervals)
{
    const std::optional<int> expected[] = {40, 67, 100, 200, 500, 1000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RateInterval(i), expected[i]) << i;
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    for (int i : {-1, 6, 100, -2147483647 - 1}) EXPECT_EQ(RateInterval(i), std::nullopt) << i;
}

TEST(StepAngle, ItemsGiveTheRadianSteps)
{
    const double expected[] = {pi / 18, pi / 6, pi / 4, pi / 3, pi / 2};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(StepAngle(i).has_value()) << i;
        EXPECT_DOUBLE_EQ(*StepAngle(i), expected[i]) << i;
    }
    EXPECT_EQ(StepAngle(4), pi / 2);
    for (int i : {-1, 5, 6, 2147483647}) EXPECT_EQ(StepAngle(i), std::nullopt) << i;
    // The list starts at "30", matching the start value of the step.
    EXPECT_EQ(StepAngle(1), EditorState{}.AngleStep);
}

TEST(PositionToAngle, MultipliesBeforeDividing)
{
    // d * (pi / 180) differs in the last bit for some d, -178 among them.
    ASSERT_NE(-178 * pi / 180, -178 * (pi / 180));
    for (int d = -180; d <= 180; ++d) EXPECT_EQ(PositionToAngle(d), d * pi / 180) << d;
    EXPECT_EQ(PositionToAngle(180), pi);
}

TEST(AnimationTick, OnlyKeptPlanesTurnByTheirPositions)
{
    EditorState st;
    st.AngleXY = 0.1;
    st.AngleXZ = 0.2;
    st.AngleYZ = 0.3;
    // The entries stand for XY, XZ and YZ in that order, each with its keep flag and its position
    // in degrees.
    const std::array<PlaneDrive, 3> planes{{{true, 10}, {false, 20}, {true, -5}}};
    AnimationTick(st, planes);
    EXPECT_EQ(st.AngleXY, 0.1 + 10 * pi / 180);
    EXPECT_EQ(st.AngleXZ, 0.2);
    EXPECT_EQ(st.AngleYZ, 0.3 + -5 * pi / 180);
    AnimationTick(st, planes);
    // A second tick adds the position again, so the expected sum is written as two additions
    // rather than one of 20 degrees.
    EXPECT_EQ(st.AngleXY, 0.1 + 10 * pi / 180 + 10 * pi / 180);
    EXPECT_EQ(st.AngleYZ, 0.3 + -5 * pi / 180 + -5 * pi / 180);
}

TEST(StepPlane, EachButtonTurnsOnlyItsPlaneByTheStep)
{
    struct Case {
        Plane plane;
        bool up;
        double xy, xz, yz;
    };
    const double s = pi / 4;
    for (const Case& c : {Case{Plane::XY, true, 0.1 + s, 0.2, 0.3}, Case{Plane::XY, false, 0.1 - s, 0.2, 0.3},
                          Case{Plane::XZ, true, 0.1, 0.2 + s, 0.3}, Case{Plane::XZ, false, 0.1, 0.2 - s, 0.3},
                          Case{Plane::YZ, true, 0.1, 0.2, 0.3 + s}, Case{Plane::YZ, false, 0.1, 0.2, 0.3 - s}}) {
        EditorState st;
        st.AngleXY = 0.1;
        st.AngleXZ = 0.2;
        st.AngleYZ = 0.3;
        st.AngleStep = s;
        StepPlane(st, c.plane, c.up);
        EXPECT_EQ(st.AngleXY, c.xy);
        EXPECT_EQ(st.AngleXZ, c.xz);
        EXPECT_EQ(st.AngleYZ, c.yz);
        // Setting a position replaces the angle, whatever the step before left in it.
        SetPlanePosition(st, c.plane, -178);
        EXPECT_EQ(PlaneAngle(st, c.plane), -178 * pi / 180);
    }
}

TEST(AnimationTick, AnglesGrowWithoutBound)
{
    EditorState st;
    const std::array<PlaneDrive, 3> planes{{{false, 0}, {true, 180}, {true, 0}}};
    for (int i = 0; i < 5; ++i) AnimationTick(st, planes);
    // Five additions of pi may round, so this comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(st.AngleXZ, 5 * pi);  // not reduced to a full turn
    EXPECT_EQ(st.AngleXY, 0.0);
    EXPECT_EQ(st.AngleYZ, 0.0);  // kept, but at position 0
}

}  // namespace
