// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: see edit_check.h for what it drives and checks.
#include <cstdio>
#include <cstdlib>

#include "edit_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = edit_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "edit check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
