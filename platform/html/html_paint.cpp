// Painting of the laid-out box tree: backgrounds (colours and gradients), borders, text with its
// decorations, list markers and pictures, in the order browsers paint a block's content.

#include "platform/html/html_box.h"
#include "platform/html/html_layout.h"

#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLine>

#include <cmath>

namespace {

// Turns the finished box tree into QPainter calls, reading the geometry the layout stored and
// changing none of it. Paint hands the root to a TPainter, whose Box recurses through the children
// and sends tables to Table and inline text to Flow. Fills meet in PaintBackground, and border
// bands, separate or collapsed, end in PaintSide. The order of the calls is the stacking order:
// what is drawn later covers what came before. Changes to the painter's pen, brush, clip or hints
// sit between save and restore, so one step does not leak into the next.
QColor ToQColor(TAlphaColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)); }

// The shades browsers give the two halves of inset and outset borders: the shadowed sides darker, the
// lit sides lighter (black gets two fixed greys, as it cannot darken).
TAlphaColor Dark(TAlphaColor c) {
  if ((c & 0x00FFFFFF) == 0) return (c & 0xFF000000) | 0x545454;
  const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
  const double v = std::max({r, g, b});
  // Lowers the strongest channel by 0.33 and scales the others alike, which keeps the hue. Grey
  // 204 is 0.8, so m is 0.47 / 0.8 = 0.5875 and the result is 120; a colour whose strongest
  // channel is at or below 0.33 turns black.
  const double m = v > 0 ? std::max(0.0, (v - 0.33) / v) : 0;
  auto ch = [&](double x) { return Byte(std::clamp(int(x * m * 255.999), 0, 255)); };
  return MakeColor(ch(r), ch(g), ch(b), AlphaOf(c));
}

TAlphaColor Light(TAlphaColor c) {
  if ((c & 0x00FFFFFF) == 0) return (c & 0xFF000000) | 0xA8A8A8;
  const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
  const double v = std::max({r, g, b});
  // v cannot be 0 here, since black has already returned. Grey 102 is 0.4, so m is 0.73 / 0.4 =
  // 1.825 and the result is 186; the cap at 1 keeps the strongest channel in range without
  // shifting the hue.
  const double m = std::min(1.0, v + 0.33) / v;
  auto ch = [&](double x) { return Byte(std::clamp(int(x * m * 255.999), 0, 255)); };
  return MakeColor(ch(r), ch(g), ch(b), AlphaOf(c));
}

