/*
 * Runs one AtomicWriter through open, write, flush and commit, stopping at the first error, and
 * returns that error's text or an empty string on success.
 */
#include "io/writefile.h"

#include <sys/stat.h>

#include <cerrno>

#include "io/fileops.h"

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return fileops::ErrorText(EISDIR);
    fileops::AtomicWriter out;
    int e = out.Open(path);
    if (!e) e = out.Write(bytes.data(), bytes.size());
    if (!e) e = out.Flush();
    if (!e) e = out.Commit();
    return e ? fileops::ErrorText(e) : std::string{};
}
