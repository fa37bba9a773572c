// SPDX-License-Identifier: GPL-3.0-or-later
// The batch conversion in this process, where the syncs of a group can be
// made to fail: each output a failed sync covers fails by name, the others
// are written, and the exit status says so.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/cli.h"
#include "export_pictures.h"
#include "model/record.h"
#include "tools.h"

namespace {

// Calls ConvertMany directly on three pictures stored in a temporary folder, with faults handed in
// through batchsave::Options. SetUp encodes the pictures, Convert builds the request and gathers
// what was written to the error stream, and the tests compare that text, the returned status and
// the files in out. The inputs are given as full paths, so the expected lines are built through
// Path as well.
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

    // Runs --export-dir out --format svg over the pictures; the failure lines.
    std::string Convert(const batchsave::Options& save, int& status, unsigned jobs)
    {
        CliRequest r;
        r.mode = CliMode::ExportDir;
        r.output = Path("out");
        r.format = ExportFormat::Svg;
        r.jobs = jobs;
        for (const char* name : {"cube.3dg", "empty.3dg", "revolution.3dg"}) r.inputs.push_back(Path(name));
        std::FILE* err = std::tmpfile();
        status = ConvertMany(r, err, save);
        // The stream stands at its end after the writing, and C wants a repositioning between
        // writing and reading the same stream; without it none of the failure lines could be read
        // back.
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
    for (const unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        // An output left by the round before would let the checks for cube.svg and revolution.svg
        // pass without being written again.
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
    // The fault ignores the folder's name, so the three outputs fail together; their lines are
    // still expected in input order although two jobs run.
    save.folderSyncFault = [](const std::string&) { return ENOSPC; };
    int status = -1;
    const std::string err = Convert(save, status, 2);
    EXPECT_EQ(status, ExitFailed);
    std::string want;
    for (const char* name : {"cube", "empty", "revolution"})
        want += "ploskvar: " + Path(std::string("out/") + name + ".svg") + ": cannot write (Disk full)\n";
    EXPECT_EQ(err, want);

    status = -1;
    // Default options bring no fault: the same conversion into the same folder now succeeds, which
    // ties the failures above to the fault.
    EXPECT_EQ(Convert({}, status, 2), "");
    EXPECT_EQ(status, ExitOk);
}

}  // namespace
