// The main window's command states, the choice of format panel, the status line, the views' numbered
// actions, the keys the views pass on and the views' context menus.

#include "tools/editor/main_window.h"

#include "editor/dialogs/format_image.h"
#include "editor/dialogs/format_object.h"
#include "editor/dialogs/insert_gallery.h"
#include "editor/dialogs/format_ani.h"
#include "editor/dialogs/format_frame.h"
#include "editor/editing/document_view.h"
#include "editor/editing/image_editor.h"
#include "editor/editing/inplace_editor.h"
#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "engine/format/project_text.h"
#include "engine/model/canvas.h"
#include "engine/model/image.h"
#include "engine/model/media.h"
#include "engine/model/spotlight.h"
#include "engine/model/table.h"
#include "platform/bitmap.h"
#include "platform/finally.h"
#include "platform/guarded.h"
#include "platform/virtual_keys.h"
#include "tools/editor/animation_preview.h"
#include "tools/editor/documents.h"
#include "tools/editor/editor_messages.h"
#include "tools/editor/insert.h"
#include "tools/editor/menu_copy.h"
#include "tools/editor/new_document.h"
#include "tools/editor/states_messages.h"
#include "tools/editor/view_messages.h"
#include "tools/editor/zoom.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The display form of a position or size: one decimal, "px" after it.
QString PxText(Single value) { return FloatToPxText(value, 1); }

// An exact match: with Ctrl and Shift both held, neither the test for Ctrl nor the one for Shift
// passes.
bool ModifiersAre(TShiftState shift, TShiftState keys) { return shift.Keys() == keys; }

}  // namespace

// --- Command states --------------------------------------------------------------------------------------

void TfrmMAIN::ViewDrawingChanged(TComponent*) { UpdateCommandStates(CurrentView(), TCommandScope::Moved); }

