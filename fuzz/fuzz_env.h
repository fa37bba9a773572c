// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz checks' window: the ports' stand-ins at a small size with the
// projection windows shown, and dialogs that answer nothing and record.
#pragma once

#include <string>
#include <vector>

#include "stand_ins.h"

namespace fuzz_env {

struct FuzzWindow : FakeWindow {
    FuzzWindow(int width, int height, int proj) : FakeWindow(width, height, proj, proj)
    {
        surface.projectionsShown = true;
        dialogs.AnswerUnscripted();
    }
    // The messages shown, in order; errors as "error: " and the text.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const std::string& line : dialogs.log) {
            if (line.rfind("info:", 0) == 0) out.push_back(line.substr(5));
            if (line.rfind("error:", 0) == 0) out.push_back("error: " + line.substr(6));
        }
        return out;
    }
};

}  // namespace fuzz_env
