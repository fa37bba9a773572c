// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures with faces, built by the program's own effects as a user builds
// them: a rectangle, a box, a prism, a revolved profile.
#pragma once

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "picture_lines.h"
#include "stand_ins.h"

namespace solids {

// A closed chain through the points, as the drawing tools leave it: the
// last segment ends on a copy of the first point (or on the first point).
inline TSlika Loop(const std::vector<std::pair<int, int>>& corners, int z = 0, bool duplicateStart = true)
{
    TSlika pic;
    const int first = pic.PointCount + 1;
    for (auto [x, y] : corners) AddPoint(pic, x, y, z);
    const int last = pic.PointCount;
    for (int p = first; p < last; ++p) AddLine(pic, p, p + 1);
    if (duplicateStart) {
        const int copy = AddPoint(pic, corners[0].first, corners[0].second, z);
        AddLine(pic, last, copy);
    } else {
        AddLine(pic, last, first);
    }
    return pic;
}

inline TSlika Rectangle(int x0, int y0, int x1, int y1, bool duplicateStart = true)
{
    return Loop({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0, duplicateStart);
}

inline std::vector<std::pair<int, int>> RegularPolygon(int n, int r, int cx = 0, int cy = 0)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        out.push_back(
            {static_cast<int>(RoundEven(cx + r * std::cos(t))), static_cast<int>(RoundEven(cy + r * std::sin(t)))});
    }
    return out;
}

// A vase's profile from the axis at y = 0 out and back to it.
inline std::vector<std::pair<int, int>> VaseProfile() { return {{0, 0}, {20, 30}, {60, 45}, {110, 25}, {140, 0}}; }

// An open chain of two segments, bent at a right angle: no face.
inline TSlika Bend()
{
    TSlika p;
    AddPoint(p, 0, 0);
    AddPoint(p, 80, 0);
    AddPoint(p, 80, 30);
    AddLine(p, 1, 2);
    AddLine(p, 2, 3);
    return p;
}

// The picture with the depth effect applied, as "Dodaj globino" does it.
inline TSlika Extruded(TSlika pic, int depth)
{
    EditorState st;
    FakeWindow w;
    st.Pic = pic;
    CommitPicture(st);
    Extrude(st, w.surface, w.prompter, static_cast<int16_t>(depth));
    return st.Pic;
}

// A profile chain (points in order) turned about the horizontal axis at
// axisY in `steps` steps.
inline TSlika Revolved(const std::vector<std::pair<int, int>>& profile, int axisY, int steps, bool parallels)
{
    EditorState st;
    FakeWindow w;
    for (auto [x, y] : profile) AddPoint(st.Pic, x, y, 0);
    for (int p = 1; p < st.Pic.PointCount; ++p) AddLine(st.Pic, p, p + 1);
    CommitPicture(st);
    st.AxisY = static_cast<int16_t>(axisY);
    RevolveFigure(st, w.surface, w.prompter, steps, parallels);
    return st.Pic;
}

// Two pictures as one: the second's points and lines after the first's.
inline TSlika Joined(TSlika a, const TSlika& b)
{
    const int base = a.PointCount;
    for (int p = 1; p <= b.PointCount; ++p) AddPoint(a, b.X[p], b.Y[p], b.Z[p]);
    for (int i = 1; i <= b.LineCount; ++i) AddLine(a, b.Lines[i].A + base, b.Lines[i].B + base);
    return a;
}

inline TSlika Moved(TSlika pic, int dx, int dy, int dz)
{
    for (int p = 1; p <= pic.PointCount; ++p) {
        pic.X[p] = static_cast<int16_t>(pic.X[p] + dx);
        pic.Y[p] = static_cast<int16_t>(pic.Y[p] + dy);
        pic.Z[p] = static_cast<int16_t>(pic.Z[p] + dz);
    }
    return pic;
}

}  // namespace solids
