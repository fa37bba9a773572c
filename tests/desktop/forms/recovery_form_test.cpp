// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery in the real window: a window that ends without saving leaves its
// picture to the next one, which asks, takes it in with its steps to undo
// and its file, or throws it away; and the unsaved mark follows the saved
// picture through undo, redo and saving.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ctime>

#include "commands/file_commands.h"
#include "core/model/record.h"
#include "formats/picfile.h"
#include "main_fixture.h"
#include "storage/journals/recovery.h"

namespace {

// The record but where the last drawing put the points, which follows the
// view the window shows it in.
RecordBytes Figure(RecordBytes r)
{
    std::fill(r.begin() + RecordOffset::ScreenX, r.begin() + RecordOffset::PointCount, uint8_t{0});
    return r;
}

class RecoveryWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // This test's journals alone, apart from the other windows of the run.
        keptState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        MainWindowTest::SetUp();
        Activate();
    }
    void TearDown() override
    {
        if (main) {
            main->st.Modified = false;
            main->close();
            main.reset();
        }
        qputenv("XDG_STATE_HOME", keptState);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(main.get(), key, mods);
        QCoreApplication::processEvents();
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void Square(QPoint at)
    {
        Click(main->SquareToolButton);
        Drag(at + QPoint(-30, -30), at + QPoint(30, 20));
        Click(main->SquareToolButton);
    }
    RecordBytes Ref() const { return EncodeRecord(main->st.PicRef); }
    // The record of the last step (a raised tool's commit joins it later).
    RecordBytes Step() const { return main->st.history.Committed(); }
    // The window ends as a crash ends it: no close, no question.
    void Crash()
    {
        main.reset();
        QCoreApplication::processEvents();
    }
    // A new window, as the next run of the program starts it.
    void Start()
    {
        Open();
        Activate();
    }
    std::string Folder() const { return state.path().toStdString() + "/ploskvar"; }
    std::vector<std::string> Journals() const
    {
        std::vector<std::string> out;
        for (const QString& n : QDir(QString::fromStdString(Folder())).entryList({"recovery-*"}, QDir::Files))
            out.push_back(n.toStdString());
        return out;
    }
    std::string Picture(const char* name)
    {
        TSlika p;
        p.PointCount = 2;
        p.X[1] = -50, p.X[2] = 50;
        p.LineCount = 1;
        p.Lines[1] = {1, 2};
        const std::string path = dir.filePath(name).toStdString();
        EXPECT_EQ(WritePicture(path, p), "");
        return path;
    }

    QTemporaryDir state, dir;
    QByteArray keptState;
};

TEST_F(RecoveryWindowTest, RestoreTakesTheLastStepUnsavedUnderItsFileAndUndoGoesBackThroughIt)
{
    const std::string path = Picture("hisa.3dg");
    ASSERT_EQ(OpenPath(main->st, main->Drawing(), main->Host(), path), "");
    const RecordBytes opened = Ref();
    Square(Middle() + QPoint(-80, 0));
    Square(Middle() + QPoint(80, 40));
    Undo();
    Square(Middle() + QPoint(0, -60));
    Square(Middle() + QPoint(0, 70));
    Undo();
    // What the window could undo and redo when it ended.
    History expected = main->st.history;
    ASSERT_EQ(expected.UndoCount(), 2u);
    ASSERT_NE(Ref(), opened);
    Crash();

    Start();
    dialogs->ExpectQuestion("&Obnovi");
    main->OfferRecovery();
    ASSERT_TRUE(dialogs->Done());
    const std::string asked = dialogs->log.back();
    const QRegularExpression question(
        "^question:Obnovitev slike\\|Po nepricakovanem koncu je ostala neshranjena slika " +
        QRegularExpression::escape(QString::fromStdString(path)) +
        ", spremenjena \\d{1,2}\\. \\d{1,2}\\. \\d{4} ob \\d\\d:\\d\\d\\. Jo zelite obnoviti\\?$");
    EXPECT_TRUE(question.match(QString::fromStdString(asked)).hasMatch()) << asked;

    const RecordBytes last = expected.Committed();
    EXPECT_EQ(Ref(), last);
    EXPECT_EQ(Figure(EncodeRecord(main->st.Pic)), Figure(last));
    EXPECT_TRUE(main->isWindowModified());
    EXPECT_EQ(Caption(), "Ploskvar: hisa.3dg*");
    EXPECT_EQ(main->st.history.RedoCount(), 1u);
    while (expected.CanUndo()) {
        ASSERT_TRUE(main->st.history.CanUndo());
        Undo();
        EXPECT_EQ(Ref(), EncodeRecord(expected.Undo()));
    }
    EXPECT_FALSE(main->st.history.CanUndo());
    EXPECT_EQ(Ref(), opened);
    EXPECT_FALSE(main->isWindowModified()) << "back at the picture as opened";
    Redo();
    Redo();
    EXPECT_EQ(Ref(), last);

    // Ctrl+S writes the picture's own file, with no dialog.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->Done());
    TSlika saved;
    ASSERT_EQ(ReadPicture(path, saved), "");
    EXPECT_EQ(Figure(EncodeRecord(saved)), Figure(last));
    EXPECT_FALSE(main->isWindowModified());
    // The writer thread starts the journal anew beside the old one, then
    // renames it over; its sync can take long on a busy disk, so wait for
    // the writer itself rather than for a time.
    ASSERT_NE(main->st.history.Log(), nullptr);
    main->st.history.Log()->Flush();
    EXPECT_EQ(Journals().size(), 1u) << "the window's own, started anew";
}

