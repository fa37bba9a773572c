// SPDX-License-Identifier: GPL-3.0-or-later
// A save never touches a file it did not make, a save in place killed half
// way is rolled back by the next open, save or start (once, and said), a
// file-size limit and symlink loops are said by name, and a link planted by
// another user in a shared sticky folder is not followed.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
#include "journal_fixtures.h"
#include "storage/durable.h"
#include "storage/fileops.h"
#include "storage/journals/save_journal.h"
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
        savejournal::SetWaitLimit(std::chrono::milliseconds(3000));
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
             QDir(QString::fromStdString(durable::StateFolder())).entryList({"save-*.journal"}, QDir::Files))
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
        const auto finalSize =
            static_cast<off_t>(tail == Tail::Drop ? fresh.size() : std::max(old.size(), fresh.size()));
        savejournal::Guard journal;
        // The whole old file, as the save keeps it.
        ASSERT_EQ(journal.Begin(fd, Path(name), old, static_cast<off_t>(old.size()), fresh, finalSize), 0);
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
        savejournal::Guard journal;
        ASSERT_EQ(journal.Begin(fd, Path("a.3dg"), old, 20000, fresh, 20000), 0);
        ASSERT_EQ(::pwrite(fd, fresh.data(), 3000, 0), 3000);
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        // An open waits for it a while, then refuses to read the file.
        savejournal::SetWaitLimit(std::chrono::milliseconds(50));
        TSlika pic;
        EXPECT_EQ(ReadPicture(Path("a.3dg"), pic),
                  "Datoteko shranjuje ali povraca drug program; poskusite znova pozneje: " + Path("a.3dg"));
        EXPECT_EQ(Journals().size(), 1u);
        EXPECT_TRUE(said_.empty());
        journal.Keep();  // the save dies now
    }
    ::close(fd);
    EXPECT_EQ(RollBackInterruptedSaves({}), 1);
    EXPECT_EQ(ReadAll(Path("a.3dg")), old);
}

// A journal is synced under its name before its file is touched, so one
// that does not check out, or is not a file of ours, is damage: the open
// of its file keeps it aside and says the file may be damaged, by name.
TEST_F(SaveJournal, ADamagedOrUnusableJournalIsKeptAsideAndSaidByTheOpen)
{
    enum class Spoil { Flip, Cut, Empty, OtherUser, Fifo, Symlink };
    const std::pair<Spoil, const char*> cases[] = {
        {Spoil::Flip, "a byte changed"},      {Spoil::Cut, "cut short"}, {Spoil::Empty, "zero length"},
        {Spoil::OtherUser, "another user's"}, {Spoil::Fifo, "a FIFO"},   {Spoil::Symlink, "a symlink"},
    };
    for (const auto& [spoil, what] : cases) {
        SCOPED_TRACE(what);
        if (spoil == Spoil::OtherUser && ::geteuid() != 0) continue;  // only root can give a file away
        said_.clear();
        const Bytes old = WithTail(Marked(1));
        WriteAll(Path("a.3dg"), old);
        Interrupt("a.3dg", AsBytes(EncodeRecord(Marked(2))), 3000, Tail::Keep);
        ASSERT_EQ(Journals().size(), 1u);
        const std::string journal = durable::StateFolder() + "/" + Journals().front();
        const Bytes torn = ReadAll(Path("a.3dg"));
        Bytes bytes = ReadAll(journal);
        switch (spoil) {
            case Spoil::Flip: bytes[bytes.size() / 2] ^= 0x10; break;
            case Spoil::Cut: bytes.resize(bytes.size() - 40); break;
            case Spoil::Empty: bytes.clear(); break;
            default: break;
        }
        if (spoil == Spoil::Fifo || spoil == Spoil::Symlink) {
            ASSERT_EQ(::unlink(journal.c_str()), 0);
            ASSERT_EQ(spoil == Spoil::Fifo ? ::mkfifo(journal.c_str(), 0600)
                                           : ::symlink(Path("a.3dg").c_str(), journal.c_str()),
                      0);
        } else {
            WriteAll(journal, bytes);
            if (spoil == Spoil::OtherUser) {
                ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
            }
        }
        // The start leaves it to the open, which can name the file.
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        EXPECT_TRUE(said_.empty());
        TSlika pic;
        (void)ReadPicture(Path("a.3dg"), pic);
        EXPECT_EQ(said_, std::vector<std::string>{savejournal::DamagedText(Path("a.3dg"), journal + ".damaged")});
        EXPECT_EQ(said_.front(), "Dnevnika za povrnitev datoteke " + Path("a.3dg") +
                                     " ni mogoce uporabiti; datoteka je morda poskodovana. Dnevnik je shranjen kot " +
                                     journal + ".damaged.");
        EXPECT_TRUE(Journals().empty());
        struct stat aside {};
        EXPECT_EQ(::lstat((journal + ".damaged").c_str(), &aside), 0);
        EXPECT_EQ(ReadAll(Path("a.3dg")), torn);  // left for the user to judge
        ::unlink((journal + ".damaged").c_str());
    }
}

