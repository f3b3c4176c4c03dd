/*
 * Lays text along a path and draws it. The path is first flattened into straight segments that
 * carry their distance from the start and the curve's direction at both ends. LayoutTextOnPath
 * cuts the runs into graphemes, measures them and looks up the path point under the middle of
 * each; PaintTextOnPath chooses the flattening tolerance, calls the layout and draws the scaled,
 * turned outlines. Measuring and outlining both go through ReferenceFont and scale by FontSize /
 * kReferenceSize, and they must keep doing so for advances and shapes to agree.
 */
#include "platform/svg/svg_text_path.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Glyphs are measured and outlined at one size and scaled: font sizes in path units need not be whole
// pixels, and the outline is free of hinting for one size.
constexpr int kReferenceSize = 256;

// Kerning is off because each grapheme is measured and drawn alone, where no neighbour exists to
// kern against.
QFont ReferenceFont(const TTextPathRun& run) {
  QFont f = run.Font;
  f.setPixelSize(kReferenceSize);
  f.setKerning(false);
  return f;
}

// The graphemes of a text: what a reader takes for one character each.
QStringList Graphemes(const QString& text) {
  // Cutting by QChar would split surrogate pairs and part combining marks from their letters: an
  // "e" followed by a combining accent comes out as one item here.
  QStringList out;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  while (finder.toNextBoundary() >= 0) {
    const qsizetype end = finder.position();
    if (end > start) out.append(text.mid(start, end - start));
    start = end;
  }
  return out;
}

}  // namespace

// ---- TFlattenedPath -----------------------------------------------------------------------------------

namespace {

// In degrees, with y pointing down: (1, 0) gives 0 and (0, 1) gives 90, a clockwise turn on
// screen.
double Direction(double dx, double dy) { return std::atan2(dy, dx) * 180 / M_PI; }

// The longest a curve is cut into, whatever the tolerance asks.
constexpr int kMaxCurveSegments = 1000;

}  // namespace

void TFlattenedPath::Add(const TPointF& a, const TPointF& b, double angleA, double angleB) {
  const double len = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
  // Leaving out segments without length lets PointAt divide by Length, and keeps NaN and infinity
  // out of the running total.
  if (!(len > 0) || !std::isfinite(len)) return;
  FSegments.push_back({a, b, FLength, len, angleA, angleB});
  FLength += len;
}

TFlattenedPath::TFlattenedPath(const TPathData& path, float tolerance) {
  // The lower bound keeps the segment count below from dividing by zero or by a negative
  // tolerance.
  const double tol = std::max(double(tolerance), 1e-3);
  const std::vector<TPathPoint>& pts = path.PointList();
  TPointF current, figureStart;
  auto line = [&](const TPointF& to) {
    const double a = Direction(double(to.X) - current.X, double(to.Y) - current.Y);
    Add(current, to, a, a);
    current = to;
  };
  for (size_t i = 0; i < pts.size(); ++i) {
    const TPathPoint& p = pts[i];
    switch (p.Kind) {
      case TPathPointKind::MoveTo:
        current = figureStart = p.Point;
        break;
      case TPathPointKind::LineTo:
        line(p.Point);
        break;
      case TPathPointKind::Close:
        // Back at the figure's start, which also becomes the current point; a figure that already
        // ends there adds no segment.
        line(figureStart);
        break;
      case TPathPointKind::CurveTo: {
        // A curve takes three points: two controls and the end. If the list stops short, a
        // straight line to its last point ends the path.
        if (i + 2 >= pts.size()) {
          line(pts.back().Point);
          i = pts.size();
          break;
        }
        const double x0 = current.X, y0 = current.Y;
        const double x1 = pts[i].Point.X, y1 = pts[i].Point.Y;
        const double x2 = pts[i + 1].Point.X, y2 = pts[i + 1].Point.Y;
        const double x3 = pts[i + 2].Point.X, y3 = pts[i + 2].Point.Y;
        i += 2;
        // Chords of n equal steps stay within M / (8 n^2) of the curve, M the largest second derivative.
        const double m = 6 * std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                                      std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
        // For the points (0,0), (0,100), (100,100), (100,0) m is about 848.5; with a tolerance of
        // 0.1 the root of 848.5 / 0.8 is 32.6, so the curve is cut into 33 segments.
        const double need = std::ceil(std::sqrt(m / (8 * tol)));
        // Clamped as a double: a huge curve's count does not fit an int.
        const int n = std::isfinite(need) ? int(std::clamp(need, 1.0, double(kMaxCurveSegments))) : 1;
        const double chord = Direction(x3 - x0, y3 - y0);
        // The derivative without its factor 3, which does not alter the direction. It vanishes
        // where a control point coincides with its end point; the direction from start to end
        // stands in there.
        auto tangent = [&](double t) {
          const double u = 1 - t;
          const double dx = u * u * (x1 - x0) + 2 * u * t * (x2 - x1) + t * t * (x3 - x2);
          const double dy = u * u * (y1 - y0) + 2 * u * t * (y2 - y1) + t * t * (y3 - y2);
          return dx == 0 && dy == 0 ? chord : Direction(dx, dy);
        };
        double angle = tangent(0);
        for (int k = 1; k <= n; ++k) {
          const double t = double(k) / n, u = 1 - t;
          const TPointF to(float(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3),
                           float(u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3));
          const double next = tangent(t);
          Add(current, to, angle, next);
          current = to;
          // The end direction of one segment is the start direction of the next, so glyphs turn
          // smoothly across the joints of a curve.
          angle = next;
        }
        break;
      }
    }
  }
}

