/*
 * Builds the view around one drawing and links its canvas, selection, scroll bars and timers to
 * the owner's callbacks. CreateControls must run first, since the other methods use the controls
 * it makes. Mouse and drag events from the surrounding view and from the canvas reach the same
 * handlers, and what the selection reports goes through DoSelectionAction, which updates the view
 * and passes most actions on. FAnyChanges records whether the document has changed, and
 * SetAnyChanges keeps the undo stack's saved state in step with it. Two timers postpone frame and
 * effect updates so that a burst of requests ends in one.
 */
#include "editor/editing/document_view.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/canvas.h"
#include "platform/animation.h"
#include "platform/layout.h"
#include "platform/scroll_bar.h"
#include "platform/shapes.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/timer.h"

#include <QFileInfo>

namespace {

constexpr float kScrollBarSize = 18;
constexpr float kCornerSize = 30;
constexpr TAlphaColor kFormFill = 0xFFF3F3F3;

}  // namespace

TfrmVIEW::TfrmVIEW(TComponent* AOwner, Integer AScreenDPI) : TSceneHost(nullptr), TComponent(AOwner) {
  SetFill(kFormFill);
  CreateControls(AScreenDPI);
}

// Width and Height size the canvas, not the window. The delegated constructor has already made CNV
// and Selector, which the calls below need; with an empty UndoFile no undo stack is set here.
TfrmVIEW::TfrmVIEW(TComponent* AOwner, Integer Width, Integer Height, Integer AScreenDPI, const QString& UndoFile)
    : TfrmVIEW(AOwner, AScreenDPI) {
  SetSize(Single(Width), Single(Height), true);
  if (!UndoFile.isEmpty()) Selector->SetUndoStack(std::make_unique<TVEKUndoStack>(Selector, UndoFile));
}

TfrmVIEW::~TfrmVIEW() {
  // Set first, so that an effects tick arriving during the teardown returns without touching the
  // canvas.
  FDestroying = true;
  StopAnimations();
  // The stream field is cleared before the stream goes, so nothing reaches a freed stream.
  std::unique_ptr<TStream> stream = std::move(FFileStream);
  stream.reset();
  FTemporaryFiles.reset();
  // The host lets go of the tree before its controls are deleted.
  SetRoot(nullptr);
  // The animations and timers go before the controls they drive.
  for (TFloatAnimation* a : FAnimations) delete a;
  FAnimations.clear();
  delete UpdateEffectsTimer;
  delete UpdateFramesTimer;
  // The selection refers to the canvas; it goes first, then the tree.
  delete Selector;
  delete FForm;
  DestroyComponents();
}

