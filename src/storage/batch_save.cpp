// SPDX-License-Identifier: GPL-3.0-or-later
// The grouped save: stage (write unnamed), sync the group's data, name,
// sync the folders. Anything unusual goes to fileops::Save unchanged.
#include "storage/batch_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "storage/fileops_internal.h"

namespace batchsave {

namespace {

using durable::LastError;
using durable::WriteAt;

// Gives the unnamed file `fd` the name `target` (an absolute or relative path).
int LinkUnnamed(int fd, const std::string& target) { return fileops::detail::LinkUnnamed(fd, AT_FDCWD, target); }

using durable::SyncFolder;

// Threads kept for the life of the process: a group's syncs and names run
// on them, as starting 32 threads for every group cost more than the syncs
// themselves where they are quick (a RAM disk), and took the cores the
// conversions were using.
class Pool {
public:
    static Pool& Shared()
    {
        static Pool pool;
        return pool;
    }
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Runs `work(i)` for i in [0, n) on the calling thread and up to
    // `threads` - 1 of the pool's.
    void Run(std::size_t n, std::size_t threads, const std::function<void(std::size_t)>& work)
    {
        threads = std::min(threads, n);
        if (threads <= 1) {
            for (std::size_t i = 0; i < n; ++i) work(i);
            return;
        }
        std::lock_guard<std::mutex> one(runLock_);  // one round at a time
        std::unique_lock<std::mutex> hold(lock_);
        // A thread started now takes part in this round already.
        while (threads_.size() < threads - 1) threads_.emplace_back([this, seen = round_] { Serve(seen); });
        work_ = &work;
        n_ = n;
        next_.store(0, std::memory_order_relaxed);
        helpers_ = threads - 1;
        ++round_;
        hold.unlock();
        wake_.notify_all();
        Take(work, n);
        hold.lock();
        // Helpers not awake yet stay asleep; `work` lives on the caller's
        // stack, so those in it are waited for.
        helpers_ = 0;
        done_.wait(hold, [this] { return busy_ == 0; });
        work_ = nullptr;
    }

private:
    void Take(const std::function<void(std::size_t)>& work, std::size_t n)
    {
        for (std::size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < n;) work(i);
    }
    void Serve(std::size_t seen)
    {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return quit_ || (round_ != seen && helpers_ > 0); });
            if (quit_) return;
            seen = round_;
            --helpers_;
            ++busy_;
            const auto* work = work_;
            const std::size_t n = n_;
            hold.unlock();
            Take(*work, n);
            hold.lock();
            if (--busy_ == 0) done_.notify_all();
        }
    }

    std::mutex runLock_, lock_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::size_t n_ = 0, round_ = 0, helpers_ = 0, busy_ = 0;
    std::atomic<std::size_t> next_{0};
    bool quit_ = false;
};

// Syncs waiting on the disk, not on a core: more of them than cores.
constexpr std::size_t SyncThreads = 32;

// Descriptors a batch holds beside its staged outputs: inputs, folders,
// journals, the standard three.
constexpr std::size_t OtherDescriptors = 64;

}  // namespace

// Puts a staged file under its name; 0 or the error number.
int Name(Staged& s)
{
    if (!s.namedTemp_) {
        // A free name is taken in one step; an old file is replaced by rename.
        int e = s.replaces_ ? EEXIST : LinkUnnamed(s.fd_, s.path_);
        if (e != EEXIST) return e;
        // A hidden name someone else holds is left alone: another one is drawn.
        for (int tries = 0; tries < 16; ++tries) {
            s.tmp_ = s.folder_ + "/" + fileops::TemporaryName(s.leaf_);
            e = LinkUnnamed(s.fd_, s.tmp_);
            if (e != EEXIST) break;
        }
        if (e) return e;
        s.namedTemp_ = true;
    }
    if (::rename(s.tmp_.c_str(), s.path_.c_str()) != 0) return LastError();
    s.namedTemp_ = false;
    return 0;
}

Staged::~Staged() { Release(); }

Staged::Staged(Staged&& other) noexcept { *this = std::move(other); }

Staged& Staged::operator=(Staged&& other) noexcept
{
    if (this == &other) return *this;
    Release();
    path_ = std::move(other.path_);
    folder_ = std::move(other.folder_);
    leaf_ = std::move(other.leaf_);
    bytes_ = std::move(other.bytes_);
    tail_ = other.tail_;
    fd_ = std::exchange(other.fd_, -1);
    replaces_ = other.replaces_;
    tmp_ = std::move(other.tmp_);
    namedTemp_ = std::exchange(other.namedTemp_, false);
    return *this;
}

// An output never named leaves nothing behind.
void Staged::Release()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (namedTemp_) ::unlink(tmp_.c_str());  // ours: made with O_EXCL or linked by us
    namedTemp_ = false;
}

