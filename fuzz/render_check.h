// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any picture the loader accepts when the program then
// works with it: the redraw into small canvases at every zoom, the
// projection windows at each scale, rotation steps, taking back an effect,
// the bitmap's size check and rendering, and the printed page. None of it
// may reach outside the record (the sanitizers watch), and each keeps the
// figure's coordinates and counts where they belong. The bytes after the
// record choose the window sizes and the steps. Shared by the fuzzer and
// the replay test of its findings.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/effects/removal.h"
#include "core/model/editor_state.h"
#include "core/model/record.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"
#include "core/view/zoom.h"
#include "formats/bitmap.h"
#include "formats/picfile.h"
#include "formats/print.h"
#include "fuzz_env.h"

namespace render_check {

// Rendering is tried up to this size so that each run stays quick.
constexpr int RenderLimit = 1024;

inline bool SameFigure(const TSlika& a, const TSlika& b)
{
    return a.PointCount == b.PointCount && a.LineCount == b.LineCount && a.X == b.X && a.Y == b.Y && a.Z == b.Z &&
           a.Lines == b.Lines;
}

// "" when everything holds, otherwise what did not.
inline std::string Check(const uint8_t* data, std::size_t size)
{
    TSlika loaded;
    if (!PictureFromBytes(std::span<const uint8_t>(data, size), loaded).empty()) return "";
    auto param = [&](std::size_t i) -> int { return RecordSize + i < size ? data[RecordSize + i] : 0; };

    fuzz_env::FuzzWindow env(16 + param(0) % 80, 16 + param(1) % 60, 8 + param(2) % 40);
    env.surface.showPoints = (param(3) & 1) != 0;
    env.surface.crossHair = (param(3) & 2) != 0;
    EditorState st;
    st.Pic = loaded;
    CommitPicture(st);
    env.host.SetOrientCentred(loaded.OrientCentred == 1);
    ComputeCenter(st, env.surface.OrientCentred());
    CenterView(st);
    // The centring may place the orientation point; from here on the figure is fixed.
    loaded = st.Pic;

    // Drawing writes only the screen positions.
    for (int z = 0; z < ZoomEntries; ++z) {
        st.Zoom = ZoomFromIndex(z, st.Zoom);
        st.OrthoScale = ProjectionScale((z + param(4)) % 3, st.OrthoScale);
        RedrawAll(st, env.surface);
        if (!SameFigure(st.Pic, loaded)) return "drawing changed the figure at zoom entry " + std::to_string(z);
    }
    if (env.surface.main.Width() != env.surface.layout.clientWidth) return "the main canvas changed its size";

    // Rotation turns the points and nothing else.
    const int steps = 1 + param(5) % 4;
    for (int i = 0; i < steps; ++i) {
        st.AngleXY += st.AngleStep * (param(6 + i) % 3 - 1);
        st.AngleXZ += st.AngleStep * ((param(6 + i) / 3) % 3 - 1);
        st.AngleYZ += st.AngleStep * ((param(6 + i) / 9) % 3 - 1);
        RotatePicture(st, env.surface, true);
        if (st.Pic.PointCount != loaded.PointCount || st.Pic.LineCount != loaded.LineCount ||
            st.Pic.Lines != loaded.Lines)
            return "rotation changed more than the points";
    }

    // Taking back an effect leaves a picture the editor can work with.
    RemoveEffect(st, env.surface);
    if (!IsUsablePicture(st.Pic)) return "effect removal left counts or line ends outside the record";
    if (st.Pic.PointCount > std::max<int>(loaded.PointCount, 0) && st.Pic.PointCount > loaded.SavedPointCount)
        return "effect removal added points";
    RedrawAll(st, env.surface);

    const BitmapExtent extent = FindExtent(st.Pic);
    const long width = static_cast<long>(extent.maxX) + 10;
    const long height = static_cast<long>(extent.maxY) + 10;
    const bool fits = width <= MaxBitmapSide && height <= MaxBitmapSide;
    if (fits && width <= RenderLimit && height <= RenderLimit) {
        const QImage image = RenderBitmap(st.Pic, extent);
        if (width <= 0 || height <= 0) {
            if (!image.isNull()) return "a bitmap with no pixels was rendered";
        } else if (image.width() != width || image.height() != height) {
            return "bitmap of the wrong size";
        }
    }

    RecordingPrinter printer;
    if (const std::string error = PrintPicture(st, printer); !error.empty()) return "printing failed: " + error;
    if (printer.begun != 1 || printer.ended != 1 || printer.moves != printer.lines)
        return "the page was not one document";
    if (printer.lines > MaxLines) return "more lines printed than the record holds";
    return "";
}

}  // namespace render_check
