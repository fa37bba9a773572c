// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's faces as a solid other programs take: binary STL (the
// triangles) and binary glTF 2.0 (the triangles and the lines). Both wind
// the triangles so that a closed solid's normals point outward, in the
// exported axes of the other formats (x right, y up, z toward the viewer).
#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "core/faces/faces.h"
#include "core/faces/look.h"
#include "core/model/slika.h"

// Refused with NoFacesText when the picture has no face.
std::vector<uint8_t> StlBytes(const TSlika& pic, const FaceSet& faces, std::string& error);
// The lines always, the triangles when there are faces, in the colour
// chosen (light grey for transparent faces).
std::vector<uint8_t> GlbBytes(const TSlika& pic, const FaceSet& faces, FaceColour colour, std::string& error);

inline constexpr const char* NoFacesText = QT_TRANSLATE_NOOP(
    "Files", "Slika nima nobene ploskve: STL zapise samo ploskve. Izvozi jo kot glTF (.glb) ali OBJ.");
inline constexpr const char* NothingToExportText = QT_TRANSLATE_NOOP("Files", "Slika nima ne crt ne ploskev.");
// Said once when the faces do not close a solid; %1 the open edges.
inline constexpr const char* OpenSolidText = QT_TRANSLATE_NOOP("Files", "Telo ni zaprto: %1 odprtih robov");
std::string OpenSolidMessage(const FaceSet& faces);
