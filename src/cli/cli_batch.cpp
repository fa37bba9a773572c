// SPDX-License-Identifier: GPL-3.0-or-later
// Batch modes print one line per failed file on stderr and go on with the
// next; the exit status says whether any failed.
#include "cli/cli.h"

#include <QCoreApplication>
#include <QLocale>

#include <sys/stat.h>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "core/faces/faces.h"
#include "formats/picfile.h"
#include "formats/solid_export.h"
#include "storage/fileops.h"

namespace {

// One progress line, rewritten in place, only for a person watching.
class Progress {
public:
    explicit Progress(std::size_t total, std::FILE* to = stderr)
        : to_(to), total_(total), shown_(total > 1 && ::isatty(::fileno(to)))
    {
    }
    ~Progress() { Clear(); }
    void Step(std::size_t done, const std::string& name)
    {
        if (!shown_) return;
        std::fprintf(to_, "\r\033[K[%zu/%zu] %s", done, total_, ShownName(name).c_str());
        std::fflush(to_);
        drawn_ = true;
    }
    // A failure line goes on a line of its own.
    void Clear()
    {
        if (shown_ && drawn_) std::fputs("\r\033[K", to_);
    }
    std::FILE* To() const { return to_; }

private:
    std::FILE* to_;
    std::size_t total_;
    bool shown_;
    bool drawn_ = false;
};

void Fail(Progress& progress, const std::string& line)
{
    progress.Clear();
    std::fprintf(progress.To(), "%s\n", line.c_str());
}

// Every batch mode runs on Qt Core alone: the exports draw with our own
// rasteriser and write their own text, so no platform plugin is loaded.
std::unique_ptr<QCoreApplication> MakeApplication()
{
    // Our own arguments are not Qt's to interpret.
    static int fakeArgc = 1;
    static char name[] = "ploskvar";
    static char* fakeArgv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(fakeArgc, fakeArgv);
}

int RunExport(const CliRequest& r)
{
    Progress progress(1);
    std::string notice;
    const std::string line = ConvertFile(r.inputs.front(), r.output, *r.format, r.options, &notice);
    if (!notice.empty()) Fail(progress, notice);
    if (line.empty()) return ExitOk;
    Fail(progress, line);
    return ExitFailed;
}

int RunInfo(const CliRequest& r)
{
    Progress progress(r.inputs.size());
    int status = ExitOk;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        const std::string& in = r.inputs[i];
        progress.Step(i + 1, in);
        TSlika pic;
        if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) {
            Fail(progress, ReadFailure(in, error));
            status = ExitFailed;
            continue;
        }
        if (r.json) {
            objects.push_back(InfoJson(in, pic));
        } else {
            progress.Clear();
            std::printf("%s\n", InfoLine(in, pic).c_str());
        }
    }
    progress.Clear();
    if (r.json) {
        std::string out = "[";
        for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n " : "\n ") + objects[i];
        out += objects.empty() ? "]\n" : "\n]\n";
        std::fputs(out.c_str(), stdout);
    }
    return status;
}

}  // namespace

std::string ReadFailure(const std::string& path, const std::string& error)
{
    const std::string head = "ploskvar: " + ShownName(path) + ": ";
    if (error == fileops::ErrorText(ENOENT)) return head + "not found";
    if (error == fileops::ErrorText(fileops::ShortRead) || error == InvalidPictureText)
        return head + "not a picture (" + error + ")";
    return head + "cannot read (" + error + ")";
}

std::string WriteFailure(const std::string& path, const std::string& error)
{
    return "ploskvar: " + ShownName(path) + ": cannot write (" + error + ")";
}

std::string OpenSolidNotice(const TSlika& pic, ExportFormat format, const ExportOptions& options,
                            const std::string& out)
{
    const bool solid = format == ExportFormat::Stl || format == ExportFormat::Glb ||
                       ((format == ExportFormat::Obj || format == ExportFormat::Dxf) && options.faces.shown);
    if (!solid) return {};
    const FaceSet& faces = FacesOf(pic);
    if (faces.Count() == 0 || faces.Closed()) return {};
    // The command line speaks English, Slovenian to a Slovenian user.
    const QStringList languages = QLocale::system().uiLanguages();
    const bool slovenian = !languages.isEmpty() && languages.front().startsWith(QLatin1String("sl"));
    const std::string text =
        slovenian ? OpenSolidMessage(faces)
                  : "The solid is not closed: " + std::to_string(faces.openEdges + faces.sharedEdges) + " open edges";
    return "ploskvar: " + ShownName(out) + ": " + text;
}

std::string ConvertFile(const std::string& in, const std::string& out, ExportFormat format,
                        const ExportOptions& options, std::string* notice)
{
    TSlika pic;
    if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) return ReadFailure(in, error);
    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) return WriteFailure(out, "it is the input picture");
    if (const std::string error = ExportPicture(pic, format, options, out); !error.empty())
        return WriteFailure(out, error);
    if (notice) *notice = OpenSolidNotice(pic, format, options, out);
    return {};
}

unsigned CoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// One input of a batch: its output, and what became of it.
struct BatchItem {
    std::string out;
    std::string line;    // the failure line, or ""
    std::string notice;  // a solid that does not close, or ""
    bool repeated = false;
    batchsave::Staged staged;
};

// A group of fewer outputs is named only at the end of a batch: each group
// costs its folder syncs and the wake-ups of the threads that sync it.
constexpr std::size_t MinGroup = 32;

