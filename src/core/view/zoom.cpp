// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/zoom.h"

#include "core/model/numeric.h"

namespace {

// Converts between zoom list entries and factors, and steps either one. Factors run from large to
// small, so enlarging lowers the index while it doubles the factor.
constexpr double Factors[ZoomEntries] = {8.0, 4.0, 2.0, 1.0, 0.5, 0.25, 0.125};

}  // namespace

double ZoomFromIndex(int index, double current) { return index >= 0 && index < ZoomEntries ? Factors[index] : current; }

int PovecajIndex(int index) { return index > 0 ? index - 1 : index; }

int PomanjsajIndex(int index) { return index < ZoomEntries - 1 ? index + 1 : index; }

int NormalIndex(int) { return ZoomNormalIndex; }

// The limits are equality tests: every path keeps the factor a power of two.
double ZoomIn(double zoom) { return zoom != MaxZoom ? zoom * 2 : zoom; }

double ZoomOut(double zoom) { return zoom != MinZoom ? zoom / 2 : zoom; }

ZoomLabel ZoomLabelFor(double zoom)
{
    // 2 gives "2x" in black and 0.25 gives "4x" in red; 1 counts as enlarging.
    if (zoom >= 1) return {std::to_string(RoundEven(zoom)) + "x", false};
    return {std::to_string(RoundEven(1 / zoom)) + "x", true};
}

std::optional<int> ZoomListIndex(double zoom)
{
    // Exact comparison works because these powers of two have exact doubles; 3.0 finds no entry.
    std::optional<int> index;
    for (int i = 0; i < ZoomEntries; ++i)
        if (zoom == Factors[i]) index = i;
    return index;
}