// Works on the current view, whichever view the caller names. Each scope sets undo, save, zoom and
// the favourites items and rewrites the status line; TextChanged also refreshes the text format,
// and Changed adds the commands that depend on the selection and the choice of format panel.
void TfrmMAIN::UpdateCommandStates(TfrmVIEW*, TCommandScope scope) {
  TfrmVIEW* view = CurrentView();
  TVEKSelection* sel = view ? view->Selector : nullptr;
  const bool V = view != nullptr;
  // Both lists must hold something before the commands for selected objects are enabled.
  const bool S = sel && !sel->Objects().isEmpty() && !sel->SelectedObjects().isEmpty();
  // A current frame counts for copy, cut and delete even when nothing is selected.
  const bool F = view && view->FrameIndex() >= 0;
  const bool L = sel && sel->SelectionLocked();
  const int N = sel ? int(sel->Objects().size()) : 0;
  auto* gallery = dynamic_cast<TFrmPopup*>(findChild<QWidget*>(QStringLiteral("FrmPopup")));
  const QString favFile = gallery ? gallery->FavFile() : QString();
  // True while the favourites file itself is the open document. Its objects are the favourites, so
  // adding to them, setting defaults and inserting from them are switched off.
  const bool Fav = view && !favFile.isEmpty() && view->Filename().compare(favFile, Qt::CaseInsensitive) == 0;
  auto enable = [this](const char* name, bool on) { Action(QString::fromLatin1(name))->setEnabled(on); };

  // The flag is up just while the controls are set, and the guard takes it down even when a lookup
  // throws. The status line, the caption and the panels follow after the block, with the flag down
  // again.
  SetIsUpdatingControls(true);
  {
    TFinally updating([this] { SetIsUpdatingControls(false); });
    TVEKUndoStack* undo = sel ? sel->UndoStack() : nullptr;
    enable("actUndo", V && undo && undo->CanUndo());
    enable("actRedo", V && undo && undo->CanRedo());
    // Greyed only for a document that still has the default name and no changes.
    enable("actSave", V && (view->AnyChanges() || view->Filename() != DefaultDocumentName()));
    for (const char* name : {"actSaveAs", "actSaveAll", "actAutosize", "actZoom100", "actZoomFit", "actZoomIn",
                             "actZoomOut"})
      enable(name, V);
    FZoom->FollowCommands(V);
    tbInsert->setEnabled(V);
    // The buttons copy the state of their actions, so this has to come after the actions are set
    // above.
    for (auto [button, action] : {std::pair{"btnNew", "actNew"}, std::pair{"btnOpen", "actOpen"},
                                  std::pair{"btnSave", "actSave"}, std::pair{"btnUndo", "actUndo"},
                                  std::pair{"btnRedo", "actRedo"}})
      if (auto* b = findChild<QToolButton*>(QString::fromLatin1(button)))
        b->setEnabled(Action(QString::fromLatin1(action))->isEnabled());
    const bool painting = sel && sel->IsFormatPainting(false);
    // While painting the command stays enabled whatever is selected, so that the painter can be
    // switched off again. Starting it takes exactly one object that can give its format.
    enable("actFormatPainter", V && (painting || (N == 1 && sel->Objects().first()->CanCopyFrom())));
    if (auto* fav = findChild<QToolButton*>(QStringLiteral("btnInsertFav"))) fav->setEnabled(V && !Fav);
    if (auto* manage = findChild<QAction*>(QStringLiteral("mnuFileFavorites")))
      manage->setEnabled(gallery && gallery->FavCount() > 0 && !Fav);
    HighlightFormatPainterButton(painting);

    // These states depend on what is selected and not on where it lies, so a pass with the scope
    // Moved leaves them as they are.
    if (scope == TCommandScope::Changed) {
      enable("actPaste", V);
      for (const char* name : {"actCopy", "actCopyImage", "actCut", "actSelectDelete"}) enable(name, V && (S || F));
      enable("actSelectAll", V && view->CNV->ControlsCount() > 0);
      enable("actFind", V);
      enable("actPositionSize", V && S && !L);
      enable("actAddToFavorites", V && S && !Fav);
      enable("actSetAsDefault", V && S && !Fav);
      for (const char* name : {"actFormatTextBold", "actFormatTextItalic", "actFormatTextUnderline"})
        enable(name, V && S);
      enable("actClose", V);
      enable("actGroupObjects", V && sel->CanGroup());
      enable("actUngroupObjects", V && sel->CanUngroup());
      const bool combine = V && sel->CanCombineSelection();
      enable("actShapesCombine", combine);
      // Union and XOR ask for objects of one class on top of what combining asks for.
      enable("actShapesCombineUnion", combine && sel->SelectionAllSameClass());
      enable("actShapesCombineXOR", combine && sel->SelectionAllSameClass());
      enable("actMoveObjectFront", V && !L && sel->CanMoveForwards());
      enable("actMoveObjectForwards", V && !L && sel->CanMoveForwards());
      enable("actMoveObjectBackwards", V && !L && sel->CanMoveBackwards());
      enable("actMoveObjectBack", V && !L && sel->CanMoveBackwards());
      enable("actCenterObjects", V && S && !L);
      // Aligning needs a second object to align with.
      for (const char* name : {"actAlignTop", "actAlignLeft", "actAlignRight", "actAlignBottom", "actAlignCenterHorz",
                               "actAlignCenterVert", "actAlignSeqHorz", "actAlignSeqVert"})
        enable(name, V && !L && N > 1);
      // Even spacing needs at least three objects: with two there is one gap and nothing to even
      // out.
      enable("actAlignSeqHorzSpace", V && !L && N > 2);
      enable("actAlignSeqVertSpace", V && !L && N > 2);
      // The count is tested before the first object is touched, because the list may be empty.
      const bool picture = V && !L && N == 1 && dynamic_cast<TVEKImage*>(sel->Objects().first());
      for (const char* name : {"actImageModFile", "actImageModClipboard", "actImageModSize"}) enable(name, picture);
      enable("actFlipHorz", V && S && !L);
      enable("actFlipVert", V && S && !L);
      // The submenus are no commands: they and their copies in the context menu are set here.
      auto submenu = [this](const char* name, bool enabled, bool visible) {
        // A menu that is not found is skipped, and so is a missing copy.
        auto* menu = mnuEdit->findChild<QMenu*>(QString::fromLatin1(name));
        if (!menu) return;
        for (QMenu* m : {menu, MenuCopy(menu)}) {
          if (!m) continue;
          m->menuAction()->setEnabled(enabled);
          m->menuAction()->setVisible(visible);
        }
      };
      submenu("mnuEditArrange", V && S, true);
      submenu("mnuEditFlip", V && S, true);
      // The image submenu is hidden without a single unlocked picture instead of greyed; its
      // commands are set with the same condition above.
      submenu("mnuEditImage", true, picture);
      submenu("mnuEditCombine", combine, true);
    }
  }

  // Runs without a view too, and then empties the line.
  UpdateStatusLine(view);
  Documents().UpdateTabCaption(view);
  // A pass after a command stands for the view's selection.
  if (scope == TCommandScope::Changed || scope == TCommandScope::TextChanged) RefreshTextFormat(sel);
  // Choosing a panel fills it anew from the view, which is left to the full pass and spared when
  // objects merely move.
  if (scope == TCommandScope::Changed) ShowFormatPanel();
}

