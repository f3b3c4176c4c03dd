/*
 * Edits the HTML of a text shape or table in place. The constructor loads an HTML control with the
 * shape's styles and text and lends the control's panel to the shape, remembering the shape's own
 * as OrgHtPanel. Caret and change events come back to the editor, which tells the selection and
 * refits the height of control and frame. ApplyChanges writes the result into the shape within one
 * undo pair, while CancelEdit writes nothing. Both, like DoClosed and the destructor, end the loan
 * through GiveBackPanel, which does nothing once the loan is over.
 */
#include "editor/editing/rich_text_editor.h"

#include "editor/editing/selection.h"
#include "editor/editing/undo_stack.h"
#include "engine/model/table.h"
#include "engine/model/text_shape.h"
#include "platform/clipboard.h"
#include "platform/finally.h"
#include "platform/html/html_encoder.h"
#include "platform/html/html_panel.h"
#include "platform/selection.h"
#include "platform/virtual_keys.h"

#include <QRegularExpression>
#include <QWidget>

#include <exception>

// ---- The editing control ----

TVEKHtmlEditor::TVEKHtmlEditor(TVEKTextEditor* AOwner) : THtmlEditor(AOwner), fOwner(AOwner) {}

bool TVEKHtmlEditor::EditsTable() const {
  return fOwner && dynamic_cast<const TVEKTable*>(fOwner->TextObject()) != nullptr;
}

// The search starts at the parent, so a cell passed in gives the cell around it, if any, and not
// itself. In nested tables the innermost cell wins.
TTableCell* TVEKHtmlEditor::TableGetCell(const TElement* E) {
  for (TElement* p = E ? E->Parent() : nullptr; p; p = p->Parent())
    if (p->Tag() == QLatin1String("td") || p->Tag() == QLatin1String("th")) return dynamic_cast<TTableCell*>(p);
  return nullptr;
}

void TVEKHtmlEditor::DoActivateForm() {
  auto* host = dynamic_cast<QWidget*>(Scene());
  if (!host) return;
  QWidget* window = host->window();
  if (window && !window->isActiveWindow()) window->activateWindow();
}

void TVEKHtmlEditor::SelectAllText() {
  if (!Doc().Root()) return;
  SelectAll();
  Repaint();
}

// Only the first and last entries count: the selection runs from the first text of the one to the
// end of the other's last child, so the list must be in document order. Nothing is selected when
// either end has no content.
void TVEKHtmlEditor::SelectTableCells(const std::vector<TTableCell*>& ABlocklist) {
  if (ABlocklist.empty()) return;
  TElement* from = ABlocklist.front();
  TTextElement* first = Doc().FirstTextElement(from);
  TTableCell* lastCell = ABlocklist.back();
  TElement* last = lastCell->Last();
  if (!first || !last) return;
  // Positions start at 1 and the end lies after the last character: "abc" gives 4.
  const int endPos = last->IsText() ? int(static_cast<TTextElement*>(last)->Text().size()) + 1 : 1;
  SetSelection(first, 1, last, endPos);
  CarettoStartof(SelectionStart());
  Repaint();
}

void TVEKHtmlEditor::MouseWheel(TShiftState, int, bool& handled) { handled = false; }

void TVEKHtmlEditor::PasteFromClipboard() {
  if (ReadOnly()) return;
  DeleteSelection(false, true, true);
  // Deleting the selection can leave no current element, so the caret goes to the document's end;
  // if there is still none, nothing is pasted.
  if (!Current()) MoveCaret(TCaretMove::DocEnd);
  if (!Current()) return;
  if (!EditsTable()) {
    THtmlEditor::PasteFromClipboard();
    return;
  }
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard || !clipboard->HasText()) return;
  // Every kind of line break is one: the text may come from any system.
  const QStringList lines = clipboard->Text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  const TWhiteSpace ws = Current()->Style().WhiteSpace();
  const bool pre = ws == TWhiteSpace::wsPre || ws == TWhiteSpace::wsPreWrap;
  QString html;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) html += pre ? QStringLiteral("\n") : QStringLiteral("<br/>");
    // Each line is encoded before it is joined, so pasted "<b>" stays visible text while the
    // breaks added here work as tags.
    html += THtmlEncoder::EncodeEntities(lines[i]);
  }
  // Runs of blanks would collapse: every second one of a pair is kept by a non-breaking space.
  if (!pre) html.replace(QStringLiteral("  "), QString(QChar(0xA0)) + QLatin1Char(' '));
  if (!html.isEmpty()) AddHTMLAtCursor(html);
}

namespace {

// Ctrl with Alt is left out because AltGr arrives that way on Windows and types characters.
bool IsCtrlOnly(TShiftState s) { return s.Contains(TShiftState::ssCtrl) && !s.Contains(TShiftState::ssAlt); }

// Keys that change the text: over a block of selected cells they act on one cell.
bool ChangesText(Word key, QChar keyChar, TShiftState shift) {
  if (key == vk::Back || key == vk::Delete || key == vk::Return) return true;
  // Any other Ctrl shortcut ends here as no change, so Ctrl+C keeps the whole block of cells
  // selected.
  if (IsCtrlOnly(shift)) return key == 'X' || key == 'V';
  if (shift.Contains(TShiftState::ssShift) && key == vk::Insert) return true;
  return !keyChar.isNull() && keyChar.unicode() >= 0x20 && keyChar.unicode() != 0x7F;
}

}  // namespace

