// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file steps, each one checked; the first failure is the one
// reported.
#include "formats/picfile.h"

#include "core/model/record.h"
#include "core/ports/texts.h"
#include "storage/fileops.h"

using fileops::ErrorText;
using fileops::Reader;

std::string PictureFromBytes(std::span<const uint8_t> bytes, TSlika& into)
{
    if (bytes.size() < RecordSize) return ErrorText(fileops::ShortRead);
    const TSlika pic = DecodeRecord(bytes.first<RecordSize>());
    if (!IsUsablePicture(pic)) return Tr("Files", InvalidPictureText);
    into = pic;
    return {};
}

std::string ReadPicture(const std::string& path, TSlika& into)
{
    Reader file;
    if (const int e = file.Open(path)) return ErrorText(e, path);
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

std::string WritePicture(const std::string& path, const TSlika& pic)
{
    const RecordBytes bytes = EncodeRecord(pic);
    // An existing file's bytes beyond the record belong to it and are kept.
    const int e = fileops::Save(path, bytes, fileops::Tail::Keep);
    return e ? ErrorText(e, path) : std::string{};
}
