// SPDX-License-Identifier: GPL-3.0-or-later
// kill -9 during saves, for every way a save reaches the disk: a child
// saves two contents in turn over one file and is killed at a random
// moment; then the next open (which rolls back a save killed in place)
// must find exactly one of the two, byte for byte, its other link the
// same, no journal left, and every file beside it that the save did not
// make as it was. A hidden file of ours may stay only where a complete new
// file was named and not yet renamed over the old one (Linux cannot put an
// unnamed file over a name in one step); the next save removes it.
//   ploskvar_crash TRIALS [SEED]    exits 1 when any trial broke the rules
// As root the saving children run as nobody, so that a read-only folder
// and a file whose owner a new file cannot get are what they are for a user.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/model/record.h"
#include "storage/durable.h"
#include "storage/fileops.h"
#include "storage/journals/save_journal.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uid_t Nobody = 65534;

Bytes ReadAll(const std::string& path)
{
    Bytes out;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return out;
    uint8_t chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + n);
    ::close(fd);
    return out;
}

bool WriteAll(const std::string& path, const Bytes& b)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size());
    return ::close(fd) == 0 && ok;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

Bytes Pattern(std::size_t size, uint8_t seed)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 13 + i / 253);
    return b;
}

// Differs from the other picture all through the record, so any tear shows.
Bytes Picture(uint8_t seed)
{
    TSlika p;
    p.PointCount = 2;
    p.X[1] = seed;
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    RecordBytes r = EncodeRecord(p);
    Bytes b(r.begin(), r.end());
    const Bytes noise = Pattern(b.size(), seed);
    for (std::size_t i = 4000; i < b.size(); ++i) b[i] = noise[i];  // beyond the counts the reader checks
    return b;
}

enum class Kind { Replace, HardLink, Identity, ReadOnlyFolder, ExportHardLink, ExportReadOnlyFolder };

const char* NameOf(Kind k)
{
    switch (k) {
        case Kind::Replace: return "replace by rename";
        case Kind::HardLink: return "in place, hard link";
        case Kind::Identity: return "in place, owner a new file cannot get";
        case Kind::ReadOnlyFolder: return "in place, read-only folder";
        case Kind::ExportHardLink: return "export in place, hard link";
        case Kind::ExportReadOnlyFolder: return "export in place, read-only folder";
    }
    return "?";
}

bool IsExport(Kind k) { return k == Kind::ExportHardLink || k == Kind::ExportReadOnlyFolder; }
bool IsLinked(Kind k) { return k == Kind::HardLink || k == Kind::ExportHardLink; }
bool IsReadOnly(Kind k) { return k == Kind::ReadOnlyFolder || k == Kind::ExportReadOnlyFolder; }

bool Root() { return ::geteuid() == 0; }

// The saving side: nobody when we are root.
void BecomeSaver()
{
    if (!Root()) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(120);
}

