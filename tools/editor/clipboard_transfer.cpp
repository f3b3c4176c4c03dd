/*
 * Puts a picture or a file on the clipboard in several forms at once. Both copies build one
 * complete TClipboardData first, register the formats it names, and then replace the clipboard's
 * content with a single SetData. Without a clipboard service the picture copy returns quietly,
 * while the file copy raises.
 */
#include "tools/editor/clipboard_transfer.h"

#include "editor/shell/clipboard_formats.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "tools/editor/clipboard_messages.h"

#include <QFileInfo>

namespace {

void EnsureRegistered(IClipboardService& clipboard, const QString& format) {
  if (!clipboard.IsRegistered(format)) clipboard.RegisterFormat(format);
}

}  // namespace

QString ClipboardHtmlMarker() { return QStringLiteral("HTML Format"); }

void CopyBitmapToClipboard(TMemoryStream& AStream) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) return;
  const QByteArray bytes = AStream.Bytes();
  TClipboardData data;
  // Raises for bytes that are no picture: the clipboard keeps what it had.
  data.Bitmap = TBitmapCodecManager::DecodeImage(bytes);
  // The PNG bytes go in unchanged beside the decoded bitmap, so a reader of image/png gets them
  // without another encoding.
  data.Formats.emplace_back(TClipboardMime::Png, bytes);
  EnsureRegistered(*clipboard, TClipboardMime::Png);
  clipboard->SetData(data);
}

void CopyFileToClipboard(const QString& AFileName) {
  IClipboardService* clipboard = ClipboardService();
  if (!clipboard) throw Exception(SClipboardOperationFailed());
  // A relative name would mean nothing to a program with another working folder.
  const QString path = QFileInfo(AFileName).absoluteFilePath();
  TClipboardData data;
  data.Text = path;
  data.Formats.emplace_back(TClipboardMime::UriList, TClipboardFormats::UriListOf(path));
  data.Formats.emplace_back(TClipboardMime::FileManagerFiles, TClipboardFormats::FileManagerFilesOf(path));
  try {
    EnsureRegistered(*clipboard, TClipboardMime::UriList);
    EnsureRegistered(*clipboard, TClipboardMime::FileManagerFiles);
    clipboard->SetData(data);
  } catch (const Exception&) {
    throw Exception(SClipboardOperationFailed());
  }
}
