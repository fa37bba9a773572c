// SPDX-License-Identifier: GPL-3.0-or-later
// Points and lines put straight into a test's picture, as the record holds
// them: each new point in the next slot, each line between two slots.
#pragma once

#include "core/model/slika.h"

inline int AddPoint(TSlika& pic, int x, int y, int z = 0)
{
    const int p = ++pic.PointCount;
    pic.X[p] = static_cast<int16_t>(x);
    pic.Y[p] = static_cast<int16_t>(y);
    pic.Z[p] = static_cast<int16_t>(z);
    return p;
}

inline void AddLine(TSlika& pic, int a, int b)
{
    pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
}
