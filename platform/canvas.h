#pragma once

// A 2-D drawing surface over QPainter: on a bitmap, on any paint device, or on a painter someone else
// opened (a widget's paint event). Drawing happens between BeginScene and EndScene with the canvas's
// Fill brush, Stroke brush and Font; opacities multiply the painter's. Scenes and saved states are
// bracketed by the scopes at the end of this file (TSceneScope, TStateScope), never by hand.

#include "platform/brush.h"
#include "platform/geometry.h"
#include "platform/path_data.h"
#include "platform/types.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QPainterPath;
class TBitmap;

enum class TTextAlign : uint8_t { Center, Leading, Trailing };

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

class TFont {
 public:
  QString Family() const { return FFamily; }
  void SetFamily(const QString& f);
  // Size in pixels of the canvas's local units.
  float Size() const { return FSize; }
  void SetSize(float s);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s);
  void Assign(const TFont& o);
  QFont ToQt() const;

  std::function<void()> OnChanged;

 private:
  QString FFamily = QStringLiteral("DejaVu Sans");
  float FSize = 12;
  TFontStyles FStyle = 0;
};

class TCanvas {
 public:
  // Draws on the bitmap's pixels (the bitmap outlives the canvas; TBitmap::Canvas() makes this one).
  explicit TCanvas(TBitmap* bitmap);
  // Draws on any paint device; a painter is opened by BeginScene.
  explicit TCanvas(QPaintDevice* device);
  // Draws through a painter that someone else opened and closes (a paint event); BeginScene saves its
  // state and EndScene restores it.
  explicit TCanvas(QPainter* external);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Scenes nest; the outermost one opens the painter with an identity matrix and no clip.
  bool BeginScene();
  void EndScene();
  int BeginSceneCount() const { return FSceneCount; }
  bool InScene() const { return FSceneCount > 0; }

  TBrush& Fill() { return FFill; }
  TStrokeBrush& Stroke() { return FStroke; }
  TFont& Font() { return FFont; }

  int Width() const;
  int Height() const;
  TBitmap* Bitmap() const { return FBitmap; }
  // The open painter (nullptr outside a scene).
  QPainter* Painter() const { return FPainter; }

  // The whole surface becomes the colour, whatever the clip and matrix.
  void Clear(TAlphaColor color);
  // The rectangle (in local coordinates) becomes the colour, replacing what was there.
  void ClearRect(const TRectF& rect, TAlphaColor color = TAlphaColors::Null);

