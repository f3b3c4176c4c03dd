// The built-in pictures as the programs load them by name: every list in full at its size and at twice
// it, legible on the light and the dark palette, cursors with their hot spots, skew presets that show
// their skew.

#include "engine/model/bitmap_routines.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "tools/resgen/pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

QImage Resource(const QString& Name) {
  std::unique_ptr<TStream> s = CreateResourceStream(Name);
  QImage image;
  image.loadFromData(s->ReadRemaining(), "PNG");
  return image.convertToFormat(QImage::Format_ARGB32);
}

struct TList {
  const char* Name;  // with %1 for the index, or one name
  int Count;
  int Size;
};

// The picture lists the panels, dialogs and the editing layer index, with their sizes.
const TList kLists[] = {
    {"FMX_COLORSELECTOR_COLORPICKER", 1, 64},
    {"IMGDIRECTION_%1", 9, 24},
    {"IMGCAP_%1", 10, 24},
    {"IMGLINETYPE_%1", 6, 24},
    {"IMGVALIGN_%1", 3, 16},
    {"IMGTEXT_ALIGNLEFT", 1, 16},
    {"IMGTEXT_ALIGNCENTER", 1, 16},
    {"IMGTEXT_ALIGNRIGHT", 1, 16},
    {"IMGTEXT_BULLETS", 1, 16},
    {"IMGTEXT_NUMBERS", 1, 16},
    {"IMGGEAR", 1, 16},
    {"IMGCROPSHAPE_REMOVE", 1, 32},
    {"IMGSKEW_%1", 15, 64},
    {"IMGANIMATION_%1", 16, 24},
    {"IMGEFFECT_%1", 13, 24},
    {"IMGEFFECTSHAPE_%1", 5, 24},
    {"IMGELEMENT_%1", 7, 16},
    {"IMGSHARE_%1", 7, 64},
    {"IMGCONTENTLOGO_%1", 4, 128},
    {"IMGCOMMONSIZE_%1", 6, 16},
    {"IMGABOUT_LOGO", 1, 64},
    {"APPICON", 1, 32},
    {"IMGABOUT_SITE_%1", 2, 24},
    {"VEKCURROTATE", 1, 32},
    {"VEKCURHANDPAN", 1, 32},
    {"VEKCURINSERTRECT", 1, 32},
    {"VEKCURSELECT", 1, 32},
    {"VEKCURFORMAT", 1, 32},
    {"VEKBTNEDITLOCKED", 1, 24},
    {"VEKBTNEDIT", 1, 24},
    {"VEKBTNEDITOK", 1, 24},
    {"VEKBTNEDITCANCEL", 1, 24},
    {"VEKIMAGE_PLACEHOLDER", 1, 256},
    {"VEKDISPLAY_NONE", 1, 64},
};

QString NameOf(const TList& L, int I) {
  const QString n = QString::fromLatin1(L.Name);
  return n.contains(QLatin1String("%1")) ? n.arg(I) : n;
}

TEST(Pictures, EveryListExistsInFullAtBothSizes) {
  int listed = 0;
  for (const TList& list : kLists)
    for (int i = 0; i < list.Count; ++i, ++listed)
      for (int scale : {1, 2}) {
        const QString name = NameOf(list, i) + (scale == 2 ? QStringLiteral("@2X") : QString());
        SCOPED_TRACE(name.toStdString());
        const QImage image = Resource(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), list.Size * scale);
        EXPECT_EQ(image.height(), list.Size * scale);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
          for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(drawn, image.width() * image.height() / 40) << "something is drawn";
      }
  // Nothing drawn that no list names.
  EXPECT_EQ(int(Pictures().size()), listed);
}

double Luminance(QRgb c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double x = Luminance(a) + 0.05, y = Luminance(b) + 0.05;
  return std::max(x, y) / std::min(x, y);
}