// The glow is one effect kept on the button, switched on and off.
void TfrmMAIN::HighlightFormatPainterButton(bool value) { HighlightFormatPainter(value); }

QString TfrmMAIN::StatusText() const { return lbStatus->text(); }

// Describes the selection: the number of objects when there are several, the details of a single
// one, and an empty text for no view or no selection.
void TfrmMAIN::UpdateStatusLine(TfrmVIEW* view) {
  QString text;
  TVEKSelection* sel = view ? view->Selector : nullptr;
  if (sel && !sel->Objects().isEmpty() && !sel->SelectedObjects().isEmpty()) {
    const int n = int(sel->Objects().size());
    if (n > 1) {
      text = SObjectsSelected(n);
    } else {
      TVEKObject* o = sel->Objects().first();
      const TPointF p = o->Position();
      const QString rotation = FloatToText(o->RotationAngle(), 1);
      // A picture has its position and size rounded to whole pixels before formatting, so 12.6
      // counts as 13, and it adds the pixel size of its bitmap, 0 by 0 while it has none.
      if (auto* image = dynamic_cast<TVEKImage*>(o)) {
        const TBitmap* bitmap = image->Bitmap();
        text = SStatusPicture(o->FrameTitle(), PxText(std::round(p.X)), PxText(std::round(p.Y)),
                              PxText(std::round(o->Width())), PxText(std::round(o->Height())),
                              bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0, rotation);
      } else if (auto* spot = dynamic_cast<TVEKSpotlight*>(o)) {
        // A spotlight adds the size of its lit part, rounded to whole numbers, to the values of
        // the object itself.
        text = SStatusSpotlight(o->FrameTitle(), PxText(p.X), PxText(p.Y), PxText(o->Width()), PxText(o->Height()),
                                rotation, int(std::lround(spot->SpotlightSize().X)),
                                int(std::lround(spot->SpotlightSize().Y)));
      } else {
        text = SStatusObject(o->FrameTitle(), PxText(p.X), PxText(p.Y), PxText(o->Width()), PxText(o->Height()),
                             rotation);
      }
    }
  }
  lbStatus->setText(text);
  // The line is placed anew because its text has just changed.
  tabWorkareaResized();
}

// The undo and redo part of UpdateCommandStates on its own, for when nothing else has to follow.
// The actions are set first, since the two buttons read their state from them.
void TfrmMAIN::UpdateUndoStates() {
  TfrmVIEW* view = CurrentView();
  TVEKUndoStack* undo = view ? view->Selector->UndoStack() : nullptr;
  const std::pair<const char*, bool> states[] = {{"actUndo", undo && undo->CanUndo()},
                                                 {"actRedo", undo && undo->CanRedo()}};
  for (const auto& [name, on] : states) Action(QString::fromLatin1(name))->setEnabled(on);
  for (auto [button, action] : {std::pair{"btnUndo", "actUndo"}, std::pair{"btnRedo", "actRedo"}})
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(button)))
      b->setEnabled(Action(QString::fromLatin1(action))->isEnabled());
}

// --- Format panels ---------------------------------------------------------------------------------------

