/*
 * Paints shapes, images and text through a QPainter on a bitmap, on a paint device, or on a
 * painter that the caller lends. The outermost BeginScene sets FPainter and the matching EndScene
 * clears it; drawing calls made without a painter do nothing. Shapes are turned into painter paths
 * and end in FillShape or StrokeShape, which apply the call's opacity and fit the brush to the
 * path's bounds. The canvas matrix is combined with the transform the painter started with.
 * SaveState and RestoreState keep matrix, brushes and font on a stack that moves together with the
 * painter's own.
 */
#include "platform/canvas.h"

#include "platform/bitmap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

// ---- TFont -----------------------------------------------------------------------------------------

void TFont::SetFamily(const QString& f) {
  if (f == FFamily) return;
  FFamily = f;
  if (OnChanged) OnChanged();
}

void TFont::SetSize(float s) {
  if (s == FSize) return;
  FSize = s;
  if (OnChanged) OnChanged();
}

void TFont::SetStyle(TFontStyles s) {
  if (s == FStyle) return;
  FStyle = s;
  if (OnChanged) OnChanged();
}

void TFont::Assign(const TFont& o) {
  if (&o == this) return;
  FFamily = o.FFamily;
  FSize = o.FSize;
  FStyle = o.FStyle;
  if (OnChanged) OnChanged();
}

QFont TFont::ToQt() const {
  QFont f(FFamily);
  // Sizes are in local units (pixels at scale 1), whatever the device's resolution.
  f.setPixelSize(1);
  // A size of 16 becomes 12 points, which is 16 pixels at 96 DPI. The lower bound is there because
  // Qt refuses point sizes of zero or less.
  f.setPointSizeF(std::max(0.01, double(FSize) * 72.0 / 96.0));
  f.setBold(FStyle & fsBold);
  f.setItalic(FStyle & fsItalic);
  f.setUnderline(FStyle & fsUnderline);
  f.setStrikeOut(FStyle & fsStrikeOut);
  return f;
}

// ---- TCanvas ---------------------------------------------------------------------------------------

namespace {

// A saved state given back, kept for the next save: every control saves and restores the canvas around
// its paint, and making a state (two brushes, each with its own bitmap) costs more than filling one.
struct TSpareState {
  // The pool deletes states through this base, so the destructor has to be virtual for the brushes
  // and the font to be destroyed.
  virtual ~TSpareState() = default;
};

}  // namespace

// The part of a saved state that QPainter does not know about; clip, opacity and the like are kept
// by the painter's own save().
struct TCanvas::TSavedState : TSpareState {
  TMatrix Matrix;
  TBrush Fill;
  TStrokeBrush Stroke;
  TFont Font;
};

namespace {

// Per thread, since canvases paint on worker threads too; a few dozen cover the deepest control tree.
constexpr size_t kSpareStates = 64;
// Only RestoreState adds to this pool, and only TSavedState objects. The static_cast in SaveState
// relies on that.
thread_local std::vector<std::unique_ptr<TSpareState>> gSpareStates;

// Fonts are sized for 96 DPI; a device with another logical resolution gets the size it needs.
QFont DeviceFont(const TFont& font, const QPaintDevice* device) {
  QFont f = font.ToQt();
  const int dpi = device ? device->logicalDpiY() : 96;
  // Converts back by the device's own resolution: size 16 at 192 DPI gives 6 points, again 16
  // device pixels.
  if (dpi > 0 && dpi != 96) f.setPointSizeF(std::max(0.01, double(font.Size()) * 72.0 / dpi));
  return f;
}

int AlignFlags(TTextAlign h, TTextAlign v, bool wordWrap) {
  int flags = 0;
  switch (h) {
    case TTextAlign::Center: flags |= Qt::AlignHCenter; break;
    case TTextAlign::Leading: flags |= Qt::AlignLeft; break;
    case TTextAlign::Trailing: flags |= Qt::AlignRight; break;
  }
  switch (v) {
    case TTextAlign::Center: flags |= Qt::AlignVCenter; break;
    case TTextAlign::Leading: flags |= Qt::AlignTop; break;
    case TTextAlign::Trailing: flags |= Qt::AlignBottom; break;
  }
  if (wordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

// Multiplies the painter's opacity for the length of a block and puts the old value back on every
// way out. A call at 0.5 on a painter already at 0.5 paints at 0.25. It is cheaper than a full
// save() when nothing else changes.
class OpacityScope {
 public:
  OpacityScope(QPainter* p, float opacity) : FPainter(p), FOld(p->opacity()) {
    p->setOpacity(FOld * std::clamp(double(opacity), 0.0, 1.0));
  }
  ~OpacityScope() { FPainter->setOpacity(FOld); }

 private:
  QPainter* FPainter;
  qreal FOld;
};

}  // namespace

TCanvas::TCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
TCanvas::TCanvas(QPaintDevice* device) : FDevice(device) {}
TCanvas::TCanvas(QPainter* external) : FExternal(external) {}

// Closes scenes left open, so that an own painter is ended and a lent one gets its state back.
TCanvas::~TCanvas() {
  while (FSceneCount > 0) EndScene();
}

// Scenes nest: only the outermost call opens a painter, inner ones just count. After false nothing
// is open and the count is unchanged, so only a call that returned true needs an EndScene.
bool TCanvas::BeginScene() {
  if (FSceneCount > 0) {
    ++FSceneCount;
    return true;
  }
  if (FExternal) {
    if (!FExternal->isActive()) return false;
    // Paired with the restore() in EndScene, so the caller's hints, transform and clip come back
    // after the scene.
    FExternal->save();
    FPainter = FExternal;
  } else {
    QPaintDevice* dev = FBitmap ? static_cast<QPaintDevice*>(&FBitmap->FImage) : FDevice;
    if (!dev || (FBitmap && FBitmap->IsEmpty())) return false;
    FOwnPainter = std::make_unique<QPainter>();
    if (!FOwnPainter->begin(dev)) {
      FOwnPainter.reset();
      return false;
    }
    FPainter = FOwnPainter.get();
  }
  FPainter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  // A lent painter may arrive with a transform of its own. It is kept here and combined with each
  // later matrix, so the identity matrix means the caller's coordinates.
  FBase = FPainter->worldTransform();
  FMatrix = TMatrix::Identity();
  // States saved before the scene have no painter save() behind them; leaving them here would make
  // RestoreState call restore() on the painter once too often.
  FStates.clear();
  FSceneCount = 1;
  return true;
}

void TCanvas::EndScene() {
  if (FSceneCount == 0) return;
  if (--FSceneCount > 0) return;
  FStates.clear();
  if (FExternal) {
    FExternal->restore();
  } else if (FOwnPainter) {
    FOwnPainter->end();
    FOwnPainter.reset();
  }
  FPainter = nullptr;
}

// Ends the painter before the bitmap's image is replaced but leaves FSceneCount alone, which is
// how ReopenAfterImageChange knows that a scene is still running. A lent painter or a plain device
// is not touched.
void TCanvas::CloseForImageChange() {
  if (FOwnPainter && FBitmap) {
    FOwnPainter->end();
    FOwnPainter.reset();
    FPainter = nullptr;
  }
}

void TCanvas::ReopenAfterImageChange() {
  // Goes on only when a scene is open and its painter was closed; a painter that is still set must
  // not be replaced.
  if (!FBitmap || FSceneCount == 0 || FPainter) return;
  if (FBitmap->IsEmpty()) {
    // Nothing to paint on until the next scene; drawing calls below do nothing meanwhile.
    return;
  }
  FOwnPainter = std::make_unique<QPainter>();
  if (!FOwnPainter->begin(&FBitmap->FImage)) {
    FOwnPainter.reset();
    return;
  }
  FPainter = FOwnPainter.get();
  FPainter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  // A new painter starts with no transform, while FMatrix and FBase still hold those of the scene.
  ApplyMatrix();
}

int TCanvas::Width() const {
  if (FBitmap) return FBitmap->Width();
  if (FDevice) return FDevice->width();
  if (FExternal && FExternal->device()) return FExternal->device()->width();
  return 0;
}

int TCanvas::Height() const {
  if (FBitmap) return FBitmap->Height();
  if (FDevice) return FDevice->height();
  if (FExternal && FExternal->device()) return FExternal->device()->height();
  return 0;
}

void TCanvas::ApplyMatrix() {
  // Qt applies the left factor first, so points go through the canvas matrix and then through the
  // painter's starting transform.
  if (FPainter) FPainter->setWorldTransform(FMatrix.ToQt() * FBase);
}

void TCanvas::SetMatrix(const TMatrix& m) {
  FMatrix = m;
  ApplyMatrix();
}

void TCanvas::MultiplyMatrix(const TMatrix& m) { SetMatrix(m * FMatrix); }

// Covers the whole target whatever matrix, clip or opacity is set, and puts them back afterwards.
// The Source mode replaces pixels and does not blend, so a transparent colour really erases.
void TCanvas::Clear(TAlphaColor color) {
  if (!FPainter) return;
  FPainter->save();
  FPainter->setWorldTransform(FBase);
  FPainter->setClipping(false);
  FPainter->setCompositionMode(QPainter::CompositionMode_Source);
  FPainter->setOpacity(1);
  FPainter->fillRect(QRectF(0, 0, Width(), Height()), QColor::fromRgba(color));
  FPainter->restore();
}

// Unlike Clear, this respects the current matrix and clip.
void TCanvas::ClearRect(const TRectF& rect, TAlphaColor color) {
  if (!FPainter) return;
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_Source);
  FPainter->setOpacity(1);
  // With antialiasing, pixels on a fractional edge would be replaced only in part and keep a trace
  // of the old content.
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPainter->fillRect(rect.ToQt(), QColor::fromRgba(color));
  FPainter->restore();
}

QPainterPath TCanvas::RectPath(const TRectF& rect, float xRadius, float yRadius, TCorners corners,
                               TCornerType cornerType) {
  TPathData p;
  p.AddRectangle(rect.Normalized(), xRadius, yRadius, corners, cornerType);
  return p.ToQPainterPath();
}

void TCanvas::FillShape(const QPainterPath& path, float opacity, const TBrush& brush) {
  if (!FPainter || brush.IsNone() || opacity <= 0) return;
  OpacityScope scope(FPainter, opacity);
  const TRectF bounds(path.boundingRect());
  // Stretched and single pictures are drawn as an image clipped to the path, because a texture
  // brush would repeat the picture beyond its edges. A 50 by 50 picture with TileOriginal in a 200
  // by 100 shape fills the top left 50 by 50 and leaves the rest unpainted.
  if (brush.Kind() == TBrushKind::Bitmap && brush.Bitmap().WrapMode() != TWrapMode::Tile) {
    const TBitmap& bmp = brush.Bitmap().Bitmap();
    FPainter->save();
    FPainter->setClipPath(path, Qt::IntersectClip);
    const QRectF src(0, 0, bmp.Width(), bmp.Height());
    QRectF dst = brush.Bitmap().WrapMode() == TWrapMode::TileStretch
                     ? bounds.ToQt()
                     : QRectF(bounds.Left, bounds.Top, bmp.Width(), bmp.Height());
    FPainter->drawImage(dst, bmp.Image(), src);
    FPainter->restore();
    return;
  }
  FPainter->fillPath(path, brush.ToQtBrush(bounds));
}

void TCanvas::StrokeShape(const QPainterPath& path, float opacity, const TStrokeBrush& stroke) {
  if (!FPainter || stroke.IsNoneStroke() || opacity <= 0) return;
  OpacityScope scope(FPainter, opacity);
  // The brush is fitted to the path's bounds without the stroke's width, so a gradient on the
  // outline runs over the same rectangle as one in the fill.
  FPainter->strokePath(path, stroke.ToQtPen(TRectF(path.boundingRect())));
}

void TCanvas::FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                       TCornerType cornerType) {
  FillShape(RectPath(rect, xRadius, yRadius, corners, cornerType), opacity, FFill);
}

