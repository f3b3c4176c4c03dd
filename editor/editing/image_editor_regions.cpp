// The effect regions of the picture editor: selecting, moving, resizing, stacking, deleting, copying and
// pasting them; and the editor's keys, commands and mouse.
#include "editor/editing/image_editor.h"

#include "editor/editing/selection.h"
#include "engine/format/image_effect_list.h"
#include "engine/model/image.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "platform/virtual_keys.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using TEffectKind = TVEKImageEffect::TEffectKind;

// Rounds to the nearest whole number. In the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
Integer RoundInt(double v) { return Integer(std::nearbyint(v)); }

// Smallest rectangle around the regions of List. Whole-picture adjustments have empty bounds and
// are skipped, otherwise they would pull the result to the top left corner. With nothing but such
// entries, or an empty list, the default rectangle comes back.
TRect Union(const QList<TVEKImageEffect*>& List) {
  TRect u;
  bool first = true;
  for (const TVEKImageEffect* e : List) {
    const TRect& b = e->EffectBounds;
    if (b.IsEmpty()) continue;
    if (first) {
      u = b;
      first = false;
    } else {
      u = TRect(std::min(u.Left, b.Left), std::min(u.Top, b.Top), std::max(u.Right, b.Right), std::max(u.Bottom, b.Bottom));
    }
  }
  return u;
}

// Reads little-endian whatever the host's byte order. There is no range check here: the caller
// must know that four bytes exist at At.
Integer ReadInt32(const QByteArray& Bytes, qsizetype At) {
  return qFromLittleEndian<qint32>(Bytes.constData() + At);
}

// The clipboard's list, checked before anything of it is used: the count matches the bytes exactly,
// kinds and shapes are known, regions are ordered and overlap the picture (and are clipped to it), the
// outline is no wider than the picture. Any fault leaves List empty.
bool ReadCheckedList(const QByteArray& Bytes, const TRect& Picture, QList<TVEKImageEffect*>& List, Integer& Token) {
  // The count lies in bytes 4 to 7, so a shorter block must be turned away before it is read.
  if (Bytes.size() < 8) return false;
  const Integer count = ReadInt32(Bytes, 4);
  // Dividing the size avoids multiplying an unchecked count, which could overflow. A count of 3
  // passes only with exactly 8 + 3 * kImageEffectItemSize bytes.
  if (count < 0 || (Bytes.size() - 8) % kImageEffectItemSize != 0 || (Bytes.size() - 8) / kImageEffectItemSize != count)
    return false;
  const Integer maxOutline = std::max(Picture.Width(), Picture.Height());
  // Kind (byte 0 of an item) and shape (byte 17) are tested as raw numbers, before the reader
  // turns the bytes into effects. Byte is unsigned, so the upper bound is enough.
  for (Integer i = 0; i < count; ++i) {
    const qsizetype at = 8 + qsizetype(i) * kImageEffectItemSize;
    const auto kind = Byte(Bytes[at]);
    const auto shape = Byte(Bytes[at + 17]);
    if (kind > Byte(TEffectKind::Cartoon) || shape > Byte(TVEKImageEffect::TShapeType::Ellipse)) return false;
  }
  TMemoryStream s(Bytes);
  try {
    ReadImageEffects(s, List, Token);
  } catch (const Exception&) {
    // The reader may have added some effects before it threw. They belong to List, so they are
    // freed here.
    qDeleteAll(List);
    List.clear();
    return false;
  }
  // A fault found from here on only clears the flag. The loop runs on, and everything is freed in
  // one place after it.
  bool ok = List.size() == count;
  for (TVEKImageEffect* e : List) {
    TRect& b = e->EffectBounds;
    if (e->OutlineWidth < 0 || e->OutlineWidth > maxOutline) ok = false;
    if (b == TRect()) continue;  // a whole-picture adjustment
    if (b.Right < b.Left || b.Bottom < b.Top) ok = false;
    // Cuts the region to the picture: in a 100 x 80 picture (90, 70, 130, 95) becomes (90, 70,
    // 100, 80). A region that starts at x = 120 has nothing left and fails the whole list.
    const TRect c(std::max(b.Left, Picture.Left), std::max(b.Top, Picture.Top), std::min(b.Right, Picture.Right),
                  std::min(b.Bottom, Picture.Bottom));
    if (c.IsEmpty()) ok = false;
    b = c;
  }
  if (!ok) {
    qDeleteAll(List);
    List.clear();
  }
  return ok;
}

}  // namespace

