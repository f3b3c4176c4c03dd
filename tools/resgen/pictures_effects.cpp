// The animation icons (shared by the animations panel and the add-animation dialog), the image effect
// icons by effect kind and the effect shape icons.

#include "platform/path_data.h"
#include "tools/resgen/gallery_builder.h"
#include "tools/resgen/pictures.h"

#include <cmath>

namespace pictures {
namespace {

using gallery::Num;
using gallery::Polygon;

void Add(std::vector<TPicture>& Out, const QString& Name, const char* List, std::vector<TLayer> L) {
  Out.push_back({Name, QString::fromLatin1(List), 24, std::move(L)});
}

std::vector<TLayer> Join(std::vector<TLayer> A, const std::vector<TLayer>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

QString Eye() { return QStringLiteral("M2,12 C6,5.5 10,4.5 12,4.5 C14,4.5 18,5.5 22,12 C18,18.5 14,19.5 12,19.5 C10,19.5 6,18.5 2,12 Z"); }
QString Pointer(Single X, Single Y) {
  return Polygon({{X, Y}, {X, Y + 13}, {X + 3.2f, Y + 10}, {X + 5.5f, Y + 15}, {X + 7.8f, Y + 14}, {X + 5.5f, Y + 9},
                  {X + 9.5f, Y + 9}});
}
// The capital T as an outline.
QString LetterT(Single X, Single Y, Single S) {
  const auto p = [&](Single x, Single y) { return TPointF(X + x * S, Y + y * S); };
  return Polygon({p(0, 0), p(1, 0), p(1, 0.2f), p(0.6f, 0.2f), p(0.6f, 1), p(0.4f, 1), p(0.4f, 0.2f), p(0, 0.2f)});
}
// Circular arrow: an arc from Start degrees sweeping Sweep (clockwise), radius R about (12, 12), with a head.
std::vector<TLayer> Circular(Single R, double Start, double Sweep, TAlphaColor Color, Single Width) {
  const double a0 = Start * M_PI / 180, a1 = (Start + Sweep) * M_PI / 180;
  const QString arc = QStringLiteral("M%1,%2 A%3,%3 0 %4 1 %5,%6")
                          .arg(Num(12 + R * std::cos(a0)), Num(12 + R * std::sin(a0)), Num(R))
                          .arg(std::abs(Sweep) > 180 ? 1 : 0)
                          .arg(Num(12 + R * std::cos(a1)), Num(12 + R * std::sin(a1)));
  const TPointF tip(Single(12 + R * std::cos(a1)), Single(12 + R * std::sin(a1)));
  const TPointF along(Single(-std::sin(a1)), Single(std::cos(a1)));  // clockwise direction at the end
  const TPointF out(Single(std::cos(a1)), Single(std::sin(a1)));
  const Single h = Width * 2.2f;
  const QString head = Polygon({TPointF(tip.X + along.X * h, tip.Y + along.Y * h), TPointF(tip.X + out.X * h, tip.Y + out.Y * h),
                                TPointF(tip.X - out.X * h, tip.Y - out.Y * h)});
  return {Stroked(arc, Color, Width), Filled(head, Color)};
}

}  // namespace

void AddEffectPictures(std::vector<TPicture>& Out) {
  const char* anim = "animations";
  // 0 move
  {
    std::vector<TLayer> l;
    for (int d = 0; d < 4; ++d) {
      const double a = d * M_PI / 2;
      l = Join(l, Arrow(12, 12, Single(12 + 10 * std::cos(a)), Single(12 + 10 * std::sin(a)), 5, kBlue, 2.2f));
    }
    Add(Out, QStringLiteral("IMGANIMATION_0"), anim, l);
  }
  // 1 rotate
  Add(Out, QStringLiteral("IMGANIMATION_1"), anim, Circular(8, -150, 270, kBlue, 2.4f));
  // 2 scale: a small square growing into a large one
  Add(Out, QStringLiteral("IMGANIMATION_2"), anim,
      Join({Stroked(RectPath(3, 3, 18, 18), kGrey, 1.5f), Filled(RectPath(3, 13, 8, 8), kBlue)},
           Arrow(9, 15, 19, 5, 5, kBlue, 2)));
  // 3 opacity: a square fading from full to faint
  Add(Out, QStringLiteral("IMGANIMATION_3"), anim,
      {Filled(RectPath(3, 3, 6, 18), kBlue), Filled(RectPath(9, 3, 6, 18), 0x992D7FF0), Filled(RectPath(15, 3, 6, 18), 0x402D7FF0),
       Stroked(RectPath(3, 3, 18, 18), kBlueDark, 1.5f)});
  // 4 fill: a filled shape with a drop of paint
  Add(Out, QStringLiteral("IMGANIMATION_4"), anim,
      {Outlined(RoundRectPath(2.5f, 8, 14, 13, 2), kAmber, kInk, 1.5f),
       Outlined(QStringLiteral("M18,3 C16,7 15,9 15,11 A3,3 0 0 0 21,11 C21,9 20,7 18,3 Z"), kBlue, kInk, 1)});
  // 5 outline colour
  Add(Out, QStringLiteral("IMGANIMATION_5"), anim,
      {Stroked(RoundRectPath(4, 4, 16, 16, 2), kRed, 3.5f)});
  // 6 text
  Add(Out, QStringLiteral("IMGANIMATION_6"), anim, {Filled(LetterT(5, 4, 14), kBlue)});
  // 7 show, 8 hide
  Add(Out, QStringLiteral("IMGANIMATION_7"), anim,
      {Outlined(Eye(), kWhite, kInk, 1.8f), Filled(CirclePath(12, 12, 4.2f), kBlue)});
  Add(Out, QStringLiteral("IMGANIMATION_8"), anim,
      {Outlined(Eye(), kWhite, kInk, 1.8f), Filled(CirclePath(12, 12, 4.2f), kGrey),
       Stroked(QStringLiteral("M4,21 L20,3"), kWhite, 4), Stroked(QStringLiteral("M4,21 L20,3"), kRed, 2.2f)});
  // 9 mouse-over: a pointer with waves above it; 10 click: a pointer with rays at its tip
  Add(Out, QStringLiteral("IMGANIMATION_9"), anim,
      {Stroked(QStringLiteral("M4,6 Q8,2 12,6 T20,6"), kAmber, 2), Outlined(Pointer(9, 8), kWhite, kInk, 1.5f)});
  Add(Out, QStringLiteral("IMGANIMATION_10"), anim,
      {Stroked(QStringLiteral("M9,2 L9,5 M3,8 L6,8 M4.5,3.5 L6.8,5.8 M13.5,3.5 L11.2,5.8"), kAmber, 2),
       Outlined(Pointer(9, 8), kWhite, kInk, 1.5f)});
  // 11 add
  Add(Out, QStringLiteral("IMGANIMATION_11"), anim,
      {Filled(CirclePath(12, 12, 10), kGreen), Stroked(QStringLiteral("M12,6.5 L12,17.5 M6.5,12 L17.5,12"), kWhite, 2.6f)});
  // 12 repeat overlay: a small badge of two turning arrows, drawn over another icon's corner
  Add(Out, QStringLiteral("IMGANIMATION_12"), anim,
      Join({Filled(CirclePath(17, 17, 6.5f), kWhite)},
           {Outlined(QStringLiteral("M13,17 A4,4 0 0 1 20.5,15 L22,13.5 L22,18 L17.5,18 L19,16.5 A2.5,2.5 0 0 0 15,17 Z"),
                     kPurple, kPurple, 0.5f),
            Outlined(QStringLiteral("M21,17 A4,4 0 0 1 13.5,19 L12,20.5 L12,16 L16.5,16 L15,17.5 A2.5,2.5 0 0 0 19,17 Z"),
                     kPurple, kPurple, 0.5f)}));
  // 13 play, 14 stop, 15 delete
  Add(Out, QStringLiteral("IMGANIMATION_13"), anim, {Filled(Polygon({{7, 4}, {20, 12}, {7, 20}}), kGreen)});
  Add(Out, QStringLiteral("IMGANIMATION_14"), anim, {Filled(RoundRectPath(5, 5, 14, 14, 1.5f), kRed)});
  Add(Out, QStringLiteral("IMGANIMATION_15"), anim,
      {Outlined(QStringLiteral("M6,8 L18,8 L17,21 L7,21 Z"), kWhite, kInk, 1.6f),
       Stroked(QStringLiteral("M4,6 L20,6 M10,6 L10,3.5 L14,3.5 L14,6 M10,11 L10,18 M14,11 L14,18"), kRed, 1.8f)});

  // Image effects by kind ordinal.
  const char* fx = "effects";
  const QString star = [] {
    TPathData d;
    d.SetData(gallery::RegularPolygon(4, 0.35));
    d.Scale(0.2f, 0.2f);
    d.Translate(2, 2);
    return d.Data().trimmed();
  }();
  const std::vector<std::vector<TLayer>> effects = {
      // Contrast: a disc half dark, half light
      {Outlined(CirclePath(12, 12, 9), kWhite, kInk, 1.6f), Filled(QStringLiteral("M12,3 A9,9 0 0 0 12,21 Z"), kInk)},
      // Saturation: a drop of colour beside a grey one
      {Outlined(QStringLiteral("M9,3 C6,8 4,11 4,14 A5,5 0 0 0 14,14 C14,11 12,8 9,3 Z"), kRed, kInk, 1.2f),
       Outlined(QStringLiteral("M17,8 C15,11 14,13 14,15 A3.5,3.5 0 0 0 21,15 C21,13 20,11 17,8 Z"), kGrey, kInk, 1.2f)},
      // Paint over: a brush and its stroke
      {Stroked(QStringLiteral("M3,19 Q8,13 12,17 T21,15"), kBlue, 3.5f),
       Outlined(QStringLiteral("M14,3 L19,8 L13,13 L9,13 L9,9 Z"), kAmber, kInk, 1.3f)},
      // Highlight: a marker band over a text line
      {Filled(RoundRectPath(2, 10, 20, 8, 2), 0xCCF2A516), Filled(RectPath(4, 13, 16, 2), kInk),
       Outlined(QStringLiteral("M15,2 L20,7 L16,11 L11,6 Z"), kBlue, kBlueDark, 1.2f)},
      // Blur: a disc that fades out in rings
      {Filled(CirclePath(12, 12, 10), 0x552D7FF0), Filled(CirclePath(12, 12, 7.5f), 0x882D7FF0),
       Filled(CirclePath(12, 12, 5), 0xCC2D7FF0), Filled(CirclePath(12, 12, 2.5f), kBlue)},
      // Pixelate: a grid of blocks
      {Filled(RectPath(3, 3, 6, 6), kBlue), Filled(RectPath(9, 3, 6, 6), 0xFF7FB2F7), Filled(RectPath(15, 3, 6, 6), kBlueDark),
       Filled(RectPath(3, 9, 6, 6), 0xFF7FB2F7), Filled(RectPath(9, 9, 6, 6), kBlueDark), Filled(RectPath(15, 9, 6, 6), kBlue),
       Filled(RectPath(3, 15, 6, 6), kBlueDark), Filled(RectPath(9, 15, 6, 6), kBlue), Filled(RectPath(15, 15, 6, 6), 0xFF7FB2F7)},
      // Magnify: a lens
      {Outlined(CirclePath(10, 10, 6.5f), 0x557FB2F7, kBlue, 2.4f), Stroked(QStringLiteral("M15,15 L21,21"), kBlue, 3.4f)},
      // Invert: a square split into its colour and the opposite
      {Filled(Polygon({{3, 3}, {21, 3}, {3, 21}}), kAmber), Filled(Polygon({{21, 3}, {21, 21}, {3, 21}}), kBlue),
       Stroked(RectPath(3, 3, 18, 18), kInk, 1.4f)},
      // Sharpen: a star of sharp points
      {Outlined(star, kBlue, kBlueDark, 1)},
      // Sepia: a photo in brown tones
      {Filled(RectPath(3, 5, 18, 14), 0xFFD9B98A), Filled(Polygon({{3, 19}, {3, 15}, {9, 10}, {14, 15}, {17, 13}, {21, 16}, {21, 19}}), 0xFF8A5A2B),
       Stroked(RectPath(3, 5, 18, 14), 0xFF5C3A1A, 1.4f)},
      // Paper: a sheet with a turned corner
      {Outlined(QStringLiteral("M5,3 L15,3 L20,8 L20,21 L5,21 Z"), kWhite, kInk, 1.5f),
       Stroked(QStringLiteral("M15,3 L15,8 L20,8 M8,12 L17,12 M8,15 L17,15 M8,18 L14,18"), kGrey, 1.2f)},
      // Pencil
      {Outlined(Polygon({{4, 20}, {5, 15.5f}, {16, 4.5f}, {19.5f, 8}, {8.5f, 19}}), kAmber, kInk, 1.3f),
       Filled(Polygon({{4, 20}, {5, 15.5f}, {8.5f, 19}}), kInk)},
      // Posterize: three flat bands of colour
      {Filled(RectPath(3, 3, 18, 6), kRed), Filled(RectPath(3, 9, 18, 6), kAmber), Filled(RectPath(3, 15, 18, 6), kGreen),
       Stroked(RectPath(3, 3, 18, 18), kInk, 1.4f)},
  };
  for (size_t k = 0; k < effects.size(); ++k) Add(Out, QStringLiteral("IMGEFFECT_%1").arg(k), fx, effects[k]);
  // Effect shapes: rectangle, rounded rectangle, oblong, ellipse, entire image.
  const char* sh = "effect shapes";
  Add(Out, QStringLiteral("IMGEFFECTSHAPE_0"), sh, {Outlined(RectPath(3, 5, 18, 14), 0x552D7FF0, kBlue, 2)});
  Add(Out, QStringLiteral("IMGEFFECTSHAPE_1"), sh, {Outlined(RoundRectPath(3, 5, 18, 14, 4), 0x552D7FF0, kBlue, 2)});
  Add(Out, QStringLiteral("IMGEFFECTSHAPE_2"), sh, {Outlined(RoundRectPath(2, 6, 20, 12, 6), 0x552D7FF0, kBlue, 2)});
  Add(Out, QStringLiteral("IMGEFFECTSHAPE_3"), sh,
      {Outlined(QStringLiteral("M22,12 A10,7 0 1 0 2,12 A10,7 0 1 0 22,12 Z"), 0x552D7FF0, kBlue, 2)});
  Add(Out, QStringLiteral("IMGEFFECTSHAPE_4"), sh,
      Join(Landscape(3, 5, 18, 14), {Stroked(QStringLiteral("M2,8 L2,4 L6,4 M18,4 L22,4 L22,8 M22,16 L22,20 L18,20 M6,20 L2,20 L2,16"),
                                             kBlue, 2)}));
}

}  // namespace pictures
