/*
 * In-place editing of a picture: the whole bitmap is laid over the hidden picture, with a crop
 * frame, a frame for effect regions and four skew handles on top. The editor's local space is the
 * full bitmap at display scale, so crop and regions are converted to bitmap pixels whenever they
 * are stored or the size changes. Mouse input moves frames and handles, which update the editor's
 * own copies and add snapshots to a history. The picture's crop, effects and skew stay untouched
 * until ApplyChanges writes them back between two undo records; CancelEdit only restores
 * visibility.
 */
#include "editor/editing/image_editor.h"

#include "editor/editing/button_image.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/brush.h"
#include "platform/canvas.h"
#include "platform/error_sink.h"
#include "platform/exception.h"
#include "platform/resource_strings.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>

QString SImageEditorCropHint() { return ZB_RESSTR("Editor", "Drag corner points to change clipping rectangle"); }

namespace {

// Scales a design size by the selection's base; without a selection or base the value comes back
// unscaled.
Single Dpi(const TVEKSelection* Selection, Single Value) {
  return Selection && Selection->Base() ? Selection->Base()->DpiF(Value) : Value;
}

// Where the control's local origin has to be in its parent so that its local point Local lies on the
// absolute point Target, its size, scale and rotation as they are.
TPointF PositionFor(const TControl& Control, const TPointF& Local, const TPointF& Target) {
  const TControl* parent = Control.ParentControl();
  const TPointF inParent = parent ? parent->AbsoluteToLocal(Target) : Target;
  // The matrix is built for position zero, so mapping Local gives its offset from the control's
  // position with scale and rotation included. Unrotated at scale 1, Local (10, 5) and a target of
  // (110, 55) in the parent give (100, 50).
  const TMatrix m = TControl::LocalMatrixFor(TPointF(0, 0), Control.Scale(), Control.RotationAngle(),
                                             Control.RotationCenter(), Control.Width(), Control.Height());
  return inParent - m.Map(Local);
}

// The rectangle with positive width and height, or the empty one.
TRectF CropOrWhole(const TRectF& Crop, const TBitmap& Bitmap) {
  // Written as a negated comparison so that a NaN extent also falls back to the whole bitmap.
  // Callers divide by the returned width and height.
  if (Crop.IsEmpty() || !(Crop.Width() > 0) || !(Crop.Height() > 0)) return Bitmap.BoundsF();
  return Crop;
}

// Decides whether two regions count as the same history step. A property that is not compared here
// would not produce a step of its own when it changes.
bool SameEffect(const TVEKImageEffect& a, const TVEKImageEffect& b) {
  return a.EffectKind == b.EffectKind && a.EffectBounds == b.EffectBounds && a.ShapeType == b.ShapeType &&
         a.Value1 == b.Value1 && a.Value2 == b.Value2 && a.Value3 == b.Value3 && a.OutlineWidth == b.OutlineWidth &&
         a.OutlineColor == b.OutlineColor;
}

}  // namespace

// ---- Handles ----

TVEKImageEditorSelectionPoint::TVEKImageEditorSelectionPoint(TVEKImageEditor* AEditor, TControl* AParent)
    : TSelectionPoint(AEditor), fEditor(AEditor) {
  // The parent sets the coordinate space of the point: skew handles sit directly in the editor, a
  // centre point sits in its frame.
  SetParent(AParent);
}

void TVEKImageEditorSelectionPoint::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // A right click on a handle does nothing.
  if (Button != TMouseButton::mbLeft) return;
  TSelectionPoint::MouseDown(Button, Shift, X, Y);
}

void TVEKImageEditorSelectionPoint::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Read before the base handler runs, since that call may end the tracking state.
  const bool tracking = IsTracking();
  TSelectionPoint::MouseUp(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || !tracking) return;
  // While a skew handle is dragged only the dashed outline follows it. The warped bitmap is
  // rebuilt once, here on release, and the result becomes a history step.
  if (Role == TVEKSelectionRole::SkewSelection) {
    fEditor->UpdateSkew();
    fEditor->RepaintEditor();
    fEditor->RecordState();
  } else {
    fEditor->CenterPointReleased();
  }
}

// ---- Frames ----

TVEKImageEditorSelection::TVEKImageEditorSelection(TVEKImageEditor* AEditor, TVEKSelectionRole ARole)
    : TSelection(AEditor), fEditor(AEditor), fRole(ARole) {
  SetParent(AEditor);
  // As a child of the frame the point is positioned in the frame's local coordinates, which
  // PlaceCenterPoint relies on.
  fCenterPoint = new TVEKImageEditorSelectionPoint(AEditor, this);
  fCenterPoint->SetVisible(false);
  fCenterPoint->SetParentBounds(false);
  SetRole(ARole);
}

// The frame and its centre point must carry the same role, because the point's MouseUp chooses its
// action by its own copy.
void TVEKImageEditorSelection::SetRole(TVEKSelectionRole Value) {
  fRole = Value;
  fCenterPoint->Role = Value;
}

void TVEKImageEditorSelection::PlaceCenterPoint() {
  const TPointF& v = fCenterPoint->PointValue;
  // PointValue is an offset from the frame's middle in percent of its size. In a 200 by 100 frame,
  // (25, -10) lands at (150, 40).
  fCenterPoint->SetPosition(TPointF(Width() / 2 + v.X / 100 * Width(), Height() / 2 + v.Y / 100 * Height()));
}

