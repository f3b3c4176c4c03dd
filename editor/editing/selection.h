#pragma once

// The selection of one document view: a transparent layout laid over the canvas that holds the selected
// drawing objects in tree order, keeps the facts derived from them, draws the selection frame with its
// rotation stem and command buttons, owns the handles and the undo stack, and reports to its host through
// three events and numbered actions. Every change to the drawing goes through WriteUndo, with one half
// written before the change and one after it.

#include "platform/component.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/types.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TButtonImage;
class TLine;
class TSelectionPoint;
class TVEKAnimationItem;
class TVEKPreviewAnimation;
class TVEKBase;
class TVEKCustomInplaceEditor;
class TVEKCanvas;
class TVEKObject;
class TVEKUndoStack;
struct TSelectionMember;
struct TVEKTextFormat;
enum class TUndoStepType : uint8_t;

enum class TVEKSelectionChangedScope : uint8_t { selMoved, selChanged, selTextChanged };

// The codes of the selection's action event; the Data point each carries is described beside it.
namespace TSelectionAction {
inline constexpr Word EditStarting = 2;       // (0, 0)
inline constexpr Word EditOpened = 3;         // (0, 0)
inline constexpr Word EditEnding = 4;         // X 1 to apply, Y 1 when the editor has changes
inline constexpr Word EditClosed = 5;         // (0, 0)
inline constexpr Word InsertEnded = 6;        // (-1, 0) placed, (0, 0) dropped
inline constexpr Word DrawingChanged = 20;    // (1, 1) from the keyboard, else (0, 0)
inline constexpr Word FramesChanged = 21;     // X 1 asks the view to defer it
inline constexpr Word BackgroundChanged = 23;  // (0, 0)
inline constexpr Word StylesChanged = 24;     // (0, 0)
inline constexpr Word EditStateChanged = 25;  // (0, 0)
inline constexpr Word PreviewFinished = 26;   // (0, 0)
inline constexpr Word NoBitmapToEdit = 27;    // (0, 0)
inline constexpr Word PictureEditStateChanged = 28;  // (0, 0)
inline constexpr Word PictureContextMenu = 29;       // a point in form coordinates
inline constexpr Word TextContextMenu = 30;          // a point in form coordinates
inline constexpr Word NoInplaceEditor = 32;          // (0, 0)
inline constexpr Word PreviewScheduled = 33;         // (0, 0)
inline constexpr Word PreviewTime = 34;              // X the elapsed milliseconds
}  // namespace TSelectionAction

// The kinds of command button; the kind names the button's picture resource.
namespace TButtonKind {
inline constexpr int EditLocked = 0;  // "VEKBTNEDITLOCKED"
inline constexpr int Edit = 1;        // "VEKBTNEDIT"
inline constexpr int EditOk = 4;      // "VEKBTNEDITOK"
inline constexpr int EditCancel = 5;  // "VEKBTNEDITCANCEL"
}  // namespace TButtonKind

// The resource name of a button kind's picture; empty for a kind that has none.
QString ButtonResourceName(int Kind);

class TVEKSelection : public TLayout {
 public:
  enum class TSelectionType : uint8_t { None, SingleRect, SingleArrow, MultipleSameAnchestor, Multiple };

  using TOnSelectionChanged = std::function<void(TVEKSelection* Sender, Word Scope)>;
  using TOnSelectionAction = std::function<void(TVEKSelection* Sender, Word Action, const TPoint& Data)>;
  using TOnDrawingChanged = std::function<void(TVEKSelection* Sender)>;
  // Makes the handles for the current selection type (AddHandle takes each one).
  using THandleFactory = std::function<void(TVEKSelection& Selection, bool AllResizable)>;

  // A hidden layout over ABase, not hit-testable, with the lock indicator and the edit button.
  TVEKSelection(TComponent* AOwner, TVEKCanvas* ABase);
  // Frees the undo stack (deleting its file) and the handles.
  ~TVEKSelection() override;

  QString ClassName() const override { return QStringLiteral("TVEKSelection"); }

