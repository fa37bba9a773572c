// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures every export is checked with: a cube, a solid of revolution
// at full capacity, an empty picture and one whose lines end above the
// point count.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/model/slika.h"

namespace exportpics {

inline int Add(TSlika& pic, int x, int y, int z)
{
    const int p = ++pic.PointCount;
    pic.X[p] = static_cast<int16_t>(x);
    pic.Y[p] = static_cast<int16_t>(y);
    pic.Z[p] = static_cast<int16_t>(z);
    return p;
}

inline void Join(TSlika& pic, int a, int b) { pic.Lines[++pic.LineCount] = TCrta{int16_t(a), int16_t(b)}; }

// A 100-unit cube on z = 0..100 with the orientation point at its centre.
inline TSlika Cube()
{
    TSlika pic;
    for (int z : {0, 100})
        for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}}) Add(pic, x - 50, y - 50, z);
    for (int base : {1, 5})
        for (int i = 0; i < 4; ++i) Join(pic, base + i, base + (i + 1) % 4);
    for (int i = 1; i <= 4; ++i) Join(pic, i, i + 4);
    pic.Z[0] = 50;
    pic.OrientCentred = 1;
    return pic;
}

// A profile of 50 points turned in 16 steps about a horizontal axis: 800
// points; the profile chains, the rings and a few diagonals make 1600 lines.
inline TSlika FullRevolution()
{
    TSlika pic;
    constexpr int steps = 16, profile = 50;
    for (int s = 0; s < steps; ++s) {
        const double a = 2 * M_PI * s / steps;
        for (int i = 0; i < profile; ++i) {
            const double r = 40 + 150 * std::sin(M_PI * i / (profile - 1));
            Add(pic, -245 + 10 * i, static_cast<int>(std::lround(r * std::cos(a))),
                static_cast<int>(std::lround(r * std::sin(a))));
        }
    }
    auto at = [](int s, int i) { return 1 + (s % steps) * profile + i; };
    for (int s = 0; s < steps; ++s)
        for (int i = 0; i + 1 < profile; ++i) Join(pic, at(s, i), at(s, i + 1));
    for (int s = 0; s < steps; ++s)
        for (int i = 0; i < profile; ++i) Join(pic, at(s, i), at(s + 1, i));
    for (int s = 0; pic.LineCount < MaxLines; ++s) Join(pic, at(s, 0), at(s + 1, 1));
    pic.SavedPointCount = profile;
    pic.SavedLineCount = profile - 1;
    return pic;
}

inline TSlika Empty() { return TSlika{}; }

// A square whose last two lines end in slots above the point count (left
// there by a removed effect): exports that keep only points 0..N drop them.
inline TSlika LinesAboveCount()
{
    TSlika pic;
    for (auto [x, y] : {std::pair{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}) Add(pic, x, y, 0);
    for (int i = 0; i < 4; ++i) Join(pic, 1 + i, 1 + (i + 1) % 4);
    pic.X[5] = 90;
    pic.Y[5] = 70;
    pic.Z[5] = 30;
    pic.X[6] = -90;
    Join(pic, 2, 5);
    Join(pic, 5, 6);
    return pic;
}

struct Named {
    std::string name;
    TSlika pic;
};

inline std::vector<Named> All()
{
    return {{"cube", Cube()}, {"revolution", FullRevolution()}, {"empty", Empty()}, {"above", LinesAboveCount()}};
}

}  // namespace exportpics
