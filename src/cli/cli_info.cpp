// SPDX-License-Identifier: GPL-3.0-or-later
// What --info says of one picture: a line, or a JSON object.
#include <algorithm>
#include <string>

#include "cli/cli.h"
#include "core/model/indices.h"

namespace {

// Turns one picture into what --info prints, either a line of text or a JSON object. Both forms
// take their box from the same pass over points 1 up to the point count, so point 0 never
// stretches it. The empty flag, not the zeros in lo and hi, tells a picture without points from
// one whose points all lie at 0. Neither form ends in a newline; RunInfo adds the separators.
struct Box3 {
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;
};

Box3 BoundingBox(const TSlika& pic)
{
    Box3 b;
    const int n = PointCountOf(pic);
    for (int p = 1; p <= n; ++p) {
        const int c[3] = {pic.X[p], pic.Y[p], pic.Z[p]};
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = b.empty ? c[a] : std::min(b.lo[a], c[a]);
            b.hi[a] = b.empty ? c[a] : std::max(b.hi[a], c[a]);
        }
        // Cleared only after all three axes: the first point must set lo and hi on each, or y and
        // z would be compared with the initial 0. Points (5,7,9) and (2,8,9) print as x 2..5, y
        // 7..8, z 9..9.
        b.empty = false;
    }
    return b;
}

}  // namespace

std::string InfoLine(const std::string& path, const TSlika& pic)
{
    std::string line = ShownName(path) + ": " + std::to_string(pic.PointCount) + " points, " +
                       std::to_string(pic.LineCount) + " lines; saved " + std::to_string(pic.SavedPointCount) +
                       " points, " + std::to_string(pic.SavedLineCount) + " lines; box ";
    const Box3 b = BoundingBox(pic);
    if (b.empty) {
        line += "none";
    } else {
        const char* names = "xyz";
        for (int a = 0; a < 3; ++a) {
            line += a ? ", " : "";
            line += std::string(1, names[a]) + " " + std::to_string(b.lo[a]) + ".." + std::to_string(b.hi[a]);
        }
    }
    line += pic.OrientCentred == 1 ? "; orientation point centred" : "; orientation point free";
    return line;
}

std::string InfoJson(const std::string& path, const TSlika& pic)
{
    std::string o = "{\"file\": " + JsonString(path) + ", \"points\": " + std::to_string(pic.PointCount) +
                    ", \"lines\": " + std::to_string(pic.LineCount) +
                    ", \"savedPoints\": " + std::to_string(pic.SavedPointCount) +
                    ", \"savedLines\": " + std::to_string(pic.SavedLineCount) + ", \"box\": ";
    const Box3 b = BoundingBox(pic);
    if (b.empty) {
        o += "null";
    } else {
        o += "{\"min\": [" + std::to_string(b.lo[0]) + ", " + std::to_string(b.lo[1]) + ", " + std::to_string(b.lo[2]) +
             "], \"max\": [" + std::to_string(b.hi[0]) + ", " + std::to_string(b.hi[1]) + ", " +
             std::to_string(b.hi[2]) + "]}";
    }
    // The std::string at the front makes the sum a string; two plain character pointers cannot be
    // added.
    o += std::string(", \"orientCentred\": ") + (pic.OrientCentred == 1 ? "true" : "false") + "}";
    return o;
}
