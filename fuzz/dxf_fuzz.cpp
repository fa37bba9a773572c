// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any text through the DXF reader and the picture built
// from it, as the import command uses them.
#include <cstdio>
#include <cstdlib>

#include "drawing_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string failure = drawing_check::Check(data, size, DrawingFormat::Dxf);
    if (!failure.empty()) {
        std::fprintf(stderr, "drawing check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
