// The modes of the selection that change what the next mouse actions do: in-place editing of one object,
// format painting and insertion; the keys of an open editor; and the permanent crop of pictures.
#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/bitmap_routines.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/line.h"
#include "engine/model/media.h"
#include "engine/model/object.h"
#include "engine/model/text_shape.h"
#include "platform/bitmap.h"
#include "platform/numeric.h"
#include "platform/stream.h"
#include "platform/virtual_keys.h"

#include <exception>
#include <memory>

namespace {

// The function keys have consecutive virtual key codes.
constexpr Word kF2 = vk::F1 + 1;

bool IsPicture(const TVEKObject* o) {
  return dynamic_cast<const TVEKImage*>(o) != nullptr;
}

}  // namespace

// ---- In-place editing ----

bool TVEKSelection::CanEditSelected() const {
  Settle();
  if (fObjectList.size() != 1) return false;
  const TVEKObject* o = fObjectList.first();
  // Web frames count as editable although StartEdit opens no editor for them: it announces
  // NoInplaceEditor instead, and the listener can act on that.
  return dynamic_cast<const TVEKTextShape*>(o) || IsPicture(o) || dynamic_cast<const TVEKWebFrame*>(o);
}

// X and Y are the click in absolute coordinates; 0, 0 stands for a start without a click, as from
// F2 or after an insertion. EditStarting is announced before the kind of editor is known, so it
// may be followed by no EditOpened.
void TVEKSelection::StartEdit(Single X, Single Y, TEditMode /*EditMode*/) {
  Settle();
  if (!CanEdit()) return;
  fIsFormatPainting = -1;
  DoSelectionAction(TSelectionAction::EditStarting, TPoint(0, 0));
  TVEKObject* object = fObjectList.first();

  TInplaceEditRequest request;
  request.Click = TPointF(X, Y);
  bool textEditor = false;
  if (auto* text = dynamic_cast<TVEKTextShape*>(object)) {
    fIsEditingHTML = text->IsHTML();
    textEditor = fIsEditingHTML;
    request.Kind = fIsEditingHTML ? TInplaceEditorKind::HtmlText : TInplaceEditorKind::PlainText;
  } else if (auto* picture = dynamic_cast<TVEKImage*>(object)) {
    // A picture without pixels has nothing to edit; the listener is told and no editing state is
    // left behind.
    if (picture->Bitmap()->IsEmpty()) {
      DoSelectionAction(TSelectionAction::NoBitmapToEdit, TPoint(0, 0));
      return;
    }
    request.Kind = TInplaceEditorKind::Image;
    // A skew takes precedence over effects. The effect start also needs a real click, because it
    // looks for the effect at that pixel.
    if (!picture->SkewZero()) {
      request.ImageStart = TImageEditStart::Skew;
    } else if (!picture->ImageEffects().isEmpty() && (X != 0 || Y != 0)) {
      request.ImageStart = TImageEditStart::Effect;
      const TPointF local = picture->AbsoluteToLocal(TPointF(X, Y));
      const TBitmap& b = *picture->Bitmap();
      const Single w = picture->Width() > 0 ? picture->Width() : 1;
      const Single h = picture->Height() > 0 ? picture->Height() : 1;
      // Scales the click from the picture's size to its bitmap: at x = 50 in a picture 200 wide
      // with an 800 pixel bitmap, the pixel is 200. A side of zero counts as 1 to avoid dividing
      // by zero.
      request.EffectPixel = TPoint(Integer(Round(double(local.X) * b.Width() / w)),
                                   Integer(Round(double(local.Y) * b.Height() / h)));
    }
  } else {
    DoSelectionAction(TSelectionAction::NoInplaceEditor, TPoint(0, 0));
    DoSelectionChanged(TVEKSelectionChangedScope::selMoved);
    UpdateButtons();
    return;
  }

  const TInplaceEditorFactory factory = InplaceEditorFactory(request.Kind);
  TVEKCustomInplaceEditor* editor = factory ? factory(*this, request) : nullptr;
  // No factory for this kind, or one that returns null, means no editing; the HTML flag set above
  // is taken back.
  if (!editor) {
    fIsEditingHTML = false;
    return;
  }
  // The editor and flag are set before the notifications, so handlers already find the selection
  // in editing mode.
  fEditor = editor;
  fIsEditing = true;
  DoSelectionChanged(TVEKSelectionChangedScope::selMoved);
  UpdateButtons();
  DoSelectionAction(TSelectionAction::EditOpened, TPoint(0, 0));
  if (request.Kind == TInplaceEditorKind::Image)
    DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
  else if (textEditor)
    DoSelectionAction(TSelectionAction::EditStateChanged, TPoint(0, 0));
}

// Closes the open editor; without one it still clears the flags and announces EditClosed. Changes
// are applied only if Accept is true and the editor reports some; in the other cases the edit is
// cancelled.
void TVEKSelection::EndEdit(bool Accept) {
  bool applied = false;
  if (TVEKCustomInplaceEditor* editor = fEditor.Get()) {
    // The selection lets go first, so that nothing reached through it finds the editor while it closes.
    fEditor = nullptr;
    const bool changes = editor->AnyChanges();
    DoSelectionAction(TSelectionAction::EditEnding, TPoint(Accept ? 1 : 0, changes ? 1 : 0));
    applied = Accept && changes;
    // An exception is kept until the editor is detached and released and the flags are cleared,
    // then passed on. Otherwise a failed apply would leave the selection stuck in editing mode.
    std::exception_ptr failure;
    try {
      if (applied) {
        editor->ApplyChanges();
      } else {
        editor->CancelEdit();
      }
    } catch (...) {
      failure = std::current_exception();
    }
    // The editor may be closing from one of its own handlers: it leaves the tree now and is freed later.
    editor->Detach();
    editor->Release();
    fIsEditing = false;
    if (failure) {
      fIsEditingHTML = false;
      fIsEditingShape = false;
      UpdateButtons();
      DoSelectionAction(TSelectionAction::EditClosed, TPoint(0, 0));
      std::rethrow_exception(failure);
    }
    if (applied) DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
  }
  fIsEditing = false;
  fIsEditingHTML = false;
  fIsEditingShape = false;
  UpdateButtons();
  DoSelectionAction(TSelectionAction::EditClosed, TPoint(0, 0));
  if (applied) {
    if (fBase) fBase->Repaint();
    DoSelectionAction(TSelectionAction::FramesChanged, TPoint(0, 0));
  }
}

