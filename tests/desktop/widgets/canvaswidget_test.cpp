// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/canvaswidget.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a shown CanvasWidget with resizes, drawing and simulated mouse input, and checks its
// canvas, its painted picture and its callbacks. Each test handles pending events after show or
// resize, since the canvas gets its size from them; drawing and checking come after that.
TEST(CanvasWidget, CanvasFollowsSizeKeepingContentAndReportsResize)
{
    CanvasWidget w;
    int resizes = 0;
    int seenW = -1;
    // Set before show, so that the first resize is reported too. The width is read inside the
    // callback to prove that the canvas already has its new size there.
    w.onResize = [&] {
        ++resizes;
        seenW = w.canvas().Width();
    };
    w.resize(100, 60);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.canvas().Width(), 100);
    EXPECT_EQ(w.canvas().Height(), 60);
    // At least one, because the number of resize events on showing is not fixed.
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(seenW, 100) << "onResize runs after the canvas took the size";
    w.canvas().MoveTo(0, 5);
    w.canvas().LineTo(50, 5);
    w.resize(120, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.canvas().Width(), 120);
    EXPECT_EQ(w.canvas().Pixel(10, 5), clBlack);
    // This point lies outside the old 100 by 60 area, so it was added by the growth and must be
    // white; the point before it lies on the line drawn earlier.
    EXPECT_EQ(w.canvas().Pixel(110, 70), clWhite);
    EXPECT_TRUE(w.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(w.hasMouseTracking());
}

TEST(CanvasWidget, PaintShowsTheCanvasImage)
{
    CanvasWidget w;
    w.resize(40, 30);
    w.show();
    QCoreApplication::processEvents();
    w.canvas().pen.color = clBlue;
    w.canvas().MoveTo(2, 3);
    w.canvas().LineTo(30, 3);
    // grab renders the widget through its paint event, so the line shows without waiting for a
    // repaint.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 3), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(10, 20), QColor(Qt::white));
}

TEST(CanvasWidget, MouseEventsArriveInClientPixelsWithButtonAndShift)
{
    CanvasWidget w;
    w.resize(100, 100);
    w.show();
    QCoreApplication::processEvents();
    std::vector<std::string> log;
    auto name = [](MouseButton b) { return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M"; };
    auto shift = [](ShiftState s) { return std::string(s.shift ? "S" : "") + (s.ctrl ? "C" : ""); };
    w.onMouseDown = [&](MouseButton b, ShiftState s, int x, int y) {
        log.push_back("down " + std::string(name(b)) + shift(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    w.onMouseMove = [&](ShiftState s, int x, int y) {
        log.push_back("move " + shift(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    w.onMouseUp = [&](MouseButton b, ShiftState s, int x, int y) {
        log.push_back("up " + std::string(name(b)) + shift(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(11, 21));
    QTest::mousePress(&w, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
    QTest::mouseRelease(&w, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
    QTest::mouseClick(&w, Qt::MiddleButton, {}, QPoint(5, 6));
    // No button or modifier is held, so the shift text is empty and the entry has two blanks:
    // "move  50,60".
    QTest::mouseMove(&w, QPoint(50, 60));
    std::vector<std::string> downsUps;
    bool moved = false;
    for (const auto& e : log) {
        // Moves are kept apart from presses and releases, so extra moves do not upset the exact
        // order compared below.
        if (e.rfind("move", 0) == 0)
            moved = moved || e == "move  50,60";
        else
            downsUps.push_back(e);
    }
    EXPECT_EQ(downsUps, (std::vector<std::string>{"down LS 10,20", "up LS 11,21", "down RC 30,40", "up RC 30,40",
                                                  "down M 5,6", "up M 5,6"}));
    EXPECT_TRUE(moved) << "moves without a button held are reported";
}

}  // namespace
