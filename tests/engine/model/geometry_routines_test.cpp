/*
 * Runs the geometry helpers over tables of inputs with results worked out by hand. Paths are
 * written as SVG text, parsed into path data and, where the result is again a path, turned back
 * into text for comparison. Two of the helpers tested, FlattenedPathLength and
 * RemoveLeadingMoveTos, change the path they are given. The tests share no state, so their order
 * does not matter.
 */
#include "engine/model/geometry_routines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TPathData Path(const char* text) {
  TPathData p;
  p.SetData(QString::fromLatin1(text));
  return p;
}

}  // namespace

// An angle is wrapped into 0..359 and then cut down to a multiple of 45, not rounded. So 44 gives
// the points of 0, and -1 becomes 359 and gives those of 315. 2147483647 leaves 127 after whole
// turns, which falls in the sector of 90.
TEST(GradientPoints, SectorsOf45Degrees) {
  struct Case { int angle; TPointF start, stop; };
  const Case cases[] = {
      {0, {0, 0}, {1, 0}},    {44, {0, 0}, {1, 0}},   {45, {0, 0}, {1, 1}},   {90, {0, 0}, {0, 1}},
      {135, {1, 0}, {0, 1}},  {180, {1, 0}, {0, 0}},  {225, {1, 1}, {0, 0}},  {270, {0, 1}, {0, 0}},
      {314, {0, 1}, {0, 0}},  {315, {0, 1}, {1, 0}},  {359, {0, 1}, {1, 0}},  {-45, {0, 1}, {1, 0}},
      {720, {0, 0}, {1, 0}},  {-360, {0, 0}, {1, 0}}, {-1, {0, 1}, {1, 0}},   {2147483647, {0, 0}, {0, 1}},
  };
  for (const auto& c : cases) {
    // (9, 9) is no corner of the unit square, so an output left unwritten fails the comparison.
    TPointF start(9, 9), stop(9, 9);
    GradientPoints(c.angle, start, stop);
    EXPECT_EQ(start, c.start) << c.angle;
    EXPECT_EQ(stop, c.stop) << c.angle;
  }
}

// A quarter turn about the centre (50, 25) swaps the half sizes 50 and 25, so x runs over 50 ± 25
// and y over 25 ± 50.
TEST(RotatedBounds, TurnsAboutTheCentreOrAGivenPoint) {
  TRectF r = RotatedBounds(TRectF(0, 0, 100, 50), 90);
  EXPECT_NEAR(r.Left, 25, 1e-3);
  EXPECT_NEAR(r.Top, -25, 1e-3);
  EXPECT_NEAR(r.Right, 75, 1e-3);
  EXPECT_NEAR(r.Bottom, 75, 1e-3);
  // Clockwise on screen: the top-right corner turns down about the origin.
  TRectF o = RotatedBounds(TRectF(0, 0, 10, 0), 45, TPointF(0, 0));
  // The flat rectangle is a segment of length 10; its far end lands at 10 * cos 45 = 7.0711 on
  // both axes.
  EXPECT_NEAR(o.Left, 0, 1e-3);
  EXPECT_NEAR(o.Top, 0, 1e-3);
  EXPECT_NEAR(o.Right, 7.0711, 1e-3);
  EXPECT_NEAR(o.Bottom, 7.0711, 1e-3);
  TRectF d = RotatedBounds(TRectF(0, 0, 10, 10), 45);
  EXPECT_NEAR(d.Width(), 14.1421, 1e-3);
  EXPECT_NEAR(d.Left, 5 - 7.0711, 1e-3);
  const TRectF odd(1.5f, -2, 3, 7);
  // Compared without a tolerance: a zero angle must hand back the input rectangle, even with a
  // turning point far away.
  EXPECT_EQ(RotatedBounds(odd, 0), odd);
  EXPECT_EQ(RotatedBounds(odd, 0, TPointF(100, 100)), odd);
}