// Power cut while the journal was written: an entry has its full length but
// its bytes are zeros or spoiled. The next start still offers everything
// before it, with its undo.
TEST_F(RecoveryWindowTest, AnEntryOfFullLengthButDamagedBytesLeavesTheStepsBeforeIt)
{
    const struct {
        const char* what;
        bool lastEntry;   // else the step before it
        double from, to;  // the share of the entry's bytes damaged
        bool zeros;       // else every bit flipped
    } cases[] = {
        {"the last entry all zeros", true, 0, 1, true},
        {"the last entry, one byte in the middle", true, 0.5, 0.5, false},
        {"the last entry's end zeroed", true, 0.75, 1, true},
        {"the step before it all zeros", false, 0, 1, true},
        {"the step before it, a zeroed block in the middle", false, 0.25, 0.5, true},
        {"the step before it, one byte in the middle", false, 0.5, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Square(Middle() + QPoint(-80, 0));
        main->st.history.Log()->Flush();
        ASSERT_EQ(Journals().size(), 1u);
        const QString path = QString::fromStdString(Folder() + "/" + Journals().front());
        // The journal's size and the history after each action: where each
        // entry begins and what the window held then.
        std::vector<std::pair<qint64, History>> marks;
        const auto mark = [&] {
            main->st.history.Log()->Flush();
            marks.emplace_back(QFileInfo(path).size(), main->st.history);
        };
        // Each event on its own, as one may write an entry of its own.
        const auto square = [&](QPoint at) {
            Click(main->SquareToolButton);
            mark();
            QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, at + QPoint(-30, -30));
            mark();
            QTest::mouseMove(main->DrawArea, at + QPoint(30, 20));
            mark();
            QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, at + QPoint(30, 20));
            mark();
            Click(main->SquareToolButton);
            mark();
        };
        mark();
        square(Middle() + QPoint(80, 40));
        square(Middle() + QPoint(0, -70));
        Crash();
        // The last entry begins at the last size below the end, the one
        // before it at the last size below that.
        const qint64 end = QFileInfo(path).size();
        std::size_t k = marks.size();
        while (k > 0 && marks[k - 1].first >= end) --k;
        ASSERT_GT(k, 0u);
        std::size_t j = k - 1;
        while (j > 0 && marks[j - 1].first >= marks[k - 1].first) --j;
        ASSERT_GT(j, 0u);
        const std::size_t first = c.lastEntry ? k - 1 : j - 1;
        const qint64 start = marks[first].first;
        const qint64 length = (c.lastEntry ? end : marks[k - 1].first) - start;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const auto at = [&](double share) {
            return start + std::min(length - 1, static_cast<qint64>(share * static_cast<double>(length)));
        };
        for (qint64 i = at(c.from); i <= at(c.to); ++i) bytes[i] = c.zeros ? '\0' : static_cast<char>(~bytes[i]);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        Start();
        dialogs->ExpectQuestion("&Obnovi");
        main->OfferRecovery();
        ASSERT_TRUE(dialogs->Done());
        History expected = marks[first].second;
        EXPECT_EQ(Ref(), expected.Committed());
        EXPECT_EQ(main->st.history.UndoCount(), expected.UndoCount());
        while (expected.CanUndo()) {
            ASSERT_TRUE(main->st.history.CanUndo());
            Undo();
            EXPECT_EQ(Ref(), EncodeRecord(expected.Undo()));
        }
        // A clean end, and the next case starts from an empty picture and
        // an empty state folder.
        main->st.Modified = false;
        ASSERT_TRUE(main->close());
        main.reset();
        ASSERT_TRUE(QDir(QString::fromStdString(Folder())).removeRecursively());
        Start();
    }
}

