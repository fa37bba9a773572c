// SPDX-License-Identifier: GPL-3.0-or-later
// A save never touches a file it did not make, a save in place killed half
// way is rolled back by the next open, save or start (once, and said), a
// file-size limit and symlink loops are said by name, and a link planted by
// another user in a shared sticky folder is not followed.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/picfile.h"
#include "io_fixture.h"
#include "storage/fileops.h"
#include "storage/save_journal.h"
#include "storage/writefile.h"

using fileops::Method;
using fileops::Tail;

namespace {

TSlika Marked(int16_t mark)
{
    TSlika p = TwoPointPicture();
    p.X[1] = mark;
    return p;
}

Bytes WithTail(const TSlika& pic, std::size_t size = 20000)
{
    Bytes b = Pattern(size, 5);
    const RecordBytes r = EncodeRecord(pic);
    std::copy(r.begin(), r.end(), b.begin());
    return b;
}

class SaveJournal : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        ASSERT_TRUE(state_.isValid());
        saved_ = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
        ::setenv("XDG_STATE_HOME", state_.path().toUtf8().constData(), 1);
        SetSaveReport([this](const std::string& text) { said_.push_back(text); });
    }
    void TearDown() override
    {
        SetSaveReport({});
        ::setenv("XDG_STATE_HOME", saved_.c_str(), 1);
    }

    std::vector<std::string> Journals() const
    {
        std::vector<std::string> names;
        for (const QString& n :
             QDir(QString::fromStdString(savejournal::Folder())).entryList({"save-*.journal"}, QDir::Files))
            names.push_back(n.toStdString());
        return names;
    }

    // What a save in place of `fresh` over `name` leaves when it is killed
    // after `written` of its bytes: the journal on disk, nobody holding it.
    void Interrupt(const std::string& name, const Bytes& fresh, std::size_t written, Tail tail)
    {
        const int fd = ::open(Path(name).c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const Bytes old = ReadAll(Path(name));
        const std::size_t changed = tail == Tail::Drop ? old.size() : std::min(old.size(), fresh.size());
        const auto finalSize =
            static_cast<off_t>(tail == Tail::Drop ? fresh.size() : std::max(old.size(), fresh.size()));
        savejournal::Entry journal;
        ASSERT_EQ(journal.Begin(fd, Path(name), std::span<const uint8_t>(old.data(), changed),
                                static_cast<off_t>(old.size()), fresh, finalSize),
                  0);
        ASSERT_EQ(::pwrite(fd, fresh.data(), written, 0), static_cast<ssize_t>(written));
        if (written == fresh.size()) {
            ASSERT_EQ(::ftruncate(fd, finalSize), 0);
        }
        journal.Keep();
        ::close(fd);
    }

    QTemporaryDir state_;
    std::string saved_;
    std::vector<std::string> said_;
};

// Each way back to a file finds its killed save: the old bytes return
// (the save then writes its own), and it is said exactly once.
TEST_F(SaveJournal, AKilledSaveIsRolledBackOnceByTheNextOpenSaveOrStart)
{
    enum class Next { Open, Save, Start, Import };
    for (const Next next : {Next::Open, Next::Save, Next::Start, Next::Import}) {
        SCOPED_TRACE(static_cast<int>(next));
        said_.clear();
        const Bytes old = WithTail(Marked(1));
        WriteAll(Path("a.3dg"), old);
        ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
        // New bytes unlike the old all through, so the cut shows.
        Interrupt("a.3dg", Pattern(RecordSize, 77), 5000, Tail::Keep);
        ASSERT_EQ(Journals().size(), 1u);
        ASSERT_NE(ReadAll(Path("a.3dg")), old);  // torn

        for (int round = 0; round < 2; ++round) {
            TSlika pic;
            switch (next) {
                case Next::Open:
                    EXPECT_EQ(ReadPicture(Path("b.3dg"), pic), "");  // the other link finds it too
                    EXPECT_EQ(pic, Marked(1));
                    break;
                case Next::Save: EXPECT_EQ(WritePicture(Path("a.3dg"), Marked(3)), ""); break;
                case Next::Start:
                    EXPECT_EQ(RollBackInterruptedSaves([this](const std::string& t) { said_.push_back(t); }),
                              round == 0);
                    break;
                case Next::Import: {
                    fileops::Reader r;
                    EXPECT_EQ(r.Open(Path("a.3dg")), 0);
                    EXPECT_EQ(r.Close(), 0);
                    break;
                }
            }
        }
        const std::string name = next == Next::Open ? Path("b.3dg") : Path("a.3dg");
        EXPECT_EQ(said_, std::vector<std::string>{savejournal::InterruptedText(name)});
        EXPECT_EQ(ReadAll(Path("a.3dg")), next == Next::Save ? WithTail(Marked(3)) : old);
        EXPECT_EQ(ReadAll(Path("b.3dg")), ReadAll(Path("a.3dg")));
        EXPECT_TRUE(Journals().empty());
        QFile::remove(QString::fromStdString(Path("a.3dg")));
        QFile::remove(QString::fromStdString(Path("b.3dg")));
    }
    EXPECT_EQ(said_.front(),
              "Shranjevanje datoteke " + Path("a.3dg") + " je bilo prekinjeno; povrnjena je prejsnja vsebina.");
}