bool TFlattenedPath::PointAt(double distance, TPointF& point, double& angle) const {
  if (FSegments.empty() || distance < 0 || distance > FLength) return false;
  // Finds the first segment that starts beyond the distance; the one before it holds the point.
  // With starts 0 and 10 and lengths 10 and 5, distance 12 falls in the second at t = 0.4.
  auto it = std::upper_bound(FSegments.begin(), FSegments.end(), distance,
                             [](double d, const TSegment& s) { return d < s.Start; });
  const TSegment& s = it == FSegments.begin() ? *it : *std::prev(it);
  const double t = std::clamp((distance - s.Start) / s.Length, 0.0, 1.0);
  point = TPointF(float(s.A.X + (s.B.X - s.A.X) * t), float(s.A.Y + (s.B.Y - s.A.Y) * t));
  // The shorter way round between the two directions.
  double turn = std::remainder(s.AngleB - s.AngleA, 360.0);
  // From 170 to -170 the turn is 20, not -340, so halfway gives 180. At t = 0.75 the sum is 185,
  // which the next lines bring back to -175, within (-180, 180].
  angle = s.AngleA + turn * t;
  if (angle > 180) angle -= 360;
  if (angle <= -180) angle += 360;
  return true;
}

// ---- Layout and painting ----------------------------------------------------------------------------