// Of the picture laid over the background, the share of its drawn pixels that stand out from it clearly.
double LegibleShare(const QImage& Image, QRgb Background) {
  QImage over(Image.size(), QImage::Format_ARGB32);
  over.fill(Background);
  QPainter(&over).drawImage(0, 0, Image);
  int drawn = 0, clear = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qAlpha(Image.pixel(x, y)) > 128) {
        ++drawn;
        clear += Contrast(over.pixel(x, y), Background) >= 3;
      }
  return drawn ? double(clear) / drawn : 0;
}

TEST(Pictures, EachReadsOnTheLightAndTheDarkPalette) {
  for (const TPicture& p : Pictures()) {
    SCOPED_TRACE(p.Name.toStdString());
    // The selection's buttons are drawn on their own square: black, or blue while hovered.
    const bool button = p.Name.startsWith(QLatin1String("VEKBTN"));
    const QRgb backgrounds[2] = {button ? 0xFF000000 : 0xFFF3F3F3, button ? 0xFF36669F : 0xFF2B2A29};
    const QImage image = Resource(p.Name + QStringLiteral("@2X"));
    for (QRgb bg : backgrounds) EXPECT_GT(LegibleShare(image, bg), 0.2) << std::hex << bg;
  }
}

TEST(Pictures, CursorsKeepTheirHotSpotOnThePointer) {
  for (const char* name : {"VEKCURROTATE", "VEKCURHANDPAN", "VEKCURINSERTRECT", "VEKCURSELECT", "VEKCURFORMAT"})
    for (const QString& suffix : {QString(), QStringLiteral("@2X")}) {
      SCOPED_TRACE(name + suffix.toStdString());
      std::unique_ptr<TStream> s = CreateResourceStream(QString::fromLatin1(name) + suffix);
      QImage image;
      ASSERT_TRUE(image.loadFromData(s->ReadRemaining(), "PNG"));
      const QStringList hot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
      ASSERT_EQ(hot.size(), 2);
      const QPoint p(hot[0].toInt(), hot[1].toInt());
      ASSERT_TRUE(image.rect().contains(p));
      // On the pointer or right beside it (a tip is a corner: its pixel may be half covered).
      int near = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (image.rect().contains(p + QPoint(dx, dy))) near += qAlpha(image.pixel(p + QPoint(dx, dy))) > 64;
      EXPECT_GT(near, 0);
    }
}

// The presets move corners inwards by per cent of the width and height (top-left, top-right,
// bottom-right, bottom-left); a picture shows its preset when exactly the corners that move leave their
// place empty. The pictures draw the skewed picture into the frame (6, 10)-(58, 54) of their 64 units.
TEST(Pictures, SkewPresetsShowTheirSkew) {
  const int presets[15][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 10, 0, 20, 0, 0}, {0, 0, 0, 0, 0, 20, 0, 0},  {0, 10, 0, 0, 0, 20, 0, 0},
      {0, 20, 0, 0, 0, 20, 0, 0}, {0, 10, 0, 0, 0, 0, 0, 20}, {0, 0, 0, 0, 0, 0, 0, 20},  {0, 0, 0, 10, 0, 0, 0, 20},
      {0, 0, 0, 20, 0, 0, 0, 20}, {20, 0, 20, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 20, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 20, 0, 20, 0}, {0, 0, 0, 0, 20, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 20, 0},
  };
  const QPoint corners[4] = {QPoint(6 + 2, 10 + 2), QPoint(58 - 2, 10 + 2), QPoint(58 - 2, 54 - 2), QPoint(6 + 2, 54 - 2)};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    const QImage image = Resource(QStringLiteral("IMGSKEW_%1@2X").arg(i));
    for (int c = 0; c < 4; ++c) {
      const bool moves = presets[i][2 * c] != 0 || presets[i][2 * c + 1] != 0;
      const QPoint at = corners[c] * 2;
      EXPECT_EQ(qAlpha(image.pixel(at)) < 64, moves) << "corner " << c;
    }
  }
}

}  // namespace
