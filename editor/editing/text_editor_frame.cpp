/*
 * Edits a text shape in place by hiding the shape's own panel and putting a resizable sizer where
 * it stood. Dragging the sizer moves the Apply and Cancel buttons along and passes the new width
 * to the text control, and ApplyFrameGeometry finally writes the result into the shape. The sizer
 * is measured in zoomed units, the shape and the control's width in unzoomed ones, so values are
 * multiplied or divided by the zoom when they cross over. BuildSizer has to run before
 * PlaceSizerByAlign, and fUpdatingSize keeps size changes made by the code from being handled as
 * drags.
 */
#include "editor/editing/text_editor_frame.h"

#include "editor/editing/button_image.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/text_shape.h"
#include "platform/finally.h"
#include "platform/html/html_panel.h"
#include "platform/numeric.h"
#include "platform/selection.h"

#include <exception>

TVEKFramedTextEditor::TVEKFramedTextEditor(TVEKSelection* AOwner) : TVEKCustomInplaceEditor(AOwner) {
  auto* shape = dynamic_cast<TVEKTextShape*>(SelectedObject());
  if (!shape) throw EInvalidOperation(QStringLiteral("A text editor needs a text shape"));
  fTextObj = shape;
  if (THtPanel* panel = shape->HtPanel()) {
    // Remembered so that DoClosed restores the panel's earlier state, which may have been hidden.
    fPanelWasVisible = panel->Visible();
    panel->SetVisible(false);
  }
}

TVEKFramedTextEditor::~TVEKFramedTextEditor() {
  if (!Detached() && !IsDestroying()) DoClosed();
}

void TVEKFramedTextEditor::DoClosed() {
  if (TVEKTextShape* shape = fTextObj.Get())
    if (THtPanel* panel = shape->HtPanel()) panel->SetVisible(fPanelWasVisible);
}

TVEKTextShape* TVEKFramedTextEditor::TextObject() const { return fTextObj.Get(); }

// The ratio of editor width to shape width: 300 over 150 gives 2. It falls back to 1 when the
// shape is gone or a width is not positive, so callers can divide by it.
Single TVEKFramedTextEditor::Zoom() const {
  const TVEKTextShape* shape = fTextObj.Get();
  return shape && shape->Width() > 0 && Width() > 0 ? Width() / shape->Width() : 1;
}

// Requires a live shape that has a panel.
void TVEKFramedTextEditor::BuildSizer(bool WithPanelHeight) {
  TVEKTextShape* shape = fTextObj.Get();
  const Single zoom = Zoom();
  const Single b = shape->BorderWidth();
  fSizer = new TSelection(this);
  fSizer->SetParent(this);
  fSizer->SetGripSize(Selection()->Base() ? Selection()->Base()->DpiF(5) : 5);
  fSizer->SetCursor(cursors::crSizeAll);
  fSizer->SetParentBounds(false);
  fSizer->SetMinSize(5);
  // The position and width are replaced just below; the height set here lasts only when
  // WithPanelHeight is false.
  fSizer->SetBounds(b, b, Width() - 2 * b, Height() - 2 * b);
  const THtPanel* panel = shape->HtPanel();
  fSizer->SetPosition(TPointF(panel->Position().X * zoom, panel->Position().Y * zoom));
  fSizer->SetWidth(panel->Width() * zoom);
  if (WithPanelHeight) fSizer->SetHeight(panel->Height() * zoom);
  // Handlers are attached after the bounds are set, so building the sizer does not run them.
  fSizer->OnTrack = [this](TSelection*, TRectF& Bounds) { SizerTrack(Bounds); };
  fSizer->OnResize = [this](TControl*) { SizerResize(); };
  fUpdatingSize = false;
}

void TVEKFramedTextEditor::SizerTrack(const TRectF& Bounds) {
  TButtonImage* apply = ApplyButton();
  TButtonImage* cancel = CancelButton();
  apply->SetPosition(TPointF(Bounds.Right, Bounds.Top));
  // Cancel sits directly under Apply: with Apply at (200, 10) and 16 high, Cancel goes to (200,
  // 26).
  cancel->SetPosition(TPointF(apply->Position().X, apply->Position().Y + apply->Height()));
  Changed(this);
}

void TVEKFramedTextEditor::SizerTrack() { SizerTrack(fSizer->BoundsRect()); }

void TVEKFramedTextEditor::SizerResize() {
  if (fUpdatingSize || !fSizer) return;
  TVEKTextShape* shape = fTextObj.Get();
  TControl* control = TextControl();
  if (!shape || !control) return;
  // The sizer is resized below, which would otherwise re-enter this method through OnResize.
  TUpdatingGuard updating(fUpdatingSize);
  const Single zoom = Zoom();
  const Single a = shape->BorderWidth() * zoom;
  if (shape->AutoSize()) {
    fSizer->SetPosition(TPointF(fSizer->Position().X, a));
    // The width goes in before TextContentHeight is asked, because the height depends on how the
    // text wraps at that width.
    control->SetWidth(fSizer->Width() / zoom);
    fSizer->SetHeight(TextContentHeight() * zoom);
  } else {
    // The left edge is corrected first, since the room depends on it: with a width of 300, a
    // border of 4 and the sizer at 50, 246 remain.
    if (a > fSizer->Position().X) fSizer->SetPosition(TPointF(a, fSizer->Position().Y));
    const Single room = Width() - a - fSizer->Position().X;
    if (fSizer->Width() > room) fSizer->SetWidth(room);
    control->SetWidth(fSizer->Width() / zoom);
  }
}

