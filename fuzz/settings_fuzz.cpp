// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as the settings file.
#include <cstdio>
#include <cstdlib>

#include "settings_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = settings_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "settings check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
