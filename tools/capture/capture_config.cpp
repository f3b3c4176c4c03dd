/*
 * Changes one number in a settings file by treating the file as text and leaving the rest as it
 * was. The bytes are decoded together with a tag for their encoding, cut into lines by offset,
 * scanned for the section and the key, and encoded again with the same tag. Reading and rewriting
 * share the decoding and the header and key tests, so both agree on which lines count. The
 * functions that take a path add the file access around the ones that work on bytes.
 */
#include "tools/capture/capture_config.h"

#include "platform/resource_strings.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

enum class TEncoding { Bytes, Utf8Bom, Utf16LE, Utf16BE };

// A section ends at one of these headers and at nothing else. Another bracketed line, say
// "[Other]", is plain text here, so a "ShortcutStart" below it still belongs to the "[Capture]"
// section above.
const char* const kHeaders[] = {"[Windows]", "[MRU]", "[Custom Palettes]", "[UI]", "[Capture]", "[Syntax Highlight]"};

// The text as characters that map back onto the same bytes: Latin-1 for a file without a UTF-16 mark
// (the names and numbers edited are ASCII, so UTF-8 text passes through untouched).
bool Decode(const QByteArray& bytes, TEncoding& encoding, QString& text) {
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    encoding = TEncoding::Utf8Bom;
    // The mark is cut off so that a header on the first line compares equal; Encode puts it back.
    text = QString::fromLatin1(bytes.mid(3));
    return true;
  }
  const bool le = bytes.startsWith("\xFF\xFE"), be = bytes.startsWith("\xFE\xFF");
  if (!le && !be) {
    encoding = TEncoding::Bytes;
    text = QString::fromLatin1(bytes);
    return true;
  }
  encoding = le ? TEncoding::Utf16LE : TEncoding::Utf16BE;
  // UTF-16 units are two bytes long, so an odd size means a broken file, which is refused rather
  // than rewritten.
  if (bytes.size() % 2 != 0) return false;
  // Stateless makes an incomplete sequence at the end an error instead of input held back for a
  // further call.
  QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
  const QByteArrayView body(bytes.constData() + 2, bytes.size() - 2);
  text = decoder.decode(body);
  if (decoder.hasError()) return false;
  // Only text that encodes back to the same bytes survives the rewrite (a lone surrogate would not).
  QStringEncoder encoder(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return QByteArray(encoder.encode(text)) == body;
}

// The inverse of Decode. toLatin1 loses nothing because the text came from Latin-1 bytes and the
// edits add ASCII. The UTF-16 encoder writes no mark by default, so it is put in front by hand.
QByteArray Encode(const QString& text, TEncoding encoding) {
  switch (encoding) {
    case TEncoding::Bytes:
      return text.toLatin1();
    case TEncoding::Utf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toLatin1();
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
      const bool le = encoding == TEncoding::Utf16LE;
      QStringEncoder encoder(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
      return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(encoder.encode(text));
    }
  }
  return QByteArray();
}

// Offsets into the decoded text. "ab\r\ncd" gives {0, 2, 4} and {4, 2, 6}; End - Start - Length is
// the size of the ending, 0 for a last line without one.
struct TLine {
  qsizetype Start, Length;  // the line without its ending
  qsizetype End;            // past its ending
};

std::vector<TLine> SplitLines(const QString& text) {
  std::vector<TLine> lines;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype nl = text.indexOf(QLatin1Char('\n'), pos);
    const qsizetype end = nl < 0 ? text.size() : nl + 1;
    qsizetype length = (nl < 0 ? text.size() : nl) - pos;
    if (length > 0 && text[pos + length - 1] == QLatin1Char('\r')) --length;
    lines.push_back({pos, length, end});
    pos = end;
  }
  return lines;
}

// -1 for a line that is no header, else whether it is "[Capture]".
int HeaderKind(QStringView line) {
  // The whole line has to match, apart from case: a header with a space before or after it is
  // none.
  for (const char* h : kHeaders)
    if (line.compare(QLatin1String(h), Qt::CaseInsensitive) == 0) return QLatin1String(h) == QLatin1String("[Capture]");
  return -1;
}

// valueStart counts from the start of the line, not of the text, and is set only on true. The name
// is not trimmed, so "ShortcutStart =5" does not match.
bool IsShortcutLine(QStringView line, qsizetype& valueStart) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0 || line.left(eq).compare(QLatin1String("ShortcutStart"), Qt::CaseInsensitive) != 0) return false;
  valueStart = eq + 1;
  return true;
}

}  // namespace

