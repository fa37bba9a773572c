// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a recovery in the state folder.
#include <cstdio>
#include <cstdlib>

#include "journal_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = journal_check::Recovery(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "recovery check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
