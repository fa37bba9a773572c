// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/model/editor_state.h"

namespace {

// Fills X from slot 1 upward and sets PointCount to the number of values. Slot 0 is left alone
// because ComputeCenter treats point zero apart from the points it measures.
EditorState WithXs(std::initializer_list<int16_t> xs)
{
    EditorState st;
    int p = 0;
    for (int16_t x : xs) st.Pic.X[++p] = x;
    st.Pic.PointCount = static_cast<int16_t>(p);
    return st;
}

TEST(ComputeCenter, HalfTheSumRoundedHalvesToEven)
{
    // Two points give a sum that may be odd: 3 and 0 make 1.5, which goes to 2, while 5 and 0 make
    // 2.5, which also goes to 2.
    const struct {
        int16_t a, b, centre;
    } cases[] = {{3, 0, 2}, {0, 3, 2}, {5, 0, 2}, {-1, -4, -2}, {-40, -10, -25}, {7, 7, 7}, {-3, 0, -2}};
    for (const auto& c : cases) {
        EditorState st = WithXs({c.a, c.b});
        ComputeCenter(st, false);
        EXPECT_EQ(st.CenterX, c.centre) << c.a << " " << c.b;
    }
}

TEST(ComputeCenter, EachAxisOnItsOwn)
{
    EditorState st = WithXs({0, 10, 4});
    // The extremes count, not the mean: Y runs from -8 to 2, giving -3, where the mean of the
    // three values would round to -2.
    st.Pic.Y[1] = -8, st.Pic.Y[2] = 2, st.Pic.Y[3] = 1;
    st.Pic.Z[1] = 100, st.Pic.Z[2] = 100, st.Pic.Z[3] = 101;
    ComputeCenter(st, false);
    EXPECT_EQ(st.CenterX, 5);
    EXPECT_EQ(st.CenterY, -3);
    EXPECT_EQ(st.CenterZ, 100);  // 100.5 rounds to even
}

TEST(ComputeCenter, EmptyPictureTakesSlotOne)
{
    EditorState st;
    st.Pic.X[1] = 9, st.Pic.Y[1] = -4, st.Pic.Z[1] = 3;
    st.Pic.X[2] = 1000;  // slots above slot 1 do not count
    ComputeCenter(st, false);
    EXPECT_EQ(st.CenterX, 9);
    EXPECT_EQ(st.CenterY, -4);
    EXPECT_EQ(st.CenterZ, 3);

    EditorState never;
    ComputeCenter(never, true);
    EXPECT_EQ(never.CenterX, 0);
    EXPECT_EQ(never.Pic.X[0], 0);
}

TEST(ComputeCenter, OrientationOptionOnMovesPointZeroAndCommits)
{
    EditorState st = WithXs({-40, -10});
    st.Pic.X[0] = 500;
    ComputeCenter(st, true);
    EXPECT_EQ(st.Pic.X[0], -25);
    EXPECT_EQ(st.Pic.OrientCentred, 1);
    EXPECT_EQ(st.PicRef, st.Pic);
    EXPECT_EQ(st.PicShown, st.Pic);
}

TEST(ComputeCenter, OrientationOptionOffLeavesPointZeroAndTheCopies)
{
    // Both starting values differ from what the call could write (500 against -25, 1 against 0),
    // so the checks show that point zero is kept and the flag is cleared.
    EditorState st = WithXs({-40, -10});
    st.Pic.X[0] = 500;
    st.Pic.OrientCentred = 1;
    const TSlika ref = st.PicRef;
    ComputeCenter(st, false);
    EXPECT_EQ(st.CenterX, -25);
    EXPECT_EQ(st.Pic.X[0], 500);
    EXPECT_EQ(st.Pic.OrientCentred, 0);
    EXPECT_EQ(st.PicRef, ref);
}

}  // namespace
