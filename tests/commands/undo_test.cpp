// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every kind of step through the real handlers, a long
// random run, and undo asked for in the middle of a gesture.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "commands/point_commands.h"
#include "commands/undo.h"
#include "core/effects/extrude.h"
#include "core/effects/removal.h"
#include "core/effects/revolve.h"
#include "core/model/record.h"
#include "core/rotation/rotate.h"
#include "edit_fixture.h"

namespace {

// Tests compare encoded records instead of single fields, so a difference in anything EncodeRecord
// writes makes them fail.
RecordBytes Bytes(const TSlika& p) { return EncodeRecord(p); }

// The gestures change st as a user's would, and the tests then look at three pictures: PicRef, the
// committed record, Pic, the one being edited, and PicShown. After a finished edit or an undo the
// figures in Pic and PicRef must agree.
class UndoTest : public EditTest {
protected:
    // A square of points 1..5 with its four lines, and a separate point 6,
    // committed and drawn; the history starts here as after opening it.
    void SetUp() override
    {
        PlaceOrigin(100, 100);
        // Point 5 lies on point 1, so the square closes by position and not by a line back to
        // point 1.
        for (auto [x, y] : {std::pair{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}}) AddPoint(x, y);
        // Gives the lines (1,2), (2,3), (3,4) and (4,5). Stopping at 4 keeps point 6 free of
        // lines, which several tests rely on.
        for (int p = 1; p <= 4; ++p) AddLine(p, p + 1);
        AddPoint(200, 100, 7);
        Settle();
        // Has to come last: the points and lines added above must not count as steps, or the tests
        // that expect UndoCount to be 1 after one gesture would fail.
        st.history.Reset(st.PicRef);
    }

    // Reads the screen position from Pic at the time of the call, so a gesture aims at the point
    // where it is now. In a call such as Drag, both ends are worked out before the drag starts.
    int16_t Sx(int p) const { return st.Pic.ScreenX[p]; }
    int16_t Sy(int p) const { return st.Pic.ScreenY[p]; }

