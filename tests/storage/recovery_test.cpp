// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery journal: what a window writes is what a later window
// replays, a damaged tail costs only the entries it cut, an unreadable
// journal is kept aside, a live window's journal is never offered, and a
// save starts the journal anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/model/history.h"
#include "core/model/record.h"
#include "io_fixture.h"
#include "journal_fixtures.h"
#include "storage/journals/recovery.h"

namespace {

using recovery::Journal;

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name))
        out.push_back(n.toStdString());
    return out;
}

// A usable picture with `n` points on a line and a few lines between them.
TSlika Figure(int n)
{
    TSlika p;
    p.PointCount = static_cast<int16_t>(n);
    for (int i = 1; i <= n; ++i) {
        p.X[i] = static_cast<int16_t>(i * 10);
        p.Y[i] = static_cast<int16_t>(-i * 3);
        p.Z[i] = static_cast<int16_t>(i % 7);
    }
    p.LineCount = static_cast<int16_t>(n - 1);
    for (int i = 1; i < n; ++i) p.Lines[i] = TCrta{static_cast<int16_t>(i), static_cast<int16_t>(i + 1)};
    return p;
}

// One random user step that keeps the picture usable.
void Edit(TSlika& p, std::mt19937& rng)
{
    const int n = p.PointCount;
    switch (rng() % 4) {
        case 0: p.X[1 + rng() % n] = static_cast<int16_t>(rng()); break;
        case 1:  // a drag, also where it was drawn
            for (int k = 0; k < 5; ++k) {
                const int q = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
                p.Y[q] = static_cast<int16_t>(rng());
                p.ScreenY[q] = static_cast<int16_t>(rng());
            }
            break;
        case 2:
            if (p.PointCount < MaxPoints) {
                ++p.PointCount;
                p.X[p.PointCount] = static_cast<int16_t>(rng());
            }
            break;
        default:  // an effect: every point
            for (int q = 1; q <= n; ++q) p.Z[q] = static_cast<int16_t>(rng());
            break;
    }
}

// Drives a history with a journal the way a window does: steps, commits
// that are no step, undo and redo.
struct Window {
    explicit Window(const std::string& folder, Journal::Pace mode = Journal::Pace::Batched)
        : journal(std::make_unique<Journal>(folder, mode))
    {
        history.SetLog(journal.get());
        history.MarkSaved(name);
    }
    void Steps(int count, std::mt19937& rng)
    {
        for (int i = 0; i < count; ++i) {
            const unsigned what = rng() % 10;
            if (what < 2 && history.CanUndo()) {
                pic = history.Undo();
            } else if (what < 3 && history.CanRedo()) {
                pic = history.Redo();
            } else if (what < 4) {
                pic.ScreenX[1 + rng() % pic.PointCount] = static_cast<int16_t>(rng());
                pic.OrientCentred = static_cast<int16_t>(rng() % 2);
                history.CatchUp(pic);
            } else {
                Edit(pic, rng);
                history.EndStep(pic, static_cast<StepKind>(rng() % (static_cast<unsigned>(LastStepKind) + 1)));
            }
        }
    }
    std::string name = "/tmp/slika.3dg";
    TSlika pic = Figure(40);
    History history{pic};
    std::unique_ptr<Journal> journal;
};

// The same record now and after each undo, and the same redo.
void ExpectSameHistory(History a, History b)
{
    ASSERT_EQ(a.Committed(), b.Committed());
    ASSERT_EQ(a.UndoCount(), b.UndoCount());
    ASSERT_EQ(a.RedoCount(), b.RedoCount());
    ASSERT_EQ(a.AtSaved(), b.AtSaved());
    while (a.CanUndo()) {
        ASSERT_TRUE(b.CanUndo());
        ASSERT_EQ(a.UndoKind(), b.UndoKind());
        ASSERT_EQ(EncodeRecord(a.Undo()), EncodeRecord(b.Undo()));
        ASSERT_EQ(a.AtSaved(), b.AtSaved());
    }
    EXPECT_FALSE(b.CanUndo());
    while (a.CanRedo()) {
        ASSERT_TRUE(b.CanRedo());
        ASSERT_EQ(EncodeRecord(a.Redo()), EncodeRecord(b.Redo()));
    }
    EXPECT_FALSE(b.CanRedo());
}

