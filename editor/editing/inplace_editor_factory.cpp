#include "editor/editing/inplace_editor.h"

TInplaceEditorFactory BuiltInInplaceEditorFactory(TInplaceEditorKind) { return nullptr; }