// Needs at least one stop, which PaintBackground ensures by testing IsEmpty first. The brush is in
// the same coordinates as r, so it fits only that rectangle.
QBrush GradientBrush(const THtGradient& g, const QRectF& r) {
  QGradientStops stops;
  const size_t n = g.Stops.size();
  Single last = 0;
  for (size_t i = 0; i < n; ++i) {
    Single pos = g.Stops[i].Position;
    // A negative position marks a stop without a place of its own, which gets its even share: the
    // middle one of three lands at 0.5.
    if (pos < 0) pos = n == 1 ? 0 : Single(i) / Single(n - 1);
    // Positions may not run backwards: a stop placed before its predecessor is moved up to it, so
    // 0.6 followed by 0.4 gives a hard change at 0.6.
    pos = std::max(pos, last);
    last = pos;
    stops.push_back({std::clamp<qreal>(pos, 0, 1), ToQColor(g.Stops[i].Color)});
  }
  // A lone stop is repeated at the far end, giving one even colour.
  if (n == 1) stops.push_back({1.0, stops.front().second});
  const QPointF c = r.center();
  if (g.Radial) {
    // an ellipse through the corners, centred (farthest-corner)
    const qreal rx = r.width() / 2 * M_SQRT2, ry = r.height() / 2 * M_SQRT2;
    // QRadialGradient draws circles, so a unit circle is built at the origin and the brush
    // transform stretches it into the ellipse. The 0.01 floor keeps that transform invertible for
    // very thin boxes.
    QRadialGradient rg(QPointF(0, 0), 1);
    rg.setStops(stops);
    QBrush brush(rg);
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(std::max<qreal>(rx, 0.01), std::max<qreal>(ry, 0.01));
    brush.setTransform(t);
    return brush;
  }
  qreal dx, dy;
  if (g.Corner) {
    // For a corner target the angle only picks the quadrant. Swapping height and width makes the
    // gradient line perpendicular to the diagonal joining the other two corners, so these both get
    // the halfway colour. In a 200 by 100 box aimed at the bottom right, the direction is (100,
    // 200) before scaling to length 1.
    const qreal sx = (g.Angle > 0 && g.Angle < 180) ? 1 : -1, sy = (g.Angle > 90 && g.Angle < 270) ? 1 : -1;
    dx = sx * r.height();
    dy = sy * r.width();
    const qreal len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
  } else {
    // Angle 0 points up and grows clockwise; the minus on the cosine is there because y runs
    // downwards.
    const qreal a = g.Angle * M_PI / 180;
    dx = std::sin(a);
    dy = -std::cos(a);
  }
  // Half the box's extent along the direction, so the first and last colours fall exactly on the
  // corners: at 90 degrees it is half the width, and 89.4 in the corner example above.
  const qreal half = (std::abs(r.width() * dx) + std::abs(r.height() * dy)) / 2;
  QLinearGradient lg(c - QPointF(dx, dy) * half, c + QPointF(dx, dy) * half);
  lg.setStops(stops);
  return QBrush(lg);
}

// The gradient goes over the colour, so the colour shows through its transparent stops. Leaving
// early on empty rectangles also keeps GradientBrush from dividing by a zero length.
void PaintBackground(QPainter& p, const TBaseElementStyle& s, const QRectF& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  if (AlphaOf(s.BackgroundColor()) != 0) p.fillRect(r, ToQColor(s.BackgroundColor()));
  if (!s.BackgroundGradient().IsEmpty()) p.fillRect(r, GradientBrush(s.BackgroundGradient(), r));
}

