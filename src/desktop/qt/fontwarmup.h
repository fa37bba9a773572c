// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the font configuration on a thread of its own while the application
// connects to the display. The first text a window lays out would otherwise
// wait on the main thread for fontconfig to parse its configuration and load
// its caches: a sixth of the time to the first frame.
#pragma once

#include <pthread.h>

class FontWarmUp {
public:
    // Start before the QApplication, wait before the first form is built.
    FontWarmUp();
    ~FontWarmUp() { Wait(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void Wait();
    // Whether a thread was started: there is another core to run it on.
    bool Started() const { return started_; }

private:
    pthread_t thread_{};
    bool started_ = false;
};
