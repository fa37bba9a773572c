// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/recent.h"

#include <algorithm>

RecentPictures::RecentPictures(const std::vector<std::string>& paths)
{
    // Oldest first, so that the newest ends in front.
    std::for_each(paths.rbegin(), paths.rend(), [this](const std::string& path) {
        // Use puts each path in front of the ones before it, so a repeated path ends at its first
        // place: a, b, a gives a, b.
        if (!path.empty()) Use(path);
    });
}

void RecentPictures::Use(const std::string& path)
{
    if (path.empty()) return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    // The insert adds one entry at most, so this drops only the oldest.
    if (paths_.size() > static_cast<size_t>(Capacity)) paths_.resize(Capacity);
}

void RecentPictures::Remove(const std::string& path)
{
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}