// Runs `body` as the saver in a child; its exit status, or -1.
int AsSaver(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        BecomeSaver();
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Counts {
    int trials = 0, old = 0, fresh = 0, torn = 0, rolledBack = 0, hidden = 0, leftBehind = 0, decoys = 0, broken = 0;
};

struct Setup {
    std::string folder, path, twin;
    Bytes a, b;            // the bytes each save gives
    Bytes wholeA, wholeB;  // the whole file after each
    fileops::Tail tail = fileops::Tail::Keep;
    std::vector<std::string> clean;  // our file, its link and the decoys
    std::vector<std::pair<std::string, Bytes>> decoys;
};

int SaveOnce(const Setup& s, bool first) { return fileops::Save(s.path, first ? s.a : s.b, s.tail); }

// The next open: a picture is read, an export opened as an import would.
int OpenOnce(const Setup& s)
{
    int said = 0;
    SetSaveReport([&said](const std::string&) { ++said; });
    fileops::Reader r;
    if (r.Open(s.path) != 0) return 100;
    r.Close();
    return said;
}

bool MakeSetup(Kind kind, const std::string& base, Setup& s)
{
    s.folder = base + "/pics";
    s.path = s.folder + "/pic.3dg";
    s.twin = s.folder + "/twin.3dg";
    if (::mkdir(s.folder.c_str(), 0755) != 0) return false;
    if (IsExport(kind)) {
        // Exports change size both ways.
        s.tail = fileops::Tail::Drop;
        s.a = s.wholeA = Pattern(20000, 3);
        s.b = s.wholeB = Pattern(9000, 200);
    } else {
        s.a = Picture(11);
        s.b = Picture(222);
        const Bytes tail = Pattern(20000 - RecordSize, 5);
        s.wholeA = s.a;
        s.wholeA.insert(s.wholeA.end(), tail.begin(), tail.end());
        s.wholeB = s.b;
        s.wholeB.insert(s.wholeB.end(), tail.begin(), tail.end());
    }
    if (!WriteAll(s.path, s.wholeA)) return false;
    s.clean = {"pic.3dg"};
    if (IsLinked(kind)) {
        if (::link(s.path.c_str(), s.twin.c_str()) != 0) return false;
        s.clean.push_back("twin.3dg");
    }
    // Files beside it that are not the save's: the user's backup, a hidden
    // file of the old fixed name, one shaped like ours without our mark.
    std::string forged = fileops::TemporaryName("pic.3dg");
    forged[1 + 7 + 1] = forged[1 + 7 + 1] == '0' ? '1' : '0';
    s.decoys = {{"pic.3dg~", Bytes{'m', 'i', 'n', 'e'}},
                {".pic.3dg.ploskvar-save", Bytes{'t', 'h', 'e', 'i', 'r', 's'}},
                {forged, Bytes{'f', 'o', 'r', 'g', 'e', 'd'}}};
    for (const auto& [name, bytes] : s.decoys) {
        if (!WriteAll(s.folder + "/" + name, bytes)) return false;
        s.clean.push_back(name);
    }
    std::sort(s.clean.begin(), s.clean.end());
    if (Root()) {
        // The saver's folder and file, except the file whose owner it cannot give a new file.
        if (::chown(s.folder.c_str(), Nobody, Nobody) != 0) return false;
        if (kind != Kind::Identity && ::chown(s.path.c_str(), Nobody, Nobody) != 0) return false;
    }
    if (kind == Kind::Identity && ::chmod(s.path.c_str(), 0666) != 0) return false;
    if (IsReadOnly(kind) && ::chmod(s.folder.c_str(), 0555) != 0) return false;
    return true;
}

Counts Run(Kind kind, int trials, std::mt19937& random)
{
    Counts c;
    if (kind == Kind::Identity && !Root()) {
        std::printf("crash %s: skipped (needs root to own a file the saving user cannot give a new file)\n",
                    NameOf(kind));
        return c;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ploskvar-crash-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        c.broken = 1;
        return c;
    }
    const std::string base = buf.data();
    ::chmod(base.c_str(), 0755);
    const std::string state = base + "/state";
    ::mkdir(state.c_str(), 0700);
    if (Root()) ::chown(state.c_str(), Nobody, Nobody);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    Setup s;
    if (!MakeSetup(kind, base, s)) {
        std::perror("setup");
        c.broken = 1;
        return c;
    }
    // The state folder (and its key) made while setting up belong to the saver.
    if (Root()) {
        ::chown((state + "/ploskvar").c_str(), Nobody, Nobody);
        ::chown((state + "/ploskvar/save-key").c_str(), Nobody, Nobody);
    }

    // The length of one save sets the range of the kill moments.
    const auto start = std::chrono::steady_clock::now();
    AsSaver([&] {
        for (int i = 0; i < 20; ++i) SaveOnce(s, i % 2 != 0);
        return SaveOnce(s, true) == 0 ? 0 : 1;
    });
    const auto perSave = (std::chrono::steady_clock::now() - start) / 21;
    const long range = std::max<long>(50, 4 * std::chrono::duration_cast<std::chrono::microseconds>(perSave).count());

    auto journals = [&] {
        std::vector<std::string> left;
        for (const std::string& n : Names(state + "/ploskvar"))
            if (n != "save-key") left.push_back(n);
        return left;
    };

    for (int t = 0; t < trials; ++t) {
        ++c.trials;
        const Bytes before = ReadAll(s.path);
        const pid_t child = ::fork();
        if (child == 0) {
            BecomeSaver();
            for (int i = 0;; ++i) SaveOnce(s, (i + (before == s.wholeA)) % 2 == 0 ? false : true);
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, range)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const int said = AsSaver([&] { return OpenOnce(s); });
        if (said < 0 || said > 1) {
            std::fprintf(stderr, "trial %d: the open after the kill failed (%d)\n", t, said);
            ++c.broken;
        }
        c.rolledBack += said == 1;
        const Bytes now = ReadAll(s.path);
        const bool whole = now == s.wholeA || now == s.wholeB;
        if (!whole) {
            std::fprintf(stderr, "trial %d: torn (%zu bytes)\n", t, now.size());
            ++c.torn;
            ++c.broken;
        }
        if (whole && now == before) ++c.old;
        if (whole && now != before) ++c.fresh;
        if (IsLinked(kind) && ReadAll(s.twin) != now) {
            std::fprintf(stderr, "trial %d: the other link differs\n", t);
            ++c.broken;
        }
        if (!journals().empty()) {
            std::fprintf(stderr, "trial %d: a journal stayed after the open (%s)\n", t, journals().front().c_str());
            ++c.broken;
        }
        for (const auto& [name, bytes] : s.decoys) {
            if (ReadAll(s.folder + "/" + name) != bytes) {
                std::fprintf(stderr, "trial %d: %s was touched\n", t, name.c_str());
                ++c.decoys;
                ++c.broken;
            }
        }
        // Only a complete new file of ours, and only where a save renames.
        bool hidden = false;
        for (const std::string& n : Names(s.folder)) {
            if (std::binary_search(s.clean.begin(), s.clean.end(), n)) continue;
            const Bytes h = ReadAll(s.folder + "/" + n);
            // Judged by the saver: the mark is made with its key.
            const bool ours = AsSaver([&] { return fileops::IsOurTemporaryName("pic.3dg", n) ? 0 : 1; }) == 0;
            if (kind == Kind::Replace && ours && (h == s.wholeA || h == s.wholeB)) {
                hidden = true;
                continue;
            }
            std::fprintf(stderr, "trial %d left behind: %s\n", t, n.c_str());
            ++c.leftBehind;
            ++c.broken;
        }
        c.hidden += hidden;
        // The next save cleans up whatever the killed one left.
        if (AsSaver([&] { return SaveOnce(s, true); }) != 0 || Names(s.folder) != s.clean ||
            ReadAll(s.path) != s.wholeA) {
            std::fprintf(stderr, "trial %d: the save after the kill did not clean up\n", t);
            ++c.broken;
        }
        if (t % 2) AsSaver([&] { return SaveOnce(s, false); });
    }
    ::chmod(s.folder.c_str(), 0755);
    for (const std::string& n : Names(s.folder)) ::unlink((s.folder + "/" + n).c_str());
    ::rmdir(s.folder.c_str());
    for (const std::string& n : Names(state + "/ploskvar")) ::unlink((state + "/ploskvar/" + n).c_str());
    ::rmdir((state + "/ploskvar").c_str());
    ::rmdir(state.c_str());
    ::rmdir(base.c_str());
    std::printf(
        "crash %s: %d trials (kills within %ld us), old %d, new %d, torn %d, rolled back %d, "
        "complete hidden file %d, left behind %d, others' files touched %d\n",
        NameOf(kind), c.trials, range, c.old, c.fresh, c.torn, c.rolledBack, c.hidden, c.leftBehind, c.decoys);
    std::fflush(stdout);
    return c;
}

// ---- the journal's edges: a save in place over a hard-linked picture is
// killed, and with its journal left:
//   replaced: another picture is copied over the file (the same inode), and
//     the next open must leave that picture as it is and say so;
//   two openers: two processes open the file at once, and neither may read
//     a torn file;
//   rollback killed: the rollback itself is killed at a random moment, and
//     the next open must leave a whole file and the rollback must have been
//     said by one of them.
enum class Edge { Replaced, TwoOpeners, RollbackKilled };

const char* NameOf(Edge e)
{
    switch (e) {
        case Edge::Replaced: return "file replaced after the kill";
        case Edge::TwoOpeners: return "two openers at once";
        case Edge::RollbackKilled: return "rollback killed half way";
    }
    return "?";
}

std::size_t JournalCount(const std::string& folder)
{
    std::size_t n = 0;
    for (const std::string& name : Names(folder))
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0) ++n;
    return n;
}

