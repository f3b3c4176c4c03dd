// The permanent crop of selected pictures: what the data becomes, how the regions follow, the undo step,
// and effects and skew applied once on the cropped data.
#include "editor/editing/selection.h"

#include "editing_test_support.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"
#include "support/pixel_probe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

using zbtest::StateOf;
using zbtest::TEditing;
using Kind = TVEKImageEffect::TEffectKind;

// Black on the left half, white on the right: a blur makes a ramp across the middle.
QImage Halves(int w, int h) {
  // The edge falls at column w / 2, which is 100 in the 200-wide picture used here. Both halves
  // are opaque, so an alpha below 255 after a crop can only come from the outline or the skew.
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? 0xFF000000 : 0xFFFFFFFF);
  return image;
}

// The picture is encoded to bytes and loaded through a stream under its file name, so the object
// starts with real file data for the crop to replace. Its bounds are as large as its pixels, 200
// by 100, which lets the tests read crop coordinates as pixels.
TVEKImage* Picture(TEditing& e, const QString& name, const QString& file, const char* format = "png") {
  QByteArray bytes;
  EXPECT_TRUE(TBitmapCodecManager::EncodeImage(Halves(200, 100), QLatin1String(format), bytes));
  auto* p = e.Make<TVEKImage>(name, nullptr, TRectF(0, 0, 200, 100));
  TMemoryStream s(bytes);
  p->LoadFromStream(s, file);
  return p;
}

TVEKImageEffect* Effect(Kind kind, const TRect& r, Integer v1 = 0) {
  auto* e = new TVEKImageEffect;
  e->EffectKind = kind;
  e->EffectBounds = r;
  e->Value1 = v1;
  return e;
}

// The first bytes of the encoded data show the real file format, whatever the image name claims.
QByteArray Head(const TVEKImage* p, int n) { return p->ImageData()->Bytes().left(n); }

TEST(CropPermanent, TheFileTypeFollowsTheClipOutline) {
  struct Case {
    const char* what;
    bool outline;
    const char* name;
    QByteArray magic;
  };
  // Both cases start from a JPEG, a format without alpha. A plain rectangle can stay one, while an
  // outline leaves transparent corners and so needs PNG data and a new extension. The magic
  // strings carry explicit lengths, which Head uses to cut the data.
  for (const Case& c : {Case{"rectangle", false, "photo.jpg", QByteArray("\xFF\xD8", 2)},
                        Case{"outline", true, "photo.png", QByteArray("\x89PNG", 4)}}) {
    SCOPED_TRACE(c.what);
    TEditing e;
    TVEKImage* p = Picture(e, "P", QStringLiteral("photo.jpg"), "jpg");
    p->SetImageCliprect(TRectF(40, 25, 160, 85));
    if (c.outline) {
      // The oval is only 10 by 10 while the crop is 120 by 60. It has to be stretched over the
      // crop for pixel (60, 30) to be opaque and pixel (1, 1) to be empty.
      TPathData oval;
      oval.AddEllipse(TRectF(0, 0, 10, 10));
      p->SetImageClipShape(&oval);
    }
    p->UpdateCliprect(true);
    e.Select({p});
    e.Selection->SelectionCropImagePermanent();
    EXPECT_EQ(p->ImageName(), QString::fromLatin1(c.name));
    EXPECT_EQ(Head(p, c.magic.size()), c.magic);
    EXPECT_TRUE(p->ImageCliprect().IsEmpty());
    EXPECT_TRUE(p->ImageClipShape().IsEmpty());
    EXPECT_EQ(p->OrgBitmapRect(), TRect(0, 0, 120, 60));
    EXPECT_EQ(p->Bitmap()->Width(), 120);
    EXPECT_EQ(p->Bitmap()->Height(), 60);
    // The outline's corners are cut away and stay so without any outline left.
    EXPECT_EQ(AlphaOf(p->Bitmap()->Pixel(1, 1)), c.outline ? 0 : 255);
    EXPECT_EQ(AlphaOf(p->Bitmap()->Pixel(60, 30)), 255);
  }
}

TEST(CropPermanent, RegionsMoveWithTheCropCorner) {
  struct Case {
    TRectF crop;
    TRect expected;
  };
  // A region loses the crop's top-left corner: 50 - 40 = 10 and 40 - 25 = 15 on one corner, 100 -
  // 40 = 60 and 70 - 25 = 45 on the other. A crop starting at the origin leaves it unchanged,
  // although the picture still gets smaller.
  for (const Case& c : {Case{TRectF(40, 25, 160, 85), TRect(10, 15, 60, 45)},
                        Case{TRectF(0, 0, 120, 60), TRect(50, 40, 100, 70)}}) {
    TEditing e;
    TVEKImage* p = Picture(e, "P", QStringLiteral("p.png"));
    p->AddImageEffect(Effect(Kind::Invert, TRect(50, 40, 100, 70)));
    p->SetImageCliprect(c.crop);
    p->UpdateCliprect(true);
    e.Select({p});
    e.Selection->SelectionCropImagePermanent();
    EXPECT_EQ(p->ImageEffects().first()->EffectBounds, c.expected);
  }
}

