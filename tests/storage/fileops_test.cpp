// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "formats/picfile.h"
#include "io_fixture.h"
#include "storage/fileops.h"

using fileops::Fault;
using fileops::FaultScope;
using fileops::Op;

namespace {

// Checks the wording of file errors, then saves and reads pictures while planned faults break
// single file calls. A SeamCase is one fault with the outcome expected of two runs in a row;
// SeamSave and SeamRead take such cases as parameters and run the command twice under one
// FaultScope. Failure is seen from outside: by the returned text, which is empty on success, and
// by the file, the folder or the picture staying as it was. The last tests cover two faults in one
// read and the end of a scope.
TEST(FileErrorText, OperatingSystemErrorsMapToTheBoxTexts)
{
    // The last two rows stand for errors without a text of their own, which give their number, as
    // EIO gives "I/O error 5". ShortRead is a code of fileops, not of the system, and goes through
    // the same function.
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENAMETOOLONG, "Invalid filename"},
        {EINVAL, "Invalid filename"},
        {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
        {fileops::ShortRead, "Read beyond end of file"},
        {EIO, "I/O error 5"},
        {EXDEV, "I/O error 18"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileops::ErrorText(c.error), c.text) << c.error;
}

// Two saves of different pictures over a 20000-byte file, with one fault
// plan over both: each save makes two opens (the old file, the new one),
// two writes (record, tail), one read, one close, one flush, one commit.
// A planned fault and whether each of two runs of the command fails by it.
struct SeamCase {
    Op op;
    // Counted from 1 and on through both runs: with two opens to a save, open 3 is the first open
    // of the second save.
    int nth;
    // When true, the calls after the nth fail too, so a fault at call 1 breaks both runs; when
    // false, only the nth fails.
    bool persistent;
    int error;
    const char* text;
    bool firstFails, secondFails;
};

// WithParamInterface rather than TestWithParam, because TempFolder is already a test fixture and a
// second Test base would clash.
class SeamSave : public TempFolder, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(SeamSave, FailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    const SeamCase& c = GetParam();
    Bytes expected = Pattern(20000, 17);
    WriteAll(Path("a.3dg"), expected);
    // Outside the loop, so that the call counts run on from the first save to the second.
    FaultScope faults({Fault{c.op, c.nth, c.error, c.persistent}});

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TSlika pic = TwoPointPicture();
        // X[1] is 100 in the first run and 101 in the second, so a file left from the wrong run
        // does not match.
        pic.X[1] = static_cast<int16_t>(100 + run);
        const bool fails = run == 0 ? c.firstFails : c.secondFails;
        EXPECT_EQ(WritePicture(Path("a.3dg"), pic), fails ? c.text : "");
        if (!fails) {
            const RecordBytes r = EncodeRecord(pic);
            // Only the front of the file changes; the bytes behind the record must survive the
            // save. The result carries over, so a failing second run is held against what the
            // first one saved.
            std::copy(r.begin(), r.end(), expected.begin());
        }
        EXPECT_EQ(ReadAll(Path("a.3dg")), expected);
        // Holds after success as well as failure: the temporary file may remain in neither case.
        EXPECT_EQ(Listing(), std::vector<std::string>{"a.3dg"});
    }
}

