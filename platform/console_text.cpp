/*
 * Scans for the first character a terminal might obey; text without one is returned unchanged,
 * otherwise the rest is rebuilt with escapes.
 */
#include "platform/console_text.h"

QString TerminalSafeText(const QString& text) {
  const auto unsafe = [](char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
  };
  qsizetype i = 0;
  while (i < text.size() && !unsafe(text[i].unicode())) ++i;
  if (i == text.size()) return text;
  QString out = text.left(i);
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (!unsafe(c)) out += text[i];
    else if (c < 0x100) out += QStringLiteral("\\x") + QString::number(unsigned(c), 16).rightJustified(2, u'0').toUpper();
    else out += QStringLiteral("\\u{") + QString::number(unsigned(c), 16).rightJustified(4, u'0').toUpper() + u'}';
  }
  return out;
}
