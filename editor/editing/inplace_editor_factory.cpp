#include "editor/editing/inplace_editor.h"

#include "editor/editing/plain_text_editor.h"
#include "editor/editing/rich_text_editor.h"
#include "platform/numeric.h"

TInplaceEditorFactory BuiltInInplaceEditorFactory(TInplaceEditorKind Kind) {
  switch (Kind) {
    case TInplaceEditorKind::HtmlText:
      return [](TVEKSelection& Selection, const TInplaceEditRequest& Request) -> TVEKCustomInplaceEditor* {
        auto* editor = new TVEKTextEditor(&Selection);
        // Opened by a click: the caret goes to the clicked character.
        if (Request.Click.X != 0 || Request.Click.Y != 0) {
          TVEKHtmlEditor* html = editor->HtmlEditor();
          html->ClearSelection();
          const TPointF local = html->AbsoluteToLocal(Request.Click);
          const THtPosition at = html->PositionAt(TPointF(Single(Round(local.X)) - 1, Single(Round(local.Y))));
          if (at.Element) html->SetCaret(at.Element, at.Pos, at.LineEnd);
        }
        return editor;
      };
    case TInplaceEditorKind::PlainText:
      return [](TVEKSelection& Selection, const TInplaceEditRequest&) -> TVEKCustomInplaceEditor* {
        return new TVEKPlainTextEditor(&Selection);
      };
    default: return nullptr;
  }
}
