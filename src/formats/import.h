// SPDX-License-Identifier: GPL-3.0-or-later
// Line drawings from OBJ and DXF files turned into pictures: the one entry
// the window's import, its file argument and the command line share.
#pragma once

#include <QCoreApplication>

#include <string>
#include <string_view>

#include "core/model/slika.h"
#include "formats/import_readers.h"

enum class DrawingFormat { Obj, Dxf };

// A drawing as a fresh picture (counts, points 0..PointCount, lines), or the
// text for the error box; `picture` is meaningful only when `error` is "".
struct ImportResult {
    TSlika picture;
    std::string error;
    bool Ok() const { return error.empty(); }
};

inline constexpr const char* DrawingTooLargeText =
    QT_TRANSLATE_NOOP("Import", "Risba je prevelika: najvec 800 tock in 1600 crt.");
inline constexpr const char* DrawingOutOfRangeText =
    QT_TRANSLATE_NOOP("Import",
                      "Risba ne gre v sliko: koordinate morajo biti po zaokrozitvi med -32768 in 32767. "
                      "Uvozite jo s prilagoditvijo velikosti.");
inline constexpr const char* DrawingEmptyText =
    QT_TRANSLATE_NOOP("Import", "V datoteki ni tock ali crt, ki bi jih bilo mogoce uvoziti.");
inline constexpr const char* DrawingFileTooLongText =
    QT_TRANSLATE_NOOP("Import", "Datoteka je predolga za uvoz risbe (najvec 64 MB).");

// A fitted drawing's largest extent, in picture units.
constexpr double FittedExtent = 400.0;

// ".obj" or ".dxf" at the end of the name, in any letter case.
bool IsDrawingPath(const std::string& path);

// By the name's extension; a name with neither is taken as DXF when its
// first line is a group code 0 or 999, otherwise as OBJ.
DrawingFormat DrawingFormatOf(const std::string& path, std::string_view text);

// The picture of a drawing's text, read by ReadObj or ReadDxf. The axes are
// turned back from the export's (X, -Y, -Z); `fit` scales uniformly so the
// largest extent is FittedExtent and centres the drawing on the origin (the
// text is then read twice, first for the extent), otherwise the coordinates
// are rounded as they are. Points that coincide after rounding become one;
// lines whose ends coincide and repeated lines (in either direction) are
// dropped. Reading stops at the first point or line beyond the capacity.
ImportResult ImportDrawingText(std::string_view text, DrawingFormat format, bool fit);
// The file at `path`: a file over 64 MiB is refused by its size before
// anything of it is read.
ImportResult ImportDrawing(const std::string& path, bool fit);

// Appends `drawing`'s points and lines to `pic` ("Dodaj k sliki"). A line to
// the drawing's orientation point brings that point along as a figure
// point. Returns "" or PictureFullText, leaving `pic` as it was.
[[nodiscard]] std::string AddDrawing(TSlika& pic, const TSlika& drawing);

// Readers of the command line's input kinds: the drawing at `path` into
// `into`, rounded as it is or fitted. "" or the error text.
std::string ReadDrawing(const std::string& path, TSlika& into);
std::string ReadDrawingFitted(const std::string& path, TSlika& into);
