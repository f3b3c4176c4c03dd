#pragma once

// The built-in pictures other than the gallery: icons of the panels and dialogs, the editing layer's
// cursors and buttons, drawn from the tables in the pictures_*.cpp files. Each is written at its size and
// at twice it ("<NAME>@2X"); cursors keep their hot spot in the PNG text "HotSpot" ("x,y" pixels).

#include "tools/resgen/drawing.h"

#include <QString>

#include <vector>

struct TPicture {
  TPicture(const QString& AName, const QString& AList, Single ASize, std::vector<TLayer> ALayers,
           TPointF AHotspot = TPointF(-1, -1))
      : Name(AName), List(AList), Size(ASize), Layers(std::move(ALayers)), Hotspot(AHotspot) {}

  QString Name;    // resource name, upper case
  QString List;    // the picture list it belongs to (contact sheets, tests)
  Single Size;     // pixels at its own size, and the units of its layers' box
  std::vector<TLayer> Layers;
  TPointF Hotspot;  // cursors only; (-1, -1) for the others
};

// Every picture, list by list, each list in index order.
std::vector<TPicture> Pictures();

namespace pictures {

// Colours that read on the light and on the dark palette: mid tones, or a light fill inside a dark edge.
constexpr TAlphaColor kBlue = 0xFF2D7FF0;
constexpr TAlphaColor kBlueDark = 0xFF1B56B0;
constexpr TAlphaColor kRed = 0xFFE5484D;
constexpr TAlphaColor kGreen = 0xFF2E9E44;
constexpr TAlphaColor kAmber = 0xFFF2A516;
constexpr TAlphaColor kPurple = 0xFF8E5BD8;
constexpr TAlphaColor kTeal = 0xFF1A9C9C;
constexpr TAlphaColor kInk = 0xFF26313D;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;
constexpr TAlphaColor kGrey = 0xFF7D8591;

// The lists, each in pictures_*.cpp.
void AddFormatPictures(std::vector<TPicture>& Out);     // directions, caps, line types, text, gear, crop, skew
void AddEffectPictures(std::vector<TPicture>& Out);     // animations, image effects, effect shapes
void AddDialogPictures(std::vector<TPicture>& Out);     // find, share, content logos, common sizes, about
void AddEditingPictures(std::vector<TPicture>& Out);    // eyedropper, cursors, buttons, placeholder, hidden

// An arrow from (X1, Y1) to (X2, Y2): a stroked shaft and a filled head of length Head.
std::vector<TLayer> Arrow(Single X1, Single Y1, Single X2, Single Y2, Single Head, TAlphaColor Color, Single Width);
// A small landscape picture (sky, hills, sun) in the rectangle.
std::vector<TLayer> Landscape(Single X, Single Y, Single W, Single H);

}  // namespace pictures
