// The Edit menu's commands on the current view's selection (delete, select all, group, flip, stacking,
// combine, fit to frame, centre, align and sequence), the canvas autosize, the toolbar glows, the status
// line's backdrop, the custom colours and the home page.

#include "tools/editor/main_window.h"

#include "editor/dialogs/color_selection.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/editing/document_view.h"
#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/build_info.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/undo_scope.h"
#include "editor/shell/userdata.h"
#include "engine/model/animation_item.h"
#include "engine/model/canvas.h"
#include "engine/model/geometry_routines.h"
#include "engine/model/object.h"
#include "engine/model/object_geometry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Runs the editing commands that act on the current view's selection, then sizes the canvas to its
// content and paints the status line. A command fetches the view and its selection, leaves quietly
// when there is nothing to work on, and may hand the job to an open in-place editor instead.
// Commands sharing a handler are told apart by the tag of the sending action or menu item.
// Centring, aligning and canvas sizing compute positions themselves inside a TUndoScope, whose
// Then callback refreshes the display and marks the view changed. Grouping, flipping, stacking and
// combining leave the work to the selection and do the follow-up even after a failure.
intptr_t TagOf(const QObject* sender) { return sender ? WidgetTag(sender) : 0; }

// The view whose selection a command works on, with its selection; nullptr without a view.
TVEKSelection* SelectionOf(TfrmVIEW* view) { return view ? view->Selector : nullptr; }

// True only when the selection is in editing mode and also has an editor object, so callers may
// dereference Editor() straight after this test.
bool EditorOpen(const TVEKSelection* s) { return s && s->IsEditing() && s->Editor(); }

// Builds a rectangle from two opposite corners given in either order: (10, 5) and (2, 9) become
// left 2, top 5, right 10, bottom 9.
TRectF Normalized(const TPointF& a, const TPointF& b) {
  return TRectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// A rectangle without area on either axis counts as empty, so one 40 wide and 0 high is empty too.
bool IsEmptyRect(const TRectF& r) { return r.Width() <= 0 || r.Height() <= 0; }

// An absolute point in the coordinates of the object's parent.
TPointF InParent(const TVEKObject* o, const TPointF& absolute) {
  // An object without a parent keeps the absolute point unchanged.
  const TControl* parent = o->ParentControl();
  return parent ? parent->AbsoluteToLocal(absolute) : absolute;
}

// Maps the tags of the fit-to-frame menu items to an alignment. Tag 0, which the "Keep within
// Frame Borders" item carries, has no case of its own and falls to None, as does an unknown tag.
TAlignLayout FitAlignment(intptr_t tag) {
  switch (tag) {
    case 1: return TAlignLayout::Top;
    case 2: return TAlignLayout::Left;
    case 3: return TAlignLayout::Right;
    case 4: return TAlignLayout::Bottom;
    case 9: return TAlignLayout::Client;
    default: return TAlignLayout::None;
  }
}

// Paints the status line instead of the label itself.
class TStatusPainter : public QObject {
 public:
  // Being a child of the label, the filter is destroyed along with it. The window is only pointed
  // at, not owned.
  TStatusPainter(TfrmMAIN* window, QLabel* label) : QObject(label), FWindow(window) {}
  // Returning true for a paint event stops the label from drawing its own text over the result.
  // The other events return false and reach the label as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    QPainter painter(static_cast<QWidget*>(watched));
    try {
      FWindow->lbStatusPaint(painter);
    } catch (...) {
      // A failed paint shows nothing rather than ending the event loop.
    }
    return true;
  }

 private:
  TfrmMAIN* FWindow;
};

