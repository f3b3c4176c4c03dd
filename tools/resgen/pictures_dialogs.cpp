// The dialogs' pictures: the find window's element icons, the share tiles, the web frame dialog's content
// logos, the common-sizes menu's icons and the about box's icons. Outside services and sites get neutral
// pictures of our own.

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

// A five-pointed star about (Cx, Cy) with outer radius R.
QString Star(Single Cx, Single Cy, Single R) {
  std::vector<TPointF> p;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? R * 0.42 : R, a = -M_PI / 2 + i * M_PI / 5;
    p.push_back(TPointF(Single(Cx + r * std::cos(a)), Single(Cy + r * std::sin(a))));
  }
  return Polygon(p);
}

// A globe: a disc with meridians and parallels, in the box of side S at (X, Y).
std::vector<TLayer> Globe(Single X, Single Y, Single S, TAlphaColor Color, TAlphaColor Lines) {
  const Single c = S / 2, r = S * 0.46f, w = S * 0.035f;
  const auto n = [&](Single v) { return Num(v); };
  return {
      Filled(CirclePath(X + c, Y + c, r), Color),
      Stroked(QStringLiteral("M%1,%2 A%3,%4 0 0 0 %1,%5 A%3,%4 0 0 0 %1,%2 Z").arg(n(X + c), n(Y + c - r), n(r * 0.45f), n(r), n(Y + c + r)), Lines, w),
      Stroked(QStringLiteral("M%1,%2 L%3,%2 M%4,%5 L%6,%5 M%4,%7 L%6,%7 M%8,%9 L%8,%10")
                  .arg(n(X + c - r), n(Y + c), n(X + c + r), n(X + c - r * 0.87f), n(Y + c - r * 0.5f), n(X + c + r * 0.87f),
                       n(Y + c + r * 0.5f), n(X + c), n(Y + c - r))
                  .arg(n(Y + c + r)),
              Lines, w),
      Stroked(CirclePath(X + c, Y + c, r), Lines, w),
  };
}

// A play triangle in a circle about (Cx, Cy).
std::vector<TLayer> PlayDisc(Single Cx, Single Cy, Single R, TAlphaColor Disc, TAlphaColor Mark) {
  return {Filled(CirclePath(Cx, Cy, R), Disc),
          Filled(Polygon({{Cx - R * 0.35f, Cy - R * 0.5f}, {Cx + R * 0.55f, Cy}, {Cx - R * 0.35f, Cy + R * 0.5f}}), Mark)};
}

}  // namespace

