// SPDX-License-Identifier: GPL-3.0-or-later
// What every 3D export takes from the picture: the points in the exported
// axes and the lines it can write. Apart from export.h, so that the solid
// exports and the drawing exports share it without including each other.
#pragma once

#include <vector>

#include "core/model/slika.h"

// Exported 3D coordinates: (X, -Y, -Z), so the figure stands upright in a
// right-handed Y-up program with z toward the viewer.
struct Point3 {
    int x, y, z;
};
inline Point3 ExportedPoint(const TSlika& pic, int p) { return {pic.X[p], -pic.Y[p], -pic.Z[p]}; }

// The counted lines whose ends lie in 0..PointCount, and how many are left
// out because an end lies above the point count.
struct CountedLines {
    std::vector<TCrta> kept;
    int leftOut = 0;
};
CountedLines LinesWithinPoints(const TSlika& pic);