// An export in place cuts the file: the journal holds all it drops.
TEST_F(SaveJournal, AKilledShorterExportGetsItsWholeOldFileBack)
{
    const Bytes old = Pattern(30000, 8);
    WriteAll(Path("a.obj"), old);
    Interrupt("a.obj", Pattern(1000, 9), 1000, Tail::Drop);
    ASSERT_EQ(ReadAll(Path("a.obj")).size(), 1000u);
    // Not done yet: a finished cut looks complete only when the journal agrees.
    EXPECT_EQ(RollBackInterruptedSaves({}), 0);
    EXPECT_EQ(ReadAll(Path("a.obj")), Pattern(1000, 9));

    WriteAll(Path("a.obj"), old);
    Interrupt("a.obj", Pattern(1000, 9), 700, Tail::Drop);
    EXPECT_EQ(RollBackInterruptedSaves({}), 1);
    EXPECT_EQ(ReadAll(Path("a.obj")), old);
    EXPECT_TRUE(Journals().empty());
}

TEST_F(SaveJournal, ARunningSaveIsLeftAlone)
{
    WriteAll(Path("a.3dg"), WithTail(Marked(1)));
    const int fd = ::open(Path("a.3dg").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const Bytes old = ReadAll(Path("a.3dg"));
    const Bytes fresh = Pattern(RecordSize, 77);
    {
        savejournal::Entry journal;
        ASSERT_EQ(
            journal.Begin(fd, Path("a.3dg"), std::span<const uint8_t>(old.data(), fresh.size()), 20000, fresh, 20000),
            0);
        ASSERT_EQ(::pwrite(fd, fresh.data(), 3000, 0), 3000);
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        TSlika pic;
        (void)ReadPicture(Path("a.3dg"), pic);
        EXPECT_EQ(Journals().size(), 1u);
        EXPECT_TRUE(said_.empty());
        journal.Keep();  // the save dies now
    }
    ::close(fd);
    EXPECT_EQ(RollBackInterruptedSaves({}), 1);
    EXPECT_EQ(ReadAll(Path("a.3dg")), old);
}

// A journal that does not check out was still being written: its file
// was never touched, and it goes without a word.
TEST_F(SaveJournal, ADamagedJournalIsRemovedAndNothingRolledBack)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "a byte changed");
        const Bytes old = WithTail(Marked(1));
        WriteAll(Path("a.3dg"), old);
        Interrupt("a.3dg", AsBytes(EncodeRecord(Marked(2))), 0, Tail::Keep);
        ASSERT_EQ(Journals().size(), 1u);
        const std::string journal = savejournal::Folder() + "/" + Journals().front();
        Bytes bytes = ReadAll(journal);
        if (cut) {
            bytes.resize(bytes.size() - 40);
        } else {
            bytes[bytes.size() / 2] ^= 0x10;
        }
        WriteAll(journal, bytes);
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        EXPECT_TRUE(Journals().empty());
        EXPECT_EQ(ReadAll(Path("a.3dg")), old);
        EXPECT_TRUE(said_.empty());
    }
}

// Killed after its bytes were synced but before its journal went: the new
// bytes stay.
TEST_F(SaveJournal, AFinishedSaveWhoseJournalStayedKeepsItsNewBytes)
{
    WriteAll(Path("a.3dg"), WithTail(Marked(1)));
    Interrupt("a.3dg", AsBytes(EncodeRecord(Marked(2))), RecordSize, Tail::Keep);
    TSlika pic;
    EXPECT_EQ(ReadPicture(Path("a.3dg"), pic), "");
    EXPECT_EQ(pic, Marked(2));
    EXPECT_TRUE(Journals().empty());
    EXPECT_TRUE(said_.empty());
}

