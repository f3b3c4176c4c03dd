/*
 * Turns encoded picture bytes into the bitmap that is painted, and keeps the values that shape it
 * in step with those bytes. Loading decodes aside and then swaps bytes, bitmap and name together.
 * A rebuild starts again from the bytes, because the effect, crop, clip and skew steps overwrite
 * the working bitmap and cannot be undone. Code that changes the bytes first takes them off the
 * canvas's register and puts them back afterwards, since the canvas is handed a raw pointer to the
 * stream. Crop and effect regions are in pixels of the decoded picture and must follow a change of
 * its size, whereas skew offsets (per cent) and the clip outline (shape alone) need not.
 */
#include "engine/model/image.h"

#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/custom_shape.h"
#include "engine/model/geometry_routines.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/file_names.h"
#include "platform/numeric.h"
#include "platform/resource_strings.h"
#include "platform/shapes.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

namespace {

constexpr int kMaxReducedWidth = 3000;
constexpr int kMaxReducedHeight = 2000;
// The minimum width, unless the working bitmap is narrower; the minimum height is derived from it
// through the aspect ratio.
constexpr Single kMinSide = 10;
const QString kPlaceholderFont = QStringLiteral("Segoe UI");

// The placeholder picture, loaded on first use and shared by every picture. A missing resource leaves it
// empty rather than failing the paint.
const TBitmap& PlaceholderPicture() {
  // The catch belongs inside the initialiser: an exception leaving it would keep the static
  // uninitialised, and each later call would try to load the resource again.
  static const std::unique_ptr<TBitmap> picture = [] {
    try {
      return LoadResourceBitmap(QStringLiteral("VEKIMAGE_PLACEHOLDER"));
    } catch (const Exception&) {
      return std::make_unique<TBitmap>();
    }
  }();
  return *picture;
}

// The file-name extension with its dot, lower case ("" when there is none).
QString ExtensionOf(const QString& fileName) {
  // Expects a bare file name: for "a.b/c" the last dot lies in the folder and the result would be
  // ".b/c". Callers strip the path with ExtractFileName first.
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? fileName.mid(dot).toLower() : QString();
}

// The name whose extension picks the encoder for re-encoded picture bytes: the picture's own name, or PNG
// for a name without an encoder (a picture read from embedded data has no name).
QString EncodingName(const QString& imageName) {
  return TBitmapCodecManager::IsSaveSupported(imageName) ? imageName : QStringLiteral("image.png");
}

// NaN compares false with everything, so range checks alone can let it pass. Rectangles are tested
// here before they are rounded or used as a divisor.
bool IsFinite(const TRectF& r) {
  return std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom);
}

// Far beyond any picture, and far from overflowing when a size is added.
int32_t ClampCoordinate(double v) { return int32_t(std::clamp<Int64>(Round(v), -(Int64(1) << 30), Int64(1) << 30)); }

}  // namespace

// ---- Free routines ----

QString ExtractFileName(const QString& AFilename) {
  // A missing separator gives -1, so the larger index is the last separator of either kind:
  // "C:\pics/a.png" gives "a.png". With neither the whole name is returned, and a name ending in a
  // slash gives an empty string.
  const qsizetype slash =
      std::max(AFilename.lastIndexOf(QLatin1Char('/')), AFilename.lastIndexOf(QLatin1Char('\\')));
  return slash >= 0 ? AFilename.mid(slash + 1) : AFilename;
}

// Exceeding one limit is enough, and the tighter axis sets the scale: 3000 x 4000 becomes 1500 x
// 2000.
bool LimitBitmapSize(TBitmap& Bitmap) {
  if (Bitmap.Width() <= kMaxReducedWidth && Bitmap.Height() <= kMaxReducedHeight) return false;
  const TRectF fitted = Bitmap.BoundsF().FitInto(TRectF(0, 0, kMaxReducedWidth, kMaxReducedHeight));
  // The lower bound of 1 matters for very thin pictures: 9000 x 1 fits as 3000 x 0.33, whose
  // height would round to 0.
  Bitmap.Resize(std::max(1, int(Round(fitted.Width()))), std::max(1, int(Round(fitted.Height()))));
  return true;
}