// Adds a switched-off orange glow to a button and names it, so that it can later be found by that
// name and switched on. The button takes ownership of the effect.
QGraphicsDropShadowEffect* AddGlow(QWidget* button, const QString& name) {
  auto* glow = new QGraphicsDropShadowEffect(button);
  glow->setObjectName(name);
  glow->setColor(QColor::fromRgba(TAlphaColors::Orange));
  // Without an offset the blurred shadow spreads evenly to all sides, which makes it a glow rather
  // than a drop shadow.
  glow->setOffset(0, 0);
  glow->setBlurRadius(12);
  glow->setEnabled(false);
  button->setGraphicsEffect(glow);
  return glow;
}

}  // namespace

// The same build setting as the about box's address.

void TfrmMAIN::BuildArrangeParts() {
  // The buttons are looked up by object name, so the toolbar must already be built; a button that
  // isn't found simply gets no glow.
  if (auto* animate = findChild<QToolButton*>(QStringLiteral("btnAnimate")))
    AddGlow(animate, QStringLiteral("btnAnimateHighlight"));
  if (auto* painter = findChild<QToolButton*>(QStringLiteral("btnFormatPainter")))
    AddGlow(painter, QStringLiteral("btnFormatPainterHighlight"));
  // The label is used without a null test, so the work area that creates it has to be built before
  // this runs.
  lbStatus->installEventFilter(new TStatusPainter(this, lbStatus));
}

// --- Delete, select all, group, flip, stacking -------------------------------------------------------------

void TfrmMAIN::actSelectDeleteExecute() {
  TVEKSelection* s = SelectionOf(CurrentView());
  if (!s) return;
  // While text is being edited, the command goes to the editor and the object itself stays.
  // Otherwise the selected objects are deleted, if there are any.
  if (EditorOpen(s)) s->Editor()->Command(TVEKEditorCommand::editDelete, 0);
  else if (!s->Objects().isEmpty()) s->DeleteSelection();
}

void TfrmMAIN::actSelectAllExecute() {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  // With no focused widget in the application the command does nothing, even if a view is open.
  if (!s || !QApplication::focusWidget()) return;
  if (EditorOpen(s)) {
    s->Editor()->Command(TVEKEditorCommand::editSelectAll, 0);
    return;
  }
  // The object waiting to be placed goes first: it must be neither selected nor left behind.
  if (s->IsInserting()) s->EndInsert(false);
  TVEKCanvas* canvas = view->CNV;
  const QList<TVEKObject*>& frames = canvas->Frames();
  // A picture without frames has its objects on the canvas itself.
  const TControl* shown = canvas;
  // Takes the frame at the view's index and falls back to the first one when the index is out of
  // range: with 3 frames, index 1 gives the second, while -1 or 3 gives the first.
  if (!frames.isEmpty()) {
    const Integer index = view->FrameIndex();
    shown = frames.value(index >= 0 && index < frames.size() ? index : 0);
  }
  // The children are copied to a list first, so the selecting loop doesn't depend on the live
  // child list.
  QList<TVEKObject*> objects;
  for (TVEKObject* o : ChildObjects(*shown)) objects.append(o);
  // Everything up to EndUpdate is one bracket, and the failure path closes it as well; an
  // unbalanced bracket would outlive this command. The display is refreshed once, after the
  // bracket is closed.
  s->BeginUpdate();
  try {
    s->ClearSelection(false);
    for (TVEKObject* o : objects) s->AddOrRemoveObject(o, false);
  } catch (...) {
    s->EndUpdate();
    throw;
  }
  s->EndUpdate();
  s->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
}

void TfrmMAIN::actGroupObjectsExecute() {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || !s->CanGroup()) return;
  // The selection writes both halves of its step itself, also on a failure.
  std::exception_ptr failure;
  // An exception is kept rather than passed on at once, because the change mark and the find
  // window must be brought up to date even when grouping stopped half-way. It is rethrown as the
  // last step.
  try {
    s->GroupSelection();
  } catch (...) {
    failure = std::current_exception();
  }
  view->SetAnyChanges(true);
  UpdateFindWindow();
  if (failure) std::rethrow_exception(failure);
}

