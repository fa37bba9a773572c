// SPDX-License-Identifier: GPL-3.0-or-later
// The tool-bar and side-panel pictures, drawn by our own code.
#pragma once

#include <QIcon>
#include <QImage>

#include <iterator>

enum class GlyphKind {
    NewPicture,
    Line,
    Square,
    Polygon,
    Open,
    Save,
    Print,
    Exit,
    Center,
    ZoomIn,
    ZoomOut,
    ShowPoints,
    BoxSelect,
    NewPoint,
    DeletePoint,
    NewLine,
    DeleteLine,
    CrossHair,
    Extrude,
    Revolve,
    RemoveEffect,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    ResetToMiddle,
    Surface,
};

// Every kind, for callers that want to walk them all.
inline constexpr GlyphKind kAllGlyphs[] = {
    GlyphKind::NewPicture,    GlyphKind::Line,       GlyphKind::Square,    GlyphKind::Polygon,   GlyphKind::Open,
    GlyphKind::Save,          GlyphKind::Print,      GlyphKind::Exit,      GlyphKind::Center,    GlyphKind::ZoomIn,
    GlyphKind::ZoomOut,       GlyphKind::ShowPoints, GlyphKind::BoxSelect, GlyphKind::NewPoint,  GlyphKind::DeletePoint,
    GlyphKind::NewLine,       GlyphKind::DeleteLine, GlyphKind::CrossHair, GlyphKind::Extrude,   GlyphKind::Revolve,
    GlyphKind::RemoveEffect,  GlyphKind::ArrowUp,    GlyphKind::ArrowDown, GlyphKind::ArrowLeft, GlyphKind::ArrowRight,
    GlyphKind::ResetToMiddle, GlyphKind::Surface,
};

// A 20 x 20 picture on a transparent ground, with a 40 x 40 copy for larger
// buttons and dense screens. Both were drawn at build time.
QIcon Glyph(GlyphKind kind);
// The picture drawn now, in premultiplied ARGB: what the build stores.
QImage DrawGlyph(GlyphKind kind, int size);

// The pictures as the build drew them, premultiplied ARGB, in the order of
// kAllGlyphs (tools/glyph_tables.cpp writes them).
inline constexpr int kGlyphSmall = 20;
inline constexpr int kGlyphLarge = 40;
extern const unsigned kGlyphsSmall[std::size(kAllGlyphs)][kGlyphSmall * kGlyphSmall];
extern const unsigned kGlyphsLarge[std::size(kAllGlyphs)][kGlyphLarge * kGlyphLarge];