bool TVEKHtmlEditor::TakesKey(Word key, QChar keyChar, TShiftState shift) const {
  return key == vk::Escape || THtmlEditor::TakesKey(key, keyChar, shift);
}

void TVEKHtmlEditor::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  if (key == vk::Escape) {
    key = 0;
    keyChar = QChar();
    // The editor and this control are released, not freed: both stay valid until this handler returns.
    if (fOwner) fOwner->Selection()->EndEdit(false);
    return;
  }
  if (EditsTable()) {
    // When TableCaretStep declines, the key goes on to the base class like any other.
    if ((key == vk::Right || key == vk::Down) && !IsCtrlOnly(shift)) {
      if (TableCaretStep(key, shift.Contains(TShiftState::ssShift))) {
        key = 0;
        keyChar = QChar();
        return;
      }
    } else if (CellMode() && ChangesText(key, keyChar, shift)) {
      TTableCell* cell = nullptr;
      // Climbs from the selection's end to its nearest cell; the block shrinks to that cell before
      // the base class applies the key.
      for (TElement* e = SelectionEnd(); e && !cell; e = e->Parent()) cell = dynamic_cast<TTableCell*>(e);
      ClearSelection();
      if (cell) SelectTableCells({cell});
    }
  }
  THtmlEditor::KeyDown(key, keyChar, shift);
}

// ---- The editor ----

TVEKTextEditor::TVEKTextEditor(TVEKSelection* AOwner) : TVEKFramedTextEditor(AOwner) {
  TVEKTextShape* shape = TextObject();
  if (!shape->IsHTML()) throw EInvalidOperation(QStringLiteral("The rich-text editor needs a text in HTML mode"));
  BuildSizer(false);
  const Single zoom = Zoom();
  THtPanel* panel = shape->HtPanel();

  fHtmlEditor = new TVEKHtmlEditor(this);
  fHtmlEditor->SetParent(Sizer());
  // Table cells can be widened by dragging.
  fHtmlEditor->Panel().Styles().SetText(panel->Styles().Text() + QStringLiteral("td,th {resize: horizontal}\r\n"));
  fHtmlEditor->SetHTML(panel->HTML().Text());

  // The shape's own panel is noted before the shape is switched to the editor's; GiveBackPanel
  // relies on this mark to know that a loan is on.
  fHtmlEditor->SetOrgHtPanel(panel);
  shape->SetHtPanel(&fHtmlEditor->Panel());

  fHtmlEditor->SetScale(TPointF(zoom, zoom));
  fHtmlEditor->SetPosition(TPointF(0, 0));
  // The control is scaled, so its width is in unzoomed units: a sizer 300 wide at zoom 1.5 gives
  // 200.
  fHtmlEditor->SetWidth(Sizer()->Width() / zoom);
  fHtmlEditor->SetHeight(fHtmlEditor->ContentHeight());
  fHtmlEditor->SetAlign(TAlignLayout::Top);
  fHtmlEditor->SetBackgroundColor(0x50FFFFFF);
  fHtmlEditor->SetShowScrollBars(false);
  fHtmlEditor->SetScrollingDirections(0);
  fHtmlEditor->SetWantTabs(dynamic_cast<TVEKTable*>(shape) != nullptr);
  fHtmlEditor->SetEnableSelection(true);
  fHtmlEditor->SetOptions(THtmlEditor::eoCaretVisible | THtmlEditor::eoAnimateCaret);
  fHtmlEditor->SetPreserveStyleOnNewBlock(true);
  fHtmlEditor->OnCaretMoved = [this](THtEditorInterface*) { CaretMoved(); };
  fHtmlEditor->OnChange = [this](THtmlEditor*) { Changed(this); };
  HookContentBounds();
  fHtmlEditor->OnMouseUp = [this](TControl* Sender, TMouseButton Button, TShiftState, float X, float Y) {
    RightButton(Sender, Button, X, Y);
  };

  fHtmlEditor->DoActivateForm();
  fHtmlEditor->SetFocus();
  Command(TVEKEditorCommand::editSelectAll, 0);
  fHtmlEditor->DisableCaret();
  AdjustSizeAndPosition();
  // The frame takes the text's height now, not at the first change.
  TRectF bounds;
  CalcContentBounds(bounds);
  // Until this is set, CaretMoved and Changed return at once, so events raised during the setup do
  // not count as edits.
  fOpened = true;
}

TVEKTextEditor::~TVEKTextEditor() { GiveBackPanel(); }

void TVEKTextEditor::GiveBackPanel() {
  if (!fHtmlEditor || !fHtmlEditor->OrgHtPanel()) return;
  if (TVEKTextShape* shape = TextObject()) shape->SetHtPanel(nullptr);
  fHtmlEditor->SetOrgHtPanel(nullptr);
}

