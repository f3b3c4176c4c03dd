#pragma once

// THtmlEditor: a focusable control that shows a panel's HTML document and edits the document tree in
// place. The layout stays a view of the tree; every edit changes the tree and our writer writes the
// result (HTML()), so what the component does not know (classes, data attributes, CSS) survives editing.
//
// Positions name a node and a character position in it counted from 1: position p lies in front of the
// p-th character of a text node's text (Len + 1 is its end); the line-end flag tells apart the end of a
// wrapped line from the start of the next one at the same character. The caret is such a position; the
// selection runs between two of them in document order, over text (text mode) or, when its two ends lie
// in different cells of one table, over the rectangle of cells between them (cell mode).
//
// Points are in the control's local coordinates, which are the document's: the control never scrolls and
// shows no scroll bars; zoom and rotation come from the control's matrix.
//
// Editing operations record an undo point in the control's history first (DocChanged), then change the
// tree, then report: OnChange, OnCalcContentBounds with the content's height, OnCaretMoved.

#include "platform/control.h"
#include "platform/html/html_editor_interface.h"
#include "platform/html/html_panel.h"
#include "platform/text_caret.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A place in the document.
struct THtPosition {
  TElement* Element = nullptr;
  int Pos = 1;
  bool LineEnd = false;
  bool operator==(const THtPosition& o) const { return Element == o.Element && Pos == o.Pos; }
};

class THtmlEditor : public TControl, public THtEditorInterface {
 public:
  explicit THtmlEditor(TComponent* owner = nullptr);
  ~THtmlEditor() override;
  QString ClassName() const override { return QStringLiteral("THtmlEditor"); }

  // --- Content ---------------------------------------------------------------------------------------------
  // The panel this control shows and edits: its Styles apply, its document is the one edited. The panel
  // knows this control as its editor.
  THtPanel& Panel() { return FPanel; }
  const THtPanel& Panel() const { return FPanel; }
  THtDocument& Doc() { return FPanel.Doc(); }
  const THtDocument& Doc() const { return FPanel.Doc(); }
  // Replaces the document; the history is cleared and the caret goes to the start.
  void SetHTML(const QString& html);
  // The edited document as our writer writes it.
  QString HTML() const;
  // The height of the laid-out content at the control's width.
  Single ContentHeight() const;

  // --- Options ---------------------------------------------------------------------------------------------
  enum TEditorOption : uint8_t { eoCaretVisible = 1, eoAnimateCaret = 2 };
  uint8_t Options() const { return FOptions; }
  void SetOptions(uint8_t options);
  // Without it the mouse and Shift+keys only move the caret.
  bool EnableSelection() const { return FEnableSelection; }
  void SetEnableSelection(bool v) { FEnableSelection = v; }
  // Tab moves between table cells instead of leaving the control.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v) { FWantTabs = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  // A block made by Enter keeps the text style (the inline elements) at the split.
  bool PreserveStyleOnNewBlock() const { return FPreserveStyle; }
  void SetPreserveStyleOnNewBlock(bool v) { FPreserveStyle = v; }
  // Kept for callers that set them; the control shows no scroll bars and never scrolls whatever they say.
  bool ShowScrollBars() const { return FPanel.ShowScrollBars(); }
  void SetShowScrollBars(bool v) { FPanel.SetShowScrollBars(v); }
  Byte ScrollingDirections() const { return FPanel.ScrollingDirections(); }
  void SetScrollingDirections(Byte v) { FPanel.SetScrollingDirections(v); }
  // 0: no background.
  TAlphaColor BackgroundColor() const { return FPanel.BackgroundColor(); }
  void SetBackgroundColor(TAlphaColor c);

  // --- Caret -----------------------------------------------------------------------------------------------
  THtPosition Caret() const { return Normalized(FCaret); }
  int CaretPos() const { return FCaret.Pos; }
  bool CaretAtLineEnd() const { return FCaret.LineEnd; }
  // Moves the caret (to a text node; other nodes are taken to the nearest text). With Extend the selection
  // runs from its anchor to the new place, else it is cleared. The remembered horizontal position follows.
  void SetCaret(TElement* e, int pos, bool lineEnd = false, bool extend = false);
  enum class TCaretMove : uint8_t { Left, Right, WordLeft, WordRight, LineStart, LineEnd, Up, Down, DocStart, DocEnd };
  void MoveCaret(TCaretMove move, bool extend = false);
  // The caret's rectangle (local coordinates); empty when the document shows no text.
  TRectF CaretRect() const;
  // Hides the caret until it next moves.
  void DisableCaret();
  // The text position under a local point.
  THtPosition PositionAt(const TPointF& local) const;

