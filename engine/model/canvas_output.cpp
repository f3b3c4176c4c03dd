// Pictures of the canvas (the whole content, frames, chosen objects) and the parallax background.

#include "engine/model/canvas.h"

#include "engine/model/bitmap_routines.h"
#include "engine/model/custom_shape.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/exception.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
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

// The control's own paint-to flag (InPaintTo also answers for its ancestors).
bool OwnInPaintTo(const TControl* c) {
  if (!c->InPaintTo()) return false;
  const TControl* p = c->ParentControl();
  return !(p && p->InPaintTo());
}

void ForEachBase(TControl* parent, const std::function<void(TVEKBase*)>& f) {
  for (int i = 0; i < parent->ControlsCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TVEKBase*>(c)) f(b);
    ForEachBase(c, f);
  }
}

// Renderings set paint-to and preview painting, under which effect fills keep their last capture; in
// programs without a live view there has been none, so they are captured here first.
void RefreshEffectFills(TVEKCanvas* canvas) {
  std::vector<TVEKCustomShape*> shapes;
  ForEachBase(canvas, [&shapes](TVEKBase* b) {
    if (auto* s = dynamic_cast<TVEKCustomShape*>(b))
      if (s->FillEffect()) shapes.push_back(s);
  });
  for (TVEKCustomShape* s : shapes) s->UpdateFillEffect();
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
  if (!c.BeginScene()) return tile;
  for (int y = 0; y < h; y += picture->Height())
    for (int x = 0; x < w; x += picture->Width()) {
      const TRectF at(float(x), float(y), float(x + picture->Width()), float(y + picture->Height()));
      c.DrawBitmap(*picture, picture->BoundsF(), at, 1.0f, true);
    }
  c.EndScene();
  return tile;
}