int32_t ReadShortcutStart(const QByteArray& bytes) {
  TEncoding encoding;
  QString text;
  if (!Decode(bytes, encoding, text)) return 0;
  int32_t value = 0;
  bool inCapture = false;
  for (const TLine& l : SplitLines(text)) {
    const QStringView line = QStringView(text).mid(l.Start, l.Length);
    const int kind = HeaderKind(line);
    if (kind >= 0) {
      inCapture = kind == 1;
      continue;
    }
    qsizetype valueStart = 0;
    if (inCapture && IsShortcutLine(line, valueStart)) {
      bool ok = false;
      const int32_t v = line.mid(valueStart).toInt(&ok);
      // A later line wins only if its value is a number: "ShortcutStart=5" followed by
      // "ShortcutStart=x" still reads as 5.
      if (ok) value = v;
    }
  }
  return value;
}

bool WithShortcutStart(const QByteArray& bytes, int32_t value, QByteArray& out) {
  TEncoding encoding;
  QString text;
  if (!Decode(bytes, encoding, text)) return false;
  const QString number = QString::number(value);
  // From the last line back, so that the offsets before an edit stay valid.
  const std::vector<TLine> lines = SplitLines(text);
  // Sections are marked in a forward pass because the edits run backwards, where a line is met
  // before the header it belongs to.
  std::vector<bool> capture(lines.size(), false);
  qsizetype firstHeader = -1;
  bool inCapture = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int kind = HeaderKind(QStringView(text).mid(lines[i].Start, lines[i].Length));
    if (kind >= 0) {
      inCapture = kind == 1;
      if (inCapture && firstHeader < 0) firstHeader = qsizetype(i);
      continue;
    }
    capture[i] = inCapture;
  }
  bool replaced = false;
  for (size_t i = lines.size(); i-- > 0;) {
    qsizetype valueStart = 0;
    if (!capture[i] || !IsShortcutLine(QStringView(text).mid(lines[i].Start, lines[i].Length), valueStart)) continue;
    // Only the part after "=" changes, so the spelling of the name and the line ending stay:
    // "shortcutstart=12\r\n" set to 65 becomes "shortcutstart=65\r\n".
    text.replace(lines[i].Start + valueStart, lines[i].Length - valueStart, number);
    replaced = true;
  }
  if (!replaced) {
    const QString entry = QStringLiteral("ShortcutStart=") + number;
    if (firstHeader >= 0) {
      // Nothing was replaced on this path, so the offsets still fit the text. The new line takes
      // over the header's own ending, which keeps a file with "\n" endings uniform.
      const TLine& h = lines[size_t(firstHeader)];
      const QString ending = text.mid(h.Start + h.Length, h.End - h.Start - h.Length);
      if (ending.isEmpty())  // the header is the file's last line, without an ending
        text.append(QStringLiteral("\r\n") + entry + QStringLiteral("\r\n"));
      else
        text.insert(h.End, entry + ending);
    } else {
      // Without this break the new header would run on from the last line and would not be
      // recognized at the next read.
      if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text.append(QStringLiteral("\r\n"));
      text.append(QStringLiteral("[Capture]\r\n") + entry + QStringLiteral("\r\n"));
    }
  }
  out = Encode(text, encoding);
  return true;
}

bool SaveShortcutStart(const QString& path, int32_t value, QString& error) {
  QByteArray bytes;
  QFile in(path);
  if (in.exists()) {
    // A file that exists but cannot be opened stops the save; going on with empty bytes would
    // replace its contents with the one block.
    if (!in.open(QIODevice::ReadOnly)) {
      error = ZB_RESSTR("Morravel", "Cannot read \"%1\".").arg(path);
      return false;
    }
    bytes = in.readAll();
    in.close();
  }
  QByteArray out;
  if (!WithShortcutStart(bytes, value, out)) {
    error = ZB_RESSTR("Morravel", "The text of \"%1\" cannot be read.").arg(path);
    return false;
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString reason;
  if (!WriteFileAtomically(path, out, &reason)) {
    error = ZB_RESSTR("Morravel", "Cannot write \"%1\".").arg(path) + QLatin1Char(' ') + reason;
    return false;
  }
  return true;
}

int32_t LoadShortcutStart(const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return 0;
  return ReadShortcutStart(in.readAll());
}
