#pragma once

// TMemo: a focusable multi-line plain-text edit control of the tree. Its text model is a QTextDocument
// edited through a QTextCursor; it is painted by our canvas under the control's matrix, so it edits under
// any zoom and rotation. One font, one colour and one horizontal alignment for the whole text; no
// background and no context menu of its own.
//
// Positions are character positions in the text (0 before the first character); lines are separated by
// one position each.

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/text_caret.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextDocument;
class QTextCursor;

class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner = nullptr);
  ~TMemo() override;
  QString ClassName() const override { return QStringLiteral("TMemo"); }

  // --- Text --------------------------------------------------------------------------------------------------
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  // The lines joined with "\n".
  QString Text() const;
  // "\r\n", "\r" and "\n" break lines. The caret goes to the end; nothing is selected.
  void SetText(const QString& text);

  // --- Format ------------------------------------------------------------------------------------------------
  // Family, size in local units (whole units) and styles of the whole text.
  TFont& Font() { return FFont; }
  TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(TAlphaColor c);
  // Leading, Center or Trailing.
  TTextAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(TTextAlign a);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool CaretVisible() const { return FCaretVisible; }
  void SetCaretVisible(bool v);

  // --- Caret and selection -----------------------------------------------------------------------------------
  int CaretPosition() const;
  // With Extend the selection runs from its anchor to the new place.
  void SetCaretPosition(int pos, bool extend = false);
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);
  QString SelectedText() const;
  void SelectAll();
  void ClearSelection();
  // The caret's rectangle in local coordinates.
  TRectF CaretRect() const;
  // The character position nearest to a local point.
  int PositionAt(const TPointF& local) const;

  // --- Editing ------------------------------------------------------------------------------------------------
  // Replaces the selection; line breaks in the text break lines.
  void InsertText(const QString& text);
  void DeleteBackward();
  void DeleteForward();
  void DeleteSelection();
  void CopyToClipboard() const;
  void CutToClipboard();
  // The clipboard's plain text; nothing when it holds none.
  void PasteFromClipboard();

  // --- Layout --------------------------------------------------------------------------------------------------
  // From (0, 0) over the width and the height of the laid-out text.
  TRectF ContentBounds() const;

  // After every change of the text, as it happens.
  std::function<void(TMemo* sender)> OnChangeTracking;

  // --- Input -----------------------------------------------------------------------------------------------------
  void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
  void MouseMove(TShiftState shift, float x, float y) override;
  void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
  void KeyDown(Word& key, QChar& keyChar, TShiftState shift) override;
  bool TakesKey(Word key, QChar keyChar, TShiftState shift) const override;

 protected:
  void Paint(const TPaintContext& context) override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void UpdateFormat();
  void UpdateWidth();
  void TextChanged();
  void CaretMoved();

  std::unique_ptr<QTextDocument> FDoc;
  std::unique_ptr<QTextCursor> FCursor;
  TFont FFont;
  TAlphaColor FFontColor = 0xFF000000;
  TTextAlign FTextAlign = TTextAlign::Leading;
  bool FWordWrap = true;
  bool FReadOnly = false;
  bool FCaretVisible = true;
  TCaretBlink FBlink;
  bool FDragging = false;
  QChar FPendingHigh;
};