TEST_F(SaveJournal, ASaveInPlaceLeavesNoJournalAndSaysNothing)
{
    WriteAll(Path("a.3dg"), WithTail(Marked(1)));
    ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
    Method how = Method::Replaced;
    ASSERT_EQ(fileops::Save(Path("a.3dg"), EncodeRecord(Marked(2)), Tail::Keep, &how), 0);
    EXPECT_EQ(how, Method::InPlaceCopy);
    EXPECT_EQ(ReadAll(Path("b.3dg")), WithTail(Marked(2)));
    EXPECT_TRUE(Journals().empty());
    EXPECT_TRUE(said_.empty());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.3dg", "b.3dg"}));
}

TEST_F(SaveJournal, WithoutAJournalTheSaveSaysSoAndWritesOnce)
{
    // A state folder that cannot be made: its parent is a file.
    WriteAll(Path("state"), Bytes{1});
    ::setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
    WriteAll(Path("a.3dg"), WithTail(Marked(1)));
    ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
    Method how = Method::Replaced;
    ASSERT_EQ(fileops::Save(Path("a.3dg"), EncodeRecord(Marked(2)), Tail::Keep, &how), 0);
    EXPECT_EQ(how, Method::InPlaceSingle);
    EXPECT_EQ(ReadAll(Path("b.3dg")), WithTail(Marked(2)));
    EXPECT_EQ(said_, std::vector<std::string>{savejournal::NoJournalText(Path("a.3dg"))});
    EXPECT_EQ(said_.front(), "Dnevnika za povrnitev ni bilo mogoce zapisati; datoteka " + Path("a.3dg") +
                                 " je shranjena brez zascite pred prekinitvijo.");
}

// ---- names ----

// The reproduction: a hard-linked picture saved in place, with the user's
// own `NAME~` beside it (a file, then a symlink) and a hidden file of the
// old fixed name someone made; every way of saving leaves them as they were.
TEST_F(SaveJournal, FilesTheSaveDidNotMakeSurvive)
{
    enum class Way { Lone, Linked, ExportLinked };
    for (const Way way : {Way::Lone, Way::Linked, Way::ExportLinked}) {
        for (const bool tildeIsLink : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(way)) + (tildeIsLink ? " link~" : " file~"));
            WriteAll(Path("pic.3dg"), WithTail(Marked(1)));
            if (way != Way::Lone) {
                ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("other.3dg").c_str()), 0);
            }
            WriteAll(Path("mine"), Bytes{'m', 'i', 'n', 'e', '\n'});
            if (tildeIsLink) {
                ASSERT_EQ(::symlink("mine", Path("pic.3dg~").c_str()), 0);
            } else {
                WriteAll(Path("pic.3dg~"), Bytes{'m', 'i', 'n', 'e', '\n'});
            }
            WriteAll(Path(".pic.3dg.ploskvar-save"), Bytes{'t', 'h', 'e', 'i', 'r', 's'});
            const std::vector<std::string> before = Listing();
            if (way == Way::ExportLinked) {
                EXPECT_EQ(WriteFileAtomically(Path("pic.3dg"), Pattern(300, 2)), "");
            } else {
                EXPECT_EQ(WritePicture(Path("pic.3dg"), Marked(2)), "");
            }
            EXPECT_EQ(Listing(), before);
            EXPECT_EQ(ReadAll(Path("pic.3dg~")), (Bytes{'m', 'i', 'n', 'e', '\n'}));
            EXPECT_EQ(ReadAll(Path(".pic.3dg.ploskvar-save")), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
            EXPECT_EQ(ReadAll(Path("mine")), (Bytes{'m', 'i', 'n', 'e', '\n'}));
            if (way != Way::Lone) {
                EXPECT_EQ(ReadAll(Path("other.3dg")), ReadAll(Path("pic.3dg")));
            }
            for (const char* n : {"pic.3dg", "other.3dg", "pic.3dg~", "mine", ".pic.3dg.ploskvar-save"})
                QFile::remove(QString::fromStdString(Path(n)));
        }
    }
}

