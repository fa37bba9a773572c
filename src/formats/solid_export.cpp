// SPDX-License-Identifier: GPL-3.0-or-later
// Both formats are written by hand, in memory: a few fixed records of
// little-endian numbers, and for glTF one short JSON text.
#include "formats/solid_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/model/indices.h"
#include "core/ports/texts.h"
#include "formats/exported_lines.h"

namespace {

// Low byte first, whatever the machine's own byte order. Bits above the sixteenth are dropped, so
// 0x12345 leaves the bytes 45 23.
void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// memcpy takes the float's bit pattern, where a cast would convert the value. 1.0f is 0x3F800000
// and goes out as 00 00 80 3F.
void PutF32(std::vector<uint8_t>& out, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

// Both formats store 32-bit floats, so the narrowing happens here once. StlBytes works out its
// normals from these same rounded values, so normal and corners agree.
std::array<float, 3> At(const TSlika& pic, int p)
{
    const Point3 v = ExportedPoint(pic, p);
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

}  // namespace

std::string OpenSolidMessage(const FaceSet& faces)
{
    std::string text = Tr("Files", OpenSolidText);
    // Two kinds of edge share the one number in the message: 3 open and 1 shared edges are
    // reported as 4.
    const std::string n = std::to_string(faces.openEdges + faces.sharedEdges);
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, n);
    return text;
}

std::vector<uint8_t> StlBytes(const TSlika& pic, const FaceSet& faces, std::string& error)
{
    // Cleared first so that a text left from an earlier call is not taken for a failure of this
    // one. A refusal returns no bytes and sets the text.
    error.clear();
    if (faces.triangles.empty()) {
        error = Tr("Files", NoFacesText);
        return {};
    }
    std::vector<uint8_t> out;
    // 80 bytes of header and 4 of count come first; a triangle takes 12 floats and 2 more bytes,
    // which makes 50. Two triangles give 184 bytes.
    out.reserve(84 + 50 * faces.triangles.size());
    // The header must not start with "solid", or readers take it for text.
    std::string header = "Ploskvar binary STL";
    // Readers expect the count at byte 80 exactly, so the text is filled up with spaces.
    header.resize(80, ' ');
    out.insert(out.end(), header.begin(), header.end());
    PutU32(out, static_cast<uint32_t>(faces.triangles.size()));
    for (const auto& t : faces.triangles) {
        const auto a = At(pic, t[0]), b = At(pic, t[1]), c = At(pic, t[2]);
        // u and v run from corner a to b and to c, and the normal is u x v. Corners (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1); swapping two corners would turn it round.
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Corners in one line give a length of 0. The normal then stays zero instead of becoming
        // NaN, and the triangle is still written because the count already includes it.
        if (l > 0) nx /= l, ny /= l, nz /= l;
        PutF32(out, static_cast<float>(nx));
        PutF32(out, static_cast<float>(ny));
        PutF32(out, static_cast<float>(nz));
        for (const auto& p : {a, b, c})
            for (float f : p) PutF32(out, f);
        // The attribute field that closes the 50-byte record.
        PutU16(out, 0);
    }
    return out;
}

namespace {

void Pad(std::vector<uint8_t>& bin)
{
    while (bin.size() % 4 != 0) bin.push_back(0);
}

// A colour channel in glTF's linear space, from our sRGB byte.
double Linear(uint32_t byte)
{
    // The sRGB curve: a straight piece near black, a power above it. Byte 192 is 0.753 and comes
    // out as about 0.527.
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// to_chars writes a decimal point in any locale, as JSON needs. 0.5 becomes "0.500000" and is cut
// to "0.5"; 10 loses its decimals and then the point, but keeps its own zero.
std::string Number(double v)
{
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    if (ec != std::errc{}) return "0";
    std::string s(buffer, end);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is cut to "-0".
    return s == "-0" ? "0" : s;
}

}  // namespace

std::vector<uint8_t> GlbBytes(const TSlika& pic, const FaceSet& faces, FaceColour colour, std::string& error)
{
    error.clear();
    const int n = PointCountOf(pic);
    const CountedLines lines = LinesWithinPoints(pic);
    // Lines of no length (between points at one place) say nothing to
    // another program.
    std::vector<TCrta> kept;
    for (const TCrta& l : lines.kept)
        if (pic.X[l.A] != pic.X[l.B] || pic.Y[l.A] != pic.Y[l.B] || pic.Z[l.A] != pic.Z[l.B]) kept.push_back(l);
    if (kept.empty() && faces.triangles.empty()) {
        error = Tr("Files", NothingToExportText);
        return {};
    }

    // Vertex k is point k, as in the OBJ export.
    std::vector<uint8_t> bin;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    // Slot 0 is written too, so there are n + 1 vertices and point numbers serve as indices
    // unchanged. Point 0 seeds lo and hi, so their starting zeros do not widen the bounds.
    for (int p = 0; p <= n; ++p) {
        const auto v = At(pic, p);
        for (int a = 0; a < 3; ++a) {
            lo[a] = p == 0 ? v[a] : std::min(lo[a], v[a]);
            hi[a] = p == 0 ? v[a] : std::max(hi[a], v[a]);
            PutF32(bin, v[a]);
        }
    }
    const std::size_t positionsLength = bin.size();
    const std::size_t trianglesOffset = bin.size();
    for (const auto& t : faces.triangles)
        for (int16_t p : t) PutU16(bin, static_cast<uint32_t>(p));
    // Measured before Pad, so the view covers the indices alone. One triangle has 6 bytes; two
    // zeros follow, and the lines start at a multiple of 4.
    const std::size_t trianglesLength = bin.size() - trianglesOffset;
    Pad(bin);
    const std::size_t linesOffset = bin.size();
    for (const TCrta& l : kept) {
        PutU16(bin, static_cast<uint32_t>(l.A));
        PutU16(bin, static_cast<uint32_t>(l.B));
    }
    const std::size_t linesLength = bin.size() - linesOffset;
    Pad(bin);

    const bool withFaces = !faces.triangles.empty();
    const bool withLines = !kept.empty();
    const uint32_t rgb = colour == FaceColour::Prozorna ? 0xC0C0C0 : FaceBaseColour(colour);
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Ploskvar\"},\"scene\":0,";
    json += "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0,\"name\":\"Ploskvar\"}],";
    // Both materials are written even if one goes unused, so faces keep number 0 and lines number
    // 1.
    json += "\"materials\":[{\"name\":\"ploskve\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" +
            Number(Linear(rgb >> 16 & 0xFF)) + "," + Number(Linear(rgb >> 8 & 0xFF)) + "," +
            Number(Linear(rgb & 0xFF)) + ",1],\"metallicFactor\":0,\"roughnessFactor\":0.8}},";
    json += "{\"name\":\"crte\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0,0,0,1],\"metallicFactor\":0}}],";
    json += "\"meshes\":[{\"primitives\":[";
    // View 0 and accessor 0 are the positions. A primitive adds one view and one accessor, so a
    // single counter numbers both.
    int accessor = 1;
    std::string accessors = "{\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(n + 1) +
                            ",\"type\":\"VEC3\",\"min\":[" + Number(lo[0]) + "," + Number(lo[1]) + "," + Number(lo[2]) +
                            "],\"max\":[" + Number(hi[0]) + "," + Number(hi[1]) + "," + Number(hi[2]) + "]}";
    std::string views =
        "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":" + std::to_string(positionsLength) + ",\"target\":34962}";
    bool first = true;
    auto primitive = [&](std::size_t offset, std::size_t length, std::size_t count, int mode, int material) {
        views += ",{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(length) + ",\"target\":34963}";
        accessors += ",{\"bufferView\":" + std::to_string(accessor) +
                     ",\"componentType\":5123,\"count\":" + std::to_string(count) + ",\"type\":\"SCALAR\"}";
        if (!first) json += ",";
        first = false;
        json += "{\"attributes\":{\"POSITION\":0},\"indices\":" + std::to_string(accessor) +
                ",\"mode\":" + std::to_string(mode) + ",\"material\":" + std::to_string(material) + "}";
        ++accessor;
    };
    // Mode 4 is triangles, three indices apiece; mode 1 is separate lines, two apiece. Without
    // faces the lines take accessor 1 but still material 1.
    if (withFaces) primitive(trianglesOffset, trianglesLength, faces.triangles.size() * 3, 4, 0);
    if (withLines) primitive(linesOffset, linesLength, kept.size() * 2, 1, 1);
    json += "]}],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views + "],";
    json += "\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]}";
    while (json.size() % 4 != 0) json += ' ';

    std::vector<uint8_t> out;
    // 28 is the 12-byte file header and two chunk headers of 8.
    out.reserve(28 + json.size() + bin.size());
    PutU32(out, 0x46546C67);  // "glTF"
    PutU32(out, 2);
    // The total counts the headers and the padding, whereas a chunk's length leaves out its own 8
    // bytes. With 400 bytes of JSON and 100 of data it is 528.
    PutU32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    PutU32(out, static_cast<uint32_t>(json.size()));
    PutU32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    PutU32(out, static_cast<uint32_t>(bin.size()));
    PutU32(out, 0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}
