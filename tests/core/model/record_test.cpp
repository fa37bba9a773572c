// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/model/record.h"

// Pins the byte layout of the picture record from both sides. Byte patterns go through
// DecodeRecord and back through EncodeRecord and must return unchanged, while pictures with a few
// fields set are encoded and their bytes looked up at known offsets. A picture is compared whole,
// so a stray write elsewhere in the record fails as well. The comparisons lean on a fresh TSlika
// encoding to zeros, which has a test of its own.
TEST(Record, TwoPointExampleOffsets)
{
    TSlika p;
    p.PointCount = 2;
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    const RecordBytes b = EncodeRecord(p);
    EXPECT_EQ(b.size(), 14448u);
    EXPECT_EQ((std::array<int, 4>{b[8027], b[8028], b[8029], b[8030]}), (std::array<int, 4>{2, 0, 1, 0}));
    // Line slot 1 is the first one stored, at 8033: A = 1 gives 1, 0 and B = 2 gives 2, 0.
    EXPECT_EQ((std::array<int, 4>{b[8033], b[8034], b[8035], b[8036]}), (std::array<int, 4>{1, 0, 2, 0}));
}

namespace {

RecordBytes Patterned()
{
    RecordBytes b{};
    // The i / 256 term keeps the pattern from repeating every 256 bytes: b[0] is 1 but b[256] is
    // 7936 + 1 + 1, which is 2 as a byte.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + i / 256 + 1);
    return b;
}

}  // namespace

TEST(Record, EveryByteSurvivesDecodeAndEncode)
{
    // Reserved areas, screen positions and unused slots included.
    const RecordBytes b = Patterned();
    // The pattern puts 0x4425 = 17445 into PointCount and a negative number into LineCount, so
    // neither direction may clamp the counts or use them to limit the slots it copies.
    EXPECT_EQ(EncodeRecord(DecodeRecord(b)), b);
}

TEST(Record, ReservedBytesAreKept)
{
    RecordBytes b{};
    for (int i = 0; i < 17; ++i) b[RecordOffset::Reserved1 + i] = static_cast<uint8_t>(0xA0 + i);
    for (int i = 0; i < 9; ++i) b[RecordOffset::Reserved2 + i] = static_cast<uint8_t>(0xC0 + i);
    b[RecordOffset::Reserved3] = 0xEE;
    b[RecordOffset::Reserved3 + 1] = 0xFF;
    const TSlika p = DecodeRecord(b);
    EXPECT_EQ(p.Reserved1[16], 0xB0);
    EXPECT_EQ(p.Reserved2[8], 0xC8);
    EXPECT_EQ(p.Reserved3[1], 0xFF);
    EXPECT_EQ(p.PointCount, 0);
    EXPECT_EQ(EncodeRecord(p), b);
}

TEST(Record, SlotsAboveTheCountsAreWritten)
{
    TSlika p;
    p.PointCount = 1;
    p.LineCount = 1;
    // Both counts are 1, yet the last slots are filled. -2 is 0xFFFE, so 0xFE comes first in the
    // file.
    p.X[800] = -2;
    p.ScreenY[800] = 0x1234;
    p.Lines[1600] = {800, 7};
    const RecordBytes b = EncodeRecord(p);
    EXPECT_EQ(b[RecordOffset::X + 1600], 0xFE);
    EXPECT_EQ(b[RecordOffset::X + 1601], 0xFF);
    EXPECT_EQ(b[RecordOffset::ScreenY + 1600], 0x34);
    EXPECT_EQ(b[RecordOffset::ScreenY + 1601], 0x12);
    EXPECT_EQ(b[14429], 0x20);  // line 1600: A = 800 at 8029 + 6400
    EXPECT_EQ(b[14430], 0x03);
    EXPECT_EQ(b[14431], 7);
    EXPECT_EQ(DecodeRecord(b), p);
}

TEST(Record, FreshPictureIsAllZeroBytes)
{
    const RecordBytes b = EncodeRecord(TSlika{});
    EXPECT_EQ(b, RecordBytes{});
}

TEST(Record, TrailingFieldsSitAtTheirOffsets)
{
    TSlika p;
    p.SavedPointCount = 0x0102;
    p.SavedLineCount = 0x0304;
    p.OrientCentred = 1;
    const RecordBytes b = EncodeRecord(p);
    EXPECT_EQ(b[8031], 0x02);
    EXPECT_EQ(b[8032], 0x01);
    EXPECT_EQ(b[14442], 0x04);
    EXPECT_EQ(b[14443], 0x03);
    EXPECT_EQ(b[14444], 1);
    EXPECT_EQ(b[14445], 0);
}

namespace {

// One 16-bit field at its place in the file, given by its literal offset
// so that a wrong offset constant cannot agree with itself.
struct Field {
    const char* name;
    int offset;
    // Returns a reference, so one row of the table serves to set the field in the picture to
    // encode and in the one expected from decoding.
    int16_t& (*in)(TSlika&);
};

#define FIELD(name, offset, expr)                                \
    Field                                                        \
    {                                                            \
        name, offset, [](TSlika& p) -> int16_t& { return expr; } \
    }
// An array of 801 values takes 1602 bytes, hence 17, 1619, 3221 and so on. Lines[1600] lies 1599 *
// 4 = 6396 bytes after Lines[1], and its B two bytes further.
const Field Fields[] = {
    FIELD("X[0]", 17, p.X[0]),
    FIELD("X[800]", 17 + 1600, p.X[800]),
    FIELD("Y[1]", 1619 + 2, p.Y[1]),
    FIELD("Z[799]", 3221 + 1598, p.Z[799]),
    FIELD("ScreenX[2]", 4823 + 4, p.ScreenX[2]),
    FIELD("ScreenY[800]", 6425 + 1600, p.ScreenY[800]),
    FIELD("PointCount", 8027, p.PointCount),
    FIELD("LineCount", 8029, p.LineCount),
    FIELD("SavedPointCount", 8031, p.SavedPointCount),
    FIELD("Lines[1].A", 8033, p.Lines[1].A),
    FIELD("Lines[1].B", 8035, p.Lines[1].B),
    FIELD("Lines[1600].B", 8033 + 6396 + 2, p.Lines[1600].B),
    FIELD("SavedLineCount", 14442, p.SavedLineCount),
    FIELD("OrientCentred", 14444, p.OrientCentred),
};
#undef FIELD

}  // namespace

// Low byte first in both directions, for values whose two bytes differ and
// for negative ones; nothing else of the record is touched.
TEST(Record, EveryScalarFieldIsLittleEndianAtItsOffset)
{
    // 0x00FF catches a low byte that is sign-extended when the two are joined: it would read back
    // as 0xFFFF.
    const uint16_t values[] = {0x1234, 0xA55A, 0x00FF, 0xFF00, 0x8001};
    for (const Field& f : Fields) {
        for (uint16_t v : values) {
            TSlika p;
            f.in(p) = static_cast<int16_t>(v);
            RecordBytes expected{};
            expected[f.offset] = static_cast<uint8_t>(v & 0xFF);
            expected[f.offset + 1] = static_cast<uint8_t>(v >> 8);
            EXPECT_EQ(EncodeRecord(p), expected) << f.name << " = " << v;

            TSlika want;
            f.in(want) = static_cast<int16_t>(v);
            EXPECT_EQ(DecodeRecord(expected), want) << f.name << " = " << v;
        }
    }
}
