// The format panels' pictures: directions, line caps and types, text alignment and lists, the gear, the
// crop-shape remove item and the skew presets.

#include "tools/resgen/gallery_builder.h"
#include "tools/resgen/pictures.h"

#include <cmath>

namespace pictures {
namespace {

using gallery::Num;
using gallery::Polygon;

void Add(std::vector<TPicture>& Out, const QString& Name, const char* List, Single Size, std::vector<TLayer> L) {
  Out.push_back({Name, QString::fromLatin1(List), Size, std::move(L)});
}

std::vector<TLayer> Join(std::vector<TLayer> A, const std::vector<TLayer>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Text lines in the box (x, y, w): n lines, each 2 high, 4 apart, aligned 0 left, 1 centre, 2 right.
std::vector<TLayer> TextLines(Single X, Single Y, Single W, int N, int Align, TAlphaColor Color) {
  std::vector<TLayer> l;
  for (int i = 0; i < N; ++i) {
    const Single w = (i % 2 == 1) ? W * 0.65f : W;
    const Single x = Align == 0 ? X : Align == 1 ? X + (W - w) / 2 : X + W - w;
    l.push_back(Filled(RectPath(x, Y + i * 4, w, 2), Color));
  }
  return l;
}

// A cap of the given kind (0 none ... 4 arrow) at (X, Y), pointing away from the line in direction Dir
// (-1 left, +1 right).
std::vector<TLayer> Cap(int Kind, Single X, Single Y, int Dir) {
  switch (Kind) {
    case 1: return {Filled(CirclePath(X, Y, 3.5f), kBlue)};
    case 2: return {Filled(RectPath(X - 3.2f, Y - 3.2f, 6.4f, 6.4f), kBlue)};
    case 3: return {Filled(Polygon({{X - 4, Y}, {X, Y - 4}, {X + 4, Y}, {X, Y + 4}}), kBlue)};
    case 4: return {Filled(Polygon({{X + Dir * 4.0f, Y}, {X - Dir * 4.0f, Y - 4.5f}, {X - Dir * 4.0f, Y + 4.5f}}), kBlue)};
    default: return {};
  }
}

// The skew of a preset: the four corners of the box (x, y, w, h) moved inwards by per cent values.
struct TSkew {
  const char* Name;
  int P[8];  // top-left x, y, top-right x, y, bottom-right x, y, bottom-left x, y
};

std::vector<TLayer> Skewed(const TSkew& S, Single X, Single Y, Single W, Single H) {
  const TPointF c[4] = {
      TPointF(X + W * S.P[0] / 100, Y + H * S.P[1] / 100),
      TPointF(X + W - W * S.P[2] / 100, Y + H * S.P[3] / 100),
      TPointF(X + W - W * S.P[4] / 100, Y + H - H * S.P[5] / 100),
      TPointF(X + W * S.P[6] / 100, Y + H - H * S.P[7] / 100),
  };
  // A point of the unit square on the quadrilateral (bilinear, enough for a small picture).
  const auto at = [&](Single u, Single v) {
    const TPointF top(c[0].X + (c[1].X - c[0].X) * u, c[0].Y + (c[1].Y - c[0].Y) * u);
    const TPointF bottom(c[3].X + (c[2].X - c[3].X) * u, c[3].Y + (c[2].Y - c[3].Y) * u);
    return TPointF(top.X + (bottom.X - top.X) * v, top.Y + (bottom.Y - top.Y) * v);
  };
  std::vector<TPointF> hills;
  const Single hillU[] = {0, 0, 0.35f, 0.62f, 0.78f, 1, 1};
  const Single hillV[] = {1, 0.7f, 0.42f, 0.72f, 0.58f, 0.78f, 1};
  for (int i = 0; i < 7; ++i) hills.push_back(at(hillU[i], hillV[i]));
  std::vector<TPointF> sun;
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    sun.push_back(at(Single(0.72 + 0.1 * std::cos(a)), Single(0.3 + 0.13 * std::sin(a))));
  }
  return {
      Stroked(RectPath(X, Y, W, H), kGrey, 1),
      Outlined(Polygon({c[0], c[1], c[2], c[3]}), 0xFF8EC5F5, kInk, 1.5f),
      Filled(Polygon(hills), kGreen),
      Filled(Polygon(sun), 0xFFFFD23F),
      Stroked(Polygon({c[0], c[1], c[2], c[3]}), kInk, 1.5f),
  };
}

}  // namespace

void AddFormatPictures(std::vector<TPicture>& Out) {
  // Directions 0 to 7 (d x 45 degrees clockwise from the right), and 8, radial.
  for (int d = 0; d < 8; ++d) {
    const double a = d * M_PI / 4;
    const Single dx = Single(8 * std::cos(a)), dy = Single(8 * std::sin(a));
    Add(Out, QStringLiteral("IMGDIRECTION_%1").arg(d), "directions", 24, Arrow(12 - dx, 12 - dy, 12 + dx, 12 + dy, 7, kBlue, 2.5f));
  }
  {
    std::vector<TLayer> radial{Filled(CirclePath(12, 12, 3), kBlue)};
    for (int d = 0; d < 8; ++d) {
      const double a = d * M_PI / 4;
      radial.push_back(Stroked(QStringLiteral("M%1,%2 L%3,%4")
                                   .arg(Num(12 + 6 * std::cos(a)), Num(12 + 6 * std::sin(a)), Num(12 + 10 * std::cos(a)),
                                        Num(12 + 10 * std::sin(a))),
                               kBlue, 2));
    }
    Add(Out, QStringLiteral("IMGDIRECTION_8"), "directions", 24, radial);
  }

  // Line caps: start caps 0 to 4 at the left end of a line, end caps 5 to 9 at its right end.
  for (int end = 0; end < 2; ++end)
    for (int kind = 0; kind < 5; ++kind) {
      const Single x = end == 0 ? 6 : 18;
      std::vector<TLayer> l{Stroked(QStringLiteral("M3,12 L21,12"), kGrey, 2)};
      if (kind == 0) l.push_back(Stroked(QStringLiteral("M%1,6 L%1,18").arg(Num(end == 0 ? 3 : 21)), kGrey, 1.5f));
      Add(Out, QStringLiteral("IMGCAP_%1").arg(end * 5 + kind), "caps", 24, Join(l, Cap(kind, x, 12, end == 0 ? -1 : 1)));
    }

  // Line types by their tag: straight, curved, bent line, bent curve, S-curve, zigzag.
  const QString types[] = {
      QStringLiteral("M3,18 L21,6"),
      QStringLiteral("M3,18 Q6,4 21,6"),
      QStringLiteral("M3,18 L12,18 L12,6 L21,6"),
      QStringLiteral("M3,18 L9,18 Q12,18 12,15 L12,9 Q12,6 15,6 L21,6"),
      QStringLiteral("M3,18 C14,18 10,6 21,6"),
      QStringLiteral("M3,18 L7,10 L11,18 L15,10 L19,16 L21,6"),
  };
  for (int t = 0; t < 6; ++t) Add(Out, QStringLiteral("IMGLINETYPE_%1").arg(t), "line types", 24, {Stroked(types[t], kBlue, 2.2f)});

  // Vertical alignment: text lines at the top, in the middle, at the bottom of a box.
  for (int v = 0; v < 3; ++v)
    Add(Out, QStringLiteral("IMGVALIGN_%1").arg(v), "vertical alignment", 16,
        Join({Stroked(RectPath(1.5f, 1.5f, 13, 13), kGrey, 1)}, TextLines(4, 3.5f + v * 3, 8, 2, 1, kBlue)));

  // Text alignment and lists.
  const char* align[] = {"IMGTEXT_ALIGNLEFT", "IMGTEXT_ALIGNCENTER", "IMGTEXT_ALIGNRIGHT"};
  for (int a = 0; a < 3; ++a) Add(Out, QString::fromLatin1(align[a]), "text format", 16, TextLines(1, 2, 14, 4, a, kBlue));
  {
    std::vector<TLayer> bullets, numbers;
    for (int i = 0; i < 3; ++i) {
      bullets.push_back(Filled(CirclePath(3, 3.5f + i * 4.5f, 1.6f), kGrey));
      bullets.push_back(Filled(RectPath(6.5f, 2.5f + i * 4.5f, 8.5f, 2), kBlue));
      numbers.push_back(Filled(RectPath(6.5f, 2.5f + i * 4.5f, 8.5f, 2), kBlue));
    }
    // The digits 1, 2, 3 as strokes.
    numbers.push_back(Stroked(QStringLiteral("M2,2.5 L3.2,1.8 L3.2,5.2"), kGrey, 1.1f));
    numbers.push_back(Stroked(QStringLiteral("M1.8,6.7 Q3,5.6 4,6.6 Q4.4,7.4 1.8,9.8 L4.4,9.8"), kGrey, 1.1f));
    numbers.push_back(Stroked(QStringLiteral("M1.8,11.4 L4.2,11.4 L2.8,12.8 Q4.6,12.9 4.2,14 Q3.4,15.1 1.8,14.2"), kGrey, 1.1f));
    Add(Out, QStringLiteral("IMGTEXT_BULLETS"), "text format", 16, bullets);
    Add(Out, QStringLiteral("IMGTEXT_NUMBERS"), "text format", 16, numbers);
  }

  // The gear of "Configure Syntax Highlighters".
  {
    std::vector<TPointF> teeth;
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 4; ++k) {
        const double a = (i + (k == 0 ? -0.24 : k == 1 ? -0.13 : k == 2 ? 0.13 : 0.24)) * 2 * M_PI / 8;
        const double r = (k == 0 || k == 3) ? 5.4 : 7.6;
        teeth.push_back(TPointF(Single(8 + r * std::sin(a)), Single(8 - r * std::cos(a))));
      }
    Add(Out, QStringLiteral("IMGGEAR"), "gear", 16, {Filled(Polygon(teeth) + QLatin1Char(' ') + CirclePath(8, 8, 2.3f), kGrey)});
  }