// One side of a border: the band along the edge, its ends mitred into the corners.
void PaintSide(QPainter& p, const QRectF& outer, const Single w[4], int side, TBorderStyle style, TAlphaColor color) {
  if (w[side] <= 0 || style == TBorderStyle::bsNone || style == TBorderStyle::bsHidden) return;
  TAlphaColor c = color;
  const bool shadowSide = side == sdTop || side == sdLeft;
  // Inset darkens top and left and lightens the other two; outset does the reverse.
  if (style == TBorderStyle::bsInset || style == TBorderStyle::bsOutset)
    c = (style == TBorderStyle::bsInset) == shadowSide ? Dark(c) : Light(c);
  if ((style == TBorderStyle::bsGroove && shadowSide) || (style == TBorderStyle::bsRidge && !shadowSide)) c = Dark(c);
  // The widths of the neighbouring sides set the slant of the ends; a neighbour of width 0 leaves
  // a square end, which Edge and cut inline boxes rely on.
  const QRectF inner = outer.adjusted(w[sdLeft], w[sdTop], -w[sdRight], -w[sdBottom]);
  QPolygonF poly;
  switch (side) {
    case sdTop: poly << outer.topLeft() << outer.topRight() << inner.topRight() << inner.topLeft(); break;
    case sdRight: poly << outer.topRight() << outer.bottomRight() << inner.bottomRight() << inner.topRight(); break;
    case sdBottom: poly << outer.bottomRight() << outer.bottomLeft() << inner.bottomLeft() << inner.bottomRight(); break;
    default: poly << outer.bottomLeft() << outer.topLeft() << inner.topLeft() << inner.bottomLeft(); break;
  }
  if (style == TBorderStyle::bsDashed || style == TBorderStyle::bsDotted) {
    const qreal t = w[side];
    QPointF a, b;
    switch (side) {
      case sdTop: a = {outer.left(), outer.top() + t / 2}; b = {outer.right(), outer.top() + t / 2}; break;
      case sdRight: a = {outer.right() - t / 2, outer.top()}; b = {outer.right() - t / 2, outer.bottom()}; break;
      case sdBottom: a = {outer.left(), outer.bottom() - t / 2}; b = {outer.right(), outer.bottom() - t / 2}; break;
      default: a = {outer.left() + t / 2, outer.top()}; b = {outer.left() + t / 2, outer.bottom()}; break;
    }
    QPen pen(ToQColor(c), t);
    pen.setCapStyle(style == TBorderStyle::bsDotted ? Qt::RoundCap : Qt::FlatCap);
    // Dash lengths count in pen widths: a dashed border 2 wide has dashes and gaps of 6. A dot is
    // a nearly empty dash whose round caps form a circle as wide as the pen.
    pen.setDashPattern(style == TBorderStyle::bsDotted ? QList<qreal>{0.01, 2} : QList<qreal>{3, 3});
    p.save();
    // The line runs the full length of the outer edge, so the clip has to cut it at the mitres, or
    // it would run into the neighbouring sides.
    p.setClipRegion(QRegion(poly.toPolygon()), Qt::IntersectClip);
    p.setPen(pen);
    p.drawLine(a, b);
    p.restore();
    return;
  }
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(c));
  if (style == TBorderStyle::bsDouble && w[side] >= 3) {
    // two lines, each a third of the width
    Single third[4];
    for (int i = 0; i < 4; ++i) third[i] = w[i] / 3;
    // The second line starts two thirds of the way in: with width 6 the lines cover 0 to 2 and 4
    // to 6. Both calls pass bsSolid, so the recursion ends there; double borders thinner than 3
    // are drawn solid.
    const QRectF mid = outer.adjusted(w[sdLeft] - third[sdLeft], w[sdTop] - third[sdTop], third[sdRight] - w[sdRight],
                                      third[sdBottom] - w[sdBottom]);
    PaintSide(p, outer, third, side, TBorderStyle::bsSolid, color);
    PaintSide(p, mid, third, side, TBorderStyle::bsSolid, color);
    p.restore();
    return;
  }
  p.drawPolygon(poly);
  p.restore();
}

// The widths come from the caller rather than from the style, so that InlineBox can leave out a
// side where an element is cut by a line break.
void PaintBorders(QPainter& p, const TBaseElementStyle& s, const QRectF& r, const Single w[4]) {
  for (int side = 0; side < 4; ++side)
    PaintSide(p, r, w, side, s.Border(THtSide(side)).Style, s.Border(THtSide(side)).Color);
}

class TPainter {
 public:
  explicit TPainter(QPainter& p) : P(p) {}

  void Box(const THtBox& b) {
    if (b.Kind == THtBoxKind::Table) {
      Table(b);
      return;
    }
    if (b.Element) {
      const QRectF r(b.X, b.Y, b.W, b.H);
      // Table has already painted the backgrounds and borders of cells by the time it calls Box
      // for their content; painting them again would cover collapsed borders.
      if (b.Kind != THtBoxKind::Cell) {
        PaintBackground(P, *b.S, r);
        PaintBorders(P, *b.S, r, b.Bd);
      }
      if (b.Kind == THtBoxKind::Image && !b.Image.isNull()) {
        const QRectF content = r.adjusted(b.Bd[sdLeft] + b.Pd[sdLeft], b.Bd[sdTop] + b.Pd[sdTop],
                                          -b.Bd[sdRight] - b.Pd[sdRight], -b.Bd[sdBottom] - b.Pd[sdBottom]);
        P.save();
        P.setRenderHint(QPainter::SmoothPixmapTransform, true);
        P.drawImage(content, b.Image);
        P.restore();
      }
    }
    if (b.HasMarker && b.MarkerPlaced) Marker(b);
    // Clips to the inside of the borders. The box's own borders and marker are painted before this
    // and stay whole; the children and the flow are cut. The matching restore is at the end, so no
    // return may come in between.
    const bool clip = b.Element && b.S->OverflowHidden() && b.Kind == THtBoxKind::Block;
    if (clip) {
      P.save();
      P.setClipRect(QRectF(b.X + b.Bd[sdLeft], b.Y + b.Bd[sdTop], b.W - b.Bd[sdLeft] - b.Bd[sdRight], b.H - b.Bd[sdTop] - b.Bd[sdBottom]),
                    Qt::IntersectClip);
    }
    // Atomic children wait until the flow is painted, so that the backgrounds of its inline boxes
    // cannot cover them.
    for (const auto& k : b.Kids)
      if (!k->Atomic) Box(*k);
    if (b.Flow) Flow(*b.Flow);
    for (const auto& k : b.Kids)
      if (k->Atomic) Box(*k);
    if (clip) P.restore();
  }

