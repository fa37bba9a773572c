// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: command-line arguments (split at NUL) through the parser
// and the two ways names are shown.
#include <cstdio>
#include <cstdlib>

#include "cli_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = cli_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "command-line check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