void TVEKFramedTextEditor::PlaceSizerByAlign(Single TextHeight) {
  TVEKTextShape* shape = fTextObj.Get();
  if (!shape || shape->AutoSize()) return;
  const Single zoom = Zoom();
  const Single b = shape->BorderWidth();
  Single y = 0;
  switch (shape->VAlign()) {
    case TVEKTextShape::TVerticalAlign::vaTop: y = b * zoom; break;
    // TextHeight is in shape units: height 100, text 40 and zoom 2 give a y of 60.
    case TVEKTextShape::TVerticalAlign::vaMiddle: y = (shape->Height() - TextHeight) / 2 * zoom; break;
    case TVEKTextShape::TVerticalAlign::vaBottom: y = (shape->Height() - b - TextHeight) * zoom; break;
  }
  fSizer->SetPosition(TPointF(fSizer->Position().X, y));
}

void TVEKFramedTextEditor::AdjustSizeAndPosition() {
  TControl* control = TextControl();
  // Raised by hand rather than by a guard, because it must be down again before the closing
  // SizerResize, which would otherwise return at once. An exception is held until both are done.
  fUpdatingSize = true;
  std::exception_ptr failure;
  try {
    const TRectF before = LocalRect();
    TVEKCustomInplaceEditor::AdjustSizeAndPosition();
    const TRectF after = LocalRect();
    const Single zoom = Zoom();
    if (control) {
      control->SetAlign(TAlignLayout::None);
      control->SetScale(TPointF(zoom, zoom));
    }
    // The sizer keeps its proportions: if the editor grows from 200 to 300 wide, a sizer at 10 and
    // 100 wide moves to 15 and becomes 150. An empty earlier size would mean dividing by zero.
    if (fSizer && before.Width() > 0 && before.Height() > 0) {
      const Single fx = after.Width() / before.Width();
      const Single fy = after.Height() / before.Height();
      fSizer->SetBounds(fSizer->Position().X * fx, fSizer->Position().Y * fy, fSizer->Width() * fx,
                        fSizer->Height() * fy);
    }
    if (control) control->SetAlign(TAlignLayout::Top);
  } catch (...) {
    failure = std::current_exception();
  }
  fUpdatingSize = false;
  SizerResize();
  if (failure) std::rethrow_exception(failure);
}

void TVEKFramedTextEditor::RightButton(TControl* Sender, TMouseButton Button, float X, float Y) {
  if (Button != TMouseButton::mbRight || !Sender) return;
  const TPointF p = Sender->LocalToAbsolute(TPointF(X, Y));
  Selection()->DoSelectionAction(TSelectionAction::TextContextMenu, TPoint(Integer(Round(p.X)), Integer(Round(p.Y))));
}

void TVEKFramedTextEditor::ApplyFrameGeometry() {
  TVEKTextShape* shape = fTextObj.Get();
  TControl* control = TextControl();
  if (!shape || !control || !fSizer) return;
  const Single zoom = control->Scale().X > 0 ? control->Scale().X : 1;
  const Single b = shape->BorderWidth();
  if (shape->AutoSize()) {
    // An auto-sized shape is placed by the sizer's centre. With centre (300, 200), sizer 200 by
    // 80, zoom 2, border 5 and scale 1, the shape goes to (245, 175) and becomes 110 by 50, its
    // centre again at (300, 200).
    const TPointF middle = fSizer->LocalToAbsolute(fSizer->LocalRect().CenterPoint());
    const auto* parent = shape->ParentControl();
    const TPointF c = parent ? parent->AbsoluteToLocal(middle) : middle;
    const Single s = shape->Scale().X;
    const TPointF half(fSizer->Width() / 2 / zoom * s, fSizer->Height() / 2 / zoom * s);
    shape->SetPosition(TPointF(c.X - half.X - b * s, c.Y - half.Y - b * s));
    shape->SetWidth(fSizer->Width() / zoom + 2 * b);
    shape->SetHeight(fSizer->Height() / zoom + 2 * b);
  } else {
    // A shape of fixed size keeps its bounds and takes the sizer's place as side margins: with
    // zoom 2, shape width 150, border 5 and a sizer at 30 that is 220 wide, left is 10 and right
    // is 20.
    shape->SetMargins(TRectF(fSizer->Position().X / zoom - b, 0,
                             shape->Width() - b - (fSizer->Position().X + fSizer->Width()) / zoom, 0));
  }
}
