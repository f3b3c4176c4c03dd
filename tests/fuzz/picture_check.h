#pragma once

// A picture object built from any bytes, as a stored document can describe one: the picture's bytes
// together with a crop, skew offsets, effect regions and a clip outline that may all be out of range.
// The pipeline, a flip, a reduction and a paint must never crash, and the working bitmap never grows
// beyond what the crop limit allows. Shared by the fuzz target and the test that replays its seeds.
//
// Layout (little-endian; what is missing reads as 0): the crop as four floats; the four skew offsets as
// eight floats; a byte of flags (1 flip horizontally, 2 flip vertically, 4 reduce, 8 fit to a frame); a
// byte with the number of effects (at most 8), each a kind byte, a shape byte and seven 32-bit integers
// (left, top, right, bottom, three values); a 16-bit length and that many bytes of clip outline text;
// the rest is the picture file.

#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/stream.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

namespace picture_check {

class TReader {
 public:
  explicit TReader(const QByteArray& bytes) : FBytes(bytes) {}
  template <typename T>
  T Next() {
    T v{};
    const qsizetype n = std::min<qsizetype>(qsizetype(sizeof(T)), std::max<qsizetype>(0, FBytes.size() - FPos));
    if (n > 0) std::memcpy(&v, FBytes.constData() + FPos, size_t(n));
    FPos += qsizetype(sizeof(T));
    return v;
  }
  QByteArray Take(qsizetype n) {
    const QByteArray part = FBytes.mid(std::min(FPos, FBytes.size()), n);
    FPos += n;
    return part;
  }
  QByteArray Rest() const { return FPos < FBytes.size() ? FBytes.mid(FPos) : QByteArray(); }

 private:
  const QByteArray& FBytes;
  qsizetype FPos = 0;
};

}  // namespace picture_check

// Empty when the bytes pass, else what went wrong.
inline const char* CheckPicture(const QByteArray& bytes) {
  using namespace picture_check;
  TReader in(bytes);
  TRectF crop;
  crop.Left = in.Next<float>();
  crop.Top = in.Next<float>();
  crop.Right = in.Next<float>();
  crop.Bottom = in.Next<float>();
  TPointF skew[4];
  for (TPointF& p : skew) {
    p.X = in.Next<float>();
    p.Y = in.Next<float>();
  }
  const uint8_t flags = in.Next<uint8_t>();
  const int effects = in.Next<uint8_t>() % 9;

  auto canvas = std::make_unique<TVEKCanvas>(nullptr);
  canvas->SetSize(64, 64);
  auto* frame = new TVEKFrame(canvas.get());
  frame->SetBounds(0, 0, 64, 48);
  frame->SetIsFrame(true);
  auto* image = new TVEKImage(canvas.get());
  image->SetParent(frame);
  for (int i = 0; i < effects; ++i) {
    auto* e = new TVEKImageEffect;
    e->EffectKind = TVEKImageEffect::TEffectKind(in.Next<uint8_t>() % 13);
    e->ShapeType = TVEKImageEffect::TShapeType(in.Next<uint8_t>() % 4);
    e->EffectBounds.Left = in.Next<int32_t>();
    e->EffectBounds.Top = in.Next<int32_t>();
    e->EffectBounds.Right = in.Next<int32_t>();
    e->EffectBounds.Bottom = in.Next<int32_t>();
    e->Value1 = in.Next<int32_t>();
    e->Value2 = in.Next<int32_t>();
    e->Value3 = in.Next<int32_t>();
    // The filters' own cost grows with their strength; a test run keeps them moderate.
    if (e->EffectKind == TVEKImageEffect::TEffectKind::Blur) e->Value1 = std::clamp(e->Value1, -1000, 1000);
    image->AddImageEffect(e);
  }
  const QByteArray clipText = in.Take(in.Next<uint16_t>());

  TMemoryStream picture(in.Rest());
  image->LoadFromStream(picture, QStringLiteral("fuzz.png"));
  image->SetBounds(4, 4, 40, 30);
  image->SetImageCliprect(crop);
  for (int i = 0; i < 4; ++i) image->SetSkewPoint(i, skew[i]);
  TPathData clip;
  try {
    clip.SetData(QString::fromUtf8(clipText));
  } catch (const EConvertError&) {
    clip.Clear();
  }
  image->SetImageClipShape(&clip);
  image->RebuildBitmap();

  const TBitmap& b = *image->Bitmap();
  const TRect& org = image->OrgBitmapRect();
  const Int64 limit = std::max(TVEKCustomImage::kMaxCropPixels, 4 * Int64(org.Width()) * org.Height());
  if (Int64(b.Width()) * b.Height() > limit)
    return "the working bitmap outgrew the crop limit";

  try {
    if (flags & 1) image->Flip(true, false, false);
    if (flags & 2) image->Flip(false, true, false);
  } catch (const Exception&) {
    // A picture whose bytes cannot be encoded again is not flipped.
  }
  if (flags & 4) {
    try {
      image->ReduceBitmap();
    } catch (const Exception&) {
    }
  }
  if (flags & 8) image->FitObjectToFrame(TAlignLayout::Client);
  (void)image->GetImagePath();

  TBitmap shot(64, 64);
  canvas->SetTempCanvas(&shot.Canvas());
  if (shot.Canvas().BeginScene()) {
    canvas->PaintInternal();
    shot.Canvas().EndScene();
  }
  canvas->SetTempCanvas(nullptr);
  return "";
}
