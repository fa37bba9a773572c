// SPDX-License-Identifier: GPL-3.0-or-later
// A modest random run of the real main window for the normal suite; long
// runs are scripts/soak.sh.
#include <gtest/gtest.h>

#include "soak.h"

namespace {

class Soak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(Soak, RandomEventsKeepThePictureAndItsCopiesSound)
{
    SoakOptions options;
    options.seed = GetParam();
    options.events = 3000;
    options.roundLength = 1500;
    const SoakResult r = RunSoak(options);
    EXPECT_EQ(r.events, options.events);
    EXPECT_TRUE(r.ok) << r.report;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u, 3u));

}  // namespace

namespace {

// A failure report names a round seed; the round must replay exactly from
// it, alone as well as after other rounds in the same process, whatever
// the clock does meanwhile.
class SoakReplay : public ::testing::TestWithParam<uint64_t> {};

// Runs whose rounds keep the animation timer going through idle moments.
TEST_P(SoakReplay, ARoundRunsTheSameFromItsSeed)
{
    SoakOptions options;
    options.seed = GetParam();
    options.events = 1200;
    options.roundLength = 600;
    const SoakResult run = RunSoak(options);
    ASSERT_TRUE(run.ok) << run.report;
    ASSERT_EQ(run.roundDigests.size(), 2u);

    const SoakResult alone = RunSoakRound(SoakRoundSeed(options.seed, 1), 600);
    ASSERT_TRUE(alone.ok) << alone.report;
    EXPECT_EQ(alone.digest, run.roundDigests[1]);
    const SoakResult again = RunSoakRound(SoakRoundSeed(options.seed, 1), 600);
    EXPECT_EQ(again.digest, alone.digest);
    EXPECT_NE(run.roundDigests[0], run.roundDigests[1]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakReplay, ::testing::Values(14u, 16u));

}  // namespace