void TfrmVIEW::CreateControls(Integer AScreenDPI) {
  FForm = new TLayout(this);
  SetRoot(FForm);

  FormLayout = new TLayout(this);
  FormLayout->SetParent(FForm);
  // Takes out the scaling the form already applies. At 144 DPI and a form scale of 1 the factor is
  // 1.5, and a window 1200 wide holds 800 layout units; at a form scale of 1.5 the factor is 1.
  const float layoutScale = float(AScreenDPI) / 96.0f / FormScale();
  FormLayout->SetScale(TPointF(layoutScale, layoutScale));
  FormLayout->SetBounds(0, 0, float(width()) / layoutScale, float(height()) / layoutScale);

  auto makeChecker = [this] {
    auto* r = new TRectangle(this);
    r->SetParent(FormLayout);
    r->Stroke().SetKind(TBrushKind::None);
    r->SetHitTest(false);
    r->SetVisible(false);
    return r;
  };
  rectCheckeredBackgroundLight = makeChecker();
  rectCheckeredBackgroundDark = makeChecker();
  FCheckerLight = MakeCheckerTile(1);
  FCheckerDark = MakeCheckerTile(2);

  View = new TLayout(this);
  View->SetParent(FormLayout);
  View->SetAlign(TAlignLayout::Client);
  View->SetScale(TPointF(1, 1));
  View->SetHitTest(true);
  View->SetAutoCapture(true);
  View->OnMouseDown = [this](TControl* s, TMouseButton b, TShiftState sh, float x, float y) {
    CanvasMouseDown(s, b, sh, x, y);
  };
  View->OnMouseMove = [this](TControl* s, TShiftState sh, float x, float y) { CanvasMouseMove(s, sh, x, y); };
  View->OnMouseUp = [this](TControl* s, TMouseButton b, TShiftState sh, float x, float y) {
    CanvasMouseUp(s, b, sh, x, y);
  };
  auto wheel = [this](TControl* s, TShiftState sh, int delta, bool& handled) { CanvasMouseWheel(s, sh, delta, handled); };
  View->OnMouseWheel = wheel;
  View->OnDragOver = [this](TControl* s, const TDragObject& d, const TPointF& p, TDragOperation& op) {
    CanvasDragOver(s, d, p, op);
  };
  View->OnDragDrop = [this](TControl* s, const TDragObject& d, const TPointF& p) { CanvasDragDrop(s, d, p); };

  // The reference to wheel is used only while this method runs; each bar keeps its own copy of the
  // handler.
  auto makeBar = [this, &wheel](TOrientation orientation) {
    auto* bar = new TScrollBar(this);
    bar->SetParent(FormLayout);
    bar->SetOrientation(orientation);
    bar->SetScale(View->Scale());
    bar->OnChange = [this](TScrollBar* sender) { ScrollChange(sender); };
    bar->OnMouseWheel = wheel;
    return bar;
  };
  VScroll = makeBar(TOrientation::Vertical);
  VScroll->SetAlign(TAlignLayout::Right);
  VScroll->SetWidth(kScrollBarSize);
  HScroll = makeBar(TOrientation::Horizontal);
  HScroll->SetAlign(TAlignLayout::Bottom);
  HScroll->SetHeight(kScrollBarSize);
  // The right margin equals the vertical bar's width, so the horizontal bar stops short of the
  // corner.
  HScroll->SetMargins(TBounds(0, 0, kScrollBarSize, 0));

  pnlBottomRightFill = new TPanel(this);
  pnlBottomRightFill->SetParent(FormLayout);
  pnlBottomRightFill->SetSize(kCornerSize, kCornerSize);
  pnlBottomRightFill->SetEnabled(false);
  pnlBottomRightFill->SetHitTest(false);
  // Disabled only so that it takes no input: it shows the bars' track colour undimmed, not the board through it.
  pnlBottomRightFill->SetDisabledOpacity(1);

  // Both timers start disabled and work as one-shots: a request enables one, and its tick handler
  // disables it again.
  UpdateEffectsTimer = new TTimer(this);
  UpdateEffectsTimer->SetEnabled(false);
  UpdateEffectsTimer->SetInterval(1000);
  UpdateEffectsTimer->OnTimer = [this](TTimer*) { UpdateEffectsTimerTimer(); };
  UpdateFramesTimer = new TTimer(this);
  UpdateFramesTimer->SetEnabled(false);
  UpdateFramesTimer->SetInterval(1000);
  UpdateFramesTimer->OnTimer = [this](TTimer*) { UpdateFramesTimerTimer(); };

  CanvasHost = new TLayout(this);
  CanvasHost->SetParent(View);
  // A 1 by 1 anchor near the middle of View. The canvas and the selection are far larger than it,
  // so they show only because clipping is off.
  CanvasHost->SetBounds(View->Width() / 2 - 1, View->Height() / 2 - 1, 1, 1);
  CanvasHost->SetScale(TPointF(1, 1));
  CanvasHost->SetRotationCenter(TPointF(0, 0));
  CanvasHost->SetClipChildren(false);
  CanvasHost->SetHitTest(true);
  CanvasHost->SetAutoCapture(true);

  CNVBackground = new TLayout(this);
  CNVBackground->SetParent(CanvasHost);
  CNVBackground->SetBounds(0, 0, 0, 0);
  CNVBackground->SetScale(TPointF(1, 1));
  CNVBackground->SetClipChildren(false);
  CNVBackground->SetClipParent(false);
  // Takes no hits, so presses on the background's area go to the canvas or to View.
  CNVBackground->SetHitTest(false);
  CNVBackground->SetAutoCapture(false);
  CNVBackground->OnPaint = [this](TControl* s, TCanvas* c, const TRectF& r) { CanvasPaintBackground(s, c, r); };

  CNV = new TVEKCanvas(this);
  CNV->SetScreenDPI(AScreenDPI);
  CNV->SetParent(CanvasHost);
  CNV->SetSize(100, 100);
  CNV->SetPosition(TPointF(50, 50));
  CNV->SetScale(TPointF(1, 1));
  CNV->SetClipChildren(false);
  CNV->SetHitTest(true);
  CNV->SetAutoCapture(true);
  // The canvas takes the presses on its drawing objects; the selection decides what they mean.
  CNV->SetClaimsSubtreeEvents(true);
  // These are copies: View's handlers must be set before this point, and changing them later does
  // not change the canvas's.
  CNV->OnMouseDown = View->OnMouseDown;
  CNV->OnMouseMove = View->OnMouseMove;
  CNV->OnMouseUp = View->OnMouseUp;
  CNV->OnMouseWheel = wheel;
  CNV->OnDragOver = View->OnDragOver;
  CNV->OnDragDrop = View->OnDragDrop;
  // Attached only after the canvas has its first size, because CanvasResize uses Selector, which
  // is created further down.
  CNV->OnResize = [this](TControl*) { CanvasResize(); };
  CNV->OnCanvasAutosize = [this](TComponent* s, const TRectF& o, const TRectF& n) { CanvasAutosize(s, o, n); };
  CNV->OnDrawingChanged = [this](TComponent* s) { DrawingChanged(s); };
  CNV->OnCanvasMessage = [this](TComponent*, const QString& text) {
    if (OnCanvasMessage) OnCanvasMessage(this, text);
  };
  // A scroll moves the canvas alone: the host shifts its kept picture of it instead of painting it again.
  SetLayer(CNV);

  CreateAnimations();

  Selector = new TVEKSelection(this, CNV);
  // A sibling of the canvas under CanvasHost, so both follow the host when it moves or scales.
  Selector->SetParent(CanvasHost);
  Selector->OnSelectionChanged = [this](TVEKSelection* s, Word scope) {
    if (OnSelectionChanged) OnSelectionChanged(s, scope);
  };
  Selector->OnSelectionAction = [this](TVEKSelection* s, Word action, const TPoint& data) {
    DoSelectionAction(s, action, data);
  };
  Selector->OnDrawingChanged = [this](TVEKSelection* s) { DrawingChanged(s); };

  Input().OnKeyDown = [this](Word& key, QChar& keyChar, TShiftState shift) { FormKeyDown(this, key, keyChar, shift); };
  Input().OnKeyUp = [this](Word& key, QChar& keyChar, TShiftState shift) { FormKeyUp(this, key, keyChar, shift); };

  FCanvasMinZoom = 0.1f;
  // Reset after the wiring, so that a change reported while the controls were being built does not
  // count as an edit.
  FAnyChanges = false;
  FFileReadonly = false;
  fSlippyCanvas = false;
  FAutoZoom = false;
  FMouseRotate = true;
  FCurrentCursor = cursors::crDefault;
  SetFrameIndex(-1);
  FTemporaryFiles = std::make_unique<TStringList>();
  VScroll->BringToFront();
  HScroll->BringToFront();
  LayoutForm(width(), height());
}

