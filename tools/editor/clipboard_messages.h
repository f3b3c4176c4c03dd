#pragma once

// The texts of the clipboard commands (context "TfrmMAIN").

#include <QString>

QString SUnsupportedClipboardFormat();   // Unsupported clipboard format!
QString SClipboardOperationFailed();     // Could not complete clipboard operation.
