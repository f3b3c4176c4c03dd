// Basic shapes, paper edges, arrows, symbols and flowchart shapes: path shapes that follow the document's
// colour scheme, their outlines in the tables below.

#include "engine/model/text_shape.h"
#include "tools/resgen/gallery_parts.h"

#include <cmath>

namespace gallery {
namespace {

// Builds the gallery's path shapes from outlines, where one text decides whether a shape becomes a
// rectangle, an ellipse, a rounded rectangle or a free path. Most group functions fill a table and
// hand it to AddAll, which opens a row and passes each entry to AddShape; the arrows open their
// own row and call AddShape one at a time, because their names come from a running count. Some
// outlines are computed first: paper sides point by point, the gear and the sun by angle. Objects
// reach the builder in the order of the calls and table entries, so that order matters.
struct TOutline {
  const char* Name;
  // The size handed to the builder for the object, separate from the units of the path text.
  // basicShape04, for example, is 80 by 70 while its triangle runs to 100,100, so changing the
  // size here does not touch the outline.
  Single W, H;
  // SVG path text in the box (0, 0, W, H); empty for the rectangle, "ellipse" for an ellipse and
  // "round:R" for a rounded rectangle.
  QString Path;
};

// Name may be null: fromLatin1 then gives a null string, and the caller names the returned shape
// itself, as AddArrows does.
TVEKShape* AddShape(TBuilder& B, const TOutline& o) {
  auto* s = B.Add<TVEKShape>(QString::fromLatin1(o.Name), o.W, o.H);
  // The special words have to be tested before the last branch, which takes any other text as path
  // data; a misspelt word would end up there too. For "round:14", mid(6) skips the six characters
  // of the prefix and leaves 14 as the radius. If the rest is not a number, toFloat gives 0.
  if (o.Path.isEmpty())
    s->SetShape(new TRectangle());
  else if (o.Path == QLatin1String("ellipse"))
    s->SetShape(new TEllipse());
  else if (o.Path.startsWith(QLatin1String("round:")))
    s->SetShape(RoundRect(o.Path.mid(6).toFloat()));
  else
    s->SetShape(FreePath(o.Path));
  // Done here for every kind of outline, once the geometry is set, so the tables need no colours.
  FollowScheme(*s);
  return s;
}

// Adds a whole table as one group. The entries are not sorted here, so a table must already be in
// name order.
void AddAll(TBuilder& B, const std::vector<TOutline>& Table) {
  B.NewRow();
  for (const TOutline& o : Table) AddShape(B, o);
}

// ---- Paper edges: a sheet whose sides are straight, torn, wavy, zigzag or scalloped.

enum class TEdge { Straight, Torn, Wave, Zigzag, Scallop };

// How far in each tooth of a torn edge reaches, in turn (a fixed table, so that every run tears alike).
constexpr double kTear[] = {0.35, 0.9, 0.5, 1.0, 0.2, 0.75, 0.55, 0.95, 0.3, 0.8, 0.1, 0.65, 0.45, 0.85, 0.25, 0.7};

// The points of one side from A to B (A excluded, B included); the side's bumps go inwards, towards N.
void AppendEdge(std::vector<TPointF>& P, TPointF A, TPointF B, TEdge Kind, TPointF N, int Salt) {
  // The furthest a bump reaches inwards, in the units of the 100 by 80 sheet that Paper draws.
  const double depth = 7;
  // The number of points a side gets, matched to its pattern: 32 for four waves is 8 points a
  // wave, 40 for eight scallops is 5 points each, and 16 for a zigzag is 8 teeth of two points. A
  // straight side needs only its end point. Changing a count without the formula below can miss
  // the peaks or the corners.
  const int steps = Kind == TEdge::Straight ? 1 : Kind == TEdge::Wave ? 32 : Kind == TEdge::Scallop ? 40 : 16;
  for (int i = 1; i <= steps; ++i) {
    // Starts at 1/steps and ends at exactly 1, so A is left out and B is the last point. The next
    // side can then start from B without a duplicate.
    const double t = double(i) / steps;
    double in = 0;
    switch (Kind) {
      case TEdge::Straight: break;
      // The last step is forced to 0 so that the side ends on the corner itself; otherwise
      // neighbouring sides would not meet there. The remainder keeps the index within the 16
      // entries of kTear, whatever the salt.
      case TEdge::Torn: in = i == steps ? 0 : depth * kTear[(i + Salt) % 16]; break;
      // One minus the cosine runs from 0 to 2, so half the depth as a factor gives 0 to 7 and
      // never goes outwards. Four full periods bring it back to 0 at the corner, apart from
      // rounding.
      case TEdge::Wave: in = depth / 2 * (1 - std::cos(t * 2 * M_PI * 4)); break;
      // Odd steps are the inner tips and even ones lie on the side. The step count must stay even,
      // or the side would end on a tip instead of the corner.
      case TEdge::Zigzag: in = (i % 2 == 1) ? depth : 0; break;
      // The absolute value folds the negative half periods inwards, which turns four sine periods
      // into eight bumps that meet in sharp points on the side.
      case TEdge::Scallop: in = depth * std::abs(std::sin(t * M_PI * 8)); break;
    }
    // A point on the straight line from A to B, moved along N by the bump. N has length 1 for
    // every caller, so the shift is the bump itself. On a torn top side, step 1 gives x = 100/16 =
    // 6.25 and y = 7 * 0.9 = 6.3.
    P.push_back(TPointF(Single(A.X + (B.X - A.X) * t + N.X * in), Single(A.Y + (B.Y - A.Y) * t + N.Y * in)));
  }
}

// Goes round the sheet clockwise from the top left corner, each side starting where the one before
// it ended. The arguments follow the same order: top, right, bottom, left.
QString Paper(TEdge Top, TEdge Right, TEdge Bottom, TEdge Left) {
  const Single w = 100, h = 80;
  std::vector<TPointF> p{TPointF(0, 0)};
  // The normals all point into the sheet, with y growing downwards, so a bump cuts into the paper
  // and the outline stays within 100 by 80. The salts 0, 5, 9 and 13 start each side at another
  // place in kTear; with equal salts, all four torn sides would repeat the same pattern.
  AppendEdge(p, TPointF(0, 0), TPointF(w, 0), Top, TPointF(0, 1), 0);
  AppendEdge(p, TPointF(w, 0), TPointF(w, h), Right, TPointF(-1, 0), 5);
  AppendEdge(p, TPointF(w, h), TPointF(0, h), Bottom, TPointF(0, -1), 9);
  AppendEdge(p, TPointF(0, h), TPointF(0, 0), Left, TPointF(1, 0), 13);
  // The left side ends at 0,0, which is already the first point of the list. Four straight sides
  // thus give five points, of which four are kept.
  p.pop_back();  // back at the start
  return Polygon(p);
}

}  // namespace

void AddBasicShapes(TBuilder& B) {
  // An empty path stands for the plain rectangle, so basicShape01 needs no outline of its own.
  AddAll(B, {
                {"basicShape01", 90, 70, QString()},
                {"basicShape02", 90, 70, QStringLiteral("round:14")},
                {"basicShape03", 90, 70, QStringLiteral("ellipse")},
                {"basicShape04", 80, 70, Polygon({{50, 0}, {100, 100}, {0, 100}})},
                {"basicShape05", 80, 70, Polygon({{0, 0}, {100, 100}, {0, 100}})},
                {"basicShape06", 80, 80, Polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}})},
                {"basicShape07", 80, 76, RegularPolygon(5)},
                {"basicShape08", 80, 70, Polygon({{25, 0}, {75, 0}, {100, 50}, {75, 100}, {25, 100}, {0, 50}})},
                {"basicShape09", 80, 80, Polygon({{30, 0}, {70, 0}, {100, 30}, {100, 70}, {70, 100}, {30, 100},
                                                  {0, 70}, {0, 30}})},
                {"basicShape10", 100, 60, Polygon({{25, 0}, {100, 0}, {75, 100}, {0, 100}})},
                {"basicShape11", 100, 60, Polygon({{22, 0}, {78, 0}, {100, 100}, {0, 100}})},
                {"basicShape12", 80, 76, RegularPolygon(5, 0.42)},
            });
}