void TCanvas::DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                       TCornerType cornerType) {
  // Only square corners qualify for the shortcut, since OutlineOutsideClip tests four straight
  // edges. The negated comparisons make a NaN radius count as none.
  const bool square = !(std::fabs(xRadius) > 0) || !(std::fabs(yRadius) > 0) || corners.IsEmpty();
  if (square && OutlineOutsideClip(rect, opacity)) return;
  StrokeShape(RectPath(rect, xRadius, yRadius, corners, cornerType), opacity, FStroke);
}

// Qt dashes a whole outline before it clips: a frame's outline, of thousands of dashes when zoomed in,
// costs a repaint inside the frame (a drag, a changed object) more than the objects it repaints. Where
// the clip reaches no part of the outline, nothing of it would show.
bool TCanvas::OutlineOutsideClip(const TRectF& rect, float opacity) {
  // False here means only that the outline cannot be ruled out: DrawRect then goes on to
  // StrokeShape, which makes its own checks. Every doubtful case must therefore return false, as a
  // wrong true would lose a visible frame.
  if (!FPainter || !FPainter->hasClipping() || FStroke.Kind() != TBrushKind::Solid || FStroke.IsNoneStroke() ||
      opacity <= 0)
    return false;
  const QTransform t = FPainter->worldTransform();
  // With rotation, shear or mirroring the edges would no longer compare simply with the clip's
  // bounds, so only moves and positive scales are accepted.
  if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0)) return false;
  const TRectF r = rect.Normalized();
  const double L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  if (!(R > L) || !(B > T)) return false;
  const QPen pen = FStroke.ToQtPen(r);
  const double w = pen.widthF();
  // Only flat-capped dashed pens are worth the test; ToQtPen gives a dashed stroke the custom dash
  // style.
  if (pen.style() != Qt::CustomDashLine || pen.capStyle() != Qt::FlatCap || !(w > 0)) return false;
  // The clip in the rectangle's coordinates, grown by the stroke's width (more than a mitred corner
  // reaches) and two device pixels of antialiasing.
  const double margin = w + 2 / std::min(t.m11(), t.m22());
  // The clip bounds come in the painter's logical coordinates, the same as r. For a pen of width 2
  // at scale 4 the margin is 2 + 2 / 4 = 2.5 units.
  const QRectF c = FPainter->clipBoundingRect().adjusted(-margin, -margin, margin, margin);
  // An edge may show when its line lies within the grown clip in one direction and overlaps it in
  // the other. For a frame from 0 to 100 and a grown clip from 37.5 to 62.5 on both axes all four
  // tests fail, so the frame is skipped. The bounds may be larger than the real clip, which only
  // errs towards drawing.
  const bool top = T >= c.top() && T <= c.bottom() && R >= c.left() && L <= c.right();
  const bool bottom = B >= c.top() && B <= c.bottom() && R >= c.left() && L <= c.right();
  const bool left = L >= c.left() && L <= c.right() && B >= c.top() && T <= c.bottom();
  const bool right = R >= c.left() && R <= c.right() && B >= c.top() && T <= c.bottom();
  // Some of the outline shows: it is dashed whole, as Qt dashes it.
  return !(top || bottom || left || right);
}

