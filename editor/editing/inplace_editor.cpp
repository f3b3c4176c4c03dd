/*
 * Lays a layout over the selection while one object's content is edited, and takes it down again.
 * The constructor hides the selection, marks the object as being edited and adds the two buttons;
 * a left release on a button goes through ButtonMouseUp to the selection's EndEdit, and Detach
 * reverses what the constructor changed. fDetached makes that teardown run once, whichever path
 * reaches it first. A table with one slot per editor kind lets an installed factory take
 * precedence over the built-in one.
 */
#include "editor/editing/inplace_editor.h"

#include "editor/editing/button_image.h"
#include "editor/editing/selection.h"
#include "engine/model/canvas.h"
#include "engine/model/object.h"
#include "platform/exception.h"
#include "platform/resource_strings.h"

#include <array>
#include <utility>

QString SApplyChanges() { return ZB_RESSTR("Editor", "Apply Changes"); }
QString SCancelEditing() { return ZB_RESSTR("Editor", "Cancel Editing"); }

namespace {

// Without a selection or its base the value comes back unscaled.
Single Dpi(const TVEKSelection* Selection, Single Value) {
  return Selection && Selection->Base() ? Selection->Base()->DpiF(Value) : Value;
}

// Lets go of the capture and the focus that a control of the subtree holds.
void LetGo(TControl* Control) {
  if (Control->IsCaptured()) Control->ReleaseCapture();
  if (Control->IsFocused()) Control->ResetFocus();
  for (TControl* child : Control->Controls()) LetGo(child);
}

}  // namespace

TVEKCustomInplaceEditor::TVEKCustomInplaceEditor(TVEKSelection* AOwner) : TLayout(AOwner), fSelection(AOwner) {
  // Checked before anything is changed, so a throw leaves the selection and its object as they
  // were.
  if (!AOwner || AOwner->Objects().isEmpty())
    throw EInvalidOperation(QStringLiteral("An in-place editor needs a selection with an object"));
  fSelection->SetVisible(false);
  TVEKObject* object = fSelection->Objects().first();
  fObject = object;
  object->SetEditing(true);
  // Remembered before it is cleared, so that Detach selects the object again only if it was
  // selected.
  fWasSelected = object->Selected();
  if (fWasSelected) object->SetSelected(false);

  SetParent(fSelection->Parent());
  SetScale(TPointF(1, 1));
  SetSize(fSelection->Width(), fSelection->Height());
  SetPosition(fSelection->Position());
  SetRotationCenter(fSelection->RotationCenter());
  SetClipChildren(false);
  SetHitTest(true);

  const auto up = [this](TControl* Sender, TMouseButton Button, TShiftState, float, float) {
    ButtonMouseUp(Sender, Button);
  };
  // The positions given here are provisional: PlaceButtons sets both again from the real button
  // size.
  fButtons[0] = CreateButton(this, TButtonKind::EditOk, Width(), 0, SApplyChanges(), nullptr, up);
  fButtons[1] = CreateButton(this, TButtonKind::EditCancel, Width(), Dpi(fSelection, 24), SCancelEditing(), nullptr, up);
  PlaceButtons();

  SetRotationAngle(object->TotalRotationAngle());
  BringToFront();
  fAnyChanges = false;
}

TVEKCustomInplaceEditor::~TVEKCustomInplaceEditor() {
  // Freed with its owner, the selection is going too: nothing of it may be touched.
  if (!IsDestroying()) Detach();
}

void TVEKCustomInplaceEditor::Detach() {
  if (fDetached) return;
  // Set before the teardown, so a call that comes back in through the changes below returns at
  // once.
  fDetached = true;
  for (TButtonImage* b : fButtons) {
    if (!b) continue;
    b->SetHovers(false);
    b->OnMouseEnter = nullptr;
    b->OnMouseLeave = nullptr;
    b->OnPaint = nullptr;
  }
  LetGo(this);
  SetVisible(false);
  SetParent(nullptr);
  if (fSelection) fSelection->SetVisible(true);
  // The guarded pointer is null when the object was freed during editing; then there is no state
  // to give back.
  if (TVEKObject* object = fObject.Get()) {
    if (fWasSelected) object->SetSelected(true);
    object->SetEditing(false);
  }
  // From the destructor this reaches the empty base version, as the derived part is already gone.
  // A concrete editor's own restoring therefore needs Detach to run before destruction.
  DoClosed();
}