void AddPaperEdges(TBuilder& B) {
  using E = TEdge;
  // Short names keep the table readable: Paper(s, s, t, s) tears the bottom side only, the third
  // argument.
  const E s = E::Straight, t = E::Torn;
  AddAll(B, {
                {"paper_a1", 100, 80, Paper(s, s, t, s)},
                {"paper_a2", 100, 80, Paper(t, s, s, s)},
                {"paper_a3", 100, 80, Paper(s, t, s, s)},
                {"paper_a4", 100, 80, Paper(s, s, s, t)},
                {"paper_a5", 100, 80, Paper(t, s, t, s)},
                {"paper_a6", 100, 80, Paper(t, t, t, t)},
                {"paper_b1", 100, 80, Paper(s, s, E::Wave, s)},
                {"paper_b2", 100, 80, Paper(E::Wave, s, E::Wave, s)},
                {"paper_b3", 100, 80, Paper(s, s, E::Zigzag, s)},
                {"paper_b4", 100, 80, Paper(E::Zigzag, E::Zigzag, E::Zigzag, E::Zigzag)},
                {"paper_b5", 100, 80, Paper(s, s, E::Scallop, s)},
                // A sheet with its lower right corner folded over.
                {"paper_b6", 100, 80,
                 QStringLiteral("M0,0 L100,0 L100,60 L80,80 L0,80 Z M100,60 L82,62 L80,80")},
            });
}