std::vector<recovery::Orphan> Orphans(const std::string& folder) { return recovery::FindOrphans(folder); }

// The test's own CRC-32, to write journals by hand.
uint32_t Crc(const uint8_t* p, std::size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

uint32_t Le(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Every change of the journal at `path` gets the time `when`. The layout:
// a header of 20 bytes, then entries of length (4), payload, CRC-32 (4);
// the first is the start, each payload has its time at bytes 4 to 11.
void Restamp(const std::string& path, int64_t when)
{
    Bytes b = ReadAll(path);
    std::size_t at = 20 + 8 + Le(b, 20);
    while (at + 8 <= b.size()) {
        const std::size_t length = Le(b, at);
        for (int i = 0; i < 8; ++i) b[at + 8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(when) >> (8 * i));
        const uint32_t c = Crc(b.data() + at, 4 + length);
        for (int i = 0; i < 4; ++i) b[at + 4 + length + i] = static_cast<uint8_t>(c >> (8 * i));
        at += 8 + length;
    }
    WriteAll(path, b);
}

class RecoveryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/state/ploskvar";
};

TEST_F(RecoveryTest, AWindowThatIsGoneIsReplayedExactlyWithItsUndoAndRedo)
{
    std::mt19937 rng(2112);
    Window w(folder);
    w.Steps(300, rng);
    w.journal->Flush();
    EXPECT_TRUE(Orphans(folder).empty()) << "offered while the window lives";
    const History expected = w.history;
    w.journal.reset();  // ends as a crash does: the file stays

    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0].readable);
    EXPECT_FALSE(found[0].contents.tailDamaged);
    EXPECT_EQ(found[0].contents.name, w.name);
    History replayed;
    EXPECT_EQ(recovery::Replay(found[0].contents, replayed), found[0].contents.changes.size());
    EXPECT_FALSE(replayed.AtSaved());
    ExpectSameHistory(expected, replayed);
}

TEST_F(RecoveryTest, TheReplayIsJournaledAgainByTheWindowThatTakesItIn)
{
    std::mt19937 rng(7);
    Window first(folder);
    first.Steps(60, rng);
    const History expected = first.history;
    first.journal.reset();
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);

    Window second(folder);
    recovery::Replay(found[0].contents, second.history);
    found[0].Remove();
    second.journal.reset();
    found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    History again;
    recovery::Replay(found[0].contents, again);
    ExpectSameHistory(expected, again);
}

// Cut or spoiled after the last complete entry: the entries before it count.
TEST_F(RecoveryTest, DamagedTailGivesTheStepsUpToTheLastCompleteOne)
{
    std::mt19937 rng(99);
    Window w(folder);
    w.Steps(40, rng);
    w.pic.X[1] = static_cast<int16_t>(w.pic.X[1] + 1);
    ASSERT_TRUE(w.history.EndStep(w.pic, StepKind::Drag));
    const RecordBytes last = w.history.Committed();
    const TSlika before = w.history.Undo();
    w.history.Redo();
    w.journal->Flush();
    const std::string path = w.journal->Path();
    w.journal.reset();
    const Bytes whole = ReadAll(path);

    // The journal's last entry is the redo (20 bytes), the one before it the undo.
    struct Case {
        const char* what;
        std::size_t keep;
        Bytes extra;
        bool lastKept;
    };
    const Case cases[] = {
        {"whole", whole.size(), {}, true},
        {"cut inside the last entry", whole.size() - 7, {}, false},
        {"cut in the last entry's head", whole.size() - 15, {}, false},
        {"garbage after the last entry",
         whole.size(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
         true},
    };
    for (const Case& c : cases) {
        Bytes b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        b.insert(b.end(), c.extra.begin(), c.extra.end());
        WriteAll(path, b);
        auto found = Orphans(folder);
        ASSERT_EQ(found.size(), 1u) << c.what;
        ASSERT_TRUE(found[0].readable) << c.what;
        EXPECT_EQ(found[0].contents.tailDamaged, c.keep != whole.size() || !c.extra.empty()) << c.what;
        History h;
        recovery::Replay(found[0].contents, h);
        EXPECT_EQ(h.Committed(), c.lastKept ? last : EncodeRecord(before)) << c.what;
    }

    // A spoiled byte in the last entry's checksum.
    Bytes b = whole;
    b.back() ^= 0x40;
    WriteAll(path, b);
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    History h;
    recovery::Replay(found[0].contents, h);
    EXPECT_EQ(h.Committed(), EncodeRecord(before));
}

TEST_F(RecoveryTest, UnreadableJournalIsOfferedAndKeptAsideNeverOverAnother)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string path = folder + "/recovery-1-0000abcd.journal";
    Bytes spoiled = Pattern(20000, 3);
    WriteAll(path, spoiled);
    WriteAll(path + ".damaged", {'m', 'i', 'n', 'e'});

    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].readable);
    const std::string aside = found[0].KeepAside();
    EXPECT_EQ(aside, path + ".damaged.2");
    EXPECT_EQ(ReadAll(aside), spoiled);
    EXPECT_EQ(ReadAll(path + ".damaged"), (Bytes{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(Orphans(folder).empty());

    // A start whose checksum fails is no start either.
    std::mt19937 rng(5);
    Window w(folder);
    w.Steps(5, rng);
    w.journal->Flush();
    const std::string second = w.journal->Path();
    w.journal.reset();
    Bytes b = ReadAll(second);
    b[20] ^= 1;
    WriteAll(second, b);
    found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].readable);
}