void TfrmMAIN::ShowFormatPanel() {
  // While a view is closing the panels stay as they are. A missing canvas panel means that the
  // panels have not been built yet.
  if (Documents().CurrentViewClosing() || !FFormatFrame) return;
  TfrmVIEW* view = CurrentView();
  QWidget* panels[] = {FFormatFrame, FFormatObjectFrame, FFormatImageFrame, FFormatAniFrame};
  if (!view) {
    pnlTools->hide();
    splitTools->hide();
    for (QWidget* panel : panels) panel->hide();
    return;
  }
  // isHidden asks for the widget's own state, so this also works while the window itself is not on
  // screen.
  if (pnlTools->isHidden()) pnlTools->show();
  if (splitTools->isHidden()) splitTools->show();
  TVEKSelection* sel = view->Selector;
  const bool selected = !sel->Objects().isEmpty();
  const bool editing = sel->IsEditing() && sel->Editor();
  const bool animating = Action(QStringLiteral("actAnimate"))->isChecked();
  QWidget* shown = nullptr;
  // Painting is held back until one panel has replaced the other, which avoids flicker. The guard
  // turns it on again even if an Init throws.
  pnlTools->setUpdatesEnabled(false);
  TFinally updates([this] { pnlTools->setUpdatesEnabled(true); });
  // The order of the cases decides. The animation panel wins unless an object is being edited;
  // then comes the image panel for a picture in its editor, the object panel for any other
  // selection, and the canvas panel when nothing is selected. A text edited while animating
  // therefore gets the object panel.
  if (animating && (!selected || !editing)) {
    shown = FFormatAniFrame;
    FFormatAniFrame->Init(view, true, nullptr);
  } else if (selected && editing && dynamic_cast<TVEKImage*>(sel->Objects().first())) {
    shown = FFormatImageFrame;
    FFormatImageFrame->Init(view);
  } else if (selected) {
    shown = FFormatObjectFrame;
    FFormatObjectFrame->Init(view);
  } else {
    shown = FFormatFrame;
    FFormatFrame->Init(view);
  }
  // The chosen panel has been filled by now, so it appears with the current values, and the other
  // three are hidden.
  for (QWidget* panel : panels) panel->setVisible(panel == shown);
}

// A sender that is no selection, or null as UpdateCommandStates passes it without a view, changes
// nothing.
void TfrmMAIN::RefreshTextFormat(TComponent* Sender) {
  auto* sel = dynamic_cast<TVEKSelection*>(Sender);
  if (FFormatObjectFrame && sel) FFormatObjectFrame->InitText(sel);
}

// Follows the open picture editor: cropping updates the values in the panel, effects fill their
// part anew, and other modes leave it alone. Without a picture editor there is nothing to follow.
void TfrmMAIN::RefreshImagePanel(TComponent* Sender) {
  auto* sel = dynamic_cast<TVEKSelection*>(Sender);
  if (!FFormatImageFrame || !sel) return;
  auto* editor = dynamic_cast<TVEKImageEditor*>(sel->Editor());
  if (!editor) return;
  switch (editor->ImageEditMode()) {
    case TVEKImageEditor::TImageEditMode::Crop:
      FFormatImageFrame->UpdateControls();
      break;
    case TVEKImageEditor::TImageEditMode::Effect:
      FFormatImageFrame->InitEffects(sel);
      break;
    default:
      break;
  }
}

// --- View actions ----------------------------------------------------------------------------------------

namespace {

// The picture lies upright in the first frame and covers it exactly, as a screenshot does.
bool FillsCanvas(const TVEKCanvas& canvas, const TVEKImage& picture) {
  // The picture must be a direct child of the first frame, since its position is compared with
  // that frame's own corner.
  if (canvas.Frames().isEmpty()) return false;
  const TVEKObject* frame = canvas.Frames().first();
  if (picture.Parent() != frame || picture.RotationAngle() != 0) return false;
  // Within half a pixel counts as equal: a width of 1919.7 fills a frame of 1920, a width of 1919
  // does not. The rotation, by contrast, must be exactly 0.
  const auto near = [](Single a, Single b) { return std::fabs(a - b) < 0.5f; };
  return near(picture.Position().X, 0) && near(picture.Position().Y, 0) && near(picture.Width(), frame->Width()) &&
         near(picture.Height(), frame->Height());
}

}  // namespace

