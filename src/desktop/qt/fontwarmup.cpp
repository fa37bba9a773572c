// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/fontwarmup.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace {

void* LoadFontConfiguration(void*)
{
    // fontconfig sets up its one current configuration atomically: Qt finds
    // it ready, or, were it not yet, would only load it itself.
    FcInit();
    return nullptr;
}

}  // namespace

FontWarmUp::FontWarmUp()
{
    // On any core but the caller's: left to itself the scheduler often starts
    // the thread beside its parent, and the two take turns. With one core
    // there is nothing to gain, and Qt reads the configuration when needed.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
    const int here = sched_getcpu();
    if (here >= 0) CPU_CLR(here, &cores);
    if (CPU_COUNT(&cores) == 0) return;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    if (pthread_attr_setaffinity_np(&attr, sizeof cores, &cores) == 0)
        started_ = pthread_create(&thread_, &attr, LoadFontConfiguration, nullptr) == 0;
    pthread_attr_destroy(&attr);
}

void FontWarmUp::Wait()
{
    if (started_) pthread_join(thread_, nullptr);
    started_ = false;
}
