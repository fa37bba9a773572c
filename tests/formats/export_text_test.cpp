// SPDX-License-Identifier: GPL-3.0-or-later
// The text exports byte for byte: whole files of a small picture at the
// ends of the 16-bit range, and a full picture against the same lines put
// together with printf, so the numbers read as %d and %010zu write them.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/view/projection.h"
#include "formats/export.h"

namespace {

// Compares what ExportBytes writes with expected text, byte for byte, in two tests. The first
// exports the small picture from Extremes as OBJ, DXF, SVG and PDF and compares whole files with
// literals. The second exports the picture from Full, rebuilds its lines of numbers with Printf,
// and uses Between to cut the matching stretch out of the DXF and SVG output. Both pictures hold
// the orientation point in slot 0 and count points and lines from 1, and the expected vertex
// numbers and layer names depend on that.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The format attribute sits on the separate declaration above because GCC takes none after the
// declarator of a definition. It has the compiler check each call's arguments against its format.
std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[256];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns a negative number on an encoding error; that case and an empty result both
    // give an empty string.
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Bytes above 127 become the same char values as the hex escapes in the expected PDF header, so
// the comparison covers them too.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Points at both ends of the range, at zero and at minus one; a line to the
// orientation point and one from a point to itself.
TSlika Extremes()
{
    TSlika pic;
    const int16_t points[][3] = {{-32768, 32767, 0}, {32767, -32768, -1}, {0, 0, 0}, {-1, 1, 32767}};
    for (const auto& p : points) {
        // The count goes up before the slot is filled, so the first point lands in slot 1 and slot
        // 0 stays free for the orientation point, which is not counted.
        ++pic.PointCount;
        pic.X[pic.PointCount] = p[0];
        pic.Y[pic.PointCount] = p[1];
        pic.Z[pic.PointCount] = p[2];
    }
    pic.X[0] = 5;
    pic.Y[0] = -7;
    // The exports negate z, and -(-32768) is 32768, which no longer fits 16 bits. The expected OBJ
    // vertex "v 5 7 32768" shows that the sign has to be turned in a wider type.
    pic.Z[0] = -32768;
    const int16_t lines[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 0}, {2, 2}};
    // Lines are counted from 1 like the points, and an end of 0 means the orientation point: {4,
    // 0} becomes "l 5 1" in OBJ, where vertex 1 is the orientation point.
    for (const auto& l : lines) pic.Lines[++pic.LineCount] = TCrta{l[0], l[1]};
    return pic;
}

// 800 points spread over the whole range, 1600 lines between them.
TSlika Full()
{
    TSlika pic;
    // Runs from 0 to MaxPoints inclusive, so the orientation point gets coordinates as well.
    for (int p = 0; p <= MaxPoints; ++p) {
        // The remainder is 0 to 65535, so after the shift the value lies within -32768 to 32767
        // and the cast changes nothing. Point 1 gets x = 7919 - 32768 = -24849. The largest
        // product, 800 * 104729 in the next line, still fits an int.
        pic.X[p] = static_cast<int16_t>((p * 7919) % 65536 - 32768);
        pic.Y[p] = static_cast<int16_t>(32767 - (p * 104729) % 65536);
        pic.Z[p] = static_cast<int16_t>((p * 40503) % 65536 - 32768);
    }
    pic.PointCount = MaxPoints;
    for (int i = 1; i <= MaxLines; ++i)
        pic.Lines[i] =
            TCrta{static_cast<int16_t>(i % (MaxPoints + 1)), static_cast<int16_t>((i * 13) % (MaxPoints + 1))};
    pic.LineCount = MaxLines;
    return pic;
}

// Returns what lies between the first `from` and the first `to` after it, without either marker.
// If a marker is missing, the result names it, so the failed comparison shows which one.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const auto a = text.find(from);
    if (a == std::string::npos) return "(no " + from + ")";
    // The search starts behind the whole of `from`, so a `to` that occurs earlier or inside `from`
    // is not taken.
    const auto b = text.find(to, a + from.size());
    if (b == std::string::npos) return "(no " + to + ")";
    return text.substr(a + from.size(), b - a - from.size());
}

