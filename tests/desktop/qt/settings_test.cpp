// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/recent.h"

namespace {

namespace keys = setting_keys;

// Checks the settings store against real files: values set on a Settings reach the disk through
// WriteMerged and are read back by a fresh Settings or by QSettings. Each instance holds its own
// copy of the values and takes up another instance's changes in its next WriteMerged. Several
// tests first put a damaged, foreign, oversized or special file in place and expect the write to
// move it aside without using its values. BytesRead and Watchdog catch a load that reads too much
// or blocks. Files written lie in a temporary folder of the test's own.
QString Write(const QString& path, const QByteArray& bytes)
{
    // QFile creates a file but not the folders above it; mkpath also succeeds when they are there
    // already.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a QString.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty bytes as an empty file, so callers cannot
    // tell the two apart here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes this process has read through read(2) and its kin so far.
long long BytesRead()
{
    // Each line is a name with its colon and a number, so the loop reads pairs until it meets the
    // rchar line. Reading this file is itself counted, which is why callers compare differences
    // against a limit and not against an exact size.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return -1;
}

TEST(Settings, DefaultFileFollowsTheConfigFolder)
{
    // The test program points XDG_CONFIG_HOME at a folder of its own.
    EXPECT_EQ(Settings::DefaultFile(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/ploskvar/ploskvar.conf");
}

TEST(Settings, WrittenValuesReadBackInANewInstance)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so WriteMerged has to make it.
    const QString file = dir.filePath("sub/ploskvar.conf");
    {
        // The writer is gone before the reader below is made, so what is read back can only have
        // come from the disk.
        Settings s(file);
        s.SetInt(keys::Rate, 5);
        s.SetBool(keys::ShowPoints, true);
        s.SetBool(keys::CrossHair, false);
        s.SetPoint(keys::Position, QPoint(-12, 340));
        s.SetPaths(keys::Recent, {"/x/one.3dg", "/y/two words.3dg"});
        s.RememberFolder("Odpri sliko", dir.path().toStdString());
        s.WriteMerged();
    }
    ASSERT_TRUE(QFileInfo(file).isFile()) << "the folder is made when missing";
    const Settings s(file);
    EXPECT_TRUE(s.Readable());
    EXPECT_EQ(s.Int(keys::Rate, 0, 9), 5);
    EXPECT_EQ(s.Bool(keys::ShowPoints), true);
    // A stored false is an optional holding false, while std::nullopt means no usable value.
    // Comparing with false tells them apart; EXPECT_FALSE would only ask whether a value is
    // present.
    EXPECT_EQ(s.Bool(keys::CrossHair), false);
    EXPECT_EQ(s.Point(keys::Position), QPoint(-12, 340));
    EXPECT_EQ(s.Paths(keys::Recent), (std::vector<std::string>{"/x/one.3dg", "/y/two words.3dg"}));
    EXPECT_EQ(s.LastFolder("Odpri sliko"), dir.path().toStdString());
    EXPECT_EQ(s.LastFolder("Shrani sliko"), "") << "each dialog has its own folder";
}

TEST(Settings, ValuesOfTheWrongKindOrRangeReadAsNothing)
{
    QTemporaryDir dir;
    // Each value is wrong in its own way: beyond the key's range, negative, no number, a fraction,
    // a plus sign, a word that is no boolean, a list where one value belongs, a coordinate too
    // large, a relative path, a folder that does not exist. The format line is right, so the file
    // as a whole is accepted.
    const QString file = Write(dir.filePath("ploskvar.conf"),
                               "[ploskvar]\nformat=1\n"
                               "[rotacija]\nhitrost=6\nkorak=-1\n"
                               "[nastavitve]\nvelikost=abc\nprojekcije=0.5\n"
                               "[pogled]\nmerilo=+1\nprojekcije=yes\n"
                               "[orodja]\ntocke=\"true,false\"\n"
                               "[okno]\npolozaj=1,9999999\n"
                               "[slike]\nzadnje=relative/path.3dg\n"
                               "[mape]\nOdpri_sliko=/no/such/folder\n");
    Settings s(file);
    ASSERT_TRUE(s.Readable());
    // The caller's range 0 to 9 would admit 6, so the refusal comes from a limit that belongs to
    // the key itself. The range -5 to 9 in the next check admits -1 in the same way.
    EXPECT_EQ(s.Int(keys::Rate, 0, 9), std::nullopt) << "beyond the six rates";
    EXPECT_EQ(s.Int(keys::Step, -5, 9), std::nullopt);
    EXPECT_EQ(s.Int(keys::ZoomChoice, 0, 1), std::nullopt);
    EXPECT_EQ(s.Int(keys::ProjectionChoice, 0, 1), std::nullopt);
    // 1 lies within 0 to 2; it is the written form "+1" that is refused.
    EXPECT_EQ(s.Int(keys::ProjectionScale, 0, 2), std::nullopt);
    EXPECT_EQ(s.Bool(keys::ProjectionsShown), std::nullopt);
    EXPECT_EQ(s.Bool(keys::ShowPoints), std::nullopt);
    EXPECT_EQ(s.Point(keys::Position), std::nullopt);
    EXPECT_TRUE(s.Paths(keys::Recent).empty());
    EXPECT_EQ(s.LastFolder("Odpri sliko"), "") << "a folder that is gone is not offered";
    // Nor are they written back.
    s.WriteMerged();
    // The folder entry stays although LastFolder does not offer it: the path is well formed and
    // only the folder is absent. The whole text is compared, so group order and blank lines count
    // too.
    EXPECT_EQ(Read(file), "[mape]\nOdpri_sliko=/no/such/folder\n\n[ploskvar]\nformat=1\n");
}

TEST(Settings, DamagedOrForeignFilesAreIgnoredAndKeptAside)
{
    const struct {
        const char* what;
        // The first case begins with a zero byte and is built with its length, 10; taken as a
        // plain C string it would be empty.
        QByteArray bytes;
    } cases[] = {
        {"binary junk", QByteArray("\x00\xff\x13[[[=\x01\n\xfe", 10)},
        {"another program's settings", "[General]\nzoom=3\n[okno]\npolozaj=5,5\n"},
        {"a newer format of ours", "[ploskvar]\nformat=7\n[okno]\npolozaj=5,5\n"},
        {"a broken line", "[ploskvar\nformat=1\n[okno]\npolozaj=5,5\n"},
        {"a line without a value", "[ploskvar]\nformat=1\n[okno]\npolozaj\n"},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so that the file kept aside gets the plain ".damaged" name
        // and no number.
        QTemporaryDir dir;
        const QString file = Write(dir.filePath("ploskvar.conf"), c.bytes);
        Settings s(file);
        EXPECT_FALSE(s.Readable()) << c.what;
        // Some of these files hold a well formed position of 5,5. A file that is refused gives
        // none of its values, not even the good ones.
        EXPECT_EQ(s.Point(keys::Position), std::nullopt) << c.what;
        // Writing keeps the old file whole beside the new one.
        s.SetInt(keys::Step, 4);
        s.WriteMerged();
        EXPECT_EQ(Read(file + ".damaged"), c.bytes) << c.what;
        const Settings again(file);
        EXPECT_TRUE(again.Readable()) << c.what;
        EXPECT_EQ(again.Int(keys::Step, 0, 9), 4) << c.what;
        // The new file starts from nothing: values of the refused file must not slip in through
        // the merge.
        EXPECT_EQ(again.Point(keys::Position), std::nullopt) << c.what;
    }
}

TEST(Settings, EachDamagedFileIsKeptAsideUnderANewNumber)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ploskvar.conf");
    const QByteArray damaged[] = {"first junk\n", "second junk\n", "third junk\n"};
    for (const QByteArray& bytes : damaged) {
        // The same path is damaged again in each round, after the previous round's write has moved
        // its file away.
        Write(file, bytes);
        Settings s(file);
        // Nothing was set on this instance, yet the write still has to move the refused file
        // aside; otherwise the next round would overwrite its bytes.
        s.WriteMerged();
    }
    // The oldest file keeps the plain name and later ones count up from 1, so no kept file is
    // replaced.
    EXPECT_EQ(Read(file + ".damaged"), damaged[0]);
    EXPECT_EQ(Read(file + ".damaged.1"), damaged[1]);
    EXPECT_EQ(Read(file + ".damaged.2"), damaged[2]);
    EXPECT_TRUE(Settings(file).Readable());
}

TEST(Settings, AMissingFileIsNothingRememberedAndIsNotCreatedByReading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("none/ploskvar.conf");
    {
        const Settings s(file);
        // A missing file counts as readable, unlike an empty one, which is refused as damaged.
        // There is nothing to keep aside here.
        EXPECT_TRUE(s.Readable());
        EXPECT_EQ(s.Int(keys::Rate, 0, 9), std::nullopt);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(Settings, OnlyOurOwnKeysAreWrittenBack)
{
    QTemporaryDir dir;
    // Known and unknown keys are mixed, also within one group: "build" beside "format", "turbo"
    // beside "hitrost", and a folder key with encoded blanks beside a proper one.
    const QString file = Write(dir.filePath("ploskvar.conf"),
                               "[General]\nzoom=3\n"
                               "[ploskvar]\nformat=1\nbuild=7\n"
                               "[rotacija]\nhitrost=2\nturbo=true\n"
                               "[mape]\nOdpri_sliko=/tmp\nnot%20a%20title=/tmp\n"
                               "[tuje]\nkljuc=\"a, b\"\n");
    Settings s(file);
    // Unknown keys alone do not make a file foreign; the format line is there, so the known values
    // are used.
    EXPECT_TRUE(s.Readable());
    // Setting an unknown key raises no error, but the key must not reach the file either.
    s.SetInt("tuje/novo", 1);
    s.WriteMerged();
    // Read back by Qt's own reader of the format.
    const QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.status(), QSettings::NoError);
    // The full list of keys is compared, so a single foreign key left over would fail the test.
    EXPECT_EQ(written.allKeys(), (QStringList{"mape/Odpri_sliko", "ploskvar/format", "rotacija/hitrost"}));
    EXPECT_EQ(written.value("rotacija/hitrost").toString(), "2");
}

// Paths may hold anything but NUL; the file is Qt's INI format, so Qt reads
// what we write and we read what earlier versions wrote through Qt.
TEST(Settings, AwkwardPathsSurviveBothWaysThroughQtsReaderAndWriter)
{
    QString controls;
    // Gathers the 31 characters from 0x01 to 0x1f. NUL is left out because a path cannot hold it.
    for (char16_t c = 1; c < 0x20; ++c) controls += QChar(c);
    // The text "19af" follows the last control character directly, so a hex escape that does not
    // mark its end would swallow those digits. The last path is split into two literals for the
    // same reason in C++: "d" and "e" would otherwise join the 7f escape.
    const QStringList paths = {
        "/a, b; c = d.3dg",
        "/\"quoted\" \\back\\slash.3dg",
        " /leading blank",  // not absolute: dropped
        "/trailing blank ",
        "/@at/x.3dg",
        "/line\nbreak\ttab.3dg",
        "/ctl" + controls + "19af.3dg",
        QString::fromUtf8("/\xc4\x8d\xc5\xbe\xc5\xa1 \xe2\x82\xac \xf0\x9f\x98\x80.3dg"),
        "/\x7f"
        "del.3dg",
    };
    // Index 2 is the path with the leading blank. Nine paths are given and eight remain.
    QStringList kept = paths;
    kept.removeAt(2);
    std::vector<std::string> given;
    for (const QString& p : paths) given.push_back(p.toStdString());
    std::vector<std::string> want;
    for (const QString& p : kept) want.push_back(p.toStdString());
    want.resize(RecentPictures::Capacity);

    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.conf");
    {
        Settings s(ours);
        // The full list goes in, with the relative path; it is dropped without spoiling its
        // neighbours.
        s.SetPaths(keys::Recent, given);
        s.RememberFolder("Odpri sliko", kept[0].toStdString());
        s.WriteMerged();
    }
    const QSettings qt(ours, QSettings::IniFormat);
    ASSERT_EQ(qt.status(), QSettings::NoError);
    EXPECT_EQ(qt.value(keys::Recent).toStringList(), kept.mid(0, RecentPictures::Capacity));
    // The blank in the dialog title becomes an underscore in the key, while the path keeps its
    // blanks and punctuation.
    EXPECT_EQ(qt.value("mape/Odpri_sliko").toString(), kept[0]);
    EXPECT_EQ(Settings(ours).Paths(keys::Recent), want);

    const QString theirs = dir.filePath("theirs.conf");
    {
        // QSettings may hold its changes back until it is destroyed, so this scope has to end
        // before Settings loads the file.
        QSettings q(theirs, QSettings::IniFormat);
        q.setValue(keys::Recent, kept.mid(0, RecentPictures::Capacity));
        // Qt puts a string with a comma in quotes, since a bare comma separates list entries.
        // Point has to accept the quoted form as one value.
        q.setValue(keys::Position, "-12,340");
        q.setValue(keys::Rate, "3");
        // Without the format entry the file would count as another program's and be refused.
        q.setValue("ploskvar/format", 1);
        q.setValue("mape/Odpri_sliko", kept[0]);
    }
    const Settings s(theirs);
    EXPECT_TRUE(s.Readable());
    EXPECT_EQ(s.Paths(keys::Recent), want);
    EXPECT_EQ(s.Point(keys::Position), QPoint(-12, 340));
    EXPECT_EQ(s.Int(keys::Rate, 0, 5), 3);
    // A list of one entry has no comma and looks like a plain string in the file; Paths still has
    // to return it as a list.
    const Settings single(Write(dir.filePath("one.conf"), "[ploskvar]\nformat=1\n[slike]\nzadnje=/only.3dg\n"));
    EXPECT_EQ(single.Paths(keys::Recent), std::vector<std::string>{"/only.3dg"});
}

// A FIFO would block a plain open for ever: if the load hangs, the watchdog
// opens the other end so that the test ends, and says so.
class Watchdog {
public:
    explicit Watchdog(QString fifo) : fifo_(std::move(fifo))
    {
        // Started in the body and not in the initializer list, so the mutex, the condition and the
        // flag exist before the thread uses them.
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            // Returns true as soon as the test has finished, also when that happened before the
            // wait began, because the condition is checked first. Only 20 seconds without it lead
            // on to the open below.
            if (done_.wait_for(lock, std::chrono::seconds(20), [this] { return finished_; })) return;
            fired = true;
            // Opening the write end releases a reader blocked in open, and closing it gives that
            // reader the end of the file. O_NONBLOCK keeps this thread from blocking in turn: with
            // no reader the open fails at once.
            const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
    }
    ~Watchdog()
    {
        {
            // The flag changes under the mutex, so the thread cannot check it, miss the
            // notification and then sleep out its full time.
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        // Destroying a std::thread that was not joined ends the program; the join also keeps the
        // members alive until the thread has left them.
        thread_.join();
    }
    // Atomic because the test reads it without the mutex while the thread may be setting it.
    std::atomic<bool> fired = false;

private:
    QString fifo_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

TEST(Settings, SpecialFilesAreNotReadAndAreKeptAside)
{
    const struct {
        const char* what;
        // Makes the special file at the given path and says whether that worked. The lambdas
        // capture nothing, so they convert to this plain function pointer.
        bool (*make)(const QString&);
    } cases[] = {
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"a device",
         [](const QString& p) {
             // The zero device: endless bytes. A link to it where a node may
             // not be made.
             const QByteArray name = QFile::encodeName(p);
             return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
                    ::symlink("/dev/zero", name.constData()) == 0;
         }},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath("ploskvar.conf");
        ASSERT_TRUE(c.make(file)) << c.what;
        const long long before = BytesRead();
        {
            // Declared before the settings and so destroyed after them: it guards the load as well
            // as the write.
            const Watchdog watchdog(file);
            Settings s(file);
            EXPECT_FALSE(s.Readable()) << c.what;
            EXPECT_EQ(s.Int(keys::Rate, 0, 5), std::nullopt) << c.what;
            s.SetInt(keys::Rate, 2);
            s.WriteMerged();
            EXPECT_FALSE(watchdog.fired) << c.what << " blocked the start";
        }
        // An endless device read up to the limit would fail here, so the load has to recognise the
        // kind of file before reading its content.
        EXPECT_LT(BytesRead() - before, Settings::MaxFileSize) << c.what;
        // exists() follows links and is false for one whose target is gone, so a link kept aside
        // is asked for separately.
        EXPECT_TRUE(QFileInfo::exists(file + ".damaged") || QFileInfo(file + ".damaged").isSymLink()) << c.what;
        EXPECT_EQ(Settings(file).Int(keys::Rate, 0, 5), 2) << c.what;
    }
}

TEST(Settings, AFileOverTheLimitIsNotReadAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ploskvar.conf");
    const QByteArray head = "[ploskvar]\nformat=1\n[rotacija]\nhitrost=3\n";
    const struct {
        const char* what;
        long long size;
        bool readable;
    } cases[] = {
        {"exactly at the limit", Settings::MaxFileSize, true},
        {"one byte over", Settings::MaxFileSize + 1, false},
        {"68 MB", 68'000'000, false},
    };
    for (const auto& c : cases) {
        // Comment lines to the size; sparse for the large one.
        Write(file, head);
        {
            // The scope closes the file, so that all its bytes are on the disk before the settings
            // load it.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::Append));
            // One long comment line fills the file to the exact size. The head has 41 bytes; size
            // - 42 semicolons and a line break bring the sum to the size wanted.
            if (c.size < 4 * Settings::MaxFileSize) f.write(QByteArray(c.size - head.size() - 1, ';') + '\n');
            // Changes nothing for the two filled files. The large one grows from its head to
            // 68,000,000 bytes without the data being written.
            ASSERT_TRUE(f.resize(c.size));
        }
        const long long before = BytesRead();
        Settings s(file);
        // The limit and a byte, and what reading /proc/self/io costs.
        EXPECT_LE(BytesRead() - before, Settings::MaxFileSize + 4096) << c.what;
        // The limit is inclusive: a file of exactly MaxFileSize bytes is still read, and one more
        // byte refuses it.
        EXPECT_EQ(s.Readable(), c.readable) << c.what;
        EXPECT_EQ(s.Int(keys::Rate, 0, 5), c.readable ? std::optional<int>(3) : std::nullopt) << c.what;
        QFile::remove(file);
    }
}

// The same through a link, and a socket: the file's name leads to a FIFO, a
// device, a socket or a file over the limit; none is read (nor blocks the
// start), and the next write keeps it aside and writes a file of its own.
TEST(Settings, LinksToSpecialOrLargeFilesAndSocketsAreNotReadAndAreKeptAside)
{
    enum class What { LinkToFifo, LinkToDevice, Socket, LinkToLargeFile };
    for (const What what : {What::LinkToFifo, What::LinkToDevice, What::Socket, What::LinkToLargeFile}) {
        SCOPED_TRACE(static_cast<int>(what));
        QTemporaryDir dir;
        const QString file = dir.filePath("ploskvar.conf"), other = dir.filePath("elsewhere");
        const QByteArray name = QFile::encodeName(file);
        int listening = -1;
        switch (what) {
            case What::LinkToFifo: ASSERT_EQ(::mkfifo(QFile::encodeName(other).constData(), 0600), 0); break;
            case What::LinkToDevice:
                // The zero device, a node of the test's own; without root the link is to it.
                if (::mknod(QFile::encodeName(other).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
                    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(other).constData()), 0);
                }
                break;
            case What::LinkToLargeFile: {
                // The head is valid and holds a rate of 3, so getting no rate below shows that the
                // size alone keeps the file from being used.
                Write(other, "[ploskvar]\nformat=1\n[rotacija]\nhitrost=3\n");
                QFile f(other);
                ASSERT_TRUE(f.resize(Settings::MaxFileSize + 1));
                break;
            }
            case What::Socket: {
                listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un at{};
                at.sun_family = AF_UNIX;
                // The address holds the path in an array of fixed length. Strictly less leaves
                // room for the closing zero, which the zeroed structure supplies.
                ASSERT_LT(name.size(), static_cast<qsizetype>(sizeof at.sun_path));
                std::memcpy(at.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
                // bind makes the socket at the settings path itself, which is why this case gets
                // no link below.
                ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
                ASSERT_EQ(::listen(listening, 1), 0);
                break;
            }
        }
        if (what != What::Socket) {
            ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), name.constData()), 0);
        }
        const long long before = BytesRead();
        {
            // The FIFO is at the link's target. In the other cases the name is empty, so after a
            // timeout the open fails and only the flag is set.
            const Watchdog watchdog(what == What::LinkToFifo ? other : QString());
            Settings s(file);
            EXPECT_FALSE(s.Readable());
            EXPECT_EQ(s.Int(keys::Rate, 0, 5), std::nullopt);
            s.SetInt(keys::Rate, 2);
            s.WriteMerged();
            EXPECT_FALSE(watchdog.fired) << "blocked the start";
        }
        EXPECT_LT(BytesRead() - before, Settings::MaxFileSize);
        EXPECT_TRUE(QFileInfo(file + ".damaged").isSymLink() || QFileInfo::exists(file + ".damaged"));
        // The write has to replace the link, not go through it: the settings end up in a regular
        // file under their own name.
        EXPECT_TRUE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        EXPECT_EQ(Settings(file).Int(keys::Rate, 0, 5), 2);
        if (listening >= 0) ::close(listening);
    }
}

TEST(Settings, TwoWindowsKeepEachOthersChanges)
{
    QTemporaryDir dir;
    const QString file = Write(dir.filePath("ploskvar.conf"), "[ploskvar]\nformat=1\n[rotacija]\nhitrost=1\nkorak=1\n");
    Settings a(file), b(file);
    // Each window puts all it shows into the settings at the start; that is
    // not a change of its own.
    for (Settings* s : {&a, &b}) {
        s->SetInt(keys::Rate, 1);
        s->SetInt(keys::Step, 1);
        s->SetBool(keys::ShowPoints, false);
        // Makes the present values the baseline; only values that differ from it later count as
        // this window's changes.
        s->MarkUnchanged();
    }
    a.SetInt(keys::Rate, 4);
    a.WriteMerged();
    b.SetBool(keys::ShowPoints, true);
    b.RememberFolder("Odpri sliko", dir.path().toStdString());
    // b still shows a rate of 1, but that is its baseline, so the 4 that a wrote stays in the
    // file.
    b.WriteMerged();
    // At the end each writes all it shows again.
    a.SetInt(keys::Rate, 4);
    a.SetBool(keys::ShowPoints, false);
    a.WriteMerged();
    // Giving 1 again is no change either, even though the file holds 4 by now.
    b.SetInt(keys::Rate, 1);
    b.SetBool(keys::ShowPoints, true);
    b.WriteMerged();
    {
        const Settings file1(file);
        EXPECT_EQ(file1.Int(keys::Rate, 0, 5), 4) << "changed in the first window only";
        EXPECT_EQ(file1.Bool(keys::ShowPoints), true) << "changed in the second window only";
        EXPECT_EQ(file1.LastFolder("Odpri sliko"), dir.path().toStdString());
        EXPECT_EQ(file1.Int(keys::Step, 0, 4), 1);
    }
    // Changed in both: the later write wins.
    a.SetInt(keys::Step, 2);
    a.WriteMerged();
    b.SetInt(keys::Step, 3);
    b.WriteMerged();
    EXPECT_EQ(Settings(file).Int(keys::Step, 0, 4), 3);
}

// Turns "a" into "/p/a.3dg". No such files exist, and Paths returns them all the same: it asks for
// absolute paths, not for existing ones.
std::vector<std::string> Pictures(std::initializer_list<const char*> names)
{
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string("/p/") + n + ".3dg");
    return out;
}

