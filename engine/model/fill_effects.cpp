// Picture fills (loading, cropping, putting back a saved brush) and effect fills (capturing what is painted
// beneath a shape and filtering it).

#include "engine/model/custom_shape.h"

#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fill pictures larger than this on a side are not made: a damaged size must not allocate gigabytes.
constexpr int kMaxFillSide = 16384;

// A bitmap side from a size in units: rounded and kept within [low, kMaxFillSide].
int FillSide(double units, int low) {
  return int(std::clamp<Int64>(Round(units), low, kMaxFillSide));
}

bool SameRatio(double a, double b) {
  const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
  return std::fabs(a - b) <= tolerance;
}

bool IsWhole(float v) { return v == std::floor(v); }

bool HasTransparency(const TBitmap& bitmap) {
  const QImage& image = bitmap.Image();
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 255) return true;
  }
  return false;
}

// The part src of the picture drawn fully opaque into dst of a fresh transparent target.
void DrawPart(const TBitmap& picture, const TRectF& src, TBitmap& target, const TRectF& dst) {
  const bool exact = IsWhole(src.Left) && IsWhole(src.Top) && IsWhole(src.Right) && IsWhole(src.Bottom) &&
                     IsWhole(dst.Left) && IsWhole(dst.Top) && src.Width() == dst.Width() &&
                     src.Height() == dst.Height();
  if (exact) {
    target.CopyFromBitmap(picture, TRect(int(src.Left), int(src.Top), int(src.Right), int(src.Bottom)), int(dst.Left),
                          int(dst.Top));
    return;
  }
  TCanvas& c = target.Canvas();
  TSceneScope scene(c);
  if (scene) c.DrawBitmap(picture, src, dst, 1.0f);
}

uint64_t gFillCrops = 0;

// The last crops made, by the picture they were cut from and how: shapes that fill with one decoded
// picture (a load decodes each once) at one proportion share one cropped copy instead of each making its
// own. A picture's key is never given to another, so an entry can only serve its own picture.
struct TCropMemo {
  qint64 Source = 0;
  TRectF Part;
  int W = 0, H = 0;
  QImage Result;
};

std::vector<TCropMemo>& CropMemos() {
  static std::vector<TCropMemo> memos;
  return memos;
}

QImage Cropped(const TBitmap& picture, const TRectF& part, int w, int h) {
  const qint64 source = picture.Image().cacheKey();
  std::vector<TCropMemo>& memos = CropMemos();
  for (const TCropMemo& m : memos)
    if (m.Source == source && m.Part == part && m.W == w && m.H == h) return m.Result;
  ++gFillCrops;
  TBitmap cropped(w, h);
  cropped.Clear(0x00000000);
  DrawPart(picture, part, cropped, TRectF(0, 0, float(w), float(h)));
  constexpr size_t kKept = 4;
  if (memos.size() >= kKept) memos.erase(memos.begin());
  memos.push_back(TCropMemo{source, part, w, h, cropped.Image()});
  return cropped.Image();
}

}  // namespace

uint64_t TVEKCustomShape::FillCropCount() { return gFillCrops; }

void TVEKCustomShape::LoadFillBitmapFromStream(TStream& AStream, const QString& AFileName) {
  // Everything is decoded into temporaries first, so that a picture that does not decode leaves the
  // old fill, its bytes and its registration as they were.
  auto data = std::make_unique<TMemoryStream>();
  data->CopyFrom(AStream, 0);
  data->SetPosition(0);
  TBitmap picture;
  picture.LoadFromStream(*data);
  data->SetPosition(0);
  TakeFillPicture(std::move(data), picture, AFileName);
}

void TVEKCustomShape::LoadFillBitmapDecoded(const QByteArray& ABytes, const QString& AFileName, const QImage& ADecoded) {
  TakeFillPicture(std::make_unique<TMemoryStream>(ABytes), TBitmap(ADecoded), AFileName);
}

void TVEKCustomShape::TakeFillPicture(std::unique_ptr<TMemoryStream> data, const TBitmap& picture, const QString& AFileName) {
  TRectF r(0, 0, Width(), Height());
  if (std::unique_ptr<TPathData> p = PathDataCombined()) {
    const TRectF b = p->GetBounds();
    if (b.Width() > 0 && b.Height() > 0) r = b;
  }
  std::unique_ptr<TBitmap> cropped;
  if (r.Width() > 0 && r.Height() > 0 && !picture.IsEmpty()) {
    const double pictureRatio = double(picture.Width()) / picture.Height();
    const double targetRatio = double(r.Width()) / r.Height();
    if (!SameRatio(pictureRatio, targetRatio)) {
      const TRectF s = TRectF(0, 0, r.Width(), r.Height()).FitInto(picture.BoundsF());
      cropped = std::make_unique<TBitmap>(Cropped(picture, s, FillSide(s.Width(), 1), FillSide(s.Height(), 1)));
    }
  }

  UnregisterFillData();
  FillPicture().Data = std::move(data);
  FFill.Bitmap().SetBitmap(cropped ? *cropped : picture);
  FFillPicture->Name = AFileName;
  if (TVEKCanvas* canvas = GetBase()) canvas->RegisterImage(FillImageData(), FillImageName());
}

