/*
 * Gathers the built-in pictures into one vector, each group appending its own in turn, and builds
 * the arrow and landscape layers that the groups share.
 */
#include "tools/resgen/pictures.h"

#include "tools/resgen/gallery_builder.h"

#include <cmath>

std::vector<TPicture> Pictures() {
  std::vector<TPicture> out;
  pictures::AddEditingPictures(out);
  pictures::AddFormatPictures(out);
  pictures::AddEffectPictures(out);
  pictures::AddDialogPictures(out);
  return out;
}

namespace pictures {

std::vector<TLayer> Arrow(Single X1, Single Y1, Single X2, Single Y2, Single Head, TAlphaColor Color, Single Width) {
  const double a = std::atan2(Y2 - Y1, X2 - X1);
  // The shaft ends at the middle of the head's base, so its stroke can't blunt the tip: from
  // (2,14) to (14,2) with Head 5 that is about (10.46,5.54).
  const double bx = X2 - Head * std::cos(a), by = Y2 - Head * std::sin(a);
  // Half the base, laid off square to the shaft on each side.
  const double w = Head * 0.6;
  const QString shaft = QStringLiteral("M%1,%2 L%3,%4").arg(gallery::Num(X1), gallery::Num(Y1), gallery::Num(bx),
                                                              gallery::Num(by));
  const QString head = gallery::Polygon({TPointF(X2, Y2), TPointF(Single(bx - w * std::sin(a)), Single(by + w * std::cos(a))),
                                         TPointF(Single(bx + w * std::sin(a)), Single(by - w * std::cos(a)))});
  return {Stroked(shaft, Color, Width), Outlined(head, Color, Color, Width / 2)};
}

std::vector<TLayer> Landscape(Single X, Single Y, Single W, Single H) {
  using gallery::Polygon;
  // Hills and sun are placed by fractions of the box; the sun's radius follows the shorter side,
  // 2.4 in a 24 by 20 box.
  return {
      Filled(RectPath(X, Y, W, H), 0xFF8EC5F5),
      Filled(CirclePath(X + W * 0.72f, Y + H * 0.3f, std::min(W, H) * 0.12f), 0xFFFFD23F),
      Filled(Polygon({{X, Y + H}, {X, Y + H * 0.7f}, {X + W * 0.35f, Y + H * 0.42f}, {X + W * 0.62f, Y + H * 0.72f},
                      {X + W * 0.78f, Y + H * 0.58f}, {X + W, Y + H * 0.78f}, {X + W, Y + H}}),
             kGreen),
  };
}

}  // namespace pictures
