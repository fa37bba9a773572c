// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/file_commands.h"
#include "core/edit/mouse.h"
#include "core/view/mainview.h"
#include "formats/picfile.h"
#include "io_fixture.h"
#include "picture_state.h"
#include "stand_ins.h"
#include "storage/fileops.h"

using fileops::Fault;
using fileops::FaultScope;
using fileops::Op;

namespace {

// Runs the open, save, quick save, new picture, close and export commands against scripted dialogs
// and a temporary folder, then checks the editor state, the window and the files on disk. A test
// first queues the dialog results, error boxes and warning answers it expects, then runs a command
// on st, and last compares. Tests of refused or failed commands take a Snapshot after the setup
// and before the command, so the order of those steps matters. Two facts steer most outcomes:
// st.Modified decides whether a guard asks about unsaved work, and the chosen file name decides
// between a picture and a bitmap.
class Commands : public TempFolder {
protected:
    // The user has drawn a picture that is not saved yet.
    void Drawn(const TSlika& pic = TwoPointPicture())
    {
        st.Pic = pic;
        CommitPicture(st);
        // Set by hand because no editing command ran. Without it the open, new picture and close
        // commands would not ask about unsaved work, and queued answers would stay unused.
        st.Modified = true;
    }

    // Writes directly, without a command, so st and the dialog script stay untouched. An empty
    // string means success. A failing ASSERT leaves just this helper; the test is marked failed
    // but runs on.
    void StoreFile(const std::string& name, const TSlika& pic) { ASSERT_EQ(WritePicture(Path(name), pic), ""); }

    // What a failed or refused command must leave as it was.
    using Snapshot = PictureState;
    Snapshot Take() const { return PictureState::Of(st, env); }
    // The file name is not part of this comparison: a failed open or save changes st.FileName and
    // still passes here. Tests that care check the name separately.
    void ExpectUnchanged(const Snapshot& s) const { ExpectPictureUnchanged(s, st, env); }