  // The crop-shape list's remove item: the whole picture, no shape.
  Add(Out, QStringLiteral("IMGCROPSHAPE_REMOVE"), "crop", 32,
      Join(Landscape(4, 6, 24, 20), {Stroked(RectPath(4, 6, 24, 20), kInk, 1.5f),
                                     Stroked(QStringLiteral("M7,29 L25,3"), kWhite, 4.5f),
                                     Stroked(QStringLiteral("M7,29 L25,3"), kRed, 2.5f)}));

  // The skew presets, each showing its own skew.
  const TSkew skews[] = {
      {"None", {0, 0, 0, 0, 0, 0, 0, 0}},      {"Left 1", {0, 0, 0, 10, 0, 20, 0, 0}},
      {"Left 2", {0, 0, 0, 0, 0, 20, 0, 0}},   {"Left 3", {0, 10, 0, 0, 0, 20, 0, 0}},
      {"Left 4", {0, 20, 0, 0, 0, 20, 0, 0}},  {"Right 1", {0, 10, 0, 0, 0, 0, 0, 20}},
      {"Right 2", {0, 0, 0, 0, 0, 0, 0, 20}},  {"Right 3", {0, 0, 0, 10, 0, 0, 0, 20}},
      {"Right 4", {0, 0, 0, 20, 0, 0, 0, 20}}, {"Bottom 1", {20, 0, 20, 0, 0, 0, 0, 0}},
      {"Bottom 2", {20, 0, 0, 0, 0, 0, 0, 0}}, {"Bottom 3", {0, 0, 20, 0, 0, 0, 0, 0}},
      {"Top 1", {0, 0, 0, 0, 20, 0, 20, 0}},   {"Top 2", {0, 0, 0, 0, 20, 0, 0, 0}},
      {"Top 3", {0, 0, 0, 0, 0, 0, 20, 0}},
  };
  for (int i = 0; i < int(std::size(skews)); ++i)
    Add(Out, QStringLiteral("IMGSKEW_%1").arg(i), "skew presets", 64, Skewed(skews[i], 6, 10, 52, 44));
}

}  // namespace pictures