// True means the key belongs to the selection. While editing, that holds for every key, even one
// the editor does not handle, so that no shortcut acts on the object being edited.
bool TVEKSelection::HandleEditKey(Word& Key, TShiftState Shift, bool& Handled) {
  if (fIsEditing) {
    if (TVEKCustomInplaceEditor* editor = fEditor.Get()) {
      try {
        editor->HandleKey(Key, Shift, Handled);
      } catch (...) {
        // A key the editor fails on simply has no effect.
      }
    }
    return true;
  }
  if (Key == kF2 && CanEdit()) {
    StartEdit(0, 0, TEditMode::Default);
    Handled = true;
    return true;
  }
  return false;
}

// ---- Format painting ----

bool TVEKSelection::IsFormatPainting(bool IsStickyFormat) const {
  // fIsFormatPainting is -1 when off, 0 for a single use and 1 for repeated use. Without a source
  // object there is no painting, whatever the number says.
  if (!fObjectToInsert) return false;
  return IsStickyFormat ? fIsFormatPainting > 0 : fIsFormatPainting >= 0;
}

void TVEKSelection::StartFormatPaint(TVEKObject* ASource, bool Multiple) {
  // The source shares fObjectToInsert with the insertion mode, so the two modes cannot hold an
  // object at the same time.
  fObjectToInsert = ASource;
  fIsFormatPainting = Multiple ? 1 : 0;
  ClearSelection(true);
}

void TVEKSelection::EndFormatPaint() {
  fObjectToInsert = nullptr;
  fIsFormatPainting = -1;
}

// ---- Insertion ----

void TVEKSelection::StartInsert(TVEKObject* AObject) {
  ClearSelection(true);
  fObjectToInsert = AObject;
  if (AObject) {
    AObject->SetVisible(false);
    // The tag keeps the opacity as a whole percentage while the object waits: 0.75 becomes 75, and
    // EndInsert divides by 100 to restore it. Nothing else may use the tag in between.
    AObject->SetTag(intptr_t(Round(double(AObject->Opacity()) * 100)));
  }
  fIsInserting = AObject != nullptr;
}

// Ends the insertion by selecting the object or, if Inserted is false, deleting it; until then the
// object belongs to this mode.
void TVEKSelection::EndInsert(bool Inserted) {
  Settle();
  fIsInserting = false;
  TVEKObject* object = fObjectToInsert.Get();
  // The object may have gone meanwhile (an undo freed it): then there is nothing to place or free.
  if (object && Inserted) {
    object->SetVisible(true);
    object->SetOpacity(Single(object->Tag()) / 100);
    const bool line = dynamic_cast<TVEKLine*>(object) != nullptr;
    // An object drawn too small to grasp grows to at least 30 on each side. Lines are exempt in
    // height, so one of 100 x 5 stays as it is.
    if (object->Width() < 30 || (object->Height() < 30 && !line)) {
      Single w = object->Width();
      Single h = object->Height();
      if (w <= 30) w = 30;
      if (!line && h <= 30) h = 30;
      object->SetSize(w, h);
    }
    object->UpdateEffects();
    BeginUpdate();
    try {
      ClearSelection(true);
      AddOrRemoveObject(object, false);
      // Written after the object has joined the selection, because the step records fObjectList.
      WriteUndo(TUndoStepType::uAdd, fObjectList, true, false);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
    fObjectToInsert = nullptr;
    if (dynamic_cast<TVEKText*>(object)) StartEdit(0, 0, TEditMode::Default);
  } else {
    fObjectToInsert = nullptr;
    delete object;
    Inserted = false;
  }
  DoSelectionAction(TSelectionAction::InsertEnded, TPoint(Inserted ? -1 : 0, 0));
}

// ---- Permanent crop ----

void TVEKSelection::SelectionCropImagePermanent() {
  Settle();
  // An open edit is applied first, so that the undo step starts from the edited picture.
  if (fIsEditing) EndEdit(true);
  // Works on a copy, so both undo records name the same objects even if the selection changes
  // meanwhile.
  const QList<TVEKObject*> objects = fObjectList;
  WriteUndo(TUndoStepType::uChanged, objects, true, false);
  std::exception_ptr failure;
  try {
    for (TVEKObject* o : objects) {
      auto* picture = dynamic_cast<TVEKImage*>(o);
      if (!picture || (picture->ImageCliprect().IsEmpty() && picture->ImageClipShape().IsEmpty())) continue;
      picture->BeginUpdate();
      try {
        picture->CropPermanently();
      } catch (...) {
        picture->EndUpdate();
        picture->Changed(this);
        throw;
      }
      picture->EndUpdate();
      picture->Changed(this);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Completes the pair begun above, even after a failure: pictures cropped before the error can
  // then still be undone.
  WriteUndo(TUndoStepType::uChanged, objects, false, false);
  if (failure) std::rethrow_exception(failure);
}