// ---- The document ----

void TfrmVIEW::SetFilename(const QString& Value) {
  FFilename = Value;
  setWindowTitle(QFileInfo(Value).fileName());
}

// The old stream is freed before the new one is stored, and the field is null in between. The
// read-only flag falls back to false, so a caller that needs it must set it after this call.
void TfrmVIEW::SetFilestream(std::unique_ptr<TStream> Value) {
  std::unique_ptr<TStream> old = std::move(FFileStream);
  old.reset();
  FFileStream = std::move(Value);
  FFileReadonly = false;
}

// A view animation changes no drawing, so it needs no silencing here: an edit made while one runs (a nudge,
// a panel's change) is a change of the document all the same.
void TfrmVIEW::SetAnyChanges(bool Value) {
  FAnyChanges = Value;
  // Without a selection or an undo stack only the flag changes.
  if (TVEKUndoStack* stack = Selector ? Selector->UndoStack() : nullptr) {
    if (!Value) stack->MarkSaved();
    // Changes the stack records move its index first; one marked while it still stands at the saved
    // state is outside it, so undoing can no longer bring that state back.
    else if (!stack->Replaying() && stack->AtSavedState()) stack->ForgetSavedState();
  }
  // Clearing the flag is silent; only a change is reported.
  if (Value && OnDrawingChanged) OnDrawingChanged(this);
}

// Unlike SetAnyChanges, this leaves the undo stack's saved state alone and passes on the original
// sender.
void TfrmVIEW::DrawingChanged(TComponent* Sender) {
  FAnyChanges = true;
  if (OnDrawingChanged) OnDrawingChanged(Sender);
}

Integer TfrmVIEW::ScreenDPI() const { return CNV->ScreenDPI(); }

void TfrmVIEW::SetScreenDPI(Integer Value) {
  // Uses the same factor as CreateControls. When the layout is not in the form its scale stays,
  // and only the canvas takes the new DPI.
  if (FormLayoutInForm()) {
    const float s = float(Value) / 96.0f / FormScale();
    FormLayout->SetScale(TPointF(s, s));
  }
  CNV->SetScreenDPI(Value);
  SetBounds(x(), y(), width(), height());
}

