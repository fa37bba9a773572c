// SPDX-License-Identifier: GPL-3.0-or-later
// The grouped save: plain outputs are written unnamed and named after one
// sync of the group; everything else takes the single save and keeps what
// the file is; a failed sync fails exactly the outputs it covers.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "io_fixture.h"
#include "storage/batch_save.h"

using fileops::Tail;

namespace {

class BatchSave : public TempFolder {
protected:
    std::vector<int> SaveAll(const std::vector<std::pair<std::string, Bytes>>& outputs,
                             const batchsave::Options& options = {}, Tail tail = Tail::Drop)
    {
        std::vector<batchsave::Staged> group;
        for (const auto& [name, bytes] : outputs) group.push_back(batchsave::Stage(Path(name), bytes, tail));
        grouped_.clear();
        for (const auto& s : group) grouped_.push_back(s.Grouped());
        return batchsave::Publish(group, options);
    }
    std::vector<bool> grouped_;
};

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST_F(BatchSave, PlainOutputsAreGroupedAndLeaveNoHiddenFile)
{
    WriteAll(Path("old.svg"), Pattern(5000, 1));
    ASSERT_EQ(::chmod(Path("old.svg").c_str(), 0640), 0);
    const Bytes a = Pattern(300, 2), b = Pattern(70000, 3);
    const std::vector<int> result = SaveAll({{"new.svg", a}, {"old.svg", b}});
    EXPECT_EQ(result, (std::vector<int>{0, 0}));
    EXPECT_EQ(grouped_, (std::vector<bool>{true, true}));
    EXPECT_EQ(ReadAll(Path("new.svg")), a);
    EXPECT_EQ(ReadAll(Path("old.svg")), b);  // the longer old file is cut to the new bytes
    EXPECT_EQ(ModeOf(Path("old.svg")), 0640u);
    std::vector<std::string> names = Listing();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.svg", "old.svg"}));
}

TEST_F(BatchSave, WhatIsNotAPlainFileTakesTheSingleSaveAndStaysWhatItIs)
{
    // A symlink, a file with two names, one with an attribute, and a
    // picture whose tail beyond the new bytes must be kept.
    WriteAll(Path("target.svg"), Pattern(100, 4));
    ASSERT_EQ(::symlink("target.svg", Path("link.svg").c_str()), 0);
    WriteAll(Path("linked.svg"), Pattern(100, 5));
    ASSERT_EQ(::link(Path("linked.svg").c_str(), Path("second.svg").c_str()), 0);
    WriteAll(Path("noted.svg"), Pattern(100, 6));
    const bool attributes = ::setxattr(Path("noted.svg").c_str(), "user.note", "kept", 4, 0) == 0;
    const Bytes fresh = Pattern(40, 7);
    EXPECT_EQ(SaveAll({{"link.svg", fresh}, {"linked.svg", fresh}, {"noted.svg", fresh}}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(grouped_[0], false);
    EXPECT_EQ(grouped_[1], false);
    EXPECT_EQ(grouped_[2], !attributes);
    struct stat link {};
    ASSERT_EQ(::lstat(Path("link.svg").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadAll(Path("target.svg")), fresh);
    EXPECT_EQ(ReadAll(Path("second.svg")), fresh);
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(Path("noted.svg").c_str(), "user.note", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "kept");
    }

    const Bytes longOld = Pattern(20000, 8), record = Pattern(14448, 9);
    WriteAll(Path("tailed.3dg"), longOld);
    EXPECT_EQ(SaveAll({{"tailed.3dg", record}}, {}, Tail::Keep), (std::vector<int>{0}));
    EXPECT_FALSE(grouped_[0]);
    Bytes want = longOld;
    std::copy(record.begin(), record.end(), want.begin());
    EXPECT_EQ(ReadAll(Path("tailed.3dg")), want);
}

TEST_F(BatchSave, AFailedDataSyncFailsItsOutputsAndNamesNone)
{
    const Bytes old = Pattern(900, 10);
    WriteAll(Path("b.svg"), old);
    for (const batchsave::Durability mode : {batchsave::Durability::Files, batchsave::Durability::FileSystem}) {
        SCOPED_TRACE(static_cast<int>(mode));
        batchsave::Options options;
        options.durability = mode;
        options.dataSyncFault = [](const std::string& path) {
            return path.ends_with("/b.svg") || path.ends_with("/c.svg") ? EIO : 0;
        };
        const std::vector<int> result =
            SaveAll({{"a.svg", Pattern(10, 1)}, {"b.svg", Pattern(10, 2)}, {"c.svg", Pattern(10, 3)}}, options);
        EXPECT_EQ(result, (std::vector<int>{0, EIO, EIO}));
        EXPECT_EQ(ReadAll(Path("a.svg")), Pattern(10, 1));
        EXPECT_EQ(ReadAll(Path("b.svg")), old);  // the old file, untouched
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("c.svg"))));
        std::vector<std::string> names = Listing();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.svg", "b.svg"}));
        ASSERT_EQ(::unlink(Path("a.svg").c_str()), 0);
    }
}