// Builds the perspective from its vanishing points. Opposite edges are extended until they meet,
// and the line through the two meeting points is the horizon. On a line parallel to the horizon
// equal steps stay equal, so x and y can be marked there as plain fractions. A line from each mark
// to its vanishing point gives the images of the vertical and the horizontal through (x, y), and
// the result is where they cross.
TPointF MapSkewPoint(Single x, Single y, Single W, Single H, const TPointF P[4]) {
  // Without an extent there is no fraction to take, so the point comes back unchanged.
  if (W == 0 || H == 0) return TPointF(x, y);
  // Working copies, because the nudges below move corners and the caller's array must keep its
  // values.
  TPointF p0 = P[0], p1 = P[1], p2 = P[2], p3 = P[3];
  // Equal values would make a division infinite; a nudge keeps every step finite.
  const auto nudge = [](Single& v, Single other) {
    if (v == other) v += 0.001f;
  };
  nudge(p2.X, p1.X);
  nudge(p3.X, p0.X);
  nudge(p1.X, p0.X);
  nudge(p2.X, p3.X);
  // Slopes of the right, left, top and bottom edges, in that order. They are taken after the
  // nudges, which keep the x differences from being zero.
  Single mR = (p1.Y - p2.Y) / (p1.X - p2.X);
  Single mL = (p0.Y - p3.Y) / (p0.X - p3.X);
  Single mT = (p0.Y - p1.Y) / (p0.X - p1.X);
  Single mB = (p3.Y - p2.Y) / (p3.X - p2.X);
  // The vanishing points of the two pairs of opposite edges.
  nudge(mL, mR);
  // (vx, vy) is where the left and right edges meet; (qx, qy), below, is where the top and bottom
  // edges meet.
  const Single vx = (mR * p1.X - mL * p0.X + p0.Y - p1.Y) / (mR - mL);
  const Single vy = mR * (vx - p1.X) + p1.Y;
  nudge(mB, mT);
  Single qx = (mT * p1.X - mB * p2.X + p2.Y - p1.Y) / (mT - mB);
  const Single qy = mT * (qx - p1.X) + p1.Y;
  nudge(qx, vx);
  const Single mH = (vy - qy) / (vx - qx);
  // Where the line through the bottom-left corner parallel to the horizon meets the top and right edges.
  nudge(mT, mH);
  const Single tx = (mH * p3.X - mT * p0.X + p0.Y - p3.Y) / (mH - mT);
  const Single ty = mH * (tx - p3.X) + p3.Y;
  nudge(mR, mH);
  const Single rx = (mH * p3.X - mR * p1.X + p1.Y - p3.Y) / (mH - mR);
  const Single ry = mH * (rx - p3.X) + p3.Y;
  // v counts from the bottom and u from the left, since the construction starts at the bottom-left
  // corner P[3]. With H = 200, y = 50 gives v = 0.75. At v = 0 the line towards (qx, qy) is the
  // bottom edge, at v = 1 the top edge.
  const Single v = (H - y) / H;
  const Single u = x / W;
  Single ax = p3.X + (tx - p3.X) * v;
  const Single ay = p3.Y + (ty - p3.Y) * v;
  Single bx = p3.X + (rx - p3.X) * u;
  const Single by = p3.Y + (ry - p3.Y) * u;
  nudge(ax, qx);
  nudge(bx, vx);
  const Single m1 = (qy - ay) / (qx - ax);
  Single m2 = (vy - by) / (vx - bx);
  nudge(m2, m1);
  const Single rxOut = (m1 * qx - m2 * vx + vy - qy) / (m1 - m2);
  return TPointF(rxOut, m1 * (rxOut - ax) + ay);
}

// ---- Creation and destruction ----

TVEKCustomImage::TVEKCustomImage(TComponent* AOwner, QStringView AClassName)
    : TVEKGraphicObject(AOwner, AClassName), fBitmap(std::make_unique<TBitmap>()) {}

// The bytes must leave the register while the stream still exists, as the canvas is given its raw
// pointer. The effects are held as plain pointers and have to be freed explicitly.
TVEKCustomImage::~TVEKCustomImage() {
  ClearImageEffects();
  if (fImageData) UnregisterData();
  fImageData.reset();
  fBitmap.reset();
}

// Does nothing for a picture outside a canvas or without bytes. The name is passed along, so it
// has to be set before this call.
void TVEKCustomImage::RegisterData() {
  if (TVEKCanvas* canvas = GetBase(); canvas && fImageData) canvas->RegisterImage(fImageData.get(), fImageName);
}

void TVEKCustomImage::UnregisterData() {
  if (TVEKCanvas* canvas = GetBase(); canvas && fImageData) canvas->UnregisterImage(fImageData.get());
}

// ---- Loading ----

void TVEKCustomImage::LoadFromFile(const QString& AFilename) {
  // Opened outside LoadFromStream and its catch, which is why an open error reaches the caller
  // while a decoding error does not.
  TFileStream stream(AFilename, TFileMode::fmOpenRead);
  LoadFromStream(stream, AFilename);
}

