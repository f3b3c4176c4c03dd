/*
 * Checks TPathData, a list of points tagged as move, line, curve or close, by building paths
 * through its methods or from text and comparing the result. Most checks go through Data(), which
 * writes the points back as path text, or through the Kinds helper, which shows only the sequence
 * of point kinds. SetData is the reverse of Data(): it reads a whole text or raises EConvertError
 * with a position and leaves the path as it was. Curved shapes are stored as cubic curves, so the
 * geometric checks flatten them to lines first or compare with a tolerance.
 */
#include "platform/path_data.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TPathData FromText(const char* text) {
  TPathData p;
  p.SetData(QString::fromLatin1(text));
  return p;
}

// Gives one letter per stored point, not per segment, so a single curve shows as "CCC". The kind's
// numeric value indexes "MLCZ", so the enumerators must keep the order move, line, curve, close
// starting at 0.
QString Kinds(const TPathData& p) {
  QString s;
  for (const TPathPoint& pt : p.PointList()) s += QLatin1Char("MLCZ"[int(pt.Kind)]);
  return s;
}

}  // namespace

TEST(PathData, KeepsConsecutiveMovesAndCountsThemInBounds) {
  TPathData p;
  p.MoveTo({0, 0});
  p.MoveTo({100, 50});
  p.MoveTo({20, 20});
  p.LineTo({30, 30});
  EXPECT_EQ(Kinds(p), "MMML");
  // The corner (100,50) comes from a move that nothing was drawn from, so bounds cover every
  // stored point and not just the visible strokes.
  EXPECT_EQ(p.GetBounds(), TRectF(0, 0, 100, 50));
  EXPECT_EQ(TPathData().GetBounds(), TRectF(0, 0, 0, 0));
}

TEST(PathData, CloseStoresFigureStartAndNextLineStartsThere) {
  TPathData p;
  p.MoveTo({1, 2});
  p.LineTo({10, 2});
  p.LineTo({10, 10});
  p.ClosePath();
  EXPECT_EQ(p.LastPoint(), TPointF(1, 2));
  // The close point itself holds (1,2), so a relative step needs no search for the figure's start:
  // 1 + 5 gives x = 6.
  p.LineToRel({5, 0});
  EXPECT_EQ(p.LastPoint(), TPointF(6, 2));
  EXPECT_EQ(Kinds(p), "MLLZL");
}

TEST(PathData, TextWriterUsesMLCZAndGeneralNumbers) {
  TPathData p;
  p.MoveTo({0, 0});
  p.LineTo({10, 0.1f});
  p.CurveTo({1, 2}, {3, 4}, {-5.5f, 1e20f});
  p.ClosePath();
  // Coordinates are floats widened to double and written with 15 significant digits, which is why
  // 0.1f shows its rounding error. Every segment, the last one included, ends in a space.
  EXPECT_EQ(p.Data(), "M0,0 L10,0.100000001490116 C1,2 3,4 -5.5,1.00000002004088E20 Z ");
}