    FakeWindow env;
    // gtest builds a new fixture object for each test, but the cases of a loop inside one test
    // share this state. That is why several loops call Drawn again at the start of a pass.
    EditorState st;
};

// ---- open ----

TEST_F(Commands, OpenLoadsCommitsCentresAndNamesTheWindow)
{
    TSlika stored = TwoPointPicture();
    // Lower than the real count of 2, so the check below shows that the value comes from the file
    // and is not recomputed on loading.
    stored.SavedPointCount = 1;
    stored.SavedLineCount = 0;
    stored.OrientCentred = 1;
    stored.X[500] = 77;  // a slot above the count
    StoreFile("pic.3dg", stored);
    // A selection left from the previous picture. Its indices would point at unrelated points of
    // the new one, so opening has to drop it.
    st.SelCount = 2;
    st.Sel[1] = 1;
    st.Sel[2] = 2;
    st.SelLineCount = 1;
    // The opposite of the stored flag, so the later check can pass only if the open command sets
    // it.
    env.surface.orientCentred = false;

    env.dialogs.ExpectOpen(Path("pic.3dg"));
    OpenCommand(st, env.surface, env.prompter, env.host);

    EXPECT_EQ(env.dialogs.lastFileSpec.title, "Odpri sliko");
    EXPECT_EQ(env.dialogs.lastFileSpec.filter, "Ploskvar|*.3dg");
    EXPECT_EQ(env.dialogs.lastFileSpec.defaultExt, "3dg");
    EXPECT_TRUE(env.prompter.unsavedCaptions.empty());  // nothing unsaved: no warning
    // Slot 0 is left out because centring moves it. The rest is compared to the end of the array,
    // which covers slot 500 although the picture counts just two points.
    EXPECT_TRUE(std::equal(st.Pic.X.begin() + 1, st.Pic.X.end(), stored.X.begin() + 1));
    EXPECT_EQ(st.Pic.X[0], 60);  // the orientation point moved to the centre
    EXPECT_EQ(st.Pic.Lines, stored.Lines);
    EXPECT_EQ(st.Pic.PointCount, 2);
    EXPECT_EQ(st.Pic.SavedPointCount, 1);
    // Committed before the redraw, which only moves the screen positions.
    for (TSlika* copy : {&st.PicRef, &st.PicShown}) {
        // This overwrites the state's own copies, so that the equality below covers the other
        // fields. After this loop PicRef and PicShown no longer show what the command left in
        // their screen positions.
        copy->ScreenX = st.Pic.ScreenX;
        copy->ScreenY = st.Pic.ScreenY;
        EXPECT_EQ(*copy, st.Pic);
    }
    EXPECT_TRUE(env.surface.orientCentred);
    EXPECT_EQ(st.CenterX, 60);
    EXPECT_EQ(st.CenterY, 45);
    EXPECT_TRUE(st.AutoCenter);
    EXPECT_EQ(st.SelCount, 0);
    EXPECT_EQ(st.SelLineCount, 0);
    EXPECT_EQ(env.host.caption, "Ploskvar: pic.3dg");
    EXPECT_EQ(st.FileName, Path("pic.3dg"));
    EXPECT_FALSE(st.Modified);
    EXPECT_TRUE(st.FirstStep);
    // Redrawn: the screen positions are the main view's, and the line shows.
    EXPECT_NE(st.Pic.ScreenX[1], 0);
    EXPECT_EQ(env.surface.main.Pixel(st.Pic.ScreenX[1], st.Pic.ScreenY[1]), clBlack);
}

// Just the value 1 means centred. A stored 2 behaves like 0: the orientation point stays at -300
// and the flag in the loaded picture becomes 0.
TEST_F(Commands, OpenFollowsTheStoredOrientationFlag)
{
    for (int16_t flag : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(flag);
        TSlika stored = TwoPointPicture();
        // Far from the centre at 60, so a moved point and an untouched one cannot be mistaken for
        // each other.
        stored.X[0] = -300;
        stored.OrientCentred = flag;
        StoreFile("o.3dg", stored);
        // Starts from the wrong value in each pass: true for flags 0 and 2, false for 1. A command
        // that ignored the flag would fail every pass.
        env.surface.orientCentred = flag != 1;
        env.dialogs.ExpectOpen(Path("o.3dg"));
        OpenCommand(st, env.surface, env.prompter, env.host);
        EXPECT_EQ(env.surface.orientCentred, flag == 1);
        EXPECT_EQ(st.Pic.X[0], flag == 1 ? 60 : -300);
        EXPECT_EQ(st.Pic.OrientCentred, flag == 1 ? 1 : 0);
    }
}

// An empty optional stands for a cancelled dialog. Although the drawing is unsaved, no warning
// appears, because the warning comes after a file has been chosen.
TEST_F(Commands, OpenCancelledDoesNothing)
{
    Drawn();
    const Snapshot before = Take();
    env.dialogs.ExpectOpen(std::nullopt);
    OpenCommand(st, env.surface, env.prompter, env.host);
    ExpectUnchanged(before);
    EXPECT_TRUE(env.prompter.unsavedCaptions.empty());
    EXPECT_EQ(st.FileName, "");
}

TEST_F(Commands, GivingUpInTheWarningCancelsTheOpenAfterTheFileWasChosen)
{
    StoreFile("other.3dg", TSlika{});
    Drawn();
    const Snapshot before = Take();
    env.dialogs.ExpectOpen(Path("other.3dg"));
    env.prompter.unsavedAnswers = {UnsavedAnswer::GiveUp};
    OpenCommand(st, env.surface, env.prompter, env.host);
    // The warning receives the caption of the command that asked, here the open command; closing
    // and new picture pass their own.
    EXPECT_EQ(env.prompter.unsavedCaptions, std::vector<std::string>{"&Odpri"});
    EXPECT_EQ(env.dialogs.log.front(), "open:Odpri sliko");  // the dialog came first
    ExpectUnchanged(before);
    EXPECT_EQ(st.FileName, "");
}

TEST_F(Commands, GoingOnInTheWarningOpensWithoutSaving)
{
    StoreFile("other.3dg", TSlika{});
    Drawn();
    env.dialogs.ExpectOpen(Path("other.3dg"));
    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    OpenCommand(st, env.surface, env.prompter, env.host);
    // The stored picture is empty, so a count of 0 proves that it replaced the drawing with its
    // two points.
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_FALSE(st.Modified);
}

// The file name is taken over before the file is read, so it changes even when the read fails. The
// picture, the caption and Modified must not.
TEST_F(Commands, FailedOpenChangesNothingButTheFileName)
{
    // A picture record takes 14448 bytes, so a file of 100 bytes runs out in the middle of the
    // read.
    WriteAll(Path("short.3dg"), Pattern(100, 1));
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("dir.3dg"));
    StoreFile("good.3dg", TSlika{});
    Drawn();
    st.SelCount = 1;
    st.Sel[1] = 2;
    env.host.caption = "Ploskvar: before.3dg";
    const struct {
        std::string name;
        // An empty list means the file itself causes the error. Otherwise a fault names the
        // operation, which call of it fails, the errno value and whether it lasts. Even a failing
        // close after a complete read refuses the file.
        std::vector<Fault> faults;
        const char* text;
    } cases[] = {
        {"short.3dg", {}, "Read beyond end of file"},
        {"missing.3dg", {}, "File not found"},
        {"dir.3dg", {}, "File access denied"},
        {"good.3dg", {Fault{Op::Open, 1, EMFILE, false}}, "Too many open files"},
        {"good.3dg", {Fault{Op::Read, 1, EIO, false}}, "I/O error 5"},
        {"good.3dg", {Fault{Op::Close, 1, EIO, false}}, "I/O error 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.text);
        const Snapshot before = Take();
        // Declared inside the loop, so each case brings its own faults, and before the command,
        // whose file calls they have to hit.
        FaultScope faults(c.faults);
        env.dialogs.ExpectOpen(Path(c.name));
        // Needed again in each pass: a failed open leaves the drawing unsaved, so the next open
        // warns as well.
        env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
        env.dialogs.ExpectError(AboutFile(Path(c.name), c.text));
        OpenCommand(st, env.surface, env.prompter, env.host);
        EXPECT_TRUE(env.dialogs.Done());
        ExpectUnchanged(before);
        EXPECT_EQ(st.FileName, Path(c.name));
    }
}

// Checks both sides of each limit: 0 to 800 points, 0 to 1600 lines, and line ends from 0 to 800.
// A line end is held against the capacity, not the current point count, so an end of 800 is
// accepted in a picture with two points.
TEST_F(Commands, RecordsOutsideTheCapacitiesAreRefused)
{
    const struct {
        const char* what;
        // The lambdas capture nothing and so convert to a plain function pointer. Each one changes
        // a single field of an otherwise valid picture.
        void (*change)(TSlika&);
        bool usable;
    } cases[] = {
        {"points -1", [](TSlika& p) { p.PointCount = -1; }, false},
        {"points 0", [](TSlika& p) { p.PointCount = 0; }, true},
        {"points 800", [](TSlika& p) { p.PointCount = 800; }, true},
        {"points 801", [](TSlika& p) { p.PointCount = 801; }, false},
        {"lines -1", [](TSlika& p) { p.LineCount = -1; }, false},
        {"lines 1600", [](TSlika& p) { p.LineCount = 1600; }, true},
        {"lines 1601", [](TSlika& p) { p.LineCount = 1601; }, false},
        {"end -1", [](TSlika& p) { p.Lines[1].B = -1; }, false},
        {"end 0", [](TSlika& p) { p.Lines[1].A = 0; }, true},
        {"end 800", [](TSlika& p) { p.Lines[1].B = 800; }, true},
        {"end 801", [](TSlika& p) { p.Lines[1].A = 801; }, false},
        // Only counted lines matter.
        {"uncounted end 801", [](TSlika& p) { p.Lines[2].A = 801; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSlika stored = TwoPointPicture();
        c.change(stored);
        // Writing does not check the limits, which is what lets the test put an unusable record on
        // disk. The refusal happens on opening.
        StoreFile("c.3dg", stored);
        // A usable case replaces the picture and clears Modified, so the unsaved drawing has to be
        // set up again before the next one.
        Drawn();
        const Snapshot before = Take();
        env.dialogs.ExpectOpen(Path("c.3dg"));
        env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
        // The read itself succeeds here, so the message is the program's own text about an invalid
        // picture and not one for an I/O error.
        if (!c.usable) env.dialogs.ExpectError(AboutFile(Path("c.3dg"), "Datoteka ne vsebuje veljavne slike."));
        OpenCommand(st, env.surface, env.prompter, env.host);
        EXPECT_TRUE(env.dialogs.Done());
        if (c.usable) {
            // Lines ending above the point count stay as the file has them.
            EXPECT_EQ(st.Pic.Lines, stored.Lines);
            EXPECT_EQ(st.Pic.PointCount, stored.PointCount);
            EXPECT_FALSE(st.Modified);
        } else {
            ExpectUnchanged(before);
        }
    }
}

TEST_F(Commands, LongPathsAreKeptWhole)
{
    // The folder name alone is 90 characters long. A path cut to a short fixed length on the way
    // would fail the comparisons of st.FileName below.
    const std::string folder = std::string(90, 'f');
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir(QString::fromStdString(folder)));
    const std::string path = Path(folder + "/long name.3dg");
    Drawn();
    env.dialogs.ExpectSave(path);
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(st.FileName, path);
    EXPECT_EQ(env.host.caption, "Ploskvar: long name.3dg");
    EXPECT_EQ(ReadAll(path).size(), 14448u);
    // No warning answer is queued, because the save above cleared Modified and the open has
    // nothing to ask about.
    env.dialogs.ExpectOpen(path);
    OpenCommand(st, env.surface, env.prompter, env.host);
    EXPECT_EQ(st.FileName, path);
}

// ---- save ----

TEST_F(Commands, SaveWritesThePictureAndClearsModified)
{
    Drawn();
    st.FileName = "/some/where/old.3dg";
    env.dialogs.ExpectSave(Path("two.3dg"));
    SaveCommand(st, env.prompter, env.host);

    EXPECT_EQ(env.dialogs.lastFileSpec.title, "Shrani sliko");
    EXPECT_EQ(env.dialogs.lastFileSpec.filter, "Ploskvar |*.3dg|Windows bitmap|*.bmp");
    EXPECT_EQ(env.dialogs.lastFileSpec.defaultExt, "3dg");
    // "/some/where" does not exist and no dialog was used yet: home.
    EXPECT_EQ(env.dialogs.lastFileSpec.folder, QDir::homePath().toStdString());
    // The preset keeps the name old.3dg but moves it into the folder the dialog really starts in,
    // since the original folder does not exist.
    EXPECT_EQ(env.dialogs.lastFileSpec.fileName, QDir::homePath().toStdString() + "/old.3dg");
    const Bytes b = ReadAll(Path("two.3dg"));
    ASSERT_EQ(b.size(), 14448u);
    // Two 16-bit numbers, low byte first: 2 and then 1, matching two points and one line. Fixed
    // offsets pin the file layout independently; the comparison with EncodeRecord below would
    // still pass if the encoder itself moved a field.
    EXPECT_EQ(Bytes(b.begin() + 8027, b.begin() + 8031), (Bytes{2, 0, 1, 0}));
    // The ends of the line in the same byte order: point 1 and point 2.
    EXPECT_EQ(Bytes(b.begin() + 8033, b.begin() + 8037), (Bytes{1, 0, 2, 0}));
    EXPECT_EQ(b, AsBytes(EncodeRecord(st.Pic)));
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: two.3dg");
    EXPECT_EQ(st.FileName, Path("two.3dg"));

    // Reopened in a fresh editor it is the same picture.
    EditorState fresh;
    // A second window, so nothing the first one holds can make the reopened picture look right.
    FakeWindow other;
    other.dialogs.ExpectOpen(Path("two.3dg"));
    OpenCommand(fresh, other.surface, other.prompter, other.host);
    EXPECT_EQ(fresh.Pic.X, st.Pic.X);
    EXPECT_EQ(fresh.Pic.Z, st.Pic.Z);
    EXPECT_EQ(fresh.Pic.Lines, st.Pic.Lines);
    EXPECT_EQ(fresh.Pic.LineCount, 1);
}

TEST_F(Commands, SaveCancelledChangesNothing)
{
    Drawn();
    st.FileName = "kept.3dg";
    const Snapshot before = Take();
    env.dialogs.ExpectSave(std::nullopt);
    SaveCommand(st, env.prompter, env.host);
    ExpectUnchanged(before);
    EXPECT_EQ(st.FileName, "kept.3dg");
    // The folder stays empty: a cancelled save creates neither the target nor a temporary file.
    EXPECT_TRUE(Listing().empty());
}

// The save replaces the first 14448 bytes and does not shorten the file, so 20000 bytes stay 20000
// and 5552 old bytes follow the record. Opening such a file has to ignore that tail.
TEST_F(Commands, SavingOverALongerFileKeepsItsLength)
{
    WriteAll(Path("a.3dg"), Pattern(20000, 6));
    Drawn();
    env.dialogs.ExpectSave(Path("a.3dg"));
    SaveCommand(st, env.prompter, env.host);
    const Bytes b = ReadAll(Path("a.3dg"));
    ASSERT_EQ(b.size(), 20000u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + RecordSize), AsBytes(EncodeRecord(st.Pic)));
    EXPECT_FALSE(st.Modified);

    EditorState fresh;
    env.dialogs.ExpectOpen(Path("a.3dg"));
    OpenCommand(fresh, env.surface, env.prompter, env.host);
    EXPECT_EQ(fresh.Pic.Lines, st.Pic.Lines);
}

// The names "c.bmp.3dg" and "bmp" contain the letters without having .bmp as their extension. They
// must give a picture file, so the choice rests on the last extension alone.
TEST_F(Commands, AnyOtherExtensionIsAPictureFile)
{
    for (const char* name : {"a.txt", "b", "c.bmp.3dg", "bmp"}) {
        SCOPED_TRACE(name);
        Drawn();
        env.dialogs.ExpectSave(Path(name), true);
        SaveCommand(st, env.prompter, env.host);
        EXPECT_EQ(ReadAll(Path(name)), AsBytes(EncodeRecord(st.Pic)));
        EXPECT_FALSE(st.Modified);
    }
}

// The extension is matched without regard to case. A bitmap does not hold the whole picture, so
// Modified and the caption stay, while st.FileName does take the bitmap's name.
TEST_F(Commands, BmpNameExportsABitmapAndKeepsModified)
{
    for (const char* name : {"a.bmp", "B.BMP", "c.Bmp"}) {
        SCOPED_TRACE(name);
        Drawn();
        // Set after Drawn, which replaces the whole picture. The bitmap reaches 10 pixels beyond
        // the largest screen position: 300 gives a width of 310, and 200 gives a height of 210.
        st.Pic.ScreenX[1] = 300;
        st.Pic.ScreenY[2] = 200;
        env.host.caption = "Ploskvar: old.3dg";
        env.dialogs.ExpectSave(Path(name), true);
        SaveCommand(st, env.prompter, env.host);
        // The format is named explicitly, so a file of another kind loads as a null image and
        // fails the size check.
        const QImage image(QString::fromStdString(Path(name)), "BMP");
        EXPECT_EQ(image.size(), QSize(310, 210));
        EXPECT_TRUE(st.Modified);
        EXPECT_EQ(env.host.caption, "Ploskvar: old.3dg");
        EXPECT_EQ(st.FileName, Path(name));
    }
}

TEST_F(Commands, FailedSaveLeavesTheOldFileTheStateAndNoTemporaryFile)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("dir.3dg"));
    WriteAll(Path("old.3dg"), Pattern(20000, 2));
    // Taken once the folder and the old file exist. After each failed save the listing must equal
    // this one, which also catches a temporary file left behind.
    const std::vector<std::string> listing = Listing();
    const struct {
        std::string name;
        // Call numbers count from 1 within a case. A full disk and an exceeded quota both read as
        // "Disk full", and a target folder that does not exist reads as "File not found".
        std::vector<Fault> faults;
        const char* text;
    } cases[] = {
        {"dir.3dg", {}, "File access denied"},
        {"nowhere/a.3dg", {}, "File not found"},
        {"old.3dg", {Fault{Op::Open, 2, EACCES, false}}, "File access denied"},  // read-only folder
        {"old.3dg", {Fault{Op::Write, 1, ENOSPC, false}}, "Disk full"},
        {"old.3dg", {Fault{Op::Flush, 1, ENOSPC, false}}, "Disk full"},
        {"old.3dg", {Fault{Op::Name, 1, EIO, false}}, "I/O error 5"},
        {"new.3dg", {Fault{Op::Write, 1, EDQUOT, false}}, "Disk full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.text);
        Drawn();
        st.Pic.X[1] = 999;
        env.host.caption = "Ploskvar: before.3dg";
        const Snapshot before = Take();
        FaultScope faults(c.faults);
        env.dialogs.ExpectSave(Path(c.name));
        env.dialogs.ExpectError(AboutFile(Path(c.name), c.text));
        SaveCommand(st, env.prompter, env.host);
        EXPECT_TRUE(env.dialogs.Done());
        ExpectUnchanged(before);
        // As with opening, the chosen name is stored before the file work begins, so it remains
        // after a failure.
        EXPECT_EQ(st.FileName, Path(c.name));
        EXPECT_EQ(ReadAll(Path("old.3dg")), Pattern(20000, 2));
        EXPECT_EQ(Listing(), listing);
    }
}