void TVEKImageEditorSelection::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Button != TMouseButton::mbLeft) {
    // Passed on to the editor at the same screen point (its context menu).
    const TPointF p = fEditor->AbsoluteToLocal(LocalToAbsolute(TPointF(X, Y)));
    fEditor->MouseDown(Button, Shift, p.X, p.Y);
    return;
  }
  fMyDownPos = TPointF(X, Y);
  fMyOldRect = BoundsRect();
  // Kept unchanged through the drag, so that MouseUp can compare the start with the end and pass
  // both rectangles on.
  fPressRect = fMyOldRect;
  fPressed = true;
  SetProportional(Shift.Contains(TShiftState::ssShift));
  TSelection::MouseDown(Button, Shift, X, Y);
}

void TVEKImageEditorSelection::MouseMove(TShiftState Shift, float X, float Y) {
  // Dragging the body of the crop frame slides the picture instead of the frame. TSelection's
  // handler is bypassed for this and only TControl's runs, so that the frame is not moved a second
  // time.
  if (fPressed && Dragging() == TGrip::Body && fRole == TVEKSelectionRole::CropSelection) {
    fMyOldRect = BoundsRect();
    fEditor->SlideCropFrame(this, fMyDownPos, TPointF(X, Y));
    TControl::MouseMove(Shift, X, Y);
    return;
  }
  // Read again on every move, so Shift can be pressed or released in the middle of a drag.
  if (fPressed) SetProportional(Shift.Contains(TShiftState::ssShift));
  TSelection::MouseMove(Shift, X, Y);
  // The centre is stored in percent, so its position has to be worked out again once the frame has
  // a new size.
  if (fPressed && fRole == TVEKSelectionRole::EffectSelection) PlaceCenterPoint();
}

void TVEKImageEditorSelection::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Button != TMouseButton::mbLeft) {
    const TPointF p = fEditor->AbsoluteToLocal(LocalToAbsolute(TPointF(X, Y)));
    fEditor->MouseUp(Button, Shift, p.X, p.Y);
    return;
  }
  TSelection::MouseUp(Button, Shift, X, Y);
  // A release without a matching left press on this frame neither reports a change nor records a
  // step.
  if (!fPressed) return;
  fPressed = false;
  SetProportional(false);
  const TRectF now = BoundsRect();
  // A plain click leaves the rectangle as it was and is not reported, nor is a change from or to
  // an empty rectangle.
  if (!fPressRect.IsEmpty() && !now.IsEmpty() && now != fPressRect)
    fEditor->EffectSelectionChanged(this, fPressRect, now);
  fEditor->RecordState();
}

// ---- The editor ----

TVEKImageEditor::TVEKImageEditor(TVEKSelection* AOwner) : TVEKCustomInplaceEditor(AOwner) {
  TVEKImage* picture = Picture();
  if (!picture) throw EInvalidOperation(QStringLiteral("The picture editor needs a picture"));
  // Holds back Changed while the frames and handles are being set up; cleared as the last step of
  // the constructor.
  fUpdatingSize = true;
  SetAutoCapture(true);

  fEditBitmap = std::make_unique<TBitmap>();
  if (picture->ImageData()) {
    TMemoryStream data(picture->ImageData()->Bytes());
    try {
      fEditBitmap->LoadFromStream(data);
    } catch (const Exception&) {
      // A failed load may leave a partly filled bitmap, so it is replaced by a new one and the
      // emptiness check below covers this case as well as missing data.
      fEditBitmap = std::make_unique<TBitmap>();
    }
  }
  if (fEditBitmap->IsEmpty()) throw EInvalidOperation(QStringLiteral("The picture's data cannot be decoded"));

  // Both checks that can throw come before the picture is hidden, so an editor that fails to start
  // leaves the picture's visibility alone.
  fSelectedVisible = picture->Visible();
  picture->SetVisible(false);
  fBorderRadius = picture->ImageBorderRadius();
  fClipShape = picture->ImageClipShape();
  // The editor works on its own copies, so cancelling needs no rollback of the picture's regions.
  for (const TVEKImageEffect* e : picture->ImageEffects()) {
    auto* copy = new TVEKImageEffect;
    copy->Assign(e);
    fImageEffects.append(copy);
  }

  // Needs the decoded bitmap, and must come before the frames are created because their rectangles
  // are based on the editor's final size.
  PlaceOverPicture(PictureOrigin());

  const Single grip = Dpi(Selection(), 5);
  fClipSelection = new TVEKImageEditorSelection(this, TVEKSelectionRole::CropSelection);
  fClipSelection->SetBoundsRect(LocalRect());
  fClipSelection->SetGripSize(grip);
  fClipSelection->SetCursor(cursors::crSizeAll);
  SetCropFrame(PixelsToEditor(CropOrWhole(picture->ImageCliprect(), *fEditBitmap)));

  fEffectSelection = new TVEKImageEditorSelection(this, TVEKSelectionRole::EffectSelection);
  fEffectSelection->SetBounds(20, 20, 100, 100);
  fEffectSelection->SetGripSize(grip);
  fEffectSelection->SetCursor(cursors::crSizeAll);
  fEffectSelection->SetVisible(false);
  fEffectSelection->CenterPoint()->SetGripSize(grip);

  for (int i = 0; i < 4; ++i) {
    auto* h = new TVEKImageEditorSelectionPoint(this, this);
    h->SetGripSize(grip);
    h->SetCursor(cursors::crSizeAll);
    h->SetVisible(false);
    h->SetParentBounds(false);
    // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
    // left. PlaceSkewHandles and TrackSkewPoint depend on this order, as do the arguments of
    // SkewBitmap.
    h->Corner = Word(i);
    h->Role = TVEKSelectionRole::SkewSelection;
    h->PointValue = picture->GetSkewPoint(i);
    // The proposed position comes in by reference; writing the limited point back is what keeps
    // the handle within its bounds.
    h->OnTrack = [this](TSelectionPoint* Sender, float& x, float& y) {
      TPointF p(x, y);
      TrackSkewPoint(static_cast<TVEKImageEditorSelectionPoint*>(Sender), p);
      x = p.X;
      y = p.Y;
    };
    h->OnChange = [this](TSelectionPoint*) {
      Changed(this);
      Repaint();
    };
    fSkewPoints[size_t(i)] = h;
  }
  // Comes after the loop, when all four array entries are set, and after the crop frame has its
  // place, since the handles are measured from that frame.
  PlaceSkewHandles();

  const auto changed = [this](TSelection*) { Changed(this); };
  fClipSelection->OnChange = changed;
  fEffectSelection->OnChange = changed;
  fEffectSelection->CenterPoint()->OnChange = [this](TSelectionPoint*) { Repaint(); };

  UpdateImageEffects(false);
  fImageEditMode = TImageEditMode::Crop;
  // The state as opened is entry 0, so fHistory[fHistoryIndex] is valid from here on and undo has
  // a floor.
  fHistory.push_back(CurrentState());
  fHistoryIndex = 0;
  fUpdatingSize = false;
}

