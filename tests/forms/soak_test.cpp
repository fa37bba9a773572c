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
