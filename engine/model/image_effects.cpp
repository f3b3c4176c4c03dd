/*
 * Renders a list of effects into a bitmap, each one seeing the pixels its predecessors left. A
 * region effect is worked out on a separate copy of the pixels, which then becomes the canvas's
 * fill and is painted back through the region's path, so that the shape trims the result. Contrast
 * and saturation change the whole bitmap in place. Highlights are only collected during the pass
 * and drawn together afterwards. The canvas's fill and stroke are shared by all drawing steps, so
 * each step sets what it needs just before it draws.
 */
#include "engine/model/image_effects.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/filters.h"
#include "platform/numeric.h"

#include <algorithm>
#include <memory>

namespace {

constexpr TAlphaColor kEditorOutlineColor = 0xFF888888;
constexpr TAlphaColor kMagnifyOutsideColor = 0xB4000000;  // black at alpha 180

using Kind = TVEKImageEffect::TEffectKind;

// Going through uint32_t keeps the bit pattern of a negative value: -1 becomes 0xFFFFFFFF, opaque
// white.
TAlphaColor AsColor(Integer v) { return TAlphaColor(uint32_t(v)); }

TRectF ToRectF(const TRect& r) { return TRectF(float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)); }

// Bounds the memory a working picture can take. For a 1000 x 1000 bitmap four times its area is
// 4,000,000, so the fixed limit of 16,777,216 applies, and a region 5000 wide may be at most 3355
// high.
bool RegionUsable(const TRect& r, const TBitmap& bitmap) {
  if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
  // Widened before subtracting, because the difference of two extreme coordinates does not fit an
  // int.
  const Int64 w = Int64(r.Right) - r.Left, h = Int64(r.Bottom) - r.Top;
  const Int64 limit = std::max(kMaxImageEffectRegionPixels, 4 * Int64(bitmap.Width()) * bitmap.Height());
  return w <= limit / h;  // w * h <= limit, without overflowing
}

// Far beyond any picture, and far from overflowing when a region's size is added.
int ClampCoordinate(Int64 v) { return int(std::clamp<Int64>(v, -(Int64(1) << 30), Int64(1) << 30)); }

// A picture of the rectangle's size holding the bitmap's pixels inside it at their places; pixels outside
// the bitmap stay transparent.
std::unique_ptr<TBitmap> CopyRegion(const TBitmap& source, const TRect& r) {
  auto t = std::make_unique<TBitmap>(r.Width(), r.Height());
  t->CopyFromBitmap(source, r, 0, 0);
  return t;
}

// The picture is stretched over the bounds of the path filled next. It lands unscaled only if
// those bounds match the rectangle it was copied from.
void UsePicture(TCanvas& canvas, const TBitmap& picture) {
  canvas.Fill().SetKind(TBrushKind::Bitmap);
  canvas.Fill().Bitmap().SetBitmap(picture);
  canvas.Fill().Bitmap().SetWrapMode(TWrapMode::TileStretch);
}

void UseSolidStroke(TCanvas& canvas, float thickness, TAlphaColor color) {
  TStrokeBrush& s = canvas.Stroke();
  s.SetKind(TBrushKind::Solid);
  s.SetDash(TStrokeDash::Solid);
  s.SetThickness(thickness);
  s.SetColor(color);
}

// Draws the region's outline pulled in by the stroke, so that a region touching the right or bottom edge
// keeps its outline inside the picture.
void DrawOutline(TCanvas& canvas, const TBitmap& bitmap, const TPathData& region) {
  // The thickness is read back from the canvas, so UseSolidStroke has to run first. With a bitmap
  // 100 wide and a stroke of 4, x = 0 moves to (0 + 2) * 0.96 = 1.92 and x = 100 to 97.92, which
  // leaves room for half the stroke at the right edge.
  const float t = canvas.Stroke().Thickness();
  TPathData p(region);
  p.Translate(t / 2, t / 2);
  p.Scale(1 - t / float(bitmap.Width()), 1 - t / float(bitmap.Height()));
  canvas.DrawPath(p, 1);
}

