// SPDX-License-Identifier: GPL-3.0-or-later
// File faults through the real open and save commands: every kind of file
// step failing at its first, second, ... call until the command gets
// through, once or for good, and the failures a real machine gives. A
// failed command shows exactly one error and leaves the picture, Modified,
// the caption and the old file as they were, with no temporary file.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

#include "commands/file_commands.h"
#include "formats/picfile.h"
#include "io_fixture.h"
#include "picture_state.h"
#include "stand_ins.h"
#include "storage/fileops.h"

using fileops::Fault;
using fileops::FaultScope;
using fileops::Op;

namespace {

constexpr int OldFileSize = 20000;

// SaveLinked: over a file with a second hard link, which is written in place.
enum class Command { Open, OpenLonger, SaveNew, SaveOver, SaveLinked };

const char* Name(Command c)
{
    switch (c) {
        case Command::Open: return "open";
        case Command::OpenLonger: return "open longer file";
        case Command::SaveNew: return "save new file";
        case Command::SaveOver: return "save over old file";
        case Command::SaveLinked: return "save over hard-linked file";
    }
    return "?";
}

const char* Name(Op op)
{
    switch (op) {
        case Op::Open: return "open";
        case Op::Read: return "read";
        case Op::Write: return "write";
        case Op::Flush: return "flush";
        case Op::Name: return "name";
        case Op::Close: return "close";
    }
    return "?";
}

// A picture on disk that differs from the one in the editor.
TSlika StoredPicture()
{
    TSlika p = TwoPointPicture();
    p.X[1] = -55;
    p.PointCount = 3;
    p.X[3] = 400;
    return p;
}

class FileFaults : public TempFolder {
protected:
    using Snapshot = PictureState;

    // The editor holds an unsaved drawing; the folder holds the files the
    // command reads or overwrites, fresh for each run.
    void Prepare()
    {
        st = EditorState{};
        st.Pic = TwoPointPicture();
        st.Pic.X[1] = 999;
        CommitPicture(st);
        st.Modified = true;
        env.host.caption = "Ploskvar: before.3dg";
        env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
        env.dialogs = ScriptedDialogs{};
        QFile::remove(QString::fromStdString(Path("new.3dg")));
        WriteAll(Path("old.3dg"), Pattern(OldFileSize, 5));
        Bytes stored = AsBytes(EncodeRecord(StoredPicture()));
        WriteAll(Path("pic.3dg"), stored);
        const Bytes tail = Pattern(OldFileSize - RecordSize, 9);
        stored.insert(stored.end(), tail.begin(), tail.end());
        WriteAll(Path("longer.3dg"), stored);
        WriteAll(Path("linked.3dg"), Pattern(OldFileSize, 6));
        if (!QFile::exists(QString::fromStdString(Path("linked-twin.3dg")))) {
            ASSERT_EQ(::link(Path("linked.3dg").c_str(), Path("linked-twin.3dg").c_str()), 0);
        }
        listing_ = Listing();
    }

    std::string Target(Command c) const
    {
        switch (c) {
            case Command::Open: return Path("pic.3dg");
            case Command::OpenLonger: return Path("longer.3dg");
            case Command::SaveNew: return Path("new.3dg");
            case Command::SaveOver: return Path("old.3dg");
            case Command::SaveLinked: return Path("linked.3dg");
        }
        return {};
    }

    static bool IsOpen(Command c) { return c == Command::Open || c == Command::OpenLonger; }

    // `error`: the one error box the command is expected to show.
    void Run(Command c, const char* error = nullptr)
    {
        if (IsOpen(c)) {
            env.dialogs.ExpectOpen(Target(c));
        } else {
            env.dialogs.ExpectSave(Target(c));
        }
        if (error) env.dialogs.ExpectError(AboutFile(Target(c), error));
        if (IsOpen(c)) {
            OpenCommand(st, env.surface, env.prompter, env.host);
        } else {
            SaveCommand(st, env.prompter, env.host);
        }
    }

    Snapshot Take() const { return PictureState::Of(st, env); }

    int Errors() const
    {
        int n = 0;
        for (const std::string& entry : env.dialogs.log) n += entry.rfind("error:", 0) == 0;
        return n;
    }

