// kill -9 during saves: a child saves two pictures in turn over one file
// and is killed at a random moment; after each kill the file must hold
// exactly one of the two, and the folder nothing else, with two exceptions
// the next save removes: a file written in place may leave its complete
// copy NAME~, and a kill between naming the finished new file and renaming
// it over the old one (Linux cannot put an unnamed file over a name in one
// step) leaves that complete file under our hidden name.
//   ploskvar_crash TRIALS [SEED]    exits 1 when any trial broke the rules
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "io/fileops.h"
#include "model/record.h"

namespace {

using Bytes = std::vector<uint8_t>;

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
    return names;
}

RecordBytes Picture(int16_t mark)
{
    TSlika p;
    p.PointCount = 2;
    p.X[1] = mark;
    p.Y[2] = static_cast<int16_t>(-mark);
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    return EncodeRecord(p);
}

struct Counts {
    int trials = 0, old = 0, fresh = 0, torn = 0, leftBehind = 0, hiddenKept = 0, copyKept = 0, broken = 0;
};

// One way of saving: over a lone file (replaced by rename) or over a file
// with a second hard link (written in place beside a copy).
Counts Run(bool linked, int trials, std::mt19937& random)
{
    Counts c;
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ploskvar-crash-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        c.broken = 1;
        return c;
    }
    const std::string folder = buf.data();
    const std::string path = folder + "/pic.3dg";
    const std::string twin = folder + "/twin.3dg";

    const RecordBytes a = Picture(111), b = Picture(-222);
    Bytes tail(20000 - RecordSize);
    for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<uint8_t>(i * 13 + 5);
    auto whole = [&](const RecordBytes& r) {
        Bytes out(r.begin(), r.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const Bytes wholeA = whole(a), wholeB = whole(b);
    WriteAll(path, wholeA);
    if (linked) ::link(path.c_str(), twin.c_str());
    const std::vector<std::string> clean = linked ? std::vector<std::string>{"pic.3dg", "twin.3dg"}
                                                  : std::vector<std::string>{"pic.3dg"};
    auto sameNames = [&](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names == clean;
    };

    // The length of one save sets the range of the kill moments.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) fileops::Save(path, i % 2 ? a : b, fileops::Tail::Keep);
    const auto perSave = (std::chrono::steady_clock::now() - start) / 20;
    const long range = std::max<long>(50, 4 * std::chrono::duration_cast<std::chrono::microseconds>(perSave).count());

    for (int t = 0; t < trials; ++t) {
        ++c.trials;
        const Bytes before = ReadAll(path);
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i) fileops::Save(path, (i + (before == wholeA)) % 2 ? a : b, fileops::Tail::Keep);
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, range)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const Bytes now = ReadAll(path);
        const bool whole = now == wholeA || now == wholeB;
        std::vector<std::string> names = Names(folder);
        const std::string copyName = "pic.3dg~";
        const bool hasCopy = std::find(names.begin(), names.end(), copyName) != names.end();
        if (hasCopy) names.erase(std::find(names.begin(), names.end(), copyName));
        const std::string hiddenName = fileops::TemporaryName("pic.3dg");
        if (const auto h = std::find(names.begin(), names.end(), hiddenName); h != names.end()) {
            names.erase(h);
            const Bytes hidden = ReadAll(folder + "/" + hiddenName);
            if (hidden == wholeA || hidden == wholeB) {
                ++c.hiddenKept;
            } else {
                std::fprintf(stderr, "trial %d: an incomplete file under the hidden name\n", t);
                ++c.broken;
            }
        }
        if (!whole) ++c.torn;
        if (whole && now == before) ++c.old;
        if (whole && now != before) ++c.fresh;
        if (!sameNames(names)) {
            for (const std::string& n : names) std::fprintf(stderr, "trial %d left behind: %s\n", t, n.c_str());
            ++c.leftBehind;
            ++c.broken;
        }
        if (hasCopy) {
            // Allowed only in place, and only as a complete old file.
            const Bytes copy = ReadAll(folder + "/" + copyName);
            if (linked && (copy == wholeA || copy == wholeB)) {
                ++c.copyKept;
            } else {
                ++c.broken;
            }
        } else if (!whole) {
            ++c.broken;  // torn with no copy to come back to
        }
        if (linked && ReadAll(twin) != now) ++c.broken;
        // The next save cleans up whatever the killed one left.
        if (!whole && hasCopy) WriteAll(path, wholeA);  // what a user would restore from the copy
        if (fileops::Save(path, a, fileops::Tail::Keep) != 0 || !sameNames(Names(folder)) || ReadAll(path) != wholeA) {
            std::fprintf(stderr, "trial %d: the save after the kill did not clean up\n", t);
            ++c.broken;
        }
        if (t % 2) fileops::Save(path, b, fileops::Tail::Keep);
    }
    for (const std::string& n : Names(folder)) ::unlink((folder + "/" + n).c_str());
    ::rmdir(folder.c_str());
    std::printf("crash %s: %d trials (kills within %ld us), old %d, new %d, torn %d, left behind %d, "
                "complete hidden file %d, complete copy %d\n",
                linked ? "in place (hard link)" : "replace", c.trials, range, c.old, c.fresh, c.torn, c.leftBehind,
                c.hiddenKept, c.copyKept);
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    const int trials = argc > 1 ? std::atoi(argv[1]) : 300;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    std::printf("crash seed %u\n", seed);
    std::mt19937 random(seed);
    int broken = 0;
    for (const bool linked : {false, true}) {
        const Counts c = Run(linked, trials, random);
        broken += c.broken;
        // Replacing must never tear the file nor leave anything at all.
        if (!linked && c.torn + c.leftBehind > 0) broken += 1;
    }
    std::printf("crash: %s\n", broken ? "FAILED" : "passed");
    return broken ? 1 : 0;
}
