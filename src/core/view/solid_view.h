// SPDX-License-Identifier: GPL-3.0-or-later
// The faces of a view filled and shaded, and its lines with what the faces
// hide left out (or dashed). Every view places its points first, through
// the one projection, and hands them here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/faces/faces.h"
#include "core/faces/look.h"
#include "core/model/editor_state.h"
#include "core/raster/canvas.h"
#include "core/view/projection.h"

// The faces drawn with `pic`: those of the committed picture while `pic`
// has its lines (a rotated frame of it), else its own.
const FaceSet& FacesToShow(const EditorState& st, const TSlika& pic);

// The picture coordinate that grows away from the viewer of a view: z in
// the main view and the front view, x in the side view (seen from the
// left), y in the top view (seen from above).
double ViewDepth(ViewKind kind, int x, int y, int z);

// Fills the faces in look.colour shaded by how they face the viewer, then
// draws the lines 1..LineCount with the canvas's pen colour, each pixel
// behind a face left out or dashed. xs, ys: the view's place of each point
// slot; scale: the view's scale.
void DrawSolid(Canvas& canvas, const TSlika& pic, const FaceSet& faces, const int16_t* xs, const int16_t* ys,
               ViewKind kind, double scale, const FaceLook& look);

// The same view as vectors, for SVG and PDF: the faces farthest first
// with their shaded colours, and the parts of each line DrawSolid shows at
// `zoom` (whole pixels, as the window), as fractions t0..t1 of its length.
struct SolidVectors {
    struct Face {
        std::vector<int16_t> corners;
        uint32_t color;
    };
    struct Part {
        int line;  // 1..LineCount
        double t0, t1;
    };
    std::vector<Face> faces;
    std::vector<Part> parts;
};
// The longest side of the raster SolidViewVectors draws on: a larger
// figure is rasterised at the scale that fits, as the PDF always is.
inline constexpr int SolidRasterSide = 4096;
SolidVectors SolidViewVectors(const TSlika& pic, ViewKind kind, double zoom, const FaceLook& look);
