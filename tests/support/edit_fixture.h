// SPDX-License-Identifier: GPL-3.0-or-later
// A headless main window with an editor state, mouse helpers and canvas
// snapshots for the editing tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <initializer_list>
#include <utility>

#include "core/edit/mouse.h"
#include "core/model/editor_state.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "stand_ins.h"

// All four canvases, compared pixel for pixel.
struct Shot {
    QImage main, naris, stranski, tloris;
    bool operator==(const Shot&) const = default;
};

class EditTest : public ::testing::Test {
protected:
    FakeWindow env;
    EditorState st;

    // Puts picture point (0, 0, 0) at client pixel (ox, oy) and redraws.
    void PlaceOrigin(int ox, int oy)
    {
        const DrawingLayout lay = env.surface.Layout();
        const int midX = (lay.clientWidth - lay.sidePanelWidth) / 2;
        const int midY = (lay.clientHeight - lay.statusHeight + lay.buttonPanelHeight) / 2;
        st.AutoCenter = false;
        st.PanX = static_cast<int16_t>(midX - ox);
        st.PanY = static_cast<int16_t>(midY - oy);
        RedrawAll(st, env.surface);
    }

    int AddPoint(int x, int y, int z = 0)
    {
        const int n = ++st.Pic.PointCount;
        st.Pic.X[n] = static_cast<int16_t>(x);
        st.Pic.Y[n] = static_cast<int16_t>(y);
        st.Pic.Z[n] = static_cast<int16_t>(z);
        return n;
    }
    void AddLine(int a, int b)
    {
        st.Pic.Lines[++st.Pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
    }
    // Commits and redraws, as after an ordinary edit.
    void Settle()
    {
        CommitPicture(st);
        RedrawAll(st, env.surface);
    }
    void Select(std::initializer_list<int> points)
    {
        st.SelCount = 0;
        for (int p : points) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
    }

    // A left press; a picked axis is counted and handed to onAxisPicked, as
    // the window builds the solid then.
    void Press(int x, int y, ShiftState s = {})
    {
        if (MouseDown(st, env.surface, env.prompter, MouseButton::Left, s, x, y) != PressOutcome::AxisPicked) return;
        ++axisPicked;
        if (onAxisPicked) onAxisPicked();
    }
    int axisPicked = 0;
    std::function<void()> onAxisPicked;
    void Move(int x, int y, ShiftState s = {}) { MouseMove(st, env.surface, env.prompter, s, x, y); }
    void Release(int x, int y, ShiftState s = {})
    {
        MouseUp(st, env.surface, env.prompter, MouseButton::Left, s, x, y);
    }
    void Drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        Press(from.first, from.second);
        Move((from.first + to.first) / 2, (from.second + to.second) / 2);
        Move(to.first, to.second);
        Release(to.first, to.second);
    }

    Shot Snap() const
    {
        return {env.surface.main.Image().copy(), env.surface.naris.Image().copy(), env.surface.stranski.Image().copy(),
                env.surface.tloris.Image().copy()};
    }

    // What a full redraw of the current picture looks like, drawn in a
    // second window from a copy of the state. Hidden projection windows are
    // not redrawn, so their current content is taken as it is.
    Shot Reference() const
    {
        FakeWindow ref;
        ref.surface.orientCentred = env.surface.orientCentred;
        ref.surface.showPoints = env.surface.showPoints;
        ref.surface.projectionsShown = env.surface.projectionsShown;
        EditorState copy = st;
        RedrawAll(copy, ref.surface);
        if (!env.surface.projectionsShown)
            return {ref.surface.main.Image().copy(), env.surface.naris.Image().copy(),
                    env.surface.stranski.Image().copy(), env.surface.tloris.Image().copy()};
        return {ref.surface.main.Image().copy(), ref.surface.naris.Image().copy(), ref.surface.stranski.Image().copy(),
                ref.surface.tloris.Image().copy()};
    }

    // The picture without the screen positions, which the redraw after a
    // commit writes into Pic alone.
    static TSlika Figure(TSlika p)
    {
        p.ScreenX.fill(0);
        p.ScreenY.fill(0);
        return p;
    }

    static int Dark(const Canvas& c)
    {
        int n = 0;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) != clWhite;
        return n;
    }
};
