// SPDX-License-Identifier: GPL-3.0-or-later
// A save keeps what the file is: owner, group, mode, hard links, extended
// attributes and ACLs (read back with getfattr/getfacl), a sparse tail, a
// symlink; and refuses anything that is not a regular file, touching nothing.
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "commands/file_commands.h"
#include "formats/picfile.h"
#include "io_fixture.h"
#include "stand_ins.h"
#include "storage/fileops.h"

using fileops::Method;
using fileops::Tail;

namespace {

// Standard output of a shell command, or "!failed" when it did not succeed.
std::string Output(const std::string& command)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return "!failed";
    std::string out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    return ::pclose(pipe) == 0 ? out : "!failed";
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

class SaveIdentity : public TempFolder {
protected:
    // The old file: a record-sized head of junk and a tail of its own.
    void MakeOld(const std::string& name, std::size_t size = 20000, uint8_t seed = 3)
    {
        WriteAll(Path(name), Pattern(size, seed));
    }

    // What the file must hold after saving TwoPointPicture over MakeOld's file.
    static Bytes Saved(std::size_t size = 20000, uint8_t seed = 3)
    {
        Bytes b = Pattern(size, seed);
        const RecordBytes r = EncodeRecord(TwoPointPicture());
        std::copy(r.begin(), r.end(), b.begin());
        return b;
    }

    int SaveTwoPoints(const std::string& name, Method* how = nullptr)
    {
        const RecordBytes r = EncodeRecord(TwoPointPicture());
        return fileops::Save(Path(name), r, Tail::Keep, how);
    }
};

TEST_F(SaveIdentity, OwnerGroupAndModeStay)
{
    const bool root = ::geteuid() == 0;
    const struct {
        mode_t mode;
        bool otherOwner;  // owned by nobody:nogroup, which only root can keep
    } cases[] = {
        {0644, false}, {0600, false}, {0604, false}, {0755, false}, {0640, true}, {0666, true}, {02775, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.otherOwner ? " nobody" : ""));
        if (c.otherOwner && !root) continue;
        MakeOld("a.3dg");
        if (c.otherOwner) {
            ASSERT_EQ(::chown(Path("a.3dg").c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(Path("a.3dg").c_str(), c.mode), 0);
        const struct stat before = StatOf(Path("a.3dg"));
        ASSERT_EQ(SaveTwoPoints("a.3dg"), 0);
        const struct stat after = StatOf(Path("a.3dg"));
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, 1u);
        EXPECT_EQ(ReadAll(Path("a.3dg")), Saved());
        EXPECT_EQ(Listing(), std::vector<std::string>{"a.3dg"});
        ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("a.3dg"))));
    }
}

TEST_F(SaveIdentity, HardLinksAllSeeTheNewContentAndNoCopyStays)
{
    MakeOld("a.3dg");
    ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
    const struct stat before = StatOf(Path("a.3dg"));
    Method how = Method::Replaced;
    ASSERT_EQ(SaveTwoPoints("a.3dg", &how), 0);
    EXPECT_EQ(how, Method::InPlaceJournalled);
    const struct stat after = StatOf(Path("a.3dg"));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadAll(Path("a.3dg")), Saved());
    EXPECT_EQ(ReadAll(Path("b.3dg")), Saved());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.3dg", "b.3dg"}));
}