  // --- Selection -------------------------------------------------------------------------------------------
  bool HasSelection() const { return FHasSelection && Doc().Generation() == FGeneration; }
  THtPosition SelStart() const { return Normalized(FSelStart); }
  THtPosition SelEnd() const { return Normalized(FSelEnd); }
  void ClearSelection();
  // Selects the whole text; the caret goes to its end.
  void SelectAll();
  // Both ends of the selection lie in cells of one table.
  bool SingleTable() const;
  // The selected cells in document order (cell mode), else none.
  std::vector<TTableCell*> SelectedCells() const;
  QString SelectedText() const;
  QString SelectedHTML() const;

  // --- Editing ---------------------------------------------------------------------------------------------
  // Typing: replaces the selection with the text (no line breaks in it).
  void InsertText(const QString& text);
  // Enter: splits the block at the caret (in preformatted text: a line feed).
  void SplitBlock();
  // Shift+Enter: a line break at the caret.
  void InsertLineBreak();
  // Backspace and Delete: the selection, or the character before or after the caret; at a block's edge
  // the two blocks join.
  void DeleteBackward();
  void DeleteForward();
  // Deletes the selected content. DeleteEmptyElements removes the inline elements that the deletion left
  // without content; AddtoHistory records an undo point first; DoRefresh reports the change.
  void DeleteSelection(bool deleteEmptyElements = true, bool addToHistory = true, bool doRefresh = true);
  // Inserts an HTML fragment at the caret (replacing the selection); outside HTML is made safe first.
  void AddHTMLAtCursor(const QString& html);
  // Inserts plain text at the caret; "\r\n", "\r" and "\n" break lines as Enter does.
  void InsertPlainText(const QString& text);

  // --- Text style ------------------------------------------------------------------------------------------
  struct TTextStyle {
    QString FontName;  // the font-family list
    Single FontSize = 0;
    bool Bold = false, Italic = false, Underline = false;
    TAlphaColor Color = 0xFF000000;
    THAlign Align = THAlign::thStart;
    TElement* Block = nullptr;  // the block the caret (the selection's start) stands in
  };
  // The style of the text at the caret, or at the start of the selection.
  TTextStyle CurrentStyle() const;
  // Each sets the style on the selected text (on the text of the selected cells in cell mode); with no
  // selection, on what is typed next at the caret.
  void SetFontName(const QString& family);
  void SetFontSize(Single px);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetTextColor(TAlphaColor color);
  // On the blocks of the selected lines.
  void SetAlignment(THAlign align);
  // The blocks of the selected lines get the tag (p, h1-h6, pre, div, blockquote, address; any other is
  // refused); list items leave their list first.
  void SetBlockTag(const QString& tag);
  // Makes the selected lines items of a list of the kind ("ul" or "ol"), or plain paragraphs again.
  void SetList(const QString& kind);
  void RemoveList();
  // Whether every selected line is an item of a list of the kind.
  bool InList(const QString& kind) const;

  // --- Clipboard (through the clipboard service; nothing when it is absent) -----------------------------------
  void CopyToClipboard() const;
  void CutToClipboard();
  // The HTML on the clipboard (made safe), else its plain text; nothing while read-only.
  virtual void PasteFromClipboard();

  // --- History ---------------------------------------------------------------------------------------------
  enum class TEditOperation : uint8_t { eopTyping, eopDelete, eopInsert, eopPaste, eopStyle, eopOther };
  // Records an undo point (the document and the selection as they are now) and clears the redo history;
  // typing into the same run again joins the point before it.
  void DocChanged(TEditOperation operation);
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();
  void ClearHistory();

  // --- Tables ----------------------------------------------------------------------------------------------
  // Merges the selected cells into the top-left one (its spans cover them; their content is appended).
  void MergeSelectedCells();
  // Removes the rows (columns) of the selected cells, or of the caret's cell; a table left without rows
  // (columns) goes as a whole.
  void DeleteRows();
  void DeleteColumns();

  // --- THtEditorInterface ------------------------------------------------------------------------------------
  bool InSelection(const TElement* e) const override;
  bool PartiallyInSelection(const TElement* e) const override;
  bool CellMode() const override;
  bool AllSelected() const override;
  void SaveSelection() override;
  void RestoreSelection() override;
  TElement* SelectionStart() const override { return FHasSelection ? Normalized(FSelStart).Element : nullptr; }
  int SelectionStartPos() const override { return FSelStart.Pos; }
  TElement* SelectionEnd() const override { return FHasSelection ? Normalized(FSelEnd).Element : nullptr; }
  int SelectionEndPos() const override { return FSelEnd.Pos; }
  void SetSelection(TElement* start, int startPos, TElement* end, int endPos) override;
  TElement* Current() const override { return Normalized(FCaret).Element; }
  void SetCurrent(TElement* e) override;
  void CarettoStartof(TElement* e) override;
  TVertAlign VerticalAlignment() const override;
  void SetVerticalAlignment(const QString& value) override;
  void Repaint() override { TControl::Repaint(); }