TEST(PathData, NumberText) {
  struct Case { double value; const char* text; };
  // Plain notation holds up to 15 integer digits and down to 0.00001; 1e15 and 0.000001 are the
  // first values on either side to switch to an exponent. Negative zero loses its sign.
  const Case cases[] = {
      {0, "0"}, {-0.0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {100, "100"}, {123456789012345.0, "123456789012345"},
      {1e15, "1E15"}, {0.00001, "0.00001"}, {0.000001, "1E-6"}, {1.5e-7, "1.5E-7"}, {0.1, "0.1"},
      {double(0.1f), "0.100000001490116"}, {std::nan(""), "NAN"}, {-INFINITY, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathNumberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(PathData, ReaderHandlesFullSyntax) {
  struct Case { const char* text; const char* expected; };
  // S mirrors the previous curve's second control about the current point: (2,2) about (3,3) gives
  // (4,4). With no curve before it, the current point serves as the control. Q becomes a cubic
  // with controls two thirds of the way to its own: (3,3) gives (2,2) and (4,2). T mirrors (3,3)
  // about (6,0) to (9,-3), hence (8,-2) and (10,-2). NaN reads as 0, pairs after a move are lines,
  // and a close directly after a close is dropped.
  const Case cases[] = {
      {"M10 20 L30 40", "M10,20 L30,40 "},
      {"m10,20 l5,5 5,5z", "M10,20 L15,25 L20,30 Z "},
      {"M1,2 3,4", "M1,2 L3,4 "},
      {"m1,2 3,4", "M1,2 L4,6 "},
      {"M0 0H10V5h-2v-1", "M0,0 L10,0 L10,5 L8,5 L8,4 "},
      {"M0,0C1,1 2,2 3,3S5,5 6,6", "M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6 "},
      {"M0,0 S2,0 2,2", "M0,0 C0,0 2,0 2,2 "},
      {"M0,0Q3,3 6,0", "M0,0 C2,2 4,2 6,0 "},
      {"M0,0Q3,3 6,0T12,0", "M0,0 C2,2 4,2 6,0 C8,-2 10,-2 12,0 "},
      {"M1e1,-.5E+1 L.5.5", "M10,-5 L0.5,0.5 "},
      {"M-1-2L+3-4", "M-1,-2 L3,-4 "},
      {"M0,0 L10,NAN nan,5", "M0,0 L10,0 L0,5 "},
      {"M0,0 Z M5,5 Z z", "M0,0 Z M5,5 Z "},
      {"", ""},
      {"  \r\n ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FromText(c.text).Data(), QString::fromLatin1(c.expected)) << c.text;
}

TEST(PathData, ReaderArcEndsAtTargetOnTheCircle) {
  TPathData p = FromText("M0,0 A10,10 0 0 1 20,0");
  EXPECT_EQ(p.LastPoint(), TPointF(20, 0));
  // Sweep flag 1 runs clockwise on screen: from the left end over the top (negative y) to the right.
  TRectF b = p.Flattened(0.01f).GetBounds();
  EXPECT_NEAR(b.Top, -10, 0.05);
  EXPECT_NEAR(b.Bottom, 0, 0.05);
  // Compact flags without separators, and radii too small are scaled up.
  TPathData q = FromText("M0,0a1,1 0 1020,0");
  // "1020,0" splits into large-arc flag 1, sweep flag 0 and the target 20,0, because a flag is a
  // single digit. The radius 1 cannot span a distance of 20 and grows to 10; sweep 0 then takes
  // the arc through positive y.
  EXPECT_EQ(q.LastPoint(), TPointF(20, 0));
  EXPECT_NEAR(q.Flattened(0.01f).GetBounds().Bottom, 10, 0.05);
}

TEST(PathData, ReaderRaisesOnBadTextAndLeavesPath) {
  // Among these, a number pair may not follow a close without a new command, and an arc flag must
  // be 0 or 1.
  const char* bad[] = {"X", "M10", "M1,2 L", "10,10", "M0,0 Z 5,5", "M1,2 A1,1 0 2 0 3,3", "M1e999,0", "M0,0 L1,#"};
  for (const char* t : bad) {
    TPathData p;
    p.MoveTo({7, 7});
    EXPECT_THROW(p.SetData(QString::fromLatin1(t)), EConvertError) << t;
    // Even where a valid start precedes the error, as in "M0,0 L1,#", none of it reaches the path.
    EXPECT_EQ(p.Data(), "M7,7 ") << t;
  }
}

TEST(PathData, ReaderReadsNumbersLongerThanItsBufferAndNamesTheFailingPosition) {
  // Digit runs far longer than any float needs still read exactly.
  const QString zeros(70, QLatin1Char('0'));
  // The first number is 1e-71 times 1e72, which is 10; the second is 1e70 times 1e-70, which is 1.
  // Dropping digits past a fixed length would change both.
  EXPECT_EQ(FromText(("M0." + zeros + "1e72,1" + zeros + "e-70").toLatin1().constData()).Data(), "M10,1 ");
  EXPECT_EQ(FromText("M0,0 L1,nAn NaN,2").Data(), "M0,0 L1,0 L0,2 ");
  struct Case {
    QString text;
    int position;
  };
  // Positions count from 1. A bad number is reported at its first character, so "M1e999,0" gives
  // 2, the place of the 1 and not of the exponent.
  const Case cases[] = {
      {QStringLiteral("X"), 1},
      {QStringLiteral("M0,0 L1,#"), 9},
      {QStringLiteral("M1e999,0"), 2},
      {QStringLiteral("M0,0 L1,na"), 9},
      {QStringLiteral("M0,0 L1,2 ٣,1"), 11},  // a digit of another script
      {QStringLiteral("M0,0 Lé"), 7},
  };
  for (const Case& c : cases) {
    TPathData p;
    try {
      p.SetData(c.text);
      ADD_FAILURE() << c.text.toStdString() << " read as " << p.Data().toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Invalid path data at position %1").arg(c.position)) << c.text.toStdString();
    }
  }
}

TEST(PathData, ReaderRefusesPointsBeyondTheFloatRange) {
  // Every number is a float, but relative steps, reflected controls and huge arcs add up past the
  // range; such a path would be written with INF and not read back. The position is the segment's.
  struct Case {
    const char* text;
    int position;
  };
  // In the first row 3e38 + 3e38 is 6e38, above the largest float of about 3.4e38. The second m is
  // the ninth character, and that command letter is reported rather than a number.
  const Case cases[] = {
      {"m3e38,0 m3e38,0", 9},
      {"M0,0 h3e38 h3e38", 12},
      {"M0,0 S3e38,3e38 -3e38,-3e38 s3e38,3e38 3e38 3e38", 29},
      {"M0,0 A1e-30,1e-30 0 0 1 3e38,3e38", 6},
      {"M0,0 Q3e38,3e38 3e38,0 T-3e38,0", 24},
  };
  for (const Case& c : cases) {
    TPathData p;
    p.MoveTo({7, 7});
    try {
      p.SetData(QString::fromLatin1(c.text));
      ADD_FAILURE() << c.text << " read as " << p.Data().toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Invalid path data at position %1").arg(c.position)) << c.text;
    }
    EXPECT_EQ(p.Data(), "M7,7 ") << c.text;
  }
  // Right at the edge of the range everything still reads and writes back.
  TPathData p, q;
  p.SetData(QStringLiteral("M-3.4e38,0 L3.4e38,3.4e38 h-3.4e38"));
  q.SetData(p.Data());
  EXPECT_EQ(q, p);
}

TEST(PathData, TextRoundTrip) {
  TPathData p;
  p.AddRectangle(TRectF(0.1f, 0.2f, 50.3f, 40.7f), 5, 3);
  p.AddEllipse(TRectF(-10, -10, 10, 30));
  p.MoveTo({1, 1});
  p.MoveTo({2, 2});
  TPathData q;
  q.SetData(p.Data());
  // Exact equality is possible because 15 written digits exceed the 9 that identify any float.
  EXPECT_EQ(q, p);
  EXPECT_EQ(q.Data(), p.Data());
}

TEST(PathData, AddArcStartsNewFigureAndJoinedFormDrawsLine) {
  TPathData a;
  a.MoveTo({0, 0});
  a.AddArc({50, 50}, {10, 10}, 0, 90);
  a.AddArc({50, 50}, {10, 10}, 180, 90);
  // Each AddArc adds its own move to the arc's start, and a quarter turn takes one curve. The
  // points are therefore move 0, move 1, curve 2 to 4, move 5, curve 6 to 8, and an arc's end is
  // the last point of its curve.
  EXPECT_EQ(Kinds(a), "MMCCCMCCC");
  EXPECT_EQ(a[1].Point, TPointF(60, 50));
  // 90 degrees is downwards on screen.
  EXPECT_NEAR(a[4].Point.X, 50, 1e-4);
  EXPECT_NEAR(a[4].Point.Y, 60, 1e-4);
  EXPECT_NEAR(a[5].Point.X, 40, 1e-4);
  EXPECT_NEAR(a[8].Point.Y, 40, 1e-4);

  TPathData j;
  j.AddArcJoined({0, 0}, {10, 5}, 0, -180);
  j.AddArcJoined({100, 0}, {10, 10}, 90, 45);
  // The first joined arc begins with a move since the path is empty. Its half turn takes two
  // curves, points 1 to 6, and point 7 is the line to the second arc's start at (100,10). A
  // negative sweep runs over the top, through negative y.
  EXPECT_EQ(Kinds(j), "MCCCCCCLCCC");
  EXPECT_NEAR(j[6].Point.X, -10, 1e-4);
  EXPECT_NEAR(j.Flattened(0.01f).GetBounds().Top, -5, 0.01);
  EXPECT_NEAR(j[7].Point.X, 100, 1e-4);
  EXPECT_NEAR(j[7].Point.Y, 10, 1e-4);
}

TEST(PathData, ArcPointsLieOnTheEllipse) {
  TPathData p;
  p.AddArc({0, 0}, {20, 10}, 30, 250);
  TPathData f = p.Flattened(0.001f);
  for (const TPathPoint& pt : f.PointList()) {
    // Dividing by the radii maps the ellipse onto the unit circle, so the distance must be 1
    // whatever the angle.
    double r = std::hypot(pt.Point.X / 20.0, pt.Point.Y / 10.0);
    EXPECT_NEAR(r, 1, 0.003);
  }
}

TEST(PathData, RoundedRectangleStartsBelowTopLeftCornerWithHalfRadiusControls) {
  TPathData p;
  p.AddRectangle(TRectF(0, 0, 100, 60), 20, 10, TCorners::All(), TCornerType::Round);
  EXPECT_TRUE(p.Data().startsWith("M0,10 C0,5 10,0 20,0 L80,0 C90,0 100,5 100,10 L100,50 "));
  EXPECT_TRUE(p.Data().endsWith("L20,60 C10,60 0,55 0,50 Z "));
  EXPECT_EQ(p.GetBounds(), TRectF(0, 0, 100, 60));

  TPathData sq;
  sq.AddRectangle(TRectF(1, 2, 11, 12));
  EXPECT_EQ(sq.Data(), "M1,2 L11,2 L11,12 L1,12 Z ");

  TPathData some;
  some.AddRectangle(TRectF(0, 0, 10, 10), 2, 2, TCorners{TCorner::TopRight}, TCornerType::Bevel);
  // Only the listed corner is cut, by XRadius 2 along the top edge and YRadius 2 down the right
  // one; the other corners stay single points.
  EXPECT_EQ(some.Data(), "M0,0 L8,0 L10,2 L10,10 L0,10 Z ");

  TPathData notch;
  notch.AddRectangle(TRectF(0, 0, 10, 10), 2, 3, TCorners{TCorner::BottomLeft}, TCornerType::InnerLine);
  // InnerLine replaces the corner with a step through (2,7), the point 2 in and 3 up from the
  // corner at (0,10).
  EXPECT_EQ(notch.Data(), "M0,0 L10,0 L10,10 L2,10 L2,7 L0,7 Z ");

  // Radii are limited to half the extent.
  TPathData big;
  big.AddRectangle(TRectF(0, 0, 10, 4), 50, 50);
  // The limits are 5 across and 2 down. The straight top edge shrinks to nothing but is still
  // written, as the L5,0 that repeats the curve's end.
  EXPECT_TRUE(big.Data().startsWith("M0,2 C0,1 2.5,0 5,0 L5,0 "));
}

TEST(PathData, InnerRoundCornerBulgesInwards) {
  TPathData p;
  p.AddRectangle(TRectF(0, 0, 100, 100), 30, 30, TCorners::All(), TCornerType::InnerRound);
  EXPECT_FALSE(p.Contains({3, 3}));
  EXPECT_TRUE(p.Contains({50, 50}));
  EXPECT_TRUE(p.Contains({28, 28}));
}

TEST(PathData, EllipseBoundsAndContainment) {
  TPathData p;
  p.AddEllipse(TRectF(10, 20, 50, 40));
  EXPECT_EQ(Kinds(p), "MCCCCCCCCCCCCZ");
  EXPECT_EQ(p[0].Point, TPointF(50, 30));
  TRectF b = p.GetBounds();
  EXPECT_FLOAT_EQ(b.Left, 10);
  EXPECT_FLOAT_EQ(b.Right, 50);
  EXPECT_FLOAT_EQ(b.Top, 20);
  EXPECT_FLOAT_EQ(b.Bottom, 40);
  EXPECT_TRUE(p.Contains({30, 30}));
  EXPECT_TRUE(p.Contains({12, 30}));
  // Seen from the centre (30,30) with radii 20 and 10, the offsets -18 and -8 give 0.81 + 0.64 =
  // 1.45, beyond 1 and so outside, though within the bounds.
  EXPECT_FALSE(p.Contains({12, 22}));
}

TEST(PathData, EvenOddAndNonZeroContainmentOfARing) {
  TPathData ring;
  ring.AddEllipse(TRectF(0, 0, 100, 100));
  ring.AddEllipse(TRectF(25, 25, 75, 75));
  struct Case { TPointF p; bool evenOdd; bool nonZero; };
  // Both ellipses run the same way round, so the hole has winding number 2: even and thus outside
  // for EvenOdd, but not zero and thus inside for NonZero. The point (50,30) is 20 from the
  // centre, within the inner radius of 25.
  const Case cases[] = {
      {{50, 50}, false, true}, {{10, 50}, true, true}, {{90, 50}, true, true}, {{50, 30}, false, true},
      {{2, 2}, false, false}, {{150, 50}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ring.Contains(c.p, TFillRule::EvenOdd), c.evenOdd) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(ring.Contains(c.p, TFillRule::NonZero), c.nonZero) << c.p.X << "," << c.p.Y;
  }
  // The painter path agrees.
  QPainterPath qp = ring.ToQPainterPath(TFillRule::EvenOdd);
  EXPECT_FALSE(qp.contains(QPointF(50, 50)));
  EXPECT_TRUE(qp.contains(QPointF(10, 50)));
}

TEST(PathData, OpenFigureCountsAsClosed) {
  TPathData p = FromText("M0,0 L10,0 L10,10 L0,10 M20,0 L30,0 L30,10");
  EXPECT_TRUE(p.Contains({5, 5}));
  EXPECT_TRUE(p.Contains({28, 5}));
  // The implied closing edge runs from (30,10) back to (20,0). At x = 21 the figure is only 1
  // deep, so y = 8 lies outside.
  EXPECT_FALSE(p.Contains({21, 8}));
  EXPECT_FALSE(p.Contains({15, 5}));
}

TEST(PathData, FlattenKeepsMovesAndClosesWithinTolerance) {
  TPathData p;
  p.MoveTo({0, 0});
  p.MoveTo({5, 5});
  p.CurveTo({0, 100}, {100, 100}, {100, 0});
  p.ClosePath();
  TPathData f = p;
  f.Flatten(0.25f);
  EXPECT_EQ(f[0], p[0]);
  EXPECT_EQ(f[1], p[1]);
  EXPECT_EQ(f[f.Count() - 1].Kind, TPathPointKind::Close);
  EXPECT_EQ(f[f.Count() - 2].Point, TPointF(100, 0));
  for (int i = 2; i < f.Count() - 1; ++i) EXPECT_EQ(f[i].Kind, TPathPointKind::LineTo);
  // The curve's lowest point (t = 0.5) is y = 75.625; the chords pass within the tolerance of it.
  EXPECT_NEAR(f.GetBounds().Bottom, 75.625, 0.25);
  TPathData coarse = p.Flattened(5);
  EXPECT_LT(coarse.Count(), f.Count());
}

TEST(PathData, TransformsAndFitToRect) {
  TPathData p = FromText("M10,10 L30,20");
  p.Translate(-10, 5);
  EXPECT_EQ(p.Data(), "M0,15 L20,25 ");
  p.Scale(2, -1);
  EXPECT_EQ(p.Data(), "M0,-15 L40,-25 ");
  p.ApplyMatrix(TMatrix::CreateTranslation(1, 1));
  EXPECT_EQ(p.Data(), "M1,-14 L41,-24 ");
  p.FitToRect(TRectF(0, 0, 100, 50));
  // The bounds are 40 by 10, so x scales by 2.5 and y by 5 independently; proportions are not
  // kept.
  EXPECT_EQ(p.Data(), "M0,50 L100,0 ");
  TPathData flat = FromText("M0,5 L10,5");
  flat.FitToRect(TRectF(2, 3, 22, 30));
  // A height of 0 gives no scale factor for y, so the line is only moved to the rectangle's top
  // while x doubles.
  EXPECT_EQ(flat.Data(), "M2,3 L22,3 ");
}

TEST(PathData, ChangeEventFiresAndStaysWithItsObject) {
  int calls = 0;
  TPathData p;
  p.OnChanged = [&] { ++calls; };
  p.MoveTo({1, 1});
  p.AddRectangle(TRectF(0, 0, 1, 1));
  TPathData other = FromText("M5,5");
  p = other;
  // One call each for the move, the whole rectangle and the assignment: a compound operation
  // notifies once, not per point. Assignment copies the points but keeps the target's own handler.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(other.OnChanged);
  TPathData copy(p);
  EXPECT_FALSE(copy.OnChanged);
}

TEST(PathData, AddPathToItself) {
  TPathData p = FromText("M0,0 L1,1");
  // Source and target are the same list here, so the points to append must be settled before the
  // list starts to grow.
  p.AddPath(p);
  EXPECT_EQ(p.Data(), "M0,0 L1,1 M0,0 L1,1 ");
}

TEST(PathData, ReaderSurvivesGarbage) {
  // Random token soup: every input reads or raises EConvertError, nothing else, and what reads writes
  // back to text that reads to the same number of points.
  const char* tokens[] = {"M", "m", "L", "l", "H", "h", "V", "v", "C", "c", "S", "s", "Q", "q", "T", "t", "A",
                          "a", "Z", "z", "0", "1", "12", "-3.5", ".5", "1e2", "-1E-3", "7.", "NaN", ",", " ",
                          " ", "  ", "\t", "1e", "+", "-", "X", "#", "1e99999"};
  // A fixed seed makes each run produce the same texts, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after very short
    // cycles.
    return (seed >> 16) & 0x7FFF;
  };
  int read = 0;
  for (int i = 0; i < 3000; ++i) {
    QString text;
    const int len = int(next() % 30);
    for (int k = 0; k < len; ++k) text += QLatin1String(tokens[next() % (sizeof tokens / sizeof tokens[0])]);
    TPathData p;
    try {
      p.SetData(text);
      ++read;
      TPathData q;
      q.SetData(p.Data());
      EXPECT_EQ(q.Count(), p.Count()) << text.toStdString();
    } catch (const EConvertError&) {
    }
  }
  // Guards against the loop passing merely because nearly every text was refused.
  EXPECT_GT(read, 100);
}

TEST(PathData, HugeCoordinatesFlattenWithinBounds) {
  TPathData p;
  p.MoveTo({0, 0});
  p.CurveTo({3e38f, 0}, {-3e38f, 3e38f}, {1, 1});
  TPathData f = p.Flattened(0.25f);
  // With coordinates this large no practical number of chords meets a tolerance of 0.25, so the
  // subdivision needs a limit of its own.
  EXPECT_LE(f.Count(), 600);
}