void TVEKCanvas::PaintBackground(TCanvas* ACanvas, const TRectF& ACanvasRect, Single, Single BackgroundScale,
                                 Single RotationAngle, const TPointF& BackgroundCenter) {
  if (!ACanvas) return;
  const int state = ACanvas->SaveState();
  struct TRestore {
    TCanvas* c;
    int token;
    ~TRestore() { c->RestoreState(token); }
  } restore{ACanvas, state};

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
  ACanvas->SetMatrix(TMatrix::CreateTranslation(-rc.X, -rc.Y) *
                     TMatrix::CreateRotation(float(RotationAngle * 0.017453292519943295)) *
                     TMatrix::CreateTranslation(rc.X, rc.Y));
  ACanvas->DrawBitmap(*picture, picture->BoundsF(), dst, FBackgroundOpacity * Opacity(), false);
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
  // Checked before anything changes, so a damaged request leaves the canvas untouched.
  if (EndFrame < StartFrame) return false;
  for (Integer i = StartFrame; i <= EndFrame; ++i)
    if (i != -1 && (i < 0 || i >= FFrames.size()))
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
  const Int64 n = Int64(EndFrame) - StartFrame + 1;
  const bool separate = n * W > kMaxStripWidth;
  if (!SizeOk(separate ? W : n * W, H)) return false;

  const QString encoder = EncoderName(SaveRawBitmap, SaveFormat);
  std::unique_ptr<TBitmap> bitmap = FreshBitmap(int(separate ? W : n * W), H, FBackgroundColor, SaveFormat);
  bool painted = true;

  // ---- Preparation (undone below, whatever happens) ----
  IScene* scene = Scene();
  if (scene) scene->DisableUpdating();
  const bool oldAlignDisabled = AlignDisabled();
  const bool oldInPaintTo = OwnInPaintTo(this);
  SetAlignDisabled(true);
  SetInPaintTo(true);
  FPaintingPreview = true;
  std::vector<std::pair<TVEKBase*, float>> dimmed;
  BeginUpdate();
  ForEachBase(this, [&dimmed](TVEKBase* b) {
    dimmed.emplace_back(b, b->DisabledOpacity());
    b->SetDisabledOpacity(1);
  });
  EndUpdate();
  TFmxObject* oldParent = Parent();
  const TPointF oldPosition = Position();
  const TPointF oldScale = Scale();
  const float oldRotation = RotationAngle();
  const TPointF oldRotationCenter = RotationCenter();
  const float oldOpacity = Opacity();
  TCanvas* oldTemp = TempCanvas();

  const auto restore = [&]() {
    SetOpacity(oldOpacity);
    SetRotationCenter(oldRotationCenter);
    SetRotationAngleNoChange(oldRotation);
    SetScaleNoChange(oldScale);
    SetPositionNoChange(oldPosition);
    if (Parent() != oldParent) SetParent(oldParent);
    SetTempCanvas(oldTemp);
    BeginUpdate();
    for (const auto& [b, opacity] : dimmed) b->SetDisabledOpacity(opacity);
    EndUpdate();
    FPaintingPreview = false;
    SetInPaintTo(oldInPaintTo);
    SetAlignDisabled(oldAlignDisabled);
    if (scene) scene->EnableUpdating();
  };

  try {
    try {
      RefreshEffectFills(this);
    } catch (const Exception&) {
      painted = false;
    }
    SetTempCanvas(&bitmap->Canvas());
    if (oldParent) SetParent(nullptr);

    for (Integer i = StartFrame; i <= EndFrame; ++i) {
      TRectF d, s;
      TPointF c(0, 0);
      if (i == -1) {
        SetOpacity(0.5f);
        if (AResultItems) AResultItems->Add(QString());
        d = TRectF(0, 0, float(W), float(H));
        s = Grown(DoAutosize(false), 0.05f);
        SetRotationAngleNoChange(0);
        SetRotationCenter(TPointF(0, 0));
      } else {
        TVEKObject* f = FFrames[i];
        SetOpacity(1);
        if (AResultItems) AResultItems->AddObject(f->Name(), f);
        const float left = separate ? 0.0f : float(Int64(i - StartFrame) * W);
        d = TRectF(left, 0, left + float(W), float(H));
        c = f->TotalCenterpoint();
        const float sc = f->TotalScale();
        const float hw = f->Width() * sc / 2, hh = f->Height() * sc / 2;
        s = TRectF(c.X - hw, c.Y - hh, c.X + hw, c.Y + hh);
        if (f->FramePosition() == TVEKObject::TVEKFramePosition::FitMargin) s = Grown(s, 0.05f);
        SetRotationAngleNoChange(-f->RotationAngle());
        SetRotationCenter(TPointF(Width() > 0 ? c.X / Width() : 0.5f, Height() > 0 ? c.Y / Height() : 0.5f));
      }

      if (s.Width() > 0 && s.Height() > 0) {
        float f;
        TPointF pos;
        if (s.Width() / s.Height() > d.Width() / d.Height()) {
          f = d.Width() / s.Width();
          pos = TPointF(d.Left - s.Left * f, d.Top - s.Top * f + (d.Height() - s.Height() * f) / 2);
        } else {
          f = d.Height() / s.Height();
          pos = TPointF(d.Left - s.Left * f + (d.Width() - s.Width() * f) / 2, d.Top - s.Top * f);
        }
        SetScaleNoChange(TPointF(f, f));
        SetPositionNoChange(pos);

        TCanvas& bc = bitmap->Canvas();
        if (bc.BeginScene()) {
          try {
            bc.SetMatrix(TMatrix::Identity());
            bc.IntersectClipRect(d);
            TPointF bgCenter;
            Single bgScale = 1;
            CalcBackground(TPointF(d.Width(), d.Height()), TPointF(Width(), Height()), c, d.Width() / s.Width(),
                           bgCenter, bgScale);
            PaintBackground(&bc, d, d.Width() / s.Width(), bgScale, RotationAngle(), bgCenter);
            bc.SetMatrix(AbsoluteMatrix());
            PaintInternal();
          } catch (const Exception&) {
            painted = false;
          }
          bc.EndScene();
        } else {
          painted = false;
        }
      } else {
        painted = false;
      }

      if (separate && i < EndFrame) {
        SaveBitmapToStream(*bitmap, AResultStream, encoder, nullptr);
        bitmap = FreshBitmap(W, H, FBackgroundColor, SaveFormat);
        SetTempCanvas(&bitmap->Canvas());
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  SaveBitmapToStream(*bitmap, AResultStream, encoder, nullptr);
  return painted;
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

  IScene* scene = Scene();
  if (scene) scene->DisableUpdating();
  const bool oldAlignDisabled = AlignDisabled();
  const bool oldInPaintTo = OwnInPaintTo(this);
  SetAlignDisabled(true);
  SetInPaintTo(true);
  FPaintingPreview = true;
  const auto restoreCanvas = [&]() {
    FPaintingPreview = false;
    SetInPaintTo(oldInPaintTo);
    SetAlignDisabled(oldAlignDisabled);
    if (scene) scene->EnableUpdating();
  };

  bool painted = true;
  auto bitmap = std::make_unique<TBitmap>(int(w), int(h));
  try {
    try {
      RefreshEffectFills(this);
    } catch (const Exception&) {
      painted = false;
    }
    bitmap->Clear(0x00FFFFFF);
    TCanvas& bc = bitmap->Canvas();
    if (bc.BeginScene()) {
      for (TVEKObject* o : AList) {
        TFmxObject* oldParent = o->Parent();
        const TPointF oldPosition = o->Position();
        TCanvas* oldTemp = o->TempCanvas();
        const bool oldObjectInPaintTo = OwnInPaintTo(o);
        const int state = bc.SaveState();
        try {
          o->SetTempCanvas(&bc);
          // Detached, the object no longer sees the canvas's paint-to state; it gets its own.
          o->SetParent(nullptr);
          o->SetInPaintTo(true);
          o->UpdateEffects();
          const TRectF b = o->BoundsRect();
          o->SetPositionNoChange(TPointF(b.Left - u.Left, b.Top - u.Top));
          o->PaintInternal();
        } catch (const Exception&) {
          painted = false;
        }
        bc.RestoreState(state);
        o->SetPositionNoChange(oldPosition);
        o->SetInPaintTo(oldObjectInPaintTo);
        o->SetParent(oldParent);
        o->SetPosition(oldPosition);
        o->SetTempCanvas(oldTemp);
      }
      bc.EndScene();
    } else {
      painted = false;
    }
  } catch (...) {
    restoreCanvas();
    throw;
  }
  restoreCanvas();
  SaveBitmapToStream(*bitmap, AResultStream, SaveFormat, nullptr);
  return painted;
}