void TVEKCustomImage::LoadFromStream(TStream& AStream, const QString& AFilename) {
  // Everything is made aside first: a load that fails keeps the picture that was there.
  auto data = std::make_unique<TMemoryStream>();
  TBitmap decoded;
  QString name = ExtractFileName(AFilename);
  try {
    // The copy leaves the position at the end, so it is set back before decoding, and again
    // afterwards for the next reader.
    data->CopyFrom(AStream, 0);
    data->SetPosition(0);
    decoded.LoadFromStream(*data);
    data->SetPosition(0);
    // Name and bytes change together: later re-encoding picks its format by the name's extension,
    // which therefore has to match what is stored.
    if (ExtensionOf(name) == QLatin1String(".webp")) {
      name = ChangeFileExt(name, QStringLiteral(".png"));
      TMemoryStream png;
      decoded.SaveToStream(png);
      data->SetBytes(png.Bytes());
    }
  } catch (const std::exception&) {
    // TakePicture is not reached, so no change is reported for a failed load.
    return;
  }
  TakePicture(std::move(data), decoded, name);
}

void TVEKCustomImage::LoadDecoded(const QByteArray& ABytes, const QString& AFilename, const QImage& ADecoded) {
  if (ExtensionOf(ExtractFileName(AFilename)) == QLatin1String(".webp")) {
    // Stored as PNG: made from the bytes as any other load.
    TMemoryStream stream(ABytes);
    // The caller's decoded picture is not used on this path; the bytes are decoded again in order
    // to be converted.
    LoadFromStream(stream, AFilename);
    return;
  }
  auto data = std::make_unique<TMemoryStream>(ABytes);
  TBitmap decoded(ADecoded);
  TakePicture(std::move(data), decoded, ExtractFileName(AFilename));
}

// The order matters: the old stream is unregistered before the move assignment frees it, and the
// new name is stored before registration passes it on. The working bitmap then holds the plain
// decoded picture, without any of the derived steps.
void TVEKCustomImage::TakePicture(std::unique_ptr<TMemoryStream> Data, const TBitmap& Decoded, const QString& Name) {
  UnregisterData();
  fImageData = std::move(Data);
  fBitmap->Assign(Decoded);
  fOrgBitmapRect = TRect(0, 0, Decoded.Width(), Decoded.Height());
  fImageName = Name;
  RegisterData();
  Changed(this);
}

bool TVEKCustomImage::DecodeImageData() {
  if (!fImageData || fImageData->Size() == 0) return false;
  // Decoded into a separate bitmap, so that a failure halfway cannot damage the working one. The
  // stream position returns to the start whether decoding succeeds or not.
  TBitmap fresh;
  try {
    fImageData->SetPosition(0);
    fresh.LoadFromStream(*fImageData);
  } catch (const std::exception&) {
    fImageData->SetPosition(0);
    return false;
  }
  fImageData->SetPosition(0);
  fBitmap->Assign(fresh);
  return true;
}

// ---- Building the working bitmap ----

void TVEKCustomImage::UpdateImageEffects(bool Reload) {
  // Stopping here on a decoding failure matters: the working bitmap may already carry the effects,
  // and going on would apply them a second time.
  if (Reload && !DecodeImageData()) return;
  ApplyImageEffects(*fBitmap, fImageEffects, false);
}

void TVEKCustomImage::UpdateCliprect(bool Reload) {
  if (Reload) {
    if (!DecodeImageData()) return;
    // Called without Reload because the bitmap has just been decoded; another decode would only
    // repeat the work.
    UpdateImageEffects(false);
  }
  // Crop before clip: the outline is fitted to the bitmap's current size, so it must see the
  // cropped one.
  ApplyCrop();
  ApplyClipShape();
}

void TVEKCustomImage::UpdateSkewPoints(bool Reload) {
  if (Reload) {
    if (!DecodeImageData()) return;
    UpdateImageEffects(false);
    // A virtual call, so an override of the crop and clip step also takes part in a full rebuild.
    UpdateCliprect(false);
  }
  // Expects a bitmap that is cropped and clipped but not yet skewed; running it on a skewed one
  // would add the skew again.
  SkewBitmap(*fBitmap, fSkewPoints[0], fSkewPoints[1], fSkewPoints[2], fSkewPoints[3]);
}