TRectF TVEKCustomShape::FillPictureSourceRect(const TPointF& APictureSize) const {
  const TRectF whole(0, 0, APictureSize.X, APictureSize.Y);
  const TBitmap& shown = FFill.Bitmap().Bitmap();
  if (shown.IsEmpty() || whole.Width() <= 0 || whole.Height() <= 0) return whole;
  if (SameRatio(double(shown.Width()) / shown.Height(), double(whole.Width()) / whole.Height())) return whole;
  return TRectF(0, 0, float(shown.Width()), float(shown.Height())).FitInto(whole);
}

void TVEKCustomShape::ApplyFillFromBrush(TVEKFillBrush* tmpBrush) {
  if (!tmpBrush) return;
  switch (tmpBrush->Kind()) {
    case TBrushKind::None:
      SetFillType(TFillType::None);
      FFill.Assign(*tmpBrush);
      break;
    case TBrushKind::Solid:
      SetFillType(TFillType::Color);
      SetFillColor(tmpBrush->Color());
      FFill.Assign(*tmpBrush);
      break;
    case TBrushKind::Gradient: {
      const TGradient& g = tmpBrush->Gradient();
      SetFillType(g.Style() == TGradientStyle::Linear ? TFillType::GradientLinear : TFillType::GradientRadial);
      if (g.Points().size() > 1) {
        SetFillColor(g.Points().front().Color);
        SetFillColor2(g.Points().back().Color);
        const TPointF d = g.StopPosition() - g.StartPosition();
        SetFillGradientDirection(Integer(Round(std::atan2(double(d.Y), double(d.X)) * kRadToDeg)));
      }
      FFill.Assign(*tmpBrush);
      break;
    }
    case TBrushKind::Bitmap: {
      SetFillType(TFillType::Bitmap);
      const TBitmap& source = tmpBrush->Bitmap().Bitmap();
      const TRectF zero(0, 0, 0, 0);
      if (tmpBrush->FillRect() == zero && tmpBrush->SourceRect() == zero) {
        FFill.Bitmap().SetBitmap(source);
      } else {
        const int w = FillSide(Width(), 1);
        const int h = FillSide(Height(), 1);
        TBitmap composed(w, h);
        composed.Clear(0x00000000);
        const float pw = float(source.Width()), ph = float(source.Height());
        const TRectF& sr = tmpBrush->SourceRect();
        const TRectF& fr = tmpBrush->FillRect();
        const TRectF src(pw * sr.Left / 100, ph * sr.Top / 100, pw - pw * sr.Right / 100, ph - ph * sr.Bottom / 100);
        const TRectF dst(Width() * fr.Left / 100, Height() * fr.Top / 100, Width() - Width() * fr.Right / 100,
                         Height() - Height() * fr.Bottom / 100);
        if (!source.IsEmpty() && src.Width() > 0 && src.Height() > 0 && dst.Width() > 0 && dst.Height() > 0) {
          TCanvas& c = composed.Canvas();
          TSceneScope scene(c);
          if (scene) c.DrawBitmap(source, src, dst, 1.0f);
        }
        FFill.Bitmap().SetBitmap(composed);
      }
      const TBitmap& fill = FFill.Bitmap().Bitmap();
      QString name = tmpBrush->Imagename();
      // JPEG would turn transparent parts black or white: a picture with transparency is kept as PNG.
      if (name.isEmpty()) name = HasTransparency(fill) ? QStringLiteral("background.png") : QStringLiteral("background.jpg");
      UnregisterFillData();
      FillPicture().Name = name;
      try {
        auto data = std::make_unique<TMemoryStream>();
        if (!fill.IsEmpty()) SaveBitmapToStream(fill, *data, name, nullptr);
        data->SetPosition(0);
        FFillPicture->Data = std::move(data);
        if (!fill.IsEmpty())
          if (TVEKCanvas* canvas = GetBase()) canvas->RegisterImage(FillImageData(), FillImageName());
      } catch (const Exception&) {
        // No bytes rather than the previous picture's bytes under the new picture.
        FFillPicture->Data.reset();
      }
      break;
    }
    default: break;
  }
  FFillDefault = false;
}

