/*
 * Edits a shape's plain text in a memo inside a resizable frame. The constructor fills the memo
 * with the shape's text and format; later edits reach Changed, which passes them on to the base
 * and refits memo and frame through CalcContentBounds. ApplyChanges writes geometry and text back
 * to the shape between two undo records. fOpened holds Changed back until the constructor is done,
 * and fUpdatingSize keeps a resize of the frame from starting another one.
 */
#include "editor/editing/plain_text_editor.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/text_shape.h"
#include "platform/finally.h"
#include "platform/numeric.h"
#include "platform/selection.h"
#include "platform/virtual_keys.h"

#include <QStringList>

// ---- The memo ----

TVEKMemoEditor::TVEKMemoEditor(TVEKPlainTextEditor* AOwner) : TMemo(AOwner), fEditor(AOwner) {}

void TVEKMemoEditor::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  if (key == vk::Escape) {
    // Both are cleared before EndEdit, so the Escape counts as used up and does not reach the
    // memo's own handling.
    key = 0;
    keyChar = QChar();
    // The editor and this memo are released, not freed: both stay valid until this handler has returned.
    fEditor->Selection()->EndEdit(false);
    return;
  }
  TMemo::KeyDown(key, keyChar, shift);
}

bool TVEKMemoEditor::TakesKey(Word key, QChar keyChar, TShiftState shift) const {
  // Claims Escape in addition to the memo's own keys, because KeyDown above acts on it.
  return key == vk::Escape || TMemo::TakesKey(key, keyChar, shift);
}

// ---- The editor ----

TVEKPlainTextEditor::TVEKPlainTextEditor(TVEKSelection* AOwner) : TVEKFramedTextEditor(AOwner) {
  TVEKTextShape* shape = TextObject();
  // The sizer must exist first: it becomes the memo's parent and gives its width.
  BuildSizer(true);
  const Single zoom = Zoom();
  fEditor = new TVEKMemoEditor(this);
  fEditor->SetParent(Sizer());

  fEditor->SetText(shape->GetPlainText(0).trimmed());
  TVEKTextFormat format;
  shape->GetPlainTextFormat(format);
  fEditor->SetTextAlign(format.Align == 1   ? TTextAlign::Center
                        : format.Align == 2 ? TTextAlign::Trailing
                                            : TTextAlign::Leading);
  if (!format.FontName.isEmpty()) fEditor->Font().SetFamily(format.FontName);
  // The fraction is cut off, so 12.8 becomes 12; a size of zero or less leaves the memo's own.
  if (format.FontSize > 0) fEditor->Font().SetSize(Single(Trunc(format.FontSize)));
  TFontStyles style = 0;
  // Only a positive value turns a style on; zero and negative values both leave it off.
  if (format.bold > 0) style |= fsBold;
  if (format.italic > 0) style |= fsItalic;
  if (format.underline > 0) style |= fsUnderline;
  fEditor->Font().SetStyle(style);
  // -1 stands for no colour. Other values keep their low 32 bits.
  if (format.Color != -1) fEditor->SetFontColor(TAlphaColor(format.Color & 0xFFFFFFFF));
  fEditor->SetWordWrap(true);

  fEditor->SetScale(TPointF(zoom, zoom));
  fEditor->SetPosition(TPointF(0, 0));
  // The memo is scaled by the zoom, so its own width is the frame's divided by it: 300 at zoom 1.5
  // gives 200.
  fEditor->SetWidth(Sizer()->Width() / zoom);
  fEditor->SetHeight(TextContentHeight() + 8);
  fEditor->SetAlign(TAlignLayout::Top);
  // Attached after the text was set, so filling the memo does not count as an edit.
  fEditor->OnChangeTracking = [this](TMemo*) { Changed(this); };
  fEditor->OnMouseUp = [this](TControl* Sender, TMouseButton Button, TShiftState, float X, float Y) {
    RightButton(Sender, Button, X, Y);
  };
  fEditor->SetVisible(true);
  fEditor->SetCanFocus(true);
  fEditor->SetFocus();

  Command(TVEKEditorCommand::editSelectAll, 0);
  AdjustSizeAndPosition();
  TRectF bounds;
  CalcContentBounds(bounds);
  // Opening is no change of its own: the frame's first placing above reported none.
  fOpened = true;
}

TControl* TVEKPlainTextEditor::TextControl() const { return fEditor; }

// An empty memo measures nothing (its empty line is no content), so it gets the minimum height.
Single TVEKPlainTextEditor::TextContentHeight() const {
  return fEditor && !fEditor->Text().isEmpty() ? fEditor->ContentBounds().Height() : 0;
}

void TVEKPlainTextEditor::CalcContentBounds(TRectF& ContentBounds) {
  if (!fEditor) return;
  ContentBounds.Top = 0;
  ContentBounds.Bottom = TextContentHeight() + 8;
  // Text 30 high gives 30 + 8 = 38. An empty memo gives 0 + 8 = 8, which is under 10 and becomes
  // 40.
  if (ContentBounds.Height() < 10) ContentBounds.Bottom = ContentBounds.Top + 40;
  fEditor->SetHeight(ContentBounds.Height());
  // The memo's height is set in any case; only the frame's part is skipped when a resize is
  // already running.
  if (fUpdatingSize || !Sizer()) return;
  TUpdatingGuard updating(fUpdatingSize);
  // The frame's height follows the memo's, which is already the text plus its padding.
  Sizer()->SetHeight(ContentBounds.Height() * Zoom());
  // This takes the unscaled height, while the frame itself was given the zoomed one: 38 against 57
  // at zoom 1.5.
  PlaceSizerByAlign(ContentBounds.Height());
  SizerTrack();
}

void TVEKPlainTextEditor::Changed(TComponent* Sender) {
  if (!fOpened) return;
  TVEKFramedTextEditor::Changed(Sender);
  Selection()->DoSelectionAction(TSelectionAction::EditStateChanged, TPoint(0, 0));
  TRectF bounds;
  CalcContentBounds(bounds);
}

// Cut, paste and delete report a change themselves; copy and select-all alter no text and report
// none. Commands not listed are ignored.
void TVEKPlainTextEditor::Command(TVEKEditorCommand ACommand, NativeInt) {
  switch (ACommand) {
    case TVEKEditorCommand::editCut:
      fEditor->CutToClipboard();
      Changed(this);
      break;
    case TVEKEditorCommand::editCopy: fEditor->CopyToClipboard(); break;
    case TVEKEditorCommand::editPaste:
      fEditor->PasteFromClipboard();
      Changed(this);
      break;
    case TVEKEditorCommand::editDelete:
      fEditor->DeleteSelection();
      Changed(this);
      break;
    case TVEKEditorCommand::editSelectAll: fEditor->SelectAll(); break;
    default: break;
  }
}

bool TVEKPlainTextEditor::ApplyChanges() {
  TVEKTextShape* shape = TextObject();
  // Without a shape it leaves before the first undo record, so no half pair is written.
  if (!shape) return false;
  const QList<TVEKObject*> list{shape};
  // The record before the change and the one after it must enclose both the geometry and the text,
  // or undo would miss a part.
  Selection()->WriteUndo(TUndoStepType::uEdited, list, true, false);
  ApplyFrameGeometry();
  // One line: the lines joined by single blanks, so that opening and applying keeps the text as it was.
  shape->SetPlainText(fEditor->Lines().join(QLatin1Char(' ')));
  shape->SetHTML(shape->HTML());
  Selection()->WriteUndo(TUndoStepType::uEdited, list, false, false);
  shape->Changed(shape);
  return true;
}
