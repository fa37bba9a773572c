/*
 * Checks the size of an encoded picture record and the offsets of its counts and first line,
 * stored as 16-bit numbers, low byte first.
 */
#include <gtest/gtest.h>

#include "model/record.h"

TEST(Record, TwoPointExampleOffsets)
{
    TSlika p;
    p.PointCount = 2;
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    const RecordBytes b = EncodeRecord(p);
    EXPECT_EQ(b.size(), 14448u);
    EXPECT_EQ((std::array<int, 4>{b[8027], b[8028], b[8029], b[8030]}), (std::array<int, 4>{2, 0, 1, 0}));
    EXPECT_EQ((std::array<int, 4>{b[8033], b[8034], b[8035], b[8036]}), (std::array<int, 4>{1, 0, 2, 0}));
}
