// The main view's lines as a Windows bitmap file.
#pragma once

#include <QImage>

#include <string>

#include "model/slika.h"

// Largest ScreenX and ScreenY among points 1..PointCount, both starting
// from point 1 (so an empty picture gives slot 1's values).
struct BitmapExtent {
    int maxX = 0;
    int maxY = 0;
};
BitmapExtent FindExtent(const TSlika& pic);

inline constexpr const char* BitmapOutsideText = "Slika je izven okna: bitne slike ni mogoce narediti.";

// A white (maxX + 10) x (maxY + 10) image with the picture's lines drawn in
// black at their stored screen positions; a null image when either size is
// 0 or less.
QImage RenderBitmap(const TSlika& pic, BitmapExtent extent);

// Renders and writes the image as a 24-bit BMP file; a failure leaves an
// existing file as it was. Returns "" or the text for the error box.
[[nodiscard]] std::string ExportBitmap(const TSlika& pic, BitmapExtent extent, const std::string& path);