TEST(CropPermanent, OneStep_UndoAndRedoGiveTheExactRecords_AndUncroppedPicturesStayAsTheyAre) {
  TEditing e;
  TVEKImage* cropped = Picture(e, "Cropped", QStringLiteral("a.png"));
  TPathData oval;
  oval.AddEllipse(TRectF(0, 0, 10, 10));
  cropped->SetImageClipShape(&oval);
  cropped->SetImageCliprect(TRectF(40, 25, 160, 85));
  cropped->UpdateCliprect(true);
  TVEKImage* plain = Picture(e, "Plain", QStringLiteral("b.png"));
  plain->SetPosition(TPointF(300, 200));
  e.Select({cropped, plain});
  const QByteArray before = StateOf(cropped);
  const QByteArray plainBefore = StateOf(plain);
  // Nothing may be recorded before the crop, or the check for a single step after the undo would
  // count the setup too.
  ASSERT_FALSE(e.Stack().CanUndo());

  e.Selection->SelectionCropImagePermanent();
  const QByteArray after = StateOf(cropped);
  EXPECT_NE(after, before);
  EXPECT_EQ(StateOf(plain), plainBefore);

  // With the selection emptied first, the names found selected after the undo must come from the
  // step itself.
  e.Selection->ClearSelection(true);
  e.Stack().Undo();
  EXPECT_FALSE(e.Stack().CanUndo());  // one step
  EXPECT_EQ(e.SelectedNames(), (QStringList{"Cropped", "Plain"}));  // the step lists both
  // The picture is looked up by name again, so the test does not depend on the old pointer
  // surviving the undo.
  auto* back = dynamic_cast<TVEKImage*>(e.Find("Cropped"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(StateOf(back), before);
  EXPECT_EQ(back->ImageCliprect(), TRectF(40, 25, 160, 85));
  EXPECT_FALSE(back->ImageClipShape().IsEmpty());
  e.Stack().Redo();
  EXPECT_EQ(StateOf(e.Find("Cropped")), after);
}

TEST(CropPermanent, EffectsAndSkewAreAppliedOnce_OnTheCroppedData) {
  TEditing e;
  TVEKImage* p = Picture(e, "P", QStringLiteral("p.png"));
  // The region spans the black and white edge at column 100. After the crop it lies at 20 to 100
  // across, with the edge at column 60.
  p->AddImageEffect(Effect(Kind::Blur, TRect(60, 30, 140, 80), 30));
  p->SetImageCliprect(TRectF(40, 25, 160, 85));
  p->SetSkewPoint(0, TPointF(20, 0));  // the top-left corner moves a fifth of the width in
  p->RebuildBitmap();
  TBitmap shown;
  shown.Assign(*p->Bitmap());
  e.Select({p});

  e.Selection->SelectionCropImagePermanent();

  const TBitmap& b = *p->Bitmap();
  ASSERT_EQ(b.Width(), shown.Width());
  ASSERT_EQ(b.Height(), shown.Height());
  // The skew left the top-left corner empty; the ramp of one blur crosses the middle.
  EXPECT_EQ(AlphaOf(b.Pixel(2, 2)), 0);
  EXPECT_EQ(AlphaOf(b.Pixel(b.Width() - 3, 2)), 255);
  // A margin of 8 pixels is left out, since resampling may change the borders. Inside it, a pixel
  // counts when red or alpha is off by more than 24; a 120 by 60 bitmap may have fewer than 144 of
  // those.
  int differing = 0;
  for (int y = 8; y < b.Height() - 8; ++y)
    for (int x = 8; x < b.Width() - 8; ++x) {
      const TAlphaColor u = shown.Pixel(x, y), v = b.Pixel(x, y);
      if (std::abs(RedOf(u) - RedOf(v)) > 24 || std::abs(AlphaOf(u) - AlphaOf(v)) > 24) ++differing;
    }
  EXPECT_LT(differing, b.Width() * b.Height() / 50) << "the picture changed beyond its edges";
  const int middle = b.Height() / 2;
  // Column 60 is the old edge and must be a middle grey, which proves that the blur is still
  // there. A second blur would leave that grey much the same but widen the ramp, so column 52,
  // beside the edge, is compared with the picture shown before.
  const int ramp = RedOf(b.Pixel(60, middle));
  EXPECT_GT(ramp, 40);
  EXPECT_LT(ramp, 215);
  EXPECT_NEAR(RedOf(b.Pixel(52, middle)), RedOf(shown.Pixel(52, middle)), 24);  // not blurred twice
}

}  // namespace
