// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden names of a save's new file, their mark, and what killed saves left.
#include <QMessageAuthenticationCode>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "storage/fileops_internal.h"

namespace fileops {

namespace {

constexpr const char* TemporarySuffix = ".ploskvar-save";
constexpr std::size_t MarkDigits = 32;  // 16 of the save's own, 16 of the key's mark

// An HMAC-SHA256 under the user's key over `own`, a slash and the leaf, cut to 8 bytes, which
// gives 16 hex digits. The whole leaf goes in, not just its LeafPart, so two long names that share
// their first 200 bytes still get different marks.
std::string Mark(const std::string& leaf, const std::string& own)
{
    const std::array<uint8_t, 32> key = durable::UserKey();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256,
                                   QByteArray(reinterpret_cast<const char*>(key.data()), key.size()));
    mac.addData(own.data(), static_cast<qsizetype>(own.size()));
    mac.addData("/", 1);
    mac.addData(leaf.data(), static_cast<qsizetype>(leaf.size()));
    return mac.result().left(8).toHex().toStdString();
}

}  // namespace

std::string LeafPart(const std::string& leaf)
{
    // Room for the additions within the 255-byte name limit; never a cut
    // through a UTF-8 character.
    std::size_t n = std::min<std::size_t>(leaf.size(), 200);
    while (n > 0 && n < leaf.size() && (static_cast<unsigned char>(leaf[n]) & 0xC0) == 0x80) --n;
    // For a 201-byte leaf ending in a two-byte character, n starts at 200, finds a continuation
    // byte there and steps back to 199, dropping the whole character. A leaf of 200 bytes or fewer
    // is returned uncut.
    return leaf.substr(0, n);
}

std::string TemporaryName(const std::string& leaf)
{
    const std::string own = durable::RandomHex();
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name += LeafPart(leaf);
    name += ".";
    name += own;
    name += Mark(leaf, own);
    name += TemporarySuffix;
    return name;
}

bool IsOurTemporaryName(const std::string& leaf, const std::string& name)
{
    const std::string part = LeafPart(leaf);
    const std::size_t suffix = std::char_traits<char>::length(TemporarySuffix);
    // The exact length comes first because the indexes and substrings below rely on it. For the
    // leaf "a.png" it is 1 + 5 + 1 + 32 + 14 = 53.
    if (name.size() != 1 + part.size() + 1 + MarkDigits + suffix) return false;
    if (name[0] != '.' || name.compare(1, part.size(), part) != 0 || name[1 + part.size()] != '.') return false;
    if (name.compare(name.size() - suffix, suffix, TemporarySuffix) != 0) return false;
    const std::string digits = name.substr(2 + part.size(), MarkDigits);
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    // The first 16 digits are the save's own part; the mark is computed again from them and must
    // equal the last 16.
    return Mark(leaf, digits.substr(0, MarkDigits / 2)) == digits.substr(MarkDigits / 2);
}

namespace detail {

int CreateTemporary(int dirfd, const std::string& leaf, std::string& tmpName, mode_t mode, Fd& out, bool& named)
{
    // An unnamed file disappears with its last descriptor, so a save killed before naming it
    // leaves nothing behind. O_EXCL is left out because it would forbid linking the file later.
    const int fd = ::openat(dirfd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        out.Reset(fd);
        named = false;
        ::flock(fd, LOCK_EX | LOCK_NB);
        return 0;
    }
    // These errors can mean that unnamed files are not supported here, so a named one is tried;
    // others, such as a full disk, go back to the caller.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return LastError();
    for (int tries = 0; tries < NameTries; ++tries) {
        tmpName = TemporaryName(leaf);
        const int nfd = ::openat(dirfd, tmpName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
        if (nfd < 0 && errno == EEXIST) continue;
        if (nfd < 0) return LastError();
        out.Reset(nfd);
        named = true;
        ::flock(nfd, LOCK_EX | LOCK_NB);
        return 0;
    }
    return EEXIST;
}

int LinkUnnamed(int fd, int dirfd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int viaProc = LastError();
    if (viaProc == EEXIST) return viaProc;
    // Needs no /proc, but may need a privilege the first way does not, so it comes second. If it
    // fails too, the first error is reported.
    if (::linkat(fd, "", dirfd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return viaProc;
}

void RemoveOurLeftovers(const Job& job) { RemoveOurLeftovers(job.dirfd, {job.place.leaf}); }

void RemoveOurLeftovers(int dirfd, const std::vector<std::string>& leaves)
{
    // Opened anew rather than duplicated, so the reading has its own position and closedir leaves
    // the caller's `dirfd` open.
    const int copy = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    // Names are gathered first and removed after closedir, so the folder is not changed by this
    // loop while it is read.
    std::vector<std::string> ours;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() < 2 || n[0] != '.') continue;
        for (const std::string& leaf : leaves) {
            std::string prefix = ".";  // appended: GCC 12 warns falsely (-Wrestrict) on "." + string
            prefix += LeafPart(leaf);
            prefix += ".";
            if (n.compare(0, prefix.size(), prefix) == 0 && IsOurTemporaryName(leaf, n)) {
                ours.push_back(n);
                break;
            }
        }
    }
    ::closedir(d);
    for (const std::string& n : ours) {
        // O_NONBLOCK keeps a pipe under such a name from hanging the open before fstat can refuse
        // it.
        Fd fd(::openat(dirfd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat open {
        }, named{};
        if (!fd.Valid() || ::fstat(fd.Get(), &open) != 0 || !S_ISREG(open.st_mode) || open.st_uid != ::geteuid())
            continue;
        // CreateTemporary's lock lasts while the save holds its file open, so a refused lock
        // leaves the name alone.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // The name may have been moved or reused between the open and the lock, so it must still
        // lead to the locked file before it is unlinked.
        if (::fstatat(dirfd, n.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != open.st_ino ||
            named.st_dev != open.st_dev)
            continue;
        ::unlinkat(dirfd, n.c_str(), 0);
    }
}

}  // namespace detail

}  // namespace fileops