struct WholeFile {
    const char* name;
    ExportFormat format;
    ExportOptions options;
    const char* text;
};

TEST(ExportText, SmallPictureAtTheRangesEndsIsWrittenExactly)
{
    // Some expected numbers can be worked out by hand. The DXF extents leave out the orientation
    // point: $EXTMAX has z 1 although that point is at 32768. The SVG view box adds 10.5 units on
    // each side, 65535 + 21 = 65556. In the main view z moves a point by about 0.3535 of its
    // value, so (-1, 1, 32767) lands on (11584, -11584). In the PDF, object 1 starts at 9 + 6 =
    // 15, and its 49 bytes put object 2 at 64.
    const WholeFile cases[] = {
        {"obj",
         ExportFormat::Obj,
         {},
         "# Ploskvar wire-frame\n"
         "# 4 points, 5 lines\n"
         "# axes: x right, y up, z toward the viewer\n"
         "# orientation point\n"
         "v 5 7 32768\n"
         "v -32768 -32767 0\n"
         "v 32767 32768 1\n"
         "v 0 0 0\n"
         "v -1 -1 -32767\n"
         "l 2 3\n"
         "l 3 4\n"
         "l 4 5\n"
         "l 5 1\n"
         "l 3 3\n"},
        {"dxf",
         ExportFormat::Dxf,
         {},
         "999\nPloskvar wire-frame\n"
         "0\nSECTION\n"
         "2\nHEADER\n"
         "9\n$ACADVER\n"
         "1\nAC1009\n"
         "9\n$INSUNITS\n"
         "70\n0\n"
         "9\n$LUNITS\n"
         "70\n2\n"
         "9\n$LUPREC\n"
         "70\n0\n"
         "9\n$EXTMIN\n"
         "10\n-32768\n"
         "20\n-32767\n"
         "30\n-32767\n"
         "9\n$EXTMAX\n"
         "10\n32767\n"
         "20\n32768\n"
         "30\n1\n"
         "0\nENDSEC\n"
         "0\nSECTION\n"
         "2\nTABLES\n"
         "0\nTABLE\n"
         "2\nLAYER\n"
         "70\n2\n"
         "0\nLAYER\n"
         "2\n0\n"
         "70\n0\n"
         "62\n7\n"
         "6\nCONTINUOUS\n"
         "0\nLAYER\n"
         "2\nORIENTATION_POINT\n"
         "70\n0\n"
         "62\n7\n"
         "6\nCONTINUOUS\n"
         "0\nENDTAB\n"
         "0\nENDSEC\n"
         "0\nSECTION\n"
         "2\nENTITIES\n"
         "0\nPOINT\n"
         "8\nORIENTATION_POINT\n"
         "10\n5\n"
         "20\n7\n"
         "30\n32768\n"
         "0\nLINE\n"
         "8\n0\n"
         "10\n-32768\n"
         "20\n-32767\n"
         "30\n0\n"
         "11\n32767\n"
         "21\n32768\n"
         "31\n1\n"
         "0\nLINE\n"
         "8\n0\n"
         "10\n32767\n"
         "20\n32768\n"
         "30\n1\n"
         "11\n0\n"
         "21\n0\n"
         "31\n0\n"
         "0\nLINE\n"
         "8\n0\n"
         "10\n0\n"
         "20\n0\n"
         "30\n0\n"
         "11\n-1\n"
         "21\n-1\n"
         "31\n-32767\n"
         "0\nLINE\n"
         "8\nORIENTATION_POINT\n"
         "10\n-1\n"
         "20\n-1\n"
         "30\n-32767\n"
         "11\n5\n"
         "21\n7\n"
         "31\n32768\n"
         "0\nLINE\n"
         "8\n0\n"
         "10\n32767\n"
         "20\n32768\n"
         "30\n1\n"
         "11\n32767\n"
         "21\n32768\n"
         "31\n1\n"
         "0\nENDSEC\n"
         "0\nEOF\n"},
        {"svg naris",
         ExportFormat::Svg,
         {ViewKind::Naris, 1.0, nullptr, false, {}},
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"65556\" height=\"65556\" "
         "viewBox=\"-32778.5 -32778.5 65556 65556\">\n"
         "<title>Ploskvar: naris</title>\n"
         "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1\">\n"
         "<line x1=\"-32768\" y1=\"32767\" x2=\"32767\" y2=\"-32768\"/>\n"
         "<line x1=\"32767\" y1=\"-32768\" x2=\"0\" y2=\"0\"/>\n"
         "<line x1=\"0\" y1=\"0\" x2=\"-1\" y2=\"1\"/>\n"
         "<line x1=\"-1\" y1=\"1\" x2=\"5\" y2=\"-7\"/>\n"
         "<line x1=\"32767\" y1=\"-32768\" x2=\"32767\" y2=\"-32768\"/>\n"
         "</g>\n"
         "</svg>\n"},
        {"svg main",
         ExportFormat::Svg,
         {ViewKind::Main, 1.0, nullptr, false, {}},
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"65556\" height=\"65556\" "
         "viewBox=\"-32778.5 -32778.5 65556 65556\">\n"
         "<title>Ploskvar: glavni pogled</title>\n"
         "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"1\">\n"
         "<line x1=\"-32768\" y1=\"32767\" x2=\"32767\" y2=\"-32768\"/>\n"
         "<line x1=\"32767\" y1=\"-32768\" x2=\"0\" y2=\"0\"/>\n"
         "<line x1=\"0\" y1=\"0\" x2=\"11584\" y2=\"-11584\"/>\n"
         "<line x1=\"11584\" y1=\"-11584\" x2=\"-11580\" y2=\"11578\"/>\n"
         "<line x1=\"32767\" y1=\"-32768\" x2=\"32767\" y2=\"-32768\"/>\n"
         "</g>\n"
         "</svg>\n"},
        {"pdf",
         ExportFormat::Pdf,
         {},
         "%PDF-1.4\n"
         "%\xE2"
         "\xE3"
         "\xCF"
         "\xD3"
         "\n"
         "1 0 obj\n"
         "<< /Type /Catalog /Pages 2 0 R >>\n"
         "endobj\n"
         "2 0 obj\n"
         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"
         "endobj\n"
         "3 0 obj\n"
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.890] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
         "R >> >> >>\n"
         "endobj\n"
         "4 0 obj\n"
         "<< /Length 281 >>\n"
         "stream\n"
         "0 0 0 RG 0.71 w 1 J 1 j\n"
         "42.52 182.83 m 552.76 693.07 l\n"
         "552.76 693.07 m 297.64 437.95 l\n"
         "297.64 437.95 m 387.83 528.14 l\n"
         "387.83 528.14 m 207.48 347.81 l\n"
         "552.76 693.07 m 552.76 693.07 l\n"
         "S\n"
         "BT /F1 10 Tf 42.52 42.52 Td (Ploskvar, glavni pogled. Merilo: 1 enota slike = 0.0027 mm.) Tj ET\n"
         "endstream\n"
         "endobj\n"
         "5 0 obj\n"
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\n"
         "endobj\n"
         "6 0 obj\n"
         "<< /Title (Ploskvar: glavni pogled) /Creator (Ploskvar) >>\n"
         "endobj\n"
         "xref\n"
         "0 7\n"
         "0000000000 65535 f \n"
         "0000000015 00000 n \n"
         "0000000064 00000 n \n"
         "0000000121 00000 n \n"
         "0000000255 00000 n \n"
         "0000000586 00000 n \n"
         "0000000683 00000 n \n"
         "trailer\n"
         "<< /Size 7 /Root 1 0 R /Info 6 0 R >>\n"
         "startxref\n"
         "757\n"
         "%EOF\n"},
    };
    for (const WholeFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A change of even one byte in the PDF text moves the offsets behind it, so /Length, the
        // xref entries and startxref in the literal have to be updated together.
        EXPECT_EQ(Text(ExportBytes(Extremes(), c.format, c.options, error)), c.text);
        EXPECT_EQ(error, "");
    }
}

