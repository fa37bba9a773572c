/*
 * Checks that settings survive from one instance to the next through the file, and that bad
 * content never reaches the caller. Values are set, written out by Sync and read by a second
 * instance on the same path. A single bad value reads as nothing, while a file without the
 * expected heading and format is ignored as a whole and kept under another name at the next write.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes the parent folder first and replaces what the file held.
QString Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, so a missing copy fails a comparison with non-empty
// bytes.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Settings, DefaultFileFollowsTheConfigFolder)
{
    // The test program points XDG_CONFIG_HOME at a folder of its own.
    EXPECT_EQ(Settings::DefaultFile(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/ploskvar/ploskvar.conf");
}

TEST(Settings, WrittenValuesReadBackInANewInstance)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("sub/ploskvar.conf");
    {
        // The writer is gone at the end of this block, so what is read below can only come from
        // the file.
        Settings s(file);
        s.SetInt("a/int", 5);
        s.SetBool("a/yes", true);
        s.SetBool("a/no", false);
        s.SetPoint("a/pos", QPoint(-12, 340));
        s.SetPaths("a/paths", {"/x/one.3dg", "/y/two words.3dg"});
        // A list of one must come back as a list, just as the path with a space above must not be
        // split.
        s.SetPaths("a/single", {"/only.3dg"});
        // This has to be a folder that exists, since LastFolder returns nothing for one that is
        // gone.
        s.RememberFolder("Odpri sliko", dir.path().toStdString());
        s.Sync();
    }
    ASSERT_TRUE(QFileInfo(file).isFile()) << "the folder is made when missing";
    const Settings s(file);
    EXPECT_TRUE(s.Readable());
    EXPECT_EQ(s.Int("a/int", 0, 9), 5);
    EXPECT_EQ(s.Bool("a/yes"), true);
    EXPECT_EQ(s.Bool("a/no"), false);
    EXPECT_EQ(s.Point("a/pos"), QPoint(-12, 340));
    EXPECT_EQ(s.Paths("a/paths"), (std::vector<std::string>{"/x/one.3dg", "/y/two words.3dg"}));
    EXPECT_EQ(s.Paths("a/single"), std::vector<std::string>{"/only.3dg"});
    EXPECT_EQ(s.LastFolder("Odpri sliko"), dir.path().toStdString());
    EXPECT_EQ(s.LastFolder("Shrani sliko"), "") << "each dialog has its own folder";
}

TEST(Settings, ValuesOfTheWrongKindOrRangeReadAsNothing)
{
    QTemporaryDir dir;
    // The heading is valid, so the file as a whole is readable and each value is refused for its
    // own fault: 12 lies outside 0 to 9, and "1,2,3" has one number too many for a point.
    const QString file = Write(dir.filePath("ploskvar.conf"),
                               "[ploskvar]\nformat=1\n"
                               "[a]\nbig=12\nneg=-1\ntext=abc\nhalf=1.5\nbool=yes\npos=1,2,3\nfar=1,9999999\n"
                               "rel=relative/path.3dg\ngone=/no/such/folder\n"
                               "[mape]\nOdpri_sliko=/no/such/folder\n");
    const Settings s(file);
    ASSERT_TRUE(s.Readable());
    EXPECT_EQ(s.Int("a/big", 0, 9), std::nullopt);
    EXPECT_EQ(s.Int("a/neg", 0, 9), std::nullopt);
    EXPECT_EQ(s.Int("a/text", 0, 9), std::nullopt);
    EXPECT_EQ(s.Int("a/half", 0, 9), std::nullopt);
    EXPECT_EQ(s.Int("a/missing", 0, 9), std::nullopt);
    EXPECT_EQ(s.Bool("a/bool"), std::nullopt);
    EXPECT_EQ(s.Point("a/pos"), std::nullopt);
    EXPECT_EQ(s.Point("a/far"), std::nullopt);
    EXPECT_TRUE(s.Paths("a/rel").empty());
    EXPECT_EQ(s.LastFolder("Odpri sliko"), "") << "a folder that is gone is not offered";
}

TEST(Settings, DamagedOrForeignFilesAreIgnoredAndKeptAside)
{
    // The last three files hold a position that would be valid in a good file, so getting nothing
    // shows that the whole file was refused. The junk is given its length because it starts with a
    // zero byte.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"binary junk", QByteArray("\x00\xff\x13[[[=\x01\n\xfe", 10)},
        {"another program's settings", "[General]\nzoom=3\n[okno]\npolozaj=5,5\n"},
        {"a newer format of ours", "[ploskvar]\nformat=7\n[okno]\npolozaj=5,5\n"},
        {"a broken line", "[ploskvar\nformat=1\n[okno]\npolozaj=5,5\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = Write(dir.filePath("ploskvar.conf"), c.bytes);
        Settings s(file);
        EXPECT_FALSE(s.Readable()) << c.what;
        EXPECT_EQ(s.Point("okno/polozaj"), std::nullopt) << c.what;
        EXPECT_EQ(s.Int("General/zoom", 0, 9), std::nullopt) << c.what;
        // Writing keeps the old file whole beside the new one.
        s.SetInt("a/int", 4);
        s.Sync();
        // The copy must match byte for byte, including content that could not be understood.
        EXPECT_EQ(Read(file + ".damaged"), c.bytes) << c.what;
        const Settings again(file);
        EXPECT_TRUE(again.Readable()) << c.what;
        EXPECT_EQ(again.Int("a/int", 0, 9), 4) << c.what;
        // The new file starts afresh: nothing from the refused one is carried over.
        EXPECT_EQ(again.Point("okno/polozaj"), std::nullopt) << c.what;
    }
}

TEST(Settings, AMissingFileIsNothingRememberedAndIsNotCreatedByReading)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("none/ploskvar.conf");
    {
        // A missing file counts as readable. The instance ends with this block, so a file written
        // by its destructor would be noticed below.
        const Settings s(file);
        EXPECT_TRUE(s.Readable());
        EXPECT_EQ(s.Int("a/int", 0, 9), std::nullopt);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace
