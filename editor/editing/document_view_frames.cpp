// The shown frame of the document view, the checkerboard and colour under the canvas, and the background
// picture's layer.

#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/frame.h"
#include "engine/model/object.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/numeric.h"
#include "platform/scroll_bar.h"
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// One side of a checkerboard square, and the colours of the two kinds.
constexpr int kCheckerSquare = 15;
constexpr TAlphaColor kLightA = 0xFFFAFAFA, kLightB = 0xFFF1F1F1;
constexpr TAlphaColor kDarkA = 0xFF969696, kDarkB = 0xFF8D8D8D;
// The largest background tile made at full size; a larger one is made smaller and drawn stretched.
constexpr Int64 kMaxTilePixels = Int64(64) * 1024 * 1024;
constexpr float kFrameDimmedOpacity = 0.2f;
// The largest side of a bitmap the drawing back end makes.
constexpr Int64 kMaxBitmapSide = 16384;

Int64 TileSide(double length) { return std::clamp<Int64>(Round(length), 1, kMaxBitmapSide); }

// The tile the canvas would make (the picture repeated from the top-left corner), made smaller as a whole
// by one factor so that it keeps within kMaxTilePixels; drawn stretched to full size it looks the same.
std::unique_ptr<TBitmap> MakeReducedTile(const TBitmap& picture, Int64 fullW, Int64 fullH) {
  const double k = std::sqrt(double(kMaxTilePixels) / double(fullW * fullH));
  const int w = int(std::max<Int64>(1, Trunc(double(fullW) * k)));
  const int h = int(std::max<Int64>(1, Trunc(double(fullH) * k)));
  auto tile = std::make_unique<TBitmap>(w, h);
  tile->Clear(0x00000000);
  TSceneScope scene(tile->Canvas());
  if (!scene) return tile;
  const double pw = picture.Width() * k, ph = picture.Height() * k;
  for (Int64 row = 0; double(row) * ph < h; ++row)
    for (Int64 col = 0; double(col) * pw < w; ++col) {
      const TRectF at(float(double(col) * pw), float(double(row) * ph), float(double(col + 1) * pw),
                      float(double(row + 1) * ph));
      tile->Canvas().DrawBitmap(picture, picture.BoundsF(), at, 1.0f, false);
    }
  return tile;
}

}  // namespace

// ---- Frames ----

TVEKObject* TfrmVIEW::ShownFrame() const {
  const auto& frames = CNV->Frames();
  return FFrameIndex >= 0 && FFrameIndex < frames.size() ? frames[FFrameIndex] : nullptr;
}

void TfrmVIEW::SetFrameIndex(Integer Value) {
  // An index outside the frames list shows the whole canvas.
  if (Value < -1 || Value >= CNV->Frames().size()) Value = -1;
  if (Value == FFrameIndex && Value != -1) return;
  const bool wholeCanvas = FFrameIndex == -1 || Value == -1;
  FFrameIndex = Value;
  CNV->BeginUpdate();
  try {
    EnableFrames(CNV);
  } catch (...) {
    CNV->EndUpdate();
    throw;
  }
  CNV->EndUpdate();
  if (wholeCanvas && OnSelectionChanged) OnSelectionChanged(this, Word(TVEKSelectionChangedScope::selChanged));
}

void TfrmVIEW::EnableFrames(TVEKBase* Base) {
  if (!Base) return;
  const TVEKObject* shown = ShownFrame();
  // A copy: enabling a frame never changes the children, but a handler reached from here might.
  const std::vector<TControl*> children = Base->Controls();
  for (TControl* child : children) {
    if (child == CNV->Templates()) continue;
    auto* object = dynamic_cast<TVEKObject*>(child);
    auto* frame = dynamic_cast<TVEKFrame*>(child);
    if (!frame && !(Base == CNV && object && object->IsFrame())) continue;
    child->BeginUpdate();
    const bool selected = object && (object->Selected() || Selector->Objects().contains(object));
    const bool dim = FFrameIndex >= 0 && child != shown && !selected;
    if (dim) {
      child->SetDisabledOpacity(kFrameDimmedOpacity);
      child->SetEnabled(false);
    } else {
      child->SetEnabled(true);
      // A frame shown inside a dimmed one is drawn at full strength.
      for (TFmxObject* p = child->Parent(); auto* outer = dynamic_cast<TVEKFrame*>(p); p = p->Parent())
        outer->SetDisabledOpacity(1);
    }
    child->EndUpdate();
    if (frame) EnableFrames(frame);
  }
}

// ---- Checkerboard and background colour ----

std::unique_ptr<TBitmap> TfrmVIEW::MakeCheckerTile(Word Kind) {
  const TAlphaColor a = Kind == 2 ? kDarkA : kLightA;
  const TAlphaColor b = Kind == 2 ? kDarkB : kLightB;
  auto tile = std::make_unique<TBitmap>(2 * kCheckerSquare, 2 * kCheckerSquare);
  tile->Clear(a);
  const float s = float(kCheckerSquare);
  tile->ClearRect(TRectF(s, 0, 2 * s, s), b);
  tile->ClearRect(TRectF(0, s, s, 2 * s), b);
  return tile;
}

void TfrmVIEW::SetCheckeredBackground(Word Value) {
  FCheckeredBackground = Value;
  rectCheckeredBackgroundLight->SetVisible(Value == 1);
  rectCheckeredBackgroundDark->SetVisible(Value == 2);
  // The scroll bars and their corner go with the look the background is for; each thumb stands out from
  // its track by 3:1.
  TScrollBarColors bars;
  if (Value == 2) bars = {0xFF2B2B2B, 0xFF7A7A7A, 0xFF959595, 0xFFB0B0B0};
  for (TScrollBar* bar : {VScroll, HScroll})
    if (bar) bar->SetColors(bars);
  if (pnlBottomRightFill) pnlBottomRightFill->SetColor(bars.Track);
  TRectangle* shown = Value == 1 ? rectCheckeredBackgroundLight : Value == 2 ? rectCheckeredBackgroundDark : nullptr;
  if (shown) {
    shown->SendToBack();
    shown->SetAlign(TAlignLayout::Client);
    FormLayout->Realign();
  }
}

void TfrmVIEW::UpdateBackground() {
  const TAlphaColor color = CNV->BackgroundColor();
  auto fill = [&](TRectangle* r, const TBitmap& tile) {
    TBrush& brush = r->Fill();
    if ((color >> 24) == 0) {
      brush.SetKind(TBrushKind::Bitmap);
      brush.Bitmap().SetBitmap(tile);
      brush.Bitmap().SetWrapMode(TWrapMode::Tile);
    } else {
      brush.SetKind(TBrushKind::Solid);
      brush.SetColor(color);
    }
    r->Repaint();
  };
  fill(rectCheckeredBackgroundLight, *FCheckerLight);
  fill(rectCheckeredBackgroundDark, *FCheckerDark);

  UpdateBackgroundSize();

  TPointF center;
  Single scale = -1;
  CNV->CalcBackground(TPointF(View->Width(), View->Height()), TPointF(CNV->Width(), CNV->Height()), GetCenter(),
                      GetZoom(), center, scale);
  if (scale >= 0) {
    CNVBackground->SetScale(TPointF(scale, scale));
    CNVBackground->SetPosition(TPointF(-center.X * scale, -center.Y * scale));
  }
}

void TfrmVIEW::UpdateBackgroundSize() {
  const TBitmap* picture = CNV->BackgroundImage();
  auto dropTile = [this] {
    if (CNV->TileBackgroundImage()) CNV->SetTileBackgroundImage(nullptr);
    FReducedTile.reset();
    FBackgroundKey = TBackgroundKey();
  };
  if (!picture || picture->IsEmpty() || CNV->BackgroundImageName().isEmpty()) {
    dropTile();
    CNVBackground->SetSize(0, 0);
    return;
  }
  if (CNV->BackgroundMode() == TVEKCanvas::TBackgroundMode::Fill) {
    dropTile();
    CNVBackground->SetSize(float(picture->Width()), float(picture->Height()));
    return;
  }
  // The tile is made again only when something it is made from changed: not on every update.
  const TBackgroundKey key{picture->Image().cacheKey(), int(CNV->BackgroundMode()), CNV->BackgroundSize(),
                           CNV->Size()};
  const bool haveTile = FReducedTile || CNV->TileBackgroundImage();
  if (!(key == FBackgroundKey) || !haveTile) {
    dropTile();
    const Int64 fullW = TileSide(CNV->Width() * CNV->BackgroundSize());
    const Int64 fullH = TileSide(CNV->Height() * CNV->BackgroundSize());
    if (fullW * fullH <= kMaxTilePixels) {
      std::unique_ptr<TBitmap> tile = CNV->MakeTileBackgroundImage();
      if (!tile) {
        CNVBackground->SetSize(0, 0);
        return;
      }
      CNV->SetTileBackgroundImage(tile.release());
    } else {
      FReducedTile = MakeReducedTile(*picture, fullW, fullH);
    }
    FBackgroundKey = key;
  }
  CNVBackground->SetSize(float(TileSide(CNV->Width() * CNV->BackgroundSize())),
                         float(TileSide(CNV->Height() * CNV->BackgroundSize())));
}

void TfrmVIEW::CanvasPaintBackground(TControl* Sender, TCanvas* Canvas, const TRectF& ARect) {
  if (!Canvas || !(CNVBackground->Width() > 0)) return;
  const TBitmap* bitmap = CNV->BackgroundImage();
  if (CNV->BackgroundMode() == TVEKCanvas::TBackgroundMode::Tile)
    bitmap = CNV->TileBackgroundImage() ? CNV->TileBackgroundImage() : FReducedTile.get();
  if (!bitmap || bitmap->Width() == 0 || !(ARect.Width() > 0) || !(ARect.Height() > 0)) return;

  // Only the part of the layer within one view size around the view area is drawn: zoomed in, the layer
  // can be many times larger than what can be seen.
  const TMatrix matrix = Sender->PaintMatrix();
  TRectF region = View->AbsoluteRect();
  region.Inflate(region.Width(), region.Height());
  const TMatrix inverse = matrix.Inverse();
  const TPointF corners[4] = {inverse.Map(region.TopLeft()), inverse.Map(TPointF(region.Right, region.Top)),
                              inverse.Map(region.BottomRight()), inverse.Map(TPointF(region.Left, region.Bottom))};
  const TRectF dst = IntersectRect(ARect, NormalizeRectF(corners, 4));
  if (!(dst.Width() > 0) || !(dst.Height() > 0)) return;
  const float kx = float(bitmap->Width()) / ARect.Width();
  const float ky = float(bitmap->Height()) / ARect.Height();
  const TRectF src((dst.Left - ARect.Left) * kx, (dst.Top - ARect.Top) * ky, (dst.Right - ARect.Left) * kx,
                   (dst.Bottom - ARect.Top) * ky);
  TStateScope state(*Canvas);
  Canvas->SetMatrix(matrix);
  Canvas->DrawBitmap(*bitmap, src, dst, CNV->BackgroundOpacity() * Sender->AbsoluteOpacity());
}