void TfrmMAIN::actUngroupObjectsExecute() {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || !s->CanUngroup()) return;
  // The same order as for grouping: do the work, follow up, and only then report the failure.
  std::exception_ptr failure;
  try {
    s->UngroupSelection(false);
  } catch (...) {
    failure = std::current_exception();
  }
  view->SetAnyChanges(true);
  UpdateFindWindow();
  if (failure) std::rethrow_exception(failure);
}

// Serves both flip commands: tag 1 sets the first argument of FlipSelection and tag 2 the second.
// An empty or locked selection is left alone before anything is marked as changed.
void TfrmMAIN::actFlipHorzExecute(QObject* sender) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || s->Objects().isEmpty() || s->SelectionLocked()) return;
  const intptr_t tag = TagOf(sender);
  std::exception_ptr failure;
  try {
    s->FlipSelection(tag == 1, tag == 2);
  } catch (...) {
    failure = std::current_exception();
  }
  view->SetAnyChanges(true);
  UpdateFindWindow();
  if (failure) std::rethrow_exception(failure);
}

void TfrmMAIN::actMoveObjectFrontExecute(QObject* sender) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s) return;
  // The sign of the tag gives the direction and its size the distance: 2 to the front, 1 one step
  // forward, -1 one step back, -2 to the back. An open editor receives the same number.
  const intptr_t tag = TagOf(sender);
  if (EditorOpen(s)) {
    s->Editor()->Command(TVEKEditorCommand::editMove, NativeInt(tag));
    return;
  }
  if (s->Objects().isEmpty() || s->SelectionLocked()) return;
  std::exception_ptr failure;
  try {
    if (tag == 2) s->MoveForwards(true);
    else if (tag == 1) s->MoveForwards(false);
    else if (tag == -1) s->MoveBackwards(false);
    else if (tag == -2) s->MoveBackwards(true);
  } catch (...) {
    failure = std::current_exception();
  }
  view->SetAnyChanges(true);
  UpdateFindWindow();
  if (failure) std::rethrow_exception(failure);
}

// Works on the open editor alone; without one the click does nothing, whatever objects are
// selected.
void TfrmMAIN::popImageEditorMoveClick(QObject* sender) {
  TVEKSelection* s = SelectionOf(CurrentView());
  if (EditorOpen(s)) s->Editor()->Command(TVEKEditorCommand::editMove, NativeInt(TagOf(sender)));
}

// --- Combine and fit to frame ------------------------------------------------------------------------------

void TfrmMAIN::mnuEditCombineClick(QObject* sender) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || !s->CanCombineSelection()) return;
  SetMouseCursor(cursors::crHourGlass);
  std::exception_ptr failure;
  try {
    // The tag is passed on as the number of the operation. The menu uses 0 for intersect, 1 for
    // add, 2 for subtract and 3 for XOR.
    s->CombineSelection(Word(TagOf(sender)));
  } catch (...) {
    failure = std::current_exception();
  }
  view->SetAnyChanges(true);
  UpdateFindWindow();
  // Reached after a failed combine too, since the exception is held back until the next line;
  // otherwise the hourglass would stay.
  SetMouseCursor(cursors::crDefault);
  if (failure) std::rethrow_exception(failure);
}

void TfrmMAIN::mnuEditArrangeClick(QObject* sender) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || s->Objects().isEmpty()) return;
  const TAlignLayout align = FitAlignment(TagOf(sender));
  // The scope is opened before the first object is touched, so the state it records is the one
  // from before the fit. The loop below goes through the scope's own list, not through the live
  // selection.
  TUndoScope step(*s, TUndoStepType::uChanged, s->Objects());
  step.Then = [view, s] {
    view->SetAnyChanges(true);
    s->DisplaySelection(TVEKSelectionChangedScope::selChanged, true);
  };
  for (TVEKObject* o : step.Objects()) o->FitObjectToFrame(align);
  step.Close();
}