  // ---- Data. ----
  TVEKCanvas* Base() const { return fBase; }
  TVEKUndoStack* UndoStack() const { return fUndoStack.get(); }
  // The selection takes the stack over and frees any previous one.
  void SetUndoStack(std::unique_ptr<TVEKUndoStack> Value);
  // The selected objects, always in tree order.
  const QList<TVEKObject*>& Objects() const {
    Settle();
    return fObjectList;
  }
  // The selected objects with every group replaced by its members that are no groups.
  const QList<TVEKObject*>& SelectedObjects() const {
    Settle();
    return fSelectedObjectList;
  }
  TSelectionType SelectionType() const { return Settle(), fSelectionType; }
  bool SelectionLocked() const { return Settle(), fSelectionLocked; }
  bool SelectionClipped() const { return Settle(), fSelectionClipped; }
  bool SelectionStrictlyNested() const { return Settle(), fSelectionStrictlyNested; }
  bool SelectionAllSameClass() const { return Settle(), fSelectionAllSameClass; }
  bool SelectionAllGraphicObjects() const { return Settle(), fSelectionAllGraphicObjects; }
  bool SelectionIncludesFrame() const { return Settle(), fSelectionIncludesFrame; }
  bool Magnetic() const { return fMagnetic; }
  bool DrawingDashRect() const { return fDrawingDashRect; }
  void SetDrawingDashRect(bool Value) { fDrawingDashRect = Value; }
  bool MovingSelection() const { return fMovingSelection; }
  void SetMovingSelection(bool Value) { fMovingSelection = Value; }
  bool SelectionModStarted() const { return fSelectionModStarted; }
  // Turning it on writes the undo half of the drag's move step.
  void SetSelectionModStarted(bool Value);
  bool IsEditing() const { return fIsEditing; }
  // The selection's turn plus its parent's.
  Single AbsoluteRotationAngle() const;

  // ---- Membership and derived state. ----
  // Appends an object that is not selected (the result: the count before) or removes one that is, unless
  // it is the only one (-1 when removed, else its index). SingleObjectOnly changes nothing here.
  Integer AddOrRemoveObject(TVEKObject* AObject, bool SingleObjectOnly);
  // More than one object is selected and AObject's direct parent, not the canvas, is one of them.
  bool IsChildOfSelected(const TVEKObject* AObject) const;
  // The selected objects, in order, that descend from no other selected object.
  void GetSelectedObjectsNoChildren(QList<TVEKObject*>& AList) const;
  void UpdateSelectionType();
  // Recomputes the flags and SelectedObjects; whether SelectionLocked changed.
  bool UpdateSelectedObjects();
  // Whether A comes before B in tree order: parents before their children, siblings back to front.
  static bool CompareObjectOrder(const TVEKObject* A, const TVEKObject* B);
  // Sorts into tree order, the index paths of all objects found once (also for many thousand siblings).
  static void SortInTreeOrder(QList<TVEKObject*>& AList);
  // The selected object at Index, or nullptr outside the list.
  TVEKObject* ObjectAt(Integer Index) const;

  // ---- Display. ----
  // Places the frame over the selected objects, rebuilds handles and buttons and reports the change.
  void DisplaySelection(TVEKSelectionChangedScope Scope, bool SelectionChanged);
  // Frees the handles and hides the frame; the objects stay selected.
  void HideSelector();
  void UpdateButtons();
  void ClearHandles();
  // The selection takes over a handle made by the handle factory (parent and owner: the selection).
  void AddHandle(TControl* AHandle);
  const QList<TControl*>& Handles() const { return fHandles; }
  TButtonImage* LockIndicator() const { return fLockButton; }
  TButtonImage* EditButton() const { return fEditButton; }
  // Whether the single selected object can be edited in place; false until an editor is wired.
  bool CanEdit() const { return OnCanEdit ? OnCanEdit(*this) : CanEditSelected(); }

  // ---- Events. ----
  // Fires OnSelectionChanged unless the selection is updating (the end of the update reports instead).
  void DoSelectionChanged(TVEKSelectionChangedScope Scope);
  void DoSelectionAction(Word Action, const TPoint& Data);
  void DoDrawingChanged();