TEST(ExportText, FullPictureNumbersAreThoseOfPrintf)
{
    const TSlika pic = Full();
    std::string error;

    // The counts are spelled out here while Full takes them from MaxPoints and MaxLines, so a
    // change of either limit must be carried into this header.
    std::string obj =
        "# Ploskvar wire-frame\n# 800 points, 1600 lines\n# axes: x right, y up, z toward the viewer\n"
        "# orientation point\n";
    for (int p = 0; p <= MaxPoints; ++p) obj += Printf("v %d %d %d\n", pic.X[p], -pic.Y[p], -pic.Z[p]);
    // OBJ numbers vertices from 1 and the orientation point is written first, so point p is vertex
    // p + 1.
    for (int i = 1; i <= MaxLines; ++i) obj += Printf("l %d %d\n", pic.Lines[i].A + 1, pic.Lines[i].B + 1);
    EXPECT_EQ(Text(ExportBytes(pic, ExportFormat::Obj, {}, error)), obj);

    std::string entities =
        Printf("0\nPOINT\n8\nORIENTATION_POINT\n10\n%d\n20\n%d\n30\n%d\n", pic.X[0], -pic.Y[0], -pic.Z[0]);
    for (int i = 1; i <= MaxLines; ++i) {
        const TCrta l = pic.Lines[i];
        entities += Printf("0\nLINE\n8\n%s\n10\n%d\n20\n%d\n30\n%d\n11\n%d\n21\n%d\n31\n%d\n",
                           l.A == 0 || l.B == 0 ? "ORIENTATION_POINT" : "0", pic.X[l.A], -pic.Y[l.A], -pic.Z[l.A],
                           pic.X[l.B], -pic.Y[l.B], -pic.Z[l.B]);
    }
    const std::string dxf = Text(ExportBytes(pic, ExportFormat::Dxf, {}, error));
    // Only the entities are compared here; the header and the tables are covered by the small
    // picture.
    EXPECT_EQ(Between(dxf, "0\nSECTION\n2\nENTITIES\n", "0\nENDSEC\n0\nEOF\n"), entities);

    // The main view at half scale: its oblique axes leave 16 bits at full.
    const std::pair<ViewKind, double> views[] = {
        {ViewKind::Main, 0.5}, {ViewKind::Naris, 1.0}, {ViewKind::Stranski, 1.0}, {ViewKind::Tloris, 1.0}};
    for (const auto& [view, zoom] : views) {
        SCOPED_TRACE(static_cast<int>(view));
        // The expected coordinates come from ProjectPicture with the export's own placement,
        // indexed by point number with 0 for the orientation point.
        const ProjectedPicture at = ProjectPicture(pic, ExportPlacement(view, zoom));
        std::string lines;
        for (int i = 1; i <= MaxLines; ++i) {
            const TCrta l = pic.Lines[i];
            lines +=
                Printf("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\"/>\n", at.x[l.A], at.y[l.A], at.x[l.B], at.y[l.B]);
        }
        const std::string svg = Text(ExportBytes(pic, ExportFormat::Svg, {view, zoom, nullptr, false, {}}, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(Between(svg, "stroke-width=\"1\">\n", "</g>\n</svg>\n"), lines);
    }

    // The cross-reference table: each object's offset in ten digits.
    const std::string pdf = Text(ExportBytes(pic, ExportFormat::Pdf, {}, error));
    std::string xref = "xref\n0 7\n0000000000 65535 f \n";
    // The leading newline ties the match to the start of a line, and + 1 steps over it to the
    // object's number. For a missing object npos + 1 wraps to 0, an offset the real table would
    // not hold.
    for (int k = 1; k <= 6; ++k) xref += Printf("%010zu 00000 n \n", pdf.find(Printf("\n%d 0 obj\n", k)) + 1);
    // "startxref" contains the same text, but it comes after the table, so the first match is the
    // table itself.
    const auto at = pdf.find("xref\n");
    // Must stop the test here, since substr throws when it starts at npos.
    ASSERT_NE(at, std::string::npos);
    // Comparing through to the end of the file also checks that startxref gives the table's own
    // offset and that nothing follows the end marker.
    EXPECT_EQ(pdf.substr(at),
              xref + Printf("trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R >>\nstartxref\n%zu\n%%EOF\n", at));
    EXPECT_EQ(error, "");
}

}  // namespace
