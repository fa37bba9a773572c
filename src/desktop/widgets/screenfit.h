// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the program's windows on the screen they open on, and the few
// places where a Wayland session differs (a program cannot place its windows
// there, so placement is left to the compositor).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// `frame` moved (and, when `resizable`, first shrunk) so it lies inside
// `area`; a frame that already fits comes back unchanged.
QRect FitFrame(const QRect& frame, const QRect& area, bool resizable);

// Fits a window's frame into the free part of its screen: the screen the
// window's middle is on, else the one nearest to it. Under Wayland only the
// size is fitted.
void FitOnScreen(QWidget* window);

// The top left of a `size` window centred over `over`.
QPoint CentredOver(const QRect& over, QSize size);

// Makes `window` a transient child of `parent`, centred over it, so a
// compositor that places windows itself puts it there.
void PlaceOver(QWidget* window, QWidget* parent);

bool OnWayland();

// Whether the title picture is shown inside the main window, over its
// drawing area: under Wayland, whose compositors put a transient window
// where they like. A test may choose either way (nullopt: as the session).
bool TitleInsideMainWindow();
void SetTitleInsideMainWindow(std::optional<bool> inside);