// Reads the file through the program's open: 0 and the bytes, or the error.
int ReadThroughOpen(const std::string& path, Bytes& into, int& said)
{
    said = 0;
    SetSaveReport([&said](const std::string&) { ++said; });
    fileops::Reader r;
    if (const int e = r.Open(path)) return e;
    uint64_t size = 0;
    r.Size(size);
    into.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    const int e = r.Read(into.data(), into.size(), got);
    into.resize(got);
    r.Close();
    return e;
}

int RunEdge(Edge edge, int kills, std::mt19937& random)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ploskvar-crash-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return 1;
    const std::string base = buf.data();
    const std::string state = base + "/state";
    ::mkdir(state.c_str(), 0700);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    savejournal::SetWaitLimit(std::chrono::milliseconds(10000));
    Setup s;
    if (!MakeSetup(Kind::HardLink, base, s)) return 1;
    // The other user's picture, copied over the file after the kill.
    const Bytes other = Picture(77);
    const std::string journals = state + "/ploskvar";
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) SaveOnce(s, i % 2 != 0);
    SaveOnce(s, true);
    const long range = std::max<long>(
        50,
        4 * std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() /
            11);
    int withJournal = 0, broken = 0, kept = 0, said = 0, rollbackKills = 0;
    for (int t = 0; t < kills; ++t) {
        const Bytes before = ReadAll(s.path);
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i) SaveOnce(s, (i + (before == s.wholeA)) % 2 != 0);
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, range)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const bool left = JournalCount(journals) > 0;
        const Bytes atKill = ReadAll(s.path);
        const bool torn = atKill != s.wholeA && atKill != s.wholeB;
        withJournal += left;
        if (edge == Edge::Replaced && left) {
            Bytes whole = other;
            whole.resize(s.wholeA.size(), 9);
            WriteAll(s.path, whole);  // same inode, as cp does
            Bytes now;
            int told = 0;
            if (ReadThroughOpen(s.twin, now, told) != 0 || now != whole || ReadAll(s.path) != whole ||
                JournalCount(journals) != 0 || told != 1) {
                std::fprintf(stderr, "trial %d: a file replaced after the kill was not left alone and said\n", t);
                ++broken;
            } else {
                ++kept;
            }
        } else if (edge == Edge::TwoOpeners && left) {
            int pipes[2][2];
            pid_t readers[2];
            for (int k = 0; k < 2; ++k) {
                if (::pipe(pipes[k]) != 0) return 1;
                readers[k] = ::fork();
                if (readers[k] == 0) {
                    Bytes now;
                    int told = 0;
                    const int e = ReadThroughOpen(k ? s.twin : s.path, now, told);
                    const char verdict = e ? 'e' : (now == s.wholeA || now == s.wholeB) ? (told ? 'r' : 'w') : 't';
                    (void)!::write(pipes[k][1], &verdict, 1);
                    ::_exit(0);
                }
            }
            int rolled = 0;
            for (int k = 0; k < 2; ++k) {
                char verdict = '?';
                (void)!::read(pipes[k][0], &verdict, 1);
                ::waitpid(readers[k], nullptr, 0);
                ::close(pipes[k][0]);
                ::close(pipes[k][1]);
                if (verdict != 'r' && verdict != 'w') {
                    std::fprintf(stderr, "trial %d: an opener read %s\n", t,
                                 verdict == 't' ? "a torn file" : "nothing");
                    ++broken;
                }
                rolled += verdict == 'r';
            }
            said += rolled;
            if (rolled > 1) {
                std::fprintf(stderr, "trial %d: both openers rolled back\n", t);
                ++broken;
            }
        } else if (edge == Edge::RollbackKilled && left) {
            int pipe[2];
            if (::pipe(pipe) != 0) return 1;
            const pid_t roller = ::fork();
            if (roller == 0) {
                (void)RollBackInterruptedSaves([&](const std::string&) { (void)!::write(pipe[1], "r", 1); });
                ::_exit(0);
            }
            ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, 400)(random)));
            ::kill(roller, SIGKILL);
            ::waitpid(roller, nullptr, 0);
            ++rollbackKills;
            ::close(pipe[1]);
            char r = 0;
            const bool toldByKilled = ::read(pipe[0], &r, 1) == 1;
            ::close(pipe[0]);
            Bytes now;
            int told = 0;
            const int e = ReadThroughOpen(s.path, now, told);
            const bool whole = e == 0 && (now == s.wholeA || now == s.wholeB);
            // Torn at the kill: the rollback that mended it was said by one of them.
            if (!whole || JournalCount(journals) != 0 || (torn && !toldByKilled && told == 0)) {
                std::fprintf(stderr, "trial %d: after a killed rollback: %s\n", t,
                             !whole                   ? "not a whole file"
                             : JournalCount(journals) ? "a journal stayed"
                                                      : "not said");
                ++broken;
            }
            said += toldByKilled || told;
        } else if (left) {
            int told = 0;
            Bytes now;
            (void)ReadThroughOpen(s.path, now, told);
        }
        // Back to a known start for the next trial.
        SetSaveReport([](const std::string&) {});
        for (const std::string& n : Names(journals))
            if (n.find(".damaged") != std::string::npos) ::unlink((journals + "/" + n).c_str());
        if (SaveOnce(s, true) != 0) ++broken;
        if (t % 2) SaveOnce(s, false);
    }
    for (const std::string& n : Names(s.folder)) ::unlink((s.folder + "/" + n).c_str());
    ::rmdir(s.folder.c_str());
    for (const std::string& n : Names(journals)) ::unlink((journals + "/" + n).c_str());
    ::rmdir(journals.c_str());
    ::rmdir(state.c_str());
    ::rmdir(base.c_str());
    std::printf("crash %s: %d kills of the save (within %ld us), journal left %d", NameOf(edge), kills, range,
                withJournal);
    if (edge == Edge::Replaced) std::printf(", replaced file left alone and said %d", kept);
    if (edge == Edge::TwoOpeners) std::printf(", rolled back and said %d", said);
    if (edge == Edge::RollbackKilled) std::printf(", rollbacks killed %d, said %d", rollbackKills, said);
    std::printf(", broken %d\n", broken);
    std::fflush(stdout);
    return broken;
}

