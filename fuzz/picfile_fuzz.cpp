// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the bytes of a picture file through the loader the open
// command uses.
#include <cstdio>
#include <cstdlib>

#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = picture_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "picture check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
