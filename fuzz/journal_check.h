// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a journal of the state folder. The recovery journal: its
// parse, its replay and the orphan search over a folder that holds it
// never fail, and the search offers what the parse read. The save journal:
// aimed at a real scratch file (its identity put in, its checksum made
// again, so the judging and the rollback are reached), the open and the
// start never fail and never make the file longer than the journal could
// hold. Shared by the fuzzers and the replay test of their findings.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/history.h"
#include "storage/durable.h"
#include "storage/fileops.h"
#include "storage/journals/recovery.h"
#include "storage/journals/save_journal.h"

namespace journal_check {

// A scratch folder of this process, made once, emptied by each check.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "ploskvar-journal-check-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(t.data()) ? t : std::string("/nonexistent"));
    }();
    return dir;
}

inline void Empty(const std::filesystem::path& folder)
{
    std::error_code e;
    std::filesystem::remove_all(folder, e);
    std::filesystem::create_directories(folder, e);
}

inline void Write(const std::string& path, const uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) (void)std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline std::string Recovery(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    recovery::Contents contents;
    const bool readable = recovery::Parse(bytes, contents);
    if (readable) {
        History h;
        if (recovery::Replay(contents, h) > contents.changes.size()) return "replayed more than it holds";
    }
    const std::filesystem::path folder = Scratch() / "recovery";
    Empty(folder);
    Write((folder / "recovery-1-00000000.journal").string(), data, size);
    std::vector<recovery::Orphan> found = recovery::FindOrphans(folder.string());
    if (found.size() > 1) return "more than one orphan";
    if (!found.empty() && found[0].readable != readable) return "the search read it otherwise";
    if (!found.empty() && readable && found[0].contents.changes.size() != contents.changes.size())
        return "the search read other changes";
    return {};
}

inline std::string Save(const uint8_t* data, std::size_t size)
{
    const std::filesystem::path root = Scratch() / "save";
    Empty(root);
    const std::string state = (root / "state").string();
    const char* kept = std::getenv("XDG_STATE_HOME");
    const std::string keptState = kept ? kept : "";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string folder = durable::StateFolder();
    durable::MakeFolders(folder);
    const std::string file = (root / "pic.3dg").string();
    std::vector<uint8_t> old(600);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
    Write(file, old.data(), old.size());

    struct statx sx {};
    ::statx(AT_FDCWD, file.c_str(), 0, STATX_INO | STATX_BTIME, &sx);
    const uint64_t dev = (uint64_t{sx.stx_dev_major} << 32) | sx.stx_dev_minor;
    std::vector<uint8_t> journal(data, data + size);
    // A framed journal: its identity (header 20, length 4, then device,
    // inode, birth seconds and nanoseconds) and the entry's checksum.
    if (journal.size() >= 52 && durable::StartsLikeHeader(std::span(journal).first(8))) {
        std::vector<uint8_t> id;
        durable::Put(id, dev, 8);
        durable::Put(id, sx.stx_ino, 8);
        const bool born = (sx.stx_mask & STATX_BTIME) != 0;
        durable::Put(id, born ? static_cast<uint64_t>(sx.stx_btime.tv_sec) : 0, 8);
        durable::Put(id, born ? sx.stx_btime.tv_nsec : 0, 4);
        std::copy(id.begin(), id.end(), journal.begin() + 24);
        const std::size_t length =
            journal[20] | (journal[21] << 8) | (journal[22] << 16) | (std::size_t{journal[23]} << 24);
        if (length <= journal.size() - 28) {
            const uint32_t crc = durable::Crc32(std::span(journal).subspan(20, 4 + length));
            for (int i = 0; i < 4; ++i)
                journal[24 + length + static_cast<std::size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
        }
    }
    char name[96];
    std::snprintf(name, sizeof name, "/save-%llx-%llx-0000000000000000.journal", static_cast<unsigned long long>(dev),
                  static_cast<unsigned long long>(sx.stx_ino));
    Write(folder + name, journal.data(), journal.size());

    SetSaveReport([](const std::string&) {});
    savejournal::SetWaitLimit(std::chrono::milliseconds(0));
    std::string failure;
    {
        fileops::Reader r;
        if (r.Open(file) == 0) (void)r.Close();
    }
    (void)RollBackInterruptedSaves([](const std::string&) {});
    struct stat after {};
    if (::stat(file.c_str(), &after) == 0 && static_cast<uint64_t>(after.st_size) > std::max<uint64_t>(600, size))
        failure = "the file grew past what the journal holds";
    SetSaveReport({});
    ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
    return failure;
}

}  // namespace journal_check