QString ImageEffectsClipboardFormat() { return QStringLiteral("quadrel.vyrelo.object.imageeffects"); }

void RegisterImageEffectsClipboardFormat() {
  if (IClipboardService* clipboard = ClipboardService()) clipboard->RegisterFormat(ImageEffectsClipboardFormat());
}

// Asks first whether the format is registered, so a call without an earlier registration does
// nothing.
void UnregisterImageEffectsClipboardFormat() {
  IClipboardService* clipboard = ClipboardService();
  if (clipboard && clipboard->IsRegistered(ImageEffectsClipboardFormat()))
    clipboard->UnregisterFormat(ImageEffectsClipboardFormat());
}

Integer TVEKImageEditor::Token() const { return ImageEffectsToken(Picture()); }

// Brings the edit bitmap in line with the region list. The effects are drawn into the bitmap
// itself, so after a change to existing regions Reload must be true: it decodes the picture
// afresh, and without it the new result would be laid over the old one. Returns false when there
// is no image data, or when decoding or drawing fails.
bool TVEKImageEditor::UpdateImageEffects(bool Reload) {
  try {
    if (Reload) {
      const TVEKImage* picture = Picture();
      if (!picture || !picture->ImageData()) return false;
      TMemoryStream data(picture->ImageData()->Bytes());
      auto fresh = std::make_unique<TBitmap>();
      fresh->LoadFromStream(data);
      if (fresh->IsEmpty()) return false;
      // The swap comes only after a successful decode, so a failed one leaves the previous bitmap
      // in place. The old bitmap dies here, and with it any reference obtained earlier from
      // EditBitmap().
      fEditBitmap = std::move(fresh);
    }
    ApplyImageEffects(*fEditBitmap, fImageEffects, true);
    return true;
  } catch (...) {
    return false;
  }
}

// Fits the region frame to the selected regions. It must run after each change of the selection or
// of the bounds, because moving and resizing start from the frame's rectangle.
void TVEKImageEditor::DisplaySelection() {
  TVEKImageEditorSelectionPoint* centre = fEffectSelection->CenterPoint();
  // A rubber band drag switches both of these off. Turning them on again makes the frame an
  // ordinary selection frame.
  fEffectSelection->SetShowHandles(true);
  fEffectSelection->SetHitTest(true);
  if (fImageEffectsSelected.isEmpty()) {
    fEffectSelection->SetVisible(false);
    centre->SetVisible(false);
    return;
  }
  const TRect u = Union(fImageEffectsSelected);
  const Single sx = ScaleX(), sy = ScaleY();
  // From pixels to editor units: at a scale of 0.5 the region (40, 20, 140, 80) gets a frame at
  // (20, 10), 50 wide and 30 high.
  fEffectSelection->SetBounds(u.Left * sx, u.Top * sy, u.Width() * sx, u.Height() * sy);
  fEffectSelection->SetVisible(fImageEditMode == TImageEditMode::Effect);
  const TVEKImageEffect* first = fImageEffectsSelected.first();
  // The centre handle belongs to one magnifier, so it stays hidden when several regions are
  // selected, even if all are magnifiers.
  if (first->EffectKind != TEffectKind::Magnify || fImageEffectsSelected.size() != 1) {
    centre->SetVisible(false);
    return;
  }
  // Value2 and Value3 hold hundredths of a per cent: 2500 puts the handle 25 per cent of the
  // frame's width right of its centre. CenterPointReleased does the reverse.
  centre->PointValue = TPointF(first->Value2 / 100.0f, first->Value3 / 100.0f);
  fEffectSelection->PlaceCenterPoint();
  centre->SetVisible(true);
}