std::vector<TTextPathGlyph> LayoutTextOnPath(const TPathData& path, const std::vector<TTextPathRun>& runs,
                                             const TTextPathPlacement& placement, float tolerance) {
  struct TPending {
    int Run;
    QString Text;
    double Advance, Step;
  };
  std::vector<TPending> pending;
  double total = 0;
  for (int r = 0; r < int(runs.size()); ++r) {
    const TTextPathRun& run = runs[size_t(r)];
    // The negated comparison rejects NaN as well. Skipped runs keep their place in the count, so
    // Run remains an index into the caller's list.
    if (run.Text.isEmpty() || !(run.FontSize > 0) || !std::isfinite(run.FontSize)) continue;
    const QFontMetricsF fm(ReferenceFont(run));
    const double scale = run.FontSize / kReferenceSize;
    for (const QString& g : Graphemes(run.Text)) {
      const double advance = fm.horizontalAdvance(g) * scale;
      const double step = advance + run.LetterSpacing;
      pending.push_back({r, g, advance, step});
      total += step;
    }
  }
  std::vector<TTextPathGlyph> glyphs;
  const TFlattenedPath flat(path, tolerance);
  if (pending.empty() || flat.Length() <= 0) return glyphs;
  // On a path of length 200, an offset of 50 percent is 100; text 60 long with anchor Middle then
  // starts at 70.
  double start = placement.OffsetIsPercent ? flat.Length() * placement.StartOffset / 100 : placement.StartOffset;
  if (placement.Anchor == TTextPathAnchor::Middle) start -= total / 2;
  if (placement.Anchor == TTextPathAnchor::End) start -= total;
  double x = start;
  for (const TPending& p : pending) {
    TTextPathGlyph g;
    // A glyph that falls off is left out but x still moves on, so the others keep their places.
    // From x = -10 with steps of 8, the first middle at -6 is dropped and the second at 2 is
    // drawn.
    if (flat.PointAt(x + p.Advance / 2, g.Position, g.Angle)) {
      g.Run = p.Run;
      g.Text = p.Text;
      g.Advance = p.Advance;
      glyphs.push_back(std::move(g));
    }
    x += p.Step;
  }
  return glyphs;
}

void PaintTextOnPath(QPainter& painter, const TPathData& path, const std::vector<TTextPathRun>& runs,
                     const TTextPathPlacement& placement) {
  // Flatten finely enough for the scale the path is shown at.
  const QTransform& device = painter.combinedTransform();
  // The root of the determinant is the mean scale of both axes. Shown at 4 times its size, the
  // path gets a tolerance of 0.05 units, which stays 0.2 pixels on the device.
  const double deviceScale = std::sqrt(std::abs(device.determinant()));
  const float tolerance = float(0.2 / std::max(deviceScale, 1e-3));
  const std::vector<TTextPathGlyph> glyphs = LayoutTextOnPath(path, runs, placement, tolerance);
  if (glyphs.empty()) return;

  std::vector<QFont> fonts;
  fonts.reserve(runs.size());
  // One font for each run, including those the layout skipped, because g.Run indexes this list as
  // well.
  for (const TTextPathRun& run : runs) fonts.push_back(ReferenceFont(run));
  QHash<QString, QPainterPath> outlines;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double baseOpacity = painter.opacity();
  for (const TTextPathGlyph& g : glyphs) {
    const TTextPathRun& run = runs[size_t(g.Run)];
    // Blanks have no outline of their own, but a decoration line has to run on through them.
    if (g.Text.trimmed().isEmpty() && !run.Font.underline() && !run.Font.strikeOut() && !run.Font.overline()) continue;
    // The separator keeps the run number apart from text that begins with a digit. The run is part
    // of the key because the same character differs from font to font.
    const QString key = QString::number(g.Run) + QLatin1Char('\x1f') + g.Text;
    auto it = outlines.find(key);
    if (it == outlines.end()) {
      QPainterPath outline;
      outline.addText(QPointF(0, 0), fonts[size_t(g.Run)], g.Text);
      it = outlines.insert(key, outline);
    }
    const double scale = run.FontSize / kReferenceSize;
    // QTransform applies the last call first: the outline is scaled, moved back by half its
    // advance, turned and then put on the path. With an advance of 10 it reaches from -5 to 5
    // around the point.
    QTransform t;
    t.translate(g.Position.X, g.Position.Y);
    t.rotate(g.Angle);
    t.translate(-g.Advance / 2, 0);
    t.scale(scale, scale);
    // The outline is mapped instead of the painter being transformed, so stroke widths stay in
    // path units and are not shrunk by scale.
    const QPainterPath placed = t.map(*it);
    // setOpacity replaces the value, so the opacity the painter came with is multiplied in for
    // each glyph.
    painter.setOpacity(baseOpacity * std::clamp(run.Opacity, 0.0, 1.0));
    if (run.Fill.style() != Qt::NoBrush) painter.fillPath(placed, run.Fill);
    if (run.Stroke.style() != Qt::NoPen) painter.strokePath(placed, run.Stroke);
  }
  painter.restore();
}