// Frees the regions still held here. Those handed to the picture by ApplyChanges have already been
// taken out of the list.
TVEKImageEditor::~TVEKImageEditor() { ClearRegions(); }

TVEKImage* TVEKImageEditor::Picture() const { return dynamic_cast<TVEKImage*>(SelectedObject()); }

// Editor units per bitmap pixel: a 1000 pixel wide bitmap shown 500 wide gives 0.5. An empty
// bitmap gives 1 instead of a division by zero.
Single TVEKImageEditor::ScaleX() const { return fEditBitmap->Width() > 0 ? Width() / fEditBitmap->Width() : 1; }
Single TVEKImageEditor::ScaleY() const { return fEditBitmap->Height() > 0 ? Height() / fEditBitmap->Height() : 1; }

TRectF TVEKImageEditor::PixelsToEditor(const TRectF& R) const {
  const Single sx = ScaleX(), sy = ScaleY();
  return TRectF(R.Left * sx, R.Top * sy, R.Right * sx, R.Bottom * sy);
}

// The inverse of PixelsToEditor: at a scale of 0.5, an editor coordinate of 50 is pixel 100.
TRectF TVEKImageEditor::EditorToPixels(const TRectF& R) const {
  const Single sx = ScaleX(), sy = ScaleY();
  return TRectF(R.Left / sx, R.Top / sy, R.Right / sx, R.Bottom / sy);
}

void TVEKImageEditor::ClearRegions() {
  // Emptied before the regions are deleted, so the selected list is not left referring to freed
  // objects.
  fImageEffectsSelected.clear();
  qDeleteAll(fImageEffects);
  fImageEffects.clear();
}

void TVEKImageEditor::RepaintEditor() { Repaint(); }

// Finds the point in the picture's local space where bitmap pixel (0, 0) would lie, usually
// outside the picture when it is cropped. With width 210, border 10 and a crop starting at pixel
// 100 and 400 wide, the scale is 0.5 and X is 5 - 50 = -45.
TPointF TVEKImageEditor::PictureOrigin() const {
  const TVEKImage* picture = Picture();
  const TRectF crop = CropOrWhole(picture->ImageCliprect(), *fEditBitmap);
  const Single bw = picture->BorderWidth();
  const Single sx = (picture->Width() - bw) / crop.Width();
  const Single sy = (picture->Height() - bw) / crop.Height();
  return TPointF(bw / 2 - crop.Left * sx, bw / 2 - crop.Top * sy);
}

// Sizes the editor to the whole bitmap so that its cropped part covers the picture. Width() must
// still be that of the selection's box on entry, because the zoom is read from it before SetSize
// overwrites it. With a box of 420, a picture of 210 and 0.5 units per pixel, the zoom is 2 and a
// 1000 pixel bitmap becomes 1000 wide.
void TVEKImageEditor::PlaceOverPicture(const TPointF& Origin) {
  const TVEKImage* picture = Picture();
  const TRectF crop = CropOrWhole(picture->ImageCliprect(), *fEditBitmap);
  // The editor starts with the selection's box, the picture's box at the scale it is shown.
  const Single zoom = picture->Width() > 0 ? Width() / picture->Width() : 1;
  const Single bw = picture->BorderWidth();
  // The picture draws its bitmap inside half the border on every side.
  const Single sx = (picture->Width() - bw) / crop.Width();
  const Single sy = (picture->Height() - bw) / crop.Height();
  // The zoom is already part of the size, so a scale other than 1 would apply it twice.
  SetScale(TPointF(1, 1));
  SetSize(fEditBitmap->Width() * zoom * sx, fEditBitmap->Height() * zoom * sy);
  // The rotation centre is a fraction of the editor's size and is put on the middle of the crop,
  // not of the bitmap. A crop from pixel 100 to 500 of 1000 gives 0.3.
  if (picture->RotationAngle() != 0 && Width() > 0 && Height() > 0)
    SetRotationCenter(TPointF((crop.Left + crop.Width() / 2) * zoom * sx / Width(),
                              (crop.Top + crop.Height() / 2) * zoom * sy / Height()));
  // Comes after size and rotation centre are set, as PositionFor uses both.
  SetPosition(PositionFor(*this, TPointF(0, 0), picture->LocalToAbsolute(Origin)));
  fOrigin = Origin;
  PlaceButtons();
  // The buttons are kept at or beyond the right edge and no lower than the top, with Cancel
  // directly below Apply, so they do not cover the bitmap.
  if (ApplyButton() && CancelButton()) {
    ApplyButton()->SetPosition(TPointF(std::max(ApplyButton()->Position().X, Width()),
                                       std::min(ApplyButton()->Position().Y, 0.0f)));
    CancelButton()->SetPosition(
        TPointF(ApplyButton()->Position().X, ApplyButton()->Position().Y + ApplyButton()->Height()));
  }
}