void TVEKCustomImage::ApplyCrop() {
  const TRectF c = fImageCliprect;
  if (c.IsEmpty() || !IsFinite(c) || fBitmap->IsEmpty()) return;
  const Int64 w = Round(c.Width()), h = Round(c.Height());
  if (w <= 0 || h <= 0) return;
  // The fixed limit is 16,777,216 pixels. For a 1000 x 1000 picture it applies, as four times the
  // picture is only 4,000,000; a 4000 x 3000 picture raises it to 48,000,000.
  const Int64 limit = std::max(kMaxCropPixels, 4 * Int64(fBitmap->Width()) * fBitmap->Height());
  // Dividing avoids the product w * h, which could overflow for huge values. With h = 5000 and the
  // fixed limit, w may be at most 3355.
  if (w > limit / h) return;
  TBitmap cropped{int(w), int(h)};
  cropped.CopyFromBitmap(*fBitmap,
                         TRect(ClampCoordinate(c.Left), ClampCoordinate(c.Top), ClampCoordinate(c.Right),
                               ClampCoordinate(c.Bottom)),
                         0, 0);
  fBitmap->Assign(cropped);
}

std::unique_ptr<TPathData> TVEKCustomImage::FittedClipShape(Single W, Single H) const {
  if (fImageClipShape.IsEmpty()) return nullptr;
  // Works on a copy: the stored outline stays unscaled because it is fitted to the bitmap's size
  // for clipping and to the object's size for the stroke.
  auto p = std::make_unique<TPathData>(fImageClipShape);
  const TRectF b = p->GetBounds();
  if (!IsFinite(b)) return nullptr;
  // Moved to the origin first, since scaling is relative to it. Bounds (20, 10)-(70, 60) fitted to
  // 200 x 100 give factors 4 and 2, so the point (45, 10) becomes (25, 0) and then (100, 0).
  p->Translate(-b.Left, -b.Top);
  // An outline without extent on an axis (a straight line) keeps it rather than turning into NaN.
  p->Scale(b.Width() > 0 ? W / b.Width() : 1.0f, b.Height() > 0 ? H / b.Height() : 1.0f);
  return p;
}

void TVEKCustomImage::ApplyClipShape() {
  if (fBitmap->IsEmpty()) return;
  // The outline without skew: the skew step turns the clipped picture as a whole, so that the clip ends
  // up on the same skewed outline as the stroke.
  std::unique_ptr<TPathData> outline = FittedClipShape(float(fBitmap->Width()), float(fBitmap->Height()));
  if (!outline) return;
  TBitmap clipped(fBitmap->Width(), fBitmap->Height());
  {
    // The surrounding block ends the scene before the result is assigned to the working bitmap
    // below.
    TCanvas& canvas = clipped.Canvas();
    TSceneScope scene(canvas);
    if (scene) {
      canvas.IntersectClipPath(*outline);
      canvas.DrawBitmap(*fBitmap, fBitmap->BoundsF(), fBitmap->BoundsF(), 1, true);
    }
  }
  fBitmap->Assign(clipped);
}

bool TVEKCustomImage::ReduceBitmap() {
  if (!fImageData) return LimitBitmapSize(*fBitmap);
  // Decoded afresh from the bytes: the working bitmap may already be cropped, skewed and changed
  // by effects, none of which belongs in the stored picture.
  TBitmap picture;
  try {
    fImageData->SetPosition(0);
    picture.LoadFromStream(*fImageData);
  } catch (const std::exception&) {
    fImageData->SetPosition(0);
    return false;
  }
  fImageData->SetPosition(0);
  const int oldWidth = picture.Width(), oldHeight = picture.Height();
  if (!LimitBitmapSize(picture)) return false;
  // Encoded aside, so a failure keeps the picture's bytes.
  TMemoryStream encoded;
  SaveBitmapToStream(picture, encoded, EncodingName(fImageName));
  // The encoding has succeeded by now; from here on the object itself changes.
  UnregisterData();
  fImageData->SetBytes(encoded.Bytes());
  RegisterData();

  // The crop and the regions are pixels of the decoded picture: they shrink with it.
  const double fx = double(picture.Width()) / oldWidth, fy = double(picture.Height()) / oldHeight;
  // The factors are taken per axis from the rounded sizes. For 6000 x 4000 reduced to 3000 x 2000
  // both are 0.5, and the crop (1000, 800, 3000, 2400) becomes (500, 400, 1500, 1200).
  fOrgBitmapRect = TRect(0, 0, picture.Width(), picture.Height());
  if (!fImageCliprect.IsEmpty())
    fImageCliprect = TRectF(float(fImageCliprect.Left * fx), float(fImageCliprect.Top * fy),
                            float(fImageCliprect.Right * fx), float(fImageCliprect.Bottom * fy));
  for (TVEKImageEffect* e : fImageEffects) {
    TRect& r = e->EffectBounds;
    r = TRect(ClampCoordinate(r.Left * fx), ClampCoordinate(r.Top * fy), ClampCoordinate(r.Right * fx),
              ClampCoordinate(r.Bottom * fy));
  }
  // The reduced picture is already at hand, so the steps run without Reload, in their fixed order,
  // and the new bytes need not be decoded again.
  fBitmap->Assign(picture);
  UpdateImageEffects(false);
  UpdateCliprect(false);
  UpdateSkewPoints(false);
  Changed(this);
  return true;
}

