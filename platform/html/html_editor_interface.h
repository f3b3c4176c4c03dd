#pragma once

// What tables ask of the in-place HTML editor while it edits a panel: the editor subsystem implements
// this and attaches itself to the panel it edits (THtPanel::SetEditor). A panel without an editor is not
// being edited.

#include "platform/html/html_style.h"

#include <QString>

#include <functional>

class TElement;

class THtEditorInterface {
 public:
  virtual ~THtEditorInterface() = default;

  // --- selection
  virtual bool InSelection(const TElement* e) const = 0;
  virtual bool PartiallyInSelection(const TElement* e) const = 0;
  // True when table cells, not text, are selected.
  virtual bool CellMode() const = 0;
  // True when the whole text is selected (or the document is empty).
  virtual bool AllSelected() const = 0;
  virtual void SaveSelection() = 0;
  virtual void RestoreSelection() = 0;
  virtual TElement* SelectionStart() const = 0;
  virtual int SelectionStartPos() const = 0;
  virtual TElement* SelectionEnd() const = 0;
  virtual int SelectionEndPos() const = 0;
  // Positions count characters of an element's text from 1: position p lies in front of the p-th.
  virtual void SetSelection(TElement* start, int startPos, TElement* end, int endPos) = 0;

  // --- caret
  virtual TElement* Current() const = 0;
  virtual void SetCurrent(TElement* e) = 0;
  virtual void CarettoStartof(TElement* e) = 0;

  // --- table cells
  // The vertical alignment of the cell at the caret.
  virtual TVertAlign VerticalAlignment() const = 0;
  // Applies "top", "middle" or "bottom" to the selected cells.
  virtual void SetVerticalAlignment(const QString& value) = 0;

  virtual void Repaint() = 0;
  std::function<void(THtEditorInterface* sender)> OnCaretMoved;
};
