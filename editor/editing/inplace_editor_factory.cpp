#include "editor/editing/inplace_editor.h"

#include "editor/editing/plain_text_editor.h"

TInplaceEditorFactory BuiltInInplaceEditorFactory(TInplaceEditorKind Kind) {
  switch (Kind) {
    case TInplaceEditorKind::PlainText:
      return [](TVEKSelection& Selection, const TInplaceEditRequest&) -> TVEKCustomInplaceEditor* {
        return new TVEKPlainTextEditor(&Selection);
      };
    default: return nullptr;
  }
}