// Adds the topmost region under P to the selection; the caller clears the selection first if it is
// to be replaced. The search runs from the end of the list, which is drawn last. Right and bottom
// edges lie outside, so of two adjoining regions only one is hit, and empty bounds are never hit.
void TVEKImageEditor::SelectEffectAtPos(const TPointF& P) {
  for (qsizetype i = fImageEffects.size() - 1; i >= 0; --i) {
    TVEKImageEffect* e = fImageEffects[i];
    const TRect& b = e->EffectBounds;
    if (P.X >= b.Left && P.X < b.Right && P.Y >= b.Top && P.Y < b.Bottom) {
      if (!fImageEffectsSelected.contains(e)) fImageEffectsSelected.append(e);
      break;
    }
  }
  DisplaySelection();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

// Adds the regions that lie wholly inside ARect, edges included; a partial overlap is not enough.
// As in SelectEffectAtPos, what was selected before stays selected.
void TVEKImageEditor::SelectEffectInRect(const TRectF& ARect) {
  for (qsizetype i = fImageEffects.size() - 1; i >= 0; --i) {
    TVEKImageEffect* e = fImageEffects[i];
    const TRect& b = e->EffectBounds;
    if (b.IsEmpty()) continue;
    if (b.Left >= ARect.Left && b.Top >= ARect.Top && b.Right <= ARect.Right && b.Bottom <= ARect.Bottom &&
        !fImageEffectsSelected.contains(e))
      fImageEffectsSelected.append(e);
  }
  DisplaySelection();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

void TVEKImageEditor::SelectAll() {
  if (fImageEditMode != TImageEditMode::Effect) return;
  fImageEffectsSelected.clear();
  // Whole-picture adjustments have no rectangle to frame or drag, so they are left out.
  for (TVEKImageEffect* e : fImageEffects)
    if (!e->EffectBounds.IsEmpty()) fImageEffectsSelected.append(e);
  DisplaySelection();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

// fImageEffects owns the regions, while the selection only points at them. Both lists must
// therefore be free of the deleted ones before DisplaySelection looks at the selection.
void TVEKImageEditor::DeleteSelection() {
  for (TVEKImageEffect* e : fImageEffectsSelected) {
    fImageEffects.removeOne(e);
    delete e;
  }
  fImageEffectsSelected.clear();
  DisplaySelection();
  UpdateImageEffects(true);
  Repaint();
  Changed(this);
  RecordState();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

// Scales and shifts each selected region as the frame went from OldRect to NewRect. It records no
// undo state, which is left to the caller, as HandleKey does after an arrow key. The state
// notification goes out even when nothing could be changed.
void TVEKImageEditor::EffectSelectionChanged(TVEKImageEditorSelection*, const TRectF& OldRect, const TRectF& NewRect) {
  if (fImageEditMode == TImageEditMode::Effect && !fImageEffectsSelected.isEmpty() && OldRect.Width() > 0 &&
      OldRect.Height() > 0) {
    // Taken once before the loop, since the loop rewrites the bounds it is made from.
    const TRect u = Union(fImageEffectsSelected);
    const double sx = ScaleX(), sy = ScaleY();
    // Ratios of editor units, so they hold for pixels too. At a scale of 0.5, stretching the frame
    // from (20, 10, 70, 40) to (20, 10, 120, 40) gives fx = 2, and the region (40, 20, 140, 80)
    // becomes (40, 20, 240, 80).
    const double fx = double(NewRect.Width()) / OldRect.Width(), fy = double(NewRect.Height()) / OldRect.Height();
    for (TVEKImageEffect* e : fImageEffectsSelected) {
      const TRect b = e->EffectBounds;
      if (b.IsEmpty()) continue;
      const Integer l = RoundInt((b.Left - u.Left) * fx + NewRect.Left / sx);
      const Integer t = RoundInt((b.Top - u.Top) * fy + NewRect.Top / sy);
      const TRect n(l, t, l + RoundInt(b.Width() * fx), t + RoundInt(b.Height() * fy));
      // A region that would round down to nothing keeps its old bounds, because an empty one could
      // no longer be clicked or framed.
      if (!n.IsEmpty()) e->EffectBounds = n;
    }
    UpdateImageEffects(true);
    Repaint();
    // The regions were rounded to whole pixels, so the frame is fitted to them again.
    DisplaySelection();
    Changed(this);
  }
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

void TVEKImageEditor::MoveSelection(Integer X, Integer Y) {
  if (fImageEditMode != TImageEditMode::Effect || fImageEffectsSelected.isEmpty()) return;
  const TRectF old = fEffectSelection->BoundsRect();
  TRectF n = old.Offsetted(X * ScaleX(), Y * ScaleY());
  // Pushes the frame back at the far edges first and at the near ones last, so the left and top
  // edges win if it does not fit. With a width of 100 and a scale of 1, a frame from 80 to 95
  // moved by 10 lands on 90 to 105 and is put back to 85 to 100.
  if (n.Right > Width()) n.Offset(Width() - n.Right, 0);
  if (n.Bottom > Height()) n.Offset(0, Height() - n.Bottom);
  if (n.Left < 0) n.Offset(-n.Left, 0);
  if (n.Top < 0) n.Offset(0, -n.Top);
  fEffectSelection->SetBoundsRect(n);
  EffectSelectionChanged(fEffectSelection, old, n);
}

// Resizes from the fixed top left corner by whole pixels.
void TVEKImageEditor::SizeSelection(Integer X, Integer Y) {
  if (fImageEditMode != TImageEditMode::Effect || fImageEffectsSelected.isEmpty()) return;
  const TRectF old = fEffectSelection->BoundsRect();
  const Single minSize = fEffectSelection->MinSize();
  TRectF n = old;
  n.SetWidth(std::max(minSize, old.Width() + X * ScaleX()));
  n.SetHeight(std::max(minSize, old.Height() + Y * ScaleY()));
  // The cut at the picture's edge comes after the minimum size, so near the edge the frame may end
  // up smaller than the minimum.
  n.Right = std::min(n.Right, Width());
  n.Bottom = std::min(n.Bottom, Height());
  fEffectSelection->SetBoundsRect(n);
  EffectSelectionChanged(fEffectSelection, old, n);
}

// Counts the unbroken run of Contrast and Saturation at the start of the list. With Contrast,
// Saturation and two other regions the limit is 2: the region at index 3 may step back, the one at
// index 2 may not. The cap keeps the result a valid index, and gives -1 for an empty list.
int TVEKImageEditor::BackwardLimit() const {
  int limit = 0;
  while (limit < fImageEffects.size() && (fImageEffects[limit]->EffectKind == TEffectKind::Contrast ||
                                          fImageEffects[limit]->EffectKind == TEffectKind::Saturation))
    ++limit;
  return std::min(limit, int(fImageEffects.size()) - 1);
}

void TVEKImageEditor::MoveSelection(Integer Z) {
  if (fImageEditMode != TImageEditMode::Effect || fImageEffectsSelected.isEmpty() || Z == 0) return;
  // Whoever asks, a step is taken only where the context menu would offer it.
  if (!CanExecute(TVEKEditorCommand::editMove, Z)) return;
  if (Z > 0) {
    // Walks against the direction of the move, so a region just moved is not met again and
    // neighbours keep their order: with B and C selected, A B C D becomes A B D C, then A D B C.
    // CanExecute has ruled out a selected region at the end, so i + 1 exists.
    for (qsizetype i = fImageEffects.size() - 1; i >= 0; --i)
      if (fImageEffectsSelected.contains(fImageEffects[i])) fImageEffects.swapItemsAt(i, i + 1);
  } else {
    // The mirror image, walking upwards. CanExecute lets through only indexes above the limit, so
    // i - 1 exists.
    for (qsizetype i = 0; i < fImageEffects.size(); ++i)
      if (fImageEffectsSelected.contains(fImageEffects[i])) fImageEffects.swapItemsAt(i, i - 1);
  }
  UpdateImageEffects(true);
  Repaint();
  Changed(this);
  RecordState();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

void TVEKImageEditor::CopySelection() {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || fImageEditMode != TImageEditMode::Effect || fImageEffectsSelected.isEmpty()) return;
  if (!clipboard->IsRegistered(ImageEffectsClipboardFormat())) return;
  TMemoryStream s;
  // The regions go out in the order they were selected, which can differ from the drawing order.
  WriteImageEffects(s, fImageEffectsSelected, Token());
  clipboard->SetFormat(ImageEffectsClipboardFormat(), s.Bytes());
}

// Adds the clipboard's regions on top of the others and makes them the selection. The list is
// checked before anything is touched, so a bad or empty one leaves the selection as it was.
void TVEKImageEditor::PasteSelection() {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || fImageEditMode != TImageEditMode::Effect) return;
  if (!clipboard->HasFormat(ImageEffectsClipboardFormat())) return;
  QList<TVEKImageEffect*> read;
  Integer token = 0;
  const TRect picture(0, 0, fEditBitmap->Width(), fEditBitmap->Height());
  if (!ReadCheckedList(clipboard->Format(ImageEffectsClipboardFormat()), picture, read, token) || read.isEmpty())
    return;
  fImageEffectsSelected.clear();
  // From here fImageEffects owns the regions that were read.
  for (TVEKImageEffect* e : read) {
    fImageEffects.append(e);
    fImageEffectsSelected.append(e);
  }
  DisplaySelection();
  // Regions copied from this same picture would cover their originals exactly, so they are shifted
  // by 10 pixels, as far as the picture allows. DisplaySelection has to come first, since the move
  // starts from the frame.
  if (token == Token()) MoveSelection(10, 10);
  UpdateImageEffects(true);
  Repaint();
  Changed(this);
  RecordState();
  Selection()->DoSelectionAction(TSelectionAction::PictureEditStateChanged, TPoint(0, 0));
}

// Turns the handle's dropped position into the magnifier's source offset. In a frame 200 wide a
// handle at 150 is (150 - 100) / 200 = 25 per cent off centre, stored as 2500.
void TVEKImageEditor::CenterPointReleased() {
  TVEKImageEditorSelectionPoint* centre = fEffectSelection->CenterPoint();
  const Single w = fEffectSelection->Width(), h = fEffectSelection->Height();
  if (!(w > 0) || !(h > 0)) return;
  centre->PointValue = TPointF((centre->Position().X - w / 2) / w * 100, (centre->Position().Y - h / 2) / h * 100);
  if (!fImageEffectsSelected.isEmpty() && fImageEffectsSelected.first()->EffectKind == TEffectKind::Magnify) {
    TVEKImageEffect* e = fImageEffectsSelected.first();
    e->Value2 = RoundInt(double(centre->PointValue.X) * 100);
    e->Value3 = RoundInt(double(centre->PointValue.Y) * 100);
  }
  UpdateImageEffects(true);
  Repaint();
  Changed(this);
  RecordState();
}

// ---- Commands and keys ----

bool TVEKImageEditor::CanExecute(TVEKEditorCommand ACommand, NativeInt AData) {
  switch (ACommand) {
    case TVEKEditorCommand::editPaste:
    case TVEKEditorCommand::editSelectAll:
    case TVEKEditorCommand::editUndo:
    case TVEKEditorCommand::editRedo: return true;
    case TVEKEditorCommand::editCut:
    case TVEKEditorCommand::editCopy:
    case TVEKEditorCommand::editDelete: return fImageEditMode == TImageEditMode::Effect;
    case TVEKEditorCommand::editMove: {
      if (fImageEditMode != TImageEditMode::Effect || fImageEffectsSelected.isEmpty()) return false;
      // Only the sign of AData counts. One selected region that cannot step blocks the move for
      // all, which keeps the selection's inner order intact.
      if (AData > 0) {
        for (const TVEKImageEffect* e : fImageEffectsSelected)
          if (fImageEffects.indexOf(e) == fImageEffects.size() - 1) return false;
      } else if (AData < 0) {
        const int limit = BackwardLimit();
        for (const TVEKImageEffect* e : fImageEffectsSelected)
          if (fImageEffects.indexOf(e) <= limit) return false;
      }
      return true;
    }
    case TVEKEditorCommand::editApplyShape: return false;
  }
  return false;
}

void TVEKImageEditor::Command(TVEKEditorCommand ACommand, NativeInt AData) {
  switch (ACommand) {
    case TVEKEditorCommand::editCut:
      // Copying must come first, because deleting frees the regions.
      CopySelection();
      DeleteSelection();
      break;
    case TVEKEditorCommand::editCopy: CopySelection(); break;
    case TVEKEditorCommand::editPaste: PasteSelection(); break;
    case TVEKEditorCommand::editDelete: DeleteSelection(); break;
    case TVEKEditorCommand::editSelectAll: SelectAll(); break;
    case TVEKEditorCommand::editUndo: UndoSelection(); break;
    case TVEKEditorCommand::editRedo: RedoSelection(); break;
    // Clamped before narrowing, so that a large value cannot lose its sign or turn into 0. The
    // single argument picks the stacking overload, which takes one step whatever the size.
    case TVEKEditorCommand::editMove: MoveSelection(Integer(std::clamp<NativeInt>(AData, -2, 2))); break;
    // Here AData carries a pointer to the path, and 0 means removing the shape.
    case TVEKEditorCommand::editApplyShape: ApplyCropShape(reinterpret_cast<const TPathData*>(AData)); break;
  }
}

void TVEKImageEditor::ContextMenuAt(const TPointF& Local) {
  const TPointF p = LocalToAbsolute(Local);
  Selection()->DoSelectionAction(TSelectionAction::PictureContextMenu, TPoint(RoundInt(p.X), RoundInt(p.Y)));
}

void TVEKImageEditor::HandleKey(Word& Key, TShiftState Shift, bool& Handled) {
  // Each key counts as handled, even one that does nothing below.
  Handled = true;
  const TShiftState keys = Shift.Keys();
  // An exact match, so Ctrl with Alt does not count as Ctrl alone and the two letter groups stay
  // apart.
  const bool ctrl = keys == TShiftState(TShiftState::ssCtrl);
  const bool ctrlAlt = keys == (TShiftState::ssCtrl | TShiftState::ssAlt);
  const bool shift = Shift.Contains(TShiftState::ssShift);
  const Integer step = Shift.Contains(TShiftState::ssCtrl) ? 10 : 1;
  switch (Key) {
    case vk::Escape: Selection()->EndEdit(false); return;
    case vk::Left:
    case vk::Right:
    case vk::Up:
    case vk::Down: {
      const Integer dx = Key == vk::Left ? -step : Key == vk::Right ? step : 0;
      const Integer dy = Key == vk::Up ? -step : Key == vk::Down ? step : 0;
      if (shift)
        SizeSelection(dx, dy);
      else
        MoveSelection(dx, dy);
      // Moving and sizing do not record by themselves. A key press that changed nothing adds no
      // undo step.
      RecordState();
      return;
    }
    case vk::Delete: DeleteSelection(); return;
    case vk::Apps:
      if (!Shift.Contains(TShiftState::ssAlt)) ContextMenuAt(TPointF(0, 0));
      return;
    // F10, as the function keys have consecutive codes; with Shift it opens the context menu.
    case vk::F1 + 9:
      if (shift) ContextMenuAt(TPointF(0, 0));
      return;
    default: break;
  }
  const QChar letter = QChar(Key).toUpper();
  if (ctrl) {
    switch (letter.unicode()) {
      case 'A': Command(TVEKEditorCommand::editSelectAll, 0); break;
      case 'C': Command(TVEKEditorCommand::editCopy, 0); break;
      case 'V': Command(TVEKEditorCommand::editPaste, 0); break;
      case 'X':
        Command(TVEKEditorCommand::editCopy, 0);
        Command(TVEKEditorCommand::editDelete, 0);
        break;
      case 'Y': Command(TVEKEditorCommand::editRedo, 0); break;
      case 'Z': Command(TVEKEditorCommand::editUndo, 0); break;
      default: break;
    }
  } else if (ctrlAlt) {
    if (letter == QLatin1Char('B')) Command(TVEKEditorCommand::editMove, -1);
    if (letter == QLatin1Char('F')) Command(TVEKEditorCommand::editMove, 1);
  }
}

// ---- Mouse on the editor itself ----

void TVEKImageEditor::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  fMouseDownStart = TPointF(X, Y);
  fMousePressed = Button == TMouseButton::mbLeft;
  TVEKCustomInplaceEditor::MouseDown(Button, Shift, X, Y);
}

void TVEKImageEditor::MouseMove(TShiftState Shift, float X, float Y) {
  // Up to 2 units of movement still count as a click. Beyond that the region frame serves as a
  // rubber band from the press point.
  if (fMousePressed && fImageEditMode == TImageEditMode::Effect &&
      (std::fabs(X - fMouseDownStart.X) > 2 || std::fabs(Y - fMouseDownStart.Y) > 2)) {
    fEffectSelection->SetBoundsRect(TRectF(fMouseDownStart, TPointF(X, Y)).Normalized());
    fEffectSelection->SetShowHandles(false);
    // Besides keeping the band from catching the mouse, this marks it as a band: MouseUp reads the
    // flag to tell a drag from a click.
    fEffectSelection->SetHitTest(false);
    fEffectSelection->CenterPoint()->SetVisible(false);
    fEffectSelection->SetVisible(true);
  }
  TVEKCustomInplaceEditor::MouseMove(Shift, X, Y);
}

void TVEKImageEditor::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  // Kept before the flag is cleared: a left release counts only if the press was on the editor
  // too.
  const bool pressed = fMousePressed;
  if (Button == TMouseButton::mbLeft) fMousePressed = false;
  TVEKCustomInplaceEditor::MouseUp(Button, Shift, X, Y);
  if (fImageEditMode != TImageEditMode::Effect) return;
  if (Button == TMouseButton::mbRight) {
    ContextMenuAt(TPointF(X, Y));
    return;
  }
  if (Button != TMouseButton::mbLeft || !pressed) return;
  const bool keep = Shift.Contains(TShiftState::ssShift);
  const Single sx = ScaleX(), sy = ScaleY();
  // A hidden frame, or one that takes hits, means no band was drawn, so this was a click. Without
  // Shift a click on an empty spot clears the selection.
  if (!fEffectSelection->Visible() || fEffectSelection->HitTest()) {
    if (!keep) fImageEffectsSelected.clear();
    SelectEffectAtPos(TPointF(Single(RoundInt(X / sx)), Single(RoundInt(Y / sy))));
  } else {
    // The band is read before selecting, because DisplaySelection gives the frame new bounds or
    // hides it. At a scale of 0.5 a band edge at 30 stands for pixel 60.
    const TRectF band = fEffectSelection->BoundsRect();
    if (!keep) fImageEffectsSelected.clear();
    SelectEffectInRect(TRectF(Single(RoundInt(band.Left / sx)), Single(RoundInt(band.Top / sy)),
                              Single(RoundInt(band.Right / sx)), Single(RoundInt(band.Bottom / sy))));
  }
}
