// Pictures of the canvas (the whole content, frames, chosen objects) and the parallax background.

#include "engine/model/canvas.h"

#include "engine/model/bitmap_routines.h"
#include "engine/model/custom_shape.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/messages.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A strip of frames up to this width is one picture; wider ranges get one picture per frame.
constexpr Integer kMaxStripWidth = 8000;
// Sides and areas beyond these come from a damaged project, not from a picture anyone wants.
constexpr Integer kMaxSide = 32768;
constexpr Int64 kMaxPixels = Int64(1) << 27;
constexpr int kMaxTileSide = 16384;

bool SizeOk(Int64 w, Int64 h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

QString Extension(const QString& fileName) {
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  const int slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  return dot > slash ? fileName.mid(dot) : QString();
}

QString EncoderName(bool raw, const QString& saveFormat) {
  if (raw) return QStringLiteral("dummy.bmp");
  if (saveFormat.isEmpty()) return QStringLiteral("dummy.jpg");
  return saveFormat;
}

// PNG keeps a transparent background; every other format gets an opaque one.
std::unique_ptr<TBitmap> FreshBitmap(int w, int h, TAlphaColor background, const QString& saveFormat) {
  auto b = std::make_unique<TBitmap>(w, h);
  b->Clear(0x00000000);
  const bool png = Extension(saveFormat).toLower() == QLatin1String(".png");
  if ((background >> 24) != 0 || !png) b->Clear((background >> 24) == 0 ? 0xFFFFFFFF : background);
  return b;
}

TRectF Grown(const TRectF& r, float fraction) {
  return r.Inflated(r.Width() * fraction, r.Height() * fraction);
}

// Every drawing object below the parent, at any depth.
void ForEachObject(const TControl& parent, const std::function<void(TVEKObject*)>& f) {
  for (TVEKObject* o : ChildObjects(parent)) {
    f(o);
    ForEachObject(*o, f);
  }
}

// Effect fills keep their last capture while a render paints; in programs without a live view there has
// been none, so they are captured here first, as the render will see what lies beneath them. Only those
// that reach one of the areas (canvas coordinates) the render shows: a frame's picture needs none of
// the other frames' glasses, and each capture costs what lies beneath it.
void RefreshEffectFills(TVEKCanvas* canvas, const TPaintContext& render, const std::vector<TRectF>& areas) {
  std::vector<TVEKCustomShape*> shapes;
  ForEachObject(*canvas, [&](TVEKObject* o) {
    auto* s = dynamic_cast<TVEKCustomShape*>(o);
    if (!s || !s->FillEffect()) return;
    const TRectF r = canvas->AbsoluteToLocal(s->UpdateRect());
    // A box that is no number reaches everywhere.
    const bool reaches = std::any_of(areas.begin(), areas.end(), [&r](const TRectF& a) {
      return !(r.Right < a.Left || r.Left > a.Right || r.Bottom < a.Top || r.Top > a.Bottom);
    });
    if (reaches) shapes.push_back(s);
  });
  for (TVEKCustomShape* s : shapes) s->UpdateFillEffect(render);
}

// The areas a render of the entries StartFrame..EndFrame shows, each grown to the circle around it so
// that a turned frame stays inside.
std::vector<TRectF> EntryAreas(TVEKCanvas& canvas, Integer StartFrame, Integer EndFrame) {
  std::vector<TRectF> areas;
  for (Integer i = StartFrame; i <= EndFrame; ++i) {
    const TRectF s = canvas.EntrySourceRect(i);
    const float r = std::hypot(s.Width(), s.Height()) / 2;
    const float cx = (s.Left + s.Right) / 2, cy = (s.Top + s.Bottom) / 2;
    areas.push_back(TRectF(cx - r, cy - r, cx + r, cy + r));
  }
  return areas;
}

// Everywhere: for renders of objects wherever they are.
const std::vector<TRectF> kEverywhere{TRectF(-1e30f, -1e30f, 1e30f, 1e30f)};

// For the length of a render: the host's scene reports no repaints (refreshing the effect fills repaints
// the shapes) and the canvas aligns nothing. Everything else a render needs travels in its paint
// context, so nothing else on the canvas or its objects changes.
class TRenderScope {
 public:
  explicit TRenderScope(TVEKCanvas& canvas)
      : FCanvas(canvas), FScene(canvas.Scene()), FAlignDisabled(canvas.AlignDisabled()) {
    if (FScene) FScene->DisableUpdating();
    canvas.SetAlignDisabled(true);
  }
  ~TRenderScope() {
    FCanvas.SetAlignDisabled(FAlignDisabled);
    if (FScene) FScene->EnableUpdating();
  }
  TRenderScope(const TRenderScope&) = delete;
  TRenderScope& operator=(const TRenderScope&) = delete;

 private:
  TVEKCanvas& FCanvas;
  IScene* FScene;
  bool FAlignDisabled;
};

// The context of a render: a paint-to into the picture, as a preview.
TPaintContext RenderContext(TCanvas* target, const TMatrix& matrix, float opacity, bool fullStrength) {
  return TPaintContext{
      .Canvas = target, .Matrix = matrix, .Opacity = opacity, .PaintTo = true, .Preview = true,
      .FullStrength = fullStrength};
}

}  // namespace