void TVEKImageEditor::SetCropFrame(const TRectF& EditorRect) {
  // Converted pixels of the whole picture give the editor's rectangle itself, so that it reads as no crop.
  TRectF r = EditorRect;
  const TRectF all = LocalRect();
  // The tolerance is a thousandth of the edge's coordinate, but at least 0.001: an edge at 800 may
  // be off by just under 0.8, one at 0 by just under 0.001. Snapping matters because GetClipRect
  // tests for exact equality.
  const auto same = [](Single a, Single b) { return std::fabs(a - b) < 1e-3f * std::max(1.0f, std::fabs(b)); };
  if (same(r.Left, all.Left) && same(r.Top, all.Top) && same(r.Right, all.Right) && same(r.Bottom, all.Bottom)) r = all;
  fClipSelection->SetBoundsRect(r);
}

void TVEKImageEditor::Changed(TComponent* Sender) {
  // Placement done by the editor itself moves the frames too, and must not be reported as an edit
  // by the user.
  if (fUpdatingSize) return;
  TVEKCustomInplaceEditor::Changed(Sender);
  Selection()->DoDrawingChanged();
}

void TVEKImageEditor::AdjustSizeAndPosition() {
  TVEKImage* picture = Picture();
  if (!picture) return;
  fUpdatingSize = true;
  // Clears the flag and repaints on every way out, including an exception; a flag left set would
  // silence Changed for good.
  struct TDone {
    TVEKImageEditor* E;
    ~TDone() {
      E->fUpdatingSize = false;
      E->Repaint();
    }
  } done{this};
  // The picture-local point under the editor's origin stays under it: a slide of the crop frame
  // survives the zoom, and so does the kept part's place on the screen.
  const TPointF origin = fOrigin;
  // Both frames are converted to pixels at the old scale, before the base class and
  // PlaceOverPicture resize the editor, and back at the new scale afterwards.
  const TRectF crop = EditorToPixels(fClipSelection->BoundsRect());
  // Remembered as a flag because a round trip through pixels could miss the exact match with
  // LocalRect and turn an uncropped picture into a cropped one.
  const bool wholeCrop = fClipSelection->BoundsRect() == LocalRect();
  const TRectF region = EditorToPixels(fEffectSelection->BoundsRect());
  TVEKCustomInplaceEditor::AdjustSizeAndPosition();
  PlaceOverPicture(origin);
  fClipSelection->SetBoundsRect(wholeCrop ? LocalRect() : PixelsToEditor(crop));
  fEffectSelection->SetBoundsRect(PixelsToEditor(region));
  fEffectSelection->PlaceCenterPoint();
  PlaceSkewHandles();
}

void TVEKImageEditor::SetImageEditMode(TImageEditMode AMode) {
  if (AMode == fImageEditMode) return;
  fImageEditMode = AMode;
  fClipSelection->SetVisible(AMode == TImageEditMode::Crop);
  // Uses the list of selected regions, so the frame appears in effect mode only if something is
  // selected. Leaving that mode drops the selection below.
  fEffectSelection->SetVisible(AMode == TImageEditMode::Effect && !fImageEffectsSelected.isEmpty());
  for (TVEKImageEditorSelectionPoint* h : fSkewPoints) h->SetVisible(AMode == TImageEditMode::Skew);
  if (AMode != TImageEditMode::Effect) fImageEffectsSelected.clear();
  if (AMode == TImageEditMode::Skew) PlaceSkewHandles();
  // Builds the warped bitmap on entering skew mode and releases it on leaving, so it must run
  // after fImageEditMode is set.
  UpdateSkew();
  Repaint();
}

// Each PointValue is an inset in percent of the crop frame, measured inwards from the handle's own
// corner. For a frame from 0 to 200, an X of 10 puts the top left handle at 20 and the top right
// one at 180.
void TVEKImageEditor::PlaceSkewHandles() {
  const TRectF r = fClipSelection->BoundsRect();
  for (TVEKImageEditorSelectionPoint* h : fSkewPoints) {
    const TPointF v = h->PointValue;
    const Single dx = r.Width() * v.X / 100, dy = r.Height() * v.Y / 100;
    switch (h->Corner) {
      case 0: h->SetPosition(TPointF(r.Left + dx, r.Top + dy)); break;
      case 1: h->SetPosition(TPointF(r.Right - dx, r.Top + dy)); break;
      case 2: h->SetPosition(TPointF(r.Right - dx, r.Bottom - dy)); break;
      default: h->SetPosition(TPointF(r.Left + dx, r.Bottom - dy)); break;
    }
  }
}

