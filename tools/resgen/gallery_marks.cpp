// Markers, marker lines and spotlights, lines and arrows, and cursor pictures. Markers, marker lines and
// spotlights keep their own look; lines follow the document's colour scheme and are stored black.

#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/spotlight.h"
#include "platform/stream.h"
#include "tools/resgen/drawing.h"
#include "tools/resgen/gallery_parts.h"

namespace gallery {
namespace {

constexpr TAlphaColor kMarkerRed = 0xFFE0302A;

// W and H are the object's size in the gallery, apart from the path's own coordinates: xmarker_b3
// is 64 x 50, while its outline runs to 100 across and 95 down.
struct TMarkerRow {
  const char* Name;
  Single W, H;
  QString Path;  // "ellipse", "rect", "round:R" or SVG path text
};

// The key words are tested first and everything else is taken as path text, so a misspelt key word
// ends up in FreePath. "round:14" gives a corner radius of 14; a radius that is no number reads as
// 0. The result is a new object for the caller to hand to SetShape.
TShape* Geometry(const QString& Path) {
  if (Path == QLatin1String("ellipse")) return new TEllipse();
  if (Path == QLatin1String("rect")) return new TRectangle();
  if (Path.startsWith(QLatin1String("round:"))) return RoundRect(Path.mid(6).toFloat());
  return FreePath(Path);
}

}  // namespace

// Adds the 24 objects of the XMARKER group in three batches that share one row sequence: red
// outlines, highlighter strokes and spotlights. The number has to agree with the group's count in
// kGroups.
void AddMarkers(TBuilder& B) {
  B.NewRow();
  const TMarkerRow markers[] = {
      {"xmarker_a1", 100, 64, QStringLiteral("ellipse")},
      {"xmarker_a2", 100, 64, QStringLiteral("rect")},
      {"xmarker_a3", 100, 64, QStringLiteral("round:14")},
      // A loop drawn in one stroke, its ends crossing.
      {"xmarker_a4", 100, 64, QStringLiteral("M70,6 C40,-4 0,8 2,50 C4,92 80,100 98,60 C110,30 80,2 40,10")},
      {"xmarker_a5", 100, 12, QStringLiteral("M0,50 L100,50")},
      {"xmarker_a6", 100, 16, QStringLiteral("M0,0 L100,0 M0,100 L100,100")},
      {"xmarker_b1", 100, 14, QStringLiteral("M0,50 C8,0 17,0 25,50 S42,100 50,50 S67,0 75,50 S92,100 100,50")},
      {"xmarker_b2", 90, 50, QStringLiteral("M0,90 C30,100 60,70 90,30 M62,28 L92,28 L90,58")},
      {"xmarker_b3", 64, 50, QStringLiteral("M0,55 L35,95 L100,0")},
      {"xmarker_b4", 56, 56, QStringLiteral("M0,0 L100,100 M100,0 L0,100")},
      {"xmarker_b5", 30, 90,
       QStringLiteral("M100,0 C40,0 50,10 50,30 L50,40 C50,48 30,50 0,50 C30,50 50,52 50,60 L50,70 C50,90 40,100 "
                      "100,100")},
      {"xmarker_b6", 100, 64,
       QStringLiteral("M0,24 L0,0 L24,0 M76,0 L100,0 L100,24 M100,76 L100,100 L76,100 M24,100 L0,100 L0,76")},
  };
  for (const TMarkerRow& m : markers) {
    auto* s = B.Add<TVEKMarker>(QString::fromLatin1(m.Name), m.W, m.H);
    s->SetShape(Geometry(m.Path));
    OwnStroke(*s, kMarkerRed, 4);
    s->Stroke()->SetCap(TStrokeCap::Round);
    // Without a fill only the stroke shows, so what lies under the marker stays visible inside its
    // outline.
    s->SetFillType(TVEKCustomShape::TFillType::None);
  }

  // Highlighter strokes, two widths in four colours.
  const TAlphaColor pens[] = {0xFFFFE500, 0xFF4CE04C, 0xFFFF5AC8, 0xFF45B0FF};
  // The first four are 14 wide and the last four 24, each set going through the colours in the
  // same order: i = 5 gives xmarker_c6, 24 wide, in the second colour.
  for (int i = 0; i < 8; ++i) {
    const Single width = i < 4 ? 14 : 24;
    auto* s = B.Add<TVEKMarkerLine>(QStringLiteral("xmarker_c%1").arg(i + 1), 110, width);
    s->SetShape(FreePath(QStringLiteral("M0,50 L100,50")));
    // The same width serves as the object's height and the stroke's thickness, so a line along the
    // middle fills the object from top to bottom.
    OwnStroke(*s, pens[i % 4], width);
    s->SetFillType(TVEKCustomShape::TFillType::None);
  }

  // Spotlights: a dark veil with a hole of each form; stored black.
  const char* holes[] = {"ellipse", "rect", "round:12", "ellipse"};
  for (int i = 0; i < 4; ++i) {
    auto* s = B.Add<TVEKSpotlight>(QStringLiteral("xMarker_Spotlight%1").arg(i + 1), 120, 80);
    s->SetShape(Geometry(QString::fromLatin1(holes[i])));
    s->Stroke()->SetKind(TBrushKind::None);
    OwnFill(*s, 0xFF000000);
    s->SetOpacity(0.6f);
    // The centre is half of the object's 120 x 80. The first and last spotlights are both ellipses
    // and differ only in size: equal sides make the last one a circle.
    s->SetSpotlightCenter(TPointF(60, 40));
    s->SetSpotlightSize(i == 3 ? TPointF(24, 24) : TPointF(34, 22));
  }
}

// Adds one line object for each row of the table; the rows differ in caps, style, offset, dash and
// cap size only. The number of rows has to agree with the LINE count in kGroups.
void AddLines(TBuilder& B) {
  B.NewRow();
  using C = TVEKLine::TLineCap;
  using S = TVEKLine::TLineStyle;
  struct TRow {
    C Start, End;
    S Style;
    Single Offset;
    TStrokeDash Dash;
    TVEKLine::TLineCapSize Size;
  };
  const TVEKLine::TLineCapSize normal = TVEKLine::TLineCapSize::lcsDefault;
  const TRow rows[] = {
      {C::lcNone, C::lcNone, S::lsCurved, 0, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsCurved, 0, TStrokeDash::Solid, normal},
      {C::lcArrow, C::lcArrow, S::lsCurved, 0, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsCurved, 0, TStrokeDash::Dash, normal},
      {C::lcNone, C::lcNone, S::lsCurved, 0, TStrokeDash::Dot, normal},
      {C::lcCircle, C::lcArrow, S::lsCurved, 0, TStrokeDash::Solid, normal},
      {C::lcSquare, C::lcDiamond, S::lsCurved, 0, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsCurved, 0, TStrokeDash::Solid, TVEKLine::TLineCapSize::lcsExtraLarge},
      {C::lcNone, C::lcArrow, S::lsCurved, -24, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsBent, -24, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsSCurved, -24, TStrokeDash::Solid, normal},
      {C::lcNone, C::lcArrow, S::lsZigzag, -24, TStrokeDash::Solid, normal},
  };
  int n = 0;
  for (const TRow& r : rows) {
    // The number is padded to two digits because the gallery sorts by name: unpadded, Line10 would
    // come before Line2.
    auto* l = B.Add<TVEKLine>(QStringLiteral("Line%1").arg(++n, 2, 10, QLatin1Char('0')), 110, 2);
    // Comes before the other settings, so that the colour and dash set below have the last word
    // over what the scheme applies.
    FollowScheme(*l);
    // Stored black whatever the scheme: the gallery recolours lines for the dark palette.
    l->Stroke()->SetColor(0xFF000000);
    if (r.Dash != TStrokeDash::Solid) {
      // A dashed line keeps its dash; only its colour and width follow the scheme.
      l->SetStrokeDefault(false);
      l->Stroke()->SetDash(r.Dash);
    }
    l->SetStartCap(r.Start);
    l->SetEndCap(r.End);
    l->SetStartCapSize(r.Size);
    l->SetEndCapSize(r.Size);
    l->SetLineStyle(r.Style);
    l->SetMiddleOffset(r.Offset);
    // Comes last, so that the path is worked out from the final caps, style and offset.
    l->UpdatePath();
  }
}

// ---- Cursor pictures: 48 x 48 pixels, black and white so they read on any picture.

namespace {

constexpr TAlphaColor kBlack = 0xFF000000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;

// The layers are listed bottom first. The hotspot uses the same 48 x 48 box as the outlines.
struct TCursorRow {
  std::vector<TLayer> Layers;
  TPointF Hotspot;
};

QString Arrow() { return QStringLiteral("M6,4 L6,38 L14,30 L20,44 L26,41 L20,28 L31,28 Z"); }
QString Hand() {
  return QStringLiteral("M16,6 C16,3 21,3 21,6 L21,20 C21,17.5 26,17.5 26,20 L26,22 C26,19.5 31,19.5 31,22 L31,24 "
                        "C31,21.5 36,21.5 36,24 L36,34 C36,40 32,45 25,45 L22,45 C17,45 15,43 12.5,38.5 L7.5,30 "
                        "C6,27 9,24.5 12,26.5 L16,30 Z");
}
// The vertical form is the horizontal one turned a quarter within the 48 x 48 box: its tips at
// 4,24 and 44,24 move to 24,4 and 24,44.
QString TwoHeaded(bool Vertical) {
  const QString h = Polygon({{4, 24}, {14, 14}, {14, 20}, {34, 20}, {34, 14}, {44, 24}, {34, 34}, {34, 28}, {14, 28},
                             {14, 34}});
  return Vertical ? Turned(h, 48, 48, 1) : h;
}

// Prepares the outlines, then lists the pictures. A row's position fixes its object's name, so a
// row put in the middle renames all that follow, and the number of rows has to agree with the
// CURSOR count in kGroups.
std::vector<TCursorRow> CursorTable() {
  const QString fourWay = Polygon({{24, 2}, {32, 10}, {27, 10}, {27, 21}, {38, 21}, {38, 16}, {46, 24}, {38, 32},
                                   {38, 27}, {27, 27}, {27, 38}, {32, 38}, {24, 46}, {16, 38}, {21, 38}, {21, 27},
                                   {10, 27}, {10, 32}, {2, 24}, {10, 16}, {10, 21}, {21, 21}, {21, 10}, {16, 10}});
  const QString beam = QStringLiteral("M16,6 L20,6 C22,6 24,7 24,9 C24,7 26,6 28,6 L32,6 L32,9 L28,9 C26,9 25.5,10 "
                                      "25.5,12 L25.5,36 C25.5,38 26,39 28,39 L32,39 L32,42 L28,42 C26,42 24,41 24,39 "
                                      "C24,41 22,42 20,42 L16,42 L16,39 L20,39 C22,39 22.5,38 22.5,36 L22.5,12 "
                                      "C22.5,10 22,9 20,9 L16,9 Z");
  const QString cross = QStringLiteral("M22.5,4 L25.5,4 L25.5,22.5 L44,22.5 L44,25.5 L25.5,25.5 L25.5,44 L22.5,44 "
                                       "L22.5,25.5 L4,25.5 L4,22.5 L22.5,22.5 Z");
  const QString glass = QStringLiteral("M12,4 L36,4 L36,8 L34,8 C34,16 28,20 26,24 C28,28 34,32 34,40 L36,40 L36,44 "
                                       "L12,44 L12,40 L14,40 C14,32 20,28 22,24 C20,20 14,16 14,8 L12,8 Z");
  const QString sand = QStringLiteral("M18,12 L30,12 C29,16 26,19 24,21 C22,19 19,16 18,12 Z M17,40 C18,35 21,32 24,31 "
                                      "C27,32 30,35 31,40 Z");
  const QString diagonal = Turned(Polygon({{4, 24}, {14, 14}, {14, 20}, {34, 20}, {34, 14}, {44, 24}, {34, 34},
                                           {34, 28}, {14, 28}, {14, 34}}),
                                  48, 48, 0);
  TPathData d;
  d.SetData(diagonal);
  // Turned knows quarter turns only, so this eighth of a turn uses a matrix: the box's centre is
  // moved to the origin, the outline rotated, and the centre moved back. The tip at 4,24, which is
  // 20 left of the centre, ends up 14.14 left of it, at x = 9.86.
  TMatrix turn = TMatrix::CreateTranslation(-24, -24) * TMatrix::CreateRotation(Single(M_PI / 4)) *
                 TMatrix::CreateTranslation(24, 24);
  d.ApplyMatrix(turn);
  const QString diag = d.Data().trimmed();
  // The arcs end at 29.99 instead of 30 because an arc back to its own start draws nothing; the
  // large-arc flag sends them the long way round, nearly a full circle.
  const QString rings = QStringLiteral("M30,4 A8,8 0 1 1 29.99,4 M30,0 A12,12 0 1 1 29.99,0");

  // The edge is stroked first and the fill covers its inner half, so the shape keeps its full size
  // and only the outer half shows: w = 2 strokes 3.5 wide and leaves 1.75 visible.
  const auto outlined = [](const QString& path, TAlphaColor fill, TAlphaColor edge, Single w = 2) {
    return std::vector<TLayer>{Stroked(path, edge, w + 1.5f), Filled(path, fill)};
  };
  std::vector<TCursorRow> rows;
  // The hotspot is the arrow's tip, the first point of its outline; it has to move along if the
  // outline is changed.
  rows.push_back({outlined(Arrow(), kWhite, kBlack), TPointF(6, 4)});
  rows.push_back({outlined(Arrow(), kBlack, kWhite), TPointF(6, 4)});
  // 18.5 is the middle of the raised finger, which spans 16 to 21.
  rows.push_back({outlined(Hand(), kWhite, kBlack), TPointF(18.5f, 4)});
  rows.push_back({outlined(Hand(), kBlack, kWhite), TPointF(18.5f, 4)});
  rows.push_back({outlined(beam, kBlack, kWhite), TPointF(24, 24)});
  rows.push_back({outlined(cross, kBlack, kWhite), TPointF(24, 24)});
  rows.push_back({outlined(fourWay, kBlack, kWhite), TPointF(24, 24)});
  {
    std::vector<TLayer> l = outlined(glass, kWhite, kBlack, 1.5f);
    // Added after the glass layers, as their white fill would otherwise hide the sand.
    l.push_back(Filled(sand, 0xFFE0A020));
    rows.push_back({l, TPointF(24, 24)});
  }
  rows.push_back({outlined(TwoHeaded(false), kBlack, kWhite), TPointF(24, 24)});
  rows.push_back({outlined(TwoHeaded(true), kBlack, kWhite), TPointF(24, 24)});
  rows.push_back({outlined(diag, kBlack, kWhite), TPointF(24, 24)});
  {
    // A pointer with the rings of a click around its tip.
    std::vector<TLayer> l{Stroked(rings, 0xFFE0302A, 2.5f)};
    // The pointer's layers follow the rings, so the pointer covers them where they meet.
    for (const TLayer& a : outlined(QStringLiteral("M26,16 L26,44 L32,38 L37,48 L42,46 L37,36 L46,36 Z"), kWhite,
                                    kBlack))
      l.push_back(a);
    rows.push_back({l, TPointF(26, 16)});
  }
  return rows;
}

}  // namespace

void AddCursors(TBuilder& B) {
  B.NewRow();
  const std::vector<TCursorRow> rows = CursorTable();
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString name = QStringLiteral("Cursor%1").arg(int(i) + 1, 2, 10, QLatin1Char('0'));
    auto* c = B.Add<TVEKCursor>(name, 48, 48);
    // Drawn at scale 1, the box of 48 becomes 48 x 48 pixels, the same as the object's size, so
    // the hotspot needs no conversion. If encoding fails, EncodePng throws and no further cursor
    // is added.
    TMemoryStream png(EncodePng(DrawLayers(rows[i].Layers, 48, 1)));
    // The picture is given a file name made from the object's: Cursor01 becomes "cursor01.png".
    c->LoadFromStream(png, name.toLower() + QStringLiteral(".png"));
    c->SetHotspot(rows[i].Hotspot);
  }
}

}  // namespace gallery
