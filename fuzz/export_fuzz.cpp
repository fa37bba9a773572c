// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: see export_check.h for what it drives and checks.
#include <cstdio>
#include <cstdlib>

#include "export_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = export_check::Check(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "export check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