void TVEKImageEditor::SetSkewPoints(const std::vector<TPointF>& ASkewPoints) {
  // Corners for which no point is given are reset to zero inset.
  for (size_t i = 0; i < fSkewPoints.size(); ++i)
    fSkewPoints[i]->PointValue = i < ASkewPoints.size() ? ASkewPoints[i] : TPointF();
  PlaceSkewHandles();
  UpdateSkew();
  Repaint();
  RecordState();
}

void TVEKImageEditor::SetClipRect(const TRectF& ARect) {
  // A rectangle without positive extent means no crop, the counterpart of the empty rectangle
  // GetClipRect returns. Neither this nor the frame placement records a history step; that is left
  // to the caller.
  if (!(ARect.Width() > 0) || !(ARect.Height() > 0))
    fClipSelection->SetBoundsRect(LocalRect());
  else
    SetCropFrame(PixelsToEditor(ARect));
  Repaint();
}

TRectF TVEKImageEditor::GetClipRect() const {
  const TRectF b = fClipSelection->BoundsRect();
  // The full frame is reported as an empty rectangle, which CropOrWhole and ApplyChanges read as
  // uncropped.
  if (b == LocalRect()) return TRectF();
  return EditorToPixels(b);
}

void TVEKImageEditor::ApplyCropShape(const TPathData* APath) {
  if (fImageEditMode != TImageEditMode::Crop) return;
  if (APath) {
    // The path is copied, so the caller keeps its own. A null path removes the shape and also
    // resets the crop to the whole bitmap.
    fClipShape = *APath;
  } else {
    fClipShape.Clear();
    fClipSelection->SetBoundsRect(LocalRect());
  }
  Repaint();
  Changed(this);
  RecordState();
}

void TVEKImageEditor::TrackSkewPoint(TVEKImageEditorSelectionPoint* Handle, TPointF& P) {
  SetAnyChanges();
  const TRectF r = fClipSelection->BoundsRect();
  // The handle is first held inside the crop frame, which keeps the insets computed below from
  // going negative.
  P.X = std::clamp(P.X, r.Left, r.Right);
  P.Y = std::clamp(P.Y, r.Top, r.Bottom);
  const auto at = [this](int i) { return fSkewPoints[size_t(i)]->Position(); };
  const auto inset = [this](int i) { return fSkewPoints[size_t(i)]->PointValue; };
  // Each corner stays behind its neighbours; on the left and the top edge only one of the two corners
  // is pulled inwards along the edge.
  switch (Handle->Corner) {
    case 0:
      P.X = std::min(P.X, at(1).X);
      P.Y = std::min(P.Y, at(3).Y);
      // If the bottom left corner is already pulled in horizontally, this one is pinned to the
      // left edge. The test on the top right corner does the same for the top edge, and cases 1
      // and 3 hold the mirrored rules.
      if (inset(3).X > 0) P.X = r.Left;
      if (inset(1).Y > 0) P.Y = r.Top;
      break;
    case 1:
      P.X = std::max(P.X, at(0).X);
      P.Y = std::min(P.Y, at(2).Y);
      if (inset(0).Y > 0) P.Y = r.Top;
      break;
    case 2:
      P.X = std::max(P.X, at(3).X);
      P.Y = std::max(P.Y, at(1).Y);
      break;
    default:
      P.X = std::min(P.X, at(2).X);
      P.Y = std::max(P.Y, at(0).Y);
      if (inset(0).X > 0) P.X = r.Left;
      break;
  }
  // A frame without extent would divide by zero; 1 stands in for it.
  const Single w = r.Width() > 0 ? r.Width() : 1, h = r.Height() > 0 ? r.Height() : 1;
  switch (Handle->Corner) {
    // Reverses PlaceSkewHandles: 20 units in from the left of a 200 wide frame is stored as 10
    // percent.
    case 0: Handle->PointValue = TPointF((P.X - r.Left) / w * 100, (P.Y - r.Top) / h * 100); break;
    case 1: Handle->PointValue = TPointF((r.Right - P.X) / w * 100, (P.Y - r.Top) / h * 100); break;
    case 2: Handle->PointValue = TPointF((r.Right - P.X) / w * 100, (r.Bottom - P.Y) / h * 100); break;
    default: Handle->PointValue = TPointF((P.X - r.Left) / w * 100, (r.Bottom - P.Y) / h * 100); break;
  }
}

void TVEKImageEditor::SlideCropFrame(TVEKImageEditorSelection* Frame, TPointF& DownPos, const TPointF& Point) {
  const TRectF old = Frame->BoundsRect();
  // The pointer's movement is subtracted because the picture is what follows the pointer. With the
  // frame at 50, pressed at 10 and now at 30, the frame goes to 30 within the picture.
  TPointF n = old.TopLeft() - (Point - DownPos);
  // The limit at 0 is applied last, so a frame larger than the editor ends at 0 and not at a
  // negative position.
  n.X = std::max(0.0f, std::min(n.X, Width() - old.Width()));
  n.Y = std::max(0.0f, std::min(n.Y, Height() - old.Height()));
  const TPointF delta = n - old.TopLeft();
  if (delta.X == 0 && delta.Y == 0) return;
  // The frame keeps its place on the screen while the picture moves the other way under it.
  const TPointF screen = Frame->LocalToAbsolute(TPointF(0, 0));
  Frame->SetPosition(n);
  SetPosition(PositionFor(*this, n, screen));
  // Stores the new place of the editor's origin in the picture, which AdjustSizeAndPosition reads
  // to keep the slide when the zoom changes.
  if (const TVEKImage* picture = Picture()) fOrigin = picture->AbsoluteToLocal(LocalToAbsolute(TPointF(0, 0)));
  // Points arrive in the frame's coordinates and the frame has stayed put on the screen, so the
  // press point advances by the distance actually moved. A delta of -20 takes it from 10 to 30,
  // and the next move starts from there without a jump.
  DownPos = DownPos - delta;
  Changed(this);
}

