#pragma once

// What the editor hands to other programs through the clipboard outside of Copy: a rendered picture and a
// file (the share command's and Copy as Image's), and the marker the paste side uses for HTML.

#include <QString>

class TMemoryStream;

// Replaces the clipboard with the PNG (from the stream's start) as "image/png" and as a picture; nothing
// without a clipboard. Raises, leaving the clipboard as it was, for bytes that are no picture.
void CopyBitmapToClipboard(TMemoryStream& AStream);
// Puts the file on the clipboard as a file list ("text/uri-list" and the file managers' form) and its
// path as text; raises "Could not complete clipboard operation." when the clipboard refuses it.
void CopyFileToClipboard(const QString& AFileName);
// What the window's clipboard file-name lookup gives when only HTML is there.
QString ClipboardHtmlMarker();
