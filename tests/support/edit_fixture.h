// SPDX-License-Identifier: GPL-3.0-or-later
// A headless main window with an editor state, mouse helpers and canvas
// snapshots for the editing tests.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <initializer_list>
#include <utility>

#include "core/edit/mouse.h"
#include "core/model/editor_state.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "fake_env.h"

// All four canvases, compared pixel for pixel.
struct Shot {
    QImage main, naris, stranski, tloris;
    bool operator==(const Shot&) const = default;
};

class EditTest : public ::testing::Test {
protected:
    FakeEnv env;
    EditorState st;

    // Puts picture point (0, 0, 0) at client pixel (ox, oy) and redraws.
    void PlaceOrigin(int ox, int oy)
    {
        const DrawingLayout lay = env.Layout();
        const int midX = (lay.clientWidth - lay.panel1Width) / 2;
        const int midY = (lay.clientHeight - lay.statusHeight + lay.buttonPanelHeight) / 2;
        st.AutoCenter = false;
        st.PanX = static_cast<int16_t>(midX - ox);
        st.PanY = static_cast<int16_t>(midY - oy);
        RedrawAll(st, env);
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
        RedrawAll(st, env);
    }
    void Select(std::initializer_list<int> points)
    {
        st.SelCount = 0;
        for (int p : points) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
    }

    void Press(int x, int y, ShiftState s = {}) { MouseDown(st, env, MouseButton::Left, s, x, y); }
    void Move(int x, int y, ShiftState s = {}) { MouseMove(st, env, s, x, y); }
    void Release(int x, int y, ShiftState s = {}) { MouseUp(st, env, MouseButton::Left, s, x, y); }
    void Drag(std::pair<int, int> from, std::pair<int, int> to)
    {
        Press(from.first, from.second);
        Move((from.first + to.first) / 2, (from.second + to.second) / 2);
        Move(to.first, to.second);
        Release(to.first, to.second);
    }

    Shot Snap() const
    {
        return {env.main.Image().copy(), env.naris.Image().copy(), env.stranski.Image().copy(),
                env.tloris.Image().copy()};
    }

    // What a full redraw of the current picture looks like, drawn in a
    // second window from a copy of the state. Hidden projection windows are
    // not redrawn, so their current content is taken as it is.
    Shot Reference() const
    {
        FakeEnv ref;
        ref.orientCentred = env.orientCentred;
        ref.showPoints = env.showPoints;
        ref.projectionsShown = env.projectionsShown;
        EditorState copy = st;
        RedrawAll(copy, ref);
        if (!env.projectionsShown)
            return {ref.main.Image().copy(), env.naris.Image().copy(), env.stranski.Image().copy(),
                    env.tloris.Image().copy()};
        return {ref.main.Image().copy(), ref.naris.Image().copy(), ref.stranski.Image().copy(),
                ref.tloris.Image().copy()};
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