void TVEKImageEditor::UpdateSkew() {
  // A null bitmap has a meaning to Paint: it draws the unwarped picture in the frame. The early
  // returns below rely on that.
  fSkewBitmap.reset();
  if (fImageEditMode != TImageEditMode::Skew) return;
  const TRectF px = EditorToPixels(fClipSelection->BoundsRect());
  // The size is rounded by itself instead of rounding the right and bottom edges, so it does not
  // vary with the frame's position. Left 10.4 and width 20.4 give 10 to 30, although the right
  // edge of 30.8 would round to 31.
  const TRect src(int(std::nearbyint(px.Left)), int(std::nearbyint(px.Top)),
                  int(std::nearbyint(px.Left)) + int(std::nearbyint(px.Width())),
                  int(std::nearbyint(px.Top)) + int(std::nearbyint(px.Height())));
  if (src.Width() <= 0 || src.Height() <= 0) return;
  auto bitmap = std::make_unique<TBitmap>(src.Width(), src.Height());
  // Cleared to transparent, since the shape below need not fill the whole rectangle.
  bitmap->Clear(0);
  if (fClipShape.IsEmpty()) {
    bitmap->CopyFromBitmap(*fEditBitmap, src, 0, 0);
  } else {
    // A copy, because translating and scaling change the path and fClipShape has to keep its own
    // coordinates. The copy is moved to the origin and stretched to the cropped part: bounds 50
    // wide on a part of 200 pixels are scaled by 4.
    TPathData shape = fClipShape;
    const TRectF b = shape.GetBounds();
    shape.Translate(-b.Left, -b.Top);
    shape.Scale(b.Width() > 0 ? src.Width() / b.Width() : 1.0f, b.Height() > 0 ? src.Height() / b.Height() : 1.0f);
    TBrush brush(TBrushKind::Bitmap);
    TBitmap part(fEditBitmap->Copy(src));
    brush.Bitmap().SetBitmap(part);
    brush.Bitmap().SetWrapMode(TWrapMode::TileStretch);
    TCanvas& canvas = bitmap->Canvas();
    if (TSceneScope scene{canvas}) canvas.FillPath(shape, 1, brush);
  }
  bool skewed = false;
  // With all insets at zero the warp is skipped and the plain cropped part is shown.
  for (const TVEKImageEditorSelectionPoint* h : fSkewPoints) skewed = skewed || h->PointValue != TPointF();
  if (skewed)
    ::SkewBitmap(*bitmap, fSkewPoints[0]->PointValue, fSkewPoints[1]->PointValue, fSkewPoints[2]->PointValue,
                 fSkewPoints[3]->PointValue);
  fSkewBitmap = std::move(bitmap);
}