// Everything but the naming: read, convert, write unnamed. Runs on any thread.
void Prepare(const std::string& in, BatchItem& item, const CliRequest& r)
{
    if (item.repeated) {
        item.line = WriteFailure(item.out, "written already from an earlier input");
        return;
    }
    TSlika pic;
    if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) {
        item.line = ReadFailure(in, error);
        return;
    }
    std::error_code ec;
    if (std::filesystem::equivalent(in, item.out, ec)) {
        item.line = WriteFailure(item.out, "it is the input picture");
        return;
    }
    std::string error;
    std::vector<uint8_t> bytes = ExportBytes(pic, *r.format, r.options, error);
    if (!error.empty()) {
        item.line = WriteFailure(item.out, error);
        return;
    }
    // A picture file keeps an existing file's tail, as every picture save does.
    const auto tail = *r.format == ExportFormat::Picture ? fileops::Tail::Keep : fileops::Tail::Drop;
    item.staged = batchsave::Stage(item.out, std::move(bytes), tail);
    item.notice = OpenSolidNotice(pic, *r.format, r.options, item.out);
}

}  // namespace

void KeepBatchBuffers()
{
    // Every file takes and frees buffers of the same sizes on every thread:
    // handing them back to the kernel after each file cost a page fault per
    // page the next time and a flush of every core's address cache.
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

int ConvertMany(const CliRequest& r, std::FILE* err, const batchsave::Options& save)
{
    std::error_code ec;
    std::filesystem::create_directories(r.output, ec);
    struct stat folder {};
    if (::stat(r.output.c_str(), &folder) == 0 && !S_ISDIR(folder.st_mode)) {
        std::fprintf(err, "ploskvar: %s: not a folder\n", ShownName(r.output).c_str());
        return ExitFailed;
    }
    const std::size_t n = r.inputs.size();
    std::vector<BatchItem> items(n);
    std::set<std::string> taken;
    for (std::size_t i = 0; i < n; ++i) {
        items[i].out = (std::filesystem::path(r.output) /
                        std::filesystem::path(r.inputs[i]).filename().replace_extension(ExtensionOf(*r.format)))
                           .string();
        // Two inputs of the same name would write one file twice.
        items[i].repeated = !taken.insert(items[i].out).second;
    }
    const std::size_t jobs = r.jobs ? r.jobs : CoreCount();
    KeepBatchBuffers();
    batchsave::ReserveDescriptors();
    const std::size_t groupSize = batchsave::GroupLimit();
    // The workers convert ahead while this thread names what they have
    // done: each group is the run of inputs prepared in order since the
    // last one, at most groupSize, so a slow disk makes groups big and a
    // quick one keeps the naming going beside the conversions, with little
    // left to name after the last conversion. At most two full groups are
    // staged at a time, each output holding a descriptor.
    std::mutex lock;
    std::condition_variable room, ready;
    std::size_t next = 0, committed = 0, prepared = 0;  // the inputs before `prepared` are all prepared
    std::vector<char> done(n, 0);
    auto work = [&] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            room.wait(hold, [&] { return next >= n || next < committed + 2 * groupSize; });
            if (next >= n) return;
            const std::size_t i = next++;
            hold.unlock();
            Prepare(r.inputs[i], items[i], r);
            hold.lock();
            done[i] = 1;
            if (i != prepared) continue;
            while (prepared < n && done[prepared]) ++prepared;
            ready.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < std::min(jobs, n); ++t) pool.emplace_back(work);

    Progress progress(n, err);
    int status = ExitOk;
    for (std::size_t first = 0; first < n;) {
        std::size_t count = 0;
        {
            std::unique_lock<std::mutex> hold(lock);
            const std::size_t least = std::min({MinGroup, groupSize, n - first});
            ready.wait(hold, [&] { return prepared >= first + least; });
            count = std::min(groupSize, prepared - first);
        }
        std::vector<batchsave::Staged> staged;
        std::vector<std::size_t> of;
        for (std::size_t k = 0; k < count; ++k) {
            BatchItem& item = items[first + k];
            if (!item.line.empty()) continue;
            staged.push_back(std::move(item.staged));
            of.push_back(first + k);
        }
        batchsave::Options options = save;
        options.threads = static_cast<unsigned>(jobs);
        const std::vector<int> saved = batchsave::Publish(staged, options);
        for (std::size_t j = 0; j < of.size(); ++j)
            if (saved[j]) {
                const std::string& out = items[of[j]].out;
                items[of[j]].line = WriteFailure(out, fileops::ErrorText(saved[j], ShownName(out)));
            }
        {
            std::lock_guard<std::mutex> hold(lock);
            committed = first + count;
        }
        room.notify_all();

        for (std::size_t k = 0; k < count; ++k) {
            BatchItem& item = items[first + k];
            progress.Step(first + k + 1, r.inputs[first + k]);
            if (item.line.empty() && !item.notice.empty()) Fail(progress, item.notice);
            if (item.line.empty()) continue;
            Fail(progress, item.line);
            status = ExitFailed;
            item.line = {};
        }
        first += count;
    }
    for (std::thread& t : pool) t.join();
    return status;
}

int RunCommandLine(const CliRequest& r)
{
    switch (r.mode) {
        case CliMode::Help: std::fputs(HelpText().c_str(), stdout); return ExitOk;
        case CliMode::Version: std::fputs(VersionText().c_str(), stdout); return ExitOk;
        case CliMode::Usage:
            std::fprintf(stderr, "ploskvar: %s\nTry 'ploskvar --help'.\n", r.usageError.c_str());
            return ExitUsage;
        case CliMode::Window: return ExitUsage;
        default: break;
    }
    // Stderr carries one line per failed file and nothing else: Qt's own
    // notes (a missing runtime folder and the like) are not for the user.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "ploskvar: %s\n", qPrintable(text));
    });
    const auto app = MakeApplication();
    if (r.mode == CliMode::Export) return RunExport(r);
    if (r.mode == CliMode::ExportDir) return ConvertMany(r, stderr);
    return RunInfo(r);
}