// --- Centre, align and sequence ----------------------------------------------------------------------------

void TfrmMAIN::actCenterObjectsExecute() {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  if (!s || s->Objects().isEmpty() || s->SelectionLocked()) return;
  // The selection frame is hidden while its objects move, and DisplaySelection in Then brings it
  // up to date at their new place.
  s->HideSelector();
  TUndoScope step(*s, TUndoStepType::uMove, s->Objects());
  step.Then = [view, s] {
    s->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
    view->SetAnyChanges(true);
  };
  // The parent of the first object sets the target for the whole selection; without a parent the
  // canvas takes that part.
  const TControl* parent = step.Objects().first()->ParentControl();
  if (!parent) parent = view->CNV;
  // Two corners of the selection are carried through absolute coordinates into those of the
  // parent. A turned or mirrored parent can swap them, so they are put in order again.
  const TRectF r = Normalized(parent->AbsoluteToLocal(s->LocalToAbsolute(TPointF(0, 0))),
                              parent->AbsoluteToLocal(s->LocalToAbsolute(TPointF(s->Width(), s->Height()))));
  // On a drawing object the selection's centre goes onto the object's centre; on the canvas onto the
  // canvas's centre (its origin would leave three quarters of the selection outside).
  const TPointF target = dynamic_cast<const TVEKObject*>(parent)
                             ? parent->LocalRect().CenterPoint()
                             : TPointF(parent->Width() / 2, parent->Height() / 2);
  // One shift for all objects keeps their distances to each other. On an 800 x 600 canvas a
  // selection from (100, 100) to (300, 200) has its centre at (200, 150) and moves by (200, 150)
  // to reach (400, 300).
  const TPointF delta = target - r.CenterPoint();
  for (TVEKObject* o : step.Objects()) {
    // A selected child moves with its selected parent, not a second time by itself.
    if (s->IsChildOfSelected(o)) continue;
    o->SetPosition(o->Position() + delta);
  }
  step.Close();
}

