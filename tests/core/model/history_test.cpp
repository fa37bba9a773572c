// SPDX-License-Identifier: GPL-3.0-or-later
// The step history on its own: exact records back and forth, steps that
// are no steps, the redo branch, the memory ceiling.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/model/history.h"
#include "core/model/record.h"

namespace {

// Comparing encoded records checks the whole saved form at once, so a step that restores most
// fields but loses one still fails.
RecordBytes Bytes(const TSlika& p) { return EncodeRecord(p); }

// One random change of the kind an edit makes somewhere in the record.
void Mutate(TSlika& p, std::mt19937& rng)
{
    // Gives 0 to n - 1, so n must be above zero. Callers pass MaxPoints + 1 where slot 0 may be
    // hit too, and value() shifts the range to cover every 16-bit number, -32768 to 32767.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&] { return static_cast<int16_t>(pick(65536) - 32768); };
    switch (pick(8)) {
        case 0: p.X[pick(MaxPoints + 1)] = value(); break;
        case 1: {  // a drag: two coordinates of one point
            const int q = pick(MaxPoints + 1);
            p.Y[q] = value();
            p.Z[q] = value();
            break;
        }
        case 2: p.PointCount = static_cast<int16_t>(pick(MaxPoints + 1)); break;
        // Lines are numbered from 1, so the index runs from 1 to MaxLines.
        case 3: p.Lines[1 + pick(MaxLines)] = TCrta{value(), value()}; break;
        case 4:
            p.LineCount = static_cast<int16_t>(pick(MaxLines + 1));
            p.SavedLineCount = value();
            p.SavedPointCount = value();
            break;
        case 5: p.OrientCentred = static_cast<int16_t>(1 - p.OrientCentred); break;
        // The mask is 1 to 255, never 0, so the chosen byte is sure to change.
        case 6: p.Reserved2[static_cast<std::size_t>(pick(9))] ^= static_cast<uint8_t>(1 + pick(255)); break;
        default:  // an effect: many points at once
            for (int k = 0; k < 200; ++k) p.X[pick(MaxPoints + 1)] = value();
            p.PointCount = static_cast<int16_t>(pick(MaxPoints + 1));
            break;
    }
}

// The vector mirrors the history: states[0] is the start and states[k] the record after step k.
// Walking it down and then up checks each undo and redo against a full copy.
TEST(History, RandomStepsUndoToTheEmptyRecordAndRedoToTheLast)
{
    // The fixed seed makes each run apply the same changes, so a failure can be repeated.
    std::mt19937 rng(20261222);
    History h;
    TSlika pic;
    std::vector<RecordBytes> states{Bytes(pic)};
    for (int i = 0; i < 400; ++i) {
        Mutate(pic, rng);
        // About one round in five also moves a screen position, so such changes get mixed into
        // real steps.
        if (rng() % 5 == 0) pic.ScreenX[rng() % (MaxPoints + 1)] = static_cast<int16_t>(rng());
        const bool added = h.EndStep(pic, static_cast<StepKind>(rng() % 12));
        if (added)
            states.push_back(Bytes(pic));
        else
            states.back() = Bytes(pic);  // nothing, or a change that joined the last step
    }
    // The start record has no step of its own, hence the one extra state. The counts would also
    // part if the default ceiling dropped steps.
    ASSERT_EQ(h.UndoCount() + 1, states.size());
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(h.CanUndo());
        // Undo returns the record before the step: from states[3] the first call must give
        // states[2].
        ASSERT_EQ(Bytes(h.Undo()), states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(states.front(), Bytes(TSlika{}));
    for (std::size_t k = 1; k < states.size(); ++k) ASSERT_EQ(Bytes(h.Redo()), states[k]) << "redo to state " << k;
    EXPECT_FALSE(h.CanRedo());
}

TEST(History, ScreenPositionsAloneAreNoStepAndJoinTheLastStep)
{
    History h;
    TSlika pic;
    const TSlika start = pic;
    pic.PointCount = 1;
    pic.X[1] = 5;
    ASSERT_TRUE(h.EndStep(pic, StepKind::NewPoint));
    pic.ScreenX[1] = 300;
    pic.ScreenY[1] = 200;
    // Only screen positions differ, so EndStep returns false and the Drag kind is discarded: the
    // count stays 1 and the kind stays NewPoint. The redo below must still bring back 300 and 200,
    // which now belong to that earlier step.
    EXPECT_FALSE(h.EndStep(pic, StepKind::Drag));
    EXPECT_EQ(h.UndoCount(), 1u);
    EXPECT_EQ(h.UndoKind(), StepKind::NewPoint);
    EXPECT_EQ(Bytes(h.Undo()), Bytes(start));
    EXPECT_EQ(Bytes(h.Redo()), Bytes(pic));
}

// The record in the middle of the history changes while steps lie on both sides of it. Each
// neighbour must stay exact although the record between them is now different.
TEST(History, CommitsThatAreNoStepJoinTheLastStepAndKeepRedoExact)
{
    History h;
    TSlika a, b, c;
    b.PointCount = 1;
    c = b;
    c.PointCount = 2;
    h.EndStep(b, StepKind::NewPoint);
    h.EndStep(c, StepKind::NewPoint);
    ASSERT_EQ(Bytes(h.Undo()), Bytes(b));
    // After the undo a tool button commits a turned picture: no step of its own.
    TSlika turned = b;
    turned.X[1] = 77;
    h.CatchUp(turned);
    EXPECT_EQ(h.UndoCount(), 1u);
    EXPECT_EQ(h.RedoCount(), 1u);
    // Redo must give c without the 77 in X[1]. A redo that merely replayed the added point on top
    // of the turned picture would keep it.
    EXPECT_EQ(Bytes(h.Redo()), Bytes(c));
    EXPECT_EQ(Bytes(h.Undo()), Bytes(turned));
    EXPECT_EQ(Bytes(h.Undo()), Bytes(a));
}

TEST(History, NewStepAfterUndoDropsTheRedoBranch)
{
    History h;
    TSlika p;
    for (int i = 1; i <= 3; ++i) {
        p.PointCount = static_cast<int16_t>(i);
        h.EndStep(p, StepKind::NewPoint);
    }
    h.Undo();
    // PointCount went 1, 2, 3, so this second undo returns the record with PointCount 1 and leaves
    // two steps to redo.
    const TSlika two = h.Undo();
    ASSERT_EQ(h.RedoCount(), 2u);
    TSlika other = two;
    other.LineCount = 1;
    ASSERT_TRUE(h.EndStep(other, StepKind::Join));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoKind(), StepKind::Join);
    EXPECT_EQ(Bytes(h.Undo()), Bytes(two));
}

// Open announces a step before its final picture is known, so it can be undone at once. Whichever
// call closes it, the history holds one step, and its undo leads back before the press.
TEST(History, OpenStepIsClosedByItsEndStepOrByTheNextCatchUp)
{
    struct Case {
        const char* name;
        bool released;
    };
    for (const Case c : {Case{"released", true}, Case{"cut short", false}}) {
        History h;
        TSlika p;
        p.PointCount = 1;  // committed at the press
        // Open gets no picture, so the point set just above is not yet in the history. It becomes
        // part of the step when EndStep or CatchUp hands over p.
        h.Open(StepKind::Line);
        EXPECT_TRUE(h.CanUndo()) << c.name;
        EXPECT_EQ(h.UndoKind(), StepKind::Line) << c.name;
        if (c.released) {
            p.PointCount = 2;
            p.LineCount = 1;
            EXPECT_TRUE(h.EndStep(p, StepKind::Line)) << c.name;
        } else {
            // With a step open, CatchUp closes it as a step of its own instead of joining the
            // change to the previous one.
            h.CatchUp(p);
        }
        EXPECT_EQ(h.UndoCount(), 1u) << c.name;
        EXPECT_EQ(Bytes(h.Undo()), Bytes(TSlika{})) << c.name;
    }
}

TEST(History, ResetForgetsEveryStep)
{
    History h;
    TSlika p;
    p.PointCount = 3;
    h.EndStep(p, StepKind::Square);
    p.PointCount = 9;
    // Reset takes the given picture as the new start. The step to 10 made afterwards therefore
    // undoes to 9, not to 3 or to the empty record.
    h.Reset(p);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.MemoryUsed(), 0u);
    p.PointCount = 10;
    h.EndStep(p, StepKind::NewPoint);
    EXPECT_EQ(h.Undo().PointCount, 9);
}