// ---- the guard ----

TEST_F(Commands, ExitSaveCancelledAsksAgainThenExitGoesOn)
{
    Drawn();
    // The cancelled save leaves the picture unsaved, so the guard asks a second time. The second
    // answer, GoOn, then lets the window close without saving.
    env.prompter.unsavedAnswers = {UnsavedAnswer::Save, UnsavedAnswer::GoOn};
    env.dialogs.ExpectSave(std::nullopt);
    EXPECT_TRUE(CloseQuery(st, env.prompter, env.host));
    EXPECT_EQ(env.prompter.unsavedCaptions, (std::vector<std::string>{"&Izhod", "&Izhod"}));
    EXPECT_TRUE(st.Modified);
}

// The blocks share one state and run in order: the first relies on nothing having been drawn yet,
// the later ones draw first. A true result means the window may close.
TEST_F(Commands, ExitAnswers)
{
    {
        SCOPED_TRACE("nothing unsaved");
        EXPECT_TRUE(CloseQuery(st, env.prompter, env.host));
        EXPECT_TRUE(env.prompter.unsavedCaptions.empty());
    }
    {
        SCOPED_TRACE("give up");
        Drawn();
        env.prompter.unsavedAnswers = {UnsavedAnswer::GiveUp};
        EXPECT_FALSE(CloseQuery(st, env.prompter, env.host));
        EXPECT_TRUE(st.Modified);
    }
    {
        SCOPED_TRACE("save, then closes at once");
        // The earlier block left its question in this list. Without the clearing, the count of 1
        // below would be wrong.
        env.prompter.unsavedCaptions.clear();
        env.prompter.unsavedAnswers = {UnsavedAnswer::Save};
        env.dialogs.ExpectSave(Path("x.3dg"));
        EXPECT_TRUE(CloseQuery(st, env.prompter, env.host));
        // A successful save clears Modified, so the guard finds nothing left to ask and does not
        // need a second answer.
        EXPECT_EQ(env.prompter.unsavedCaptions.size(), 1u);
        EXPECT_EQ(ReadAll(Path("x.3dg")).size(), 14448u);
        EXPECT_FALSE(st.Modified);
    }
}

