// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rotation/rotate.h"

#include <algorithm>
#include <cmath>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"

void RotateFrom(const TSlika& ref, TSlika& pic, double angleXY, double angleXZ, double angleYZ)
{
    const int n = PointCountOf(pic);
    const int cx = pic.X[0], cy = pic.Y[0], cz = pic.Z[0];
    const double s1 = std::sin(angleXY), c1 = std::cos(angleXY);
    const double s2 = std::sin(angleXZ), c2 = std::cos(angleXZ);
    const double s3 = std::sin(angleYZ), c3 = std::cos(angleYZ);
    // A stage of one point reads only that point and the centre, which
    // never moves, so all three stages can run point by point.
    for (int i = 1; i <= n; ++i) {
        const int dx = To16(ref.X[i] - cx);
        const int dy = To16(ref.Y[i] - cy);
        const int16_t x1 = Round16(c1 * dx + cx - s1 * dy);
        const int16_t y1 = Round16(s1 * dx + cy + c1 * dy);

        const int dx1 = To16(x1 - cx);
        const int dz = To16(ref.Z[i] - cz);
        const int16_t x2 = Round16(c2 * dx1 + cx - s2 * dz);
        const int16_t z2 = Round16(s2 * dx1 + cz + c2 * dz);

        const int dz2 = To16(z2 - cz);
        const int dy1 = To16(y1 - cy);
        pic.X[i] = x2;
        pic.Z[i] = Round16(c3 * dz2 + cz - s3 * dy1);
        pic.Y[i] = Round16(s3 * dz2 + cy + c3 * dy1);
    }
}

namespace {

constexpr ProjWindow PenOrder[] = {ProjWindow::Tloris, ProjWindow::Naris, ProjWindow::Stranski};

void SetProjectionPens(DrawingSurface& surface, Color color, PenMode mode)
{
    for (ProjWindow w : PenOrder) {
        Pen& pen = surface.ProjCanvas(w).pen;
        pen.color = color;
        pen.mode = mode;
    }
}

}  // namespace

void RotatePicture(EditorState& st, DrawingSurface& surface, bool refreshProjections)
{
    // The frame to erase is Pic as last drawn: a gesture cut short by a
    // command leaves Pic changed and drawn without it becoming PicShown.
    CommitShown(st);
    RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);

    // The not-xor cross-hair is taken off while the frame changes under it;
    // its next erase would otherwise leave pieces of it behind.
    const bool cross = surface.CrossHair() && (st.CrossX != -1 || st.CrossY != -1);
    if (cross) ToggleCrossHair(surface, st.CrossX, st.CrossY);

    // Filled faces cannot be erased by drawing the last frame in white:
    // each frame starts from a white window.
    if (surface.Faces().Fills()) {
        SetProjectionPens(surface, clBlack, PenMode::Copy);
        RedrawFrame(st, surface, refreshProjections);
        if (cross) ToggleCrossHair(surface, st.CrossX, st.CrossY);
        CommitShown(st);
        return;
    }

    // Erase the last frame by drawing it in white, between two draws of the
    // new one so that pixels they share end up black. A copying pen writes
    // the same pixels the same way in the first and the third draw, so the
    // third covers all of the first and the first is left out; in not-xor
    // the draws would interact and all three would be needed.
    constexpr PenMode Mode = PenMode::Copy;
    constexpr bool FirstPass = Mode != PenMode::Copy;
    Canvas& main = surface.MainCanvas();
    main.pen.mode = Mode;
    if (FirstPass) {
        main.pen.color = clBlack;
        DrawMainView(st, surface, st.Pic);
    }
    main.pen.color = clWhite;
    DrawMainView(st, surface, st.PicShown);
    main.pen.color = clBlack;
    DrawMainView(st, surface, st.Pic);
    if (cross) ToggleCrossHair(surface, st.CrossX, st.CrossY);

    // Hidden windows are drawn too, so they are current when shown.
    if (refreshProjections) {
        if (FirstPass) {
            SetProjectionPens(surface, clBlack, Mode);
            DrawProjections(st, surface, st.Pic);
        }
        SetProjectionPens(surface, clWhite, Mode);
        DrawProjections(st, surface, st.PicShown);
        SetProjectionPens(surface, clBlack, Mode);
        DrawProjections(st, surface, st.Pic);
    }

    CommitShown(st);
}