// The save journal the program before the frame format left (written by
// it, tests/storage/fixtures: 600 old bytes of Pattern(600, 3) under the
// 400 new ones of Pattern(400, 4) of an export), aimed at a file here:
// its identity and path put in and its SHA-256 made again, by its layout:
//   "PLSVJRN1", device (8), inode (8), birth seconds (8) and nanoseconds
//   (4), three lengths (24), new bytes' hash (32), path length (4), path,
//   old bytes' length (8), old bytes, SHA-256 of all before it (32)
Bytes OldFormatJournalFor(const std::string& path, std::string& name)
{
    const Bytes fixture = ReadAll(FixtureFolder() + "/save-v1.journal");
    struct statx sx {};
    EXPECT_EQ(::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &sx), 0);
    Bytes b(fixture.begin(), fixture.begin() + 8);
    auto put = [&b](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint64_t dev = (uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
    put(dev, 8);
    put(sx.stx_ino, 8);
    const bool born = (sx.stx_mask & STATX_BTIME) != 0;
    put(born ? static_cast<uint64_t>(sx.stx_btime.tv_sec) : 0, 8);
    put(born ? sx.stx_btime.tv_nsec : 0, 4);
    const std::size_t oldPath = 96 + (fixture[92] | (fixture[93] << 8));
    b.insert(b.end(), fixture.begin() + 36, fixture.begin() + 92);
    put(path.size(), 4);
    b.insert(b.end(), path.begin(), path.end());
    b.insert(b.end(), fixture.begin() + static_cast<std::ptrdiff_t>(oldPath), fixture.end() - 32);
    const QByteArray sum = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())),
        QCryptographicHash::Sha256);
    b.insert(b.end(), sum.begin(), sum.end());
    char hex[64];
    std::snprintf(hex, sizeof hex, "save-%llx-%llx-", static_cast<unsigned long long>(dev),
                  static_cast<unsigned long long>(sx.stx_ino));
    name = std::string(hex) + "0123456789abcdef.journal";
    return b;
}

// A crash just before an upgrade loses nothing: the old format's journal
// still rolls its file back at the next start and at the next open.
TEST_F(SaveJournal, AJournalOfTheFormatBeforeTheFramesIsStillRolledBack)
{
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start ? "start" : "open");
        said_.clear();
        const Bytes old = Pattern(600, 3), fresh = Pattern(400, 4);
        Bytes torn = old;
        std::copy(fresh.begin(), fresh.begin() + 250, torn.begin());
        WriteAll(Path("pic.obj"), torn);
        std::string name;
        const Bytes journal = OldFormatJournalFor(Path("pic.obj"), name);
        ASSERT_EQ(durable::MakeFolders(durable::StateFolder()), 0);
        WriteAll(durable::StateFolder() + "/" + name, journal);
        if (start) {
            EXPECT_EQ(RollBackInterruptedSaves([this](const std::string& t) { said_.push_back(t); }), 1);
        } else {
            fileops::Reader r;
            EXPECT_EQ(r.Open(Path("pic.obj")), 0);
            EXPECT_EQ(r.Close(), 0);
        }
        EXPECT_EQ(ReadAll(Path("pic.obj")), old);
        EXPECT_EQ(said_, std::vector<std::string>{savejournal::InterruptedText(Path("pic.obj"))});
        EXPECT_TRUE(Journals().empty());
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
    EXPECT_EQ(how, Method::InPlaceJournalled);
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