// Exporting a bitmap succeeds but leaves Modified set, so the guard asks again as it does after a
// cancelled save. Giving up at the second question keeps the window open.
TEST_F(Commands, ExitAfterABitmapAsksAgain)
{
    Drawn();
    env.prompter.unsavedAnswers = {UnsavedAnswer::Save, UnsavedAnswer::GiveUp};
    env.dialogs.ExpectSave(Path("a.bmp"), true);
    EXPECT_FALSE(CloseQuery(st, env.prompter, env.host));
    EXPECT_EQ(env.prompter.unsavedCaptions.size(), 2u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("a.bmp"))));
}

// A failed save and a cancelled one take different ways through the guard: a cancelled one asks
// again, a failed one ends the asking command at once, after its one error box.
TEST_F(Commands, FailedSaveInTheGuardEndsTheCommandThatAsked)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("dir.3dg"));
    StoreFile("other.3dg", TSlika{});
    {
        SCOPED_TRACE("close");
        Drawn();
        // GoOn must stay unused. If the guard asked again after the failure, it would take this
        // answer and the close would be allowed.
        env.prompter.unsavedAnswers = {UnsavedAnswer::Save, UnsavedAnswer::GoOn};
        env.dialogs.ExpectSave(Path("dir.3dg"));
        env.dialogs.ExpectError(AboutFile(Path("dir.3dg"), "File access denied"));
        EXPECT_FALSE(CloseQuery(st, env.prompter, env.host));
        EXPECT_EQ(env.prompter.unsavedAnswers, std::deque<UnsavedAnswer>{UnsavedAnswer::GoOn});  // not asked again
    }
    {
        SCOPED_TRACE("open");
        Drawn();
        const Snapshot before = Take();
        env.prompter.unsavedAnswers = {UnsavedAnswer::Save};
        env.dialogs.ExpectOpen(Path("other.3dg"));
        env.dialogs.ExpectSave(Path("dir.3dg"));
        env.dialogs.ExpectError(AboutFile(Path("dir.3dg"), "File access denied"));
        OpenCommand(st, env.surface, env.prompter, env.host);
        ExpectUnchanged(before);
        // The name is that of the failed save. The open command had its file chosen already but
        // stopped before taking the name over.
        EXPECT_EQ(st.FileName, Path("dir.3dg"));
    }
    {
        SCOPED_TRACE("new picture");
        Drawn();
        const Snapshot before = Take();
        // The first Save meets a cancelled dialog and brings the question back; the second meets
        // the failing path and ends the command. Both answers are therefore used.
        env.prompter.unsavedAnswers = {UnsavedAnswer::Save, UnsavedAnswer::Save};
        env.dialogs.ExpectSave(std::nullopt);  // a cancelled save first: asked again
        env.dialogs.ExpectSave(Path("nowhere/x.3dg"));
        env.dialogs.ExpectError(AboutFile(Path("nowhere/x.3dg"), "File not found"));
        NewPictureCommand(st, env.surface, env.prompter, env.host);
        ExpectUnchanged(before);
    }
}

