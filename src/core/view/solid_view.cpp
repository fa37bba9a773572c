// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/solid_view.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/model/indices.h"

namespace {

bool SameLines(const TSlika& a, const TSlika& b)
{
    if (a.PointCount != b.PointCount || a.LineCount != b.LineCount) return false;
    const std::size_t l = static_cast<std::size_t>(LineCountOf(a)) + 1;
    return std::memcmp(a.Lines.data(), b.Lines.data(), l * sizeof(TCrta)) == 0;
}

struct Direction {
    double x, y, z;
};

// Towards the viewer's back: the main view's oblique ray, or an axis.
Direction ViewDirection(ViewKind kind)
{
    switch (kind) {
        case ViewKind::Main: {
            const double l = std::sqrt(1 + 2 * ObliqueFactor * ObliqueFactor);
            return {-ObliqueFactor / l, ObliqueFactor / l, 1 / l};
        }
        case ViewKind::Naris: return {0, 0, 1};
        case ViewKind::Stranski: return {1, 0, 0};
        case ViewKind::Tloris: break;
    }
    return {0, 1, 0};
}

}  // namespace

const FaceSet& FacesToShow(const EditorState& st, const TSlika& pic)
{
    return SameLines(pic, st.PicRef) ? FacesOf(st.PicRef) : FacesOf(pic);
}

double ViewDepth(ViewKind kind, int x, int y, int z)
{
    switch (kind) {
        case ViewKind::Main:
        case ViewKind::Naris: return z;
        case ViewKind::Stranski: return x;
        case ViewKind::Tloris: break;
    }
    return y;
}

void DrawSolid(Canvas& canvas, const TSlika& pic, const FaceSet& faces, const int16_t* xs, const int16_t* ys,
               ViewKind kind, double scale, const FaceLook& look)
{
    thread_local std::vector<float> depth;
    thread_local std::vector<uint32_t> shade;
    thread_local std::vector<ShadedTriangle> triangles;
    thread_local std::vector<DepthSegment> segments;
    depth.resize(MaxPoints + 1);
    for (int p = 0; p <= MaxPoints; ++p)
        depth[p] = static_cast<float>(scale * ViewDepth(kind, pic.X[p], pic.Y[p], pic.Z[p]));

    const Direction v = ViewDirection(kind);
    const uint32_t base = FaceBaseColour(look.colour);
    shade.resize(faces.Count());
    for (int f = 0; f < faces.Count(); ++f) {
        const int m = faces.CornerCount(f);
        const int16_t* c = faces.Corners(f);
        double nx = 0, ny = 0, nz = 0;
        for (int i = 0; i < m; ++i) {
            const int a = c[i], b = c[(i + 1) % m];
            nx += double(pic.Y[a] - pic.Y[b]) * (pic.Z[a] + pic.Z[b]);
            ny += double(pic.Z[a] - pic.Z[b]) * (pic.X[a] + pic.X[b]);
            nz += double(pic.X[a] - pic.X[b]) * (pic.Y[a] + pic.Y[b]);
        }
        const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
        shade[f] = ShadeFace(base, l > 0 ? (nx * v.x + ny * v.y + nz * v.z) / l : 0);
    }

    triangles.clear();
    for (std::size_t t = 0; t < faces.triangles.size(); ++t) {
        const auto& tri = faces.triangles[t];
        ShadedTriangle s;
        for (int k = 0; k < 3; ++k) {
            s.x[k] = xs[tri[k]];
            s.y[k] = ys[tri[k]];
            s.d[k] = depth[tri[k]];
        }
        s.color = shade[faces.triangleFace[t]];
        triangles.push_back(s);
    }
    canvas.Triangles(triangles);

    segments.clear();
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (!LineEndsWithin(l)) continue;
        segments.push_back(DepthSegment{xs[l.A], ys[l.A], xs[l.B], ys[l.B], depth[l.A], depth[l.B]});
    }
    canvas.DepthSegments(segments, look.dashHidden ? HiddenLines::Dash : HiddenLines::Hide);
}
