// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers meet beyond Qt's own accessibles: the drawing areas
// as canvases, our lists named by their label or hint (Qt names a list by
// its value on Linux), and alerts read whole.
#pragma once

// Installs the factory once; call before the first window is shown.
void InstallAccessibles();

// A widget read as an alert: its name is its title, its description the
// whole message.
inline constexpr const char* AlertProperty = "accessibleAlert";
