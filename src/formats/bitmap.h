// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's lines as a Windows bitmap file.
#pragma once

#include <QCoreApplication>

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/slika.h"

// Largest ScreenX and ScreenY among points 1..PointCount, both starting
// from point 1 (so an empty picture gives slot 1's values).
struct BitmapExtent {
    int maxX = 0;
    int maxY = 0;
};
BitmapExtent FindExtent(const TSlika& pic);

inline constexpr const char* BitmapOutsideText =
    QT_TRANSLATE_NOOP("Files", "Slika je izven okna: bitne slike ni mogoce narediti.");
// Stored screen positions can be anything up to 32767: without a limit an
// export could ask for gigabytes.
constexpr int MaxBitmapSide = 8192;
inline constexpr const char* BitmapTooLargeText =
    QT_TRANSLATE_NOOP("Files", "Slika je prevelika za bitno sliko: najvec 8192 x 8192 slikovnih pik.");

// A white (maxX + 10) x (maxY + 10) image with the picture's lines drawn in
// black at their stored screen positions; a null image when either size is
// 0 or less or above MaxBitmapSide.
QImage RenderBitmap(const TSlika& pic, BitmapExtent extent);

// The image in a file format Qt writes ("bmp", "png"); empty on failure.
std::vector<uint8_t> EncodeImage(const QImage& image, const char* format);

// Renders and writes the image as a 24-bit BMP file; a failure, or a size
// outside 1..MaxBitmapSide, leaves an existing file as it was. Returns "" or the text for the error box.
[[nodiscard]] std::string ExportBitmap(const TSlika& pic, BitmapExtent extent, const std::string& path);