// The file to open is chosen first, then the guard saves the drawing under its own name, then the
// open goes on. The save sets st.FileName to mine.3dg on the way, so the final other.3dg shows
// that the open still uses the path chosen earlier.
TEST_F(Commands, SaveInTheGuardThenOpenGoesOn)
{
    StoreFile("other.3dg", TSlika{});
    Drawn();
    env.prompter.unsavedAnswers = {UnsavedAnswer::Save};
    env.dialogs.ExpectOpen(Path("other.3dg"));
    env.dialogs.ExpectSave(Path("mine.3dg"));
    OpenCommand(st, env.surface, env.prompter, env.host);
    TSlika saved;
    ASSERT_EQ(ReadPicture(Path("mine.3dg"), saved), "");
    EXPECT_EQ(saved.Lines, TwoPointPicture().Lines);
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_EQ(st.FileName, Path("other.3dg"));
    EXPECT_EQ(env.host.caption, "Ploskvar: other.3dg");
}

// ---- new picture ----

TEST_F(Commands, NewPictureDropsTheCountsOnly)
{
    TSlika pic = TwoPointPicture();
    // Values that differ from the real counts of 2 and 1, so a command that reset or recomputed
    // them would be noticed.
    pic.SavedPointCount = 1;
    pic.SavedLineCount = 3;
    pic.X[0] = 42;
    Drawn(pic);
    st.FileName = Path("old.3dg");
    env.host.caption = "Ploskvar: old.3dg";
    st.SelCount = 1;
    st.Zoom = 2.0;
    env.surface.main.MoveTo(0, 0);
    env.surface.main.LineTo(600, 300);
    // A not-xor pen is unsuited to clearing, since its result depends on what is already drawn.
    // The command has to wipe the view to plain white regardless and give the caller's pen back
    // afterwards.
    const Pen callers{clRed, 2, PenStyle::Solid, PenMode::NotXor};
    env.surface.main.pen = callers;
    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};

    NewPictureCommand(st, env.surface, env.prompter, env.host);

    EXPECT_EQ(env.prompter.unsavedCaptions, std::vector<std::string>{"&Nova sl."});
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_EQ(st.Pic.LineCount, 0);
    EXPECT_EQ(st.SelCount, 0);
    EXPECT_EQ(st.Pic.X, pic.X);  // slots keep their contents
    EXPECT_EQ(st.Pic.Lines, pic.Lines);
    EXPECT_EQ(st.Pic.SavedPointCount, 1);
    EXPECT_EQ(st.Pic.SavedLineCount, 3);
    EXPECT_EQ(st.PicRef, st.Pic);
    EXPECT_EQ(st.PicShown, st.Pic);
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(st.Zoom, 2.0);
    EXPECT_EQ(st.FileName, Path("old.3dg"));
    EXPECT_EQ(env.host.caption, "Ploskvar: old.3dg");
    // Same size and format as the view, so the comparison comes down to the pixels.
    QImage white(env.surface.main.Image().size(), env.surface.main.Image().format());
    white.fill(0xFFFFFFFFu);
    EXPECT_TRUE(env.surface.main.Image() == white);
    EXPECT_EQ(env.surface.main.pen.color, callers.color);
    EXPECT_EQ(env.surface.main.pen.mode, callers.mode);

    // Still unsaved: leaving warns again, and a save offers the old name.
    env.prompter.unsavedAnswers = {UnsavedAnswer::Save};
    // The dialog is cancelled just to read its preset. The picture is still unsaved and no further
    // answer is queued, so the close is refused.
    env.dialogs.ExpectSave(std::nullopt);
    EXPECT_FALSE(CloseQuery(st, env.prompter, env.host));
    EXPECT_EQ(env.dialogs.lastFileSpec.fileName, Path("old.3dg"));
}

