/*
 * Reads settings bytes into lines and writes them back; the caller holds on to the encoding
 * ReadConfigLines returns and hands it to ConfigBytes, or the mark is lost.
 */
#include "editor/shell/config_text.h"

#include "platform/string_list.h"

#include <QStringEncoder>

TConfigEncoding DetectConfigEncoding(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return TConfigEncoding::Utf8Bom;
  if (bytes.startsWith("\xFF\xFE")) return TConfigEncoding::Utf16LE;
  if (bytes.startsWith("\xFE\xFF")) return TConfigEncoding::Utf16BE;
  return TConfigEncoding::Utf8;
}

TConfigEncoding ReadConfigLines(const QByteArray& bytes, TStringList& lines) {
  lines.SetText(TStringList::DecodeText(bytes));
  return DetectConfigEncoding(bytes);
}

QByteArray ConfigBytes(const TStringList& lines, TConfigEncoding encoding) {
  const QString text = lines.Text();
  switch (encoding) {
    case TConfigEncoding::Utf8: return text.toUtf8();
    case TConfigEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TConfigEncoding::Utf16LE:
    case TConfigEncoding::Utf16BE: {
      const bool le = encoding == TConfigEncoding::Utf16LE;
      // The encoder writes no mark of its own by default, so the two bytes go in front here; they
      // must match the byte order chosen.
      QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
      return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder(text));
    }
  }
  return text.toUtf8();
}
