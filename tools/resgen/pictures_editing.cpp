// The colour picker's eyedropper, the editing layer's cursors and command buttons, the picture
// placeholder and the hidden-object mark.

#include "platform/path_data.h"
#include "tools/resgen/gallery_builder.h"
#include "tools/resgen/pictures.h"

#include <cmath>

namespace pictures {
namespace {

using gallery::Polygon;

QString Rotated(const QString& Path, double Degrees, Single Cx, Single Cy) {
  TPathData d;
  d.SetData(Path);
  d.ApplyMatrix(TMatrix::CreateTranslation(-Cx, -Cy) * TMatrix::CreateRotation(Single(Degrees * M_PI / 180)) *
                TMatrix::CreateTranslation(Cx, Cy));
  return d.Data().trimmed();
}

// The eye of the hidden-object mark, in a box of 64.
std::vector<TLayer> Eye(TAlphaColor Ink) {
  const QString lid = QStringLiteral("M4,32 C14,16 24,12 32,12 C40,12 50,16 60,32 C50,48 40,52 32,52 C24,52 14,48 4,32 Z");
  return {Outlined(lid, kWhite, Ink, 4), Filled(CirclePath(32, 32, 11), Ink), Filled(CirclePath(28, 28, 3.5f), kWhite)};
}

// A mouse pointer with its tip at (X, Y), Scale units high per 24.
QString Pointer(Single X, Single Y, Single S) {
  const auto p = [&](Single x, Single y) { return TPointF(X + x * S / 24, Y + y * S / 24); };
  return Polygon({p(0, 0), p(0, 17), p(4.2f, 13), p(7.2f, 20), p(10.2f, 18.6f), p(7.2f, 12), p(12.5f, 12)});
}

}  // namespace

void AddEditingPictures(std::vector<TPicture>& Out) {
  // The eyedropper: a pipette laid from the lower left up to its bulb at the upper right.
  {
    const QString tube = Polygon({{4, 32}, {11, 28.5f}, {40, 28.5f}, {40, 35.5f}, {11, 35.5f}});
    const QString liquid = Polygon({{6.5f, 32}, {12, 30.5f}, {26, 30.5f}, {26, 33.5f}, {12, 33.5f}});
    const QString collar = RectPath(39, 25, 8, 14);
    const QString bulb = RoundRectPath(46, 23, 16, 18, 7);
    const double turn = -45;
    Out.push_back({QStringLiteral("FMX_COLORSELECTOR_COLORPICKER"), QStringLiteral("eyedropper"), 64,
                   {Outlined(Rotated(tube, turn, 32, 32), kWhite, kInk, 3),
                    Filled(Rotated(liquid, turn, 32, 32), kBlue),
                    Outlined(Rotated(collar, turn, 32, 32), kGrey, kInk, 3),
                    Outlined(Rotated(bulb, turn, 32, 32), kBlue, kInk, 3)}});
  }

  // The editing layer's cursors, 32 pixels, black with a white edge.
  const auto cursor = [&](const char* name, std::vector<TLayer> layers, TPointF hot) {
    Out.push_back({QString::fromLatin1(name), QStringLiteral("cursors"), 32, std::move(layers), hot});
  };
  const auto edged = [](const QString& path) {
    return std::vector<TLayer>{Stroked(path, kWhite, 3.5f), Filled(path, 0xFF000000)};
  };
  {
    // Rotate: three quarters of a ring ending in an arrowhead.
    const QString ring = QStringLiteral("M16,5 A11,11 0 1 1 5,16 L9,16 A7,7 0 1 0 16,9 Z");
    std::vector<TLayer> l = edged(ring);
    for (const TLayer& h : edged(Polygon({{16, 1}, {23, 7}, {16, 13}}))) l.push_back(h);
    // The centre it turns about, which is the hot spot.
    for (const TLayer& c : edged(CirclePath(16, 16, 2))) l.push_back(c);
    cursor("VEKCURROTATE", l, TPointF(16, 16));
  }
  {
    // A closed hand for panning: a palm with four knuckles and a thumb.
    const QString hand = QStringLiteral(
        "M8,14 C8,11 12,11 12,14 L12,11 C12,8 16,8 16,11 L16,10 C16,7 20,7 20,10 L20,11 C20,8 24,8 24,11 L24,20 "
        "C24,25 21,29 16,29 L14,29 C10,29 8,26 7,23 L5,18 C4,15 7,14 8,16 Z");
    cursor("VEKCURHANDPAN", edged(hand), TPointF(16, 16));
  }
  {
    // Insert by drawing a rectangle: a cross at the hot spot and the corner of the rectangle to come.
    const QString cross = QStringLiteral("M9,2 L11,2 L11,9 L18,9 L18,11 L11,11 L11,18 L9,18 L9,11 L2,11 L2,9 L9,9 Z");
    std::vector<TLayer> l = edged(cross);
    l.push_back(Stroked(RectPath(14, 14, 15, 12), kWhite, 3.5f));
    l.push_back(Stroked(RectPath(14, 14, 15, 12), 0xFF000000, 1.5f));
    cursor("VEKCURINSERTRECT", l, TPointF(10, 10));
  }
  cursor("VEKCURSELECT", edged(Pointer(3, 2, 28)), TPointF(3, 2));
  {
    // The format painter: a pointer and a brush.
    std::vector<TLayer> l = edged(Pointer(2, 2, 20));
    const QString brush = QStringLiteral("M18,14 L29,14 L29,20 L18,20 Z M22,20 L25,20 L25,24 L26,30 L21,30 L22,24 Z");
    l.push_back(Stroked(brush, kWhite, 3));
    l.push_back(Filled(QStringLiteral("M18,14 L29,14 L29,20 L18,20 Z"), kAmber));
    l.push_back(Filled(QStringLiteral("M22,20 L25,20 L25,24 L26,30 L21,30 L22,24 Z"), 0xFF000000));
    cursor("VEKCURFORMAT", l, TPointF(2, 2));
  }

  // Command buttons of the selection frame: white marks with a dark edge, drawn on the frame's dark square.
  const auto button = [&](const char* name, std::vector<TLayer> marks) {
    std::vector<TLayer> l;
    for (const TLayer& m : marks) {
      TLayer edge = m;
      edge.Fill = 0;
      edge.Stroke = kInk;
      edge.Width = m.Width + 2;
      l.push_back(edge);
    }
    l.insert(l.end(), marks.begin(), marks.end());
    Out.push_back({QString::fromLatin1(name), QStringLiteral("buttons"), 24, std::move(l)});
  };
  button("VEKBTNEDITLOCKED", {Stroked(QStringLiteral("M8,11 L8,8 A4,4 0 0 1 16,8 L16,11"), kWhite, 2.2f),
                              Filled(RoundRectPath(5.5f, 11, 13, 9, 1.5f), kWhite)});
  button("VEKBTNEDIT", {Filled(Polygon({{5, 19}, {6, 15}, {15.5f, 5.5f}, {18.5f, 8.5f}, {9, 18}}), kWhite),
                        Filled(Polygon({{16.5f, 4.5f}, {18, 3}, {21, 6}, {19.5f, 7.5f}}), kWhite)});
  button("VEKBTNEDITOK", {Stroked(QStringLiteral("M5,12.5 L10,17.5 L19,6.5"), kWhite, 3)});
  button("VEKBTNEDITCANCEL", {Stroked(QStringLiteral("M6,6 L18,18 M18,6 L6,18"), kWhite, 3)});

  // The picture placeholder, shown where a picture has no pixels.
  {
    const QString hills =
        Polygon({{34, 196}, {96, 118}, {134, 164}, {160, 140}, {222, 196}});
    Out.push_back({QStringLiteral("VEKIMAGE_PLACEHOLDER"), QStringLiteral("placeholder"), 256,
                   {Outlined(RoundRectPath(20, 40, 216, 176, 16), 0xFFDCE2EA, 0xFF7C8591, 10),
                    Filled(CirclePath(172, 92, 17), 0xFF9AA3AE), Filled(hills, 0xFF7C8591)}});
  }
  // The mark on hidden objects: an eye struck through.
  {
    std::vector<TLayer> l = Eye(0xFF303840);
    l.push_back(Stroked(QStringLiteral("M10,56 L54,8"), kWhite, 9));
    l.push_back(Stroked(QStringLiteral("M10,56 L54,8"), kRed, 5));
    Out.push_back({QStringLiteral("VEKDISPLAY_NONE"), QStringLiteral("hidden"), 64, l});
  }
}

}  // namespace pictures
