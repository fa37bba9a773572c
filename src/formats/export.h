// SPDX-License-Identifier: GPL-3.0-or-later
// The picture in formats other programs read: OBJ and DXF (the 3D points
// and lines, and with the faces chosen its faces), SVG and PDF (a view's
// lines as vectors), PNG and BMP (a view's pixels), STL and glTF binary
// (the faces as a solid; glTF with the lines). Every function takes the picture as it is and changes
// nothing; every file goes through the atomic write.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/faces/look.h"
#include "core/model/slika.h"
#include "core/view/projection.h"
#include "formats/bitmap.h"
#include "formats/exported_lines.h"

enum class ExportFormat { Obj, Dxf, Svg, Pdf, Png, Bmp, Picture, Stl, Glb };

// From a file name's extension, ignoring case; nullopt for any other.
std::optional<ExportFormat> FormatOfPath(const std::string& path);
std::optional<ExportFormat> FormatOfExtension(const std::string& ext);
const char* ExtensionOf(ExportFormat f);  // "obj", ...

// With `faces`, OBJ gets an f record per face after the l records and DXF
// a 3DFACE per triangle after the lines; without, both are as they were.
std::string ObjText(const TSlika& pic, bool faces = false);
std::string DxfText(const TSlika& pic, bool faces = false);

// Pixels between the figure and the edge of an SVG, a cropped PNG or BMP.
inline constexpr int ExportMargin = 10;

// Where a view's lines and figure points fall, in whole pixels; empty for
// a picture with nothing to draw.
struct PixelBounds {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;
};
PixelBounds FigureBounds(const TSlika& pic, const ProjectedPicture& at);

// A view at scale `zoom` with picture point 0 placed at the origin.
inline ViewPlacement ExportPlacement(ViewKind view, double zoom) { return {view, zoom, 0, 0}; }

// Whether every point and line end of the figure lands within the 16-bit
// coordinates of a view at scale `zoom`; SVG, PNG and BMP of a view are
// refused with ExportOutOfRangeText otherwise, never written wrapped.
bool ViewFits(const TSlika& pic, ViewKind view, double zoom);
inline constexpr const char* ExportOutOfRangeText = QT_TRANSLATE_NOOP(
    "Files", "Slika je pri tej povecavi prevelika za izvoz: koordinate pogleda morajo biti med -32768 in 32767.");

// The SVG of a view: one <line> per line at the rounded positions the
// screen would use, a viewBox around the figure with ExportMargin.
std::string SvgText(const TSlika& pic, ViewKind view, double zoom);
// The same view's lines rasterised as the screen does, on a white image
// that covers the SVG's viewBox pixel for pixel; null when a side would
// exceed MaxBitmapSide or the view does not fit (ViewFits).
// With faces filling (look.Fills()) they are filled and hide what lies
// behind them, as in the window.
QImage RenderView(const TSlika& pic, ViewKind view, double zoom, const FaceLook& look = {});
// One A4 page with the view's lines fitted inside the margins and the
// scale written below, in the standard Helvetica (nothing embedded).
// With faces filling, the SVG and the PDF hold them as filled polygons,
// farthest first, and the lines only where the faces leave them.
std::vector<uint8_t> PdfBytes(const TSlika& pic, ViewKind view, const FaceLook& look = {});

// The image cut to the screen figure (the picture's stored ScreenX and
// ScreenY) with ExportMargin, kept within the image.
QImage CropToFigure(const QImage& screen, const TSlika& pic);

struct ExportOptions {
    ViewKind view = ViewKind::Main;
    double zoom = 1.0;
    // PNG of the main view: the window's pixels as they are (null: the
    // view is rendered from the picture, cropped), whole or cropped.
    const QImage* screen = nullptr;
    bool crop = false;
    // The faces as the window shows them (--faces COLOUR): shown, OBJ and
    // DXF hold them too; filling, the views fill them. STL and glTF always
    // hold the faces, in this colour for glTF.
    FaceLook faces;
};

// The file's bytes, built in memory; empty with `error` set on failure.
std::vector<uint8_t> ExportBytes(const TSlika& pic, ExportFormat f, const ExportOptions& options, std::string& error);

// Writes `pic` at `path` in format `f`. Returns "" or the text for the
// error box; a failed export leaves an existing file as it was.
[[nodiscard]] std::string ExportPicture(const TSlika& pic, ExportFormat f, const ExportOptions& options,
                                        const std::string& path);