// The clearing takes the not-xor cross-hair with it; it must be put back,
// or the next mouse move draws it back at its old place instead of erasing.
TEST_F(Commands, NewPictureLeavesTheCrossHairForTheNextMove)
{
    Drawn();
    env.surface.crossHair = true;
    st.CrossX = 150;
    st.CrossY = 80;
    // Draws the cross-hair at 150, 80, which the new picture command then has to clear and
    // restore.
    RedrawAll(st, env.surface);
    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    NewPictureCommand(st, env.surface, env.prompter, env.host);
    // This pixel lies on the vertical line at x = 150 and well away from the horizontal one at y =
    // 80, so it shows the vertical line alone.
    EXPECT_EQ(env.surface.main.Pixel(150, 20), clBlue);
    // Drawing a not-xor line a second time erases it, so this move cleans up the old place only if
    // the lines were really there.
    MouseMove(st, env.surface, env.prompter, {}, 200, 120);
    EXPECT_EQ(env.surface.main.Pixel(150, 20), clWhite) << "the old vertical line is gone";
    EXPECT_EQ(env.surface.main.Pixel(20, 80), clWhite) << "the old horizontal line is gone";
    FakeWindow fresh;
    fresh.surface.crossHair = true;
    // A full redraw of the same state in a new window gives the reference image. It works on a
    // copy because a redraw writes screen positions into the picture.
    EditorState copy = st;
    RedrawAll(copy, fresh.surface);
    EXPECT_TRUE(env.surface.main.Image() == fresh.surface.main.Image());
}

TEST_F(Commands, NewPictureGivenUpChangesNothing)
{
    Drawn();
    env.surface.main.MoveTo(0, 0);
    env.surface.main.LineTo(100, 100);
    const Snapshot before = Take();
    env.prompter.unsavedAnswers = {UnsavedAnswer::GiveUp};
    NewPictureCommand(st, env.surface, env.prompter, env.host);
    ExpectUnchanged(before);
}

TEST_F(Commands, NewPictureWithNothingUnsavedDoesNotWarn)
{
    // Assigned directly instead of through Drawn, so Modified stays false. The command then asks
    // nothing and does not set the flag itself.
    st.Pic = TwoPointPicture();
    NewPictureCommand(st, env.surface, env.prompter, env.host);
    EXPECT_TRUE(env.prompter.unsavedCaptions.empty());
    EXPECT_EQ(st.Pic.PointCount, 0);
    EXPECT_FALSE(st.Modified);
}

// ---- where the file dialogs start ----

// Opening or saving /x/files/vaza.3dg, then saving with the preset, must
// write /x/files/vaza.3dg again, whatever the working folder is.
TEST_F(Commands, DialogsStartInTheFolderOfTheCurrentFileWithTheNameThere)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkpath("files"));
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkpath("other"));
    StoreFile("files/vaza.3dg", TwoPointPicture());

    env.dialogs.ExpectOpen(Path("files/vaza.3dg"));
    OpenCommand(st, env.surface, env.prompter, env.host);
    // The folder is looked up before a file is chosen, so the first dialog still starts at home
    // although it ends in "files".
    EXPECT_EQ(env.dialogs.lastFileSpec.folder, QDir::homePath().toStdString()) << "nothing used yet";
    EXPECT_EQ(env.dialogs.lastFileSpec.fileName, "");

    env.dialogs.ExpectSave(std::nullopt);
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(env.dialogs.lastFileSpec.folder, Path("files"));
    EXPECT_EQ(env.dialogs.lastFileSpec.fileName, Path("files/vaza.3dg"));
    env.dialogs.ExpectOpen(std::nullopt);
    OpenCommand(st, env.surface, env.prompter, env.host);
    EXPECT_EQ(env.dialogs.lastFileSpec.folder, Path("files"));

    // A bitmap elsewhere: the next save offers the picture's own file.
    env.dialogs.ExpectSave(Path("other/vaza.bmp"), true);
    SaveCommand(st, env.prompter, env.host);
    ASSERT_EQ(st.FileName, Path("other/vaza.bmp"));
    // st.FileName is now the bitmap, so the preset has to come from the picture's own file name,
    // which a bitmap export leaves alone.
    env.dialogs.ExpectSave(std::nullopt);
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(env.dialogs.lastFileSpec.fileName, Path("files/vaza.3dg"));
    EXPECT_EQ(env.dialogs.lastFileSpec.folder, Path("files"));
}