// The rule holds for every link on the way, not only the last: a folder
// link that a stranger planted in the shared folder is not followed either,
// for a picture and for an export.
TEST_F(SaveJournal, AFolderLinkAnotherUserPlantedOnTheWayIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder and the link other owners";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("shared"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("victim"))));
    ASSERT_EQ(::chown(Path("shared").c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("shared/dir").c_str()), 0);
    ASSERT_EQ(::lchown(Path("shared/dir").c_str(), 4343, 4343), 0);
    // And reached through a link of our own elsewhere.
    ASSERT_EQ(::symlink(Path("shared").c_str(), Path("mine").c_str()), 0);
    for (const std::string& name :
         {Path("shared/dir/pic.3dg"), Path("mine/dir/pic.3dg"), Path("shared/dir/../dir/pic.3dg")}) {
        SCOPED_TRACE(name);
        WriteAll(Path("victim/pic.3dg"), WithTail(Marked(1)));
        EXPECT_EQ(WritePicture(name, Marked(2)),
                  "Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: " + name);
        EXPECT_EQ(WriteFileAtomically(name, Pattern(100, 1)),
                  "Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: " + name);
        EXPECT_EQ(ReadAll(Path("victim/pic.3dg")), WithTail(Marked(1)));
    }
    // The owner's own link on the way is followed.
    ASSERT_EQ(::lchown(Path("shared/dir").c_str(), 4242, 4242), 0);
    EXPECT_EQ(WritePicture(Path("shared/dir/pic.3dg"), Marked(2)), "");
    EXPECT_EQ(ReadAll(Path("victim/pic.3dg")), WithTail(Marked(2)));
}

// ---- the journal's edges ----

// A file changed after its save died (a copy over it on the same inode, a
// shorter or a longer content, one byte past what the save wrote) is not
// what the save left: it is never overwritten, its journal is kept aside,
// and the start and the open say why. (The journal keeps a hash of each
// 512-byte sector of the new bytes, so a change inside the one sector where
// the write stopped cannot be told from the write itself.)
TEST_F(SaveJournal, AFileChangedAfterTheKilledSaveIsLeftAloneAndSaid)
{
    struct Case {
        const char* what;
        bool byOpen;
        std::function<Bytes(const Bytes& torn)> change;
    };
    const Case cases[] = {
        {"another file copied over it", false, [](const Bytes&) { return Pattern(20000, 99); }},
        {"another file copied over it, then opened", true, [](const Bytes&) { return Pattern(20000, 99); }},
        {"cut shorter than both", false, [](const Bytes& t) { return Bytes(t.begin(), t.begin() + 9000); }},
        {"grown past both", true,
         [](const Bytes& t) {
             Bytes b = t;
             b.push_back(1);
             return b;
         }},
        {"one byte changed past the new bytes", false,
         [](const Bytes& t) {
             Bytes b = t;
             b[19000] ^= 1;
             return b;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said_.clear();
        WriteAll(Path("a.3dg"), WithTail(Marked(1)));
        ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
        Interrupt("a.3dg", Pattern(RecordSize, 77), 5000, Tail::Keep);
        ASSERT_EQ(Journals().size(), 1u);
        const std::string journal = durable::StateFolder() + "/" + Journals().front();
        // Written over the same inode, as cp does.
        const Bytes now = c.change(ReadAll(Path("a.3dg")));
        WriteAll(Path("a.3dg"), now);
        if (c.byOpen) {
            fileops::Reader r;
            EXPECT_EQ(r.Open(Path("b.3dg")), 0);
            EXPECT_EQ(r.Close(), 0);
        } else {
            EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        }
        EXPECT_EQ(ReadAll(Path("a.3dg")), now);
        const std::string name = c.byOpen ? Path("b.3dg") : Path("a.3dg");
        EXPECT_EQ(said_, std::vector<std::string>{savejournal::ChangedText(name, journal + ".damaged")});
        EXPECT_EQ(said_.front(), "Datoteka " + name +
                                     " je bila spremenjena po prekinjenem shranjevanju; pustili smo jo, kot je. "
                                     "Dnevnik je shranjen kot " +
                                     journal + ".damaged.");
        EXPECT_TRUE(Journals().empty());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(journal + ".damaged")));
        QFile::remove(QString::fromStdString(journal + ".damaged"));
        QFile::remove(QString::fromStdString(Path("a.3dg")));
        QFile::remove(QString::fromStdString(Path("b.3dg")));
    }
}

