#pragma once

// What the rich-text and the plain-text editor share: a resizable frame (the sizer) over the shape's text
// area that holds the text control, kept at the text's height, the buttons beside it, and on Apply the
// shape's size (auto-sized) or side margins (fixed) taken from the frame.

#include "editor/editing/inplace_editor.h"

class TSelection;
class TVEKTextShape;

class TVEKFramedTextEditor : public TVEKCustomInplaceEditor {
 public:
  ~TVEKFramedTextEditor() override;

  QString ClassName() const override { return QStringLiteral("TVEKFramedTextEditor"); }

  bool CanExecute(TVEKEditorCommand, NativeInt) override { return true; }
  void AdjustSizeAndPosition() override;

  TVEKTextShape* TextObject() const;
  TSelection* Sizer() const { return fSizer; }
  // The view's zoom of the shape: the editor's width over the shape's.
  Single Zoom() const;

 protected:
  // The base editor and the sizer over the shape's text panel (its height: PanelHeight, when set).
  explicit TVEKFramedTextEditor(TVEKSelection* AOwner);
  // The shape's own panel shows again.
  void DoClosed() override;
  // Builds the sizer; the derived constructors call it once their control exists.
  void BuildSizer(bool WithPanelHeight);

  // The control that shows the text, inside the sizer.
  virtual TControl* TextControl() const = 0;
  // The height of the laid-out text, in the control's own units.
  virtual Single TextContentHeight() const = 0;

  // Puts the buttons beside the sizer's top right corner (bounds: the sizer's, or those of a drag).
  void SizerTrack(const TRectF& Bounds);
  void SizerTrack();
  // Keeps the frame inside the shape's borders (fixed size) or the text's height (auto-sized).
  void SizerResize();
  // Places the sizer by the shape's vertical alignment for a text this high (fixed-size shapes only).
  void PlaceSizerByAlign(Single TextHeight);
  // Sends action 30 for a right click on the control, at the absolute point.
  void RightButton(TControl* Sender, TMouseButton Button, float X, float Y);
  // The shape's size or margins from the frame (inside the uEdited step).
  void ApplyFrameGeometry();

  bool fUpdatingSize = false;
  // Set once the constructor is done: the frame's placing while it opens is no change by the user.
  bool fOpened = false;

 private:
  TGuardedPtr<TVEKTextShape> fTextObj;
  // A curved text never shows its panel: the picture along the curve shows the text.
  bool fPanelWasVisible = true;
  TSelection* fSizer = nullptr;
};