TEST_F(SaveJournal, HiddenNamesAreUniqueFitAndKnowTheirFile)
{
    const std::string a = std::string(200, 'x') + std::string(55, 'a');
    const std::string b = std::string(200, 'x') + std::string(55, 'b');
    const std::string na = fileops::TemporaryName(a), nb = fileops::TemporaryName(b);
    EXPECT_LE(na.size(), static_cast<std::size_t>(NAME_MAX));
    EXPECT_NE(na, fileops::TemporaryName(a));
    EXPECT_TRUE(fileops::IsOurTemporaryName(a, na));
    EXPECT_FALSE(fileops::IsOurTemporaryName(b, na));
    EXPECT_FALSE(fileops::IsOurTemporaryName(a, nb));
    EXPECT_FALSE(fileops::IsOurTemporaryName("pic.3dg", ".pic.3dg.ploskvar-save"));
    // A cut never splits a character: 199 ASCII bytes, then a two-byte one.
    const std::string accented = std::string(199, 'y') + "\xc4\x8d" + "z";
    EXPECT_EQ(fileops::LeafPart(accented), std::string(199, 'y'));
}

// A hidden file of ours whose save still runs holds its lock: left alone.
TEST_F(SaveJournal, AHiddenFileOfARunningSaveStays)
{
    const std::string ours = fileops::TemporaryName("a.3dg");
    WriteAll(Path(ours), Pattern(100, 1));
    const int fd = ::open(Path(ours).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(WritePicture(Path("a.3dg"), Marked(1)), "");
    EXPECT_EQ(ReadAll(Path(ours)), Pattern(100, 1));
    ::close(fd);
    EXPECT_EQ(WritePicture(Path("a.3dg"), Marked(2)), "");
    EXPECT_EQ(Listing(), std::vector<std::string>{"a.3dg"});
}

// Runs `saves` saves of `name` in each of two processes at once; returns
// how many failed.
int FailuresOfTwoSavers(const std::string& first, const std::string& second, int saves)
{
    std::vector<pid_t> children;
    for (const std::string& path : {first, second}) {
        const pid_t child = ::fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < saves; ++i)
                if (!WritePicture(path, Marked(static_cast<int16_t>(i))).empty()) ++failed;
            ::_exit(std::min(failed, 100));
        }
        children.push_back(child);
    }
    int failures = 0;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        failures += WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
    }
    return failures;
}

TEST_F(SaveJournal, TwoProcessesSavingTheSamePictureOrLookalikeNamesNeverCollide)
{
    EXPECT_EQ(FailuresOfTwoSavers(Path("a.3dg"), Path("a.3dg"), 150), 0);
    const std::string a = std::string(200, 'n') + "-first.3dg";
    const std::string b = std::string(200, 'n') + "-second.3dg";
    EXPECT_EQ(FailuresOfTwoSavers(Path(a), Path(b), 150), 0);
    std::vector<std::string> want{a, b, "a.3dg"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Listing(), want);
}

// ---- limits and links ----

// The save in a child under `ulimit -f 8` (or a limit of `bytes`), as the
// window makes it; what the child's save said follows its text, a line each.
std::string SaveUnderSizeLimit(const std::string& path, int& status, rlim_t bytes = 8192)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "!pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        fileops::IgnoreFileSizeSignal();
        std::string said;
        SetSaveReport([&said](const std::string& t) { said += "\n" + t; });
        const std::string text = WritePicture(path, Marked(7)) + said;
        (void)!::write(pipeFds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(child, &status, 0);
    return text;
}