// Saving as a new file starts the journal anew from the saved picture: what
// a crash after one more step leaves to restore is that step alone, under
// the new name, and undo goes back to the saved picture and no further.
TEST_F(RecoveryWindowTest, SaveAsStartsTheJournalAnewFromTheSavedPicture)
{
    Square(Middle() + QPoint(-80, 0));
    Square(Middle() + QPoint(80, 40));
    const std::string path = dir.filePath("novo.3dg").toStdString();
    dialogs->ExpectSave(path);
    main->SaveAction->trigger();
    ASSERT_TRUE(dialogs->Done());
    const RecordBytes saved = Step();
    Square(Middle() + QPoint(0, -70));
    const RecordBytes last = Step();
    Crash();

    Start();
    dialogs->ExpectQuestion("&Obnovi");
    main->OfferRecovery();
    ASSERT_TRUE(dialogs->Done());
    EXPECT_NE(dialogs->log.back().find(path + ","), std::string::npos) << dialogs->log.back();
    EXPECT_EQ(Ref(), last);
    EXPECT_EQ(Caption(), "Ploskvar: novo.3dg*");
    EXPECT_EQ(main->st.history.UndoCount(), 1u);
    Undo();
    EXPECT_EQ(Ref(), saved);
    EXPECT_FALSE(main->isWindowModified()) << "back at the picture as saved";
    EXPECT_FALSE(main->st.history.CanUndo());
}

// Three windows that ended without saving, each last changed a second
// after the one before, in an order their journals' names do not follow:
// the next start asks about the newest first; "Zavrzi" goes on to the next.
TEST_F(RecoveryWindowTest, SeveralLeftPicturesAreOfferedNewestFirst)
{
    const auto nextSecond = [] {
        const std::time_t now = std::time(nullptr);
        while (std::time(nullptr) == now) QTest::qWait(20);
    };
    const std::vector<std::string> order = {"prva.3dg", "tretja.3dg", "druga.3dg"};  // oldest first
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            nextSecond();
            Start();
        }
        ASSERT_EQ(OpenPath(main->st, main->Drawing(), main->Host(), Picture(order[i].c_str())), "");
        Square(Middle() + QPoint(20 * static_cast<int>(i), 0));
        Crash();
    }
    Start();
    for (int i = 0; i < 3; ++i) dialogs->ExpectQuestion("&Zavrzi");
    main->OfferRecovery();
    ASSERT_TRUE(dialogs->Done());
    std::vector<std::string> asked;
    for (const std::string& entry : dialogs->log)
        if (entry.rfind("question:", 0) == 0)
            for (const std::string& name : order)
                if (entry.find("/" + name + ",") != std::string::npos) asked.push_back(name);
    EXPECT_EQ(asked, (std::vector<std::string>{"druga.3dg", "tretja.3dg", "prva.3dg"}));
    EXPECT_TRUE(Journals().empty() || Journals().size() == 1u) << "at most the new window's own";
}

TEST_F(RecoveryWindowTest, DiscardRemovesTheJournalAndNoWindowAsksAgain)
{
    Square(Middle());
    Crash();
    Start();
    dialogs->ExpectQuestion("&Zavrzi");
    main->OfferRecovery();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(dialogs->log.back().find("slika brez imena,") != std::string::npos, true) << dialogs->log.back();
    main->OfferRecovery();  // nothing left: no question
    Crash();
    Start();
    main->OfferRecovery();
    EXPECT_TRUE(dialogs->Done());
}

