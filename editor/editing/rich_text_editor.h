#pragma once

// The rich-text editor: the HTML text of a text shape, callout or table edited in place in our own HTML
// editing control, framed over the shape; Apply writes the document back as the shape's HTML in one undo
// step. While it is open the edited document stands in for the shape's own panel, so that the shape's
// text and table operations (the format panels) work on what is being edited.

#include "editor/editing/text_editor_frame.h"
#include "platform/html/html_editor.h"

#include <functional>
#include <vector>

class THtPanel;
class TTableCell;
class TVEKTextEditor;

// The editing control: pasting into tables, Escape, the caret in tables, the table structure commands,
// and a table that survives the deletion of all of its content.
class TVEKHtmlEditor : public THtmlEditor {
 public:
  explicit TVEKHtmlEditor(TVEKTextEditor* AOwner);
  QString ClassName() const override { return QStringLiteral("TVEKHtmlEditor"); }

  // The nearest td or th above E (E itself is not looked at); nullptr without one.
  static TTableCell* TableGetCell(const TElement* E);

  // Table commands at the caret; each does nothing outside a table.
  void TableMergeCells();
  void TableUnmergeCells();
  void TableAddRow();
  void TableAddCol();
  void TableDeleteRow();
  void TableDeleteCol();

  void SelectAllText();
  // Selects the text from the first to the last of the cells (in document order); the caret goes to the
  // start of the selection.
  void SelectTableCells(const std::vector<TTableCell*>& ABlocklist);
  // Brings the window that shows the control to the front when it is not active.
  void DoActivateForm();
  // Replaces every selected cell (cell mode) by the HTML Rewrite gives for it, unless that is blank, as
  // one step of the control's history; the same cells are selected again afterwards.
  void RewriteSelectedCells(const std::function<QString(const TTableCell*)>& Rewrite);

  // The shape's own panel while this control's panel stands in for it.
  THtPanel* OrgHtPanel() const { return fOrgHtPanel; }
  void SetOrgHtPanel(THtPanel* Value) { fOrgHtPanel = Value; }

  // Tables take the clipboard's plain text, line breaks as br; other texts the safe HTML or the text.
  void PasteFromClipboard() override;
  void KeyDown(Word& key, QChar& keyChar, TShiftState shift) override;
  bool TakesKey(Word key, QChar keyChar, TShiftState shift) const override;
  // Never handled: the view zooms or scrolls.
  void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;

  // Whether the element's paragraph holds nothing but one non-breaking space (the paragraph that the
  // table commands put into new cells).
  bool IsEmptyParagraph(const TElement* E) const;

 protected:
  // A table whose table element goes is put back with its rows, columns and cell styles, every cell empty.
  void ElementRemoving(TElement* e) override;
  // No corrections after typing: no links for typed addresses, no capitals.
  void CharTyped(QChar) override {}

 private:
  bool EditsTable() const;
  // The caret step of Right and Down in a table; true when the key needs nothing more.
  bool TableCaretStep(Word Key, bool Extend);
  bool TableStepRight(bool Extend);
  bool TableStepDown();

  TVEKTextEditor* fOwner;
  THtPanel* fOrgHtPanel = nullptr;
};

class TVEKTextEditor : public TVEKFramedTextEditor {
 public:
  // AOwner's one object is a text shape in HTML mode.
  explicit TVEKTextEditor(TVEKSelection* AOwner);
  ~TVEKTextEditor() override;
  QString ClassName() const override { return QStringLiteral("TVEKTextEditor"); }

  void Changed(TComponent* Sender) override;
  void Command(TVEKEditorCommand ACommand, NativeInt AData) override;
  bool ApplyChanges() override;
  void CancelEdit() override;

  // Fits the control and the frame to the height of the text. Hooked as the control's content-bounds
  // event when the editor opens and after a table was rebuilt; it unhooks itself when it runs.
  void CalcContentBounds(TRectF& ContentBounds);
  void HookContentBounds();
  TVEKHtmlEditor* HtmlEditor() const { return fHtmlEditor; }

 protected:
  TControl* TextControl() const override;
  Single TextContentHeight() const override;
  void DoClosed() override;

 private:
  // The shape gets its own panel back (once).
  void GiveBackPanel();
  void CaretMoved();
  bool ContentBoundsHooked() const;

  TVEKHtmlEditor* fHtmlEditor = nullptr;
  bool fBoundsHooked = false;
};