void TVEKImageEditor::Paint(const TPaintContext& Context) {
  TCanvas* canvas = Context.Canvas;
  if (!canvas) return;
  const TStateScope outer(*canvas);
  const TRectF src = fEditBitmap->BoundsF();
  const TRectF dst = LocalRect();
  canvas->Fill().SetKind(TBrushKind::Solid);
  canvas->Fill().SetColor(TAlphaColors::White);
  // The whole bitmap is drawn at a tenth of the opacity over white, so the parts outside the crop
  // stay faintly visible. The kept part is drawn over it at full opacity.
  canvas->FillRect(dst, 0.1f * Context.Opacity);
  canvas->DrawBitmap(*fEditBitmap, src, dst, 0.1f * Context.Opacity);
  const TRectF frame = fClipSelection->BoundsRect();
  if (fImageEditMode != TImageEditMode::Skew) {
    const TStateScope state(*canvas);
    if (fClipShape.IsEmpty()) {
      if (!frame.IsEmpty()) canvas->IntersectClipRect(frame);
      canvas->DrawBitmap(*fEditBitmap, src, dst, Context.Opacity);
    } else {
      // The stored shape keeps its own coordinates; a copy is moved to the origin, stretched to
      // the frame and then moved into place. The scaling has to come between the two moves, or it
      // would shift the offset as well.
      TPathData shape = fClipShape;
      const TRectF b = shape.GetBounds();
      shape.Translate(-b.Left, -b.Top);
      shape.Scale(b.Width() > 0 ? frame.Width() / b.Width() : 1.0f, b.Height() > 0 ? frame.Height() / b.Height() : 1.0f);
      shape.Translate(frame.Left, frame.Top);
      const Single bw = Single(fEditBitmap->Width()), bh = Single(fEditBitmap->Height());
      // Rounded in the same way as in UpdateSkew, position and size separately, so the part keeps
      // its size while the frame slides.
      const TRect part(int(std::nearbyint(frame.Left / Width() * bw)), int(std::nearbyint(frame.Top / Height() * bh)),
                       int(std::nearbyint(frame.Left / Width() * bw)) + int(std::nearbyint(frame.Width() / Width() * bw)),
                       int(std::nearbyint(frame.Top / Height() * bh)) + int(std::nearbyint(frame.Height() / Height() * bh)));
      if (part.Width() > 0 && part.Height() > 0) {
        TBrush brush(TBrushKind::Bitmap);
        TBitmap pixels(fEditBitmap->Copy(part));
        brush.Bitmap().SetBitmap(pixels);
        brush.Bitmap().SetWrapMode(TWrapMode::TileStretch);
        canvas->FillPath(shape, Context.Opacity, brush);
      }
    }
    if (fImageEditMode == TImageEditMode::Crop) {
      const TPointF c = frame.CenterPoint();
      const Single hw = Dpi(Selection(), 80), hh = Dpi(Selection(), 40);
      TRectF box(c.X - hw, c.Y - hh, c.X + hw, c.Y + hh);
      // The smaller of the two ratios decides, so the hint appears only if the frame exceeds the
      // box in both directions. The background grows denser with the room available: at a ratio of
      // 2 its opacity is 0.5, and from 5 upwards it stays at 0.8.
      const Single u = std::min(frame.Width() / box.Width(), frame.Height() / box.Height());
      if (u > 1) {
        canvas->Fill().SetColor(TAlphaColors::Black);
        canvas->FillRect(box, 5, 5, AllCorners, (1 - std::max(0.2f, 1 / u)) * Context.Opacity);
        box.Inflate(-5, -5);
        canvas->Fill().SetColor(TAlphaColors::White);
        canvas->Font().SetFamily(QStringLiteral("Segoe UI"));
        canvas->Font().SetStyle(fsBold);
        // The font that stands in for the named one may be wider and wrap to one line more than the box
        // holds (or a translation may be longer): the size steps down until the text fits.
        const QString hint = SImageEditorCropHint();
        const TRectF room(0, 0, box.Width(), 1e6f);
        Single size = Dpi(Selection(), 16);
        const Single least = Dpi(Selection(), 9);
        for (;; size -= Dpi(Selection(), 1)) {
          canvas->Font().SetSize(size);
          // The lower limit is tested first and ends the loop even if the text still does not fit.
          if (size <= least || canvas->MeasureText(room, hint, true, TTextAlign::Center, TTextAlign::Leading).Height() <= box.Height())
            break;
        }
        canvas->FillText(box, hint, true, Context.Opacity);
      }
    }
  } else {
    {
      const TStateScope state(*canvas);
      if (fSkewBitmap && !fSkewBitmap->IsEmpty()) {
        // Stretched to the frame, as the bitmap is in pixels and the frame in editor units.
        canvas->DrawBitmap(*fSkewBitmap, fSkewBitmap->BoundsF(), frame, Context.Opacity);
      } else if (!fSkewBitmap) {
        // Without a skew bitmap the plain picture is shown, limited to the frame.
        canvas->IntersectClipRect(frame);
        canvas->DrawBitmap(*fEditBitmap, src, dst, Context.Opacity);
      }
    }
    TPathData polygon;
    // Drawn from the handles' current positions, so the outline follows a drag although the bitmap
    // waits for the release.
    polygon.MoveTo(fSkewPoints[0]->Position());
    for (int i = 1; i < 4; ++i) polygon.LineTo(fSkewPoints[size_t(i)]->Position());
    polygon.ClosePath();
    TStrokeBrush stroke(TBrushKind::Solid, fClipSelection->Color());
    stroke.SetThickness(1);
    stroke.SetDash(TStrokeDash::Dash);
    canvas->DrawPath(polygon, Context.Opacity, stroke);
  }
  TRectF outline = dst;
  // Half a unit inwards, so that a line of thickness 1 lies wholly inside the editor's edge.
  outline.Inflate(-0.5f, -0.5f);
  TStrokeBrush black(TBrushKind::Solid, TAlphaColors::Black);
  black.SetThickness(1);
  TPathData border;
  border.AddRectangle(outline);
  canvas->DrawPath(border, Context.Opacity, black);
}

void TVEKImageEditor::CancelEdit() {
  // Showing the picture again is enough, since the edits were made on copies held by the editor.
  if (TVEKImage* picture = Picture()) picture->SetVisible(fSelectedVisible);
}