TEST(PathDataToSvgPath, CommandsWithTrailingBlanks) {
  struct Case { const char* path; const char* text; };
  const Case cases[] = {
      {"", ""},
      {"M0,0 L10,0 Z", "M0,0 L10,0 Z "},
      {"M0.1,0.00005 L-0.00005,-0.0001", "M0.100000001490116,0 L0,-0.0000999999974737875 "},
      {"M1,2 C3,4 5,6 7,8 M1e6,-2.5", "M1,2 C3,4 5,6 7,8 M1000000,-2.5 "},
      {"M0,0 M100,50 L3,3", "M0,0 M100,50 L3,3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(PathDataToSvgPath(Path(c.path)), QString::fromLatin1(c.text)) << c.path;
}

TEST(PathDataToSvgPath, ReadsBackThroughThePathText) {
  // The path ends in a move that draws nothing; it has to survive the trip through the text as
  // well.
  TPathData p;
  p.AddRectangle(TRectF(0.5f, 0.25f, 100.1f, 60.3f), 8, 8);
  p.MoveTo({3, 4});
  TPathData q;
  q.SetData(PathDataToSvgPath(p));
  EXPECT_EQ(q, p);
}

// Jumps between figures add nothing, while a close adds the way back: "M0,0 L3,4 Z" counts 5 out
// and 5 back.
TEST(FlattenedPathLength, SumsAllFiguresWithTheirClosingSegments) {
  struct Case { const char* path; double length; double tol; };
  const Case cases[] = {
      {"M0,0 L10,0 L10,10 L0,10 Z", 40, 1e-9},
      {"M0,0 L10,0 M0,5 L10,5", 20, 1e-9},
      {"M0,0 M50,50 M3,4", 0, 0},
      {"", 0, 0},
      {"M0,0 L3,4 Z", 10, 1e-9},
      // A line after a close starts at the figure's start.
      {"M0,0 L10,0 Z L0,10", 30, 1e-9},
      // A circle of radius 10 measures close to its circumference.
      {"M10,0 A10,10 0 1 1 -10,0 A10,10 0 1 1 10,0 Z", 2 * 3.14159265358979 * 10, 0.5},
  };
  for (const auto& c : cases) {
    TPathData p = Path(c.path);
    EXPECT_NEAR(FlattenedPathLength(p), c.length, c.tol) << c.path;
  }
}

TEST(FlattenedPathLength, FlattensThePathItself) {
  TPathData p = Path("M0,0 C0,10 10,10 10,0");
  const double len = FlattenedPathLength(p);
  // The curve is 20.0 long (by fine sampling); chords within 0.25 of it are a little shorter.
  EXPECT_GT(len, 19.6);
  EXPECT_LE(len, 20.0);
  // The caller's path has been flattened in place, so code that still needs the curves must
  // measure a copy.
  for (const TPathPoint& pt : p.PointList()) EXPECT_NE(pt.Kind, TPathPointKind::CurveTo);
}

TEST(RemoveLeadingMoveTos, KeepsOnlyTheLastLeadingMove) {
  struct Case { const char* path; const char* result; };
  const Case cases[] = {
      {"M0,0 M5,5 L10,10", "M5,5 L10,10 "},
      {"M0,0 M1,1 M5,5 C1,1 2,2 3,3 Z M7,7", "M5,5 C1,1 2,2 3,3 Z M7,7 "},
      {"M0,0 L1,1", "M0,0 L1,1 "},
      {"M0,0 L1,1 M2,2 M3,3", "M0,0 L1,1 M2,2 M3,3 "},
      {"M0,0 M9,9", "M9,9 "},
      {"M4,4", "M4,4 "},
      {"", ""},
  };
  for (const auto& c : cases) {
    TPathData p = Path(c.path);
    // Works in place and stops at the first drawing command, so the later pair M2,2 M3,3 stays.
    RemoveLeadingMoveTos(p);
    EXPECT_EQ(PathDataToSvgPath(p), QString::fromLatin1(c.result)) << c.path;
  }
}