void AddArrows(TBuilder& B) {
  // Arrows pointing right in a 100 x 60 box; each is also turned to point down, left and up.
  const QString block = Polygon({{0, 18}, {60, 18}, {60, 0}, {100, 30}, {60, 60}, {60, 42}, {0, 42}});
  const QString slim = Polygon({{0, 25}, {70, 25}, {70, 8}, {100, 30}, {70, 52}, {70, 35}, {0, 35}});
  // The block arrow with one more point at 14,30, which cuts a notch into the middle of the tail.
  const QString notched = Polygon({{0, 18}, {60, 18}, {60, 0}, {100, 30}, {60, 60}, {60, 42}, {0, 42}, {14, 30}});
  const QString chevron = Polygon({{0, 0}, {62, 0}, {100, 30}, {62, 60}, {0, 60}, {38, 30}});
  const QString pentagon = Polygon({{0, 0}, {72, 0}, {100, 30}, {72, 60}, {0, 60}});
  // Two separate bars, 6 and 8 wide, then the arrow from x = 26, with gaps of 6 between them. The
  // blank at the end of the literal keeps the bars' Z apart from the polygon's path text.
  const QString striped = QStringLiteral("M0,18 L6,18 L6,42 L0,42 Z M12,18 L20,18 L20,42 L12,42 Z ") +
                          Polygon({{26, 18}, {60, 18}, {60, 0}, {100, 30}, {60, 60}, {60, 42}, {26, 42}});
  const QString head = Polygon({{0, 0}, {100, 30}, {0, 60}});
  // Both ways, in a 100 x 60 box.
  const QString twoWay = Polygon({{0, 30}, {28, 0}, {28, 18}, {72, 18}, {72, 0}, {100, 30}, {72, 60}, {72, 42},
                                  {28, 42}, {28, 60}});
  // Square boxes (100 x 100).
  const QString fourWay = Polygon({{50, 0}, {70, 20}, {58, 20}, {58, 42}, {80, 42}, {80, 30}, {100, 50}, {80, 70},
                                   {80, 58}, {58, 58}, {58, 80}, {70, 80}, {50, 100}, {30, 80}, {42, 80}, {42, 58},
                                   {20, 58}, {20, 70}, {0, 50}, {20, 30}, {20, 42}, {42, 42}, {42, 20}, {30, 20}});
  const QString threeWay = Polygon({{50, 0}, {70, 22}, {58, 22}, {58, 60}, {80, 60}, {80, 46}, {100, 70}, {80, 94},
                                    {80, 80}, {20, 80}, {20, 94}, {0, 70}, {20, 46}, {20, 60}, {42, 60}, {42, 22},
                                    {30, 22}});
  const QString bent = Polygon({{0, 100}, {0, 40}, {66, 40}, {66, 18}, {100, 52}, {66, 86}, {66, 64}, {24, 64},
                                {24, 100}});
  // The outer arc of radius 45 and the inner one of radius 25 share the centre 45,45, which makes
  // a band 20 wide. The inner arc is followed backwards, so its sweep flag is the opposite of the
  // outer one.
  const QString uTurn = QStringLiteral("M0,100 L0,45 A45,45 0 0 1 90,45 L90,62 L100,62 L80,92 L60,62 L70,62 "
                                       "L70,45 A25,25 0 0 0 20,45 L20,100 Z");
  const QString circular = QStringLiteral("M50,4 A46,46 0 1 1 8,68 L0,72 L12,44 L32,62 L24,62 "
                                          "A30,30 0 1 0 50,20 Z");
  const QString curved = QStringLiteral("M0,60 C10,20 50,6 78,14 L80,0 L100,26 L72,40 L75,28 C52,22 22,32 14,60 Z");

  B.NewRow();
  int n = 0;
  const auto add = [&](const QString& path, Single w, Single h) {
    // Nine names to a letter keep the number to one digit, so that name order is the order of
    // adding. The first two-way arrow has n = 28: 28 / 9 = 3 gives d and 28 % 9 + 1 gives 2, hence
    // arrow_d2. An arrow inserted in the middle renames all that follow it.
    const QString name = QStringLiteral("arrow_%1%2").arg(QChar(u'a' + n / 9)).arg(n % 9 + 1);
    // The name is built at run time, while TOutline holds a plain character pointer, so it is
    // passed as null and set afterwards.
    AddShape(B, {nullptr, w, h, path})->SetName(name);
    ++n;
  };
  for (const QString* a : {&block, &slim, &notched, &chevron, &pentagon, &striped, &head})
    for (int turn = 0; turn < 4; ++turn) {
      // An odd number of quarter turns swaps the sides of the box, so the object's width and
      // height are swapped too. 80 by 48 keeps the 100 to 60 proportion of the drawing.
      const bool upright = turn % 2 == 1;
      add(Turned(*a, 100, 60, turn), upright ? 48 : 80, upright ? 80 : 48);
    }
  add(twoWay, 90, 48);
  // A half turn maps this arrow onto itself, so two directions are enough; the four-way arrow
  // looks the same after any quarter turn and is added once.
  add(Turned(twoWay, 100, 60, 1), 48, 90);
  add(fourWay, 80, 80);
  for (int turn = 0; turn < 4; ++turn) add(Turned(threeWay, 100, 100, turn), 80, 80);
  for (int turn = 0; turn < 4; ++turn) add(Turned(bent, 100, 100, turn), 76, 76);
  // The turns come out as 0, 2, 0, 2, with the last argument false for the first pair and true for
  // the second. With no quarter turns among them, all four fit the same 70 by 76 box.
  for (int turn = 0; turn < 4; ++turn) add(Turned(uTurn, 100, 100, turn * 2 % 4, turn >= 2), 70, 76);
  add(circular, 76, 76);
  add(Turned(circular, 100, 100, 0, true), 76, 76);
  add(curved, 90, 54);
  add(Turned(curved, 100, 60, 0, true), 90, 54);
}

