#pragma once

// The plain-text editor: the text of a shape in plain-text mode, one run in one format, edited in a memo
// laid over the shape and written back as one line.

#include "editor/editing/text_editor_frame.h"
#include "platform/memo.h"

class TVEKPlainTextEditor;

// The memo of the plain-text editor: Escape closes the editor without applying.
class TVEKMemoEditor : public TMemo {
 public:
  explicit TVEKMemoEditor(TVEKPlainTextEditor* AOwner);
  QString ClassName() const override { return QStringLiteral("TVEKMemoEditor"); }
  void KeyDown(Word& key, QChar& keyChar, TShiftState shift) override;
  bool TakesKey(Word key, QChar keyChar, TShiftState shift) const override;

 private:
  TVEKPlainTextEditor* fEditor;
};

class TVEKPlainTextEditor : public TVEKFramedTextEditor {
 public:
  // AOwner's one object is a text shape in plain-text mode.
  explicit TVEKPlainTextEditor(TVEKSelection* AOwner);
  QString ClassName() const override { return QStringLiteral("TVEKPlainTextEditor"); }

  void Changed(TComponent* Sender) override;
  void Command(TVEKEditorCommand ACommand, NativeInt AData) override;
  bool ApplyChanges() override;
  void CancelEdit() override {}

  // Fits the memo and the frame to the text.
  void CalcContentBounds(TRectF& ContentBounds);
  TVEKMemoEditor* Editor() const { return fEditor; }

 protected:
  TControl* TextControl() const override;
  Single TextContentHeight() const override;

 private:
  TVEKMemoEditor* fEditor = nullptr;
};