// More outputs than sync threads, named on one thread and on several, group
// after group on the same threads: each output gets its own result.
TEST_F(BatchSave, EveryOutputOfBigGroupsGetsItsOwnResult)
{
    batchsave::Options options;
    options.dataSyncFault = [](const std::string& path) { return path.ends_with("7.svg") ? EIO : 0; };
    for (const unsigned threads : {1u, 8u, 40u}) {
        SCOPED_TRACE(threads);
        options.threads = threads;
        for (int round = 0; round < 2; ++round) {
            std::vector<std::pair<std::string, Bytes>> outputs;
            std::vector<int> want;
            for (int i = 0; i < 150; ++i) {
                // Appended step by step: GCC 12 warns falsely (-Wrestrict) on "f" + string.
                std::string name = "f";
                name += std::to_string(i);
                name += ".svg";
                outputs.push_back(
                    {name, Pattern(static_cast<std::size_t>(100 + i), static_cast<uint8_t>(round * 101 + i))});
                want.push_back(i % 10 == 7 ? EIO : 0);
            }
            EXPECT_EQ(SaveAll(outputs, options), want);
            for (int i = 0; i < 150; ++i) {
                const std::string path = Path(outputs[static_cast<std::size_t>(i)].first);
                if (want[static_cast<std::size_t>(i)]) {
                    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << i;
                } else {
                    EXPECT_EQ(ReadAll(path), outputs[static_cast<std::size_t>(i)].second) << i;
                }
            }
        }
        for (const std::string& name : Listing()) ASSERT_EQ(::unlink(Path(name).c_str()), 0);
    }
}

TEST_F(BatchSave, AFailedFolderSyncFailsTheOutputsNamedInIt)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("other"));
    batchsave::Options options;
    options.folderSyncFault = [](const std::string& folder) { return folder.ends_with("/other") ? ENOSPC : 0; };
    const std::vector<int> result =
        SaveAll({{"x.obj", Pattern(10, 1)}, {"other/y.obj", Pattern(10, 2)}, {"other/z.obj", Pattern(10, 3)}}, options);
    EXPECT_EQ(result, (std::vector<int>{0, ENOSPC, ENOSPC}));
}

TEST_F(BatchSave, AnOutputThatCannotBeWrittenFailsAsTheSingleSaveSays)
{
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("taken.svg"));
    const std::vector<int> result =
        SaveAll({{"taken.svg", Pattern(10, 1)}, {"no/such/x.svg", Pattern(10, 2)}, {"fine.svg", Pattern(10, 3)}});
    EXPECT_EQ(result, (std::vector<int>{EISDIR, ENOENT, 0}));
    EXPECT_EQ(grouped_, (std::vector<bool>{false, false, true}));
}

TEST_F(BatchSave, AGroupIsAtMost256AndFitsTheOpenFileLimit)
{
    EXPECT_GE(batchsave::GroupLimit(), 1u);
    EXPECT_LE(batchsave::GroupLimit(), 256u);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    EXPECT_EQ(batchsave::GroupLimit(), 68u);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
}

// The number of descriptors the process's table holds now.
std::size_t DescriptorTableSize()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("FDSize:", 0) == 0) return std::stoul(line.substr(7));
    return 0;
}

std::size_t OpenDescriptors()
{
    const auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

// Grown in the middle of a batch, the table would stall every thread that
// opens a file; it is grown before, and nothing stays open.
TEST_F(BatchSave, TheDescriptorTableHoldsTwoGroupsBeforeTheBatchStarts)
{
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    for (const rlim_t limit : {rlim_t{200}, old.rlim_cur}) {
        SCOPED_TRACE(limit);
        rlimit now = old;
        now.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &now), 0);
        const std::size_t open = OpenDescriptors();
        batchsave::ReserveDescriptors();
        EXPECT_GE(DescriptorTableSize(), std::min<std::size_t>(2 * batchsave::GroupLimit() + 64, limit));
        EXPECT_EQ(OpenDescriptors(), open);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
}

// A batch reads its inputs on several threads: the test seam's counts of
// file steps must not lose any.
TEST_F(BatchSave, FileStepCountsStayExactOnManyThreads)
{
    fileops::ResetFaults();
    constexpr int Threads = 8, Each = 20000;
    const std::string missing = Path("missing.3dg");
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t)
        pool.emplace_back([&] {
            for (int i = 0; i < Each; ++i) {
                fileops::Reader r;
                (void)r.Open(missing);
            }
        });
    for (std::thread& t : pool) t.join();
    EXPECT_EQ(fileops::Calls(fileops::Op::Open), Threads * Each);
    fileops::ResetFaults();
}

// A batch killed after naming an output's new file under its hidden name
// leaves that complete file; the next batch of the same output removes it,
// as the single save does, and leaves hidden files not ours alone.
TEST_F(BatchSave, AKilledBatchsCompleteHiddenFilesGoWithTheNextBatch)
{
    WriteAll(Path("a.svg"), Pattern(300, 1));
    const std::string leftover = fileops::TemporaryName("a.svg");
    WriteAll(Path(leftover), Pattern(500, 2));
    std::string forged = fileops::TemporaryName("a.svg");
    forged[1 + 5 + 1] = forged[1 + 5 + 1] == '0' ? '1' : '0';
    WriteAll(Path(forged), Pattern(10, 3));
    const std::vector<int> saved = SaveAll({{"a.svg", Pattern(400, 4)}, {"b.svg", Pattern(400, 5)}});
    EXPECT_EQ(saved, (std::vector<int>{0, 0}));
    EXPECT_EQ(ReadAll(Path("a.svg")), Pattern(400, 4));
    EXPECT_EQ(Listing(), (std::vector<std::string>{forged, "a.svg", "b.svg"}));
}

}  // namespace