TEST_F(SaveIdentity, ExtendedAttributesAndAclsStay)
{
    MakeOld("a.3dg");
    const std::string file = Quoted(Path("a.3dg"));
    if (Output("setfattr -n user.ploskvar.note -v kept " + file) == "!failed")
        GTEST_SKIP() << "this file system takes no user attributes";
    ASSERT_NE(Output("setfacl -m u:65534:rw-,g:65534:r-- " + file), "!failed");
    const std::string attrs = Output("getfattr -d -m - --absolute-names " + file);
    const std::string acl = Output("getfacl -cn " + file);
    ASSERT_NE(acl.find("user:65534:rw-"), std::string::npos) << acl;
    ASSERT_NE(attrs.find("user.ploskvar.note=\"kept\""), std::string::npos) << attrs;
    ASSERT_EQ(SaveTwoPoints("a.3dg"), 0);
    EXPECT_EQ(Output("getfattr -d -m - --absolute-names " + file), attrs);
    EXPECT_EQ(Output("getfacl -cn " + file), acl);
    EXPECT_EQ(ReadAll(Path("a.3dg")), Saved());
    EXPECT_EQ(Listing(), std::vector<std::string>{"a.3dg"});
}

TEST_F(SaveIdentity, AFolderDefaultAclGivesNoAclToAFileThatHadNone)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("d"));
    MakeOld("d/a.3dg");
    const std::string folder = Quoted(Path("d"));
    const std::string file = Quoted(Path("d/a.3dg"));
    if (Output("setfacl -d -m u:65534:rwx " + folder) == "!failed") GTEST_SKIP() << "no ACLs here";
    const std::string acl = Output("getfacl -cn " + file);
    ASSERT_EQ(acl.find("65534"), std::string::npos) << acl;
    ASSERT_EQ(SaveTwoPoints("d/a.3dg"), 0);
    EXPECT_EQ(Output("getfacl -cn " + file), acl);
    // A new file takes the folder's default as any new file does.
    ASSERT_EQ(SaveTwoPoints("d/new.3dg"), 0);
    EXPECT_NE(Output("getfacl -cn " + Quoted(Path("d/new.3dg"))).find("user:65534:rwx"), std::string::npos);
}

// 2 GiB of hole after the record with 4 KiB of data in the middle: the
// save copies only the data, so the file stays sparse and the save quick.
TEST_F(SaveIdentity, SparseTailStaysSparse)
{
    constexpr off_t Size = 2LL << 30;
    constexpr off_t Island = 1LL << 30;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked: in place" : "replaced");
        MakeOld("a.3dg", 14448);
        const Bytes island = Pattern(4096, 11);
        {
            const int fd = ::open(Path("a.3dg").c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, Size), 0);
            ASSERT_EQ(::pwrite(fd, island.data(), island.size(), Island), static_cast<ssize_t>(island.size()));
            ::close(fd);
        }
        if (linked) {
            ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
        }
        ASSERT_EQ(SaveTwoPoints("a.3dg"), 0);
        const struct stat after = StatOf(Path("a.3dg"));
        EXPECT_EQ(after.st_size, Size);
        EXPECT_LT(after.st_blocks * 512LL, 1LL << 20) << "the tail was written out";
        const int fd = ::open(Path("a.3dg").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        Bytes head(RecordSize), back(island.size()), zeros(4096), end(4096);
        EXPECT_EQ(::pread(fd, head.data(), head.size(), 0), RecordSize);
        EXPECT_EQ(::pread(fd, back.data(), back.size(), Island), static_cast<ssize_t>(back.size()));
        EXPECT_EQ(::pread(fd, end.data(), end.size(), Size - 4096), 4096);
        ::close(fd);
        EXPECT_EQ(head, AsBytes(EncodeRecord(TwoPointPicture())));
        EXPECT_EQ(back, island);
        EXPECT_EQ(end, zeros);
        EXPECT_EQ(Listing().size(), linked ? 2u : 1u);
        QFile::remove(QString::fromStdString(Path("a.3dg")));
        QFile::remove(QString::fromStdString(Path("b.3dg")));
    }
}

TEST_F(SaveIdentity, SymlinkStaysALinkToTheSavedFile)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("real"));
    MakeOld("real/a.3dg");
    ASSERT_EQ(::symlink("real/a.3dg", Path("link.3dg").c_str()), 0);
    ASSERT_EQ(SaveTwoPoints("link.3dg"), 0);
    struct stat link {};
    ASSERT_EQ(::lstat(Path("link.3dg").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadAll(Path("real/a.3dg")), Saved());
    EXPECT_EQ(Listing("real"), std::vector<std::string>{"a.3dg"});
    EXPECT_EQ(Listing(), (std::vector<std::string>{"link.3dg", "real"}));
}

