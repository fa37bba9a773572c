// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/recent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// Each row builds its own list from `start`, feeds `used` through Use in order, and compares the
// whole result, so order, length and doubles are all checked at once.
TEST(RecentPictures, NewestFirstEachOnceAtMostEight)
{
    const struct {
        const char* what;
        Paths start;
        std::vector<std::string> used;
        Paths expected;
    } cases[] = {
        {"first use", {}, {"/a.3dg"}, {"/a.3dg"}},
        {"newest goes first", {"/a.3dg"}, {"/b.3dg"}, {"/b.3dg", "/a.3dg"}},
        {"a used path moves up, not twice", {"/a.3dg", "/b.3dg", "/c.3dg"}, {"/c.3dg"}, {"/c.3dg", "/a.3dg", "/b.3dg"}},
        {"the oldest falls off the ninth",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         {"/9"},
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {"an empty path is no picture", {"/a.3dg"}, {""}, {"/a.3dg"}},
    };
    for (const auto& c : cases) {
        RecentPictures r(c.start);
        for (const std::string& p : c.used) r.Use(p);
        EXPECT_EQ(r.Paths(), c.expected) << c.what;
    }
}

TEST(RecentPictures, ReadListIsCleanedAndRemovalTakesEveryCopy)
{
    // A list from a settings file may hold doubles, blanks and too many.
    const RecentPictures read(Paths{"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i"});
    // The blank and the second "/a" go before the list is cut to eight. That leaves nine paths, so
    // "/h" is the eighth and only "/i" falls off; cutting first would have lost "/f" to "/h"
    // wrongly.
    EXPECT_EQ(read.Paths(), (Paths{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    RecentPictures r = read;
    r.Remove("/c");
    // Removing a path that is not in the list must leave the others and their order alone.
    r.Remove("/not-there");
    EXPECT_EQ(r.Paths(), (Paths{"/a", "/b", "/d", "/e", "/f", "/g", "/h"}));
}

}  // namespace