void TVEKCustomInplaceEditor::SetSelectedObject(TVEKObject* Value) { fObject = Value; }

void TVEKCustomInplaceEditor::Changed(TComponent*) { fAnyChanges = true; }

void TVEKCustomInplaceEditor::HandleKey(Word&, TShiftState, bool&) {}

void TVEKCustomInplaceEditor::SetAnyChanges() {
  fAnyChanges = true;
  fSelection->DoDrawingChanged();
}

// Rotation angle and centre stay as the constructor set them; size and position are read from the
// selection again.
void TVEKCustomInplaceEditor::AdjustSizeAndPosition() {
  fSelection->SetVisible(false);
  SetScale(TPointF(1, 1));
  SetSize(fSelection->Width(), fSelection->Height());
  SetPosition(fSelection->Position());
  PlaceButtons();
}

void TVEKCustomInplaceEditor::PlaceButtons() {
  TButtonImage* apply = fButtons[0];
  TButtonImage* cancel = fButtons[1];
  // The constructor sets the size before the buttons exist, and ApplyNewSize may call in here at
  // that point.
  if (!apply || !cancel) return;
  const Single size = Dpi(fSelection, 24);
  apply->SetSize(size, size);
  cancel->SetSize(apply->Width(), apply->Width());
  apply->SetPosition(TPointF(Width(), 0));
  // With an editor 300 wide and a button size of 36, Apply lies at (300, 0) and Cancel at (300,
  // 36).
  cancel->SetPosition(TPointF(apply->Position().X, apply->Position().Y + apply->Height()));
}

bool TVEKCustomInplaceEditor::ApplyNewSize(bool newPlatformDefault, float& newWidth, float& newHeight,
                                           float& lastWidth, float& lastHeight) {
  const bool changed = TLayout::ApplyNewSize(newPlatformDefault, newWidth, newHeight, lastWidth, lastHeight);
  if (changed) PlaceButtons();
  return changed;
}

void TVEKCustomInplaceEditor::ButtonMouseUp(TControl* Sender, TMouseButton Button) {
  if (Button != TMouseButton::mbLeft || fDetached) return;
  // Any sender but the Apply button, null included, counts as cancel.
  const bool accept = Sender && Sender->Tag() == TButtonKind::EditOk;
  // The handler running now stays (it is the caller); the others go, and a second release does nothing,
  // so no handler runs on a button whose editor is on its way out.
  for (TButtonImage* b : fButtons) {
    if (!b) continue;
    b->SetHovers(false);
    b->OnMouseEnter = nullptr;
    b->OnMouseLeave = nullptr;
    b->OnPaint = nullptr;
  }
  DoMouseLeave();
  fSelection->EndEdit(accept);
  // EndEdit released the editor: it stays in memory until the next flush, but nothing here touches it.
}

// ---- The editor factory ----

namespace {

// The table is built on the first call, so a factory can be installed during static initialisation
// too. Its size must match the number of values in TInplaceEditorKind, which index it unchecked.
std::array<TInplaceEditorFactory, 3>& Installed() {
  static std::array<TInplaceEditorFactory, 3> factories;
  return factories;
}

}  // namespace

TInplaceEditorFactory InplaceEditorFactory(TInplaceEditorKind Kind) {
  const TInplaceEditorFactory& installed = Installed()[size_t(Kind)];
  return installed ? installed : BuiltInInplaceEditorFactory(Kind);
}

TInplaceEditorFactory SetInplaceEditorFactory(TInplaceEditorKind Kind, TInplaceEditorFactory Factory) {
  // The returned factory may be empty; passing it back in later restores the earlier state either
  // way.
  return std::exchange(Installed()[size_t(Kind)], std::move(Factory));
}
