// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window, offscreen, with scripted dialogs.
#pragma once

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/raster/canvas.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/speedbutton.h"
#include "scripted_window_dialogs.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each window starts as designed, with nothing remembered.
        QFile::remove(Settings::DefaultFile());
        Open();
    }
    // A new window as a run of the program makes it, its title picture
    // answered.
    void Open()
    {
        auto d = std::make_unique<ScriptedWindowDialogs>();
        dialogs = d.get();
        main = std::make_unique<MainWindow>(std::move(d));
        dialogs->ExpectModal("aboutprog", 1);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs->Done());
    }

    // Active, with the drawing area focused, as the user's keys reach it.
    void Activate()
    {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->DrawArea->setFocus();
    }

    using P3 = std::array<int, 3>;
    // `points` and `lines` as the picture's, numbered from 1; not committed.
    void SetPicture(std::initializer_list<P3> points, std::initializer_list<TCrta> lines)
    {
        TSlika& p = main->st.Pic;
        p.PointCount = static_cast<int16_t>(points.size());
        int i = 0;
        for (const P3& q : points)
            ++i, p.X[i] = static_cast<int16_t>(q[0]), p.Y[i] = static_cast<int16_t>(q[1]),
                 p.Z[i] = static_cast<int16_t>(q[2]);
        p.LineCount = static_cast<int16_t>(lines.size());
        i = 0;
        for (const TCrta& l : lines) p.Lines[++i] = l;
    }
    // The picture's points and lines, from the first.
    std::vector<P3> Points() const
    {
        std::vector<P3> out;
        const TSlika& p = main->st.Pic;
        for (int i = 1; i <= p.PointCount; ++i) out.push_back({p.X[i], p.Y[i], p.Z[i]});
        return out;
    }
    std::vector<TCrta> Lines() const
    {
        const TSlika& p = main->st.Pic;
        return std::vector<TCrta>(p.Lines.begin() + 1, p.Lines.begin() + 1 + p.LineCount);
    }

    // Three points in a vertical chain at x = 10, committed, point 0 at
    // their centre (10, 20).
    void ThreePoints()
    {
        TSlika& p = main->st.Pic;
        p.PointCount = 3;
        for (int i = 1; i <= 3; ++i) p.X[i] = 10, p.Y[i] = static_cast<int16_t>(10 * i);
        p.LineCount = 2;
        p.Lines[1] = {1, 2};
        p.Lines[2] = {2, 3};
        ComputeCenter(main->st, true);
        main->LayOutPanels();
    }

    // Middle of the drawing area.
    QPoint Middle() const
    {
        const int w = main->DrawArea->width(), h = main->DrawArea->height();
        return {(w - 175) / 2, (h - 21 + 33) / 2};
    }
    // The caption as the window system shows it, the unsaved mark included.
    QString Caption() const { return main->windowHandle()->title(); }
    Color At(int x, int y) const { return main->DrawArea->canvas().Pixel(x, y); }
    void Click(SpeedButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A move with the button held and modifier keys down, as the window
    // system reports it (QTest's moves carry no modifiers).
    void MoveHolding(QPoint to, Qt::KeyboardModifiers mods)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(main->DrawArea->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(main->DrawArea, &move);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(main->DrawArea, Qt::LeftButton, mods, from);
        QTest::mouseMove(main->DrawArea, to);
        QTest::mouseRelease(main->DrawArea, Qt::LeftButton, mods, to);
    }

    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<MainWindow> main;
};
