// SPDX-License-Identifier: GPL-3.0-or-later
// A save's new file takes the old one's owner, group, mode, ACLs and xattrs.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/fileops_internal.h"

namespace fileops::detail {

namespace {

std::vector<std::string> XattrNames(int fd, int& error)
{
    error = 0;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return {};
            error = LastError();
            return {};
        }
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == ERANGE) continue;  // grew in between
            error = LastError();
            return {};
        }
        std::vector<std::string> names;
        for (ssize_t i = 0; i < got;) {
            const std::string name(buffer.data() + i);
            i += static_cast<ssize_t>(name.size()) + 1;
            if (!name.empty()) names.push_back(name);
        }
        return names;
    }
}

// Gives `to` exactly the extended attributes of `from` (ACLs among them:
// they are the system.posix_acl_* attributes). 0 when that worked.
int CopyXattrs(int from, int to)
{
    int e = 0;
    const std::vector<std::string> wanted = XattrNames(from, e);
    if (e) return e;
    // A default ACL of the folder may have given the new file one of its own.
    const std::vector<std::string> present = XattrNames(to, e);
    if (e) return e;
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
        if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return LastError();
    }
    for (const std::string& name : wanted) {
        std::vector<char> value;
        ssize_t size = 0;
        for (;;) {
            size = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (size < 0) return LastError();
            value.resize(static_cast<std::size_t>(size) + 1);
            size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
            if (size >= 0) break;
            if (errno != ERANGE) return LastError();
        }
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) return LastError();
    }
    return 0;
}

}  // namespace

int CopyIdentity(int old, const struct stat& info, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0) return LastError();
    if ((now.st_uid != info.st_uid || now.st_gid != info.st_gid) && ::fchown(to, info.st_uid, info.st_gid) != 0)
        return LastError();
    if (const int e = CopyXattrs(old, to)) return e;
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(to, info.st_mode & 07777) != 0) return LastError();
    return 0;
}

}  // namespace fileops::detail