// The meaning of Data depends on the action: a point for the menus, a pair of flags for
// EditEnding, a mark in X for InsertEnded and the time in X for PreviewTime. The view can be null,
// so each case that needs one tests it.
void TfrmMAIN::DoViewAction(TComponent* Sender, Word Action, const TPoint& Data) {
  TfrmVIEW* view = CurrentView();
  // The points the views send are in the view's own coordinates.
  auto screenPoint = [&] {
    const QPoint p(Data.X, Data.Y);
    return view ? view->mapToGlobal(p) : mapToGlobal(p);
  };
  switch (Action) {
    case 1: {
      if (!view) return;
      TVEKSelection* sel = view->Selector;
      // Without Shift, or with a frame or several objects selected, the same action opens the
      // general context menu.
      if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && sel->Objects().size() == 1 &&
          !sel->Objects().first()->IsFrame()) {
        // Shift duplicates the object at the point (an absolute point, as the view sends it).
        Insertion().InsertShape(sel->Objects().first(), true, true, false, TPointF(Single(Data.X), Single(Data.Y)));
        return;
      }
      popView->popup(screenPoint());
      return;
    }
    case TSelectionAction::EditEnding:
      // A screenshot that fills the canvas and is cropped: what is saved or shared must be the cropped
      // picture, so the canvas is fitted to it once the crop is applied, as one step with the crop.
      if (view && Data.X == 1 && Data.Y == 1) {
        // Tested while the picture still has its old size, because after the crop it no longer
        // fills the frame. The undo group opened here stays open until EditClosed ends it.
        TVEKSelection* sel = view->Selector;
        auto* picture = sel->Objects().size() == 1 ? dynamic_cast<TVEKImage*>(sel->Objects().first()) : nullptr;
        if (picture && FillsCanvas(*view->CNV, *picture)) {
          FCanvasPicture = picture;
          // A flag of its own beside the picture: the undo group has to be closed even if the
          // picture is gone by then.
          FCanvasPictureStep = true;
          sel->GroupUndo(2);
        }
      }
      return;
    case TSelectionAction::EditOpened:
      ShowFormatPanel();
      return;
    case TSelectionAction::EditClosed:
      // The flag is cleared as it is read, so that a further EditClosed arriving during this work
      // does not run it twice.
      if (std::exchange(FCanvasPictureStep, false)) {
        TVEKImage* picture = FCanvasPicture.Get();
        FCanvasPicture = nullptr;
        // Ends the group opened at EditEnding on each way out, also when fitting the canvas
        // throws. A group left open would take in the steps that follow.
        TFinally closeStep([view] {
          if (view) view->Selector->GroupUndo(0);
        });
        // If the picture still fills the frame, nothing was cut off and the canvas keeps its size.
        if (view && picture && !FillsCanvas(*view->CNV, *picture)) AutosizeCanvas();
      }
      ShowFormatPanel();
      if (Action == TSelectionAction::EditClosed) Insertion().ToolEditClosed();
      return;
    case TSelectionAction::InsertEnded:
      // Placed or abandoned, the find window and the changed mark follow what is in the drawing now.
      UpdateFindWindow();
      Documents().UpdateTabCaption(view);
      Insertion().ToolInsertEnded(Data.X == -1);
      return;
    case TSelectionAction::BackgroundChanged:
      if (view) view->UpdateBackground();
      return;
    case TSelectionAction::EditStateChanged:
      RefreshTextFormat(Sender);
      return;
    case TSelectionAction::PreviewFinished:
      FAnimation->PreviewFinished();
      return;
    case TSelectionAction::PictureEditStateChanged:
      RefreshImagePanel(Sender);
      return;
    case TSelectionAction::PictureContextMenu:
      popViewImage->popup(screenPoint());
      return;
    case TSelectionAction::TextContextMenu:
      popViewText->popup(screenPoint());
      return;
    case TSelectionAction::PreviewScheduled:
      FAnimation->PrepareAnimating();
      return;
    case TSelectionAction::PreviewTime:
      FAnimation->PreviewTime(Sender, Data.X);
      return;
    case TSelectionAction::NoBitmapToEdit:
      // A picture without data asks for one.
      Insertion().InsertImageFromFile(true, true);
      return;
    case TSelectionAction::NoInplaceEditor:
      // An edit of an object without an editor of its own: a web frame opens its dialog.
      if (view && view->Selector->Objects().size() == 1)
        if (auto* frame = dynamic_cast<TVEKWebFrame*>(view->Selector->Objects().first())) Insertion().EditWebFrame(frame);
      return;
    default:
      // 20 (the find window follows) is its command's turn; every other code means nothing here.
      return;
  }
}

