// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/removal.h"

#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "picture_builders.h"

namespace {

class RemovalTest : public EffectTest {
protected:
    // Points 1..4 chained by three lines, as the drawing tools leave them.
    void Chain()
    {
        AddChain(st.Pic, 4, 10);
        Commit();
    }

    // Removal gives back points 1..N and the lines of `before`.
    void ExpectRestored(const TSlika& before)
    {
        EXPECT_EQ(st.Pic.PointCount, before.PointCount);
        EXPECT_EQ(LinesOf(st.Pic), LinesOf(before));
        for (int p = 1; p <= before.PointCount; ++p) EXPECT_EQ(PointOf(st.Pic, p), PointOf(before, p)) << p;
        ExpectFinished();
    }

    std::string text;
};

TEST_F(RemovalTest, TakesBackAnExtrusion)
{
    Chain();
    const TSlika before = st.Pic;
    ExtrudeTyped(st, env, "30");
    st.Modified = false;
    RemoveEffect(st, env.surface);
    ExpectRestored(before);
    // Nothing is cleared: the copies stay above the count.
    EXPECT_EQ(PointOf(st.Pic, 5), (P3{0, 10, 30}));
}

TEST_F(RemovalTest, TakesBackARevolvedSelection)
{
    Chain();
    const TSlika before = st.Pic;
    st.SelCount = 2;
    st.Sel[1] = 4;
    st.Sel[2] = 2;
    text = "5";
    RevolveTyped(st, env, RevolveProfile::Selection, text, true);
    ASSERT_GT(st.Pic.PointCount, 4);
    RemoveEffect(st, env.surface);
    ExpectRestored(before);
}

TEST_F(RemovalTest, TakesBackARevolvedChainExactly)
{
    Chain();
    const TSlika before = st.Pic;
    text = std::string("6");  // GCC 12 -O3 warns (-Wrestrict) about assigning the literal here
    RevolveTyped(st, env, RevolveProfile::Figure, text, true);
    RemoveEffect(st, env.surface);
    ExpectRestored(before);
}

TEST_F(RemovalTest, SelectedCopiesLeaveTheSelectionWithTheEffect)
{
    Chain();
    st.SelCount = 2;
    st.Sel[1] = 2;
    st.Sel[2] = 4;
    ExtrudeTyped(st, env, "30");  // copies 5 and 6
    st.Sel[++st.SelCount] = 6;
    st.Sel[++st.SelCount] = 3;
    RemoveEffect(st, env.surface);
    ASSERT_EQ(st.SelCount, 3);
    EXPECT_EQ(st.Sel[1], 2);
    EXPECT_EQ(st.Sel[2], 4);
    EXPECT_EQ(st.Sel[3], 3);
    ExtrudeTyped(st, env, "10");
    EXPECT_EQ(PointOf(st.Pic, 7), (P3{2, 10, 10})) << "the third copy is of point 3, not of a stale slot";
}

TEST_F(RemovalTest, SecondRemovalChangesNothingMore)
{
    Chain();
    ExtrudeTyped(st, env, "30");
    AddPoint(st.Pic, 1, 2, 3);  // added after the effect: removed with it
    AddLine(st.Pic, 9, 2);
    Commit();
    RemoveEffect(st, env.surface);
    const TSlika once = st.Pic;
    EXPECT_EQ(once.PointCount, 4);
    EXPECT_EQ(once.LineCount, 3);
    RemoveEffect(st, env.surface);
    EXPECT_EQ(st.Pic, once);
}

TEST_F(RemovalTest, OnlyTheLastOfTwoEffectsIsTakenBack)
{
    Chain();
    ExtrudeTyped(st, env, "30");
    const TSlika afterFirst = st.Pic;
    ExtrudeTyped(st, env, "60");
    RemoveEffect(st, env.surface);
    ExpectRestored(afterFirst);
}

TEST_F(RemovalTest, UsesTheSavedCountsOfALoadedRecord)
{
    for (int i = 0; i < 6; ++i) AddPoint(st.Pic, i, i);
    for (int p = 1; p < 6; ++p) AddLine(st.Pic, p, p + 1);
    st.Pic.SavedPointCount = 3;
    st.Pic.SavedLineCount = 2;
    Commit();
    RemoveEffect(st, env.surface);
    EXPECT_EQ(st.Pic.PointCount, 3);
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}}));
    EXPECT_EQ(st.Pic.SavedPointCount, 3);  // kept for a second removal
    EXPECT_EQ(st.Pic.SavedLineCount, 2);
    ExpectFinished();
}

TEST_F(RemovalTest, NoEffectYetEmptiesThePicture)
{
    Chain();
    RemoveEffect(st, env.surface);
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_EQ(st.Pic.LineCount, 0);
    ExpectFinished();
}

struct SavedCase {
    int points, lines;        // saved in the record
    int expPoints, expLines;  // counted afterwards
};

class RemovalSavedCounts : public RemovalTest, public ::testing::WithParamInterface<SavedCase> {};

// Counts from a damaged file never reach past the arrays.
TEST_P(RemovalSavedCounts, AreKeptWithinTheCapacities)
{
    st.Pic.SavedPointCount = static_cast<int16_t>(GetParam().points);
    st.Pic.SavedLineCount = static_cast<int16_t>(GetParam().lines);
    Commit();
    RemoveEffect(st, env.surface);
    EXPECT_EQ(st.Pic.PointCount, GetParam().expPoints);
    EXPECT_EQ(st.Pic.LineCount, GetParam().expLines);
}

// The slots of a fresh record hold lines (0,0): they join point 0 to itself.
INSTANTIATE_TEST_SUITE_P(Damaged, RemovalSavedCounts,
                         ::testing::Values(SavedCase{-5, -1, 0, 0}, SavedCase{900, 2000, 800, 1600},
                                           SavedCase{32767, -32768, 800, 0}, SavedCase{800, 1600, 800, 1600}));

TEST_F(RemovalTest, DropsTheGhostLineOfARevolvedClosedFigure)
{
    Chain();
    AddLine(st.Pic, 4, 1);  // closed afterwards with the new-line command
    Commit();
    text = "3";
    RevolveTyped(st, env, RevolveProfile::Figure, text, false);
    RemoveEffect(st, env.surface);
    // The rebuilt list began (1,2), (2,3), (3,4), (5,6): the last joins two
    // points that are no longer counted.
    EXPECT_EQ(st.Pic.PointCount, 4);
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}, {3, 4}}));
    const TSlika once = st.Pic;
    RemoveEffect(st, env.surface);
    EXPECT_EQ(st.Pic, once);
}

TEST_F(RemovalTest, DroppedLinesKeepTheOrderOfTheOthers)
{
    for (int i = 0; i < 5; ++i) AddPoint(st.Pic, i, i);
    for (auto [a, b] : {std::pair{1, 2}, {1, 5}, {2, 3}, {4, 0}, {3, 1}}) AddLine(st.Pic, a, b);
    st.Pic.SavedPointCount = 3;
    st.Pic.SavedLineCount = 5;
    Commit();
    RemoveEffect(st, env.surface);
    EXPECT_EQ(LinesOf(st.Pic), L({{1, 2}, {2, 3}, {3, 1}}));
    const TSlika once = st.Pic;
    RemoveEffect(st, env.surface);  // the dropped lines are not counted back in
    EXPECT_EQ(st.Pic, once);
}

}  // namespace
