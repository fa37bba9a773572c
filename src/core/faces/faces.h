// SPDX-License-Identifier: GPL-3.0-or-later
// The faces of a picture, found from its lines: closed planar loops that no
// line of their plane cuts in two. They are derived on demand and never
// stored, so the record stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/slika.h"

struct FaceSet {
    // Face f has the corners corners[start[f]] .. corners[start[f + 1] - 1],
    // point slots (the lowest slot of the points at one place), in winding
    // order: a closed solid's faces turn anticlockwise seen from outside.
    std::vector<int16_t> corners;
    std::vector<int> start{0};
    // The faces cut into triangles wound like their face; triangleFace
    // names each one's face.
    std::vector<std::array<int16_t, 3>> triangles;
    std::vector<int> triangleFace;
    // Edges of faces that only one face has (a solid that does not close),
    // and edges that more than two faces share.
    int openEdges = 0;
    int sharedEdges = 0;

    int Count() const { return static_cast<int>(start.size()) - 1; }
    bool Closed() const { return Count() > 0 && openEdges == 0 && sharedEdges == 0; }
    int CornerCount(int f) const { return start[f + 1] - start[f]; }
    const int16_t* Corners(int f) const { return corners.data() + start[f]; }
};

// How far (in picture units) a corner may lie off its face's plane: the
// rounding of a revolution's 16-bit points leaves its quads that far out.
constexpr double FacePlaneTolerance = 1.5;

FaceSet FindFaces(const TSlika& pic);

// FindFaces, kept for the last pictures asked on this thread: the views ask
// every frame, the faces change only with an edit.
const FaceSet& FacesOf(const TSlika& pic);

// The Newell vector of face f: along the normal its winding gives, twice
// its area long.
std::array<double, 3> FaceNormal(const TSlika& pic, const FaceSet& faces, int f);

// Six times the signed volume the faces enclose, in picture units cubed
// (positive for outward winding).
double SixfoldVolume(const TSlika& pic, const FaceSet& faces);