// --- Keys --------------------------------------------------------------------------------------------------

void TfrmMAIN::keyPressEvent(QKeyEvent* event) {
  // A press with neither a key code nor a character means nothing to the commands and goes to Qt's
  // own handling.
  const TKeyInput in = KeyInputFromQt(event->key(), int(event->modifiers()), event->text());
  Word key = in.Key;
  QChar keyChar = in.KeyChar;
  if (key == 0 && keyChar.isNull()) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  const TShiftState shift = ShiftStateFromQt(int(event->modifiers()), int(QGuiApplication::mouseButtons()));
  TfrmVIEW* view = CurrentView();
  QWidget* focus = QApplication::focusWidget();
  // True when the focus is on the view or on a widget inside it; such a press has been to the view
  // before it arrives here.
  const bool fromView = view && focus && (focus == view || view->isAncestorOf(focus));
  // A key the focused view already handed on reached the commands there; it is not handed on twice.
  const bool passedOn = fromView && FKeyReachedGlobal;
  FKeyReachedGlobal = false;
  // The handlers take key by reference and set it to 0 when they have used it; the last line reads
  // the outcome from that.
  if (!passedOn) RunGuarded([&] { FormKeyDown(key, keyChar, shift); });
  FKeyReachedGlobal = false;
  // Accepted only if a command took the key in this call. One that was passed on earlier stays
  // unaccepted and travels on.
  event->setAccepted(key == 0 && !passedOn);
}

// The repeats of a held key are dropped, so a release arrives once, when the key really goes up.
void TfrmMAIN::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  const TKeyInput in = KeyInputFromQt(event->key(), int(event->modifiers()), event->text());
  Word key = in.Key;
  QChar keyChar = in.KeyChar;
  if (key == 0) {
    QMainWindow::keyReleaseEvent(event);
    return;
  }
  TfrmVIEW* view = CurrentView();
  QWidget* focus = QApplication::focusWidget();
  // The focused view had the release itself.
  if (view && focus && (focus == view || view->isAncestorOf(focus))) return;
  const TShiftState shift = ShiftStateFromQt(int(event->modifiers()), int(QGuiApplication::mouseButtons()));
  RunGuarded([&] { FormKeyUp(key, keyChar, shift); });
}

// Any key ends a running animation. The view gets the key first and the commands second; without a
// view the commands are asked directly, which keeps help within reach.
void TfrmMAIN::FormKeyDown(Word& Key, QChar& KeyChar, TShiftState Shift) {
  FAnimation->StopAnimating();
  TfrmVIEW* view = CurrentView();
  if (!view) {
    ProcessGlobalKey(nullptr, Key, KeyChar, Shift);
    return;
  }
  // Reset before the view is asked, because ProcessGlobalKey sets it when the view passes the key
  // on. The test below relies on it to keep the commands from seeing one key twice.
  FKeyReachedGlobal = false;
  view->FormKeyDown(view, Key, KeyChar, Shift);
  // A view that neither took the key nor passed it on still lets the commands see it.
  if (!FKeyReachedGlobal && (Key != 0 || !KeyChar.isNull())) ProcessGlobalKey(view, Key, KeyChar, Shift);
}

void TfrmMAIN::FormKeyUp(Word& Key, QChar& KeyChar, TShiftState Shift) {
  if (TfrmVIEW* view = CurrentView()) view->FormKeyUp(view, Key, KeyChar, Shift);
}