    void ExpectFailedAndUntouched(Command c, const Snapshot& s)
    {
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(env.dialogs.Done());
        ExpectPictureUnchanged(s, st, env);
        EXPECT_EQ(st.FileName, Target(c));
        EXPECT_EQ(ReadAll(Path("old.3dg")), Pattern(OldFileSize, 5));
        EXPECT_EQ(ReadAll(Path("linked.3dg")), Pattern(OldFileSize, 6));
        EXPECT_EQ(ReadAll(Path("linked-twin.3dg")), Pattern(OldFileSize, 6));
        EXPECT_EQ(Listing(), listing_);
    }

    void ExpectDone(Command c)
    {
        EXPECT_EQ(Errors(), 0);
        EXPECT_TRUE(env.dialogs.Done());
        EXPECT_FALSE(st.Modified);
        EXPECT_EQ(env.host.caption, "Ploskvar: " + NameWithoutPath(Target(c)));
        if (IsOpen(c)) {
            EXPECT_EQ(st.Pic.X[1], -55);
            EXPECT_EQ(st.Pic.PointCount, 3);
        } else {
            const Bytes b = ReadAll(Target(c));
            const bool over = c == Command::SaveOver || c == Command::SaveLinked;
            ASSERT_EQ(b.size(), over ? std::size_t{OldFileSize} : std::size_t{RecordSize});
            EXPECT_EQ(Bytes(b.begin(), b.begin() + RecordSize), AsBytes(EncodeRecord(st.Pic)));
            if (over) {
                const Bytes old = Pattern(OldFileSize, c == Command::SaveOver ? 5 : 6);
                EXPECT_TRUE(std::equal(b.begin() + RecordSize, b.end(), old.begin() + RecordSize));
            }
            if (c == Command::SaveLinked) {
                EXPECT_EQ(ReadAll(Path("linked-twin.3dg")), b);
            }
            // Nothing but the saved file itself: no copy, no temporary file.
            std::vector<std::string> names = listing_;
            if (c == Command::SaveNew) names.push_back("new.3dg");
            std::sort(names.begin(), names.end());
            std::vector<std::string> now = Listing();
            std::sort(now.begin(), now.end());
            EXPECT_EQ(now, names);
        }
    }

    // How many calls of `op` a command makes when nothing fails.
    int CleanCalls(Command c, Op op)
    {
        Prepare();
        FaultScope none({});
        Run(c);
        ExpectDone(c);
        return fileops::Calls(op);
    }