TEST_F(RecoveryTest, TwoLiveWindowsEachHaveTheirOwnAndNeitherIsOfferedWhileItLives)
{
    std::mt19937 rng(11);
    Window a(folder), b(folder);
    a.Steps(20, rng);
    b.Steps(20, rng);
    a.journal->Flush();
    b.journal->Flush();
    EXPECT_NE(a.journal->Path(), b.journal->Path());
    EXPECT_EQ(FilesIn(folder).size(), 2u);
    EXPECT_TRUE(Orphans(folder).empty());

    const std::string bPath = b.journal->Path();
    const History bHistory = b.history;
    b.journal.reset();
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Path(), bPath);
    History h;
    recovery::Replay(found[0].contents, h);
    ExpectSameHistory(bHistory, h);
}

TEST_F(RecoveryTest, SaveStartsTheJournalAnewFromTheSavedRecord)
{
    std::mt19937 rng(3);
    Window w(folder);
    w.Steps(50, rng);
    w.name = "/tmp/drugo.3dg";
    w.history.MarkSaved(w.name);
    const RecordBytes saved = w.history.Committed();
    w.journal->Flush();
    const std::string path = w.journal->Path();
    EXPECT_EQ(FilesIn(folder).size(), 1u) << "the superseded journal goes";

    // Nothing after the save: nothing to offer, and the journal goes.
    w.journal.reset();
    EXPECT_TRUE(Orphans(folder).empty());
    EXPECT_TRUE(FilesIn(folder).empty());

    Window again(folder);
    again.name = "/tmp/drugo.3dg";
    again.pic = DecodeRecord(saved);
    again.history.Reset(again.pic);
    again.history.MarkSaved(again.name);
    Edit(again.pic, rng);
    ASSERT_TRUE(again.history.EndStep(again.pic, StepKind::Extrude));
    again.journal.reset();
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].contents.name, "/tmp/drugo.3dg");
    EXPECT_EQ(found[0].contents.base, saved);
    ASSERT_EQ(found[0].contents.changes.size(), 1u);
    History h;
    recovery::Replay(found[0].contents, h);
    EXPECT_EQ(h.UndoCount(), 1u);
    EXPECT_EQ(EncodeRecord(h.Undo()), saved);
    EXPECT_TRUE(h.AtSaved());
}