  void FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                TCornerType cornerType = TCornerType::Round);
  void FillRect(const TRectF& rect, float opacity) { FillRect(rect, 0, 0, AllCorners, opacity); }
  void DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity,
                TCornerType cornerType = TCornerType::Round);
  void DrawRect(const TRectF& rect, float opacity) { DrawRect(rect, 0, 0, AllCorners, opacity); }
  void FillEllipse(const TRectF& rect, float opacity);
  void DrawEllipse(const TRectF& rect, float opacity);
  void DrawLine(const TPointF& a, const TPointF& b, float opacity);

  // Our paths fill by the even-odd rule, open figures counted as closed.
  void FillPath(const TPathData& path, float opacity);
  void DrawPath(const TPathData& path, float opacity);
  void FillPath(const TPathData& path, float opacity, const TBrush& brush);
  void DrawPath(const TPathData& path, float opacity, const TStrokeBrush& stroke);
  bool PtInPath(const TPointF& p, const TPathData& path) const;

  // Paths in Qt form (the fill rule is the path's own; our paths fill even-odd).
  void FillPainterPath(const QPainterPath& path, float opacity);
  void DrawPainterPath(const QPainterPath& path, float opacity);
  void FillPainterPath(const QPainterPath& path, float opacity, const TBrush& brush);
  void DrawPainterPath(const QPainterPath& path, float opacity, const TStrokeBrush& stroke);

  // srcRect of the bitmap into dstRect; highSpeed draws without smoothing.
  void DrawBitmap(const TBitmap& bitmap, const TRectF& srcRect, const TRectF& dstRect, float opacity,
                  bool highSpeed = false);
  void DrawImage(const QImage& image, const TRectF& srcRect, const TRectF& dstRect, float opacity,
                 bool highSpeed = false);

  // Text in the rectangle with the Fill colour and the Font.
  void FillText(const TRectF& rect, const QString& text, bool wordWrap, float opacity,
                TTextAlign hAlign = TTextAlign::Center, TTextAlign vAlign = TTextAlign::Center);
  float TextWidth(const QString& text) const;
  float TextHeight(const QString& text) const;
  // The rectangle the text needs when laid out in rect (wrapped to its width when wordWrap).
  TRectF MeasureText(const TRectF& rect, const QString& text, bool wordWrap,
                     TTextAlign hAlign = TTextAlign::Center, TTextAlign vAlign = TTextAlign::Center) const;

  // Local-to-device matrix (row vectors, p' = p * M).
  const TMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TMatrix& m);
  // M first, then the current matrix.
  void MultiplyMatrix(const TMatrix& m);

  void IntersectClipRect(const TRectF& rect);
  void ExcludeClipRect(const TRectF& rect);
  void IntersectClipPath(const TPathData& path);
  void IntersectClipPainterPath(const QPainterPath& path);

  // Saves matrix, clip, fill, stroke and font; RestoreState returns to the latest saved state (or the
  // one the token names, dropping those saved after it).
  int SaveState();
  void RestoreState();
  void RestoreState(int token);

  bool PtInPainterPath(const TPointF& p, const QPainterPath& path) const;

 private:
  struct TSavedState;
  void ApplyMatrix();
  void FillShape(const QPainterPath& path, float opacity, const TBrush& brush);
  void StrokeShape(const QPainterPath& path, float opacity, const TStrokeBrush& stroke);
  // A dashed outline of a plain rectangle of which the clip shows nothing: nothing need be stroked.
  bool OutlineOutsideClip(const TRectF& rect, float opacity);
  static QPainterPath RectPath(const TRectF& rect, float xRadius, float yRadius, TCorners corners,
                               TCornerType cornerType);
  void ReopenAfterImageChange();
  void CloseForImageChange();
  friend class TBitmap;

  TBitmap* FBitmap = nullptr;
  QPaintDevice* FDevice = nullptr;
  QPainter* FExternal = nullptr;
  QPainter* FPainter = nullptr;
  std::unique_ptr<QPainter> FOwnPainter;
  int FSceneCount = 0;
  TBrush FFill{TBrushKind::Solid, TAlphaColors::White};
  TStrokeBrush FStroke{TBrushKind::Solid, TAlphaColors::Black};
  TFont FFont;
  TMatrix FMatrix;
  QTransform FBase;
  std::vector<std::unique_ptr<TSavedState>> FStates;
};

// The scene of a canvas for the length of a scope: opened on entry, closed on leaving, also when drawing
// raises. Draw only when it opened (the scope tests true).
class TSceneScope {
 public:
  explicit TSceneScope(TCanvas& canvas) : FCanvas(canvas), FBegan(canvas.BeginScene()) {}
  ~TSceneScope() {
    if (FBegan) FCanvas.EndScene();
  }
  TSceneScope(const TSceneScope&) = delete;
  TSceneScope& operator=(const TSceneScope&) = delete;
  explicit operator bool() const { return FBegan; }

 private:
  TCanvas& FCanvas;
  bool FBegan;
};

// The drawing state of a canvas (matrix, clip, fill, stroke, font) saved on entry and given back on
// leaving, also when drawing raises.
class TStateScope {
 public:
  explicit TStateScope(TCanvas& canvas) : FCanvas(canvas), FToken(canvas.SaveState()) {}
  ~TStateScope() { FCanvas.RestoreState(FToken); }
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;

 private:
  TCanvas& FCanvas;
  int FToken;
};

// Whether a scene opens on the canvas, for code that works on a bitmap's pixels directly and only asks
// whether the bitmap can be drawn on.
inline bool CanBeginScene(TCanvas& canvas) {
  TSceneScope probe(canvas);
  return bool(probe);
}