// ---- the batch's leftovers: `--export-dir --jobs 8` of the real program
// is killed at a random moment; the next batch into the same folder must
// end well and leave no hidden file of ours there. The kills rotate among
// SVG, PNG and 3dg outputs.
#ifdef PLOSKVAR_EXE
pid_t StartBatch(const std::string& out, const char* format, const std::vector<std::string>& inputs)
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<std::string> args = {"ploskvar", "--export-dir", out, "--format", format, "--jobs", "8"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(PLOSKVAR_EXE, argv.data());
    ::_exit(127);
}

int Finish(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::size_t Hidden(const std::string& folder)
{
    std::size_t n = 0;
    for (const std::string& name : Names(folder)) n += name[0] == '.';
    return n;
}

int RunBatch(int kills, std::mt19937& random)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ploskvar-batch-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return 1;
    const std::string base = buf.data(), state = base + "/state", in = base + "/in", out = base + "/out";
    ::mkdir(state.c_str(), 0700);
    ::mkdir(in.c_str(), 0700);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::vector<std::string> inputs;
    for (int i = 0; i < 60; ++i) {
        TSlika p;
        p.PointCount = 3;
        p.X[1] = static_cast<int16_t>(100 + i);
        p.Y[2] = 50;
        p.Z[3] = 70;
        p.LineCount = 2;
        p.Lines[1] = {1, 2};
        p.Lines[2] = {2, 3};
        const RecordBytes r = EncodeRecord(p);
        inputs.push_back(in + "/p" + std::to_string(i) + ".3dg");
        if (!WriteAll(inputs.back(), Bytes(r.begin(), r.end()))) return 1;
    }
    const char* formats[] = {"svg", "png", "3dg"};
    const auto start = std::chrono::steady_clock::now();
    for (const char* f : formats)
        if (Finish(StartBatch(out, f, inputs)) != 0) {
            std::fprintf(stderr, "the batch into %s (%s) failed without a kill\n", out.c_str(), f);
            return 1;
        }
    const long range = std::max<long>(
        1000,
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 3);
    int broken = 0, leftAtKill[3] = {0, 0, 0};
    for (int t = 0; t < kills; ++t) {
        const char* format = formats[t % 3];
        const pid_t child = StartBatch(out, format, inputs);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, range)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        leftAtKill[t % 3] += static_cast<int>(Hidden(out));
        const int rc = Finish(StartBatch(out, format, inputs));
        const std::size_t hidden = Hidden(out);
        if (rc != 0 || hidden != 0) {
            std::fprintf(stderr, "trial %d (%s): the next batch %s\n", t, format, rc ? "failed" : "left hidden files");
            for (const std::string& n : Names(out))
                if (n[0] == '.') std::fprintf(stderr, "  %s\n", n.c_str());
            ++broken;
            for (const std::string& n : Names(out)) ::unlink((out + "/" + n).c_str());
        }
    }
    for (const std::string& folder : {out, in})
        for (const std::string& n : Names(folder)) ::unlink((folder + "/" + n).c_str());
    for (const std::string& folder : {out, in}) ::rmdir(folder.c_str());
    std::system(("rm -rf '" + state + "' '" + base + "'").c_str());
    std::printf(
        "crash batch --jobs 8, 60 outputs: %d kills (within %ld us), hidden files at the kill svg %d, png %d, "
        "3dg %d, after the next batch broken %d\n",
        kills, range, leftAtKill[0], leftAtKill[1], leftAtKill[2], broken);
    std::fflush(stdout);
    return broken;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // --edges: the journal's edges, a test of its own; --batch the batch's leftovers.
    const bool edges = argc > 1 && std::string(argv[1]) == "--edges";
    const bool batch = argc > 1 && std::string(argv[1]) == "--batch";
    if (edges || batch) {
        --argc;
        ++argv;
    }
    const int trials = argc > 1 ? std::atoi(argv[1]) : 300;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    std::printf("crash seed %u%s\n", seed, Root() ? " (saving as nobody)" : "");
    std::mt19937 random(seed);
    int broken = 0;
    if (batch) {
#ifdef PLOSKVAR_EXE
        broken = RunBatch(trials, random);
#endif
        std::printf("crash: %s\n", broken ? "FAILED" : "passed");
        return broken ? 1 : 0;
    }
    if (edges) {
        for (const Edge edge : {Edge::Replaced, Edge::TwoOpeners, Edge::RollbackKilled})
            broken += RunEdge(edge, trials, random);
        std::printf("crash: %s\n", broken ? "FAILED" : "passed");
        return broken ? 1 : 0;
    }
    for (const Kind kind : {Kind::Replace, Kind::HardLink, Kind::Identity, Kind::ReadOnlyFolder, Kind::ExportHardLink,
                            Kind::ExportReadOnlyFolder})
        broken += Run(kind, trials, random).broken;
    std::printf("crash: %s\n", broken ? "FAILED" : "passed");
    return broken ? 1 : 0;
}