// Write 4 is the tail of the second save, since the first used writes 1 and 2. Close 2, though
// persistent, spares the first save, which closes only once.
INSTANTIATE_TEST_SUITE_P(EveryKind, SeamSave,
                         ::testing::Values(SeamCase{Op::Open, 1, false, EMFILE, "Too many open files", true, false},
                                           SeamCase{Op::Open, 2, false, EACCES, "File access denied", true,
                                                    false},  // read-only folder
                                           SeamCase{Op::Open, 3, false, ENFILE, "Too many open files", false, true},
                                           SeamCase{Op::Open, 2, true, EROFS, "File access denied", true, true},
                                           SeamCase{Op::Write, 1, false, ENOSPC, "Disk full", true, false},
                                           SeamCase{Op::Write, 2, false, ENOSPC, "Disk full", true, false},  // the tail
                                           SeamCase{Op::Write, 4, false, EDQUOT, "Disk full", false, true},
                                           SeamCase{Op::Write, 1, true, ENOSPC, "Disk full", true, true},
                                           SeamCase{Op::Read, 1, false, EIO, "I/O error 5", true, false},
                                           SeamCase{Op::Read, 2, false, EIO, "I/O error 5", false, true},
                                           SeamCase{Op::Read, 1, true, EIO, "I/O error 5", true, true},
                                           SeamCase{Op::Close, 1, false, EIO, "I/O error 5", true, false},
                                           SeamCase{Op::Close, 2, true, EIO, "I/O error 5", false, true},
                                           SeamCase{Op::Flush, 1, false, ENOSPC, "Disk full", true, false},
                                           SeamCase{Op::Flush, 1, true, ENOSPC, "Disk full", true, true},
                                           SeamCase{Op::Name, 1, false, EXDEV, "I/O error 18", true, false},
                                           SeamCase{Op::Name, 2, false, EACCES, "File access denied", false, true},
                                           SeamCase{Op::Name, 1, true, EIO, "I/O error 5", true, true}));

class SeamRead : public TempFolder, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(SeamRead, FailedReadLeavesThePictureAlone)
{
    const SeamCase& c = GetParam();
    const TSlika stored = TwoPointPicture();
    ASSERT_EQ(WritePicture(Path("a.3dg"), stored), "");
    // Planned after the picture is stored, so the counts begin with the first read.
    FaultScope faults({Fault{c.op, c.nth, c.error, c.persistent}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TSlika pic;
        // A mark on the otherwise default picture, so that a failed read which cleared it would
        // show.
        pic.PointCount = 7;
        const TSlika before = pic;
        const bool fails = run == 0 ? c.firstFails : c.secondFails;
        EXPECT_EQ(ReadPicture(Path("a.3dg"), pic), fails ? c.text : "");
        EXPECT_EQ(pic, fails ? before : stored);
    }
}

// A read makes one open, one read and one close, so a fault at call 2 hits the second run. A
// failed close alone fails the command, even with the bytes already read.
INSTANTIATE_TEST_SUITE_P(EveryKind, SeamRead,
                         ::testing::Values(SeamCase{Op::Open, 1, false, EMFILE, "Too many open files", true, false},
                                           SeamCase{Op::Open, 2, false, EACCES, "File access denied", false, true},
                                           SeamCase{Op::Open, 1, true, ENOENT, "File not found", true, true},
                                           SeamCase{Op::Read, 1, false, EIO, "I/O error 5", true, false},
                                           SeamCase{Op::Read, 2, false, EISDIR, "File access denied", false, true},
                                           SeamCase{Op::Read, 1, true, EIO, "I/O error 5", true, true},
                                           SeamCase{Op::Close, 1, false, EIO, "I/O error 5", true, false},
                                           SeamCase{Op::Close, 1, true, EIO, "I/O error 5", true, true}));

TEST_F(TempFolder, ReadErrorIsReportedRatherThanTheCloseAfterIt)
{
    ASSERT_EQ(WritePicture(Path("a.3dg"), TwoPointPicture()), "");
    // The two errors have different texts, so the answer shows which of them was reported.
    FaultScope faults({Fault{Op::Read, 1, EIO, false}, Fault{Op::Close, 1, EMFILE, false}});
    TSlika pic;
    EXPECT_EQ(ReadPicture(Path("a.3dg"), pic), "I/O error 5");
    EXPECT_EQ(fileops::Calls(Op::Close), 1);  // closed although the read failed
}

TEST_F(TempFolder, FaultsEndWithTheirScope)
{
    {
        // Persistent, so the plan would break the second save too if it outlived this block.
        FaultScope faults({Fault{Op::Open, 1, ENOSPC, true}});
        EXPECT_EQ(WritePicture(Path("a.3dg"), TSlika{}), "Disk full");
    }
    EXPECT_EQ(WritePicture(Path("a.3dg"), TSlika{}), "");
    // One record and nothing more, as there was no older file whose tail had to be kept.
    EXPECT_EQ(ReadAll(Path("a.3dg")).size(), 14448u);
}

}  // namespace