void TVEKCustomImage::ReplaceDecodedPicture(const TBitmap& Picture) {
  TMemoryStream encoded;
  // Encoding can throw, so it comes before the unregistering and anything else that alters the
  // object.
  SaveBitmapToStream(Picture, encoded, EncodingName(fImageName));
  UnregisterData();
  if (!fImageData) fImageData = std::make_unique<TMemoryStream>();
  fImageData->SetBytes(encoded.Bytes());
  RegisterData();
  // Crop and effect regions keep their numbers here and are from now on read as pixels of the new
  // picture.
  fOrgBitmapRect = TRect(0, 0, Picture.Width(), Picture.Height());
  fBitmap->Assign(Picture);
  UpdateImageEffects(false);
  UpdateCliprect(false);
  UpdateSkewPoints(false);
  Changed(this);
}

// ---- Permanent crop ----

void TVEKCustomImage::CropPermanently() {
  // A copy, because the stored crop is reset below while its corner is still needed to shift the
  // effect regions.
  const TRectF r = fImageCliprect;
  const bool clipped = !fImageClipShape.IsEmpty();
  if (r.IsEmpty() && !clipped) return;
  if (!fImageData || fImageData->Size() == 0) throw EInvalidOperation(QStringLiteral("The picture has no data"));
  // Made aside, from the original pixels: the working bitmap carries effects and skew that must not be
  // baked in (they are applied again on the cropped data).
  TBitmap picture;
  fImageData->SetPosition(0);
  try {
    picture.LoadFromStream(*fImageData);
  } catch (...) {
    fImageData->SetPosition(0);
    throw;
  }
  fImageData->SetPosition(0);
  {
    // ApplyCrop and ApplyClipShape work on fBitmap, so it is lent to the original pixels and then
    // given back its own. If the encoding below fails, the object still shows what it showed
    // before.
    TBitmap working;
    working.Assign(*fBitmap);
    fBitmap->Assign(picture);
    ApplyCrop();
    ApplyClipShape();
    picture.Assign(*fBitmap);
    fBitmap->Assign(working);
  }
  // A clip outline leaves transparent areas, which a format such as JPEG cannot store.
  const QString name = clipped ? ChangeFileExt(fImageName, QStringLiteral(".png")) : fImageName;
  TMemoryStream encoded;
  SaveBitmapToStream(picture, encoded, EncodingName(name));

  UnregisterData();
  fImageData->SetBytes(encoded.Bytes());
  fImageData->SetPosition(0);
  fImageName = name;
  RegisterData();
  fOrgBitmapRect = TRect(0, 0, picture.Width(), picture.Height());
  // Crop and outline are now part of the bytes. They must be cleared before the rebuild, which
  // would otherwise apply them again to the cropped picture.
  fImageClipShape.Clear();
  fImageCliprect = TRectF(0, 0, 0, 0);
  // Regions move into the cropped picture's coordinates: with the crop corner at (100, 50), the
  // region (150, 80, 250, 180) becomes (50, 30, 150, 130).
  if (r.Left != 0 || r.Top != 0)
    for (TVEKImageEffect* e : fImageEffects) {
      TRect& b = e->EffectBounds;
      b = TRect(ClampCoordinate(double(b.Left) - r.Left), ClampCoordinate(double(b.Top) - r.Top),
                ClampCoordinate(double(b.Right) - r.Left), ClampCoordinate(double(b.Bottom) - r.Top));
    }
  RebuildBitmap();
}

// ---- Effects, crop, clip and skew ----

void TVEKCustomImage::AddImageEffect(TVEKImageEffect* Effect) {
  if (Effect) fImageEffects.append(Effect);
}

void TVEKCustomImage::ClearImageEffects(bool) {
  // Frees the items but leaves their pointers in the list, hence the clear that follows.
  qDeleteAll(fImageEffects);
  fImageEffects.clear();
}

void TVEKCustomImage::SetImageCliprect(const TRectF& Value) {
  if (Value.EqualsTo(fImageCliprect)) return;
  fImageCliprect = fBitmap->IsEmpty() ? TRectF() : Value;
  Changed(this);
}

void TVEKCustomImage::SetImageClipShape(const TPathData* Value) {
  // Cleared before Value is read, so Value must not point to this picture's own outline.
  fImageClipShape.Clear();
  if (Value) fImageClipShape.Assign(*Value);
}