  // ---- Structure commands. ----
  // Marks AObject (nullptr or the canvas: nothing) as the container whose members are selected, unmarking
  // the rest.
  void SelectParent(TVEKBase* AObject);
  // Empties the selection; DeselectObjects also clears the marks the objects' parents carry.
  void ClearSelection(bool DeselectObjects);
  // Frees the selected objects; inside a group the members that stay are grouped again.
  void DeleteSelection();
  // A rubber band, a move, or a resize or turn of the selection is in progress.
  bool Moving() const { return fDrawingDashRect || fMovingSelection || fSelectionModStarted; }
  bool CanGroup() const;
  bool CanUngroup() const;
  // Puts the selected objects (at least two) into a new group, which becomes the selection.
  void GroupSelection();
  // Dissolves the selected groups; their former members become the selection.
  void UngroupSelection(bool Recursive);
  bool CanMoveForwards() const;
  bool CanMoveBackwards() const;
  void MoveForwards(bool ToTop);
  void MoveBackwards(bool ToBottom);
  // Mirrors the selected objects; several objects also trade places inside the selection box.
  void FlipSelection(bool Horz, bool Vert);

  // ---- Combining shapes (combine_shapes.cpp). ----
  // At least two objects: the first a shape or a picture, the others shapes, no callouts among them.
  bool CanCombineSelection() const;
  // ClipMode's low byte: 0 intersection, 1 union, 2 difference, 3 exclusive-or. The first object takes the
  // result and the others are deleted, in one undo step; nothing happens when the result is empty.
  void CombineSelection(Word ClipMode);

  // ---- Animation preview (selection_animation.cpp). ----
  // What a preview plays: an object's first entry or exit item, or one item on its Target.
  struct TPreviewEntry {
    TVEKObject* Object = nullptr;
    TVEKAnimationItem* Item = nullptr;
  };
  // Plays the entries' items on one timeline, the selection frame hidden; true when one started. During a
  // preview it stops the preview instead and returns false.
  bool AnimateSelection(const QList<TPreviewEntry>& AList);
  // Ends every preview that still runs; the last end restores the objects and sends action 26.
  void StopAnimations();
  // Each preview's last act when it ends.
  void AnimationFinished(TVEKPreviewAnimation* Sender);
  // By the items' scope, then their index; a stable sort keeps the list's order among equals.
  static bool ComparePreviewOrder(const TVEKPreviewAnimation* A, const TVEKPreviewAnimation* B);
  bool IsAnimating() const { return fIsAnimating; }
  // The end of the timeline in seconds.
  Single TotalAnimationPlayTime() const { return fTotalAnimationPlayTime; }
  // The previews of the running preview, in play order.
  QList<TVEKPreviewAnimation*> AnimationList() const;

  // ---- Undo. ----
  // Brackets the steps written until GroupUndo(0) into one undo step; brackets nest (see TVEKUndoStack).
  void GroupUndo(Integer ASteps);
  // Hands one half to the undo stack; nothing without a stack.
  void WriteUndo(TUndoStepType StepType, const QList<TVEKObject*>& ObjData, bool UndoStep, bool RepeatLast);

  // ---- For the undo replay. ----
  // An object about to be freed, and its descendants, leave the lists (and the handles go).
  void ForgetObject(const TVEKObject* AObject);
  // ForgetObject for many at once: one pass over the lists, however many go.
  void ForgetObjects(const QSet<const TVEKObject*>& AObjects);
  // The selection becomes AList, sorted in tree order, with the derived state recomputed.
  void ReplaceObjects(const QList<TVEKObject*>& AList);

