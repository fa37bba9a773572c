// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the file commands see it when a picture comes in or goes
// out: its caption, the file used and the orientation option the picture
// carries.
#pragma once

#include <string>

class PictureHost {
public:
    virtual ~PictureHost() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetOrientCentred(bool checked) = 0;
    // A picture file was opened or saved under `path` (for the list of
    // recent pictures and the quick save).
    virtual void PictureFileUsed(const std::string& path) = 0;
};