// Converts Value1 to each filter's own scale. For a kind without a region filter the result is
// nullptr, and ApplyRegion then goes straight on to the outline.
std::unique_ptr<TFilterEffect> RegionFilter(const TVEKImageEffect& e) {
  const float v1 = float(e.Value1);
  switch (e.EffectKind) {
    case Kind::Blur: {
      auto f = std::make_unique<TGaussianBlurEffect>();
      f->SetBlurAmount(v1 / 10);
      return f;
    }
    case Kind::Pixelate: {
      // Value1 is the block size; a size of 0 or below leaves blocks of one pixel.
      const int width = e.EffectBounds.Width();
      // The filter wants a number of blocks, not their size: a region 200 wide with blocks of 30
      // gives 6.67, rounded to 7. Blocks much wider than the region would round to 0, hence the
      // minimum of 1 below.
      const Int64 count = e.Value1 > 0 ? Round(double(width) / double(e.Value1)) : width;
      auto f = std::make_unique<TPixelateEffect>();
      f->SetBlockCount(float(std::max<Int64>(count, 1)));
      return f;
    }
    case Kind::Invert: return std::make_unique<TInvertEffect>();
    case Kind::Sharpen: {
      auto f = std::make_unique<TSharpenEffect>();
      f->SetAmount(v1 / 50);
      return f;
    }
    case Kind::Sepia: {
      auto f = std::make_unique<TSepiaEffect>();
      f->SetAmount(v1 / 100);
      return f;
    }
    case Kind::Paper: {
      auto f = std::make_unique<TPaperSketchEffect>();
      f->SetbrushSize(v1 / 10);
      return f;
    }
    case Kind::Pencil: {
      auto f = std::make_unique<TPencilStrokeEffect>();
      f->SetbrushSize(v1 / 10);
      return f;
    }
    case Kind::Cartoon: {
      auto f = std::make_unique<TToonEffect>();
      // This scale runs backwards: Value1 = 0 gives 10 levels and 80 gives 2, so a higher value
      // means a coarser picture.
      f->SetLevels(10 - v1 / 10);
      return f;
    }
    default: return nullptr;
  }
}

void ApplyWholeBitmap(TBitmap& bitmap, const TVEKImageEffect& e) {
  TCanvas& canvas = bitmap.Canvas();
  // The filters work on the pixels directly: the scene only tells that the bitmap can be drawn on.
  if (!CanBeginScene(canvas)) return;
  if (e.EffectKind == Kind::Contrast) {
    TContrastEffect f;
    // Both values are offsets from neutral, so an item with zeros gives brightness 0 and contrast
    // 1.
    f.SetBrightness(float(e.Value1) / 100);
    f.SetContrast(1 + float(e.Value2) / 100);
    f.ProcessEffect(&canvas, bitmap, 0);
  } else {
    // With the bloom switched off and the base intensity at 1, only the saturation acts: 100 keeps
    // the colours and 0 leaves greys.
    TBloomEffect f;
    f.SetBaseIntensity(1);
    f.SetBaseSaturation(float(e.Value1) / 100);
    f.SetBloomIntensity(0);
    f.ProcessEffect(&canvas, bitmap, 0);
  }
}

TAlphaColor PaintColor(const TBitmap& bitmap, const TVEKImageEffect& e) {
  // Zero means "take the colour from the picture", so it cannot stand for a transparent black.
  if (e.Value2 != 0) return AsColor(e.Value2);
  if (bitmap.IsEmpty()) return TAlphaColors::Black;
  // A region reaching beyond the picture takes the nearest pixel the picture has.
  const int x = std::clamp(e.EffectBounds.Left, 0, bitmap.Width() - 1);
  const int y = std::clamp(e.EffectBounds.Top, 0, bitmap.Height() - 1);
  return bitmap.Pixel(x, y);
}