  // ---- Handles, dragging, snapping and arrow keys (selection_point.cpp, handle_tracking.cpp, snapping.cpp,
  // selection_keys.cpp). ----
  // The handle kinds, by stored value.
  enum class THandlePos : uint8_t {
    hpTopLeft, hpTop, hpTopRight, hpRight, hpBottomRight, hpBottom, hpBottomLeft, hpLeft, hpRotate,
    hpXRadius, hpYRadius, hpStartPoint, hpMiddlePoint, hpEndPoint, hpAddPointer,
    hpPointerPoint0, hpPointerPoint1, hpPointerPoint2, hpPointerPoint3, hpPointerPoint4,
    hpPointerPoint5, hpPointerPoint6, hpPointerPoint7, hpPointerPoint8, hpPointerPoint9,
    hpSpotlightCenter, hpSpotlightSize
  };
  // The handle factory the selection uses unless its host installs another.
  static void CreateHandles(TVEKSelection& Selection, bool AllResizable);
  // Gives the handle its kind, its place in the selection's coordinates and its cursor.
  void PlaceHandle(TSelectionPoint* Handle, THandlePos Pos);
  // The handle of that kind, or nullptr.
  TSelectionPoint* FindHandle(THandlePos Pos) const;
  // The modifier keys of the last pointer move over a handle: snapping and proportions follow them.
  TShiftState HandleShift() const { return fHandleShift; }
  void HandleMouseMove(TSelectionPoint* Sender, TShiftState Shift);
  // A drag step of a handle; X and Y (the selection's coordinates) come back as the handle's new place.
  void HandleTrack(TSelectionPoint* Sender, Single& X, Single& Y);
  // The end of a handle drag: the redo half and action 21; then the canvas's own mouse-up handler.
  void HandleMouseUp(TControl* Sender, TMouseButton Button, TShiftState Shift, Single X, Single Y);
  void TrackHandle(TSelectionPoint* Handle, Single& X, Single& Y);
  // Moves the objects by (NewX, NewY) - MovePosStart, in canvas units.
  void MoveSelection(Single NewX, Single NewY);
  TPointF MovePosStart() const { return fMovePosStart; }
  void SetMovePosStart(const TPointF& Value) { fMovePosStart = Value; }
  // Fits the objects into NewRect (the selection parent's coordinates); their new box there.
  TRectF ResizeSelection(const TRectF& NewRect, THandlePos HandlePos);
  // Turns the objects so that the selection's angle becomes NewAngle.
  void RotateSelection(Single NewAngle);
  void MoveLinePoint(THandlePos HandlePos, Single NewX, Single NewY);
  void MoveExtraPoint(THandlePos HandlePos, Single NewX, Single NewY);
  // The edges other objects offer for snapping, in canvas coordinates.
  void BuildHelperPoints();
  TPointF HelperPoint(Integer Index) const { return fHelperPoints.value(Index); }
  Integer HelperPointCount() const { return Integer(fHelperPoints.size()); }
  // The proposed handle position pulled onto object edges, frame edges or the grid while Shift is held.
  TPointF SnapHandlePosition(THandlePos Pos, Single X, Single Y);
  // The red guide lines of an object-edge snap (made on first use, hidden until then).
  TLine* HelperLineV();
  TLine* HelperLineH();
  void HideHelperLines();
  // The arrow keys nudge, resize and turn; Handled is set only when the key was used.
  void HandleKey(Word& Key, TShiftState Shift, bool& Handled);

  TOnSelectionChanged OnSelectionChanged;
  TOnSelectionAction OnSelectionAction;
  TOnDrawingChanged OnDrawingChanged;
  // Hooks the handles and the in-place editing fill.
  THandleFactory OnCreateHandles;
  std::function<bool(const TVEKSelection&)> OnCanEdit;
  std::function<void(TVEKSelection&)> OnEditClick;

 protected:
  void Paint(const TPaintContext& Context) override;
  // Grown on every side so that handles, buttons and the stem outside the frame repaint.
  TRectF CalcUpdateRect() const override;
  void FinishUpdate() override;

 private:
  void ResetFlags();
  // Groups and gives the new group AName (when not empty) before the redo half is written.
  void GroupSelection(const QString& AName);