  // --- Events ----------------------------------------------------------------------------------------------
  // (OnCaretMoved comes from the interface.)
  std::function<void(THtmlEditor* sender)> OnChange;
  // After a change: ContentBounds runs from (0, 0) over the width and the content's height; the handler
  // may resize the control.
  std::function<void(THtmlEditor* sender, TRectF& contentBounds)> OnCalcContentBounds;

  // --- Input -----------------------------------------------------------------------------------------------
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
  void MouseMove(TShiftState shift, float x, float y) override;
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
  // Not handled: the control never scrolls.
  void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
  void KeyDown(Word& key, QChar& keyChar, TShiftState shift) override;
  bool TakesKey(Word key, QChar keyChar, TShiftState shift) const override;

 protected:
  void Paint(const TPaintContext& context) override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;
  // Told before an element leaves the document through an edit (the element is still in place).
  virtual void ElementRemoving(TElement* e);
  // Called after a typed character went in; the base makes no corrections.
  virtual void CharTyped(QChar c);
  // Reports a finished change: layout, content bounds, OnChange (not for a document just loaded), caret,
  // repaint.
  void Changed(bool edited = true);

 private:
  struct TSnapshot;
  struct TSavedPosition {
    std::vector<int> Path;
    int Pos = 1;
  };

  THtPosition Normalized(THtPosition p) const;
  // The first and the last text a selection may end in (none when the document holds no such text).
  std::pair<TTextElement*, TTextElement*> EditableEnds() const;
  bool IsLive(const TElement* e) const;
  void SetSelectionRange(const THtPosition& anchor, const THtPosition& focus);
  void CaretMoved();
  void RestartBlink();
  TSavedPosition Save(const THtPosition& p) const;
  THtPosition Load(const TSavedPosition& s) const;
  TSnapshot Snapshot() const;
  void Restore(const TSnapshot& s);
  void StepCaret(int dir, bool word, THtPosition& p) const;
  void EnsureCaret();
  void DropPendingStyle(THtPosition* target);

  // Edits (html_editor_edit.cpp): an edit records its undo point when it begins (nested ones record none)
  // and reports when the outermost one ends.
  bool BeginEdit(TEditOperation operation);
  void EndEdit();
  // The whole tree was replaced (by a handler of ElementRemoving) since the edit began.
  bool TreeReplaced() const;
  void Forget();
  void Drop(TElement* n);
  void Notify(TElement* e);
  TTextElement* CaretText();
  TElement* SplittableBlock(TTextElement* t);
  void Tidy(TElement* block, bool deleteEmptyElements);
  bool DeleteRange(THtPosition from, THtPosition to, bool deleteEmptyElements);
  void ApplyInline(const QString& declaration, bool underlineOff = false);
  std::vector<std::pair<THtPosition, THtPosition>> StyleRanges() const;
  std::vector<TElement*> SelectedBlocks() const;
  void RemoveListFrom(const std::vector<TElement*>& items);
  TTableCell* CaretCell() const;
  void DeleteTable(TTableElement* table);
  std::vector<TTableCell*> TargetCells() const;

  THtPanel FPanel;
  uint8_t FOptions = eoCaretVisible | eoAnimateCaret;
  bool FEnableSelection = true;
  bool FWantTabs = false;
  bool FReadOnly = false;
  bool FPreserveStyle = true;

  THtPosition FCaret;
  THtPosition FAnchor;
  bool FHasSelection = false;
  THtPosition FSelStart, FSelEnd;
  Single FCaretX = -1;  // the remembered horizontal position for Up and Down (-1: take the caret's)
  bool FCaretHidden = false;
  TCaretBlink FBlink;
  bool FDragging = false;
  QChar FPendingHigh;  // the first half of a typed character outside the basic plane
  TSavedPosition FSavedStart, FSavedEnd, FSavedCaret;
  bool FSavedHasSelection = false;

  std::vector<std::unique_ptr<TSnapshot>> FUndo, FRedo;
  bool FTypingRun = false;  // the last undo point was typing and the caret has not moved since
  int FEditDepth = 0;
  unsigned FGeneration = 0;  // the document's generation the positions belong to
  TElement* FPendingStyle = nullptr;  // the empty styled text made for what is typed next
};