// On a file system without birth times (ext4 with 128-byte inodes) a new
// file that gets the inode number of a deleted torn file looks like it by
// device and inode alone: its content tells it apart, and it is left alone.
TEST_F(SaveJournal, ANewFileOnTheInodeOfADeletedOneIsLeftAloneWithoutBirthTimes)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system image";
    const std::string image = Path("ext4.img"), disk = Path("disk");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(disk)));
    const std::string make = "truncate -s 16M '" + image + "' && mkfs.ext4 -q -F -I 128 '" + image + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0 || std::system(("mount -o loop '" + image + "' '" + disk + "'").c_str()) != 0)
        GTEST_SKIP() << "no ext4 image could be mounted here";
    const std::string pic = disk + "/pic.3dg", twin = disk + "/twin.3dg";
    WriteAll(pic, WithTail(Marked(1)));
    ASSERT_EQ(::link(pic.c_str(), twin.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(pic.c_str(), &before), 0);
    const int fd = ::open(pic.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const Bytes old = ReadAll(pic), fresh = Pattern(RecordSize, 77);
    {
        savejournal::Guard journal;
        ASSERT_EQ(journal.Begin(fd, pic, old, static_cast<off_t>(old.size()), fresh, static_cast<off_t>(old.size())),
                  0);
        ASSERT_EQ(::pwrite(fd, fresh.data(), 5120, 0), 5120);
        journal.Keep();
    }
    ::close(fd);
    ASSERT_EQ(::unlink(pic.c_str()), 0);
    ASSERT_EQ(::unlink(twin.c_str()), 0);
    const Bytes other = Pattern(20000, 99);
    WriteAll(pic, other);
    struct stat after {};
    ASSERT_EQ(::stat(pic.c_str(), &after), 0);
    const bool reused = after.st_ino == before.st_ino;
    EXPECT_EQ(RollBackInterruptedSaves({}), 0);
    TSlika none;
    (void)ReadPicture(pic, none);
    EXPECT_EQ(ReadAll(pic), other);
    if (reused) {
        ASSERT_EQ(said_.size(), 1u);
        EXPECT_EQ(said_[0].rfind("Datoteka " + pic + " je bila spremenjena po prekinjenem shranjevanju", 0), 0u);
    }
    EXPECT_EQ(std::system(("umount '" + disk + "'").c_str()), 0);
    if (!reused) GTEST_SKIP() << "the new file got another inode";
}

// Two programs at once after a killed save: the one that comes second
// waits while the first rolls back, and reads the old picture, never the
// torn one. One held past the limit is said, and the file is not read.
TEST_F(SaveJournal, AnOpenWaitsForARollbackAnotherProcessRuns)
{
    for (const bool pastTheLimit : {false, true}) {
        SCOPED_TRACE(pastTheLimit ? "held past the limit" : "a rollback running");
        WriteAll(Path("a.3dg"), WithTail(Marked(1)));
        Interrupt("a.3dg", Pattern(RecordSize, 77), 5000, Tail::Keep);
        ASSERT_EQ(Journals().size(), 1u);
        const std::string journal = durable::StateFolder() + "/" + Journals().front();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The other program: holds the journal as a rollback does, then rolls back.
            const int fd = ::open(journal.c_str(), O_RDWR);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
            (void)!::write(ready[1], "x", 1);
            ::usleep(pastTheLimit ? 1500000 : 300000);
            ::close(fd);
            SetSaveReport([](const std::string&) {});
            (void)RollBackInterruptedSaves([](const std::string&) {});
            ::_exit(0);
        }
        char x = 0;
        ASSERT_EQ(::read(ready[0], &x, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        savejournal::SetWaitLimit(std::chrono::milliseconds(pastTheLimit ? 200 : 5000));
        TSlika pic;
        const std::string error = ReadPicture(Path("a.3dg"), pic);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (pastTheLimit) {
            EXPECT_EQ(error, fileops::ErrorText(fileops::JournalBusy, Path("a.3dg")));
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(pic, Marked(1));
        }
        EXPECT_EQ(ReadAll(Path("a.3dg")), WithTail(Marked(1)));
        EXPECT_TRUE(Journals().empty());
        QFile::remove(QString::fromStdString(Path("a.3dg")));
    }
}

// Sizes a save cannot have written (an old length of 1 TiB or of 2^63-1
// with the checksum made again, a sparse 64 GiB file under a journal's
// name) are refused from the journal's first bytes: the file is not grown,
// the journal is kept aside and the file named.
TEST_F(SaveJournal, AForgedOrOversizedJournalIsRefusedFromItsHead)
{
    enum class Forge { OneTebibyte, Largest, Sparse };
    for (const Forge forge : {Forge::OneTebibyte, Forge::Largest, Forge::Sparse}) {
        SCOPED_TRACE(static_cast<int>(forge));
        said_.clear();
        const Bytes old = Pattern(30000, 8);
        WriteAll(Path("a.obj"), old);
        Interrupt("a.obj", Pattern(1000, 9), 700, Tail::Drop);
        ASSERT_EQ(Journals().size(), 1u);
        const std::string journal = durable::StateFolder() + "/" + Journals().front();
        const Bytes torn = ReadAll(Path("a.obj"));
        if (forge == Forge::Sparse) {
            ASSERT_EQ(::truncate(journal.c_str(), off_t{64} << 30), 0);
            const int fd = ::open(journal.c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, "x", 1, (off_t{64} << 30) - 1), 1);
            ::close(fd);
        } else {
            // The header (20 bytes), the first entry's length (4) and its
            // payload: device, inode, birth (8, 8, 8, 4), then the old length.
            Bytes b = ReadAll(journal);
            const uint64_t length = forge == Forge::Largest ? (uint64_t{1} << 63) - 1 : uint64_t{1} << 40;
            for (int i = 0; i < 8; ++i) b[52 + i] = static_cast<uint8_t>(length >> (8 * i));
            const std::size_t entry = b[20] | (b[21] << 8) | (b[22] << 16);
            uint32_t crc = 0xFFFFFFFFu;
            for (std::size_t i = 20; i < 24 + entry; ++i) {
                crc ^= b[i];
                for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            }
            crc = ~crc;
            for (int i = 0; i < 4; ++i) b[24 + entry + i] = static_cast<uint8_t>(crc >> (8 * i));
            WriteAll(journal, b);
        }
        fileops::Reader r;
        EXPECT_EQ(r.Open(Path("a.obj")), 0);
        EXPECT_EQ(r.Close(), 0);
        EXPECT_EQ(ReadAll(Path("a.obj")), torn);
        EXPECT_EQ(said_, std::vector<std::string>{savejournal::DamagedText(Path("a.obj"), journal + ".damaged")});
        EXPECT_TRUE(Journals().empty());
        QFile::remove(QString::fromStdString(journal + ".damaged"));
    }
}

// A rollback killed as it says so: the journal is still there, and the
// next start rolls back again (nothing changes) and says it.
TEST_F(SaveJournal, ARollbackKilledAsItIsSaidIsSaidByTheNextStart)
{
    const Bytes old = WithTail(Marked(1));
    WriteAll(Path("a.3dg"), old);
    Interrupt("a.3dg", Pattern(RecordSize, 77), 5000, Tail::Keep);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)RollBackInterruptedSaves([](const std::string&) { ::_exit(0); });
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);  // it died while saying it
    EXPECT_EQ(RollBackInterruptedSaves({}), 1);
    EXPECT_EQ(said_, std::vector<std::string>{savejournal::InterruptedText(Path("a.3dg"))});
    EXPECT_EQ(ReadAll(Path("a.3dg")), old);
    EXPECT_TRUE(Journals().empty());
}

