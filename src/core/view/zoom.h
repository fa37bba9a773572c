// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom of the main view: the list, the menu steps, the two buttons and the
// label beside them. Pure functions; the main window applies the results
// and redraws.
#pragma once

#include <optional>
#include <string>

constexpr double MaxZoom = 8.0;
constexpr double MinZoom = 0.125;
constexpr int ZoomEntries = 7;      // "8:1" .. "1:8"
constexpr int ZoomNormalIndex = 3;  // "1:1"

// List entry 0..6 to its factor 8..0.125; no entry (or any other index)
// keeps `current`.
double ZoomFromIndex(int index, double current);

// Menu "&Povecaj": the previous entry, if there is one.
int PovecajIndex(int index);
// Menu "P&omanjsaj": the next entry; with no entry selected (-1) that is 0.
int PomanjsajIndex(int index);
// Menu "&1:1".
int NormalIndex(int index);

// The two buttons: double unless at 8, halve unless at 0.125.
double ZoomIn(double zoom);
double ZoomOut(double zoom);

// Caption and colour of the label beside the buttons: "2x" black when
// enlarging, red when reducing.
struct ZoomLabel {
    std::string text;
    bool red = false;
    friend bool operator==(const ZoomLabel&, const ZoomLabel&) = default;
};
ZoomLabel ZoomLabelFor(double zoom);

// The list entry that shows `zoom`; nullopt leaves the selection as it was.
std::optional<int> ZoomListIndex(double zoom);