TEST_F(SaveJournal, AFileSizeLimitIsSaidByNameAndLeavesTheFile)
{
    enum class Over { Nothing, Lone, Linked };
    for (const Over over : {Over::Nothing, Over::Lone, Over::Linked}) {
        SCOPED_TRACE(static_cast<int>(over));
        if (over != Over::Nothing) WriteAll(Path("a.3dg"), WithTail(Marked(1)));
        if (over == Over::Linked) {
            ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
        }
        const std::vector<std::string> before = Listing();
        int status = 0;
        EXPECT_EQ(SaveUnderSizeLimit(Path("a.3dg"), status),
                  "Datoteka bi presegla dovoljeno velikost: " + Path("a.3dg"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(Listing(), before);
        if (over != Over::Nothing) {
            EXPECT_EQ(ReadAll(Path("a.3dg")), WithTail(Marked(1)));
        }
        QFile::remove(QString::fromStdString(Path("a.3dg")));
        QFile::remove(QString::fromStdString(Path("b.3dg")));
    }
}

// A limit of exactly the bytes the file ends with lets the save through,
// journal and all; one byte less refuses it with the file untouched. The
// file ends at the longer of the old file and the record.
TEST_F(SaveJournal, AFileSizeLimitOfExactlyTheSizeLetsTheSaveThrough)
{
    const struct {
        const char* how;
        std::size_t oldSize;  // 0: no file yet
        bool linked;
    } cases[] = {
        {"new file", 0, false},
        {"replaced, longer old", 20000, false},
        {"in place, longer old", 20000, true},
        {"in place, shorter old", 9000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const Bytes old = c.oldSize ? WithTail(Marked(1), std::max<std::size_t>(c.oldSize, RecordSize)) : Bytes{};
        Bytes before = old;
        if (c.oldSize && c.oldSize < RecordSize) before = Pattern(c.oldSize, 3);
        const std::size_t needed = std::max<std::size_t>(before.size(), RecordSize);
        for (const rlim_t limit : {static_cast<rlim_t>(needed - 1), static_cast<rlim_t>(needed)}) {
            SCOPED_TRACE(limit);
            if (c.oldSize) WriteAll(Path("a.3dg"), before);
            if (c.linked) {
                ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
            }
            int status = 0;
            const std::string text = SaveUnderSizeLimit(Path("a.3dg"), status, limit);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            if (limit < needed) {
                EXPECT_EQ(text, "Datoteka bi presegla dovoljeno velikost: " + Path("a.3dg"));
                EXPECT_EQ(ReadAll(Path("a.3dg")), before);
            } else {
                EXPECT_EQ(text, "");
                Bytes want = before;
                want.resize(needed);
                const RecordBytes r = EncodeRecord(Marked(7));
                std::copy(r.begin(), r.end(), want.begin());
                EXPECT_EQ(ReadAll(Path("a.3dg")), want);
            }
            if (c.linked) {
                EXPECT_EQ(ReadAll(Path("b.3dg")), ReadAll(Path("a.3dg")));
            }
            EXPECT_TRUE(Journals().empty());
            QFile::remove(QString::fromStdString(Path("a.3dg")));
            QFile::remove(QString::fromStdString(Path("b.3dg")));
        }
    }
}

TEST_F(SaveJournal, ASymlinkLoopIsSaidByName)
{
    ASSERT_EQ(::symlink("loop.3dg", Path("loop.3dg").c_str()), 0);
    ASSERT_EQ(::symlink("b.3dg", Path("a.3dg").c_str()), 0);
    ASSERT_EQ(::symlink("a.3dg", Path("b.3dg").c_str()), 0);
    for (const char* name : {"loop.3dg", "a.3dg"}) {
        EXPECT_EQ(WritePicture(Path(name), Marked(1)), "Prevec simbolnih povezav: " + Path(name));
        TSlika pic;
        EXPECT_EQ(ReadPicture(Path(name), pic), "Prevec simbolnih povezav: " + Path(name));
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.3dg", "b.3dg", "loop.3dg"}));
}

// A shared folder like /tmp (everyone may write, sticky) owned by one
// user, a link in it owned by another, pointing at our picture.
TEST_F(SaveJournal, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder and the link other owners";
    const uid_t folderOwner = 4242, stranger = 4343;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("shared"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("real"))));
    ASSERT_EQ(::chown(Path("shared").c_str(), folderOwner, folderOwner), 0);
    const struct {
        mode_t folderMode;
        uid_t linkOwner;
        bool refused;
    } cases[] = {
        {01777, stranger, true},     {01777, folderOwner, false},
        {01777, ::geteuid(), false}, {00777, stranger, false},  // not sticky
        {01775, stranger, false},                               // not everyone's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.folderMode) + " " + std::to_string(c.linkOwner));
        WriteAll(Path("real/pic.3dg"), WithTail(Marked(1)));
        ASSERT_EQ(::chmod(Path("shared").c_str(), c.folderMode), 0);
        ASSERT_EQ(::symlink(Path("real/pic.3dg").c_str(), Path("shared/pic.3dg").c_str()), 0);
        ASSERT_EQ(::lchown(Path("shared/pic.3dg").c_str(), c.linkOwner, c.linkOwner), 0);
        const std::string text = WritePicture(Path("shared/pic.3dg"), Marked(2));
        if (c.refused) {
            EXPECT_EQ(text, "Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: " +
                                Path("shared/pic.3dg"));
            EXPECT_EQ(ReadAll(Path("real/pic.3dg")), WithTail(Marked(1)));
        } else {
            EXPECT_EQ(text, "");
            EXPECT_EQ(ReadAll(Path("real/pic.3dg")), WithTail(Marked(2)));
        }
        EXPECT_EQ(Listing("shared"), std::vector<std::string>{"pic.3dg"});
        ASSERT_EQ(::unlink(Path("shared/pic.3dg").c_str()), 0);
    }
}

}  // namespace