void TCanvas::FillEllipse(const TRectF& rect, float opacity) {
  QPainterPath p;
  p.addEllipse(rect.Normalized().ToQt());
  FillShape(p, opacity, FFill);
}

void TCanvas::DrawEllipse(const TRectF& rect, float opacity) {
  QPainterPath p;
  p.addEllipse(rect.Normalized().ToQt());
  StrokeShape(p, opacity, FStroke);
}

void TCanvas::DrawLine(const TPointF& a, const TPointF& b, float opacity) {
  QPainterPath p;
  p.moveTo(a.ToQt());
  p.lineTo(b.ToQt());
  StrokeShape(p, opacity, FStroke);
}

void TCanvas::FillPath(const TPathData& path, float opacity) { FillShape(path.ToQPainterPath(), opacity, FFill); }
void TCanvas::DrawPath(const TPathData& path, float opacity) { StrokeShape(path.ToQPainterPath(), opacity, FStroke); }
// Paints with the brush passed in; the canvas's own fill is neither used nor changed.
void TCanvas::FillPath(const TPathData& path, float opacity, const TBrush& brush) {
  FillShape(path.ToQPainterPath(), opacity, brush);
}
void TCanvas::DrawPath(const TPathData& path, float opacity, const TStrokeBrush& stroke) {
  StrokeShape(path.ToQPainterPath(), opacity, stroke);
}
// Tests in the path's own coordinates; the canvas matrix plays no part.
bool TCanvas::PtInPath(const TPointF& p, const TPathData& path) const { return path.Contains(p); }