// ---- Background ----

void TVEKCanvas::CalcBackground(const TPointF& ViewportSize, const TPointF& CanvasSize, const TPointF& CanvasCenter,
                                Single CanvasScale, TPointF& BackgroundCenter, Single& BackgroundScale) const {
  const TBitmap* picture = BackgroundImage();
  if (!picture || picture->Width() == 0) return;
  const TPointF& v = ViewportSize;
  const TPointF& z = CanvasSize;
  // Without extent there is no fit to compute; the outputs stay as they were.
  if (z.X <= 0 || z.Y <= 0 || v.X <= 0 || v.Y <= 0 || picture->Height() == 0) return;
  TPointF p;
  Single s;
  if (FBackgroundMode == TBackgroundMode::Fill) {
    p = TPointF(float(picture->Width()), float(picture->Height()));
    const TRectF covered = TRectF(0, 0, z.X, z.Y).FitInto(TRectF(0, 0, p.X, p.Y));
    s = z.X / covered.Width() * FBackgroundSize;
  } else {
    p = z * FBackgroundSize;
    s = 1;
  }
  const TRectF fitted = TRectF(0, 0, z.X, z.Y).FitInto(TRectF(0, 0, v.X, v.Y));
  const Single k = fitted.Width() / z.X;
  const Single q = (100 - FBackgroundDistance) / 100.0f;
  BackgroundScale = ((CanvasScale / k - 1) * q + 1) * k * s;
  BackgroundCenter = TPointF(p.X / 2 + CanvasCenter.X * q / s, p.Y / 2 + CanvasCenter.Y * q / s);
}

std::unique_ptr<TBitmap> TVEKCanvas::MakeTileBackgroundImage() const {
  const TBitmap* picture = BackgroundImage();
  if (!picture || picture->IsEmpty()) return nullptr;
  const int w = int(std::clamp<Int64>(Round(Width() * FBackgroundSize), 1, kMaxTileSide));
  const int h = int(std::clamp<Int64>(Round(Height() * FBackgroundSize), 1, kMaxTileSide));
  auto tile = std::make_unique<TBitmap>(w, h);
  tile->Clear(0x00000000);
  TCanvas& c = tile->Canvas();
  TSceneScope scene(c);
  if (!scene) return tile;
  for (int y = 0; y < h; y += picture->Height())
    for (int x = 0; x < w; x += picture->Width()) {
      const TRectF at(float(x), float(y), float(x + picture->Width()), float(y + picture->Height()));
      c.DrawBitmap(*picture, picture->BoundsF(), at, 1.0f, true);
    }
  return tile;
}

void TVEKCanvas::PaintBackground(TCanvas* ACanvas, const TRectF& ACanvasRect, Single CanvasScale,
                                 Single BackgroundScale, Single RotationAngle, const TPointF& BackgroundCenter) {
  PaintBackground(ACanvas, ACanvasRect, CanvasScale, BackgroundScale, RotationAngle, BackgroundCenter, Opacity());
}

void TVEKCanvas::PaintBackground(TCanvas* ACanvas, const TRectF& ACanvasRect, Single, Single BackgroundScale,
                                 Single RotationAngle, const TPointF& BackgroundCenter, Single CanvasOpacity) const {
  if (!ACanvas) return;
  TStateScope state(*ACanvas);

  // The colour replaces what is there, so a half-transparent background colour comes out as itself and
  // not doubled over the fresh picture's fill.
  ACanvas->ClearRect(ACanvasRect, FBackgroundColor);

  // Where no view built the tile bitmap (the console programs), it is made here, so tile mode looks the
  // same in every program.
  std::unique_ptr<TBitmap> madeTile;
  const TBitmap* picture = BackgroundImage();
  if (FBackgroundMode == TBackgroundMode::Tile) {
    picture = TileBackgroundImage();
    if (!picture || picture->Width() == 0) {
      madeTile = MakeTileBackgroundImage();
      picture = madeTile.get();
    }
  }
  if (!picture || picture->Width() == 0) return;

  const Single b = BackgroundScale;
  const TPointF rc = ACanvasRect.CenterPoint();
  TRectF dst(0, 0, picture->Width() * b, picture->Height() * b);
  dst.Offset(rc.X - BackgroundCenter.X * b, rc.Y - BackgroundCenter.Y * b);
  ACanvas->SetMatrix(RotationAbout(rc, RotationAngle));
  ACanvas->DrawBitmap(*picture, picture->BoundsF(), dst, FBackgroundOpacity * CanvasOpacity, false);
}