TEST_F(RecoveryWindowTest, UnansweredQuestionKeepsTheJournalForTheNextStart)
{
    Square(Middle());
    Crash();
    Start();
    dialogs->ExpectQuestion(std::nullopt);
    main->OfferRecovery();
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    Crash();
    Start();
    dialogs->ExpectQuestion("&Obnovi");
    main->OfferRecovery();
    EXPECT_EQ(main->st.Pic.PointCount, 5);
}

TEST_F(RecoveryWindowTest, UnreadableJournalIsReportedAndKeptAside)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
    const std::string path = Folder() + "/recovery-77-00000000.journal";
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(30000, 'x'));
    f.close();
    dialogs->ExpectError(recovery::UnreadableText(path + ".damaged"));
    main->OfferRecovery();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path + ".damaged")));
    EXPECT_EQ(QFile(QString::fromStdString(path + ".damaged")).size(), 30000);
}

// No state folder can be made (its place is a file): the window says once
// that its work is not kept for a crash, and works on.
TEST_F(RecoveryWindowTest, AWindowWhoseJournalCannotBeWrittenSaysSoOnce)
{
    Crash();
    const QByteArray place = state.path().toUtf8() + "/file";
    QFile f(QString::fromUtf8(place));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("XDG_STATE_HOME", place);
    auto d = std::make_unique<ScriptedWindowDialogs>();
    dialogs = d.get();
    dialogs->ExpectInformation(recovery::OffText("folder: Not a directory"));
    dialogs->ExpectModal("aboutprog", 1);
    main = std::make_unique<MainWindow>(std::move(d));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    for (int i = 0; i < 250 && !dialogs->Done(); ++i) QTest::qWait(20);
    EXPECT_TRUE(dialogs->Done());
    Activate();
    Square(Middle());
    Square(Middle() + QPoint(40, 40));
    QTest::qWait(100);
    EXPECT_TRUE(dialogs->Done());  // nothing more said
    EXPECT_EQ(dialogs->log.front(), "info:Obnovitev po nepricakovanem koncu ni mogoca: folder: Not a directory");
}

TEST_F(RecoveryWindowTest, ALiveWindowsJournalIsNotOfferedAndACleanCloseLeavesNone)
{
    Square(Middle());
    auto otherDialogs = std::make_unique<ScriptedWindowDialogs>();
    ScriptedDialogs* other = otherDialogs.get();
    other->ExpectModal("aboutprog", 1);
    auto second = std::make_unique<MainWindow>(std::move(otherDialogs));
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    QCoreApplication::processEvents();  // the title picture follows the first frame
    second->OfferRecovery();
    EXPECT_TRUE(other->Done()) << "the first window lives: nothing to offer";

    // The first closes after saving nothing ("Nadaljuj"): nothing is left.
    dialogs->ExpectModal("lost", 5);
    ASSERT_TRUE(main->close());
    main.reset();
    second->OfferRecovery();
    EXPECT_TRUE(other->Done());
    second->st.Modified = false;
    ASSERT_TRUE(second->close());
    second.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Journals().empty());
}

// The mark appears and goes at once, with each command: no timer and no
// watching of input events sets it.
TEST_F(RecoveryWindowTest, UnsavedMarkFollowsUndoRedoAndSaving)
{
    EXPECT_EQ(Caption(), "Ploskvar");
    Square(Middle());
    EXPECT_EQ(Caption(), "Ploskvar*");
    main->UndoAction->trigger();
    EXPECT_EQ(Caption(), "Ploskvar") << "back at the empty picture it started with";
    main->RedoAction->trigger();
    EXPECT_EQ(Caption(), "Ploskvar*");
    dialogs->ExpectSave(dir.filePath("znak.3dg").toStdString());
    main->SaveAction->trigger();
    EXPECT_EQ(Caption(), "Ploskvar: znak.3dg");
    main->UndoAction->trigger();
    EXPECT_EQ(Caption(), "Ploskvar: znak.3dg*");
    main->RedoAction->trigger();
    EXPECT_EQ(Caption(), "Ploskvar: znak.3dg") << "redone to the saved picture";
    Square(Middle() + QPoint(60, 0));
    EXPECT_EQ(Caption(), "Ploskvar: znak.3dg*");
}

}  // namespace
