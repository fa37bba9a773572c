// The picture file steps, each one checked; the first failure is the one
// reported.
#include "io/picfile.h"

#include <sys/stat.h>

#include <vector>

#include "io/fileops.h"
#include "model/record.h"

using fileops::AtomicWriter;
using fileops::ErrorText;
using fileops::Reader;

std::string PictureFromBytes(std::span<const uint8_t> bytes, TSlika& into)
{
    if (bytes.size() < RecordSize) return ErrorText(fileops::ShortRead);
    const TSlika pic = DecodeRecord(bytes.first<RecordSize>());
    if (!IsUsablePicture(pic)) return InvalidPictureText;
    into = pic;
    return {};
}

std::string ReadPicture(const std::string& path, TSlika& into)
{
    Reader file;
    if (const int e = file.Open(path)) return ErrorText(e);
    RecordBytes bytes{};
    std::size_t got = 0;
    const int readError = file.Read(bytes.data(), bytes.size(), got);
    // Closed also after a failed read; that failure is the one to report.
    const int closeError = file.Close();
    if (readError) return ErrorText(readError);
    if (got < bytes.size()) return ErrorText(fileops::ShortRead);
    if (closeError) return ErrorText(closeError);
    return PictureFromBytes(std::span<const uint8_t>(bytes.data(), got), into);
}

namespace {

// Copies what `old` holds beyond the first record into `out`.
int CopyTail(Reader& old, AtomicWriter& out)
{
    if (!old.IsRegular()) return 0;
    if (const int e = old.SeekTo(RecordSize)) return e;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        std::size_t got = 0;
        if (const int e = old.Read(chunk.data(), chunk.size(), got)) return e;
        if (got == 0) return 0;
        if (const int e = out.Write(chunk.data(), got)) return e;
        if (got < chunk.size()) return 0;
    }
}

int Write(const std::string& path, const TSlika& pic)
{
    // An existing file's bytes beyond the record belong to it and are kept.
    Reader old;
    struct stat info {};
    bool hasOld = false;
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        hasOld = true;
        if (const int e = old.Open(path)) return e;
    } else if (errno != ENOENT) {
        return errno;
    }

    AtomicWriter out;
    if (const int e = out.Open(path)) return e;
    const RecordBytes bytes = EncodeRecord(pic);
    if (const int e = out.Write(bytes.data(), bytes.size())) return e;
    if (hasOld) {
        if (const int e = CopyTail(old, out)) return e;
        if (const int e = old.Close()) return e;
    }
    if (const int e = out.Flush()) return e;
    return out.Commit();
}

}  // namespace

std::string WritePicture(const std::string& path, const TSlika& pic)
{
    const int e = Write(path, pic);
    return e ? ErrorText(e) : std::string{};
}