// ---- Pictures ----

bool TVEKCanvas::FetchPreviewImage(Integer Frame, TStream& AStream, const QString& SaveFormat) {
  TStringList items;
  const bool valid = Frame >= 0 && Frame < FFrames.size();
  Integer w = Integer(Round(Width()));
  Integer h = Integer(Round(Height()));
  if (valid) {
    w = Integer(Round(FFrames[Frame]->Width()));
    h = Integer(Round(FFrames[Frame]->Height()));
  }
  const Integer index = valid ? Frame : -1;
  return FetchFramesImages(index, index, w, h, &items, AStream, false, SaveFormat);
}

bool TVEKCanvas::FetchFramesImages(Integer StartFrame, Integer EndFrame, Integer W, Integer H,
                                   TStringList* AResultItems, TStream& AResultStream, bool SaveRawBitmap,
                                   const QString& SaveFormat) {
  // Checked before anything is drawn, so a damaged request writes nothing.
  if (EndFrame < StartFrame) return false;
  for (Integer i = StartFrame; i <= EndFrame; ++i)
    if (i != -1 && (i < 0 || i >= FFrames.size())) throw EListError(SListIndexError(i));
  const Int64 n = Int64(EndFrame) - StartFrame + 1;
  const bool separate = n * W > kMaxStripWidth;
  if (!SizeOk(separate ? W : n * W, H)) return false;

  const QString encoder = EncoderName(SaveRawBitmap, SaveFormat);
  std::unique_ptr<TBitmap> bitmap = FreshBitmap(int(separate ? W : n * W), H, FBackgroundColor, SaveFormat);
  bool painted = true;
  {
    TRenderScope render(*this);
    try {
      RefreshEffectFills(this, RenderContext(nullptr, TMatrix(), 1, true), EntryAreas(*this, StartFrame, EndFrame));
    } catch (const Exception&) {
      painted = false;
    }
    for (Integer i = StartFrame; i <= EndFrame; ++i) {
      if (AResultItems) {
        if (i == -1)
          AResultItems->Add(QString());
        else
          AResultItems->AddObject(FFrames[i]->Name(), FFrames[i]);
      }
      const float left = separate ? 0.0f : float(Int64(i - StartFrame) * W);
      if (!PaintEntry(*bitmap, i, TRectF(left, 0, left + float(W), float(H)))) painted = false;
      if (separate && i < EndFrame) {
        SaveBitmapToStream(*bitmap, AResultStream, encoder, nullptr);
        bitmap = FreshBitmap(W, H, FBackgroundColor, SaveFormat);
      }
    }
  }
  SaveBitmapToStream(*bitmap, AResultStream, encoder, nullptr);
  return painted;
}

bool TVEKCanvas::FetchFrameBitmap(Integer Frame, Integer W, Integer H, TBitmap& ABitmap) {
  if (Frame != -1 && (Frame < 0 || Frame >= FFrames.size())) throw EListError(SListIndexError(Frame));
  if (!SizeOk(W, H)) return false;
  std::unique_ptr<TBitmap> bitmap = FreshBitmap(int(W), int(H), FBackgroundColor, QStringLiteral("dummy.bmp"));
  bool painted = true;
  {
    TRenderScope render(*this);
    try {
      RefreshEffectFills(this, RenderContext(nullptr, TMatrix(), 1, true), EntryAreas(*this, Frame, Frame));
    } catch (const Exception&) {
      painted = false;
    }
    if (!PaintEntry(*bitmap, Frame, TRectF(0, 0, float(W), float(H)))) painted = false;
  }
  ABitmap.Assign(*bitmap);
  return painted;
}