void TfrmMAIN::actAlignClick(QObject* sender) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* s = SelectionOf(view);
  // Aligning needs a second object, because the first one selected is the reference and stays
  // where it is.
  if (!s || s->Objects().size() < 2 || s->SelectionLocked()) return;
  const intptr_t tag = TagOf(sender);
  s->HideSelector();
  TUndoScope step(*s, TUndoStepType::uMove, s->Objects());
  step.Then = [view, s] {
    s->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
    view->SetAnyChanges(true);
  };
  const QList<TVEKObject*>& objects = step.Objects();
  // Measured once before anything moves. The moving loop starts at index 1, so this rectangle
  // remains valid throughout.
  const TRectF ref = GetAbsoluteObjectRect(objects.first(), true);

  // The spaced sequences share the room the objects leave inside their union.
  TRectF u;
  Single sumWidths = 0, sumHeights = 0;
  int count = 0;
  qsizetype last = 0;
  if (tag == 10 || tag == 11) {
    for (qsizetype i = 0; i < objects.size(); ++i) {
      // A child of a selected object travels with its parent. Counting it would take its size from
      // the free room twice.
      if (s->IsChildOfSelected(objects[i])) continue;
      const TRectF r = GetAbsoluteObjectRect(objects[i], false);
      u = count == 0 ? r : UnionRect(u, r);
      sumWidths += r.Width();
      sumHeights += r.Height();
      ++count;
      last = i;
    }
  }
  // The free room divided by the number of gaps: widths of 20, 30 and 10 in a union 100 wide leave
  // 40, so two gaps of 20. Overlapping objects can give a negative gap, and fewer than two counted
  // objects give 0 instead of a division by zero.
  const Single gapX = count > 1 ? (u.Width() - sumWidths) / Single(count - 1) : 0;
  const Single gapY = count > 1 ? (u.Height() - sumHeights) / Single(count - 1) : 0;

  for (qsizetype i = 1; i < objects.size(); ++i) {
    TVEKObject* o = objects[i];
    if (s->IsChildOfSelected(o)) continue;
    // Steps back over children of selected objects to the last object that was placed itself.
    // Index 0 ends the search.
    qsizetype p = i - 1;
    while (p > 0 && s->IsChildOfSelected(objects[p])) --p;
    // Taken after the previous object has moved.
    const TRectF prev = GetAbsoluteObjectRect(objects[p], true);
    // The size as it appears in the parent, where the position is measured too: a width of 50 at
    // scale 2 takes up 100.
    const Single w = o->Width() * o->Scale().X;
    const Single h = o->Height() * o->Scale().Y;
    TPointF pos = o->Position();
    // A full point is converted although one coordinate is used, because in a turned parent each
    // local coordinate depends on both absolute ones. The other coordinate of the object stays
    // unchanged.
    auto setX = [&](Single absX, Single absY) { pos.X = InParent(o, TPointF(absX, absY)).X; };
    auto setY = [&](Single absX, Single absY) { pos.Y = InParent(o, TPointF(absX, absY)).Y; };
    switch (tag) {
      case 1: setY(ref.Left, ref.Top); break;
      case 2: setX(ref.Left, ref.Top); break;
      // Position is the left edge, so the object's width comes off the reference edge: a right
      // border at 200 and a width of 50 give 150.
      case 3: setX(ref.Right, ref.Top); pos.X -= w; break;
      case 4: setY(ref.Left, ref.Bottom); pos.Y -= h; break;
      case 5: setX(ref.CenterPoint().X, ref.Top); pos.X -= w / 2; break;
      case 6: setY(ref.Left, ref.CenterPoint().Y); pos.Y -= h / 2; break;
      // The sequence without spaces starts each object at the previous one's right edge and on its
      // top, so both coordinates change.
      case 7: pos = InParent(o, TPointF(prev.Right, prev.Top)); break;
      case 8: pos = InParent(o, TPointF(prev.Left, prev.Bottom)); break;
      case 10:
        // The last object keeps its place along the spaced axis and is only brought into line on
        // the other one. With the widths above and objects selected from left to right, the second
        // goes to 20 + 20 = 40 and ends at 70, which leaves 20 before the last at 90.
        if (i < last) setX(prev.Right + gapX, prev.Top);
        setY(prev.Left, prev.Top);
        break;
      case 11:
        setX(prev.Left, prev.Top);
        if (i < last) setY(prev.Left, prev.Bottom + gapY);
        break;
      default: break;
    }
    o->SetPosition(pos);
  }
  step.Close();
}

// --- Autosize ------------------------------------------------------------------------------------------------

void TfrmMAIN::actAutosizeExecute() { AutosizeCanvas(); }

