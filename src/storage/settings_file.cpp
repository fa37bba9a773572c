// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace settingsfile {

// Reads the settings file whole or marks it unusable, moves a bad one aside and holds the lock for
// a writer. A file over the limit, or one that is not regular, leaves `regular` false.
Contents Read(const std::string& path, std::size_t limit)
{
    Contents out;
    const durable::Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
        // Only a missing file counts as absent; one that may not be opened still exists.
        out.exists = errno != ENOENT && errno != ENOTDIR;
        return out;
    }
    out.exists = true;
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= limit) {
        // One byte more than the limit tells a file that grew meanwhile.
        out.bytes.resize(limit + 1);
        std::size_t got = 0;
        const bool failed = durable::ReadAt(fd.Get(), out.bytes.data(), out.bytes.size(), 0, got) != 0;
        out.bytes.resize(got);
        out.regular = !failed && got <= limit;
    }
    return out;
}

void KeepAside(const std::string& path) { (void)durable::KeepAside(path, 1); }

Lock::Lock(const std::string& file)
    : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600))
{
    struct stat st {};
    // If the lock file is unusable, the object simply holds no lock, and the constructor reports
    // nothing.
    if (!fd_.Valid() || ::fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    (void)durable::LockWithin(fd_.Get(), std::chrono::seconds(3));
}

}  // namespace settingsfile
