// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/fontwarmup.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <sched.h>

namespace {

// Runs `body` with this thread allowed on `cores` cores of its own mask.
template <class Body>
void OnCores(int cores, Body body)
{
    cpu_set_t all, some;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < cores) GTEST_SKIP() << "needs " << cores << " cores";
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    body();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// A second thread on the caller's only core would only take turns with it.
TEST(FontWarmUp, StartsOnlyWithAnotherCoreAndFontsLoadEitherWay)
{
    OnCores(1, [] {
        FontWarmUp fonts;
        EXPECT_FALSE(fonts.Started());
    });
    OnCores(2, [] {
        FontWarmUp fonts;
        EXPECT_TRUE(fonts.Started());
        fonts.Wait();
        EXPECT_FALSE(fonts.Started());
        fonts.Wait();  // a second wait is harmless
    });
    EXPECT_GT(QFontMetrics(QGuiApplication::font()).height(), 0);
}

}  // namespace