TPointF TVEKCustomImage::GetSkewPoint(int Index) const {
  return Index >= 0 && Index < 4 ? fSkewPoints[Index] : TPointF();
}

void TVEKCustomImage::SetSkewPoint(int Index, const TPointF& Value) {
  // An index outside 0 to 3 is ignored, and GetSkewPoint answers (0, 0) for it.
  if (Index < 0 || Index >= 4 || Value.EqualsTo(fSkewPoints[Index])) return;
  // Offsets are outside data: one that is no number would make every skewed pixel one.
  const bool usable = std::isfinite(Value.X) && std::isfinite(Value.Y);
  fSkewPoints[Index] = fBitmap->IsEmpty() || !usable ? TPointF() : Value;
  PaintChanged();
}

bool TVEKCustomImage::SkewZero() const {
  return std::all_of(std::begin(fSkewPoints), std::end(fSkewPoints), [](const TPointF& p) { return p == TPointF(); });
}

bool TVEKCustomImage::GetRequirePNG() const {
  return (!fImageClipShape.IsEmpty() || !SkewZero()) && BorderWidth() == 0;
}

// Offsets are added on the left and top sides and subtracted on the right and bottom ones, so a
// positive value points inward at each corner and a negative one outward. For a 200 x 100 object,
// the offset (10, 20) at the top right gives (180, 20).
void TVEKCustomImage::SkewCorners(TPointF P[4]) const {
  const Single W = Width(), H = Height();
  const TPointF* s = fSkewPoints;
  P[0] = TPointF(W * s[0].X / 100, H * s[0].Y / 100);
  P[1] = TPointF(W - W * s[1].X / 100, H * s[1].Y / 100);
  P[2] = TPointF(W - W * s[2].X / 100, H - H * s[2].Y / 100);
  P[3] = TPointF(W * s[3].X / 100, H - H * s[3].Y / 100);
}

std::unique_ptr<TPathData> TVEKCustomImage::GetImagePath() const {
  const Single W = Width(), H = Height();
  std::unique_ptr<TPathData> clip = FittedClipShape(W, H);
  if (SkewZero()) return clip;
  TPointF P[4];
  SkewCorners(P);
  auto result = std::make_unique<TPathData>();
  if (!clip) {
    result->MoveTo(P[0]);
    result->LineTo(P[1]);
    result->LineTo(P[2]);
    result->LineTo(P[3]);
    result->ClosePath();
    return result;
  }
  // Two lone moves make the bounds span the whole local rectangle, as the skewed bitmap does.
  result->MoveTo(TPointF(0, 0));
  result->MoveTo(TPointF(W, H));
  // Curves are mapped through their control points. A perspective does not turn a Bézier curve
  // into exactly such a curve, so the mapped curve is a close form rather than an exact one.
  const auto map = [&](const TPointF& p) { return MapSkewPoint(p.X, p.Y, W, H, P); };
  const int n = clip->Count();
  for (int i = 0; i < n; ++i) {
    const TPathPoint& pt = clip->Points(i);
    switch (pt.Kind) {
      case TPathPointKind::MoveTo: result->MoveTo(map(pt.Point)); break;
      case TPathPointKind::LineTo: result->LineTo(map(pt.Point)); break;
      case TPathPointKind::Close: result->ClosePath(); break;
      case TPathPointKind::CurveTo:
        // A curve point without its two followers is dropped.
        if (i + 2 < n) {
          result->CurveTo(map(pt.Point), map(clip->Points(i + 1).Point), map(clip->Points(i + 2).Point));
          // A curve takes three consecutive points; with the loop's own step this moves past all
          // of them.
          i += 2;
        }
        break;
    }
  }
  return result;
}

// ---- Object overrides ----

Single TVEKCustomImage::GetMinWidth() const { return std::min<Single>(kMinSide, Single(fBitmap->Width())); }

// A 400 x 200 object gives 10 / 400 * 200 = 5, so both minimum sides keep the object's
// proportions.
Single TVEKCustomImage::GetMinHeight() const {
  // The aspect ratio at the minimum width; an object without width has none.
  return Width() > 0 ? kMinSide / Width() * Height() : kMinSide;
}