void TfrmVIEW::SetSize(Single AWidth, Single AHeight, bool Silent) {
  (void)Silent;  // the size of a new document is no change to it
  // The handler is taken off so that setting the size does not redisplay the selection through
  // CanvasResize. A moved-from std::function has no specified content, hence the explicit null on
  // the next line.
  auto onResize = std::move(CNV->OnResize);
  CNV->OnResize = nullptr;
  CNV->SetBounds(CNV->Position().X, CNV->Position().Y, AWidth, AHeight);
  UpdateBackground();
  UpdateScrollbars();
  CNV->OnResize = std::move(onResize);
}

void TfrmVIEW::CanvasResize() {
  // While an object is being edited in place, the selection is not redisplayed.
  if (!Selector->Objects().isEmpty() && !Selector->IsEditing())
    Selector->DisplaySelection(TVEKSelectionChangedScope::selMoved, true);
}

// ---- Actions ----

void TfrmVIEW::DoSelectionAction(TComponent* Sender, Word Action, const TPoint& Data) {
  try {
    switch (Action) {
      case 7:
        // Handled entirely here; the owner is not told.
        IntoView(Selector, true, true, true, true);
        return;
      case TSelectionAction::FramesChanged:
        // With X 0 the owner is told at once. Otherwise the timer restarts and carries Y in its
        // tag: requests at 0, 400 and 800 ms with the 1000 ms interval give one report at about
        // 1800 ms, with the last Y.
        if (Data.X == 0) {
          if (OnSelectionAction) OnSelectionAction(this, Action, Data);
        } else {
          UpdateFramesTimer->SetEnabled(false);
          UpdateFramesTimer->SetTag(Data.Y);
          UpdateFramesTimer->SetEnabled(true);
        }
        return;
      case TSelectionAction::InsertEnded:
        // FChangesBeforePlacement is 1 or 0 for an earlier changed or unchanged state, and -1 when
        // none is kept. X 0 brings that state back; in either case the value is then dropped, so
        // it serves one placement only.
        if (Data.X == 0 && FChangesBeforePlacement >= 0) FAnyChanges = FChangesBeforePlacement == 1;
        FChangesBeforePlacement = -1;
        if (OnSelectionAction) OnSelectionAction(Sender, Action, Data);
        return;
      case TSelectionAction::BackgroundChanged:
        // Done before the callback, so the owner's handler finds the background already updated.
        UpdateBackground();
        if (OnSelectionAction) OnSelectionAction(this, Action, Data);
        return;
      default:
        if (OnSelectionAction) OnSelectionAction(Sender, Action, Data);
    }
  } catch (...) {
    // A failing handler must not break the selection's command that sent the action.
  }
}

void TfrmVIEW::UpdateFramesTimerTimer() {
  UpdateFramesTimer->SetEnabled(false);
  const Integer y = Integer(UpdateFramesTimer->Tag());
  // The tag is read and cleared before the callback, so a request made inside it starts a new wait
  // and keeps its own value.
  UpdateFramesTimer->SetTag(0);
  if (OnSelectionAction) OnSelectionAction(this, TSelectionAction::FramesChanged, TPoint(0, y));
}

// X 1 selects the postponed path, so repeated calls end in a single report.
void TfrmVIEW::SelectionDelayedUpdate() { DoSelectionAction(Selector, TSelectionAction::FramesChanged, TPoint(1, 0)); }

// Each call restarts the wait, so the effects are updated once, TimeOut ms after the last call.
void TfrmVIEW::ScheduleUpdateEffects(Integer TimeOut) {
  UpdateEffectsTimer->SetEnabled(false);
  // Cardinal is unsigned: without the lower bound, -1 would become a wait of about 49 days.
  UpdateEffectsTimer->SetInterval(Cardinal(std::max(TimeOut, 0)));
  UpdateEffectsTimer->SetEnabled(true);
}

void TfrmVIEW::UpdateEffectsTimerTimer() {
  // Stops the repetition, so one request gives one update even when that update throws.
  UpdateEffectsTimer->SetEnabled(false);
  if (FDestroying) return;
  try {
    CNV->UpdateEffects();
  } catch (...) {
    // The shadows stay as they were; the next zoom change tries again.
  }
}

// The pointer may be over the canvas or the area around it, so both get the same cursor.
void TfrmVIEW::ViewSetCursor(TCursor ACursor) {
  View->SetCursor(ACursor);
  CNV->SetCursor(ACursor);
  FCurrentCursor = ACursor;
}