 private:
  QPainter& P;

  void Marker(const THtBox& b) {
    const THtFont& f = HtFontFor(*b.S);
    const TListStyleType t = b.S->ListStyleType();
    const QColor c = ToQColor(b.S->TextColor());
    if (t == TListStyleType::lsDisc || t == TListStyleType::lsCircle || t == TListStyleType::lsSquare) {
      const int ascent = int(f.Ascent);
      // Whole-number arithmetic throughout: an ascent of 15 gives a size of 5, with the top 8
      // above the baseline and the bottom 3 above it.
      const int size = (ascent * 2 / 3 + 1) / 2;
      const QRectF r(b.MarkerX + 1, b.MarkerBaseline - ascent + 3 * (ascent - ascent * 2 / 3) / 2, size, size);
      P.save();
      P.setRenderHint(QPainter::Antialiasing, true);
      if (t == TListStyleType::lsDisc) {
        P.setPen(Qt::NoPen);
        P.setBrush(c);
        P.drawEllipse(r);
      } else if (t == TListStyleType::lsCircle) {
        P.setPen(QPen(c, 1));
        P.setBrush(Qt::NoBrush);
        // Pulled in by half the pen width, so that the outline fills the same square as the disc.
        P.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
      } else {
        P.fillRect(r, c);
      }
      P.restore();
      return;
    }
    P.save();
    P.setFont(f.Font);
    P.setPen(c);
    P.drawText(QPointF(b.MarkerX, b.MarkerBaseline), b.MarkerText);
    P.restore();
  }

  void Flow(const THtFlow& f) {
    if (!f.Layout || f.Lines.empty()) return;
    const QTextLayout& tl = *f.Layout;
    const QPointF origin(f.Left, f.Top);
    // Inline boxes go first, as their backgrounds lie under the text.
    for (const THtInlineBox& ib : f.Boxes) InlineBox(f, ib);
    for (const THtInlineItem& it : f.Items) {
      if (it.Kind != THtInlineItem::Text || it.Len == 0) continue;
      const TBaseElementStyle& s = *it.Style;
      const QColor color = ToQColor(s.TextColor());
      const QList<QGlyphRun> runs = tl.glyphRuns(it.Start, it.Len);
      P.save();
      P.setPen(color);
      // Glyph runs are placed relative to the layout, hence the flow's origin; a positive Shift
      // raises the text. Line baselines, used for the decorations below, are already in panel
      // coordinates and get only the shift.
      for (const QGlyphRun& run : runs) P.drawGlyphRun(origin + QPointF(0, -it.Shift), run);
      P.restore();
      const bool under = s.TextStyle() & THtTextStyle::Underline, through = s.LineThrough();
      if (!under && !through) continue;
      const THtFont& font = HtFontFor(s);
      for (const THtLine& L : f.Lines) {
        const int a = std::max(L.Start, it.Start), e = std::min(L.Start + L.Len, it.Start + it.Len);
        if (a >= e) continue;
        const QTextLine line = tl.lineAt(L.Index);
        qreal x1 = line.cursorToX(a), x2 = line.cursorToX(e);
        // trailing blanks of a line carry no decoration
        int ee = e;
        while (ee > a && f.Text[ee - 1].isSpace()) --ee;
        x2 = line.cursorToX(ee);
        if (x2 <= x1) continue;
        const qreal left = f.Left + std::min(x1, x2), width = std::abs(x2 - x1);
        const qreal base = L.Baseline - it.Shift;
        if (under) P.fillRect(QRectF(left, base + font.UnderlinePos - font.LineWidth / 2, width, font.LineWidth), color);
        if (through) P.fillRect(QRectF(left, base - font.StrikePos - font.LineWidth / 2, width, font.LineWidth), color);
      }
    }
  }