TEST(Settings, TwoWindowsMergeTheirRecentPicturesNewestFirst)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ploskvar.conf");
    {
        Settings first(file);
        first.SetPaths(keys::Recent, Pictures({"x", "y"}));
        first.WriteMerged();
    }
    Settings a(file), b(file);
    // Each window keeps its own list, gives it whole after every change and
    // takes the merged one after the write.
    RecentPictures ra(a.Paths(keys::Recent)), rb(b.Paths(keys::Recent));
    auto sync = [](Settings& s, RecentPictures& r) {
        s.SetPaths(keys::Recent, r.Paths());
        s.WriteMerged();
        // Taking the merged list back is needed: a later SetPaths without the other window's
        // pictures would look like their removal.
        r = RecentPictures(s.Paths(keys::Recent));
    };
    auto use = [&](Settings& s, RecentPictures& r, const char* name) {
        r.Use(Pictures({name})[0]);
        sync(s, r);
    };
    use(a, ra, "a");
    use(b, rb, "b");
    // a wrote a, x, y. b knew only x, y and gave b, x, y; the merge puts its new picture first and
    // keeps a.
    EXPECT_EQ(Settings(file).Paths(keys::Recent), Pictures({"b", "a", "x", "y"}));
    EXPECT_EQ(rb.Paths(), Pictures({"b", "a", "x", "y"})) << "the window's list is the merged one";
    // a's list has no b, but it had none at its last write either, so b counts as unknown to this
    // window and not as removed. The result is y, b, a, x.
    use(a, ra, "y");
    EXPECT_EQ(Settings(file).Paths(keys::Recent), Pictures({"y", "b", "a", "x"}));
    // A picture removed in one window (gone from the disk) leaves the list.
    rb.Remove(Pictures({"x"})[0]);
    // x was in b's list after its last write and is missing now, so the merge takes it as removed
    // and drops it from the file.
    sync(b, rb);
    EXPECT_EQ(Settings(file).Paths(keys::Recent), Pictures({"y", "b", "a"}));
    // Closing writes the unchanged list again: nothing is lost.
    sync(a, ra);
    sync(b, rb);
    EXPECT_EQ(Settings(file).Paths(keys::Recent), Pictures({"y", "b", "a"}));
    // Many pictures in both: the newest of all, each once, within the limit.
    for (const char* n : {"1", "2", "3", "4", "5"}) use(a, ra, n);
    // After the first loop the file holds 5, 4, 3, 2, 1, y, b, a. Using 6 and 7 pushes out a and
    // b, 3 moves to the front without a second entry, and 8 pushes out y.
    for (const char* n : {"6", "7", "3", "8"}) use(b, rb, n);
    EXPECT_EQ(Settings(file).Paths(keys::Recent), Pictures({"8", "3", "7", "6", "5", "4", "2", "1"}));
    EXPECT_EQ(a.Paths(keys::Recent), Pictures({"5", "4", "3", "2", "1", "y", "b", "a"}))
        << "the list read before the other window's last write";
}

// Many windows writing at once: the lock orders their read-merge-write
// steps, so no one's change is lost.
TEST(Settings, WritesAtTheSameTimeLoseNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ploskvar.conf");
    constexpr int windows = 4, rounds = 6;  // within the folders kept
    std::vector<std::thread> threads;
    for (int w = 0; w < windows; ++w)
        threads.emplace_back([&, w] {
            // An instance for each thread, as each window has its own; they meet only in the file.
            Settings s(file);
            for (int r = 0; r < rounds; ++r) {
                // Each title is used once, 4 windows by 6 rounds making 24, so a lost write shows
                // as a missing title and is not hidden by a later one.
                s.RememberFolder("okno " + std::to_string(w) + " " + std::to_string(r), dir.path().toStdString());
                s.WriteMerged();
            }
        });
    // The threads use the file name and the folder by reference and must end before the result is
    // read.
    for (std::thread& t : threads) t.join();
    const Settings s(file);
    for (int w = 0; w < windows; ++w)
        for (int r = 0; r < rounds; ++r)
            EXPECT_EQ(s.LastFolder("okno " + std::to_string(w) + " " + std::to_string(r)), dir.path().toStdString())
                << w << " " << r;
}

}  // namespace