// A journal whose file is gone from its name is said once, by the start
// that finds it, and no later start reads it again; a start judges a few
// journals at a time however many there are.
TEST_F(SaveJournal, AJournalWhoseFileIsGoneIsSaidOnceAndAStartJudgesAFew)
{
    for (int i = 0; i < 40; ++i) {
        const std::string name = "gone" + std::to_string(i) + ".3dg";
        WriteAll(Path(name), WithTail(Marked(1)));
        Interrupt(name, Pattern(RecordSize, 77), 5000, Tail::Keep);
        ASSERT_EQ(::unlink(Path(name).c_str()), 0);
    }
    ASSERT_EQ(Journals().size(), 40u);
    std::size_t said = 0;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        said_.clear();
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        EXPECT_EQ(said_.size(), std::min<std::size_t>(16, 40 - said));
        for (const std::string& text : said_) EXPECT_EQ(text.rfind("Shranjevanje datoteke " + Path("gone"), 0), 0u);
        said += said_.size();
        EXPECT_EQ(Journals().size(), 40u - said);
    }
    for (int start = 0; start < 20 && !Journals().empty(); ++start) (void)RollBackInterruptedSaves({});
    said_.clear();
    EXPECT_EQ(RollBackInterruptedSaves({}), 0);
    EXPECT_TRUE(said_.empty());
    EXPECT_TRUE(Journals().empty());
    EXPECT_EQ(savejournal::GoneText(Path("a.3dg")),
              "Shranjevanje datoteke " + Path("a.3dg") +
                  " je bilo prekinjeno, datoteke pod tem imenom pa ni vec; njenega dnevnika ob zagonu ne beremo vec.");
}

// Set aside at a start, the journal is still found by an open of another
// link of the file, which rolls it back.
TEST_F(SaveJournal, AnotherLinkOfAFileGoneFromItsNameStillRollsBack)
{
    const Bytes old = WithTail(Marked(1));
    WriteAll(Path("a.3dg"), old);
    ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
    Interrupt("a.3dg", Pattern(RecordSize, 77), 5000, Tail::Keep);
    ASSERT_EQ(::unlink(Path("a.3dg").c_str()), 0);
    EXPECT_EQ(RollBackInterruptedSaves({}), 0);
    EXPECT_EQ(said_, std::vector<std::string>{savejournal::GoneText(Path("a.3dg"))});
    said_.clear();
    TSlika pic;
    EXPECT_EQ(ReadPicture(Path("b.3dg"), pic), "");
    EXPECT_EQ(pic, Marked(1));
    EXPECT_EQ(said_, std::vector<std::string>{savejournal::InterruptedText(Path("b.3dg"))});
    EXPECT_EQ(Listing(), std::vector<std::string>{"b.3dg"});
}

}  // namespace