    void LineSegment(int x0, int y0, int x1, int y1)
    {
        st.Tool = Tool::Line;
        // Makes the next press start a new chain with a point of its own. Without it the press
        // could carry on from an earlier chain, as the second press in the line chain test does.
        st.FirstStep = true;
        Press(x0, y0);
        Move(x1, y1);
        Release(x1, y1);
    }
};

// Declared early because the types lean on each other: StepCase takes a Ctx, Ctx refers to
// EveryStep, and EveryStep has StepCase as its parameter.
class EveryStep;

// What a step case works on: the state, the window and the fixture's gestures.
struct Ctx {
    EditorState& st;
    FakeWindow& env;
    EveryStep& t;
};

// One row of the suite. `act` must change the record and leave exactly one step of the given
// `kind` in the history; the test body asserts both.
struct StepCase {
    const char* name;
    StepKind kind;
    std::function<void(Ctx&)> act;
    std::function<void(Ctx&)> prepare = nullptr;  // before the history starts
};

// The gestures are public here because the case lambdas are written outside the class and cannot
// reach the protected helpers of UndoTest.
class EveryStep : public UndoTest, public ::testing::WithParamInterface<StepCase> {
public:
    void DoLine() { LineSegment(300, 250, 340, 270); }
    void DoSquare()
    {
        st.Tool = Tool::Square;
        Press(300, 250);
        Move(330, 280);
        // The release is 10 pixels past the last move on both axes, so this case also covers a
        // release that brings a position of its own.
        Release(340, 290);
    }
    void DoPolygon()
    {
        st.Tool = Tool::Polygon;
        // The answer is queued before the gesture, since the tool asks for a value while it runs.
        // The test body checks Done() afterwards.
        env.dialogs.ExpectInput("6");
        Press(300, 200);
        Move(340, 240);
        Release(340, 240);
    }
    void DoNewPoint()
    {
        st.Tool = Tool::NewPoint;
        Press(320, 260);
        Release(320, 260);
    }
    void DoDrag() { Drag({Sx(2), Sy(2)}, {Sx(2) + 17, Sy(2) - 9}); }
    void DoDepthDrag()
    {
        // Point 6 stands apart from the square, so the press takes hold of that point alone.
        Press(Sx(6), Sy(6));
        // The second ShiftState flag is Ctrl, which turns the drag into one in depth. The x stays
        // the same and the pointer goes up 20 pixels.
        Move(Sx(6), Sy(6) - 20, ShiftState{false, true});
        Release(Sx(6), Sy(6) - 20, ShiftState{false, true});
    }
    // Passes the list on to the fixture's Select, which the case lambdas call through this public
    // name.
    void Pick(std::initializer_list<int> points) { Select(points); }
    Ctx Context() { return Ctx{st, env, *this}; }
};

// Runs one case through its whole life: act, undo, redo. After both undo and redo it compares the
// record, the figure in Pic and the drawn views, so a step that restores the data but leaves old
// pixels on screen fails as well.
TEST_P(EveryStep, UndoGivesTheRecordBeforeAndRedoTheRecordAfter)
{
    const StepCase& c = GetParam();
    Ctx ctx = Context();
    if (c.prepare) {
        c.prepare(ctx);
        // Starts the history again after the preparation. Otherwise the extrusion made for
        // "remove_effect" would be a step too, and the count below would be 2.
        st.history.Reset(st.PicRef);
    }
    // Taken after the preparation, because this is the record that undo has to bring back.
    const RecordBytes before = Bytes(st.PicRef);
    c.act(ctx);
    const RecordBytes after = Bytes(st.PicRef);
    // A gesture that changed nothing would let the undo and redo checks below pass without testing
    // anything, so the test stops here.
    ASSERT_NE(before, after);
    // With two steps for one gesture, a single undo would stop halfway and the comparisons below
    // would mean little.
    ASSERT_EQ(st.history.UndoCount(), 1u) << "one gesture, one step";
    EXPECT_EQ(st.history.UndoKind(), c.kind);
    EXPECT_TRUE(env.dialogs.Done());
    // A new picture leaves the mark alone; the redo below sets it.
    EXPECT_EQ(st.Modified, c.kind != StepKind::NewPicture);

    UndoCommand(st, env.surface, env.host);
    EXPECT_EQ(Bytes(st.PicRef), before);
    // PicShown has to go back along with PicRef; checking only the committed record would miss a
    // stale copy.
    EXPECT_EQ(Bytes(st.PicShown), before);
    EXPECT_EQ(Figure(st.Pic), Figure(st.PicRef)) << "Pic differs only where the redraw put the points";
    EXPECT_FALSE(st.Modified) << "back at the picture as opened";
    EXPECT_EQ(Snap(), Reference());
    // The only step has been undone, so the history must stand at its start.
    EXPECT_FALSE(st.history.CanUndo());

    RedoCommand(st, env.surface, env.host);
    EXPECT_EQ(Bytes(st.PicRef), after);
    EXPECT_EQ(Figure(st.Pic), Figure(st.PicRef));
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(Snap(), Reference());
    // Redo has used up the one step that was undone, so nothing may be left to redo.
    EXPECT_FALSE(st.history.CanRedo());
}

// Each row runs as a test of its own with a fresh fixture, so a case cannot disturb the next. The
// last lambda turns the row's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryStep,
    ::testing::Values(
        StepCase{"line", StepKind::Line, [](Ctx& c) { c.t.DoLine(); }},
        StepCase{"square", StepKind::Square, [](Ctx& c) { c.t.DoSquare(); }},
        StepCase{"polygon", StepKind::Polygon, [](Ctx& c) { c.t.DoPolygon(); }},
        StepCase{"new_point", StepKind::NewPoint, [](Ctx& c) { c.t.DoNewPoint(); }},
        StepCase{"drag", StepKind::Drag, [](Ctx& c) { c.t.DoDrag(); }},
        StepCase{"depth_drag", StepKind::Drag, [](Ctx& c) { c.t.DoDepthDrag(); }},
        StepCase{"join", StepKind::Join,
                 [](Ctx& c) {
                     c.t.Pick({6, 1, 3});
                     JoinSelected(c.st, c.env.surface, c.env.prompter);
                 }},
        StepCase{"delete_lines", StepKind::DeleteLines,
                 [](Ctx& c) {
                     c.t.Pick({2, 3, 4});
                     DeleteSelectedLines(c.st, c.env.surface);
                 }},
        StepCase{"delete_points", StepKind::DeletePoints,
                 [](Ctx& c) {
                     // Takes one point that carries lines, (1,2) and (2,3), and one that carries
                     // none, so both kinds of deletion have to come back in one undo.
                     c.t.Pick({2, 6});
                     DeleteSelectedPoints(c.st, c.env.surface);
                 }},
        StepCase{"extrude", StepKind::Extrude, [](Ctx& c) { Extrude(c.st, c.env.surface, c.env.prompter, 40); }},
        StepCase{"revolve", StepKind::Revolve,
                 [](Ctx& c) {
                     // The axis is set directly here instead of being picked on screen with the
                     // Axis tool.
                     c.st.AxisY = 90;
                     RevolveFigure(c.st, c.env.surface, c.env.prompter, 12, true);
                 }},
        StepCase{"revolve_selection", StepKind::Revolve,
                 [](Ctx& c) {
                     c.t.Pick({2, 3});
                     c.st.AxisY = -20;
                     RevolveSelection(c.st, c.env.surface, c.env.prompter, 8, false);
                 }},
        StepCase{"remove_effect", StepKind::RemoveEffect, [](Ctx& c) { RemoveEffect(c.st, c.env.surface); },
                 [](Ctx& c) { Extrude(c.st, c.env.surface, c.env.prompter, 25); }},
        StepCase{"new_picture", StepKind::NewPicture,
                 [](Ctx& c) { NewPictureCommand(c.st, c.env.surface, c.env.prompter, c.env.host); }}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST_F(UndoTest, LineChainIsOneStepPerReleaseAndTheFirstPressBelongsToTheFirst)
{
    const RecordBytes start = Bytes(st.PicRef);
    st.Tool = Tool::Line;
    st.FirstStep = true;
    Press(300, 250);
    EXPECT_EQ(st.history.UndoCount(), 0u) << "the press opens the step";
    Release(320, 250);
    // The record between the two segments. The first undo must land exactly here.
    const RecordBytes one = Bytes(st.PicRef);
    // FirstStep is not set again, so this press carries on the chain from the end of the first
    // segment.
    Press(320, 250);
    Release(320, 280);
    EXPECT_EQ(st.history.UndoCount(), 2u);
    UndoCommand(st, env.surface, env.host);
    EXPECT_EQ(Bytes(st.PicRef), one);
    UndoCommand(st, env.surface, env.host);
    EXPECT_EQ(Bytes(st.PicRef), start);
    // Six points are the fixture's own. If the first press were not part of the first step, its
    // point would still be here and the count would be 7.
    EXPECT_EQ(st.Pic.PointCount, 6);
}

// A press that starts a chain adds a point before there is a segment. When the gesture ends
// without one, that point must still be undoable by itself.
TEST_F(UndoTest, ChainStartCutShortByAnotherButtonIsItsOwnStep)
{
    const RecordBytes start = Bytes(st.PicRef);
    st.Tool = Tool::Line;
    st.FirstStep = true;
    Press(300, 250);
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 300, 250);  // ends the gesture without a segment
    // The six fixture points plus the chain's starting point.
    ASSERT_EQ(st.Pic.PointCount, 7);
    EXPECT_TRUE(st.history.CanUndo());
    UndoCommand(st, env.surface, env.host);
    EXPECT_EQ(Bytes(st.PicRef), start);
}

TEST_F(UndoTest, RefusedDuringADragAndTheDragStaysOneStep)
{
    const RecordBytes start = Bytes(st.PicRef);
    // Clears the selection, so that the press below picks up point 6 and nothing else.
    Select({});
    Press(Sx(6), Sy(6));
    Move(Sx(6) + 30, Sy(6) + 10);
    // A copy of the whole picture in the middle of the drag. Both commands must leave it equal,
    // including the points' current places.
    const TSlika moving = st.Pic;
    UndoCommand(st, env.surface, env.host);
    RedoCommand(st, env.surface, env.host);
    EXPECT_EQ(st.Pic, moving) << "the drag goes on untouched";
    EXPECT_TRUE(st.Dragging);
    // Sx and Sy are read again here, from Pic as the drag left it; they need not be the values
    // used for the press.
    Release(Sx(6), Sy(6));
    EXPECT_EQ(st.history.UndoCount(), 1u);
    UndoCommand(st, env.surface, env.host);
    // One undo goes back to the record before the press, so the refused commands did not split the
    // drag.
    EXPECT_EQ(Bytes(st.PicRef), start);
}

TEST_F(UndoTest, RefusedWhilePickingAnAxis)
{
    // Puts a real step in the history first. With an empty history, undo would change nothing
    // anyway and the refusal would not be tested.
    Drag({Sx(6), Sy(6)}, {Sx(6) + 5, Sy(6) + 5});
    ASSERT_TRUE(st.history.CanUndo());
    // The tool and the Dragging flag are set by hand to put the editor in the state of waiting for
    // an axis.
    st.Tool = Tool::Axis;
    st.Dragging = true;
    const TSlika before = st.Pic;
    UndoCommand(st, env.surface, env.host);
    EXPECT_EQ(st.Pic, before);
    // The step must still be there: a refused undo may not use it up.
    EXPECT_EQ(st.history.UndoCount(), 1u);
    EXPECT_EQ(st.Tool, Tool::Axis);
}

// Undo can take away points that are still selected. Their entries have to go, since they would
// name points that no longer exist, and the line list must be made anew from what is left.
TEST_F(UndoTest, SelectionAboveTheRestoredCountGoesAndItsLinesAreRebuilt)
{
    st.Tool = Tool::Square;
    Press(300, 250);
    Move(330, 280);
    Release(330, 280);
    st.Tool = Tool::Select;
    // Points 9 and 11 belong to the new square, 2 and 3 to the fixture. Mixing them means the
    // entries that stay must close up to the front and keep their order.
    Select({9, 2, 11, 3});
    UndoCommand(st, env.surface, env.host);
    ASSERT_EQ(st.Pic.PointCount, 6);
    ASSERT_EQ(st.SelCount, 2);
    // Sel is filled from index 1, so the first entry is Sel[1].
    EXPECT_EQ(st.Sel[1], 2);
    EXPECT_EQ(st.Sel[2], 3);
    // Lines (1,2), (2,3), (3,4) touch points 2 and 3.
    ASSERT_EQ(st.SelLineCount, 3);
    EXPECT_EQ(st.SelLines[1], 1);
    EXPECT_EQ(st.SelLines[2], 2);
    EXPECT_EQ(st.SelLines[3], 3);
}

TEST_F(UndoTest, OrientationOptionFollowsTheRestoredRecord)
{
    ASSERT_EQ(st.PicRef.OrientCentred, 0);  // the fixture never ran ComputeCenter
    // With the option on, the extrusion writes OrientCentred = 1 into the record. Undo and redo
    // must then carry the option back and forth along with the record.
    env.surface.orientCentred = true;
    Extrude(st, env.surface, env.prompter, 10);
    ASSERT_EQ(st.PicRef.OrientCentred, 1);
    UndoCommand(st, env.surface, env.host);
    EXPECT_FALSE(env.surface.orientCentred);
    // Set by hand so that the check after redo starts from false even if the expectation just
    // above has failed, which does not stop the test.
    env.surface.orientCentred = false;
    RedoCommand(st, env.surface, env.host);
    EXPECT_TRUE(env.surface.orientCentred);
    EXPECT_EQ(st.Pic.OrientCentred, 1);
    EXPECT_EQ(st.PicRef.X[0], st.CenterX) << "point 0 is where the step left it";
}

TEST_F(UndoTest, AnglesStayAndTheNextTurnStartsFromTheRestoredPicture)
{
    const RecordBytes before = Bytes(st.PicRef);
    // Gives the history one step. The rotation after it must not add another, as the single undo
    // below has to reach `before`.
    Drag({Sx(6), Sy(6)}, {Sx(6) + 20, Sy(6)});
    st.AngleXY = 0.7;
    RotatePicture(st, env.surface, false);
    UndoCommand(st, env.surface, env.host);
    // The angle belongs to the editor and not to the record, so undo leaves it at 0.7.
    EXPECT_EQ(st.AngleXY, 0.7);
    EXPECT_EQ(Bytes(st.PicRef), before);
    EXPECT_EQ(Figure(st.Pic), Figure(st.PicRef)) << "undo shows the record unturned, as an edit commits it";
    RotatePicture(st, env.surface, false);
    // RotateFrom reads the first picture and writes the turned points into the second, which
    // starts as a copy.
    TSlika expected = st.PicRef;
    // Turns the restored record by the full 0.7. If the editor had turned the picture from before
    // the undo, the dragged point would end up elsewhere.
    RotateFrom(st.PicRef, expected, 0.7, 0, 0);
    EXPECT_EQ(Figure(st.Pic), Figure(expected));
}

// The mark follows the saved record: an undo back to it clears Modified,
// a redo or a new step away from it sets it, and a step that replaces what
// could be redone to it leaves no way back.
TEST_F(UndoTest, ModifiedFollowsWhereTheHistoryStandsAgainstTheSavedRecord)
{
    std::vector<bool> changes;
    // Notes down each call, so that the test can check when the mark changes and that repeated
    // edits do not report it again.
    st.onModified.call = [&](bool m) { changes.push_back(m); };
    const std::string path = ::testing::TempDir() + "undo_mark.3dg";
    Drag({Sx(6), Sy(6)}, {Sx(6) + 20, Sy(6)});
    EXPECT_TRUE(st.Modified);
    Drag({Sx(2), Sy(2)}, {Sx(2) + 5, Sy(2) + 9});
    // Saved with two steps in the history, so the saved record is the one after the second drag.
    ASSERT_EQ(SavePath(st, env.host, path).outcome, SaveOutcome::Saved);
    EXPECT_FALSE(st.Modified);
    UndoCommand(st, env.surface, env.host);
    EXPECT_TRUE(st.Modified) << "before the save";
    UndoCommand(st, env.surface, env.host);
    EXPECT_TRUE(st.Modified) << "the opened picture is not the saved one";
    RedoCommand(st, env.surface, env.host);
    RedoCommand(st, env.surface, env.host);
    EXPECT_FALSE(st.Modified) << "redone to the saved record";
    // Four changes: true at the first drag, false at the save, true at the first undo, false at
    // the second redo. The second drag, the second undo and the first redo find the mark already
    // true and must stay silent.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));

    UndoCommand(st, env.surface, env.host);
    // Replaces the second step, the one that led to the saved record. The history is again two
    // steps deep, as it was at the save, so a mark based on the number of steps alone would
    // wrongly say unmodified.
    Drag({Sx(3), Sy(3)}, {Sx(3) - 8, Sy(3)});
    EXPECT_TRUE(st.Modified);
    UndoCommand(st, env.surface, env.host);
    EXPECT_TRUE(st.Modified) << "the saved record cannot be redone any more";
    // The new drag can still be redone here, so it is AtSaved that has to be false.
    EXPECT_FALSE(st.history.CanRedo() && st.history.AtSaved());
}

TEST_F(UndoTest, AStepThatChangesNothingLeavesTheMarkAlone)
{
    Select({2, 3});
    DeleteSelectedLines(st, env.surface);
    // Shows that deleting lines does set the mark when there is something to delete, which gives
    // the last check its meaning.
    ASSERT_TRUE(st.Modified);
    UndoCommand(st, env.surface, env.host);
    ASSERT_FALSE(st.Modified);
    Select({6});
    DeleteSelectedLines(st, env.surface);  // point 6 has no line
    EXPECT_FALSE(st.Modified);
}

TEST_F(UndoTest, OpenStartsAFreshHistory)
{
    Drag({Sx(6), Sy(6)}, {Sx(6) + 20, Sy(6)});
    ASSERT_TRUE(st.history.CanUndo());
    // Write the picture and open it again.
    const std::string path = ::testing::TempDir() + "undo_open.3dg";
    // Each dialog answer is queued before the command that asks for it.
    env.dialogs.ExpectSave(path);
    SaveCommand(st, env.prompter, env.host);
    env.dialogs.ExpectOpen(path);
    OpenCommand(st, env.surface, env.prompter, env.host);
    // The drag was a step before the save. After opening the file, neither it nor a redo may be
    // left.
    EXPECT_FALSE(st.history.CanUndo());
    EXPECT_FALSE(st.history.CanRedo());
}

// A long mixed run through the real handlers, undo and redo among the
// steps; at the end everything is undone to the empty record and redone.
TEST(UndoRun, RandomMixedStepsUndoToTheEmptyRecordAndRedoToTheLast)
{
    FakeWindow env;
    EditorState st;
    st.Zoom = 1;
    // The seed is fixed, so a failing round happens again in the same place on the next run.
    std::mt19937 rng(1312);
    // Gives 0 to n - 1. n must be above zero, which is why the cases that pick a point first check
    // that there is one.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto clientX = [&] { return 20 + pick(460); };
    auto clientY = [&] { return 50 + pick(300); };
    RedrawAll(st, env.surface);

    // states[i] is the record after i steps, and `cursor` is where the history stands. Between
    // rounds states[cursor] must equal the bytes of PicRef; all later comparisons depend on that.
    std::vector<RecordBytes> states{Bytes(st.PicRef)};
    std::size_t cursor = 0;
    int steps = 0;
    // The first step is sure to be a real one, so that state 0 is the empty record.
    for (int round = 0; steps < 300; ++round) {
        const int n = st.Pic.PointCount;
        const int choice = round == 0 ? 0 : pick(13);
        // Kept so that the code after the switch can tell whether the command added a step.
        const std::size_t undoBefore = st.history.UndoCount();
        switch (choice) {
            case 0:
                // `continue` goes on to the next round without counting a step. The same check
                // guards the other cases that add points or lines, so that a full picture is left
                // alone.
                if (!HasRoom(st.Pic, 1, 0)) continue;
                st.Tool = Tool::NewPoint;
                MouseDown(st, env.surface, env.prompter, MouseButton::Left, {}, clientX(), clientY());
                MouseUp(st, env.surface, env.prompter, MouseButton::Left, {}, 0, 0);
                break;
            case 1:
                if (!HasRoom(st.Pic, 3, 2)) continue;
                st.Tool = Tool::Line;
                st.FirstStep = true;
                MouseDown(st, env.surface, env.prompter, MouseButton::Left, {}, clientX(), clientY());
                MouseUp(st, env.surface, env.prompter, MouseButton::Left, {}, clientX(), clientY());
                break;
            case 2:
                if (!HasRoom(st.Pic, 5, 4)) continue;
                st.Tool = Tool::Square;
                MouseDown(st, env.surface, env.prompter, MouseButton::Left, {}, clientX(), clientY());
                MouseUp(st, env.surface, env.prompter, MouseButton::Left, {}, clientX(), clientY());
                break;
            case 3: {
                if (n == 0) continue;
                st.Tool = Tool::Select;
                const int p = 1 + pick(n);
                const int x = st.Pic.ScreenX[p], y = st.Pic.ScreenY[p];
                // In one drag out of three Ctrl is held, which moves the point in depth.
                const ShiftState s{false, pick(3) == 0};
                MouseDown(st, env.surface, env.prompter, MouseButton::Left, {}, x, y);
                // Each offset runs from -20 to 20, so a move may also go nowhere.
                MouseMove(st, env.surface, env.prompter, s, x + pick(41) - 20, y + pick(41) - 20);
                MouseUp(st, env.surface, env.prompter, MouseButton::Left, s, x, y);
                break;
            }
            case 4:
            case 5:
            case 6: {
                if (n < 2) continue;
                st.SelCount = 0;
                // The limit is drawn again on each pass: the first two passes always go through,
                // and a fifth never does. The result is two to four entries, in which a point can
                // appear twice.
                for (int k = 0; k < 2 + pick(3); ++k) st.Sel[++st.SelCount] = static_cast<int16_t>(1 + pick(n));
                if (choice == 4) {
                    if (!HasRoom(st.Pic, 0, st.SelCount)) continue;
                    JoinSelected(st, env.surface, env.prompter);
                } else if (choice == 5) {
                    DeleteSelectedLines(st, env.surface);
                } else {
                    DeleteSelectedPoints(st, env.surface);
                }
                st.SelCount = 0;
                break;
            }
            case 7:
                if (!HasRoom(st.Pic, n, 2 * n)) continue;
                // The depth runs from -50 to 49 and can be zero.
                Extrude(st, env.surface, env.prompter, static_cast<int16_t>(pick(100) - 50));
                break;
            case 8: {
                if (n < 1 || n > 60 || st.Pic.LineCount > 1400) continue;
                st.AxisY = static_cast<int16_t>(pick(200) - 100);
                RevolveFigure(st, env.surface, env.prompter, 3, pick(2) == 0);
                break;
            }
            case 9: RemoveEffect(st, env.surface); break;
            case 10:
                // With the mark cleared there are no unsaved edits to ask about. The run queues no
                // dialog answers, and Done() is checked at the end.
                st.Modified = false;
                NewPictureCommand(st, env.surface, env.prompter, env.host);
                break;
            case 11:
                // State 0 stays the empty record: the run never returns to it.
                if (pick(2) == 0 && cursor > 1) {
                    UndoCommand(st, env.surface, env.host);
                    --cursor;
                } else {
                    RedoCommand(st, env.surface, env.host);
                    // At the newest state a redo has nothing to do, so the cursor stays and the
                    // comparison below checks that the record did too.
                    if (cursor + 1 < states.size()) ++cursor;
                }
                ASSERT_EQ(Bytes(st.PicRef), states[cursor]) << "round " << round;
                // Skips the bookkeeping after the switch: moving through the history makes no new
                // state, and the states past the cursor must stay for later redos.
                continue;
            default:
                // Turning the view is no step, so neither the states nor the cursor change.
                st.AngleXY += 0.3;
                RotatePicture(st, env.surface, false);
                continue;
        }
        st.history.CatchUp(st.PicRef);
        if (st.history.UndoCount() > undoBefore) {
            ASSERT_EQ(st.history.UndoCount(), undoBefore + 1) << "round " << round << " choice " << choice;
            // A new step after some undos throws away what could be redone. The list drops the
            // same states: with cursor 3, entries 0 to 3 stay and the new one becomes number 4.
            states.resize(cursor + 1);
            states.push_back(Bytes(st.PicRef));
            ++cursor;
            ++steps;
        } else {
            // No step was added, but the record may still have been altered, so the expected bytes
            // for this place are taken again.
            states[cursor] = Bytes(st.PicRef);
        }
    }
    EXPECT_TRUE(env.dialogs.Done());
    st.Tool = Tool::Select;
    while (st.history.CanRedo()) RedoCommand(st, env.surface, env.host);
    cursor = states.size() - 1;
    // Once everything is redone, there must be one step for each state after the first.
    ASSERT_EQ(st.history.UndoCount(), cursor);
    for (; cursor > 0; --cursor) {
        UndoCommand(st, env.surface, env.host);
        ASSERT_EQ(Bytes(st.PicRef), states[cursor - 1]) << "undo to state " << cursor - 1;
    }
    // The default picture is the empty record the run began with, so the last undo must have
    // removed everything.
    EXPECT_EQ(Bytes(st.PicRef), Bytes(TSlika{}));
    for (cursor = 1; cursor < states.size(); ++cursor) {
        RedoCommand(st, env.surface, env.host);
        ASSERT_EQ(Bytes(st.PicRef), states[cursor]) << "redo to state " << cursor;
    }
}

}  // namespace
