// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the import tests: an OBJ writer of our own that follows
// the export's layout, DXF files written by ezdxf, and comparisons that do
// not depend on the order of lines.
#pragma once

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/model/slika.h"

// The picture as the export writes it: point 0 after the orientation
// marker, points 1..N, one l per counted line whose ends are points, the
// axes turned to (X, -Y, -Z).
inline std::string ObjOf(const TSlika& pic)
{
    const int n = pic.PointCount;
    std::vector<TCrta> kept;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[static_cast<std::size_t>(i)];
        if (l.A >= 0 && l.A <= n && l.B >= 0 && l.B <= n) kept.push_back(l);
    }
    std::ostringstream o;
    o << "# Ploskvar wire-frame\n"
      << "# " << n << " points, " << kept.size() << " lines\n"
      << "# axes: x right, y up, z toward the viewer\n"
      << "# orientation point\n";
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        o << "v " << pic.X[k] << ' ' << -pic.Y[k] << ' ' << -pic.Z[k] << '\n';
    }
    for (const TCrta& l : kept) o << "l " << l.A + 1 << ' ' << l.B + 1 << '\n';
    const auto left = static_cast<std::size_t>(std::max<int>(pic.LineCount, 0)) - kept.size();
    if (left > 0) o << "# " << left << " lines left out: they end above the point count\n";
    return o.str();
}

using Place = std::array<int, 3>;
using EndPlaces = std::pair<Place, Place>;

inline Place PlaceOf(const TSlika& pic, int i)
{
    const auto k = static_cast<std::size_t>(i);
    return {pic.X[k], pic.Y[k], pic.Z[k]};
}

// The lines as sets of end places, each line's ends in a fixed order.
inline std::multiset<EndPlaces> SegmentsOf(const TSlika& pic)
{
    std::multiset<EndPlaces> s;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[static_cast<std::size_t>(i)];
        Place a = PlaceOf(pic, l.A), b = PlaceOf(pic, l.B);
        if (b < a) std::swap(a, b);
        s.insert({a, b});
    }
    return s;
}

inline std::set<std::pair<int, int>> LinePairs(const TSlika& pic)
{
    std::set<std::pair<int, int>> s;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[static_cast<std::size_t>(i)];
        s.insert({std::min(l.A, l.B), std::max(l.A, l.B)});
    }
    return s;
}

inline std::vector<Place> PointsOf(const TSlika& pic)
{
    std::vector<Place> v;
    for (int i = 1; i <= pic.PointCount; ++i) v.push_back(PlaceOf(pic, i));
    return v;
}

// Writes `json` (see ezdxf_writer.py) to `path` with ezdxf.
inline void WriteDxf(const std::string& path, const std::string& json)
{
    QProcess p;
    p.start("/usr/bin/python3", {QStringLiteral(PLOSKVAR_IO_TEST_DIR "/ezdxf_writer.py"), QString::fromStdString(path),
                                 QString::fromStdString(json)});
    ASSERT_TRUE(p.waitForFinished(60000)) << "ezdxf did not finish";
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Streams rather than string sums: GCC 12 warns falsely about the sums in
// Release.
inline void Json(std::ostream& o, const Place& p) { o << '[' << p[0] << ',' << p[1] << ',' << p[2] << ']'; }

// The picture's lines as DXF LINE entities in the export's axes.
inline std::string DxfLinesJson(const TSlika& pic)
{
    std::ostringstream o;
    o << "{\"lines\": [";
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[static_cast<std::size_t>(i)];
        auto turned = [&](int e) {
            const Place p = PlaceOf(pic, e);
            return Place{p[0], -p[1], -p[2]};
        };
        o << (i > 1 ? "," : "") << '[';
        Json(o, turned(l.A));
        o << ',';
        Json(o, turned(l.B));
        o << ']';
    }
    o << "]}";
    return o.str();
}

// A solid made of distinct points: a box of 8 corners, its 12 edges, a line
// to the orientation point and a point on no line.
inline TSlika BoxPicture()
{
    TSlika p;
    const int c[8][3] = {{-50, -40, -30}, {60, -40, -30}, {60, 45, -30}, {-50, 45, -30},
                         {-50, -40, 35},  {60, -40, 35},  {60, 45, 35},  {-50, 45, 35}};
    for (int i = 0; i < 8; ++i) {
        p.X[static_cast<std::size_t>(i + 1)] = static_cast<int16_t>(c[i][0]);
        p.Y[static_cast<std::size_t>(i + 1)] = static_cast<int16_t>(c[i][1]);
        p.Z[static_cast<std::size_t>(i + 1)] = static_cast<int16_t>(c[i][2]);
    }
    p.X[9] = 300;
    p.Y[9] = -7;
    p.Z[9] = 1;
    p.X[0] = 5;
    p.Y[0] = 2;
    p.Z[0] = 1;
    p.PointCount = 9;
    const int e[13][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8},
                          {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {0, 7}};
    for (int i = 0; i < 13; ++i)
        p.Lines[static_cast<std::size_t>(i + 1)] = {static_cast<int16_t>(e[i][0]), static_cast<int16_t>(e[i][1])};
    p.LineCount = 13;
    return p;
}