// The starting folder is that of the current file if it exists, else the last used folder if that
// exists, else home. The preset puts the current name into that folder: gone/a.3dg with last
// folder "used" becomes used/a.3dg. Just the folders need to exist; none of the files here are
// created.
TEST_F(Commands, DialogFolderFallsBackToTheLastUsedThenHome)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkpath("used"));
    const std::string home = QDir::homePath().toStdString();
    const struct {
        const char* name;
        // The inputs, copied into the editor state. When the current file is a bitmap, a known
        // picture file takes its place for both results; without one, the bitmap's name is offered
        // with .3dg instead of its extension, in capitals too.
        std::string fileName, pictureFileName, lastFolder;
        // The expected results: where the dialog starts and which full name it offers. An empty
        // preset means that no name is known yet.
        std::string folder, preset;
    } cases[] = {
        {"fresh picture", "", "", "", home, ""},
        {"fresh picture after a dialog", "", "", Path("used"), Path("used"), ""},
        {"file in a folder that is gone", Path("gone/a.3dg"), "", Path("used"), Path("used"), Path("used/a.3dg")},
        {"gone and nothing used", Path("gone/a.3dg"), "", "", home, home + "/a.3dg"},
        {"last folder gone too", Path("gone/a.3dg"), "", Path("gone2"), home, home + "/a.3dg"},
        {"bitmap of an unsaved picture", Path("used/b.bmp"), "", "", Path("used"), Path("used/b.3dg")},
        {"bitmap in capitals", Path("used/B.BMP"), "", "", Path("used"), Path("used/B.3dg")},
        {"bitmap of a saved picture", Path("used/b.bmp"), Path("c.3dg"), "", Folder(), Path("c.3dg")},
        {"relative name", "a.3dg", "", "", QDir::currentPath().toStdString(),
         QDir::currentPath().toStdString() + "/a.3dg"},
    };
    for (const auto& c : cases) {
        EditorState s;
        s.FileName = c.fileName;
        s.PictureFileName = c.pictureFileName;
        s.LastFolder = c.lastFolder;
        EXPECT_EQ(DialogFolder(s), c.folder) << c.name;
        EXPECT_EQ(SavePreset(s), c.preset) << c.name;
    }
}

}  // namespace

// ---- opening a given file, quick save ----

namespace {

TEST_F(Commands, OpenFileGuardedAsksFirstThenOpensLikeTheOpenCommand)
{
    StoreFile("given.3dg", TwoPointPicture());
    // An unsaved but empty drawing, so the guard has a reason to ask and a count of 2 later can
    // come only from the opened file.
    Drawn(TSlika{});
    env.prompter.unsavedAnswers = {UnsavedAnswer::GiveUp};  // give up: nothing changes
    const Snapshot before = Take();
    OpenFileGuarded(st, env.surface, env.prompter, env.host, Path("given.3dg"));
    EXPECT_EQ(env.prompter.unsavedCaptions, std::vector<std::string>{"&Odpri"});
    ExpectUnchanged(before);
    EXPECT_TRUE(env.host.usedFiles.empty());
    EXPECT_TRUE(env.dialogs.log.empty()) << "no file dialog for a given file";

    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    OpenFileGuarded(st, env.surface, env.prompter, env.host, Path("given.3dg"));
    EXPECT_EQ(st.Pic.PointCount, 2);
    EXPECT_EQ(st.Pic.X, TwoPointPicture().X);
    EXPECT_EQ(st.PicRef.X, TwoPointPicture().X);
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: given.3dg");
    // The host hears of the file once it has been opened. The attempt given up above left this
    // list empty.
    EXPECT_EQ(env.host.usedFiles, std::vector<std::string>{Path("given.3dg")});
}

TEST_F(Commands, OpenFileGuardedRefusesAsTheOpenCommandDoes)
{
    WriteAll(Path("short.3dg"), Pattern(100, 3));
    Drawn();
    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    const Snapshot before = Take();
    env.dialogs.ExpectError(AboutFile(Path("short.3dg"), "Read beyond end of file"));
    OpenFileGuarded(st, env.surface, env.prompter, env.host, Path("short.3dg"));
    EXPECT_TRUE(env.dialogs.Done());
    ExpectUnchanged(before);
    EXPECT_TRUE(env.host.usedFiles.empty()) << "a refused file is not a recent picture";
}

TEST_F(Commands, QuickSaveWritesTheKnownFileAtOnceOrAsksWithoutOne)
{
    Drawn();
    // Without a picture file: the save dialog, exactly as the save command.
    env.dialogs.ExpectSave(Path("first.3dg"));
    // With no picture file known, quick save goes through the save dialog. That save also records
    // the file, which is what lets the second call below skip the dialog.
    QuickSaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(env.dialogs.lastFileSpec.title, "Shrani sliko");
    EXPECT_EQ(ReadAll(Path("first.3dg")), AsBytes(EncodeRecord(st.Pic)));
    EXPECT_FALSE(st.Modified);

    // With one: written at once, no dialog.
    st.Pic.X[1] = 77;
    st.Modified = true;
    // The log grows with dialogs shown, so an unchanged length after the second save proves that
    // none appeared.
    const std::size_t asked = env.dialogs.log.size();
    QuickSaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(env.dialogs.log.size(), asked);
    // Reads the file again after X[1] became 77, so the contents left by the first save would no
    // longer match.
    EXPECT_EQ(ReadAll(Path("first.3dg")), AsBytes(EncodeRecord(st.Pic)));
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: first.3dg");
    EXPECT_EQ(st.FileName, Path("first.3dg"));
    // Each successful save is reported, even for the same file. Duplicates are not removed at this
    // point.
    EXPECT_EQ(env.host.usedFiles, (std::vector<std::string>{Path("first.3dg"), Path("first.3dg")}));
}

TEST_F(Commands, QuickSaveThatFailsReportsAndKeepsModified)
{
    Drawn();
    env.host.caption = "Ploskvar: old.3dg";
    env.dialogs.ExpectError(AboutFile(Path("no-such-folder/a.3dg"), "File not found"));
    // Quick save takes its target from PictureFileName, not from st.FileName, so setting this
    // field is enough to avoid the dialog.
    st.PictureFileName = Path("no-such-folder/a.3dg");
    QuickSaveCommand(st, env.prompter, env.host);
    EXPECT_TRUE(env.dialogs.Done());
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: old.3dg");
    EXPECT_TRUE(env.host.usedFiles.empty());
}

TEST_F(Commands, ABitmapIsNoRecentPicture)
{
    Drawn();
    env.dialogs.ExpectSave(Path("a.bmp"), true);
    SaveCommand(st, env.prompter, env.host);
    EXPECT_TRUE(env.host.usedFiles.empty());
}

}  // namespace

