/*
 * Supplies the built-in editor for each kind as a lambda that creates it with the selection as
 * owner. Where the request carries a click, the rich-text editor puts its caret there and the
 * picture editor picks the effect there.
 */
#include "editor/editing/inplace_editor.h"

#include "editor/editing/image_editor.h"
#include "editor/editing/plain_text_editor.h"
#include "editor/editing/rich_text_editor.h"
#include "platform/exception.h"
#include "platform/numeric.h"

#include <cmath>

TInplaceEditorFactory BuiltInInplaceEditorFactory(TInplaceEditorKind Kind) {
  switch (Kind) {
    case TInplaceEditorKind::HtmlText:
      return [](TVEKSelection& Selection, const TInplaceEditRequest& Request) -> TVEKCustomInplaceEditor* {
        auto* editor = new TVEKTextEditor(&Selection);
        // Opened by a click: the caret goes to the clicked character.
        if (Request.Click.X != 0 || Request.Click.Y != 0) {
          TVEKHtmlEditor* html = editor->HtmlEditor();
          // The selection is dropped before the caret is set; a request with click (0, 0) skips
          // all this and keeps the state the constructor left.
          html->ClearSelection();
          const TPointF local = html->AbsoluteToLocal(Request.Click);
          // The lookup is one unit left of the rounded click: a local X of 40.6 rounds to 41 and
          // is looked up at 40.
          const THtPosition at = html->PositionAt(TPointF(Single(Round(local.X)) - 1, Single(Round(local.Y))));
          // A point that hits no element sets no caret.
          if (at.Element) html->SetCaret(at.Element, at.Pos, at.LineEnd);
        }
        return editor;
      };
    case TInplaceEditorKind::PlainText:
      return [](TVEKSelection& Selection, const TInplaceEditRequest&) -> TVEKCustomInplaceEditor* {
        return new TVEKPlainTextEditor(&Selection);
      };
    case TInplaceEditorKind::Image:
      return [](TVEKSelection& Selection, const TInplaceEditRequest& Request) -> TVEKCustomInplaceEditor* {
        TVEKImageEditor* editor = nullptr;
        try {
          editor = new TVEKImageEditor(&Selection);
        } catch (const EInvalidOperation&) {
          // The lambda returns null here instead of letting the exception through, so callers must
          // test the result.
          return nullptr;  // a picture whose data does not decode has nothing to edit
        }
        if (Request.ImageStart == TImageEditStart::Skew) {
          editor->SetImageEditMode(TVEKImageEditor::TImageEditMode::Skew);
        } else if (Request.ImageStart == TImageEditStart::Effect) {
          editor->SetImageEditMode(TVEKImageEditor::TImageEditMode::Effect);
          // The click in pixels of the uncropped picture the editor shows, also for a cropped picture.
          const TPointF p = editor->AbsoluteToLocal(Request.Click);
          // Dividing by the scale turns local coordinates into picture pixels: a local X of 150 at
          // a ScaleX of 0.5 is pixel 300.
          editor->SelectEffectAtPos(TPointF(std::nearbyint(p.X / editor->ScaleX()), std::nearbyint(p.Y / editor->ScaleY())));
        }
        return editor;
      };
    // This is an empty function, not one that returns null: it must be tested before it is called.
    default: return nullptr;
  }
}
