// The text section's code button: plain text turned into highlighted HTML.
#include "editor/dialogs/format_object.h"

#include <QAction>
#include <QMenu>

void TfrmFormatObject::BuildCodeMenu() {}

void TfrmFormatObject::SyntaxHighlightAction(QAction*) {}