// ---- the doing halves, without dialogs ----

namespace {

// This half returns the error text instead of showing it, an empty string meaning success. It does
// not ask about unsaved work either: the last call replaces the drawing while Modified is still
// set.
TEST_F(Commands, OpenPathReadsWithoutDrawingAndRefusesWithTheOpenCommandsTexts)
{
    StoreFile("a.3dg", TwoPointPicture());
    WriteAll(Path("short.3dg"), Pattern(100, 1));
    Drawn();
    // A deep copy, so drawing on the view later could not change the reference along with it.
    const QImage before = env.surface.main.Image().copy();
    EXPECT_EQ(OpenPath(st, env.surface, env.host, Path("short.3dg")), "Read beyond end of file");
    EXPECT_EQ(OpenPath(st, env.surface, env.host, Path("none.3dg")), "File not found");
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(st.FileName, Path("none.3dg"));  // as the open command: named before the read

    ASSERT_EQ(OpenPath(st, env.surface, env.host, Path("a.3dg")), "");
    EXPECT_EQ(st.Pic.PointCount, 2);
    // The whole records can be compared here, unlike after the open command, because no redraw has
    // changed the screen positions since the commit.
    EXPECT_EQ(st.PicRef, st.Pic);
    EXPECT_FALSE(st.Modified);
    EXPECT_TRUE(st.AutoCenter);
    EXPECT_EQ(env.host.caption, "Ploskvar: a.3dg");
    EXPECT_TRUE(env.surface.main.Image() == before) << "the drawing is left to the caller";
}

// Adds to OpenPath what it leaves out: a failure becomes an error box, a success is drawn at once.
// No answer is queued because nothing is unsaved.
TEST_F(Commands, OpenFileCommandShowsTheErrorOrDraws)
{
    env.dialogs.ExpectError(AboutFile(Path("none.3dg"), "File not found"));
    OpenFileCommand(st, env.surface, env.prompter, env.host, Path("none.3dg"));
    EXPECT_EQ(st.Pic.PointCount, 0);

    StoreFile("a.3dg", TwoPointPicture());
    OpenFileCommand(st, env.surface, env.prompter, env.host, Path("a.3dg"));
    EXPECT_EQ(env.surface.main.Pixel(st.Pic.ScreenX[1], st.Pic.ScreenY[1]), clBlack);
}

TEST_F(Commands, SavePathWritesThePictureOrABitmapAndSaysWhichHappened)
{
    Drawn();
    const BitmapExtent extent = FindExtent(st.Pic);
    // Passing an extent is what allows a bitmap; together with the extension .BMP it selects one.
    // The same kind of name without an extent is written as a picture below.
    const SaveResult bitmap = SavePath(st, env.host, Path("a.BMP"), &extent);
    EXPECT_EQ(bitmap.outcome, SaveOutcome::Bitmap);
    EXPECT_TRUE(st.Modified);
    const Bytes bmp = ReadAll(Path("a.BMP"));
    ASSERT_GE(bmp.size(), 2u);
    // A Windows bitmap file begins with the letters BM, which tells it apart from a picture record
    // saved under that name.
    EXPECT_EQ(Bytes(bmp.begin(), bmp.begin() + 2), (Bytes{'B', 'M'}));

    // Without an extent (the name had the default extension) .bmp is a picture.
    EXPECT_EQ(SavePath(st, env.host, Path("b.bmp")).outcome, SaveOutcome::Saved);
    EXPECT_EQ(ReadAll(Path("b.bmp")).size(), std::size_t(RecordSize));

    // The error comes back in the result and no box is queued, since showing it is left to the
    // caller.
    const SaveResult failed = SavePath(st, env.host, Path("no/such/c.3dg"));
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    EXPECT_EQ(failed.error, "File not found");

    // The picture saved as b.bmp already cleared the flag, so it has to be set again for the next
    // check to mean anything.
    st.Modified = true;
    EXPECT_EQ(SavePath(st, env.host, Path("c.3dg")).outcome, SaveOutcome::Saved);
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: c.3dg");
}

TEST_F(Commands, ExportAsksItsOwnDialogAndWritesTheChosenFormat)
{
    Drawn();
    // The PNG is compared with the main view, so the view has to be drawn before the export.
    RedrawAll(st, env.surface);
    env.dialogs.ExpectExport(std::nullopt);
    ExportCommand(st, env.surface, env.prompter);
    EXPECT_EQ(env.dialogs.lastFileSpec.title, "Izvozi sliko");
    EXPECT_EQ(env.dialogs.lastFileSpec.filter,
              "Wavefront OBJ|*.obj|DXF|*.dxf|SVG|*.svg|PDF|*.pdf|PNG|*.png|STL|*.stl|glTF|*.glb");
    EXPECT_EQ(Listing(), std::vector<std::string>{});

    env.dialogs.ExpectExport(Path("a.png"));
    ExportCommand(st, env.surface, env.prompter);
    // A loaded PNG may come back in another pixel format than the view's, so both are converted
    // before comparing.
    EXPECT_EQ(QImage(QString::fromStdString(Path("a.png"))).convertToFormat(QImage::Format_RGB32),
              env.surface.main.Image().convertToFormat(QImage::Format_RGB32));

    env.dialogs.ExpectExport(Path("b.txt"));
    // An extension outside the list is refused, and the message ends in the file name without its
    // folder.
    env.dialogs.ExpectError(std::string(UnknownExportText) + "b.txt");
    ExportCommand(st, env.surface, env.prompter);
    EXPECT_TRUE(st.Modified) << "an export is not a save";
}

}  // namespace