// A killed save's hidden file carries our mark for that file: the next
// save removes it; a hidden file of the same shape without the mark, or
// marked for another file, is not ours and stays.
TEST_F(SaveIdentity, StaleTemporaryFileOfOursGoesAtTheNextSave)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "over a file" : "new file");
        if (exists) MakeOld("a.3dg");
        const std::string ours = fileops::TemporaryName("a.3dg");
        std::string forged = ours;
        forged[forged.size() - std::string(".ploskvar-save").size() - 1] ^= 1;  // a mark digit
        const std::string other = fileops::TemporaryName("b.3dg");
        for (const std::string& n : {ours, forged, other}) WriteAll(Path(n), Pattern(14448, 1));
        ASSERT_EQ(SaveTwoPoints("a.3dg"), 0);
        std::vector<std::string> want{"a.3dg", forged, other};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Listing(), want);
        EXPECT_EQ(ReadAll(Path(forged)), Pattern(14448, 1));
        EXPECT_EQ(ReadAll(Path("a.3dg")), exists ? Saved() : AsBytes(EncodeRecord(TwoPointPicture())));
        for (const std::string& n : {std::string("a.3dg"), forged, other})
            QFile::remove(QString::fromStdString(Path(n)));
    }
}

// The export path: the bytes become the whole file, whichever way it is saved.
TEST_F(SaveIdentity, DroppingTheTailLeavesExactlyTheBytes)
{
    const Bytes bytes = Pattern(5000, 21);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "single");
        MakeOld("a.bmp", 20000);
        if (linked) {
            ASSERT_EQ(::link(Path("a.bmp").c_str(), Path("b.bmp").c_str()), 0);
        }
        ASSERT_EQ(fileops::Save(Path("a.bmp"), bytes, Tail::Drop), 0);
        EXPECT_EQ(ReadAll(Path("a.bmp")), bytes);
        if (linked) {
            EXPECT_EQ(ReadAll(Path("b.bmp")), bytes);
        }
        QFile::remove(QString::fromStdString(Path("a.bmp")));
        QFile::remove(QString::fromStdString(Path("b.bmp")));
    }
}

// Every step of both ways of saving, for both kinds of tail, failing at
// each of its calls: the file (and its second link) stay byte for byte and
// nothing is left in the folder; one call beyond, the save goes through.
TEST_F(SaveIdentity, EveryFailingStepLeavesTheFileAsItWas)
{
    using fileops::Fault;
    using fileops::FaultScope;
    using fileops::Op;
    const Bytes old = Pattern(20000, 4);
    const Bytes shorter = Pattern(5000, 9);
    for (const bool linked : {false, true}) {
        for (const Tail tail : {Tail::Keep, Tail::Drop}) {
            for (const Op op : {Op::Open, Op::Read, Op::Write, Op::Flush, Op::Name, Op::Close}) {
                auto prepare = [&] {
                    QFile::remove(QString::fromStdString(Path("b.3dg")));
                    QFile::remove(QString::fromStdString(Path("a.3dg")));
                    WriteAll(Path("a.3dg"), old);
                    if (linked) {
                        ASSERT_EQ(::link(Path("a.3dg").c_str(), Path("b.3dg").c_str()), 0);
                    }
                };
                prepare();
                int calls = 0;
                {
                    FaultScope none({});
                    ASSERT_EQ(fileops::Save(Path("a.3dg"), shorter, tail), 0);
                    calls = fileops::Calls(op);
                }
                for (int nth = 1; nth <= calls + 1; ++nth) {
                    SCOPED_TRACE(std::string(linked ? "linked, " : "lone, ") +
                                 (tail == Tail::Keep ? "keep, " : "drop, ") + "op " +
                                 std::to_string(static_cast<int>(op)) + " #" + std::to_string(nth));
                    prepare();
                    const std::vector<std::string> listing = Listing();
                    FaultScope faults({Fault{op, nth, EIO, false}});
                    const int e = fileops::Save(Path("a.3dg"), shorter, tail);
                    EXPECT_EQ(Listing(), listing);
                    if (nth <= calls) {
                        EXPECT_EQ(e, EIO);
                        EXPECT_EQ(ReadAll(Path("a.3dg")), old);
                    } else {
                        EXPECT_EQ(e, 0);
                        // The new bytes over the start, the old tail kept or dropped (an
                        // insert here trips GCC 12's false -Warray-bounds at -O3).
                        Bytes want = tail == Tail::Keep ? old : shorter;
                        std::copy(shorter.begin(), shorter.end(), want.begin());
                        EXPECT_EQ(ReadAll(Path("a.3dg")), want);
                    }
                    if (linked) {
                        EXPECT_EQ(ReadAll(Path("b.3dg")), ReadAll(Path("a.3dg")));
                    }
                }
            }
        }
    }
}

