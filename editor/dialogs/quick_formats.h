#pragma once

// The quick formats at the top of the object panel: 42 colour styles computed from the current palette
// of five colours, six shadow presets and the gallery shapes that fit the selection, and the colour-theme
// drop-down of the user's own and the built-in palettes. One click on a cell restyles every selected
// object in one undo step. The current palette lives as text ("five signed decimal ARGB numbers joined
// by ',') in the grid's tag text.

#include "platform/brush.h"
#include "platform/guarded.h"
#include "platform/path_data.h"
#include "platform/types.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPushButton;
class QWidget;
class TFrmPopup;
class TListBox;
class TListBoxItem;
class TStringList;
class TThumbnailGrid;
class TTimer;
class TVEKCanvas;
class TVEKObject;
class TVEKSelection;
class TfrmFormatObject;

// ---- Colours and palettes ------------------------------------------------------------------------------

// Adds d to red, green and blue, each clamped to 0..255; alpha unchanged.
TAlphaColor ShiftColor(TAlphaColor Color, int d);
// The channel means (rounded down), with a's alpha.
TAlphaColor MixColors(TAlphaColor a, TAlphaColor b);
// The relative sRGB luminance of the colour with its alpha divided out; 0 for a fully transparent one.
float ColorLuminance(TAlphaColor Color);

using TPalette = std::array<TAlphaColor, 5>;
// The five colours of a palette text; an unreadable number is 0, a missing one opaque white.
TPalette ReadPalette(const QString& Text);
// The colours as signed decimal numbers joined by ",".
QString PaletteText(const std::vector<TAlphaColor>& Colors);

struct TThemeGroup {
  QString Header;
  QStringList Palettes;
};
// The theme groups the drop-down lists, in order. With no group to list the modern themes are listed and
// DefaultThemes becomes 1.
std::vector<TThemeGroup> ListedThemeGroups(const TStringList& CustomPalettes, Integer& DefaultThemes);
// The built-in groups: 0 modern, 1 classic, 2 colourful.
const std::vector<QStringList>& BuiltInPalettes();
QString SCustomThemes();

// ---- Shadow presets ------------------------------------------------------------------------------------

struct TShadowPreset {
  float Direction = 45;
  float Distance = 3;
  TAlphaColor Color = 0xFF000000;
  float Softness = 0.3f;  // 0 to 1
};
// "direction,distance,colour,softness × 10"; each number that is missing or unreadable takes its default.
TShadowPreset ReadShadowPreset(const QString& Text);
// The stored settings preset (0 to 4), the defaults when there is no settings object.
QString ShadowPresetText(int Preset);

// ---- One cell ------------------------------------------------------------------------------------------

// A cell of the grid; the cell's tag object. It is a QObject so that it can be the sender of a change:
// a second click on the same cell joins its undo step.
class TVEKQuickformat : public QObject {
 public:
  enum class TKind : uint8_t { Header, Color, Shadow, Shape };

  TKind Kind = TKind::Header;
  TBrushKind FillKind = TBrushKind::None;
  TAlphaColor FillColor1 = 0;
  TAlphaColor FillColor2 = 0;
  TBrushKind StrokeKind = TBrushKind::None;
  TAlphaColor StrokeColor = 0;
  TAlphaColor TextColor = 0;
  Integer ShadowPreset = -1;
  // Not owned; checked against its list before use, since the gallery rebuilds its lists.
  TListBoxItem* ShapePointer = nullptr;
  QPointer<TThumbnailGrid> ShapeList;
  int ShapeIndex = -1;

  // The gallery object of a shape cell, nullptr when its item is gone.
  TVEKObject* ShapeObject() const;
};

// Sets the colour style of row (0 to 6) and column (0 to 5) from the palette and returns its hint.
QString SetColorStyle(TVEKQuickformat& Cell, int Row, int Column, const TPalette& Palette);

// A 64 × 64 preview of shadow preset p (-1: no shadow), drawn with a temporary shape on the canvas, on a
// card for the light or the dark look.
QImage ShadowPresetBitmap(int p, TVEKCanvas* Canvas, bool Dark = false);

// ---- The area ------------------------------------------------------------------------------------------

class TQuickFormats : public QObject {
 public:
  // Fills the panel's grid and makes the theme drop-down; the gallery may come later.
  explicit TQuickFormats(TfrmFormatObject* Panel);
  ~TQuickFormats() override;

  void SetGallery(TFrmPopup* Gallery);
  TFrmPopup* Gallery() const;

  void BuildPaletteList();
  void RebuildQuickformat(const QString& APalette);
  QString CurrentPalette() const;

  // Prepares the preview and the cells' visibility for the selection (nullptr: none).
  void InitPreview(TVEKSelection* S);
  // Applies the cell to one selected object.
  void ApplyCell(TVEKSelection* S, TVEKObject* O, const TVEKQuickformat& Cell);

  void QuickformatItemClick(TListBoxItem* Item);
  void QuickformatItemPaint(TListBoxItem* Item, QPainter& Canvas, const QRectF& A) const;
  void PaletteItemClick(TListBoxItem* Item);
  static void PaletteItemPaint(const TListBoxItem* Item, QPainter& Canvas, const QRectF& ARect);
  void btnPaletteClick();
  void btnCustomThemeClick();
  void lbQuickformatResize();
  void tmrQuickformatTimer();

  // The preview's path and text area in cell coordinates.
  const TPathData& QuickFormatShape() const { return FQuickFormatShape; }
  QRectF QuickFormatShapeTextrect() const { return FQuickFormatShapeTextrect; }
  bool QuickFormatShapePreferTextBlack() const { return FQuickFormatShapePreferTextBlack; }

  // How often the cells were laid out again.
  int Relayouts() const { return FRelayouts; }

  QWidget* pnlColorTheme;
  TListBox* lbPaletteList;
  QPushButton* btnCustomTheme;
  TTimer* tmrQuickformat;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Safe(const std::function<void()>& Handler) { RunGuarded(Handler); }
  TVEKQuickformat* AddCell(TVEKQuickformat::TKind Kind, const QString& Header = QString());
  void ClearCells();
  void AddShapeCells();
  bool ShapeAllowed(const TVEKObject* GalleryObject, TVEKSelection* S) const;
  TVEKCanvas* PreviewCanvas();

  TfrmFormatObject* FPanel;
  TThumbnailGrid* FGrid;
  QPointer<TFrmPopup> FGallery;
  QPointer<QWidget> FThemePanel;
  std::vector<std::unique_ptr<TVEKQuickformat>> FCells;
  std::unique_ptr<TVEKCanvas> FPreviewCanvas;
  std::unique_ptr<TTimer> FTimer;
  bool FShapeCellsAdded = false;
  QString FPalette;
  int FRelayouts = 0;
  TPathData FQuickFormatShape;
  QRectF FQuickFormatShapeTextrect;
  bool FQuickFormatShapePreferTextBlack = false;
};
