// SPDX-License-Identifier: GPL-3.0-or-later
// Point and line indices, and the counts that bound them, checked against
// the record's arrays. Counts and line ends may come from a file or from
// stale slots: loops and look-ups go through these and never leave the
// arrays. Only the record here, so that record.cpp needs no editor state;
// the selection's counts are in editor_state.h.
#pragma once

#include <algorithm>

#include "core/model/slika.h"

// A slot of the point table, 0 (the orientation point) to 800.
inline bool ValidPoint(int p) { return p >= 0 && p <= MaxPoints; }
// A slot of the line table, 1 to 1600.
inline bool ValidLine(int i) { return i >= 1 && i <= MaxLines; }
// A point among 0..count.
inline bool PointWithin(int p, int count) { return p >= 0 && p <= count; }
// Both ends among the points 0..count (the whole table by default).
inline bool LineEndsWithin(const TCrta& l, int count = MaxPoints)
{
    return PointWithin(l.A, count) && PointWithin(l.B, count);
}

// A count of points or lines as far as the arrays go: 0..800, 0..1600.
inline int PointsWithin(int count) { return std::clamp(count, 0, MaxPoints); }
inline int LinesWithin(int count) { return std::clamp(count, 0, MaxLines); }

inline int PointCountOf(const TSlika& pic) { return PointsWithin(pic.PointCount); }
inline int LineCountOf(const TSlika& pic) { return LinesWithin(pic.LineCount); }
