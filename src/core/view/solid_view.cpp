// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/solid_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/model/indices.h"

namespace {

// Shades a picture's faces and works out which parts of its lines stay visible, either on a Canvas
// or as vectors. DrawSolid takes points its caller has already placed. SolidViewVectors projects
// the points itself, runs DrawSolid on a private canvas and then asks that canvas for the visible
// runs of each line, so the drawing has to come first. Both take colours from FaceShadeOf and
// multiply ViewDepth by the view's scale, which keeps line and face depths comparable.
bool SameLines(const TSlika& a, const TSlika& b)
{
    if (a.PointCount != b.PointCount || a.LineCount != b.LineCount) return false;
    // Lines are numbered from 1, so one more entry is compared to reach the last; slot 0 takes
    // part too. Coordinates are not looked at, which is why a rotated picture still matches.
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
            // The ray (-f, f, 1) has length sqrt(1 + 2f²). Dividing by it gives a unit vector like
            // the axis views have, as the shading needs.
            const double l = std::sqrt(1 + 2 * ObliqueFactor * ObliqueFactor);
            return {-ObliqueFactor / l, ObliqueFactor / l, 1 / l};
        }
        case ViewKind::Naris: return {0, 0, 1};
        case ViewKind::Stranski: return {1, 0, 0};
        case ViewKind::Tloris: break;
    }
    return {0, 1, 0};
}

// The face's colour by how it faces the viewer of the view.
uint32_t FaceShadeOf(const TSlika& pic, const FaceSet& faces, int f, ViewKind kind, const FaceLook& look)
{
    const Direction v = ViewDirection(kind);
    const auto [nx, ny, nz] = FaceNormal(pic, faces, f);
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    // With v of unit length, dividing by l leaves the cosine of the angle between normal and view
    // direction. A face without area has a zero normal and gets 0 instead of a division by zero.
    return ShadeFace(FaceBaseColour(look.colour), l > 0 ? (nx * v.x + ny * v.y + nz * v.z) / l : 0);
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
    // The buffers keep their capacity between calls on a thread, so redrawing need not allocate
    // again. Their contents do not carry over: each is refilled or cleared below.
    thread_local std::vector<float> depth;
    thread_local std::vector<uint32_t> shade;
    thread_local std::vector<ShadedTriangle> triangles;
    thread_local std::vector<DepthSegment> segments;
    // Depths are indexed by point slot, like xs and ys. Scaling keeps them in proportion to the
    // placed points: at scale 2, a z of 10 becomes 20.
    depth.resize(MaxPoints + 1);
    for (int p = 0; p <= MaxPoints; ++p)
        depth[p] = static_cast<float>(scale * ViewDepth(kind, pic.X[p], pic.Y[p], pic.Z[p]));

    // One shade per face, looked up through triangleFace, so all triangles of a face get the same
    // colour.
    shade.resize(faces.Count());
    for (int f = 0; f < faces.Count(); ++f) shade[f] = FaceShadeOf(pic, faces, f, kind, look);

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
    // The faces must be on the canvas before the segments, which are hidden or dashed against
    // them.
    canvas.Triangles(triangles);

    segments.clear();
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        // Checked before the ends are used as indices into xs, ys and depth.
        if (!LineEndsWithin(l)) continue;
        segments.push_back(DepthSegment{xs[l.A], ys[l.A], xs[l.B], ys[l.B], depth[l.A], depth[l.B]});
    }
    canvas.DepthSegments(segments, look.dashHidden ? HiddenLines::Dash : HiddenLines::Hide);
}