// The keys that work as commands. Help works without a view, everything after it needs one. A key
// that was used comes back as 0 with an empty character, which tells the callers to stop.
void TfrmMAIN::ProcessGlobalKey(TComponent*, Word& Key, QChar& KeyChar, TShiftState Shift) {
  FKeyReachedGlobal = true;
  bool handled = false;
  // A disabled command does not use up the key, so the selection may still get it at the end.
  auto run = [&](const char* name) {
    QAction* action = Action(QString::fromLatin1(name));
    if (!action->isEnabled()) return;
    action->trigger();
    handled = true;
  };
  if (Key == vk::F1) {
    actHelpExecute(Action(QStringLiteral("actHelp")));
    Key = 0;
    KeyChar = QChar();
    return;
  }
  TfrmVIEW* view = CurrentView();
  if (!view) return;
  // Of the low codes just Back, Tab and Escape go further. A press that carries only a character
  // has code 0 and stops here as well.
  if (Key < 31 && Key != vk::Back && Key != vk::Tab && Key != vk::Escape) return;
  TVEKSelection* sel = view->Selector;
  QWidget* focus = QApplication::focusWidget();
  // The canvas has the focus and no other widget holds it, so keys with a meaning of their own in
  // an input box are left to that box.
  const bool E = view->CNV->IsFocused() && (!focus || focus == view);
  const bool Ed = sel->IsEditing();
  const TShiftState none;
  // One press undoes one thing, the innermost first: the open editor, then an insertion under way,
  // then the chosen tool, then a move. The key counts as used even if none of these applies.
  if (Key == vk::Escape && ModifiersAre(Shift, none) && E) {
    if (Ed) sel->EndEdit(false);
    else if (sel->IsInserting() && !sel->DrawingDashRect()) sel->EndInsert(false);
    else if (Insertion().Tool() != TMainInsert::TTool::None) Insertion().DropTool();
    else if (sel->Moving()) sel->ClearSelection(true);
    handled = true;
  } else if (Key == vk::Insert && ModifiersAre(Shift, TShiftState::ssCtrl)) {
    run("actCopy");
  } else if (Key == vk::Insert && ModifiersAre(Shift, TShiftState::ssShift)) {
    run("actPaste");
  } else if (Key == vk::Delete && ModifiersAre(Shift, none)) {
    // While a text is being edited, or the focus is elsewhere, Delete removes characters and must
    // not remove the object.
    if (E && !Ed) run("actSelectDelete");
  } else if (Key == vk::Delete && ModifiersAre(Shift, TShiftState::ssShift)) {
    run("actCut");
  } else if (Key == vk::F1 + 1 /* F2 */ && ModifiersAre(Shift, none) && E && !Ed) {
    // F2 is used up even when the selection cannot be edited.
    if (sel->CanEdit()) sel->StartEdit(0, 0, TVEKSelection::TEditMode::Default);
    handled = true;
  } else if ((!focus || focus == view || !focus->testAttribute(Qt::WA_InputMethodEnabled)) && !Ed &&
             ModifiersAre(Shift, none) && !sel->DrawingDashRect() && !sel->MovingSelection()) {
    // A letter picks its annotation tool wherever it is no text input (a picture just opened leaves the
    // focus on the tabs); while a text is open the letters are the text's.
    if (const TMainInsert::TTool tool = TMainInsert::ToolOfKey(Key); tool != TMainInsert::TTool::None) {
      Insertion().PickTool(tool);
      handled = true;
    }
  }
  // What no command took, such as a key that picks no tool, goes to the selection last, and only
  // while the canvas has the focus.
  if (!handled && E) sel->HandleKey(Key, Shift, handled);
  if (handled) {
    Key = 0;
    KeyChar = QChar();
  }
}

// --- Context menus -----------------------------------------------------------------------------------------

