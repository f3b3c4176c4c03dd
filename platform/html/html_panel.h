#pragma once

// The HTML text panel that text shapes and tables own and place: its HTML and style sheet as line lists,
// its place and size, and painting. It is not a control of the control tree; the shape paints it and
// reads its bounds.

#include "platform/geometry.h"
#include "platform/html/html_document.h"
#include "platform/string_list.h"
#include "platform/types.h"

#include <QStringList>

#include <functional>

class QPainter;
class THtEditorInterface;
class TCanvas;

enum class TScrollDirection : uint8_t { sdHorizontal = 1, sdVertical = 2 };

class THtPanel {
 public:
  THtPanel();
  ~THtPanel();
  THtPanel(const THtPanel&) = delete;
  THtPanel& operator=(const THtPanel&) = delete;

  // Setting the text replaces the document, clearing empties it; the text is parsed when the document
  // is next asked for, so that a text set several times (or never shown) costs one parse or none.
  TStringList& HTML() { return FHTML; }
  const TStringList& HTML() const { return FHTML; }
  // The style sheet applied over the built-in defaults; like the text, it is taken up when the document
  // is next asked for (a shape's sheet is set on every read, most never shown).
  TStringList& Styles() { return FStyles; }
  const TStringList& Styles() const { return FStyles; }
  THtDocument& Doc() {
    EnsureParsed();
    return FDoc;
  }
  const THtDocument& Doc() const {
    EnsureParsed();
    return FDoc;
  }

  TPointF Position() const { return FPlacement == TPlacement::Fixed ? FPosition : PlacedPosition(); }
  void SetPosition(const TPointF& p) {
    FPosition = p;
    FPlacement = TPlacement::Fixed;
  }
  // Places the panel at X, in the middle of a height or at its bottom less an edge: its top then follows
  // its own height, which is laid out only when the position is next asked for.
  void SetPositionMiddle(Single X, Single AreaHeight);
  void SetPositionBottom(Single X, Single AreaHeight, Single Edge);
  Single Width() const { return FWidth; }
  void SetWidth(Single w);
  // With AutoHeight the height is the height of the laid-out content.
  Single Height() const;
  void SetHeight(Single h) { FHeight = h; }
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool v) { FAutoHeight = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  bool HitTest() const { return FHitTest; }
  void SetHitTest(bool v) { FHitTest = v; }
  // 0: no background.
  TAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TAlphaColor c) { FBackgroundColor = c; }
  Byte ScrollingDirections() const { return FScrollingDirections; }
  void SetScrollingDirections(Byte v) { FScrollingDirections = v; }
  bool ShowScrollBars() const { return FShowScrollBars; }
  void SetShowScrollBars(bool v) { FShowScrollBars = v; }

  // The panel's rectangle in its owner's coordinates.
  TRectF BoundsRect() const { return TRectF(Position(), FWidth, Height()); }

  // Takes up changes made to the document tree (styles and layout are recomputed).
  void Recalc() { Doc().Recalc(); }

  // Paints the panel at its position, in the painter's coordinates (those of the panel's owner). Nothing
  // when it is not visible.
  void Paint(QPainter& painter) const;
  // The same on the canvas's open painter (nothing outside a scene).
  void Paint(TCanvas& canvas) const;

  // The editor editing this panel, or nothing.
  THtEditorInterface* Editor() const { return FEditor; }
  void SetEditor(THtEditorInterface* e) { FEditor = e; }
  bool IsEditing() const { return FEditor != nullptr; }

  // Raised after the HTML or the style sheet changed.
  std::function<void(THtPanel*)> OnChange;

 private:
  TStringList FHTML;
  TStringList FStyles;
  mutable THtDocument FDoc;
  mutable bool FParsePending = false;
  mutable bool FStylesPending = false;
  TPointF FPosition;
  Single FWidth = 0;
  Single FHeight = 0;
  bool FAutoHeight = false;
  bool FVisible = true;
  bool FHitTest = true;
  TAlphaColor FBackgroundColor = 0;
  Byte FScrollingDirections = 3;
  bool FShowScrollBars = true;
  THtEditorInterface* FEditor = nullptr;
  enum class TPlacement : uint8_t { Fixed, Middle, Bottom };
  TPlacement FPlacement = TPlacement::Fixed;
  Single FAreaHeight = 0, FEdge = 0;
  TPointF PlacedPosition() const;

  void HTMLChanged();
  void StylesChanged();
  void EnsureParsed() const;
};