void AddSymbols(TBuilder& B) {
  // A gear: twelve teeth round a ring with a hole.
  std::vector<TPointF> gear;
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 4; ++k) {
      // Angles count clockwise from straight up, in twelfths of a circle. A tooth is 0.44 of its
      // 30 degrees wide at the foot and 0.24 at the tip, and the rest is the gap to the next
      // tooth. For i = 0, k = 1 the angle is -3.6 degrees and the point about 46.9,0.1.
      const double a = (i + (k == 0 ? -0.22 : k == 1 ? -0.12 : k == 2 ? 0.12 : 0.22)) * 2 * M_PI / 12;
      const double r = (k == 0 || k == 3) ? 38 : 50;
      gear.push_back(TPointF(Single(50 + r * std::sin(a)), Single(50 - r * std::cos(a))));
    }
  // The hole runs anticlockwise and the teeth clockwise, so it stays open under both the nonzero
  // and the even-odd fill rule. It takes two half circles, because an SVG arc that ends where it
  // starts draws nothing.
  const QString gearPath = Polygon(gear) + QStringLiteral(" M64,50 A14,14 0 1 0 36,50 A14,14 0 1 0 64,50 Z");
  // A sun: a disc and eight rays.
  QString sun = QStringLiteral("M72,50 A22,22 0 1 0 28,50 A22,22 0 1 0 72,50 Z");
  for (int i = 0; i < 8; ++i) {
    // Half the width of a ray's foot, in radians, about 9 degrees. The feet lie at radius 30 and
    // the disc ends at 22, which leaves a gap of 8. The first ray has its tip at 100,50.
    const double a = i * M_PI / 4, w = 0.16;
    sun += QLatin1Char(' ') + Polygon({TPointF(Single(50 + 30 * std::cos(a - w)), Single(50 + 30 * std::sin(a - w))),
                                       TPointF(Single(50 + 50 * std::cos(a)), Single(50 + 50 * std::sin(a))),
                                       TPointF(Single(50 + 30 * std::cos(a + w)), Single(50 + 30 * std::sin(a + w)))});
  }
  AddAll(B, {
                {"misc_symbol_check1", 80, 64, Polygon({{0, 55}, {14, 40}, {36, 62}, {86, 0}, {100, 14}, {36, 100}})},
                {"misc_symbol_cloud1", 96, 64,
                 QStringLiteral("M22,100 C4,100 0,70 16,62 C10,38 36,26 48,40 C54,8 96,8 96,42 C110,40 116,62 106,"
                                "72 C118,90 104,100 92,100 Z")},
                {"misc_symbol_cross1", 70, 70,
                 Polygon({{0, 16}, {16, 0}, {50, 34}, {84, 0}, {100, 16}, {66, 50}, {100, 84}, {84, 100}, {50, 66},
                          {16, 100}, {0, 84}, {34, 50}})},
                {"misc_symbol_gear1", 80, 80, gearPath},
                {"misc_symbol_heart1", 80, 72,
                 QStringLiteral("M50,100 C20,76 0,58 0,30 C0,10 14,0 28,0 C40,0 48,8 50,18 C52,8 60,0 72,0 C86,0 "
                                "100,10 100,30 C100,58 80,76 50,100 Z")},
                {"misc_symbol_lightning1", 56, 90,
                 Polygon({{40, 0}, {100, 0}, {64, 40}, {92, 40}, {16, 100}, {38, 54}, {8, 54}})},
                {"misc_symbol_moon1", 70, 80,
                 QStringLiteral("M60,0 A50,50 0 1 0 100,80 A40,40 0 0 1 60,0 Z")},
                {"misc_symbol_no1", 80, 80,
                 QStringLiteral("M100,50 A50,50 0 1 0 0,50 A50,50 0 1 0 100,50 Z M78,30 A34,34 0 0 1 30,78 Z "
                                "M22,70 A34,34 0 0 1 70,22 Z")},
                {"misc_symbol_plus1", 70, 70,
                 Polygon({{38, 0}, {62, 0}, {62, 38}, {100, 38}, {100, 62}, {62, 62}, {62, 100}, {38, 100}, {38, 62},
                          {0, 62}, {0, 38}, {38, 38}})},
                {"misc_symbol_question1", 60, 90,
                 QStringLiteral("M0,30 C0,10 20,0 50,0 C80,0 100,14 100,34 C100,54 80,58 64,66 L64,76 L36,76 L36,58 "
                                "C52,50 72,46 72,34 C72,24 62,20 50,20 C36,20 28,26 28,34 Z M36,84 L64,84 L64,100 "
                                "L36,100 Z")},
                {"misc_symbol_sun1", 80, 80, sun},
            });
}

