// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the last pictures opened or saved ("&Zadnje slike"): the
// newest first, each path once, at most Capacity entries.
#pragma once

#include <string>
#include <vector>

class RecentPictures {
public:
    static constexpr int Capacity = 8;

    RecentPictures() = default;
    // Keeps the first Capacity distinct, non-empty paths of `paths`.
    explicit RecentPictures(const std::vector<std::string>& paths);

    // Moves `path` to the front (adding it when new).
    void Use(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};