TRectF TVEKCanvas::EntrySourceRect(Integer Index) {
  // The whole content; or a frame's rectangle about its centre, at its scale.
  if (Index == -1) return Grown(DoAutosize(false), 0.05f);
  TVEKObject* f = FFrames[Index];
  const TPointF c = f->TotalCenterpoint();
  const float sc = f->TotalScale();
  const float hw = f->Width() * sc / 2, hh = f->Height() * sc / 2;
  const TRectF s(c.X - hw, c.Y - hh, c.X + hw, c.Y + hh);
  return f->FramePosition() == TVEKObject::TVEKFramePosition::FitMargin ? Grown(s, 0.05f) : s;
}

bool TVEKCanvas::PaintEntry(TBitmap& ABitmap, Integer Index, const TRectF& d) {
  // The canvas is drawn as if detached from its host, moved, scaled and turned so that the area S fills
  // D; each of these goes into the render's matrix, none onto the canvas.
  const TRectF s = EntrySourceRect(Index);
  TPointF c(0, 0);
  float opacity = 1;
  float rotation = 0;
  TPointF rotationCenter(0, 0);
  if (Index == -1) {
    // The whole content, at half opacity over the background.
    opacity = 0.5f;
  } else {
    const TVEKObject* f = FFrames[Index];
    c = f->TotalCenterpoint();
    // The frame comes out upright.
    rotation = -f->RotationAngle();
    rotationCenter = TPointF(Width() > 0 ? c.X / Width() : 0.5f, Height() > 0 ? c.Y / Height() : 0.5f);
  }
  if (!(s.Width() > 0 && s.Height() > 0)) return false;

  float f;
  TPointF pos;
  if (s.Width() / s.Height() > d.Width() / d.Height()) {
    f = d.Width() / s.Width();
    pos = TPointF(d.Left - s.Left * f, d.Top - s.Top * f + (d.Height() - s.Height() * f) / 2);
  } else {
    f = d.Height() / s.Height();
    pos = TPointF(d.Left - s.Left * f + (d.Width() - s.Width() * f) / 2, d.Top - s.Top * f);
  }
  const TMatrix matrix = LocalMatrixFor(pos, TPointF(f, f), rotation, rotationCenter, Width(), Height());

  TCanvas& bc = ABitmap.Canvas();
  TSceneScope scene(bc);
  if (!scene) return false;
  try {
    bc.SetMatrix(TMatrix::Identity());
    bc.IntersectClipRect(d);
    TPointF bgCenter;
    Single bgScale = 1;
    CalcBackground(TPointF(d.Width(), d.Height()), TPointF(Width(), Height()), c, d.Width() / s.Width(), bgCenter,
                   bgScale);
    PaintBackground(&bc, d, d.Width() / s.Width(), bgScale, rotation, bgCenter, opacity);
    // The objects that the editor dims are drawn at full strength.
    PaintTree(RenderContext(&bc, matrix, opacity, true));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

bool TVEKCanvas::FetchSelectedObjects(Integer, Integer, const QList<TVEKObject*>& AList, TStream& AResultStream,
                                      bool, const QString& SaveFormat) {
  if (AList.isEmpty()) return true;
  TRectF u;
  bool first = true;
  for (TVEKObject* o : AList) {
    const TRectF r = o->PaintRect(o->RotationAngle(), true);
    u = first ? r : UnionRect(u, r);
    first = false;
  }
  const Int64 w = Round(u.Width());
  const Int64 h = Round(u.Height());
  if (!SizeOk(w, h)) return false;

  bool painted = true;
  auto bitmap = std::make_unique<TBitmap>(int(w), int(h));
  {
    TRenderScope render(*this);
    try {
      RefreshEffectFills(this, RenderContext(nullptr, TMatrix(), 1, false), kEverywhere);
    } catch (const Exception&) {
      painted = false;
    }
    bitmap->Clear(0x00FFFFFF);
    TCanvas& bc = bitmap->Canvas();
    TSceneScope scene(bc);
    if (scene) {
      for (TVEKObject* o : AList) {
        // Each object is drawn as if detached from its parent, with its top-left corner where its
        // rectangle lies within the union: in its own coordinates, at its own opacity.
        try {
          o->UpdateEffects();
          const TRectF b = o->BoundsRect();
          const TMatrix matrix = LocalMatrixFor(TPointF(b.Left - u.Left, b.Top - u.Top), o->Scale(),
                                                o->RotationAngle(), o->RotationCenter(), o->Width(), o->Height());
          const float opacity = o->Enabled() ? o->Opacity() : o->Opacity() * o->DisabledOpacity();
          o->PaintTree(RenderContext(&bc, matrix, opacity, false));
        } catch (const Exception&) {
          painted = false;
        }
      }
    } else {
      painted = false;
    }
  }
  SaveBitmapToStream(*bitmap, AResultStream, SaveFormat, nullptr);
  return painted;
}