void TVEKCustomShape::CaptureBeneath(TBitmap& target, const TRectF& area, const TPaintContext& flags) {
  TVEKCanvas* canvas = GetBase();
  TCanvas& c = target.Canvas();
  TSceneScope scene(c);
  if (!scene) return;
  // What is painted from the shape on stays out. The clip to the target lets the paint skip, by their
  // kept boxes, the objects that cannot reach the area, instead of painting them into nothing: a capture
  // then costs what lies beneath the shape, not what the whole canvas holds.
  bool stopped = false;
  TPaintContext capture = flags;
  capture.StopAt = this;
  capture.Stopped = &stopped;
  c.IntersectClipRect(target.BoundsF());
  try {
    const float kx = target.Width() / area.Width();
    const float ky = target.Height() / area.Height();
    canvas->PaintTo(&c,
                    TRectF(-area.Left * kx, -area.Top * ky, (canvas->Width() - area.Left) * kx,
                           (canvas->Height() - area.Top) * ky),
                    capture);
  } catch (const Exception&) {
    // What was painted so far stays; the filter still runs.
  }
}

namespace {

uint64_t gFillCaptures = 0;

}  // namespace

uint64_t TVEKCustomShape::FillCaptureCount() { return gFillCaptures; }

bool TVEKCustomShape::FillCapturedForOutputSince(uint64_t Count) const {
  return FCaptures && FCaptures->ForOutput && FCaptures->Capture > Count;
}

void TVEKCustomShape::UpdateFillEffect() { UpdateFillEffect(TPaintContext()); }

namespace {

bool SameMatrix(const TMatrix& a, const TMatrix& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.m31 == b.m31 && a.m32 == b.m32;
}

}  // namespace

const TVEKCustomShape::TKeptCapture* TVEKCustomShape::KeptCapture(const TKeptCapture& Key, const TRectF& Area) {
  for (TKeptCapture& k : FCaptures->Kept) {
    if (k.Preview != Key.Preview || k.FullStrength != Key.FullStrength) continue;
    if (!SameMatrix(k.ToCanvas, Key.ToCanvas) || k.W != Key.W || k.H != Key.H || k.Width != Key.Width ||
        k.Height != Key.Height || k.EffectSize != Key.EffectSize || k.Type != Key.Type)
      return nullptr;
    // Nothing changed anywhere since it was checked; else what lies beneath is compared.
    const uint64_t now = TControl::PaintRevisionCount();
    if (k.Count != now) {
      TVEKCanvas* canvas = GetBase();
      if (!canvas || canvas->BeneathDigest(Area, this) != k.Digest) return nullptr;
      k.Count = now;
    }
    return &k;
  }
  return nullptr;
}