Staged Stage(const std::string& path, std::vector<uint8_t> bytes, fileops::Tail tail)
{
    Staged s;
    s.path_ = path;
    s.tail_ = tail;
    s.bytes_ = std::move(bytes);
    const auto slash = path.rfind('/');
    s.folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    s.leaf_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (s.leaf_.empty() || s.leaf_ == "." || s.leaf_ == "..") return s;

    // Only a missing name or a plain regular file of ours is replaced here.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode) || old.st_nlink != 1 || old.st_uid != ::geteuid()) return s;
        if (tail == fileops::Tail::Keep && old.st_size > static_cast<off_t>(s.bytes_.size())) return s;
        if (::llistxattr(path.c_str(), nullptr, 0) != 0) return s;
        s.replaces_ = true;
    } else if (errno != ENOENT) {
        return s;
    }

    const mode_t mode = s.replaces_ ? 0600 : 0666;
    int fd = ::open(s.folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return s;
        // No unnamed files here: the hidden name of the single save, fresh.
        for (int tries = 0; tries < 16; ++tries) {
            s.tmp_ = s.folder_ + "/" + fileops::TemporaryName(s.leaf_);
            fd = ::open(s.tmp_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EEXIST) break;
        }
        if (fd < 0) return s;
        s.namedTemp_ = true;
    }
    s.fd_ = fd;
    // Held until the output is named, so a save of the same leaf that
    // clears leftovers sees this hidden file as a live one.
    ::flock(fd, LOCK_EX | LOCK_NB);
    auto single = [&s] {
        s.Release();
        return std::move(s);
    };
    if (s.replaces_) {
        // The new file takes the old one's group and mode, and carries no
        // attributes (a folder's default ACL) the old one lacked.
        struct stat now {};
        if (::fstat(fd, &now) != 0) return single();
        if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) return single();
        if (::fchmod(fd, old.st_mode & 07777) != 0) return single();
        if (::flistxattr(fd, nullptr, 0) != 0) return single();
    }
    if (WriteAt(fd, s.bytes_.data(), s.bytes_.size(), 0) != 0) return single();
    s.bytes_ = {};
    return s;
}

std::vector<int> Publish(std::span<Staged> group, const Options& options)
{
    std::vector<int> result(group.size(), 0);
    std::vector<std::size_t> grouped, single;
    for (std::size_t i = 0; i < group.size(); ++i) (group[i].Grouped() ? grouped : single).push_back(i);

    // 0. What killed batches left for these outputs, as the single save
    // removes it: one reading of each folder. The group's own hidden files
    // are locked, so they stay.
    std::map<std::string, std::vector<std::string>> leaves;
    for (const Staged& s : group)
        if (s.Grouped()) leaves[s.folder_].push_back(s.leaf_);
    for (const auto& [folder, names] : leaves) {
        const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) continue;
        fileops::detail::RemoveOurLeftovers(dir, names);
        ::close(dir);
    }

    // 1. The data of every grouped output, before any of them is named.
    if (options.durability == Durability::FileSystem) {
        std::map<dev_t, int> byDevice;
        for (std::size_t i : grouped) {
            struct stat info {};
            if (::fstat(group[i].fd_, &info) != 0) {
                result[i] = LastError();
                continue;
            }
            auto [at, added] = byDevice.try_emplace(info.st_dev, 0);
            if (added) at->second = ::syncfs(group[i].fd_) == 0 ? 0 : LastError();
            result[i] = at->second;
        }
    } else {
        // Writeback of all of them starts first, so the waits overlap.
        for (std::size_t i : grouped) ::sync_file_range(group[i].fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        Pool::Shared().Run(grouped.size(), SyncThreads, [&](std::size_t k) {
            const std::size_t i = grouped[k];
            result[i] = ::fdatasync(group[i].fd_) == 0 ? 0 : LastError();
        });
    }
    if (options.dataSyncFault)
        for (std::size_t i : grouped)
            if (!result[i]) result[i] = options.dataSyncFault(group[i].path_);

    // 2. Names: each file is whole on the disk already, so they go in any
    // order, on several threads (a folder's own lock orders them anyway).
    Pool::Shared().Run(grouped.size(), std::max<std::size_t>(options.threads, 1), [&](std::size_t k) {
        const std::size_t i = grouped[k];
        if (!result[i]) result[i] = Name(group[i]);
        group[i].Release();
    });
    // 3. Each folder that got a name, synced once.
    std::map<std::string, std::vector<std::size_t>> namedIn;
    for (std::size_t i : grouped)
        if (!result[i]) namedIn[group[i].folder_].push_back(i);
    for (const auto& [folder, outputs] : namedIn) {
        int e = SyncFolder(folder);
        if (!e && options.folderSyncFault) e = options.folderSyncFault(folder);
        if (e)
            for (std::size_t i : outputs) result[i] = e;
    }

    // The outputs kept aside, one by one as any save.
    for (std::size_t i : single) {
        Staged& s = group[i];
        result[i] = fileops::Save(s.path_, s.bytes_, s.tail_);
        s.bytes_ = {};
    }
    return result;
}

std::size_t GroupLimit()
{
    // Each staged output holds a descriptor until its group is named, and
    // two groups may be staged at once.
    rlimit limit{};
    std::size_t room = 256;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        room =
            limit.rlim_cur > 2 * OtherDescriptors ? static_cast<std::size_t>(limit.rlim_cur - OtherDescriptors) / 2 : 1;
    return std::clamp<std::size_t>(room, 1, 256);
}

void ReserveDescriptors()
{
    std::size_t wanted = 2 * GroupLimit() + OtherDescriptors;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        wanted = std::min<std::size_t>(wanted, static_cast<std::size_t>(limit.rlim_cur));
    const int any = ::open("/", O_PATH | O_CLOEXEC);
    if (any < 0) return;
    // The lowest free number at or above the last one: the table grows to hold it.
    const int last = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(wanted) - 1);
    if (last >= 0) ::close(last);
    ::close(any);
}

}  // namespace batchsave