  TVEKCanvas* fBase;
  std::unique_ptr<TVEKUndoStack> fUndoStack;
  QList<TVEKObject*> fObjectList;
  QList<TVEKObject*> fSelectedObjectList;
  // Inside an update bracket, objects added one by one are sorted into tree order and the derived state
  // recomputed once, when the bracket ends or the state is first asked for.
  bool fMembershipPending = false;
  // The listed objects as a set, made when first asked for after a change of the list.
  mutable QSet<const TVEKObject*> fMembers;
  mutable bool fMembersValid = false;
  bool IsListed(const TVEKObject* AObject) const;
  void MakeMembers() const;
  void ListChanged() { fMembersValid = false; }
  void Settle() const {
    if (fMembershipPending) const_cast<TVEKSelection*>(this)->SettleMembership(0);
  }
  // What the derived state and the frame need of each member, read in one short visit of every object
  // (selection.cpp), in list order; kept between calls so that its memory stays warm. kReadFacts adds
  // what the derived state asks, kReadPlacement what the frame asks; the parent is always read.
  enum : uint8_t { kReadFacts = 1, kReadPlacement = 2 };
  std::vector<TSelectionMember> fMembersRead;
  void ReadMembers(uint8_t What);
  // Sorts the list (and what was read with it) into tree order and works the derived state out from
  // what was read, which must hold the facts.
  void SettleFromMembers();
  void SelectionTypeFromMembers();
  bool SelectedObjectsFromMembers();
  // The pending membership settled, reading also Extra of every member.
  void SettleMembership(uint8_t Extra);
  // DisplaySelection once the placement of every member has been read.
  void PlaceFrame(TVEKSelectionChangedScope Scope, bool SelectionChanged);
  // The container SelectParent marked last.
  TGuardedPtr<TVEKBase> fMarkedParent;
  QList<TControl*> fHandles;
  TButtonImage* fLockButton = nullptr;
  TButtonImage* fEditButton = nullptr;
  bool fDrawingDashRect = false;
  bool fMovingSelection = false;
  bool fSelectionModStarted = false;
  TSelectionType fSelectionType = TSelectionType::None;
  bool fSelectionLocked = false;
  bool fSelectionClipped = false;
  bool fSelectionStrictlyNested = false;
  bool fSelectionAllSameClass = false;
  bool fSelectionAllGraphicObjects = false;
  bool fSelectionIncludesFrame = false;
  bool fMagnetic = false;
  bool fIsEditing = false;
  // Handles, dragging, snapping and arrow keys.
  TLine* MakeHelperLine(bool Vertical);
  TShiftState fHandleShift;
  TPointF fMovePosStart;
  QList<TPointF> fHelperPoints;
  TLine* fHelperLineV = nullptr;
  TLine* fHelperLineH = nullptr;
  Word fLastKey = 0;
  TShiftState fLastShift;
  // The undo records there were after the last arrow step: any other step written since ends the run.
  Integer fLastKeyRecords = -1;

  // Animation preview state.
  QList<TGuardedPtr<TVEKPreviewAnimation>> fAnimationList;
  bool fIsAnimating = false;
  Single fTotalAnimationPlayTime = 0;

 public:
  // ---- In-place editing, format painting and insertion. ----
  enum class TEditMode : uint8_t { Default };
  // Exactly one object is selected and it is a text shape, a picture or a web frame.
  bool CanEditSelected() const;
  // Opens the editor that fits the selected object; (X, Y) is the absolute point of the click that asked
  // for it, (0, 0) for a key or command.
  void StartEdit(Single X, Single Y, TEditMode EditMode);
  // Closes the open editor, applying its changes with Accept; the editor is released, never used again.
  void EndEdit(bool Accept);
  TVEKCustomInplaceEditor* Editor() const { return fEditor.Get(); }
  bool IsEditingHTML() const { return fIsEditingHTML; }
  bool IsEditingShape() const { return fIsEditingShape; }
  void SetIsEditingShape(bool Value) { fIsEditingShape = Value; }
  // The object being inserted or the format painter's source; nullptr once it is freed.
  TVEKObject* ObjectToInsert() const { return fObjectToInsert.Get(); }
  // An insertion waits for its drag (and its object still exists).
  bool IsInserting() const { return fIsInserting && fObjectToInsert; }
  void StartInsert(TVEKObject* AObject);
  void EndInsert(bool Inserted);
  // Format painting is on (sticky: only the multiple kind), and its source still exists.
  bool IsFormatPainting(bool IsStickyFormat) const;
  void StartFormatPaint(TVEKObject* ASource, bool Multiple);
  void EndFormatPaint();
  // While an editor is open every key goes to it (its failures dropped); F2 opens the editor. Whether the
  // key was taken here (the arrow keys and the rest are the caller's otherwise).
  bool HandleEditKey(Word& Key, TShiftState Shift, bool& Handled);
  // Replaces the image data of every selected cropped or clipped picture by what shows, in one step.
  void SelectionCropImagePermanent();
  // The text format of the selected text shapes merged (-1, empty or "*" where they differ); no undo.
  void GetTextFormat(TVEKTextFormat& AFormat) const;
  // No rich-text editor is open, or all of its text is selected.
  bool GetIsAllSelected() const;
  // Applies the format to AObject, or to every selected text shape; an open editor is applied and opened
  // again with all selected. No undo (the caller writes the step).
  void SetTextFormat(const TVEKTextFormat& AFormat, TVEKObject* AObject = nullptr);

 private:
  TGuardedPtr<TVEKCustomInplaceEditor> fEditor;
  bool fIsEditingHTML = false;
  bool fIsEditingShape = false;
  bool fIsInserting = false;
  TGuardedPtr<TVEKObject> fObjectToInsert;
  Integer fIsFormatPainting = -1;
};