void TfrmMAIN::BuildViewPopups() {
  // The menus share the window's own actions, so their enabled state follows UpdateCommandStates
  // without further work here.
  auto command = [this](QMenu* menu, const char* name) { menu->addAction(Action(QString::fromLatin1(name))); };
  for (const char* name : {"actCut", "actCopy", "actPaste", "actSelectAll"}) command(popViewImage, name);
  popViewImage->addSeparator();
  // The number is the move handed to the editor: 1 and -1 go one place up or down, 2 and -2 all
  // the way. popViewImagePopup asks with the same number whether the move is possible.
  for (auto [name, caption, tag] :
       {std::tuple{"popViewImageMoveFront", QT_TRANSLATE_NOOP("TfrmMAIN", "Bring to Front"), 2}, std::tuple{"popViewImageMoveForwards", QT_TRANSLATE_NOOP("TfrmMAIN", "Bring Forward"), 1},
        std::tuple{"popViewImageMoveBackwards", QT_TRANSLATE_NOOP("TfrmMAIN", "Send Backwards"), -1},
        std::tuple{"popViewImageMoveBack", QT_TRANSLATE_NOOP("TfrmMAIN", "Send to Back"), -2}}) {
    QAction* item = popViewImage->addAction(QCoreApplication::translate("TfrmMAIN", caption));
    item->setObjectName(QString::fromLatin1(name));
    SetWidgetTag(item, tag);
    // The editor is looked up at the click and not kept, because it changes with each edit.
    // Without one the click does nothing.
    connect(item, &QAction::triggered, this, [this, item] {
      RunGuarded([&] {
        TfrmVIEW* view = CurrentView();
        if (TVEKCustomInplaceEditor* editor = view ? view->Selector->Editor() : nullptr)
          editor->Command(TVEKEditorCommand::editMove, NativeInt(WidgetTag(item)));
      });
    });
  }
  connect(popViewImage, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { popViewImagePopup(); }); });

  for (const char* name : {"actCut", "actCopy", "actPaste", "actSelectAll"}) command(popViewText, name);
  QAction* separator = popViewText->addSeparator();
  separator->setObjectName(QStringLiteral("popViewTextTableSeparator"));
  QMenu* table = popViewText->addMenu(QCoreApplication::translate("TfrmMAIN", "Table"));
  table->setObjectName(QStringLiteral("popViewTextTable"));
  table->menuAction()->setObjectName(QStringLiteral("popViewTextTable"));
  // Hidden from the start; popViewTextPopup shows both when the text being edited belongs to a
  // table.
  separator->setVisible(false);
  table->menuAction()->setVisible(false);
  connect(popViewText, &QMenu::aboutToShow, this, [this] { RunGuarded([&] { popViewTextPopup(); }); });
}

void TfrmMAIN::popViewImagePopup() {
  TfrmVIEW* view = CurrentView();
  TVEKCustomInplaceEditor* editor = view ? view->Selector->Editor() : nullptr;
  // The name prefix picks the four move items and passes over the shared commands and the
  // separator, so an item added in BuildViewPopups needs that prefix to be handled here. Without
  // an editor all four are greyed.
  for (QAction* item : popViewImage->actions()) {
    const QString name = item->objectName();
    if (!name.startsWith(QStringLiteral("popViewImageMove"))) continue;
    const intptr_t tag = WidgetTag(item);
    item->setEnabled(editor && editor->CanExecute(TVEKEditorCommand::editMove, NativeInt(tag)));
  }
}

void TfrmMAIN::popViewTextPopup() {
  TfrmVIEW* view = CurrentView();
  auto* separator = popViewText->findChild<QAction*>(QStringLiteral("popViewTextTableSeparator"));
  auto* table = popViewText->findChild<QMenu*>(QStringLiteral("popViewTextTable"));
  if (!table) return;
  TVEKSelection* sel = view ? view->Selector : nullptr;
  // The text being edited must be that of a table. The list is tested for being empty before its
  // first object is read.
  const bool isTable = sel && sel->IsEditing() && sel->SelectionAllSameClass() && !sel->Objects().isEmpty() &&
                       dynamic_cast<TVEKTable*>(sel->Objects().first());
  if (separator) separator->setVisible(isTable);
  table->menuAction()->setVisible(isTable);
  if (!isTable) return;
  // Emptied at each opening, or the copies from the last time would stand there twice.
  table->clear();
  if (!FFormatObjectFrame) return;
  QMenu* actions = FFormatObjectFrame->findChild<QMenu*>(QStringLiteral("popTableActions"));
  if (!actions) return;
  // The panel brings its items up to date when its menu is about to show.
  Q_EMIT actions->aboutToShow();
  // Copied after the signal above, so that the copies take over the state the items have now.
  for (QAction* item : actions->actions()) CloneMenuItem(item, table);
}
