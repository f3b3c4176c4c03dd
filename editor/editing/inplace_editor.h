#pragma once

// The base of the in-place editors: a layout the selection lays over its one selected object while the
// user edits that object's content, with an Apply and a Cancel button at its top right. The selection
// creates the concrete editor (through the editor factory below) and closes it in EndEdit, which applies
// or cancels and releases it; an editor is never reused and nothing touches it after EndEdit returns.

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/types.h"

#include <QString>

#include <cstdint>
#include <functional>

class TButtonImage;
class TVEKObject;
class TVEKSelection;

using NativeInt = intptr_t;

// The edit commands the main window sends to an open editor (ordinals fixed).
enum class TVEKEditorCommand : uint8_t {
  editCut,
  editCopy,
  editPaste,
  editDelete,
  editSelectAll,
  editUndo,
  editRedo,
  editMove,        // AData 2 to the front, 1 forward, -1 backward, -2 to the back (the sign counts)
  editApplyShape,  // AData a TPathData* to copy, or 0 to remove the shape
};

QString SApplyChanges();   // Apply Changes
QString SCancelEditing();  // Cancel Editing

class TVEKCustomInplaceEditor : public TLayout {
 public:
  ~TVEKCustomInplaceEditor() override;

  QString ClassName() const override { return QStringLiteral("TVEKCustomInplaceEditor"); }

  // ---- Virtual operations, in slot order. ----
  // Something was changed by the user (no event).
  virtual void Changed(TComponent* Sender);
  // A key while the editor is open; the base takes none.
  virtual void HandleKey(Word& Key, TShiftState Shift, bool& Handled);
  // Fits the editor to the selection again and puts the buttons back at its top right.
  virtual void AdjustSizeAndPosition();
  virtual bool CanExecute(TVEKEditorCommand ACommand, NativeInt AData) = 0;
  virtual void Command(TVEKEditorCommand ACommand, NativeInt AData) = 0;
  // Writes the object's undo step and changes the object.
  virtual bool ApplyChanges() = 0;
  // Restores what the editor changed for display.
  virtual void CancelEdit() = 0;

  TVEKSelection* Selection() const { return fSelection; }
  // The edited object (nullptr once it was freed).
  TVEKObject* SelectedObject() const { return fObject.Get(); }
  void SetSelectedObject(TVEKObject* Value);
  bool WasSelected() const { return fWasSelected; }
  bool AnyChanges() const { return fAnyChanges; }
  // Sets the flag and reports a drawing change through the selection.
  void SetAnyChanges();
  TButtonImage* ApplyButton() const { return fButtons[0]; }
  TButtonImage* CancelButton() const { return fButtons[1]; }

  // Puts the Apply button at the editor's top right, just outside, and Cancel under it.
  void PlaceButtons();
  // The end of editing as the user sees it: the selection shows again, the object gets back its Selected
  // and loses Editing, the editor leaves the tree and lets go of the host's capture, focus and hover. Run
  // once, by EndEdit before it releases the editor (or by the destructor when nothing ran it).
  void Detach();
  bool Detached() const { return fDetached; }

 protected:
  // AOwner is the selection, which holds at least one object; the concrete constructors call this first.
  explicit TVEKCustomInplaceEditor(TVEKSelection* AOwner);
  bool ApplyNewSize(bool newPlatformDefault, float& newWidth, float& newHeight, float& lastWidth,
                    float& lastHeight) override;
  // Run by Detach once the editor is out of the tree, for the concrete editors' own restoring.
  virtual void DoClosed() {}
  // The buttons' mouse-up: only the left button closes, through EndEdit (Apply accepts).
  void ButtonMouseUp(TControl* Sender, TMouseButton Button);

 private:
  TVEKSelection* fSelection;
  bool fWasSelected = false;
  TGuardedPtr<TVEKObject> fObject;
  TButtonImage* fButtons[2] = {nullptr, nullptr};
  bool fAnyChanges = false;
  bool fDetached = false;
};

// Which editor StartEdit asks the factory for.
enum class TInplaceEditorKind : uint8_t { HtmlText, PlainText, Image };

// How a picture editor starts (worked out by StartEdit from the picture and the click).
enum class TImageEditStart : uint8_t { Crop, Effect, Skew };

// What StartEdit knows when it asks for an editor.
struct TInplaceEditRequest {
  TInplaceEditorKind Kind = TInplaceEditorKind::HtmlText;
  // The absolute point of the click that asked for editing; (0, 0) for a key or a command.
  TPointF Click;
  TImageEditStart ImageStart = TImageEditStart::Crop;
  // For Effect: the click in pixels of the picture's working bitmap.
  TPoint EffectPixel;
};

// Makes the editor for a request, owned by the selection; nullptr when it cannot.
using TInplaceEditorFactory = std::function<TVEKCustomInplaceEditor*(TVEKSelection&, const TInplaceEditRequest&)>;

// The factory of a kind: the installed one, else the built-in one (none yet for a kind without editor).
TInplaceEditorFactory InplaceEditorFactory(TInplaceEditorKind Kind);
// The editors the program brings (inplace_editor_factory.cpp); an empty factory for a kind without one.
TInplaceEditorFactory BuiltInInplaceEditorFactory(TInplaceEditorKind Kind);
// Installs a factory for a kind (an empty one puts the built-in back); returns the one it replaces.
TInplaceEditorFactory SetInplaceEditorFactory(TInplaceEditorKind Kind, TInplaceEditorFactory Factory);