bool TVEKCustomImage::FitObjectToFrame(TAlignLayout AAlign) {
  // The base fit comes first, because the crop below is computed from the size it leaves.
  const bool result = TVEKGraphicObject::FitObjectToFrame(AAlign);
  if (!result || AAlign == TAlignLayout::None) return result;
  const TVEKObject* frame = GetParentFrame();
  if (!frame || frame == this || fBitmap->IsEmpty()) return result;
  const Single ow = Single(fOrgBitmapRect.Width()), oh = Single(fOrgBitmapRect.Height());
  const Single W = Width(), H = Height();
  if (ow <= 0 || oh <= 0 || W <= 0 || H <= 0) return result;
  TRectF crop;
  // With the same scale on both axes the crop stays empty, and storing it removes an earlier crop.
  if (!SameValue(ow / W, oh / H)) {
    // A picture too wide for the object loses equal parts left and right: 1600 x 900 in a 400 x
    // 400 object gives (350, 0, 1250, 900). One that is too tall keeps its top and loses the
    // bottom: 900 x 1600 gives (0, 0, 900, 900).
    if (ow / oh > W / H)
      crop = TRectF(0, 0, W * oh / H, oh);
    else
      crop = TRectF(0, 0, ow, H * ow / W);
    crop.Offset((ow - crop.Width()) / 2, 0);
  }
  SetImageCliprect(crop);
  // Reloaded from the bytes, since the working bitmap may have been cut by the previous crop. The
  // skew has to follow as the last step.
  UpdateCliprect(true);
  UpdateSkewPoints(false);
  return result;
}

void TVEKCustomImage::Flip(bool Horz, bool Vert, bool ChangeRotation) {
  if (fImageData) {
    UnregisterData();
    try {
      // Takes the working bitmap together with the bytes, so no rebuild follows; the stored values
      // below only have to be mirrored to match.
      FlipBitmapAndStream(*fBitmap, *fImageData, EncodingName(fImageName), Horz, Vert);
    } catch (...) {
      // Neither the bytes nor the bitmap changed; the registration comes back.
      RegisterData();
      throw;
    }
    RegisterData();
    const int pw = fOrgBitmapRect.Width(), ph = fOrgBitmapRect.Height();
    TRectF& c = fImageCliprect;
    if (!c.IsEmpty()) {
      // Left and right trade places so that the rectangle stays ordered: in a picture 800 wide, a
      // crop from 100 to 300 becomes one from 500 to 700.
      if (Horz) c = TRectF(pw - c.Right, c.Top, pw - c.Left, c.Bottom);
      if (Vert) c = TRectF(c.Left, ph - c.Bottom, c.Right, ph - c.Top);
    }
    // Stored bounds may hold any integer: the mirrored side saturates instead of overflowing.
    const auto mirrored = [](int extent, int v) {
      return int(std::clamp<int64_t>(int64_t(extent) - v, INT32_MIN, INT32_MAX));
    };
    for (TVEKImageEffect* e : fImageEffects) {
      TRect& r = e->EffectBounds;
      if (Horz) r = TRect(mirrored(pw, r.Right), r.Top, mirrored(pw, r.Left), r.Bottom);
      if (Vert) r = TRect(r.Left, mirrored(ph, r.Bottom), r.Right, mirrored(ph, r.Top));
    }
    // The factor -1 leaves negative coordinates, which does not matter because FittedClipShape
    // moves the outline to the origin before use.
    if (!fImageClipShape.IsEmpty())
      fImageClipShape.ApplyMatrix(TMatrix::CreateScaling(Horz ? -1.0f : 1.0f, Vert ? -1.0f : 1.0f));
    // The offsets point inward, so mirroring exchanges them between corners without changing a
    // sign.
    if (Horz) {
      std::swap(fSkewPoints[0], fSkewPoints[1]);
      std::swap(fSkewPoints[3], fSkewPoints[2]);
    }
    if (Vert) {
      std::swap(fSkewPoints[0], fSkewPoints[3]);
      std::swap(fSkewPoints[1], fSkewPoints[2]);
    }
  }
  TVEKGraphicObject::Flip(Horz, Vert, ChangeRotation);
}

// ---- Painting ----

const TBitmap& TVEKCustomImage::PlaceholderBitmap() { return PlaceholderPicture(); }

void TVEKCustomImage::PaintPlaceholder(const TPaintContext& Context) const {
  TCanvas& canvas = *Context.Canvas;
  const Single W = Width(), H = Height();
  const TBitmap& picture = PlaceholderPicture();
  // Without the resource a 256 x 256 square stands in, so that the text below still gets a
  // sensible area.
  const TRectF fitted =
      (picture.IsEmpty() ? TRectF(0, 0, 256, 256) : picture.BoundsF()).FitInto(TRectF(0, 0, W, H));
  if (!picture.IsEmpty()) canvas.DrawBitmap(picture, picture.BoundsF(), fitted, Context.Opacity / 2, false);
  DrawStrokeRect(Context, Stroke(), TRectF(0, 0, W, H));
  if (!PaintsEditorMarks(Context)) return;
  canvas.Font().SetFamily(kPlaceholderFont);
  canvas.Font().SetStyle(0);
  // Grows with the distance from the origin to the area's bottom-right corner: at (300, 400) that
  // is 500, giving size 24. The size never falls below 1.
  canvas.Font().SetSize(std::max(1.0f, 0.048f * fitted.BottomRight().Length()));
  canvas.Fill().SetKind(TBrushKind::Solid);
  canvas.Fill().SetColor(0xFF000000);
  canvas.FillText(fitted,
                  ZB_RESSTR("VEKObjects", "Placeholder\r\nDouble-click to select picture\r\n(or delete if not needed)"),
                  true, Context.Opacity, TTextAlign::Center, TTextAlign::Center);
}

