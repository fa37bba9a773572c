// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a loaded picture through everything it reaches.
#include <cstdio>
#include <cstdlib>

#include "render_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = render_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "render check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