TRectF TfrmMAIN::GetObjectExtent(const TVEKObject* AObject, Single AAngle, bool IncludeEffects) const {
  TRectF r = AObject->PaintRect(AAngle, IncludeEffects);
  if (!AObject->AnimationStack().isEmpty()) {
    // With animations the rectangle starts unrotated, and the largest turn and growth are applied
    // by hand below. Starting from the rotated one would count AAngle twice.
    r = AObject->PaintRect(0, IncludeEffects);
    Single sx = 1, sy = 1, a = AAngle;
    for (const TVEKAnimationItem* item : AObject->AnimationStack()) {
      // Growth is taken as the largest factor on each axis and never below 1, so an animation that
      // shrinks the object doesn't shrink its extent.
      if (item->Kind == TAnimationKind::ScaleBy && item->Value1 > 0 && item->Value2 > 0) {
        sx = std::max(sx, item->Value1);
        sy = std::max(sy, item->Value2);
      } else if (item->Kind == TAnimationKind::Rotate || item->Kind == TAnimationKind::RotateBy) {
        // Turns add up to the starting angle and stop at 90: 30 with turns of 45 and 40 gives 75,
        // then 90 instead of 115.
        a = std::min<Single>(a + item->Value1, 90);
      }
    }
    if (a > 0) {
      if (a >= 90) {
        // From 90 degrees on, the extent is a square with the diagonal as its side, which holds
        // the rectangle at any angle about its centre. A 30 x 40 rectangle has the diagonal 50 and
        // grows by 10 left and right and by 5 above and below.
        const Single d = std::sqrt(r.Width() * r.Width() + r.Height() * r.Height());
        r.Inflate((d - r.Width()) / 2, (d - r.Height()) / 2);
      } else {
        r = RotatedBounds(r, a, r.CenterPoint());
      }
    }
    // Scales about the centre, half of the growth on each side: a width of 100 at factor 1.5 gains
    // 25 left and right and becomes 150.
    if (sx > 1 || sy > 1) r.Inflate(r.Width() / 2 * (sx - 1), r.Height() / 2 * (sy - 1));
  }
  // The children in the object's own coordinates, placed at its position (not where growing moved R).
  const TPointF pos = AObject->Position();
  for (const TVEKObject* child : ChildObjects<const TVEKObject>(*AObject)) {
    TRectF c = child->PaintRect(child->RotationAngle(), IncludeEffects);
    c.Offset(pos.X, pos.Y);
    r = UnionRect(r, c);
  }
  return r;
}

void TfrmMAIN::AutosizeCanvas() {
  TfrmVIEW* view = CurrentView();
  if (!view || view->FrameIndex() == -1 || view->CNV->Frames().isEmpty()) return;
  // The edit is ended before anything is measured, so the extents are not taken in the middle of
  // it.
  if (EditorOpen(view->Selector)) view->Selector->EndEdit(true);
  TRectF b;
  for (const TVEKObject* c : ChildObjects<const TVEKObject>(*view->CNV->Frames().first())) {
    const TRectF e = GetObjectExtent(c, c->RotationAngle(), true);
    // The first extent replaces the empty start value. A union with it would pull in the origin,
    // so an object from 50 to 80 would count as 0 to 80.
    b = IsEmptyRect(b) ? e : UnionRect(b, e);
  }
  if (!IsEmptyRect(b)) ApplyCanvasSize(b);
}

// Makes ARect, given in the first frame's coordinates, the new picture area: its size becomes that
// of canvas and frame, and its top left corner becomes the origin.
void TfrmMAIN::ApplyCanvasSize(const TRectF& ARect) {
  TfrmVIEW* view = CurrentView();
  if (!view || view->FrameIndex() == -1 || view->CNV->Frames().isEmpty()) return;
  TVEKCanvas* canvas = view->CNV;
  TVEKObject* frame = canvas->Frames().first();
  const bool atOrigin = ARect.Left == 0 && ARect.Top == 0;
  // Sizes are compared as whole numbers, so 400.3 against 400 is no change and leaves no undo step
  // behind.
  if (atOrigin && std::lround(ARect.Width()) == std::lround(frame->Width()) &&
      std::lround(ARect.Height()) == std::lround(frame->Height()))
    return;
  TVEKSelection* s = view->Selector;
  if (EditorOpen(s)) s->EndEdit(true);
  if (IsEmptyRect(ARect)) return;

  QList<TVEKObject*> list{frame};
  QList<TVEKObject*> children;
  // The children have to move, and therefore to be recorded, only when the origin shifts.
  if (!atOrigin)
    for (TVEKObject* c : ChildObjects(*frame)) children.append(c);
  list.append(children);
  TUndoScope step(*s, TUndoStepType::uCanvasSized, list, true);
  step.Then = [view, frame] {
    view->SetAnyChanges(true);
    const bool inView = view->IsInView(frame);
    view->IntoView(frame, !inView, !inView, true, false);
  };
  // Kept aside while the frame changes size, so that they neither move nor scale with it; the flags come
  // back before the redo half records the children, whatever happened.
  QList<TVEKObject*> aligned;
  auto restore = [&aligned] {
    for (TVEKObject* c : aligned) c->SetAlignParent(true);
  };
  try {
    for (TVEKObject* c : children) {
      if (c->AlignParent()) {
        // Noted before the flag is cleared, so restore also reaches this child if a later step
        // throws.
        aligned.append(c);
        c->SetAlignParent(false);
      }
      // Moves the content against the origin so that it keeps its place in the picture: with ARect
      // starting at (-10, 20) a child at (0, 50) goes to (10, 30).
      c->SetPosition(c->Position() - ARect.TopLeft());
    }
    canvas->SetSize(ARect.Width(), ARect.Height());
    frame->SetSize(ARect.Width(), ARect.Height());
    frame->SetPosition(TPointF(0, 0));
  } catch (...) {
    restore();
    throw;
  }
  restore();
  step.Close();
}