void AddDialogPictures(std::vector<TPicture>& Out) {
  // The find window's element icons, by index: shape, callout, numbered step, line, picture, text, web frame.
  const char* find = "find";
  Add(Out, QStringLiteral("IMGELEMENT_0"), find, 16,
      {Outlined(RectPath(1.5f, 5.5f, 9, 9), 0xFF7FB2F7, kBlueDark, 1), Outlined(CirclePath(10.5f, 6, 4.5f), kBlue, kBlueDark, 1)});
  Add(Out, QStringLiteral("IMGELEMENT_1"), find, 16,
      {Outlined(QStringLiteral("M2,2.5 L14,2.5 L14,10.5 L7,10.5 L3.5,14 L4.5,10.5 L2,10.5 Z"), kAmber, kInk, 1.1f)});
  Add(Out, QStringLiteral("IMGELEMENT_2"), find, 16,
      {Filled(CirclePath(8, 8, 7), kRed), Stroked(QStringLiteral("M6,5.5 L8.5,4 L8.5,12 M6.2,12 L10.8,12"), kWhite, 1.6f)});
  Add(Out, QStringLiteral("IMGELEMENT_3"), find, 16, Arrow(2, 14, 14, 2, 5, kBlue, 1.8f));
  Add(Out, QStringLiteral("IMGELEMENT_4"), find, 16, Join(Landscape(1.5f, 3, 13, 10), {Stroked(RectPath(1.5f, 3, 13, 10), kInk, 1)}));
  Add(Out, QStringLiteral("IMGELEMENT_5"), find, 16,
      {Filled(Polygon({{2, 2}, {14, 2}, {14, 5}, {9.5f, 5}, {9.5f, 14}, {6.5f, 14}, {6.5f, 5}, {2, 5}}), kBlue)});
  Add(Out, QStringLiteral("IMGELEMENT_6"), find, 16,
      Join({Outlined(RoundRectPath(1, 2.5f, 14, 11, 1.5f), kWhite, kInk, 1), Filled(RectPath(1.5f, 3, 13, 2.5f), kGrey)},
           PlayDisc(8, 9.2f, 3.4f, kRed, kWhite)));

  // The share tiles, by index: PNG, JPEG, BMP, SVG, RTF, HTML, the help-authoring product's XML. A page
  // with the format's name on a band of its colour.
  const struct {
    const char* Text;
    TAlphaColor Color;
  } tiles[] = {{"PNG", kBlue}, {"JPG", kGreen}, {"BMP", kTeal}, {"SVG", 0xFFC86A00}, {"RTF", kPurple}, {"HTML", kRed}, {"XML", 0xFF5A6B7D}};
  for (int i = 0; i < 7; ++i) {
    std::vector<TLayer> l{
        Outlined(QStringLiteral("M14,4 L42,4 L52,14 L52,60 L14,60 Z"), kWhite, kInk, 2),
        Filled(QStringLiteral("M42,4 L42,14 L52,14 Z"), 0xFFD5DAE0),
        Stroked(QStringLiteral("M42,4 L42,14 L52,14"), kInk, 2),
        Filled(RoundRectPath(6, 32, 44, 18, 3), tiles[i].Color),
        Label(QString::fromLatin1(tiles[i].Text), TRectF(6, 32, 50, 50), i == 5 ? 11.5f : 13, kWhite),
    };
    if (i <= 3) l = Join(l, Landscape(20, 12, 18, 14));
    if (i == 4 || i == 5)
      for (int k = 0; k < 3; ++k) l.push_back(Filled(RectPath(20, 12 + k * 5.0f, k == 2 ? 14 : 24, 2.2f), kGrey));
    if (i == 6) {
      // A help page: a circled question mark.
      l.push_back(Outlined(CirclePath(30, 20, 9), kWhite, tiles[i].Color, 2.5f));
      l.push_back(Label(QStringLiteral("?"), TRectF(21, 11, 39, 29), 12, tiles[i].Color));
    }
    Add(Out, QStringLiteral("IMGSHARE_%1").arg(i), "share", 64, l);
  }

  // Content logos of the web frame dialog, by content type: the first video service (a film frame with a
  // play mark), the second (a screen with a play disc), the sibling product's presentations (a board with
  // a star), custom web content (a globe).
  const char* logos = "content logos";
  {
    std::vector<TLayer> l{Filled(RoundRectPath(8, 22, 112, 84, 10), kInk)};
    for (int k = 0; k < 6; ++k) {
      l.push_back(Filled(RoundRectPath(16 + k * 17.0f, 27, 9, 7, 1.5f), kWhite));
      l.push_back(Filled(RoundRectPath(16 + k * 17.0f, 94, 9, 7, 1.5f), kWhite));
    }
    l.push_back(Filled(RectPath(14, 39, 100, 50), 0xFF4D5B6B));
    l = Join(l, PlayDisc(64, 64, 22, kAmber, kInk));
    Add(Out, QStringLiteral("IMGCONTENTLOGO_0"), logos, 128, l);
  }
  Add(Out, QStringLiteral("IMGCONTENTLOGO_1"), logos, 128,
      Join({Outlined(RoundRectPath(8, 16, 112, 76, 8), 0xFF1F2A36, kTeal, 6), Filled(RectPath(52, 92, 24, 14), kTeal),
            Filled(RoundRectPath(34, 104, 60, 8, 4), kTeal)},
           PlayDisc(64, 54, 22, kTeal, kWhite)));
  Add(Out, QStringLiteral("IMGCONTENTLOGO_2"), logos, 128,
      {Stroked(QStringLiteral("M40,96 L28,120 M88,96 L100,120 M64,96 L64,118"), kInk, 6),
       Outlined(RoundRectPath(10, 14, 108, 82, 6), kWhite, kPurple, 6), Filled(Star(64, 56, 30), kAmber),
       Stroked(Star(64, 56, 30), 0xFFB37400, 2)});
  Add(Out, QStringLiteral("IMGCONTENTLOGO_3"), logos, 128, Globe(8, 8, 112, kBlue, kWhite));

  // The common-sizes menu's submenu icons, in the menu's order: a square photo, a tall video, a tall
  // picture with a bookmark, a speech bubble, a briefcase, a star.
  const char* sizes = "common sizes";
  Add(Out, QStringLiteral("IMGCOMMONSIZE_0"), sizes, 16, Join(Landscape(2, 2, 12, 12), {Stroked(RectPath(2, 2, 12, 12), kInk, 1.2f)}));
  Add(Out, QStringLiteral("IMGCOMMONSIZE_1"), sizes, 16,
      {Outlined(RoundRectPath(4, 1, 8, 14, 1.5f), kTeal, kTeal, 1), Filled(Polygon({{6.5f, 5}, {10.5f, 8}, {6.5f, 11}}), kWhite)});
  Add(Out, QStringLiteral("IMGCOMMONSIZE_2"), sizes, 16,
      {Outlined(RectPath(3, 1.5f, 10, 13), kWhite, kInk, 1.1f), Filled(Polygon({{8, 1.5f}, {11.5f, 1.5f}, {11.5f, 7}, {9.75f, 5.5f}, {8, 7}}), kRed)});
  Add(Out, QStringLiteral("IMGCOMMONSIZE_3"), sizes, 16,
      {Outlined(QStringLiteral("M8,2 C12.5,2 15,4.5 15,7.5 C15,10.5 12.5,13 8,13 C7,13 6,12.9 5,12.5 L2,14 L3,11.2 "
                               "C1.8,10.2 1,8.9 1,7.5 C1,4.5 3.5,2 8,2 Z"),
                kBlue, kBlueDark, 1),
       Filled(CirclePath(5, 7.5f, 1), kWhite), Filled(CirclePath(8, 7.5f, 1), kWhite), Filled(CirclePath(11, 7.5f, 1), kWhite)});
  Add(Out, QStringLiteral("IMGCOMMONSIZE_4"), sizes, 16,
      {Stroked(QStringLiteral("M6,5 L6,3 L10,3 L10,5"), kInk, 1.3f), Outlined(RoundRectPath(1.5f, 5, 13, 9, 1.5f), 0xFF9C6B3A, kInk, 1.1f),
       Stroked(QStringLiteral("M1.5,9 L14.5,9"), kInk, 1)});
  Add(Out, QStringLiteral("IMGCOMMONSIZE_5"), sizes, 16, {Outlined(Star(8, 8.5f, 7.2f), kAmber, 0xFF9A6400, 1)});

  // The about box: the program's own mark, and neutral marks of the two review sites.
  Add(Out, QStringLiteral("IMGABOUT_LOGO"), "about", 64,
      Join({Filled(RoundRectPath(4, 4, 56, 56, 12), kBlue),
            Outlined(QStringLiteral("M14,16 L46,16 L46,38 L30,38 L22,46 L23,38 L14,38 Z"), kWhite, kWhite, 2)},
           {Filled(CirclePath(46, 44, 9), kAmber), Stroked(QStringLiteral("M43,40 L46,38.5 L46,50"), kInk, 2.2f)}));
  // The program's icon (window, notification area): the same mark at the icon size.
  Add(Out, QStringLiteral("APPICON"), "about", 32,
      Join({Filled(RoundRectPath(2, 2, 28, 28, 6), kBlue),
            Outlined(QStringLiteral("M7,8 L23,8 L23,19 L15,19 L11,23 L11.5,19 L7,19 Z"), kWhite, kWhite, 1)},
           {Filled(CirclePath(23, 22, 4.5f), kAmber)}));
  Add(Out, QStringLiteral("IMGABOUT_SITE_0"), "about", 24, {Outlined(Star(12, 12.5f, 10.5f), kAmber, 0xFF9A6400, 1.2f)});
  Add(Out, QStringLiteral("IMGABOUT_SITE_1"), "about", 24, Globe(1, 1, 22, kGreen, kWhite));
}

}  // namespace pictures
