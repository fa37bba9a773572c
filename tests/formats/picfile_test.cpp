// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/picfile.h"
#include "io_fixture.h"

namespace {

// These tests save and load pictures through real files in a temporary folder and compare raw
// bytes, sizes, permissions and directory listings. A picture travels from TSlika through
// WritePicture into a fixed-size record and back through ReadPicture, and both calls return a text
// that names the failure. The cases cover the record layout, what happens to a file already at the
// path, and which operating system errors become which text. The failure cases also check that
// neither the picture in memory nor the files on disk change.
class PicFile : public TempFolder {};

TEST_F(PicFile, EveryByteOfTheRecordTravelsBothWays)
{
    // Reserved areas, screen positions and the slots above the counts are
    // all part of the file.
    Bytes original = Pattern(RecordSize, 3);
    // The pattern would give arbitrary counts, so both are overwritten with small valid ones, low
    // byte first: 2, 0 reads as two points.
    original[RecordOffset::PointCount] = 2;
    original[RecordOffset::PointCount + 1] = 0;
    original[RecordOffset::LineCount] = 1;
    original[RecordOffset::LineCount + 1] = 0;
    // The one counted line must join points of the table to be opened.
    for (int at = RecordOffset::Lines; at < RecordOffset::Lines + 4; at += 2) {
        // Both ends of the line become point 1, which lies within the two counted points.
        original[at] = 1;
        original[at + 1] = 0;
    }
    WriteAll(Path("in.3dg"), original);

    TSlika pic;
    ASSERT_EQ(ReadPicture(Path("in.3dg"), pic), "");
    EXPECT_EQ(pic.PointCount, 2);
    // X starts at byte 17 with two bytes a slot, so slot 800 sits at 17 + 1600. It is far above
    // the count of 2, which shows that unused slots are loaded too.
    EXPECT_EQ(pic.X[800], static_cast<int16_t>(original[17 + 1600] | (original[17 + 1601] << 8)));
    ASSERT_EQ(WritePicture(Path("out.3dg"), pic), "");
    EXPECT_EQ(ReadAll(Path("out.3dg")), original);
}

TEST_F(PicFile, TwoPointPictureFile)
{
    const TSlika pic = TwoPointPicture();
    ASSERT_EQ(WritePicture(Path("two.3dg"), pic), "");
    const Bytes b = ReadAll(Path("two.3dg"));
    ASSERT_EQ(b.size(), 14448u);
    // The end iterator is exclusive: bytes 8027 to 8030 hold the two counts, two points and one
    // line, low byte first.
    EXPECT_EQ(Bytes(b.begin() + 8027, b.begin() + 8031), (Bytes{2, 0, 1, 0}));
    EXPECT_EQ(Bytes(b.begin() + 8033, b.begin() + 8037), (Bytes{1, 0, 2, 0}));
    TSlika back;
    ASSERT_EQ(ReadPicture(Path("two.3dg"), back), "");
    EXPECT_EQ(back, pic);
}

TEST_F(PicFile, LongerOldFileKeepsItsTailAndLength)
{
    // The record takes the first 14448 of these 20000 bytes, which leaves a tail of 5552 that
    // saving must carry over.
    const Bytes old = Pattern(20000, 11);
    WriteAll(Path("a.3dg"), old);
    const TSlika pic = TwoPointPicture();
    ASSERT_EQ(WritePicture(Path("a.3dg"), pic), "");

    const Bytes now = ReadAll(Path("a.3dg"));
    ASSERT_EQ(now.size(), 20000u);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + RecordSize), AsBytes(EncodeRecord(pic)));
    EXPECT_EQ(Bytes(now.begin() + RecordSize, now.end()), Bytes(old.begin() + RecordSize, old.end()));
    TSlika back;
    EXPECT_EQ(ReadPicture(Path("a.3dg"), back), "");
    EXPECT_EQ(back, pic);
    // A leftover temporary file would show up here as a second name.
    EXPECT_EQ(Listing(), std::vector<std::string>{"a.3dg"});
}

TEST_F(PicFile, TailLongerThanOneCopyChunkIsKept)
{
    // The tail must stay longer than the writer's copy buffer, or this test no longer covers a
    // copy in several pieces.
    const Bytes old = Pattern(RecordSize + 200000, 5);
    WriteAll(Path("big.3dg"), old);
    ASSERT_EQ(WritePicture(Path("big.3dg"), TSlika{}), "");
    const Bytes now = ReadAll(Path("big.3dg"));
    ASSERT_EQ(now.size(), old.size());
    // This form of std::equal takes no end for the second range, so the size check before it must
    // stop the test on a mismatch.
    EXPECT_TRUE(std::equal(now.begin() + RecordSize, now.end(), old.begin() + RecordSize));
}

TEST_F(PicFile, ShorterOldFileBecomesOneRecord)
{
    WriteAll(Path("s.3dg"), Pattern(100, 1));
    ASSERT_EQ(WritePicture(Path("s.3dg"), TSlika{}), "");
    // A default picture encodes to zeros alone, so any of the 100 old bytes left behind would
    // show.
    EXPECT_EQ(ReadAll(Path("s.3dg")), Bytes(RecordSize, 0));
}