  // Paints one piece of the element per line it touches. The height comes from the element's own
  // font, padding and border about the baseline, not from the height of the line.
  void InlineBox(const THtFlow& f, const THtInlineBox& ib) {
    const TBaseElementStyle& s = ib.Element->Style();
    const THtFont& font = HtFontFor(s);
    const QTextLayout& tl = *f.Layout;
    for (size_t i = 0; i < f.Lines.size(); ++i) {
      const THtLine& L = f.Lines[i];
      const int a = std::max(L.Start, ib.Start), e = std::min(L.Start + L.Len, ib.End);
      if (a >= e) continue;
      const QTextLine line = tl.lineAt(L.Index);
      // Only the piece with the start gets the left margin and border, only the one with the end
      // the right ones. An element over 10 to 30 broken at 20 is open on the right in the first
      // line and on the left in the second.
      const bool first = a == ib.Start, last = e == ib.End;
      qreal x1 = f.Left + line.cursorToX(a), x2 = f.Left + line.cursorToX(e);
      if (first) x1 += s.Margin(sdLeft);
      if (last) x2 -= s.Margin(sdRight);
      const qreal top = L.Baseline - font.Ascent - s.Padding(sdTop) - s.Border(sdTop).Width;
      const qreal bottom = L.Baseline + font.Descent + s.Padding(sdBottom) + s.Border(sdBottom).Width;
      const QRectF r(x1, top, x2 - x1, bottom - top);
      PaintBackground(P, s, r);
      Single w[4] = {s.Border(sdTop).Width, last ? s.Border(sdRight).Width : 0, s.Border(sdBottom).Width,
                     first ? s.Border(sdLeft).Width : 0};
      PaintBorders(P, s, r, w);
    }
  }

  // Paints in layers: table, rows, cells, collapsed borders, then content. Collapsed edges
  // straddle the grid lines and reach into the cells, so they must follow all cell backgrounds;
  // with Collapse set, the table's and cells' own borders are skipped.
  void Table(const THtBox& b) {
    const THtTable& t = *b.Table;
    const auto& g = t.Grid;
    const QRectF tr(b.X, b.Y, b.W, b.H);
    PaintBackground(P, *b.S, tr);
    if (!t.Collapse) PaintBorders(P, *b.S, tr, b.Bd);
    // rows, then cells
    for (int r = 0; r < g.Rows && r < int(t.RowY.size()); ++r) {
      const TBaseElementStyle& rs = g.RowElems[size_t(r)]->Style();
      if (!rs.BackgroundPresent() || t.ColX.empty()) continue;
      // One band from the first column to the end of the last, so the row's background also fills
      // the gaps between cells.
      const qreal x1 = t.ColX.front(), x2 = t.ColX.back() + t.ColW.back();
      PaintBackground(P, rs, QRectF(x1, t.RowY[size_t(r)], x2 - x1, t.RowH[size_t(r)]));
    }
    for (const auto& k : b.Kids) {
      const THtBox& c = *k;
      if (c.Kind != THtBoxKind::Cell) continue;
      const QRectF r(c.X, c.Y, c.W, c.H);
      PaintBackground(P, *c.S, r);
      if (!t.Collapse) PaintBorders(P, *c.S, r, c.Bd);
    }
    if (t.Collapse) CollapsedBorders(b);
    for (const auto& k : b.Kids) Box(*k);
  }