TEST(History, CeilingDropsTheOldestStepsAndKeepsTheRestExact)
{
    History h;
    h.SetCeiling(4000);
    TSlika p;
    std::vector<RecordBytes> states{Bytes(p)};
    for (int i = 1; i <= 200; ++i) {
        // The values i * 100 + q never repeat between rounds and stay within 16 bits (at most
        // 20009), so every round is a real change and EndStep must return true.
        for (int q = 0; q < 10; ++q) p.X[(i * 37 + q * 80) % (MaxPoints + 1)] = static_cast<int16_t>(i * 100 + q);
        ASSERT_TRUE(h.EndStep(p, StepKind::Drag));
        states.push_back(Bytes(p));
        ASSERT_LE(h.MemoryUsed(), h.Ceiling());
    }
    // The bounds show that the ceiling dropped some steps but not nearly all of them.
    const std::size_t kept = h.UndoCount();
    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, 200u);
    // The last state is the present one, so the first undo must match the one before it: with 201
    // states, k = 0 compares with states[199]. The oldest kept step ends the walk, not the empty
    // record.
    for (std::size_t k = 0; k < kept; ++k) ASSERT_EQ(Bytes(h.Undo()), states[states.size() - 2 - k]);
    EXPECT_FALSE(h.CanUndo());
}