// A long session: the journal stays within what the history keeps (it is
// written down anew past twice that), and a crash still gives back exactly
// the history the window held, with its undo and redo and its saved mark.
TEST_F(RecoveryTest, ALongSessionsJournalStaysBoundedAndStillGivesTheWholeHistory)
{
    struct Case {
        const char* what;
        bool moveAll;  // each step moves every point, so old steps are dropped
        int steps;
    };
    const Case cases[] = {{"every point moved, oldest steps dropped", true, 3000},
                          {"one point moved back and forth, undo and redo", false, 20000}};
    constexpr std::size_t ceiling = std::size_t{64} << 10;
    // Twice what the history holds, a little more before it is written anew,
    // and the start with one more entry of at most two records.
    constexpr std::size_t bound = 2 * (ceiling + RecordSize) + (std::size_t{64} << 10) + 4 * RecordSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string here = folder + "/" + std::to_string(&c - cases);
        Window w(here);
        w.pic = Figure(400);
        w.history.SetCeiling(ceiling);
        w.history.Reset(w.pic);
        w.history.MarkSaved(w.name);
        std::size_t largest = 0;
        for (int i = 0; i < c.steps; ++i) {
            if (c.moveAll) {
                for (int q = 1; q <= w.pic.PointCount; ++q) w.pic.X[q] = static_cast<int16_t>(w.pic.X[q] + 1);
                ASSERT_TRUE(w.history.EndStep(w.pic, StepKind::Move));
            } else if (i < 2) {
                w.pic.Y[1] = static_cast<int16_t>(w.pic.Y[1] + 5);
                ASSERT_TRUE(w.history.EndStep(w.pic, StepKind::Drag));
            } else {
                w.pic = i % 2 ? w.history.Redo() : w.history.Undo();
            }
            if (i % 100 == 0) {
                w.journal->Flush();
                struct stat st {};
                ASSERT_EQ(::stat(w.journal->Path().c_str(), &st), 0);
                largest = std::max(largest, static_cast<std::size_t>(st.st_size));
            }
        }
        if (c.moveAll) {
            EXPECT_LT(w.history.UndoCount(), static_cast<std::size_t>(c.steps)) << "the oldest steps were dropped";
            w.pic = w.history.Undo();
            w.pic = w.history.Undo();
        }
        w.journal->Flush();
        struct stat st {};
        ASSERT_EQ(::stat(w.journal->Path().c_str(), &st), 0);
        largest = std::max(largest, static_cast<std::size_t>(st.st_size));
        EXPECT_LE(largest, bound);
        const History expected = w.history;
        w.journal.reset();

        auto found = Orphans(here);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_TRUE(found[0].readable);
        History replayed;
        replayed.SetCeiling(ceiling);
        recovery::Replay(found[0].contents, replayed);
        ExpectSameHistory(expected, replayed);
    }
}

TEST_F(RecoveryTest, CleanEndRemovesTheJournalAndUndoneWorkIsNotOffered)
{
    std::mt19937 rng(8);
    {
        Window w(folder);
        w.Steps(10, rng);
        w.journal->Remove();
        EXPECT_TRUE(FilesIn(folder).empty());
    }
    Window w(folder);
    Edit(w.pic, rng);
    w.history.EndStep(w.pic, StepKind::Drag);
    w.history.Undo();
    w.journal.reset();
    EXPECT_TRUE(Orphans(folder).empty());
    EXPECT_TRUE(FilesIn(folder).empty());
}

// The end by a signal: what came before is kept, nothing after it is taken.
TEST_F(RecoveryTest, KeptJournalTakesNoMoreEntries)
{
    std::mt19937 rng(6);
    Window w(folder);
    w.Steps(30, rng);
    const History before = w.history;
    w.journal->Keep();
    Edit(w.pic, rng);
    w.history.EndStep(w.pic, StepKind::NewPicture);
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    History h;
    recovery::Replay(found[0].contents, h);
    ExpectSameHistory(before, h);
}

TEST_F(RecoveryTest, EverySyncHasTheStepInTheFileWhenItReturns)
{
    Window w(folder, Journal::Pace::EveryStep);
    const std::string path = w.journal->Path();
    ASSERT_FALSE(path.empty());
    for (int i = 1; i <= 5; ++i) {
        w.pic.X[1] = static_cast<int16_t>(i);
        w.history.EndStep(w.pic, StepKind::Drag);
        recovery::Contents c;
        ASSERT_TRUE(recovery::Parse(ReadAll(path), c));
        EXPECT_EQ(c.changes.size(), static_cast<std::size_t>(i));
    }
}

TEST_F(RecoveryTest, OrphansComeNewestFirst)
{
    std::mt19937 rng(4);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        Window w(folder);
        w.Steps(5, rng);
        Edit(w.pic, rng);
        w.history.EndStep(w.pic, StepKind::Drag);
        w.journal->Flush();
        paths.push_back(w.journal->Path());
    }
    const int64_t day = 86400;
    Restamp(paths[0], 1800000000 + day);
    Restamp(paths[1], 1800000000 + 3 * day);
    Restamp(paths[2], 1800000000 + 2 * day);
    const auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Path(), paths[1]);
    EXPECT_EQ(found[1].Path(), paths[2]);
    EXPECT_EQ(found[2].Path(), paths[0]);
    EXPECT_EQ(found[0].contents.Changed(), 1800000000 + 3 * day);
}

