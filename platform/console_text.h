#pragma once

// Text for a terminal. What a file says may hold control characters that a terminal obeys (set the
// window title, clear the screen, move the cursor); printed, they are shown as escapes instead.

#include <QString>

// The text with every control character but tab and line feed (C0, DEL, C1) written as "\xHH" (below U+0100) or
// "\u{HHHH}", and the Unicode line and paragraph separators likewise.
QString TerminalSafeText(const QString& text);
