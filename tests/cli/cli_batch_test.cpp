// SPDX-License-Identifier: GPL-3.0-or-later
// The batch conversion in this process, where the syncs of a group can be
// made to fail: each output a failed sync covers fails by name, the others
// are written, and the exit status says so.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/model/record.h"
#include "export_pictures.h"
#include "tools.h"

namespace {

class CliBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"cube", "empty", "revolution"}) {
            const TSlika pic = std::string(name) == "cube"    ? exportpics::Cube()
                               : std::string(name) == "empty" ? exportpics::Empty()
                                                              : exportpics::FullRevolution();
            const RecordBytes r = EncodeRecord(pic);
            QFile f(Q(Path(std::string(name) + ".3dg")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(r.data()), static_cast<qint64>(r.size()));
        }
    }
    std::string Path(const std::string& name) const { return dir_.filePath(Q(name)).toStdString(); }

    // Runs --export-dir out --format svg over the pictures (by default the
    // three made here); the failure lines.
    std::string Convert(const batchsave::Options& save, int& status, unsigned jobs,
                        std::vector<std::string> inputs = {})
    {
        CliRequest r;
        r.mode = CliMode::ExportDir;
        r.output = Path("out");
        r.format = ExportFormat::Svg;
        r.jobs = jobs;
        if (inputs.empty())
            for (const char* name : {"cube.3dg", "empty.3dg", "revolution.3dg"}) r.inputs.push_back(Path(name));
        for (const std::string& name : inputs) r.inputs.push_back(Path(name));
        std::FILE* err = std::tmpfile();
        status = ConvertMany(r, err, save);
        std::rewind(err);
        std::string text;
        char buffer[512];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, err)) text.append(buffer, n);
        std::fclose(err);
        return text;
    }

    QTemporaryDir dir_;
};

TEST_F(CliBatch, AFailedDataSyncFailsTheFilesItCoversByName)
{
    // One job, a few, and as many as the cores: then the naming shares
    // every core with the conversions.
    for (const unsigned jobs : {1u, 3u, CoreCount()}) {
        SCOPED_TRACE(jobs);
        QDir(Q(Path("out"))).removeRecursively();
        batchsave::Options save;
        save.dataSyncFault = [](const std::string& path) { return path.ends_with("/empty.svg") ? EIO : 0; };
        int status = -1;
        const std::string err = Convert(save, status, jobs);
        EXPECT_EQ(status, ExitFailed);
        EXPECT_EQ(err, "ploskvar: " + Path("out/empty.svg") + ": cannot write (I/O error 5)\n");
        EXPECT_TRUE(QFile::exists(Q(Path("out/cube.svg"))));
        EXPECT_FALSE(QFile::exists(Q(Path("out/empty.svg"))));
        EXPECT_TRUE(QFile::exists(Q(Path("out/revolution.svg"))));
    }
}

TEST_F(CliBatch, AFailedFolderSyncFailsEveryFileNamedInIt)
{
    batchsave::Options save;
    save.folderSyncFault = [](const std::string&) { return ENOSPC; };
    int status = -1;
    const std::string err = Convert(save, status, 2);
    EXPECT_EQ(status, ExitFailed);
    std::string want;
    for (const char* name : {"cube", "empty", "revolution"})
        want += "ploskvar: " + Path(std::string("out/") + name + ".svg") + ": cannot write (Disk full)\n";
    EXPECT_EQ(err, want);

    status = -1;
    EXPECT_EQ(Convert({}, status, 2), "");
    EXPECT_EQ(status, ExitOk);
}