void TVEKCustomShape::UpdateFillEffect(const TPaintContext& Context) {
  if (IsUpdating()) return;
  TPaintContext flags;
  flags.Preview = IsPreview(Context);
  flags.FullStrength = Context.FullStrength;
  FFill.SetKind(TBrushKind::Bitmap);
  FFill.Bitmap().SetWrapMode(TWrapMode::TileStretch);
  TBitmap& fill = FFill.Bitmap().Bitmap();
  const TPointF scale = Scale();
  const int fw = FillSide(Width() * scale.X, 0);
  const int fh = FillSide(Height() * scale.Y, 0);

  if (!FCaptures) FCaptures = std::make_unique<TCaptureState>();
  TCaptureState& captures = *FCaptures;
  // A change of the shape itself (its fill, outline, place in the tree) leaves no kept capture.
  if (PaintRevision() != captures.KeptRevision) captures.Kept.clear();
  TVEKCanvas* canvas = GetBase();
  TKeptCapture key;
  key.Preview = flags.Preview;
  key.FullStrength = flags.FullStrength;
  key.W = fw;
  key.H = fh;
  key.Width = Width();
  key.Height = Height();
  key.EffectSize = FFillEffectSize;
  key.Type = FFillType;
  TRectF area, beneath;
  if (canvas) {
    // The shape's rectangle in the canvas's coordinates, whatever frames or groups it sits in.
    key.ToCanvas = AbsoluteMatrix() * canvas->InvertAbsoluteMatrix();
    const TMatrix& toCanvas = key.ToCanvas;
    const TPointF corners[4] = {toCanvas.Map(TPointF(0, 0)), toCanvas.Map(TPointF(Width(), 0)),
                                toCanvas.Map(TPointF(Width(), Height())), toCanvas.Map(TPointF(0, Height()))};
    area = NormalizeRectF(corners, 4);
    // What lies beneath is compared over the area widened as a paint culls, by a few of the capture's
    // pixels for the edges that antialiasing softens.
    const float unit = std::max({1.0f, area.Width() / float(std::max(fw, 1)), area.Height() / float(std::max(fh, 1))});
    beneath = area.Inflated(4 * unit, 4 * unit);
  }
  if (canvas && fw > 0 && fh > 0 && !std::exchange(FillEffectNeedsUpdate, false)) {
    if (const TKeptCapture* kept = KeptCapture(key, beneath)) {
      if (fill.Image().cacheKey() != kept->Picture.cacheKey()) fill.SetImage(kept->Picture);
      captures.ForOutput = flags.Preview && flags.FullStrength;
      captures.KeptRevision = PaintRevision();
      return;
    }
  }
  FillEffectNeedsUpdate = false;
  std::erase_if(captures.Kept, [&key](const TKeptCapture& k) {
    return k.Preview == key.Preview && k.FullStrength == key.FullStrength;
  });

  if (fill.Width() != fw || fill.Height() != fh) fill.SetSize(fw, fh);
  if (fill.IsEmpty()) return;
  fill.Clear(0x00000000);

  const uint64_t before = TControl::PaintRevisionCount();
  if (canvas && Width() > 0 && Height() > 0) {
    const TMatrix& toCanvas = key.ToCanvas;
    const bool axisParallel = std::fabs(toCanvas.m12) < 1e-6f && std::fabs(toCanvas.m21) < 1e-6f;
    if (axisParallel) {
      CaptureBeneath(fill, area, flags);
    } else if (area.Width() > 0 && area.Height() > 0) {
      // A turned shape captures the axis-parallel bounds of its turned rectangle and draws the capture
      // back turned the other way, so the fill lines up with what lies beneath it.
      const int tw = int(std::clamp<Int64>(Trunc(area.Width() * fw / (Width() * scale.X)), 1, kMaxFillSide));
      const int th = int(std::clamp<Int64>(Trunc(area.Height() * fh / (Height() * scale.Y)), 1, kMaxFillSide));
      TBitmap capture(tw, th);
      capture.Clear(0x00000000);
      CaptureBeneath(capture, area, flags);
      TCanvas& c = fill.Canvas();
      if (TSceneScope scene(c); scene) {
        // capture pixels -> canvas coordinates -> shape coordinates -> fill pixels
        const TMatrix m = TMatrix::CreateScaling(area.Width() / tw, area.Height() / th) *
                          TMatrix::CreateTranslation(area.Left, area.Top) * toCanvas.Inverse() *
                          TMatrix::CreateScaling(fw / Width(), fh / Height());
        c.Clear(0x00000000);
        c.SetMatrix(m);
        c.DrawBitmap(capture, capture.BoundsF(), capture.BoundsF(), 1.0f);
      }
    }
  }

  const Single s = FFillEffectSize != 0 ? FFillEffectSize : 8;
  TCanvas* paintCanvas = PaintingCanvas();
  if (auto* pixelate = dynamic_cast<TPixelateEffect*>(FFillEffect.get())) {
    pixelate->SetBlockCount(Width() / s);
    pixelate->ProcessEffect(paintCanvas, fill, pixelate->BlockCount());
  } else if (auto* blur = dynamic_cast<TGaussianBlurEffect*>(FFillEffect.get())) {
    blur->SetBlurAmount(s / 10);
    blur->ProcessEffect(paintCanvas, fill, blur->BlurAmount());
  } else if (auto* magnify = dynamic_cast<TMagnifyEffect*>(FFillEffect.get())) {
    magnify->SetAspectRatio(float(fill.Width()) / fill.Height());
    magnify->SetMagnification(s / 8 + 1);
    magnify->SetCenter(TPointF(fill.Width() / 2.0f, fill.Height() / 2.0f));
    magnify->SetRadius(1);
    magnify->ProcessEffect(paintCanvas, fill, 0);
  }
  captures.Capture = ++gFillCaptures;
  captures.ForOutput = flags.Preview && flags.FullStrength;
  // Kept when nothing changed while it was made (a paint that changes what it paints gives no capture
  // that a later one would make the same).
  if (canvas && TControl::PaintRevisionCount() == before) {
    key.Count = before;
    key.Digest = canvas->BeneathDigest(beneath, this);
    key.Picture = fill.Image();
    captures.Kept.push_back(std::move(key));
  }
  captures.KeptRevision = PaintRevision();
}