// Pipes, devices and links to them: opening and saving are refused with the
// name as chosen, and each stays what it was.
TEST_F(SaveIdentity, AnythingButARegularFileIsRefusedAndUntouched)
{
    ASSERT_EQ(::mkfifo(Path("pipe.3dg").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(Path("pipe.3dg").c_str(), Path("to-pipe.3dg").c_str()), 0);
    // A broken save would replace what the link names: as root that would be
    // the system's /dev/null, so root links to a node of its own.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod(Path("node.3dg").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_EQ(::symlink(root ? Path("node.3dg").c_str() : "/dev/null", Path("to-null.3dg").c_str()), 0);
    std::vector<std::string> names = {Path("pipe.3dg"), Path("to-pipe.3dg"), Path("to-null.3dg"), "/dev/zero"};
    if (root) names.push_back(Path("node.3dg"));
    const std::vector<std::string> listing = Listing();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const struct stat before = StatOf(name);
        TSlika pic = TwoPointPicture();
        const TSlika kept = pic;
        EXPECT_EQ(ReadPicture(name, pic), "Datoteka ni navadna datoteka: " + name);
        EXPECT_EQ(pic, kept);
        if (name != "/dev/zero") {
            EXPECT_EQ(WritePicture(name, pic), "Datoteka ni navadna datoteka: " + name);
        }
        const struct stat after = StatOf(name);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Listing(), listing);
    }
    struct stat link {};
    ASSERT_EQ(::lstat(Path("to-pipe.3dg").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// Through the commands: one error box, and the picture, Modified and the
// caption as they were.
TEST_F(SaveIdentity, CommandsRefuseAPipeWithOneMessage)
{
    ASSERT_EQ(::mkfifo(Path("pipe.3dg").c_str(), 0644), 0);
    FakeWindow env;
    EditorState st;
    st.Pic = TwoPointPicture();
    CommitPicture(st);
    st.Modified = true;
    const TSlika before = st.Pic;
    const std::string text = "Datoteka ni navadna datoteka: " + Path("pipe.3dg");

    env.dialogs.ExpectSave(Path("pipe.3dg"));
    env.dialogs.ExpectError(text);
    SaveCommand(st, env.prompter, env.host);
    env.prompter.unsavedAnswers = {UnsavedAnswer::GoOn};
    env.dialogs.ExpectOpen(Path("pipe.3dg"));
    env.dialogs.ExpectError(text);
    OpenCommand(st, env.surface, env.prompter, env.host);

    EXPECT_TRUE(env.dialogs.Done());
    EXPECT_EQ(st.Pic, before);
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar");
    EXPECT_EQ(Listing(), std::vector<std::string>{"pipe.3dg"});
}

}  // namespace
