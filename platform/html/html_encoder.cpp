/*
 * Escapes text one UTF-16 unit at a time for use in HTML; both public functions share one loop and
 * differ in whether characters above U+024F become numeric entities.
 */
#include "platform/html/html_encoder.h"

namespace {

QString EncodeImpl(const QString& text, bool nonLatin) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); continue;
      case '<': out += QLatin1String("&lt;"); continue;
      case '>': out += QLatin1String("&gt;"); continue;
      case '"': out += QLatin1String("&quot;"); continue;
      case 0x00A0: out += QLatin1String("&nbsp;"); continue;
      case '\r': out += QLatin1String("&#13;"); continue;
      case 0: continue;  // HTML text cannot hold a NUL: the parser drops it
      default: break;
    }
    // Entities handled by the switch have already continued the loop, so nothing is escaped twice.
    if (nonLatin && c.unicode() > 0x024F) {
      char32_t code = c.unicode();
      // A surrogate pair makes one entity: D83D DE00 becomes "&#128512;". The extra step skips its
      // second half.
      if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, text[i + 1]);
        ++i;
      }
      out += QStringLiteral("&#%1;").arg(uint(code));
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

QString THtmlEncoder::Encode(const QString& text) { return EncodeImpl(text, false); }
QString THtmlEncoder::EncodeEntities(const QString& text) { return EncodeImpl(text, true); }