// --- Text style, the painter's glow, status line, colours, home page --------------------------------------

void TfrmMAIN::actFormatTextExecute(QObject* sender) {
  TfrmFormatObject* panel = FFormatObjectFrame;
  // The shortcuts work through the buttons of the format panel, so they do nothing while the panel
  // is missing or hidden or its text part is disabled.
  if (!panel || !panel->isVisible() || !panel->pnlTextFormat || !panel->pnlTextFormat->isEnabled()) return;
  QToolButton* button = nullptr;
  switch (TagOf(sender)) {
    case 1: button = panel->btnTextBold; break;
    case 2: button = panel->btnTextItalic; break;
    case 3: button = panel->btnTextUnderline; break;
    default: return;
  }
  // A click toggles the pressed state and runs the button's handler.
  if (button) button->click();
}

// Finds the effect by the name BuildArrangeParts gave it; without the effect the call has no
// result.
void TfrmMAIN::HighlightFormatPainter(bool Value) {
  if (auto* glow = findChild<QGraphicsDropShadowEffect*>(QStringLiteral("btnFormatPainterHighlight")))
    glow->setEnabled(Value);
}

void TfrmMAIN::lbStatusPaint(QPainter& painter) {
  const QString text = lbStatus->text();
  // With no text nothing is drawn, not even the backdrop, and the label doesn't draw itself either
  // because the filter has consumed the event.
  if (text.isEmpty()) return;
  const bool dark = Userdata && Userdata->CurrentThemeDarkmode();
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(lbStatus->font());
  // The backdrop is as wide as the text but never wider than the label: text of 300 in a label of
  // 200 gets 200.
  const QRectF back(0, 0, std::min<qreal>(metrics.horizontalAdvance(text), lbStatus->width()), lbStatus->height());
  QPainterPath path;
  path.addRoundedRect(back, 3, 3);
  // Dense enough that the text keeps 4.5:1 over any picture behind it.
  painter.setOpacity(0.75);
  painter.fillPath(path, dark ? Qt::black : Qt::white);
  // The opacity is for the backdrop alone; the text is drawn solid.
  painter.setOpacity(1);
  painter.setPen(dark ? Qt::white : Qt::black);
  painter.setFont(lbStatus->font());
  painter.drawText(QRectF(0, 0, lbStatus->width(), lbStatus->height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   text);
}

void TfrmMAIN::CustomColorsChanged(TFMXColorSelection* Sender) {
  if (!Sender || !Userdata) return;
  Userdata->CustomColors = Sender->GetCustomColors();
  // The window's own colour selection takes over the list unless it was the one that sent the
  // change.
  if (FColorSelection && Sender != FColorSelection) FColorSelection->SetCustomColors(Userdata->CustomColors);
}

void TfrmMAIN::mnuHelpZorbixWebClick() { Launcher().OpenUrl(ZorbixHomePage()); }