// Many small groups (a low limit of open files), taken as the workers get
// them done: inputs that cannot be read and outputs whose data sync fails
// in several groups still fail by name in input order, and only they.
TEST_F(CliBatch, ManyGroupsFailByNameInInputOrder)
{
    // The limit comes back however the test ends.
    struct Limit {
        rlimit old{};
        Limit() { ::getrlimit(RLIMIT_NOFILE, &old); }
        ~Limit() { ::setrlimit(RLIMIT_NOFILE, &old); }
    } limit;
    rlimit low = limit.old;
    low.rlim_cur = 140;  // groups of 38, two of them staged at a time
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<std::string> inputs;
    std::string want;
    for (int i = 0; i < 200; ++i) {
        std::string name = i % 2 ? "cube" : "revolution";
        if (i % 23 == 5) {
            name = "missing" + std::to_string(i);
            want += "ploskvar: " + Path(name + ".3dg") + ": not found\n";
        } else {
            name += std::to_string(i);
            ASSERT_TRUE(QFile::copy(Q(Path(i % 2 ? "cube.3dg" : "revolution.3dg")), Q(Path(name + ".3dg"))));
            if (i % 17 == 3) want += "ploskvar: " + Path("out/" + name + ".svg") + ": cannot write (I/O error 5)\n";
        }
        inputs.push_back(name + ".3dg");
    }
    batchsave::Options save;
    save.dataSyncFault = [](const std::string& path) {
        const std::string leaf = path.substr(path.rfind('/') + 1);
        const int i = std::stoi(leaf.substr(leaf.find_first_of("0123456789")));
        return i % 17 == 3 ? EIO : 0;
    };
    for (const unsigned jobs : {1u, 2u, CoreCount(), CoreCount() + 3}) {
        SCOPED_TRACE(jobs);
        QDir(Q(Path("out"))).removeRecursively();
        int status = -1;
        EXPECT_EQ(Convert(save, status, jobs, inputs), want);
        EXPECT_EQ(status, ExitFailed);
        for (int i = 0; i < 200; ++i) {
            const std::string out = Path("out/" + inputs[static_cast<std::size_t>(i)]);
            const bool written = i % 23 != 5 && i % 17 != 3;
            EXPECT_EQ(QFile::exists(Q(out.substr(0, out.size() - 4) + ".svg")), written) << i;
        }
    }
}

// In one group, outputs that fail to be written sit between inputs that
// failed before (not there, or a second input of the same name): each line
// names its own file, in input order.
TEST_F(CliBatch, FailedOutputsBetweenFailedInputsAreNamedInInputOrder)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("again"));
    ASSERT_TRUE(QFile::copy(Q(Path("cube.3dg")), Q(Path("again/cube.3dg"))));
    const std::vector<std::string> inputs = {"gone.3dg", "cube.3dg",  "again/cube.3dg",
                                             "lost.3dg", "empty.3dg", "revolution.3dg"};
    batchsave::Options save;
    save.dataSyncFault = [](const std::string& path) {
        return path.ends_with("/cube.svg") || path.ends_with("/revolution.svg") ? EIO : 0;
    };
    for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        QDir(Q(Path("out"))).removeRecursively();
        int status = -1;
        const std::string err = Convert(save, status, jobs, inputs);
        EXPECT_EQ(status, ExitFailed);
        const std::vector<std::string> lines = [&err] {
            std::vector<std::string> out;
            for (std::size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
                out.push_back(err.substr(at, end - at));
            return out;
        }();
        ASSERT_EQ(lines.size(), 5u) << err;
        EXPECT_EQ(lines[0], "ploskvar: " + Path("gone.3dg") + ": not found");
        EXPECT_EQ(lines[1], "ploskvar: " + Path("out/cube.svg") + ": cannot write (I/O error 5)");
        EXPECT_EQ(lines[2],
                  "ploskvar: " + Path("out/cube.svg") + ": cannot write (written already from an earlier input)");
        EXPECT_EQ(lines[3], "ploskvar: " + Path("lost.3dg") + ": not found");
        EXPECT_EQ(lines[4], "ploskvar: " + Path("out/revolution.svg") + ": cannot write (I/O error 5)");
        EXPECT_TRUE(QFile::exists(Q(Path("out/empty.svg"))));
        EXPECT_FALSE(QFile::exists(Q(Path("out/cube.svg"))));
    }
}

}  // namespace