bool TVEKImageEditor::ApplyChanges() {
  TVEKImage* picture = Picture();
  if (!picture) return false;
  picture->SetVisible(fSelectedVisible);
  const QList<TVEKObject*> objects = Selection()->Objects();
  // The first of two undo records, written before the picture's content changes; its counterpart
  // follows at the end, even if the changes fail.
  Selection()->WriteUndo(TUndoStepType::uChanged, objects, true, false);
  bool ok = true;
  try {
    const TRectF clip = GetClipRect();
    // The middle of the kept part on the screen, read before the picture is altered; the resized
    // picture is centred on it below.
    const TPointF centre = fClipSelection->LocalToAbsolute(fClipSelection->LocalRect().CenterPoint());
    picture->BeginUpdate();
    // Ends the update on every way out of the block, before Changed and the second undo record.
    struct TBracket {
      TVEKImage* P;
      ~TBracket() { P->EndUpdate(); }
    } bracket{picture};
    try {
      if (!picture->ImageEffects().isEmpty() || !fImageEffects.isEmpty()) {
        // The picture's regions are replaced by the editor's. Each is taken out of the list as it
        // is passed on, so ClearRegions will not delete it later.
        picture->ClearImageEffects(false);
        fImageEffectsSelected.clear();
        while (!fImageEffects.isEmpty()) picture->AddImageEffect(fImageEffects.takeFirst());
      }
      // The whole uncropped picture with its regions; crop, outline and skew follow.
      picture->UpdateImageEffects(true);
      const Single bw = picture->BorderWidth();
      const Single bmpW = Single(fEditBitmap->Width()), bmpH = Single(fEditBitmap->Height());
      Single partW = picture->Width() - bw, partH = picture->Height() - bw;
      const TRectF old = picture->ImageCliprect();
      // Keeps the picture's units per pixel while the crop changes. With 200 units showing 400 of
      // 1000 pixels, the whole bitmap would be 500 wide; a new crop of 600 pixels then gets 300,
      // plus the border.
      if (!old.IsEmpty() && old.Width() > 0 && old.Height() > 0) {
        partW = partW / old.Width() * bmpW;
        partH = partH / old.Height() * bmpH;
      }
      if (!clip.IsEmpty()) {
        partW = clip.Width() / bmpW * partW;
        partH = clip.Height() / bmpH * partH;
      }
      picture->SetImageCliprect(clip);
      picture->SetSize(partW + bw, partH + bw);
      // Must follow SetSize, because both the local centre and PositionFor depend on the new size.
      picture->SetPosition(PositionFor(*picture, picture->LocalRect().CenterPoint(), centre));
      // The insets are zero while crop and outline are rebuilt, and the real ones are set just
      // before UpdateSkewPoints applies them.
      for (int i = 0; i < 4; ++i) picture->SetSkewPoint(i, TPointF());
      picture->SetImageBorderRadius(fBorderRadius);
      picture->SetImageClipShape(&fClipShape);
      picture->UpdateCliprect(false);
      for (int i = 0; i < 4; ++i) picture->SetSkewPoint(i, fSkewPoints[size_t(i)]->PointValue);
      picture->UpdateSkewPoints(false);
    } catch (const Exception& e) {
      ReportErrorMessage(e.Message());
      ok = false;
    }
  } catch (const Exception& e) {
    ReportErrorMessage(e.Message());
    ok = false;
  }
  picture->Changed(this);
  Selection()->WriteUndo(TUndoStepType::uChanged, objects, false, false);
  return ok;
}

// ---- History ----

bool TVEKImageEditor::TEditState::operator==(const TEditState& o) const {
  // Checked first, as the loop indexes both lists up to the size of this one.
  if (Effects.size() != o.Effects.size()) return false;
  for (size_t i = 0; i < Effects.size(); ++i)
    if (!SameEffect(Effects[i], o.Effects[i])) return false;
  return Crop == o.Crop && ClipShape == o.ClipShape && Radius == o.Radius && Skew == o.Skew;
}

TVEKImageEditor::TEditState TVEKImageEditor::CurrentState() const {
  TEditState s;
  // The regions are stored by value, so later edits of the live objects do not alter a snapshot.
  for (const TVEKImageEffect* e : fImageEffects) s.Effects.push_back(*e);
  s.Crop = GetClipRect();
  s.ClipShape = fClipShape;
  s.Radius = fBorderRadius;
  for (size_t i = 0; i < 4; ++i) s.Skew[i] = fSkewPoints[i]->PointValue;
  return s;
}

void TVEKImageEditor::RecordState() {
  TEditState s = CurrentState();
  // A state equal to the current step is dropped before the list is cut, so it costs no redo
  // steps. This lets callers record freely, even after a plain click.
  if (!fHistory.empty() && fHistory[fHistoryIndex] == s) return;
  // Cuts off the steps that could have been redone. With four entries and index 1, two remain, the
  // new one becomes the third and the index moves to 2.
  fHistory.resize(fHistoryIndex + 1);
  fHistory.push_back(std::move(s));
  fHistoryIndex = fHistory.size() - 1;
}

void TVEKImageEditor::RestoreState(const TEditState& State) {
  ClearRegions();
  // New copies are made, since the editor deletes its regions and the snapshot must remain usable
  // for further undo and redo.
  for (const TVEKImageEffect& e : State.Effects) fImageEffects.append(new TVEKImageEffect(e));
  // The crop comes before PlaceSkewHandles and UpdateSkew, which both measure from the frame.
  SetClipRect(State.Crop);
  fClipShape = State.ClipShape;
  fBorderRadius = State.Radius;
  for (size_t i = 0; i < 4; ++i) fSkewPoints[i]->PointValue = State.Skew[i];
  PlaceSkewHandles();
  DisplaySelection();
  UpdateImageEffects(true);
  UpdateSkew();
  Repaint();
  Changed(this);
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

void TVEKImageEditor::UndoSelection() {
  // What the image panel changed since the last step counts as a step of its own.
  RecordState();
  // At the first step there is nothing left to take back, so undo leaves the editor. A change not
  // yet recorded has just become step 1 and is undone instead.
  if (fHistoryIndex == 0) {
    Selection()->EndEdit(false);
    return;
  }
  --fHistoryIndex;
  RestoreState(fHistory[fHistoryIndex]);
}

void TVEKImageEditor::RedoSelection() {
  // If something changed since the last step, recording it discards the redo steps, and the check
  // below then finds nothing to redo.
  RecordState();
  if (fHistoryIndex + 1 >= fHistory.size()) return;
  ++fHistoryIndex;
  RestoreState(fHistory[fHistoryIndex]);
}