// A journal left by the program before the frame format (written by it,
// tests/storage/fixtures) is still offered and replayed: a crash just
// before an upgrade loses nothing.
TEST_F(RecoveryTest, AJournalOfTheFormatBeforeTheFramesIsStillOfferedAndReplayed)
{
    const std::string fixtures = FixtureFolder();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    WriteAll(folder + "/recovery-1-00000000.journal", ReadAll(fixtures + "/recovery-v1.journal"));
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0].readable);
    EXPECT_FALSE(found[0].contents.tailDamaged);
    EXPECT_EQ(found[0].contents.name, "/tmp/ploskvar-fixture/slika.3dg");
    // Six new points, an undo and a change that was no step.
    EXPECT_EQ(found[0].contents.changes.size(), 8u);
    History h;
    EXPECT_EQ(recovery::Replay(found[0].contents, h), 8u);
    EXPECT_EQ(AsBytes(h.Committed()), ReadAll(fixtures + "/recovery-v1.expected"));
    EXPECT_EQ(h.UndoCount(), 5u);
    EXPECT_FALSE(h.AtSaved());
}

// No usable state folder (its place a file): the window is told once why,
// however many steps follow.
TEST_F(RecoveryTest, AJournalThatCannotBeWrittenSaysSoOnce)
{
    const std::string place = dir.path().toStdString() + "/state";
    WriteAll(place, {1});
    std::mutex m;
    std::vector<std::string> said;
    {
        std::mt19937 rng(5);
        Window w(place + "/ploskvar", Journal::Pace::EveryStep);
        w.journal->OnFailure([&](const std::string& reason) {
            std::lock_guard lock(m);
            said.push_back(reason);
        });
        w.Steps(5, rng);
        w.journal->Flush();
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "folder: Not a directory");
    EXPECT_EQ(recovery::OffText(said[0]), "Obnovitev po nepricakovanem koncu ni mogoca: folder: Not a directory");
}

// A full disk for a moment tears no entry that later ones follow: every
// step comes back once there is room again.
TEST_F(RecoveryTest, AFailedWriteIsNeverFollowedByLaterEntries)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        std::mt19937 rng(6);
        Window w(folder, Journal::Pace::EveryStep);
        for (int i = 0; i < 10; ++i) {
            Edit(w.pic, rng);
            w.history.EndStep(w.pic, StepKind::Drag);
        }
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t room = limit.rlim_cur;
        struct stat info {};
        ::stat(w.journal->Path().c_str(), &info);
        // Room for part of the next entry only.
        limit.rlim_cur = static_cast<rlim_t>(info.st_size) + 30;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 10; ++i) {
            Edit(w.pic, rng);
            w.history.EndStep(w.pic, StepKind::Drag);
        }
        limit.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 10; ++i) {
            Edit(w.pic, rng);
            w.history.EndStep(w.pic, StepKind::Drag);
        }
        w.journal->Flush();
        const bool same = w.journal->Error().rfind("write: ", 0) == 0;
        WriteAll(folder + "/../committed", AsBytes(w.history.Committed()));
        w.journal->Keep();
        ::_exit(same ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto found = Orphans(folder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].contents.tailDamaged);
    History h;
    EXPECT_EQ(recovery::Replay(found[0].contents, h), 30u);
    EXPECT_EQ(AsBytes(h.Committed()), ReadAll(folder + "/../committed"));
}

TEST(RecoveryText, QuestionNamesThePictureAndWhenItChanged)
{
    const char* tz = std::getenv("TZ");
    const std::string kept = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2026-12-25 14:05:30 UTC
    EXPECT_EQ(recovery::QuestionText("/doma/hisa.3dg", 1798207530),
              "Po nepricakovanem koncu je ostala neshranjena slika /doma/hisa.3dg, spremenjena 25. 12. 2026 ob "
              "14:05. Jo zelite obnoviti?");
    EXPECT_EQ(recovery::QuestionText("", 1767229200),
              "Po nepricakovanem koncu je ostala neshranjena slika brez imena, spremenjena 1. 1. 2026 ob 01:00. Jo "
              "zelite obnoviti?");
    if (tz)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