// The magnified picture of the region and, with an outline, the marked source area on the bitmap.
std::unique_ptr<TBitmap> Magnify(TBitmap& bitmap, TCanvas& canvas, const TVEKImageEffect& e,
                                 const TPathData& region) {
  const TRect& r = e.EffectBounds;
  const int w = r.Width(), h = r.Height();
  // The offsets are ten-thousandths of the region's size: with w = 200, Value2 = 2500 moves the
  // source area 50 pixels to the right. Clamping comes first so that adding w and h below cannot
  // overflow.
  const int left = ClampCoordinate(r.Left + Round(double(e.Value2) / 10000 * w));
  const int top = ClampCoordinate(r.Top + Round(double(e.Value3) / 10000 * h));
  const TRect c(left, top, left + w, top + h);

  auto t = CopyRegion(bitmap, c);
  QImage& img = t->Image();
  // Darkened before the filter runs, so that the area beyond the picture is magnified along with
  // the rest. Fully transparent pixels of the bitmap itself are darkened too.
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(line[x]) == 0) line[x] = kMagnifyOutsideColor;  // black: the same premultiplied
  }
  const float magnification = 1 + float(e.Value1) / 10;
  if (CanBeginScene(t->Canvas())) {
    TMagnifyEffect f;
    f.SetAspectRatio(float(c.Width()) / float(c.Height()));
    f.SetMagnification(magnification);
    f.SetRadius(1);
    f.SetCenter(TPointF(float(c.Width()) / 2, float(c.Height()) / 2));
    f.ProcessEffect(&t->Canvas(), *t, 0);
  }

  // A magnification of 0 or below has no source area to mark.
  if (e.OutlineWidth > 0 && magnification > 0) {
    // The mark is drawn at the source's scale, so its stroke shrinks as well: a width of 6 at
    // magnification 3 becomes 2.
    UseSolidStroke(canvas, float(e.OutlineWidth) / magnification, AsColor(e.OutlineColor));
    TPathData source(region);
    // Scaling also shifts the path towards the origin, so its bounds are measured again before it
    // is moved onto the source area's centre.
    source.Scale(1 / magnification, 1 / magnification);
    const TRectF before = source.GetBounds();
    const TPointF cCentre(float(Round((double(c.Left) + c.Right) / 2)), float(Round((double(c.Top) + c.Bottom) / 2)));
    source.Translate(float(Round(cCentre.X - before.CenterPoint().X)), float(Round(cCentre.Y - before.CenterPoint().Y)));
    const TRectF b = source.GetBounds();
    const TRectF rf = ToRectF(r);
    // The source area is marked only if both of these corners lie outside the region, since
    // ApplyRegion paints the magnified picture over the region afterwards.
    if (!rf.Contains(b.TopLeft()) && !rf.Contains(b.BottomRight())) {
      // Drawn from centre to centre and first: the source pixels then cover its one end and the
      // magnified picture the other, so that it seems to join the two edges.
      canvas.DrawLine(cCentre, rf.CenterPoint(), 1);
      const TRect pixels(ClampCoordinate(Round(b.Left)), ClampCoordinate(Round(b.Top)), ClampCoordinate(Round(b.Right)),
                         ClampCoordinate(Round(b.Bottom)));
      if (RegionUsable(pixels, bitmap)) {
        auto sourcePixels = CopyRegion(bitmap, pixels);
        UsePicture(canvas, *sourcePixels);
        canvas.FillPath(source, 1);
      }
      const float st = canvas.Stroke().Thickness();
      source.Translate(st / 2, st / 2);
      canvas.DrawPath(source, 1);
    }
  }
  return t;
}

void ApplyRegion(TBitmap& bitmap, const TVEKImageEffect& e, bool editor) {
  const TPathData region = ImageEffectRegionPath(e);
  TCanvas& canvas = bitmap.Canvas();
  {
    TSceneScope scene(canvas);
    if (!scene) return;
    const TRect& r = e.EffectBounds;

    // Stays null for Paint, which fills the region directly.
    std::unique_ptr<TBitmap> processed;
    if (e.EffectKind == Kind::Paint) {
      canvas.Fill().SetKind(TBrushKind::Solid);
      canvas.Fill().SetColor(PaintColor(bitmap, e));
      canvas.FillPath(region, float(e.Value1) / 100);
    } else if (e.EffectKind == Kind::Magnify) {
      processed = Magnify(bitmap, canvas, e, region);
    } else if (auto filter = RegionFilter(e)) {
      processed = CopyRegion(bitmap, r);
      // If no scene can begin, the unfiltered copy is painted back and the region keeps its look.
      if (CanBeginScene(processed->Canvas())) filter->ProcessEffect(&processed->Canvas(), *processed, 0);
    }
    if (processed) {
      UsePicture(canvas, *processed);
      canvas.FillPath(region, 1);
    }

    if (e.OutlineWidth >= 1) {
      UseSolidStroke(canvas, float(e.OutlineWidth), AsColor(e.OutlineColor));
      DrawOutline(canvas, bitmap, region);
    } else if (editor) {
      UseSolidStroke(canvas, 2, kEditorOutlineColor);
      // Must follow UseSolidStroke, which resets the dash to solid.
      canvas.Stroke().SetDash(TStrokeDash::Dot);
      DrawOutline(canvas, bitmap, region);
    }
  }
  // The brush's copy of the working picture is not needed any more.
  canvas.Fill().SetKind(TBrushKind::Solid);
  canvas.Fill().Bitmap().SetBitmap(TBitmap());
}

