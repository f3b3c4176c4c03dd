/*
 * Edits and paints multi-line plain text by driving a QTextDocument through one long-lived
 * QTextCursor, which holds both the caret and the selection. Keys, mouse and clipboard end in a
 * few editing methods; those that change the text finish in TextChanged, which calls
 * OnChangeTracking and then CaretMoved, while pure caret moves go straight to CaretMoved for the
 * blink and the repaint. Format setters go through UpdateFormat, which writes font, alignment and
 * wrapping over the whole document. Handlers may free the memo, so code that runs after one checks
 * a guarded reference first. Geometry is asked of the document's layout, after a call that forces
 * it up to date.
 */
#include "platform/memo.h"

#include "platform/clipboard.h"
#include "platform/virtual_keys.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

QColor ToQColor(TAlphaColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c)); }

// Ctrl together with Alt does not count as Ctrl: AltGr arrives as that pair on Windows, and the
// characters it types must not be taken for shortcuts.
bool IsCtrl(TShiftState s) { return s.Contains(TShiftState::ssCtrl) && !s.Contains(TShiftState::ssAlt); }

bool Types(QChar c, TShiftState shift) { return !c.isNull() && c.unicode() >= 0x20 && c.unicode() != 0x7F && !IsCtrl(shift); }

// Line breaks of any kind become the document's paragraph breaks; other control characters go.
QString Normalized(const QString& text) {
  QString s = text;
  // The pair goes first: were "\r" replaced before it, "\r\n" would become two breaks. "a\r\nb\rc"
  // gives "a\nb\nc".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    const char16_t u = c.unicode();
    // Drops 0x00 to 0x1F except tab and line feed, and 0x7F to 0x9F. Surrogate halves lie above
    // 0x9F, so characters outside the basic plane pass.
    if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || (u >= 0x20 && u < 0x7F) || u > 0x9F) out += c;
  }
  return out;
}

}  // namespace

// The cursor is built on the document, so FDoc must stay declared before FCursor; destruction then
// runs the other way round, cursor first.
TMemo::TMemo(TComponent* owner)
    : TControl(owner), FDoc(std::make_unique<QTextDocument>()), FCursor(std::make_unique<QTextCursor>(FDoc.get())) {
  SetCanFocus(true);
  SetAutoCapture(true);
  SetCursor(cursors::crIBeam);
  // Without a margin the text starts at the local origin, so layout coordinates serve as local
  // ones in CaretRect and PositionAt.
  FDoc->setDocumentMargin(0);
  FDoc->setUndoRedoEnabled(true);
  FFont.OnChanged = [this] { UpdateFormat(); };
  FBlink.Create(this);
  UpdateFormat();
}

// Defined here because the header only forward-declares the Qt classes, and unique_ptr needs them
// complete to delete them.
TMemo::~TMemo() = default;

// --- Text ----------------------------------------------------------------------------------------------------

QStringList TMemo::Lines() const { return Text().split(QLatin1Char('\n')); }

void TMemo::SetLines(const QStringList& lines) { SetText(lines.join(QLatin1Char('\n'))); }

QString TMemo::Text() const {
  // The document separates paragraphs with U+2029.
  QString s = FDoc->toPlainText();
  s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return s;
}

// OnChangeTracking is called even when the new text equals the old one.
void TMemo::SetText(const QString& text) {
  FDoc->setPlainText(Normalized(text));
  FDoc->clearUndoRedoStacks();
  UpdateFormat();
  FCursor->movePosition(QTextCursor::End);
  TextChanged();
}

// --- Format --------------------------------------------------------------------------------------------------

void TMemo::SetFontColor(TAlphaColor c) {
  // The colour is not part of the document's formats; Paint passes it in through the palette, so
  // no new layout is needed.
  FFontColor = c;
  Repaint();
}

void TMemo::SetTextAlign(TTextAlign a) {
  FTextAlign = a;
  UpdateFormat();
}

void TMemo::SetWordWrap(bool v) {
  FWordWrap = v;
  UpdateFormat();
}

void TMemo::SetCaretVisible(bool v) {
  FCaretVisible = v;
  Repaint();
}