    FakeWindow env;
    EditorState st;
    std::vector<std::string> listing_;
};

// Every call of every kind is checked: making the N-th one fail fails the
// command for each N the command reaches, and N one beyond lets it through.
// A one-off failure is gone on the next try; a lasting one is not.
TEST_F(FileFaults, EveryStepFailingAtEveryCallIsReportedOnceAndTouchesNothing)
{
    const Command commands[] = {Command::Open, Command::OpenLonger, Command::SaveNew, Command::SaveOver,
                                Command::SaveLinked};
    const Op ops[] = {Op::Open, Op::Read, Op::Write, Op::Flush, Op::Name, Op::Close};
    for (const Command c : commands) {
        for (const Op op : ops) {
            const int calls = CleanCalls(c, op);
            for (const bool persistent : {false, true}) {
                for (int nth = 1; nth <= calls + 1; ++nth) {
                    SCOPED_TRACE(std::string(Name(c)) + ", " + Name(op) + " #" + std::to_string(nth) +
                                 (persistent ? " for good" : " once"));
                    Prepare();
                    FaultScope faults({Fault{op, nth, EIO, persistent}});
                    const Snapshot before = Take();
                    Run(c, nth <= calls ? "I/O error 5" : nullptr);
                    if (nth > calls) {
                        ExpectDone(c);
                        continue;
                    }
                    ExpectFailedAndUntouched(c, before);

                    // Trying again: the counts go on, so a one-off fault is behind us.
                    env.dialogs = ScriptedDialogs{};
                    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
                    Run(c, persistent ? "I/O error 5" : nullptr);
                    if (persistent) {
                        ExpectFailedAndUntouched(c, before);
                    } else {
                        ExpectDone(c);
                    }
                }
            }
        }
    }
}

TEST_F(FileFaults, EveryCommandGoesThroughTheSeam)
{
    // If a step bypassed the seam, the sweep above would not reach it.
    const struct {
        Command c;
        Op op;
        int calls;
    } cases[] = {
        {Command::Open, Op::Open, 1},      {Command::Open, Op::Read, 1},      {Command::Open, Op::Close, 1},
        {Command::SaveNew, Op::Open, 1},   {Command::SaveNew, Op::Write, 1},  {Command::SaveNew, Op::Flush, 1},
        {Command::SaveNew, Op::Name, 1},   {Command::SaveOver, Op::Open, 2},  {Command::SaveOver, Op::Read, 1},
        {Command::SaveOver, Op::Write, 2}, {Command::SaveOver, Op::Close, 1}, {Command::SaveOver, Op::Name, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(Name(k.c)) + ", " + Name(k.op));
        EXPECT_EQ(CleanCalls(k.c, k.op), k.calls);
    }
}

// The command in a folder the user may not write: the existing picture is
// written in place and the save succeeds; a new name there is refused.
TEST_F(FileFaults, ReadOnlyFolderSavesTheExistingFileAndRefusesANewOne)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; CI runs this unprivileged";
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("ro"));
    WriteAll(Path("ro/a.3dg"), Pattern(OldFileSize, 8));
    const auto ro = QString::fromStdString(Path("ro"));
    ASSERT_TRUE(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    Prepare();
    const Snapshot before = Take();
    env.dialogs.ExpectSave(Path("ro/new.3dg"));
    env.dialogs.ExpectError(AboutFile(Path("ro/new.3dg"), "File access denied"));
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(st.Pic, before.pic);
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(env.host.caption, before.caption);
    EXPECT_EQ(ReadAll(Path("ro/a.3dg")), Pattern(OldFileSize, 8));

    Prepare();
    env.dialogs.ExpectSave(Path("ro/a.3dg"));
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar: a.3dg");
    Bytes expected = Pattern(OldFileSize, 8);
    const RecordBytes r = EncodeRecord(st.Pic);
    std::copy(r.begin(), r.end(), expected.begin());
    EXPECT_EQ(ReadAll(Path("ro/a.3dg")), expected);
    EXPECT_EQ(Listing("ro"), std::vector<std::string>{"a.3dg"});
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A small tmpfs stands for a full disk; it needs the right to mount.
class FullDisk : public FileFaults {
protected:
    void SetUp() override
    {
        FileFaults::SetUp();
        disk_ = Path("disk");
        ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("disk"));
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=24k") != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        }
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
        FileFaults::TearDown();
    }

    std::vector<std::string> DiskListing() const { return Listing("disk"); }

    std::string disk_;
    bool mounted_ = false;
};

TEST_F(FullDisk, SavingOnAFullDiskIsDiskFullAndKeepsEverything)
{
    // 24 KiB hold the old 16 KiB file but not a second record beside it.
    const Bytes old = Pattern(16 * 1024, 3);
    WriteAll(disk_ + "/old.3dg", old);
    const struct {
        const char* name;
    } cases[] = {{"old.3dg"}, {"new.3dg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        const Snapshot before = Take();
        const std::vector<std::string> listing = DiskListing();
        env.dialogs.ExpectSave(disk_ + "/" + c.name);
        env.dialogs.ExpectError(AboutFile(disk_ + "/" + c.name, "Disk full"));
        SaveCommand(st, env.prompter, env.host);
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(env.dialogs.Done());
        EXPECT_EQ(st.Pic, before.pic);
        EXPECT_TRUE(st.Modified);
        EXPECT_EQ(env.host.caption, before.caption);
        EXPECT_EQ(ReadAll(disk_ + "/old.3dg"), old);
        EXPECT_EQ(DiskListing(), listing);
    }
    // With room made, the same save goes through.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(disk_ + "/old.3dg")));
    Prepare();
    env.dialogs.ExpectSave(disk_ + "/new.3dg");
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(st.Modified);
    EXPECT_EQ(ReadAll(disk_ + "/new.3dg"), AsBytes(EncodeRecord(st.Pic)));
}

}  // namespace
