// SPDX-License-Identifier: GPL-3.0-or-later
// The last folder of each file dialog, kept between runs. The dialogs ask
// by their title, so every dialog remembers its own folder.
#pragma once

#include <string>

class FolderMemory {
public:
    virtual ~FolderMemory() = default;
    // "" when nothing is remembered for that dialog.
    virtual std::string LastFolder(const std::string& dialog) const = 0;
    virtual void RememberFolder(const std::string& dialog, const std::string& folder) = 0;
};