void TCanvas::FillPainterPath(const QPainterPath& path, float opacity) { FillShape(path, opacity, FFill); }
void TCanvas::DrawPainterPath(const QPainterPath& path, float opacity) { StrokeShape(path, opacity, FStroke); }
void TCanvas::FillPainterPath(const QPainterPath& path, float opacity, const TBrush& brush) {
  FillShape(path, opacity, brush);
}
void TCanvas::DrawPainterPath(const QPainterPath& path, float opacity, const TStrokeBrush& stroke) {
  StrokeShape(path, opacity, stroke);
}

void TCanvas::DrawBitmap(const TBitmap& bitmap, const TRectF& srcRect, const TRectF& dstRect, float opacity,
                         bool highSpeed) {
  DrawImage(bitmap.Image(), srcRect, dstRect, opacity, highSpeed);
}

void TCanvas::DrawImage(const QImage& image, const TRectF& srcRect, const TRectF& dstRect, float opacity,
                        bool highSpeed) {
  if (!FPainter || image.isNull() || opacity <= 0) return;
  OpacityScope scope(FPainter, opacity);
  // Remembered by hand because OpacityScope restores nothing but the opacity.
  const bool smooth = FPainter->testRenderHint(QPainter::SmoothPixmapTransform);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
  FPainter->drawImage(dstRect.ToQt(), image, srcRect.ToQt());
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TCanvas::FillText(const TRectF& rect, const QString& text, bool wordWrap, float opacity, TTextAlign hAlign,
                       TTextAlign vAlign) {
  if (!FPainter || FFill.IsNone() || opacity <= 0 || text.isEmpty()) return;
  OpacityScope scope(FPainter, opacity);
  FPainter->setFont(DeviceFont(FFont, FPainter->device()));
  // Qt draws text with the pen, so the fill is wrapped in one. A gradient spans the whole layout
  // rectangle, not just the letters.
  FPainter->setPen(QPen(FFill.ToQtBrush(rect), 1));
  FPainter->drawText(rect.ToQt(), AlignFlags(hAlign, vAlign, wordWrap), text);
}

// Works outside a scene too: without a painter it takes the bitmap or device, so the font gets the
// resolution it would be painted with. The result is placed inside rect according to the
// alignment.
TRectF TCanvas::MeasureText(const TRectF& rect, const QString& text, bool wordWrap, TTextAlign hAlign,
                            TTextAlign vAlign) const {
  const QPaintDevice* dev = FPainter ? FPainter->device()
                                     : (FBitmap ? static_cast<const QPaintDevice*>(&FBitmap->Image()) : FDevice);
  QFontMetricsF fm(DeviceFont(FFont, dev));
  return TRectF(fm.boundingRect(rect.ToQt(), AlignFlags(hAlign, vAlign, wordWrap), text));
}

float TCanvas::TextWidth(const QString& text) const {
  // The huge rectangle only provides room; with wrapping off and leading alignment it does not
  // affect the size.
  return MeasureText(TRectF(0, 0, 1e6f, 1e6f), text, false, TTextAlign::Leading, TTextAlign::Leading).Width();
}

float TCanvas::TextHeight(const QString& text) const {
  return MeasureText(TRectF(0, 0, 1e6f, 1e6f), text, false, TTextAlign::Leading, TTextAlign::Leading).Height();
}

void TCanvas::IntersectClipRect(const TRectF& rect) {
  if (FPainter) FPainter->setClipRect(rect.Normalized().ToQt(), Qt::IntersectClip);
}

// Cuts a hole into the clip: under the odd-even rule the area inside both rectangles counts twice
// and drops out. Any part of rect beyond the outer rectangle counts once and stays in, but it lies
// off the device.
void TCanvas::ExcludeClipRect(const TRectF& rect) {
  if (!FPainter) return;
  QPainterPath p;
  p.setFillRule(Qt::OddEvenFill);
  const QRectF device(0, 0, Width(), Height());
  bool ok = false;
  const QTransform inv = FPainter->worldTransform().inverted(&ok);
  // The device area is mapped back into local coordinates, where the clip path is given, and grown
  // by one unit against rounding. A matrix that cannot be inverted leaves the plain device
  // rectangle.
  p.addRect(ok ? inv.mapRect(device).adjusted(-1, -1, 1, 1) : device);
  p.addRect(rect.Normalized().ToQt());
  FPainter->setClipPath(p, Qt::IntersectClip);
}

void TCanvas::IntersectClipPath(const TPathData& path) { IntersectClipPainterPath(path.ToQPainterPath()); }

void TCanvas::IntersectClipPainterPath(const QPainterPath& path) {
  if (FPainter) FPainter->setClipPath(path, Qt::IntersectClip);
}

int TCanvas::SaveState() {
  std::unique_ptr<TSavedState> s;
  if (!gSpareStates.empty()) {
    // The state is taken out of its slot first and the emptied slot removed after. What it held
    // from its last use is overwritten by the assignments below.
    s.reset(static_cast<TSavedState*>(gSpareStates.back().release()));
    gSpareStates.pop_back();
  } else {
    s = std::make_unique<TSavedState>();
  }
  s->Matrix = FMatrix;
  s->Fill.Assign(FFill);
  s->Stroke.Assign(FStroke);
  s->Font.Assign(FFont);
  if (FPainter) FPainter->save();
  FStates.push_back(std::move(s));
  // The token is the state's index, which is also the depth of the stack before this save.
  return int(FStates.size()) - 1;
}

void TCanvas::RestoreState() {
  if (FStates.empty()) return;
  auto s = std::move(FStates.back());
  FStates.pop_back();
  if (FPainter) FPainter->restore();
  // Assigned into the existing objects, so references to the canvas's brushes and font stay valid
  // and their own OnChanged callbacks are kept and called.
  FFill.Assign(s->Fill);
  FStroke.Assign(s->Stroke);
  FFont.Assign(s->Font);
  FMatrix = s->Matrix;
  // Needed when the painter was reopened after the save: the new one has no saved state from which
  // to get the transform back.
  ApplyMatrix();
  // A state beyond the limit is simply destroyed at the end of this call.
  if (gSpareStates.size() < kSpareStates) gSpareStates.push_back(std::move(s));
}

// Undoes the save that returned the token and all later ones. After two saves with tokens 0 and 1,
// RestoreState(0) takes back both. A token whose state is already gone does nothing, and so does a
// negative one.
void TCanvas::RestoreState(int token) {
  if (token < 0) return;
  while (int(FStates.size()) > token) RestoreState();
}

bool TCanvas::PtInPainterPath(const TPointF& p, const QPainterPath& path) const {
  return path.contains(p.ToQt());
}