void ApplyHighlights(TBitmap& bitmap, const QList<const TVEKImageEffect*>& highlights, TAlphaColor veilColor,
                     float veilOpacity) {
  // Taken before the veil is laid: each highlight gets its clear pixels from here, with all other
  // effects already in them.
  TBitmap snapshot;
  snapshot.Assign(bitmap);
  TCanvas& canvas = bitmap.Canvas();
  {
    TSceneScope scene(canvas);
    if (!scene) return;
    canvas.Fill().SetKind(TBrushKind::Solid);
    canvas.Fill().SetColor(veilColor);
    canvas.FillRect(TRectF(0, 0, float(bitmap.Width()), float(bitmap.Height())), veilOpacity);
    for (const TVEKImageEffect* e : highlights) {
      const TPathData region = ImageEffectRegionPath(*e);
      auto clear = CopyRegion(snapshot, e->EffectBounds);
      UsePicture(canvas, *clear);
      canvas.FillPath(region, 1);
      if (e->OutlineWidth > 0) {
        UseSolidStroke(canvas, float(e->OutlineWidth), AsColor(e->OutlineColor));
        DrawOutline(canvas, bitmap, region);
      }
    }
  }
  canvas.Fill().SetKind(TBrushKind::Solid);
  canvas.Fill().Bitmap().SetBitmap(TBitmap());
}

}  // namespace

void TVEKImageEffect::Assign(const TVEKImageEffect* Source) {
  if (!Source || Source == this) return;
  *this = *Source;
}

TPathData ImageEffectRegionPath(const TVEKImageEffect& Effect) {
  const TRectF r = ToRectF(Effect.EffectBounds);
  // A region of 200 x 100 has corner radii of 10 as RoundRect and 50 as Oval; a square Oval is a
  // circle.
  const float side = std::min(r.Width(), r.Height());
  TPathData p;
  switch (Effect.ShapeType) {
    case TVEKImageEffect::TShapeType::Rectangle: p.AddRectangle(r); break;
    case TVEKImageEffect::TShapeType::RoundRect:
      p.AddRectangle(r, side / 10, side / 10, AllCorners, TCornerType::Round);
      break;
    case TVEKImageEffect::TShapeType::Oval:
      p.AddRectangle(r, side / 2, side / 2, AllCorners, TCornerType::Round);
      break;
    case TVEKImageEffect::TShapeType::Ellipse: p.AddEllipse(r); break;
  }
  return p;
}

void ApplyImageEffects(TBitmap& Bitmap, const QList<TVEKImageEffect*>& Effects, bool Editor) {
  if (Bitmap.IsEmpty()) return;
  QList<const TVEKImageEffect*> highlights;
  TAlphaColor veilColor = 0;
  float veilOpacity = 0;
  for (const TVEKImageEffect* e : Effects) {
    if (!e) continue;
    switch (e->EffectKind) {
      case Kind::Highlight:
        // There is one veil for all highlights, so the last one in the list decides its opacity
        // and colour, even if its region turns out to be unusable.
        veilOpacity = float(e->Value1) / 100;
        veilColor = AsColor(e->Value2);
        highlights.append(e);
        break;
      case Kind::Contrast:
      case Kind::Saturation: ApplyWholeBitmap(Bitmap, *e); break;
      default:
        if (RegionUsable(e->EffectBounds, Bitmap)) ApplyRegion(Bitmap, *e, Editor);
        break;
    }
  }
  if (highlights.isEmpty()) return;
  QList<const TVEKImageEffect*> usable;
  for (const TVEKImageEffect* e : highlights)
    if (RegionUsable(e->EffectBounds, Bitmap)) usable.append(e);
  // The veil is laid even when no highlight region is usable; it then simply has no clear areas.
  ApplyHighlights(Bitmap, usable, veilColor, veilOpacity);
}