TEST_F(PicFile, PermissionsOfTheOldFileAreKept)
{
    for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0600}}) {
        WriteAll(Path("p.3dg"), Pattern(RecordSize, 0));
        ASSERT_EQ(::chmod(Path("p.3dg").c_str(), mode), 0);
        ASSERT_EQ(WritePicture(Path("p.3dg"), TwoPointPicture()), "");
        struct stat info {};
        ASSERT_EQ(::stat(Path("p.3dg").c_str(), &info), 0);
        // The mask drops the file type bits from st_mode but keeps the set-id and sticky bits in
        // the comparison.
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

TEST_F(PicFile, NewFileGetsTheUsualPermissions)
{
    // The process mask can only be read by setting it, so it is swapped for 022 and put back at
    // once. With a mask of 022 the new file should get 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(WritePicture(Path("n.3dg"), TSlika{}), "");
    struct stat info {};
    ASSERT_EQ(::stat(Path("n.3dg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // not a private temporary file's 0600
}

TEST_F(PicFile, SavingThroughALinkWritesItsTarget)
{
    WriteAll(Path("target.3dg"), Pattern(20000, 9));
    ASSERT_EQ(::symlink(Path("target.3dg").c_str(), Path("link.3dg").c_str()), 0);
    ASSERT_EQ(WritePicture(Path("link.3dg"), TwoPointPicture()), "");
    // Replacing the path by a rename would turn the link into a regular file; the link has to
    // survive while its target gets the record.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("link.3dg"))).isSymLink());
    EXPECT_EQ(ReadAll(Path("target.3dg")).size(), 20000u);
    TSlika back;
    ASSERT_EQ(ReadPicture(Path("target.3dg"), back), "");
    EXPECT_EQ(back, TwoPointPicture());
}

TEST_F(PicFile, ReadFailuresAreMappedAndLeaveThePictureAlone)
{
    enum Make { MakeNothing, MakeFile, MakeFolder };
    struct Case {
        std::string name;
        Make make;
        Bytes content;
        const char* text;
    };
    // The one-byte-short file checks the boundary of the length test. The 304-character name
    // exceeds the usual 255-byte limit for a file name, and the last case uses a regular file as
    // if it were a folder.
    const Case cases[] = {
        {"missing.3dg", MakeNothing, {}, "File not found"},
        {"folder.3dg", MakeFolder, {}, "File access denied"},
        {"short.3dg", MakeFile, Pattern(100, 2), "Read beyond end of file"},
        {"oneless.3dg", MakeFile, Pattern(RecordSize - 1, 2), "Read beyond end of file"},
        {"empty.3dg", MakeFile, {}, "Read beyond end of file"},
        {std::string(300, 'n') + ".3dg", MakeNothing, {}, "Invalid filename"},
        {"file.3dg/inner.3dg", MakeNothing, {}, "Invalid filename"},
    };
    WriteAll(Path("file.3dg"), Pattern(RecordSize, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        if (c.make == MakeFolder) {
            ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir(QString::fromStdString(c.name)));
        }
        if (c.make == MakeFile) WriteAll(Path(c.name), c.content);
        // The picture starts with known content, so a failed read that clears or half fills it is
        // noticed.
        TSlika pic = TwoPointPicture();
        EXPECT_EQ(ReadPicture(Path(c.name), pic), c.text);
        EXPECT_EQ(pic, TwoPointPicture());
    }
}

TEST_F(PicFile, WriteFailuresAreMappedAndTouchNothing)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("folder.3dg"));
    WriteAll(Path("file.3dg"), Pattern(RecordSize, 4));
    // Taken after the folder and file are set up, so any stray file from a failed save makes a
    // later listing differ.
    const std::vector<std::string> before = Listing();
    const struct {
        std::string name;
        const char* text;
    } cases[] = {
        {"folder.3dg", "File access denied"},
        {"nowhere/a.3dg", "File not found"},
        {"file.3dg/a.3dg", "Invalid filename"},
        {std::string(300, 'n') + ".3dg", "Invalid filename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(WritePicture(Path(c.name), TwoPointPicture()), c.text);
        EXPECT_EQ(Listing(), before);
        EXPECT_EQ(ReadAll(Path("file.3dg")), Pattern(RecordSize, 4));
    }
}

// A folder the user may not write: a file there that the user may write is
// saved in place; a new name or a read-only file is refused and untouched.
TEST_F(PicFile, ReadOnlyFolderSavesWritableFilesInPlaceOnly)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; CI runs this unprivileged";
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("ro"));
    WriteAll(Path("ro/a.3dg"), Pattern(20000, 8));
    WriteAll(Path("ro/locked.3dg"), Pattern(20000, 9));
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(Path("ro/locked.3dg")), QFileDevice::ReadOwner));
    struct stat before {};
    ASSERT_EQ(::stat(Path("ro/a.3dg").c_str(), &before), 0);
    // Without write permission on the folder no entry can be created, renamed or removed, while
    // read and search permission still let existing files be opened. The files therefore have to
    // be made before this step.
    ASSERT_TRUE(
        QFile::setPermissions(QString::fromStdString(Path("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(WritePicture(Path("ro/a.3dg"), TwoPointPicture()), "");
    EXPECT_EQ(WritePicture(Path("ro/new.3dg"), TwoPointPicture()), "File access denied");
    EXPECT_EQ(WritePicture(Path("ro/locked.3dg"), TwoPointPicture()), "File access denied");
    Bytes expected = Pattern(20000, 8);
    const RecordBytes r = EncodeRecord(TwoPointPicture());
    std::copy(r.begin(), r.end(), expected.begin());
    EXPECT_EQ(ReadAll(Path("ro/a.3dg")), expected);
    EXPECT_EQ(ReadAll(Path("ro/locked.3dg")), Pattern(20000, 9));
    struct stat after {};
    ASSERT_EQ(::stat(Path("ro/a.3dg").c_str(), &after), 0);
    // The same inode number shows that the old file was written into, not replaced by a new one
    // under its name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Listing("ro"), (std::vector<std::string>{"a.3dg", "locked.3dg"}));
    // Write permission comes back so that the entries in the folder can be deleted again.
    QFile::setPermissions(QString::fromStdString(Path("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