  void Edge(const QRectF& r, const THtBorderEdge& e, bool horizontal) {
    if (e.Width <= 0 || e.Style == TBorderStyle::bsNone || e.Style == TBorderStyle::bsHidden) return;
    Single w[4] = {0, 0, 0, 0};
    TBorderStyle st = e.Style;
    // PaintSide sees each edge as a top or left side and would shade it as one, so the shaded
    // styles become solid in their plain colour.
    if (st == TBorderStyle::bsInset || st == TBorderStyle::bsOutset || st == TBorderStyle::bsGroove || st == TBorderStyle::bsRidge)
      st = TBorderStyle::bsSolid;
    if (horizontal) w[sdTop] = e.Width;
    else w[sdLeft] = e.Width;
    PaintSide(P, r, w, horizontal ? sdTop : sdLeft, st, e.Color);
  }

  void CollapsedBorders(const THtBox& b) {
    const THtTable& t = *b.Table;
    const auto& g = t.Grid;
    if (t.ColX.empty() || t.RowY.empty()) return;
    // Index Cols stands for the right end of the last column, as index Rows does for the bottom of
    // the last row in rowTop.
    auto colLeft = [&](int c) { return c < g.Cols ? t.ColX[size_t(c)] : t.ColX.back() + t.ColW.back(); };
    auto rowTop = [&](int r) { return r < g.Rows ? t.RowY[size_t(r)] : t.RowY.back() + t.RowH.back(); };
    for (int r = 0; r <= g.Rows; ++r)
      for (int c = 0; c < g.Cols; ++c) {
        // HEdges has Cols entries for each of Rows + 1 grid lines, VEdges has Cols + 1 for each
        // row. With 2 rows and 3 columns, the edge under the last cell is HEdges[2 * 3 + 2].
        const THtBorderEdge& e = t.HEdges[size_t(r) * size_t(g.Cols) + size_t(c)];
        if (e.Width <= 0) continue;
        // Horizontal edges are lengthened by half the vertical edges they meet, which fills the
        // corners: between grid lines at 100 and 200 with edges 4 wide, they run from 98 to 202.
        // The bottom line has no row below it, so it takes the widths of the last row.
        const Single lw = t.VEdges[size_t(std::min(r, g.Rows - 1)) * size_t(g.Cols + 1) + size_t(c)].Width;
        const Single rw = t.VEdges[size_t(std::min(r, g.Rows - 1)) * size_t(g.Cols + 1) + size_t(c + 1)].Width;
        const qreal x1 = colLeft(c) - lw / 2, x2 = colLeft(c + 1) + rw / 2;
        const qreal y = rowTop(r) - e.Width / 2;
        Edge(QRectF(x1, y, x2 - x1, e.Width), e, true);
      }
    for (int r = 0; r < g.Rows; ++r)
      for (int c = 0; c <= g.Cols; ++c) {
        const THtBorderEdge& e = t.VEdges[size_t(r) * size_t(g.Cols + 1) + size_t(c)];
        if (e.Width <= 0) continue;
        const qreal x = colLeft(c) - e.Width / 2;
        Edge(QRectF(x, rowTop(r), e.Width, rowTop(r + 1) - rowTop(r)), e, false);
      }
  }
};

}  // namespace

// Draws nothing before a layout exists or when the document shows nothing; otherwise the caller
// gets its painter back in the state it passed in.
void THtLayout::Paint(QPainter& painter) const {
  if (FEmpty || !FRoot) return;
  painter.save();
  TPainter(painter).Box(*FRoot);
  painter.restore();
}