TEST(History, StepCostFollowsTheChangeNotTheRecord)
{
    History h;
    TSlika p;
    p.X[400] = 12;
    p.Y[400] = -3;
    h.EndStep(p, StepKind::Drag);
    const std::size_t small = h.MemoryUsed();
    // q + 1 leaves no Z at zero, so slot 0 changes along with the rest and the step has to store
    // the whole array.
    for (int q = 0; q <= MaxPoints; ++q) p.Z[q] = static_cast<int16_t>(q + 1);
    h.EndStep(p, StepKind::Extrude);
    const std::size_t big = h.MemoryUsed() - small;
    // Two changed coordinates must cost less than 64 bytes, and the full Z array little more than
    // its own data, so the overhead is bounded for both small and large steps.
    EXPECT_LT(small, 64u);
    EXPECT_GT(big, 1602u);
    EXPECT_LT(big, 1602u + 64u);
}

TEST(History, CopyIsIndependent)
{
    History h;
    TSlika p;
    p.PointCount = 4;
    h.EndStep(p, StepKind::Square);
    History copy = h;
    // Undoing in the copy must leave the step in the original, which is then undone separately.
    EXPECT_EQ(copy.Undo().PointCount, 0);
    EXPECT_TRUE(h.CanUndo());
    EXPECT_EQ(h.Undo().PointCount, 0);
}

TEST(History, ChangedIsCalledWhenWhatCanBeUndoneChanges)
{
    History h;
    int calls = 0;
    h.OnChange([&] { ++calls; });
    TSlika p;
    p.PointCount = 1;
    h.EndStep(p, StepKind::NewPoint);
    EXPECT_EQ(calls, 1);
    h.EndStep(p, StepKind::NewPoint);  // nothing changed
    EXPECT_EQ(calls, 1);
    h.Undo();
    h.Redo();
    h.Reset(p);
    // Undo, Redo and Reset add one call each to the first EndStep: 1 + 3 = 4.
    EXPECT_EQ(calls, 4);
    History copy = h;
    p.PointCount = 2;
    copy.EndStep(p, StepKind::NewPoint);
    EXPECT_EQ(calls, 4) << "a copy tells nobody";
}

// Where the saved record stands, through undo, redo, a dropped redo
// branch, the ceiling and a step taken back by hand.
TEST(History, AtSavedFollowsTheSavedRecordThroughUndoAndRedo)
{
    History h;
    EXPECT_TRUE(h.AtSaved()) << "the start counts as saved";
    TSlika p;
    p.PointCount = 1;
    h.EndStep(p, StepKind::NewPoint);
    EXPECT_FALSE(h.AtSaved());
    h.MarkSaved("a.3dg");
    EXPECT_TRUE(h.AtSaved());
    p.PointCount = 2;
    h.EndStep(p, StepKind::NewPoint);
    EXPECT_FALSE(h.AtSaved());
    h.Undo();
    EXPECT_TRUE(h.AtSaved());
    h.Undo();
    EXPECT_FALSE(h.AtSaved());
    h.Redo();
    EXPECT_TRUE(h.AtSaved());
    // Opening a step counts as leaving the saved record even before any picture is handed over.
    h.Open(StepKind::Line);
    EXPECT_FALSE(h.AtSaved()) << "a step under way";
    h.CatchUp(p);  // closes it as a step
    EXPECT_FALSE(h.AtSaved());
    h.Undo();
    EXPECT_TRUE(h.AtSaved());
}

TEST(History, SavedRecordLostOrMovedWithTheSteps)
{
    TSlika p;
    // All the blocks share p, so X[5] carries over from one to the next, while each block starts a
    // new History from the empty record.
    auto step = [&](History& h, int16_t x) {
        p.X[5] = x;
        return h.EndStep(p, StepKind::Drag);
    };
    {  // a new step after undoing past the save: the saved record is gone
        History h;
        step(h, 1);
        step(h, 2);
        h.MarkSaved("");
        h.Undo();
        step(h, 3);
        h.Undo();
        EXPECT_FALSE(h.AtSaved());
        // The comma runs Redo first and then asks AtSaved. The redo leads to the record with 3,
        // which took the place of the saved one with 2.
        EXPECT_FALSE(h.CanRedo() && (h.Redo(), h.AtSaved()));
    }
    {  // the ceiling drops the saved record with the oldest step
        // Nothing is marked here: the saved record is the start itself, which a new history counts
        // as saved. Once the ceiling has dropped the first step, no undo can reach it.
        History h;
        h.SetCeiling(200);
        for (int16_t i = 1; i <= 50; ++i) step(h, i);
        while (h.CanUndo()) {
            h.Undo();
            EXPECT_FALSE(h.AtSaved());
        }
    }
    {  // the step to the saved record is taken back by hand: its record is
       // the one before it, so the mark moves there
        History h;
        step(h, 7);
        h.MarkSaved("");
        // X[5] goes from 7 back to 0 and the two flag writes cancel out, so CatchUp receives a
        // record equal to the start and the only step vanishes.
        p.X[5] = 0;
        p.OrientCentred = 1;
        p.OrientCentred = 0;
        h.CatchUp(p);  // a commit that is no step takes the change back
        EXPECT_EQ(h.UndoCount(), 0u);
        EXPECT_TRUE(h.AtSaved());
    }
}

}  // namespace
