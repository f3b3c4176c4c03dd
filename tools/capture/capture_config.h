#pragma once

// The tool's own block of the editor's settings file: "[Capture]" with "ShortcutStart=N", the shortcut
// that starts a capture (virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt), which the
// editor takes over as its global hotkey when a capture ends. The tool rewrites that one value and keeps
// every other byte of the file; a file with a UTF-8 or UTF-16 byte-order mark keeps it.

#include <QByteArray>
#include <QString>

#include <cstdint>

// The value the editor would read (the last "ShortcutStart" of the "[Capture]" sections); 0 when none.
int32_t ReadShortcutStart(const QByteArray& bytes);
// The bytes with every "ShortcutStart" of the "[Capture]" sections set to value; without one, the line is
// added after the first "[Capture]" header, and without a header a block is added at the end. False when
// the UTF-16 text does not decode (it would not survive the rewrite).
bool WithShortcutStart(const QByteArray& bytes, int32_t value, QByteArray& out);
// Reads the file (a missing one counts as empty) and rewrites it atomically; false with a reason.
bool SaveShortcutStart(const QString& path, int32_t value, QString& error);
// The file's value; 0 when it is missing or has none.
int32_t LoadShortcutStart(const QString& path);