void TVEKTextEditor::DoClosed() {
  GiveBackPanel();
  TVEKFramedTextEditor::DoClosed();
}

TControl* TVEKTextEditor::TextControl() const { return fHtmlEditor; }

Single TVEKTextEditor::TextContentHeight() const { return fHtmlEditor ? fHtmlEditor->ContentHeight() : 0; }

void TVEKTextEditor::HookContentBounds() {
  if (!fHtmlEditor) return;
  // The handler stays in place and the flag hooks and unhooks it: a handler must not replace itself while
  // it runs.
  fBoundsHooked = true;
  fHtmlEditor->OnCalcContentBounds = [this](THtmlEditor*, TRectF& Bounds) {
    if (fBoundsHooked) CalcContentBounds(Bounds);
  };
}

bool TVEKTextEditor::ContentBoundsHooked() const { return fBoundsHooked; }

// Fits the control, and with it the frame, to the text's height. It runs from the control's own
// event while hooked, and from CaretMoved and Changed afterwards.
void TVEKTextEditor::CalcContentBounds(TRectF& ContentBounds) {
  if (!fHtmlEditor) return;
  // Unhooked first: later fits come from the caret and change handling.
  fBoundsHooked = false;
  ContentBounds.Top = 0;
  ContentBounds.Bottom = fHtmlEditor->ContentHeight();
  // Nearly empty text still gets a usable height: a content height of 4 becomes 40, and the
  // control 41.
  if (ContentBounds.Height() < 10) ContentBounds.Bottom = ContentBounds.Top + 40;
  const Single h = ContentBounds.Height();
  // A control already at this height needs no work, which also ends the chain of events that a
  // resize may start.
  if (fHtmlEditor->Height() == h + 1) return;
  fHtmlEditor->SetHeight(h + 1);
  // The guard keeps a size change made by the frame's own update from moving the sizer again.
  if (fUpdatingSize || !Sizer()) return;
  TUpdatingGuard updating(fUpdatingSize);
  // The sizer is in zoomed units: a height of 100 at zoom 1.5 makes it 150.
  Sizer()->SetHeight(h * Zoom());
  PlaceSizerByAlign(h);
  SizerTrack();
}

void TVEKTextEditor::CaretMoved() {
  if (!fOpened) return;
  Selection()->DoSelectionAction(TSelectionAction::EditStateChanged, TPoint(0, 0));
  // While the hook is on, the control's own event does the fitting.
  if (!ContentBoundsHooked()) {
    TRectF bounds;
    CalcContentBounds(bounds);
  }
}

void TVEKTextEditor::Changed(TComponent* Sender) {
  if (!fOpened) return;
  TVEKFramedTextEditor::Changed(Sender);
  Selection()->DoSelectionAction(TSelectionAction::EditStateChanged, TPoint(0, 0));
  if (!ContentBoundsHooked()) {
    TRectF bounds;
    CalcContentBounds(bounds);
  }
}

void TVEKTextEditor::Command(TVEKEditorCommand ACommand, NativeInt) {
  if (!fHtmlEditor) return;
  switch (ACommand) {
    case TVEKEditorCommand::editCut:
      try {
        fHtmlEditor->CutToClipboard();
      } catch (const std::exception&) {
        // The clipboard may refuse; the editor is marked changed all the same.
      }
      Changed(this);
      break;
    case TVEKEditorCommand::editCopy: fHtmlEditor->CopyToClipboard(); break;
    case TVEKEditorCommand::editPaste:
      fHtmlEditor->PasteFromClipboard();
      Changed(this);
      break;
    case TVEKEditorCommand::editDelete:
      try {
        fHtmlEditor->DeleteSelection(true, false, true);
      } catch (const std::exception&) {
      }
      Changed(this);
      break;
    case TVEKEditorCommand::editSelectAll:
      fHtmlEditor->SelectAllText();
      Selection()->DoSelectionAction(TSelectionAction::EditStateChanged, TPoint(0, 0));
      break;
    default: break;
  }
}

// Typing reaches the shape's HTML only in ApplyChanges, so ending the loan is enough to drop it.
void TVEKTextEditor::CancelEdit() { GiveBackPanel(); }

// The panel goes back first, so the shape no longer uses the control's panel when its HTML is set.
// The control outlives the loan and still supplies the text. Without a shape or control it returns
// false and opens no undo step.
bool TVEKTextEditor::ApplyChanges() {
  GiveBackPanel();
  TVEKTextShape* shape = TextObject();
  if (!shape || !fHtmlEditor) return false;
  const QList<TVEKObject*> list{shape};
  // Recorded before both geometry and text change, so that one undo step takes back the two
  // together.
  Selection()->WriteUndo(TUndoStepType::uEdited, list, true, false);
  ApplyFrameGeometry();
  shape->SetHTML(fHtmlEditor->HTML());
  Selection()->WriteUndo(TUndoStepType::uEdited, list, false, false);
  shape->Changed(shape);
  return true;
}
