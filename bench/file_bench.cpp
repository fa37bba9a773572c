// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a full picture file (800 points, 1600 lines) with its redraw, and
// saving one over an existing file, through the commands the buttons run;
// timed in turn with a bare read of the record followed by the tight floor's
// redraw, and with a bare write of the record over the old file. And the
// cost of the rollback journal: a picture saved in place (a hard-linked
// file) with it, in turn with the same save where no journal can be written.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "commands/file_commands.h"
#include "core/model/editor_state.h"
#include "core/model/record.h"
#include "formats/picfile.h"
#include "pairs.h"
#include "storage/durable.h"
#include "storage/fileops.h"
#include "storage/journals/save_journal.h"
#include "tight_floor.h"

namespace {

using namespace bench;

constexpr int W = 684, H = 407;

// No error box was shown.
bool NoErrors(const ScriptedDialogs& dialogs)
{
    return std::none_of(dialogs.log.begin(), dialogs.log.end(),
                        [](const std::string& line) { return line.rfind("error:", 0) == 0; });
}

TSlika FullPicture()
{
    TSlika p = MakeFigure(LongLines, W, H);
    p.OrientCentred = 1;
    return p;
}

// The full picture as a file in `dir`; "" (and the benchmark skipped) when
// it cannot be written.
std::string WriteFullPicture(const QTemporaryDir& dir, benchmark::State& state)
{
    const std::string path = dir.filePath("full.3dg").toStdString();
    if (WritePicture(path, FullPicture()).empty()) return path;
    state.SkipWithError("cannot write the picture file");
    return "";
}

// Each side keeps its own files in `dir`.
struct Files {
    QTemporaryDir dir;
};

Steps OpenAgainstBareRead(benchmark::State& state)
{
    auto files = std::make_shared<Files>();
    const std::string path = WriteFullPicture(files->dir, state);
    if (path.empty()) return {};
    struct Ours {
        BenchEnv env{W, H, true};
        EditorState st;
    };
    auto ours = std::make_shared<Ours>();
    ours->env.dialogs.AnswerUnscripted(path);  // every file dialog
    struct Bare {
        BenchEnv env{W, H, true};
        EditorState st;
        std::unique_ptr<TightFloor<Walk::Best>> floor;
        std::vector<char> buf = std::vector<char>(RecordSize);
    };
    auto bare = std::make_shared<Bare>();
    bare->st.Pic = FullPicture();
    Settle(bare->st, bare->env);
    bare->floor = std::make_unique<TightFloor<Walk::Best>>(W, H, bare->env.surface.Layout(), true);
    return {[ours, files] {
                OpenCommand(ours->st, ours->env.surface, ours->env.prompter, ours->env.host);
                benchmark::DoNotOptimize(ours->st.Pic.ScreenX[MaxPoints]);
            },
            // read(2) of the whole record into a buffer, then the floor's
            // redraw of the same picture.
            [bare, path] {
                const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                const ssize_t n = ::read(fd, bare->buf.data(), bare->buf.size());
                ::close(fd);
                benchmark::DoNotOptimize(n);
                bare->floor->Redraw(bare->st);
                benchmark::DoNotOptimize(bare->floor->Main().constBits());
            },
            [ours] { return NoErrors(ours->env.dialogs); }};
}

Steps SaveAgainstBareWrite(benchmark::State&)
{
    auto files = std::make_shared<Files>();
    struct Ours {
        BenchEnv env{W, H, true};
        EditorState st;
    };
    auto ours = std::make_shared<Ours>();
    ours->env.dialogs.AnswerUnscripted(files->dir.filePath("full.3dg").toStdString());  // every file dialog
    ours->st.Pic = FullPicture();
    CommitPicture(ours->st);
    SaveCommand(ours->st, ours->env.prompter, ours->env.host);  // the old file every later save replaces
    const std::string barePath = files->dir.filePath("bare.3dg").toStdString();
    auto buf = std::make_shared<std::vector<char>>(RecordSize, 1);
    return {[ours, files] {
                ours->st.Modified = true;
                SaveCommand(ours->st, ours->env.prompter, ours->env.host);
                benchmark::DoNotOptimize(ours->st.Modified);
            },
            // write(2) of the record over the old file in place: no temporary
            // file, no rename, so a failure half way would lose the old picture.
            [buf, barePath] {
                const int fd = ::open(barePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                const ssize_t n = ::write(fd, buf->data(), buf->size());
                ::close(fd);
                benchmark::DoNotOptimize(n);
            },
            [ours] { return NoErrors(ours->env.dialogs); }};
}

Steps SaveInPlaceAgainstNoJournal(benchmark::State& state)
{
    auto files = std::make_shared<Files>();
    const std::string path = files->dir.filePath("full.3dg").toStdString();
    const std::string twin = files->dir.filePath("twin.3dg").toStdString();
    const std::string journals = files->dir.filePath("state").toStdString();
    // A state "folder" under a file: no journal can be made there.
    const std::string none = files->dir.filePath("none/state").toStdString();
    auto record = std::make_shared<RecordBytes>(EncodeRecord(FullPicture()));
    SetSaveReport([](const std::string&) {});
    if (fileops::Save(path, *record, fileops::Tail::Keep) != 0 || ::link(path.c_str(), twin.c_str()) != 0 ||
        ::close(::open(files->dir.filePath("none").toUtf8().constData(), O_WRONLY | O_CREAT, 0644)) != 0) {
        state.SkipWithError("setup failed");
        return {};
    }
    auto failed = std::make_shared<bool>(false);
    auto save = [=](const std::string& folder, fileops::Method want) {
        ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
        fileops::Method how = fileops::Method::Replaced;
        if (fileops::Save(path, *record, fileops::Tail::Keep, &how) != 0 || how != want) *failed = true;
    };
    return {[save, journals] { save(journals, fileops::Method::InPlaceJournalled); },
            [save, none] { save(none, fileops::Method::InPlaceSingle); }, [failed, files] { return !*failed; }};
}

// The window's start (RollBackInterruptedSaves, before the first picture
// is read) over a state folder that holds `kind`, against the same start
// over an empty one: 0, 10 000 stale save journals (their file replaced
// by another since, so each stays as it is), 1, one sparse 64 GiB file
// under a journal's name.
Steps StartAgainstEmptyStateFolder(benchmark::State& state)
{
    auto files = std::make_shared<Files>();
    const std::string full = files->dir.filePath("full").toStdString();
    const std::string empty = files->dir.filePath("empty").toStdString();
    ::setenv("XDG_STATE_HOME", full.c_str(), 1);
    SetSaveReport([](const std::string&) {});
    const std::string folder = durable::StateFolder();
    if (durable::MakeFolders(folder) != 0 || durable::MakeFolders(empty + "/ploskvar") != 0) {
        state.SkipWithError("setup failed");
        return {};
    }
    if (state.range(0) == 0) {
        // One real journal of a file, the file then replaced by another.
        const std::string pic = files->dir.filePath("pic.3dg").toStdString();
        const RecordBytes record = EncodeRecord(FullPicture());
        if (fileops::Save(pic, record, fileops::Tail::Keep) != 0) return {};
        const int fd = ::open(pic.c_str(), O_RDWR);
        savejournal::Guard guard;
        if (fd < 0 || guard.Begin(fd, pic, record, RecordSize, record, RecordSize) != 0) {
            state.SkipWithError("no journal");
            return {};
        }
        guard.Keep();
        ::close(fd);
        const std::string other = pic + ".other";
        if (fileops::Save(other, record, fileops::Tail::Keep) != 0 || ::rename(other.c_str(), pic.c_str()) != 0)
            return {};
        const QStringList made = QDir(QString::fromStdString(folder)).entryList({"save-*.journal"});
        if (made.size() != 1) return {};
        QFile one(QString::fromStdString(folder) + "/" + made[0]);
        if (!one.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = one.readAll();
        const QString prefix = made[0].left(made[0].size() - 25);  // without the hex part and ".journal"
        for (int i = 0; i < 10000; ++i) {
            QFile copy(QString::fromStdString(folder) + "/" + prefix +
                       QString("%1.journal").arg(i, 16, 16, QChar('0')));
            if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) return {};
        }
    } else {
        const std::string big = folder + "/save-1-1-0123456789abcdef.journal";
        const int fd = ::open(big.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::ftruncate(fd, off_t{64} << 30) != 0 || ::pwrite(fd, "x", 1, (off_t{64} << 30) - 1) != 1) {
            state.SkipWithError("no sparse file");
            return {};
        }
        ::close(fd);
    }
    auto start = [](const std::string& at) {
        ::setenv("XDG_STATE_HOME", at.c_str(), 1);
        benchmark::DoNotOptimize(RollBackInterruptedSaves([](const std::string&) {}));
    };
    return {[start, full] { start(full); }, [start, empty] { start(empty); },
            [files, folder] { return QDir(QString::fromStdString(folder)).entryList({"save-*.journal"}).size() >= 1; }};
}

void Register()
{
    Pair("OpenAndRedraw", "BareReadAndTightRedraw", OpenAgainstBareRead);
    Pair("SaveOverOldFile", "BareWriteOverOldFile", SaveAgainstBareWrite);
    Pair("SaveInPlaceWithJournal", "SaveInPlaceWithoutJournal", SaveInPlaceAgainstNoJournal);
    Pair("StartWithStaleJournals", "StartWithNone", StartAgainstEmptyStateFolder)->Arg(0)->Arg(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Register();
    return bench::RunPairs(argc, argv);
}