SolidVectors SolidViewVectors(const TSlika& pic, ViewKind kind, double zoom, const FaceLook& look)
{
    SolidVectors out;
    const FaceSet& faces = FacesOf(pic);
    // Placed at offset 0, 0 just to measure the figure; the drawing uses a second, shifted
    // projection.
    const ProjectedPicture at = ProjectPicture(pic, ViewPlacement{kind, zoom, 0, 0});
    // The rasterised view, just big enough, tells which pixels of each
    // line the faces leave.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The first point sets the bounds. Starting from the zeros instead would stretch a figure at x
    // 50..60 to 0..60.
    bool any = false;
    auto add = [&](int p) {
        if (!any) {
            x1 = x2 = at.x[p];
            y1 = y2 = at.y[p];
            any = true;
        }
        x1 = std::min<int>(x1, at.x[p]);
        x2 = std::max<int>(x2, at.x[p]);
        y1 = std::min<int>(y1, at.y[p]);
        y2 = std::max<int>(y2, at.y[p]);
    };
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i)
        if (LineEndsWithin(pic.Lines[i])) {
            add(pic.Lines[i].A);
            add(pic.Lines[i].B);
        }
    for (const auto& t : faces.triangles)
        for (int16_t p : t) add(p);
    if (!any) return out;
    // A figure wider than the raster allows is looked at smaller: the
    // parts are fractions of each line, so they carry over.
    const int side = std::max(x2 - x1, y2 - y1) + 3;
    // Example: side 8195 at zoom 1 retries at 4088 / 8195, about 0.499, and comes out near 4090.
    // The 8 spare pixels cover the fixed 3 and rounding, so the retry fits.
    if (side > SolidRasterSide) return SolidViewVectors(pic, kind, zoom * (SolidRasterSide - 8) / side, look);
    // Leaves a one-pixel border: x 50..60 moves to 1..11 on a canvas 13 wide, columns 0..12.
    const ProjectedPicture shifted = ProjectPicture(pic, ViewPlacement{kind, zoom, -x1 + 1, -y1 + 1});
    Canvas canvas(x2 - x1 + 3, y2 - y1 + 3);
    // Drawn for the face depths it leaves in the canvas, which VisibleRuns needs below.
    DrawSolid(canvas, pic, faces, shifted.x.data(), shifted.y.data(), kind, zoom, look);

    std::vector<double> depth(faces.Count());
    for (int f = 0; f < faces.Count(); ++f) {
        const int m = faces.CornerCount(f);
        double d = 0;
        for (int i = 0; i < m; ++i) {
            const int p = faces.Corners(f)[i];
            d += ViewDepth(kind, pic.X[p], pic.Y[p], pic.Z[p]);
        }
        // The mean corner depth is the sort key: corners at 0, 0 and 30 give 10. It stays
        // unscaled, since just the order matters.
        depth[f] = d / m;
        out.faces.push_back(
            {std::vector<int16_t>(faces.Corners(f), faces.Corners(f) + m), FaceShadeOf(pic, faces, f, kind, look)});
    }
    std::vector<int> order(faces.Count());
    for (int f = 0; f < faces.Count(); ++f) order[f] = f;
    // Larger depth is farther, so nearer faces come later and paint over. Faces of equal depth
    // keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] > depth[b]; });
    std::vector<SolidVectors::Face> sorted;
    sorted.reserve(order.size());
    for (int f : order) sorted.push_back(std::move(out.faces[f]));
    out.faces = std::move(sorted);

    std::vector<std::pair<long long, long long>> runs;
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (!LineEndsWithin(l)) continue;
        // Must match the segment DrawSolid builds, including the depth scaled by zoom, or the runs
        // would differ from the drawn view.
        const DepthSegment s{shifted.x[l.A],
                             shifted.y[l.A],
                             shifted.x[l.B],
                             shifted.y[l.B],
                             static_cast<float>(zoom * ViewDepth(kind, pic.X[l.A], pic.Y[l.A], pic.Z[l.A])),
                             static_cast<float>(zoom * ViewDepth(kind, pic.X[l.B], pic.Y[l.B], pic.Z[l.B]))};
        // Pixel steps along the longer axis, the unit of the runs: from (1, 1) to (11, 5) n is 10,
        // and a run 2..6 becomes 0.2..0.6.
        const long long n =
            std::max(std::llabs(static_cast<long long>(s.x1) - s.x0), std::llabs(static_cast<long long>(s.y1) - s.y0));
        // A line seen end-on has no length to take fractions of.
        if (n == 0) continue;
        canvas.VisibleRuns(s, runs);
        for (auto [a, b] : runs) out.parts.push_back({i, static_cast<double>(a) / n, static_cast<double>(b) / n});
    }
    return out;
}