void TMemo::UpdateFormat() {
  QFont font = FFont.ToQt();
  // Whole units, whatever the screen's resolution.
  font.setPixelSize(std::max(1, int(FFont.Size())));
  FDoc->setDefaultFont(font);
  QTextOption option = FDoc->defaultTextOption();
  Qt::Alignment align = Qt::AlignLeft;
  if (FTextAlign == TTextAlign::Center) align = Qt::AlignHCenter;
  else if (FTextAlign == TTextAlign::Trailing) align = Qt::AlignRight;
  // AlignAbsolute keeps left and right as they are; without it Qt swaps them for right-to-left
  // text.
  option.setAlignment(align | Qt::AlignAbsolute);
  option.setWrapMode(FWordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  FDoc->setDefaultTextOption(option);
  // Text typed before the font changed keeps no font of its own.
  QTextCursor all(FDoc.get());
  // A cursor of its own covers the whole text, so the user's caret and selection stay where they
  // are.
  all.select(QTextCursor::Document);
  QTextCharFormat plain;
  plain.setFont(font, QTextCharFormat::FontPropertiesAll);
  all.setCharFormat(plain);
  QTextBlockFormat block;
  block.setAlignment(align | Qt::AlignAbsolute);
  // Merging changes the alignment alone and leaves the other block properties as they were.
  all.mergeBlockFormat(block);
  UpdateWidth();
  Repaint();
}

// The width is what lines wrap at and align within. It stays at 1 or more because Qt reads a
// negative text width as no width set.
void TMemo::UpdateWidth() { FDoc->setTextWidth(std::max<Single>(1, Width())); }

void TMemo::Resize() {
  UpdateWidth();
  TControl::Resize();
}

// --- Caret and selection -------------------------------------------------------------------------------------

int TMemo::CaretPosition() const { return FCursor->position(); }

// Positions outside the text are clamped, as QTextCursor ignores them: in "abc" 10 becomes 3 and
// -2 becomes 0. With extend the anchor stays and only the caret moves.
void TMemo::SetCaretPosition(int pos, bool extend) {
  QTextCursor end(FDoc.get());
  end.movePosition(QTextCursor::End);
  FCursor->setPosition(std::clamp(pos, 0, end.position()), extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  CaretMoved();
}

int TMemo::SelStart() const { return FCursor->selectionStart(); }

int TMemo::SelLength() const { return FCursor->selectionEnd() - FCursor->selectionStart(); }

// The first call drops the anchor at start, the second drags the caret away from it. In "hello",
// start 1 and length 3 put the caret at 4 and select "ell".
void TMemo::SetSelection(int start, int length) {
  SetCaretPosition(start);
  SetCaretPosition(start + length, true);
}

QString TMemo::SelectedText() const {
  QString s = FCursor->selectedText();
  s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return s;
}

void TMemo::SelectAll() {
  FCursor->select(QTextCursor::Document);
  CaretMoved();
}

void TMemo::ClearSelection() {
  FCursor->clearSelection();
  CaretMoved();
}

TRectF TMemo::CaretRect() const {
  const QTextBlock block = FDoc->findBlock(FCursor->position());
  const QTextLayout* layout = block.layout();
  if (!block.isValid() || !layout) return TRectF();
  FDoc->documentLayout()->documentSize();  // lays the text out
  // Text layouts count from the start of their own paragraph: in "ab\ncd" position 4 lies in the
  // block that starts at 3, so it is 1 there.
  const int inBlock = FCursor->position() - block.position();
  const QTextLine line = layout->lineForTextPosition(inBlock);
  const QPointF origin = FDoc->documentLayout()->blockBoundingRect(block).topLeft();
  // With no laid-out line to measure, the caret takes the default font's height at the block's
  // corner.
  if (!line.isValid()) {
    const Single h = Single(QFontMetricsF(FDoc->defaultFont()).height());
    return TRectF(Single(origin.x()), Single(origin.y()), Single(origin.x()) + 1, Single(origin.y()) + h);
  }
  const Single x = Single(origin.x() + line.cursorToX(inBlock));
  const Single y = Single(origin.y() + line.y());
  return TRectF(x, y, x + 1, y + Single(line.height()));
}

int TMemo::PositionAt(const TPointF& local) const {
  // The hit test needs a finished layout, and asking for the size forces one.
  FDoc->documentLayout()->documentSize();
  const int pos = FDoc->documentLayout()->hitTest(QPointF(local.X, local.Y), Qt::FuzzyHit);
  if (pos >= 0) return pos;
  // Below the text: its end.
  QTextCursor end(FDoc.get());
  end.movePosition(QTextCursor::End);
  return local.Y <= 0 ? 0 : end.position();
}

// Ends every change of caret, selection or text; the blink is restarted with whether the memo has
// the focus and shows its caret.
void TMemo::CaretMoved() {
  FBlink.Restart(IsFocused() && FCaretVisible);
  Repaint();
}

// --- Editing -------------------------------------------------------------------------------------------------

void TMemo::TextChanged() {
  // The handler may free the memo, so the guard is tested before the caret is touched. Callers in
  // turn must not use members after TextChanged without a guard of their own.
  TGuardedPtr<TMemo> self(this);
  if (OnChangeTracking) OnChangeTracking(this);
  if (self) CaretMoved();
}

void TMemo::InsertText(const QString& text) {
  if (FReadOnly) return;
  const QString s = Normalized(text);
  // Empty text still goes on when there is a selection, because inserting it deletes the selected
  // text. With neither there is no change to report.
  if (s.isEmpty() && !FCursor->hasSelection()) return;
  FCursor->insertText(s);
  TextChanged();
}

void TMemo::DeleteBackward() {
  if (FReadOnly) return;
  // At the start of the text there is nothing to delete and no change to report, but a selection
  // beginning there must still go.
  if (!FCursor->hasSelection() && FCursor->atStart()) return;
  FCursor->deletePreviousChar();
  TextChanged();
}

void TMemo::DeleteForward() {
  if (FReadOnly) return;
  if (!FCursor->hasSelection() && FCursor->atEnd()) return;
  FCursor->deleteChar();
  TextChanged();
}

void TMemo::DeleteSelection() {
  if (FReadOnly || !FCursor->hasSelection()) return;
  FCursor->removeSelectedText();
  TextChanged();
}

void TMemo::CopyToClipboard() const {
  IClipboardService* clipboard = ClipboardService();
  // Without a selection the clipboard keeps what it holds.
  if (clipboard && FCursor->hasSelection()) clipboard->SetText(SelectedText());
}

void TMemo::CutToClipboard() {
  if (!FCursor->hasSelection()) return;
  CopyToClipboard();
  DeleteSelection();
}

void TMemo::PasteFromClipboard() {
  IClipboardService* clipboard = ClipboardService();
  if (FReadOnly || !clipboard || !clipboard->HasText()) return;
  // Going through InsertText normalizes the line breaks and replaces the selection.
  InsertText(clipboard->Text());
}

TRectF TMemo::ContentBounds() const {
  const QSizeF size = FDoc->documentLayout()->documentSize();
  return TRectF(0, 0, Width(), Single(size.height()));
}

// --- Input ---------------------------------------------------------------------------------------------------

void TMemo::MouseDown(TMouseButton button, TShiftState shift, float x, float y) {
  TGuardedPtr<TMemo> self(this);
  TControl::MouseDown(button, shift, x, y);
  // The inherited call may run a handler that frees the memo.
  if (!self || button != TMouseButton::mbLeft) return;
  const int pos = PositionAt(TPointF(x, y));
  if (shift.Contains(TShiftState::ssDouble)) {
    FCursor->setPosition(pos);
    FCursor->select(QTextCursor::WordUnderCursor);
    // Moves before the release would otherwise pull the selection away from the word just
    // selected.
    FDragging = false;
    CaretMoved();
    return;
  }
  SetCaretPosition(pos, shift.Contains(TShiftState::ssShift));
  FDragging = true;
}

void TMemo::MouseMove(TShiftState shift, float x, float y) {
  TGuardedPtr<TMemo> self(this);
  TControl::MouseMove(shift, x, y);
  // The held left button is checked too, so a drag whose release never arrived does not go on
  // selecting.
  if (!self || !FDragging || !shift.Contains(TShiftState::ssLeft)) return;
  const int pos = PositionAt(TPointF(x, y));
  if (pos != FCursor->position()) SetCaretPosition(pos, true);
}

void TMemo::MouseUp(TMouseButton button, TShiftState shift, float x, float y) {
  // Cleared before the inherited call, after which the memo may be gone.
  if (button == TMouseButton::mbLeft) FDragging = false;
  TControl::MouseUp(button, shift, x, y);
}

// Mirrors the choices of KeyDown and must change with it: moving, selecting all and copying work
// in a read-only memo, while editing keys are left to others there.
bool TMemo::TakesKey(Word key, QChar keyChar, TShiftState shift) const {
  switch (key) {
    case vk::Left: case vk::Right: case vk::Up: case vk::Down: case vk::Home: case vk::End: return true;
    default: break;
  }
  if (IsCtrl(shift) && (key == 'A' || key == 'C' || key == vk::Insert)) return true;
  if (FReadOnly) return false;
  if (key == vk::Back || key == vk::Delete || key == vk::Return) return true;
  if (IsCtrl(shift) && (key == 'X' || key == 'V' || key == 'Z' || key == 'Y')) return true;
  return Types(keyChar, shift);
}

void TMemo::KeyDown(Word& key, QChar& keyChar, TShiftState shift) {
  TGuardedPtr<TMemo> self(this);
  TControl::KeyDown(key, keyChar, shift);
  // Both being empty means the inherited handling used the key up.
  if (!self || (key == 0 && keyChar.isNull())) return;
  const bool ext = shift.Contains(TShiftState::ssShift);
  const bool ctrl = IsCtrl(shift);
  const auto mode = ext ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  auto move = [&](QTextCursor::MoveOperation op) {
    FDoc->documentLayout()->documentSize();  // Up and Down need the lines
    FCursor->movePosition(op, mode);
    CaretMoved();
  };
  bool taken = true;
  switch (key) {
    case vk::Left: move(ctrl ? QTextCursor::PreviousWord : QTextCursor::Left); break;
    case vk::Right: move(ctrl ? QTextCursor::NextWord : QTextCursor::Right); break;
    case vk::Up: move(QTextCursor::Up); break;
    case vk::Down: move(QTextCursor::Down); break;
    case vk::Home: move(ctrl ? QTextCursor::Start : QTextCursor::StartOfLine); break;
    case vk::End: move(ctrl ? QTextCursor::End : QTextCursor::EndOfLine); break;
    default: taken = false;
  }
  if (!taken && ctrl && key == 'A') {
    SelectAll();
    taken = true;
  } else if (!taken && ctrl && (key == 'C' || key == vk::Insert)) {
    CopyToClipboard();
    taken = true;
  }
  if (!taken && !FReadOnly) {
    taken = true;
    if (key == vk::Back) DeleteBackward();
    else if (key == vk::Delete) DeleteForward();
    else if (key == vk::Return) InsertText(QStringLiteral("\n"));
    else if (ctrl && key == 'X') CutToClipboard();
    else if (ctrl && key == 'V') PasteFromClipboard();
    else if (ctrl && key == 'Z' && !ext) {
      // Passing the cursor lets Qt move the caret to the place of the undone edit.
      FDoc->undo(FCursor.get());
      TextChanged();
    } else if (ctrl && (key == 'Y' || key == 'Z')) {
      FDoc->redo(FCursor.get());
      TextChanged();
    } else if (Types(keyChar, shift)) {
      // A character outside the basic plane comes as two halves: it goes in whole.
      if (keyChar.isHighSurrogate()) {
        // The first half only waits here, counted as taken, until the second one comes.
        FPendingHigh = keyChar;
      } else {
        QString text(keyChar);
        if (keyChar.isLowSurrogate() && !FPendingHigh.isNull()) text.prepend(FPendingHigh);
        FPendingHigh = QChar();
        // A lone low half is dropped. 0xD83D followed by 0xDE00 makes a text of size 2 and goes in
        // as one character.
        if (!text.front().isSurrogate() || text.size() == 2) InsertText(text);
      }
    } else {
      taken = false;
    }
  }
  // If a change handler freed the memo, the key is left as it is.
  if (self) UseUpKey(taken, key, keyChar);
}

void TMemo::DoEnter() {
  TControl::DoEnter();
  CaretMoved();
}

void TMemo::DoExit() {
  TControl::DoExit();
  LeaveTextFocus(*this, FBlink, FDragging);
}

// --- Painting ------------------------------------------------------------------------------------------------

void TMemo::Paint(const TPaintContext& context) {
  const TTextPaintScope scope(context);
  QPainter* p = scope.Painter();
  if (!p) return;
  p->setRenderHint(QPainter::TextAntialiasing, true);
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.palette.setColor(QPalette::Text, ToQColor(FFontColor));
  // Drawing under PaintTo leaves the selection out.
  if (FCursor->hasSelection() && !context.PaintTo) {
    QAbstractTextDocumentLayout::Selection sel;
    sel.cursor = *FCursor;
    sel.format.setBackground(ToQColor(kTextSelectionColor));
    sel.format.setForeground(ToQColor(FFontColor));
    ctx.selections.append(sel);
  }
  // Qt draws no caret at -1; the memo paints its own afterwards, on top of the text.
  ctx.cursorPosition = -1;
  FDoc->documentLayout()->draw(p, ctx);
  if (FBlink.Due(context, IsFocused() && FCaretVisible && !FReadOnly)) PaintCaretBar(*p, CaretRect(), FFontColor);
}
