// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/faces/faces.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "solid_pictures.h"

namespace {

using namespace solids;

struct Case {
    std::string name;
    std::function<TSlika()> picture;
    int faces;
    bool closed;
    int openEdges;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using Pairs = std::vector<std::pair<int, int>>;

// A flat picture of points (numbered from 1 in this order) and lines.
TSlika Drawn(const Pairs& points, const Pairs& lines)
{
    TSlika p;
    for (auto [x, y] : points) AddPoint(p, x, y);
    for (auto [a, b] : lines) AddLine(p, a, b);
    return p;
}

class FacesTable : public ::testing::TestWithParam<Case> {};

TEST_P(FacesTable, CountAndClosure)
{
    const Case& c = GetParam();
    const TSlika pic = c.picture();
    const FaceSet fs = FindFaces(pic);
    EXPECT_EQ(fs.Count(), c.faces);
    EXPECT_EQ(fs.Closed(), c.closed);
    EXPECT_EQ(fs.openEdges, c.openEdges);
    // Every face is cut into corners - 2 triangles of its own.
    std::size_t triangles = 0;
    for (int f = 0; f < fs.Count(); ++f) triangles += static_cast<std::size_t>(fs.CornerCount(f) - 2);
    EXPECT_EQ(fs.triangles.size(), triangles);
    if (c.closed) {
        EXPECT_GT(SixfoldVolume(pic, fs), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FacesTable,
    ::testing::Values(
        Case{"FlatRectangle", [] { return Rectangle(0, 0, 100, 60); }, 1, false, 4},
        Case{"RectangleClosedOnItsFirstPoint", [] { return Rectangle(0, 0, 100, 60, false); }, 1, false, 4},
        Case{"Box", [] { return Extruded(Rectangle(0, 0, 100, 60), 50); }, 6, true, 0},
        Case{"BoxMovedAndDeeper", [] { return Extruded(Rectangle(-30, -20, 70, 40), 80); }, 6, true, 0},
        // The depth effect chains the copies without closing them: a loop
        // closed on its first point loses the back's last edge.
        Case{"BoxOfALoopClosedOnItsFirstPoint", [] { return Extruded(Rectangle(0, 0, 100, 60, false), 50); }, 4, false,
             6},
        Case{"Prism20", [] { return Extruded(Loop(RegularPolygon(20, 100)), 60); }, 22, true, 0},
        Case{"LShapedPrism",
             [] {
                 return Extruded(Loop({{0, 0}, {80, 0}, {80, 30}, {30, 30}, {30, 90}, {0, 90}}), 40);
             },
             8, true, 0},
        Case{"VaseClosed8Steps", [] { return Revolved(VaseProfile(), 0, 8, true); }, 8 * 4, true, 0},
        Case{"VaseClosed20Steps", [] { return Revolved(VaseProfile(), 0, 20, true); }, 20 * 4, true, 0},
        Case{"VaseClosed9Steps", [] { return Revolved(VaseProfile(), 0, 9, true); }, 9 * 4, true, 0},
        // The end rings of a profile off the axis are flat loops: its caps.
        Case{"TubeOffTheAxis",
             [] {
                 return Revolved({{0, 40}, {50, 60}, {100, 40}}, 0, 12, true);
             },
             12 * 2 + 2, true, 0},
        Case{"ConeOneEndOnTheAxis",
             [] {
                 return Revolved({{0, 0}, {60, 50}, {120, 50}}, 0, 10, true);
             },
             10 * 2 + 1, true, 0},
        Case{"ExtrudedOpenChain", [] { return Extruded(Bend(), 40); }, 2, false, 6},
        Case{"RevolutionWithoutParallels", [] { return Revolved(VaseProfile(), 0, 8, false); }, 0, false, 0},
        Case{"RevolutionWithoutParallelsOdd", [] { return Revolved(VaseProfile(), 0, 7, false); }, 0, false, 0},
        Case{"OpenChain",
             [] {
                 TSlika p;
                 AddPoint(p, 0, 0);
                 AddPoint(p, 100, 0);
                 AddPoint(p, 100, 100);
                 AddPoint(p, 0, 100);
                 AddLine(p, 1, 2);
                 AddLine(p, 2, 3);
                 AddLine(p, 3, 4);
                 return p;
             },
             0, false, 0},
        Case{"RectangleWithDiagonal",
             [] {
                 TSlika p = Rectangle(0, 0, 100, 60);
                 AddLine(p, 1, 3);
                 return p;
             },
             2, false, 4},
        // A line of the plane across the rectangle, its ends outside.
        Case{"RectangleCrossedByALine",
             [] {
                 TSlika p = Rectangle(0, 0, 100, 60);
                 const int a = AddPoint(p, -20, 30), b = AddPoint(p, 120, 30);
                 AddLine(p, a, b);
                 return p;
             },
             0, false, 0},
        // A line crossing the box's side out of the side's plane is no
        // crossing of that face.
        Case{"BoxPiercedByALine",
             [] {
                 TSlika p = Extruded(Rectangle(0, 0, 100, 60), 50);
                 const int a = AddPoint(p, 50, 30, -40), b = AddPoint(p, 50, 30, 90);
                 AddLine(p, a, b);
                 return p;
             },
             6, true, 0},
        Case{"LoopOnOneLine",
             [] {
                 return Loop({{0, 0}, {50, 0}, {100, 0}});
             },
             0, false, 0},
        Case{"LoopAtOnePoint",
             [] {
                 return Loop({{5, 5}, {5, 5}, {5, 5}});
             },
             0, false, 0},
        Case{"SkewQuadrilateral",
             [] {
                 TSlika p;
                 AddPoint(p, 0, 0, 0);
                 AddPoint(p, 100, 0, 0);
                 AddPoint(p, 100, 100, 0);
                 AddPoint(p, 0, 100, 40);
                 for (int i = 1; i <= 4; ++i) AddLine(p, i, i % 4 + 1);
                 return p;
             },
             0, false, 0},
        // A chain that ends is walked once per plane: a triangle whose
        // corners lead out along lines of its plane, or along a line out of
        // it, is still found.
        Case{"TriangleWithTwoTails",
             [] {
                 return Drawn({{10, 0}, {10, 10}, {0, 0}, {20, 0}, {0, 20}}, {{3, 5}, {2, 1}, {1, 5}, {5, 2}, {1, 4}});
             },
             1, false, 3},
        Case{"TriangleWithALineOutOfItsPlane",
             [] {
                 TSlika p;
                 AddPoint(p, 20, 20);
                 AddPoint(p, 20, 10);
                 AddPoint(p, 10, 0, 30);
                 AddPoint(p, 10, 0);
                 for (auto [a, b] : {std::pair{4, 3}, {3, 4}, {4, 1}, {4, 2}, {1, 2}}) AddLine(p, a, b);
                 return p;
             },
             1, false, 3},
        Case{"TriangleWithThreeOpenLines",
             [] {
                 return Drawn({{0, 30}, {30, 0}, {10, 20}, {0, 10}, {30, 30}, {20, 20}},
                              {{4, 2}, {6, 2}, {2, 6}, {5, 2}, {6, 1}, {6, 5}, {2, 3}});
             },
             1, false, 3},
        // A line from a corner into the triangle: the loop round it would
        // run along that line and back, so it is no face.
        Case{"TriangleWithALineIntoIt",
             [] {
                 return Drawn({{30, 20}, {20, 0}, {30, 40}, {40, 0}}, {{2, 1}, {4, 2}, {4, 3}, {2, 3}});
             },
             0, false, 0},
        Case{"HexagonWithALineIntoIt",
             [] {
                 TSlika p = Loop({{0, 0}, {40, 0}, {60, 30}, {40, 60}, {0, 60}, {-20, 30}});
                 AddLine(p, 1, AddPoint(p, 20, 30));
                 return p;
             },
             0, false, 0},
        Case{
            "TriangleWithABentLineFromACorner",
            [] {
                return Drawn({{30, 30}, {0, 20}, {0, 40}, {40, 0}, {40, 10}}, {{5, 2}, {5, 4}, {2, 4}, {1, 3}, {2, 1}});
            },
            1, false, 3},
        Case{"TwoTrianglesWithLinesFromTheirTop",
             [] {
                 return Drawn({{20, 20}, {20, 10}, {10, 0}, {0, 10}, {30, 10}, {0, 0}},
                              {{5, 2}, {1, 5}, {1, 4}, {6, 1}, {1, 6}, {3, 2}, {5, 3}, {2, 1}});
             },
             2, false, 4},
        // An open corner traced first, in the plane of a rectangle.
        Case{"OpenCornerBesideARectangle",
             [] {
                 TSlika p = Rectangle(100, 100, 200, 160);
                 const int apex = AddPoint(p, 0, 0);
                 AddLine(p, apex, AddPoint(p, 5, 10));
                 AddLine(p, apex, AddPoint(p, 10, 0));
                 return p;
             },
             1, false, 4},
        // A line along the middle of a row of a 20 x 10 grid crosses every
        // square of that row, far from where it starts.
        Case{"GridCrossedAlongARow",
             [] {
                 TSlika p;
                 constexpr int Cols = 20, Rows = 10, Step = 30;
                 for (int j = 0; j <= Rows; ++j)
                     for (int i = 0; i <= Cols; ++i) AddPoint(p, i * Step, j * Step);
                 auto id = [](int i, int j) { return j * (Cols + 1) + i + 1; };
                 for (int j = 0; j <= Rows; ++j)
                     for (int i = 0; i <= Cols; ++i) {
                         if (i < Cols) AddLine(p, id(i, j), id(i + 1, j));
                         if (j < Rows) AddLine(p, id(i, j), id(i, j + 1));
                     }
                 const int a = AddPoint(p, -Step, 5 * Step + Step / 2),
                           b = AddPoint(p, (Cols + 1) * Step, 5 * Step + Step / 2);
                 AddLine(p, a, b);
                 return p;
             },
             180, false, 98},
        Case{"TwoBoxesThroughOneAnother",
             [] {
                 const TSlika a = Extruded(Rectangle(0, 0, 100, 100), 100);
                 return Joined(a, Moved(a, 50, 30, 40));
             },
             12, true, 0}),
    [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

// Outward winding: each face's normal points away from the box's middle.
TEST(Faces, BoxFacesWindOutward)
{
    const TSlika pic = Extruded(Rectangle(0, 0, 100, 60), 50);
    const FaceSet fs = FindFaces(pic);
    ASSERT_EQ(fs.Count(), 6);
    EXPECT_EQ(SixfoldVolume(pic, fs), 6.0 * 100 * 60 * 50);
    for (int f = 0; f < fs.Count(); ++f) {
        const int16_t* c = fs.Corners(f);
        const double ux = pic.X[c[1]] - pic.X[c[0]], uy = pic.Y[c[1]] - pic.Y[c[0]], uz = pic.Z[c[1]] - pic.Z[c[0]];
        const double vx = pic.X[c[2]] - pic.X[c[1]], vy = pic.Y[c[2]] - pic.Y[c[1]], vz = pic.Z[c[2]] - pic.Z[c[1]];
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double mx = pic.X[c[0]] - 50, my = pic.Y[c[0]] - 30, mz = pic.Z[c[0]] - 25;
        EXPECT_GT(nx * mx + ny * my + nz * mz, 0) << "face " << f;
    }
}

// A closed revolution's volume is the turned profile's, within the
// rounding of its points.
TEST(Faces, ClosedRevolutionEnclosesItsVolume)
{
    const TSlika pic = Revolved({{0, 0}, {0, 50}, {100, 50}, {100, 0}}, 0, 40, true);
    const FaceSet fs = FindFaces(pic);
    ASSERT_TRUE(fs.Closed());
    // A cylinder of radius 50 and length 100 inscribed in 40 steps.
    const double polygon = 0.5 * 40 * 50.0 * 50.0 * std::sin(2 * std::numbers::pi / 40);
    EXPECT_NEAR(SixfoldVolume(pic, fs) / 6, polygon * 100, polygon * 100 * 0.01);
}

// Faces follow the picture: a moved point that bends a face off its plane
// takes the face away; moving it back returns it.
TEST(Faces, FollowThePoints)
{
    TSlika pic = Extruded(Rectangle(0, 0, 100, 60), 50);
    EXPECT_EQ(FacesOf(pic).Count(), 6);
    const TSlika before = pic;
    pic.X[3] += 10;  // one corner pulled off its three faces
    pic.Y[3] += 10;
    pic.Z[3] += 20;
    EXPECT_EQ(FacesOf(pic).Count(), 3);
    pic = before;
    EXPECT_EQ(FacesOf(pic).Count(), 6);
}

// The record is what the faces are found from, and stays as it was.
TEST(Faces, LeaveThePictureAsItIs)
{
    const TSlika pic = Revolved(VaseProfile(), 0, 8, true);
    const TSlika before = pic;
    (void)FindFaces(pic);
    EXPECT_EQ(pic, before);
}

// Lines that name points beyond the count or the table are passed over.
TEST(Faces, StaleLinesAreSkipped)
{
    TSlika pic = Rectangle(0, 0, 100, 60);
    AddLine(pic, 1, 700);
    AddLine(pic, 2, -5);
    EXPECT_EQ(FindFaces(pic).Count(), 1);
}

}  // namespace