void TVEKCustomImage::PaintObject(const TPaintContext& Context) {
  if (!Context.Canvas) return;
  TCanvas& canvas = *Context.Canvas;
  TSceneScope scene(canvas);
  if (!scene) return;
  TStateScope state(canvas);
  if (fBitmap->IsEmpty()) {
    PaintPlaceholder(Context);
    return;
  }
  const Single W = Width(), H = Height();
  const Single bw = BorderWidth();
  // Inset by half the border on each side: with W = 100 and a border of 4, the picture spans 2 to
  // 98.
  const TRectF dest(bw / 2, bw / 2, W - bw / 2, H - bw / 2);
  canvas.DrawBitmap(*fBitmap, fBitmap->BoundsF(), dest, Context.Opacity, false);
  const TVEKOutlineBrush* stroke = Stroke();
  if (!stroke || stroke->Kind() == TBrushKind::None) return;
  // The clip and the skew are in the bitmap's transparency; only the stroke follows the outline here.
  if (std::unique_ptr<TPathData> outline = GetImagePath()) {
    const TRectF b = outline->GetBounds();
    outline->Translate(-b.Left, -b.Top);
    // Fits the outline to the inset picture rectangle instead of the full object. An outline
    // spanning 0 to 100 is scaled by 0.96 for that example and then moved by 2.
    outline->Scale(b.Width() > 0 ? dest.Width() / b.Width() : 1.0f, b.Height() > 0 ? dest.Height() / b.Height() : 1.0f);
    outline->Translate(dest.Left, dest.Top);
    DrawStrokePath(Context, stroke, *outline);
  } else {
    const Single t = stroke->Thickness();
    DrawStrokeRect(Context, stroke, TRectF(t / 2, t / 2, W - t / 2, H - t / 2));
  }
}

// ---- TVEKImage ----

void TVEKImage::CopyFrom(TVEKObject* Source, TCopyAttributes Attributes) {
  if (Source == nullptr || Source == this) return;
  TVEKCustomImage::CopyFrom(Source, Attributes);
  auto* shape = dynamic_cast<TVEKCustomShape*>(Source);
  if (!shape || !Attributes.Contains(TCopyAttribute::CopyShape)) return;
  BeginUpdate();
  // Runs on success and on an exception alike, so that BeginUpdate is always matched and the
  // bitmap agrees with whatever outline is stored by then.
  const auto finish = [this] {
    // The whole pipeline from the picture's bytes: the new outline clips what the effects left.
    UpdateCliprect(true);
    UpdateSkewPoints(false);
    EndUpdate();
    Changed(this);
    Repaint();
  };
  try {
    // Cleared up front, so a sharp rectangle or a shape of another kind leaves the picture without
    // an outline.
    SetImageClipShape(nullptr);
    const Single W = Width(), H = Height();
    TPathData outline;
    if (auto* rect = dynamic_cast<const TRectangle*>(shape->Shape())) {
      if (rect->XRadius() > 0) {
        // A 300 x 200 picture gets a radius of 20, used for both axes so that the corners are
        // circular.
        const Single r = std::min(W / 10, H / 10);
        outline.AddRectangle(TRectF(0, 0, W, H), r, r, AllCorners, TCornerType::Round);
      }
    } else if (dynamic_cast<const TEllipse*>(shape->Shape())) {
      outline.AddEllipse(TRectF(0, 0, W, H));
    } else if (auto* path = dynamic_cast<const TPath*>(shape->Shape())) {
      outline.SetData(path->Data().Data());
      // Leading moves draw nothing but can widen the bounds by which the outline is fitted, which
      // would shift and shrink the visible shape.
      RemoveLeadingMoveTos(outline);
    }
    if (!outline.IsEmpty()) SetImageClipShape(&outline);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---- TVEKCursor ----

void TVEKCursor::SetHotspot(const TPointF& Value) {
  if (Value == fHotspot) return;
  fHotspot = Value;
  Changed(this);
}
