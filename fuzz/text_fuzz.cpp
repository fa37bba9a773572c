// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: typed text through the number parser and its fields.
#include <cstdio>
#include <cstdlib>

#include "text_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = text_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "text check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