void AddFlowchart(TBuilder& B) {
  // The closed body comes first, then an open arc for the front rim of the lid, which bulges down
  // to y = 24. It has no Z, so no straight line is drawn across the lid. The same text serves the
  // upright disk and, after a quarter turn, the lying one.
  const QString cylinder =
      QStringLiteral("M0,12 A50,12 0 0 1 100,12 L100,88 A50,12 0 0 1 0,88 Z M0,12 A50,12 0 0 0 100,12");
  const QString document =
      QStringLiteral("M0,0 L100,0 L100,84 C75,70 60,70 50,84 C40,98 20,100 0,88 Z");
  // The two digits after fc keep these in name order. Several outlines hold open parts for inner
  // lines, such as the bars of fc05PredefinedProcess, and fc30Annotation is a bracket that is
  // never closed.
  AddAll(B, {
                {"fc01Action", 90, 60, QString()},
                {"fc02AlternateAction", 90, 60, QStringLiteral("round:12")},
                {"fc03Decision", 90, 64, Polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}})},
                {"fc04Data", 96, 60, Polygon({{20, 0}, {100, 0}, {80, 100}, {0, 100}})},
                {"fc05PredefinedProcess", 90, 60,
                 QStringLiteral("M0,0 L100,0 L100,100 L0,100 Z M12,0 L12,100 M88,0 L88,100")},
                {"fc06InternalStorage", 80, 64, QStringLiteral("M0,0 L100,0 L100,100 L0,100 Z M16,0 L16,100 M0,18 L100,18")},
                {"fc07Document", 90, 64, document},
                {"fc08MultiDocument", 90, 68,
                 QStringLiteral("M12,0 L100,0 L100,72 L94,72 L94,8 L12,8 Z M6,8 L94,8 L94,80 L88,80 L88,16 L6,16 Z "
                                "M0,16 L88,16 L88,86 C66,74 54,74 44,86 C34,98 18,100 0,90 Z")},
                {"fc09Terminator", 96, 48, QStringLiteral("M25,0 L75,0 A25,50 0 0 1 75,100 L25,100 A25,50 0 0 1 25,0 Z")},
                {"fc10Preparation", 96, 56, Polygon({{20, 0}, {80, 0}, {100, 50}, {80, 100}, {20, 100}, {0, 50}})},
                {"fc11ManualInput", 90, 60, Polygon({{0, 30}, {100, 0}, {100, 100}, {0, 100}})},
                {"fc12ManualOperation", 90, 60, Polygon({{0, 0}, {100, 0}, {80, 100}, {20, 100}})},
                {"fc13Connector", 56, 56, QStringLiteral("ellipse")},
                {"fc14OffPageConnector", 60, 64, Polygon({{0, 0}, {100, 0}, {100, 70}, {50, 100}, {0, 70}})},
                {"fc15Card", 90, 60, Polygon({{20, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 20}})},
                {"fc16PunchedTape", 90, 60,
                 QStringLiteral("M0,10 C16,30 34,30 50,10 C66,-10 84,-10 100,10 L100,90 C84,70 66,70 50,90 "
                                "C34,110 16,110 0,90 Z")},
                {"fc17SummingJunction", 60, 60,
                 QStringLiteral("M100,50 A50,50 0 1 0 0,50 A50,50 0 1 0 100,50 Z M14.6,14.6 L85.4,85.4 M85.4,14.6 "
                                "L14.6,85.4")},
                {"fc18Or", 60, 60,
                 QStringLiteral("M100,50 A50,50 0 1 0 0,50 A50,50 0 1 0 100,50 Z M50,0 L50,100 M0,50 L100,50")},
                {"fc19Collate", 56, 70, QStringLiteral("M0,0 L100,0 L0,100 L100,100 Z")},
                {"fc20Sort", 56, 70, QStringLiteral("M50,0 L100,50 L50,100 L0,50 Z M0,50 L100,50")},
                {"fc21Extract", 70, 60, Polygon({{50, 0}, {100, 100}, {0, 100}})},
                {"fc22Merge", 70, 60, Polygon({{0, 0}, {100, 0}, {50, 100}})},
                {"fc23StoredData", 90, 60,
                 QStringLiteral("M16,0 L100,0 A16,50 0 0 0 100,100 L16,100 A16,50 0 0 1 16,0 Z")},
                {"fc24Delay", 84, 60, QStringLiteral("M0,0 L60,0 A40,50 0 0 1 60,100 L0,100 Z")},
                {"fc25SequentialStorage", 64, 64,
                 QStringLiteral("M50,100 A50,50 0 1 1 85,85.4 L100,85.4 L100,100 Z")},
                {"fc26MagneticDisk", 64, 70, cylinder},
                {"fc27DirectStorage", 90, 56, Turned(cylinder, 100, 100, 1)},
                {"fc28Display", 90, 60,
                 QStringLiteral("M0,50 L20,0 L80,0 A20,50 0 0 1 80,100 L20,100 Z")},
                {"fc29LoopLimit", 90, 60, Polygon({{16, 0}, {84, 0}, {100, 24}, {100, 100}, {0, 100}, {0, 24}})},
                {"fc30Annotation", 60, 70, QStringLiteral("M30,0 L0,0 L0,100 L30,100")},
                {"fc31ParallelMode", 90, 40, QStringLiteral("M0,0 L100,0 M0,100 L100,100 M0,0 L0,100 M100,0 L100,100")},
                {"fc32Start", 90, 56, QStringLiteral("ellipse")},
                {"fc33Page", 70, 84, QStringLiteral("M0,0 L74,0 L100,26 L100,100 L0,100 Z M74,0 L74,26 L100,26")},
                {"fc34Transfer", 96, 56, Polygon({{0, 25}, {64, 25}, {64, 0}, {100, 50}, {64, 100}, {64, 75}, {0, 75}})},
                {"fc35Message", 90, 60, Polygon({{0, 0}, {80, 0}, {100, 50}, {80, 100}, {0, 100}, {18, 50}})},
            });
}

}  // namespace gallery
