// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random run of the real main window (offscreen) with random
// dialog answers. After every event the picture, the selection and the
// three picture copies are checked, and no Qt warning may have appeared;
// at quiet moments the windows must show what a full redraw draws, every
// saved file must open as the picture saved, an imported drawing must be
// what its file holds, an export must write its file, and an effect removal
// must set the counts back to the saved ones. The driver alone makes the timer
// tick, so a round replays exactly from its seed.
// A run is cut into rounds, each on a fresh window with a seed of its own,
// so that a failure is reproduced by one short round.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SoakResult {
    bool ok = true;
    long events = 0;     // events performed, the failing one included
    double seconds = 0;  // wall time of the run
    // What the run reached: largest counts, messages shown.
    int maxPoints = 0, maxLines = 0, informations = 0, errors = 0;
    int savesChecked = 0;    // saves whose file was opened again and compared
    int importsChecked = 0;  // imports that changed the picture, compared with their file
    int exportsChecked = 0;  // exports that wrote their file
    // A digest of the round's events and answers and its last picture, the
    // same whenever the round is run again from its seed; per round in a run.
    uint64_t digest = 0xcbf29ce484222325ULL;
    std::vector<uint64_t> roundDigests;
    // On failure: what broke, the round seed, and the events of the round
    // up to the failure, one line each.
    std::string report;
};

struct SoakOptions {
    uint64_t seed = 1;
    long events = 1000;
    long roundLength = 2000;  // events on one window before a fresh one
    // Called after each round with a one-line summary; may be empty.
    std::function<void(const std::string&)> progress;
};

// The seed of round `round` (0, 1, ...) of a run from `seed`.
uint64_t SoakRoundSeed(uint64_t seed, long round);

SoakResult RunSoak(const SoakOptions& options);

// One round on a fresh window: what a failure report says to rerun.
SoakResult RunSoakRound(uint64_t roundSeed, long events);
